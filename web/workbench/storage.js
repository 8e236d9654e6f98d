// What the page keeps in the browser's local storage, checked on the way in.

// Local storage outlives the page and is shared by all its tabs (and, for
// a page opened from disk, by every local page): everything read from it
// is checked, and whatever is not as this page writes it counts as absent.
// Each tab keeps its model under its own name (an id that a reload keeps);
// a model with changes not saved as input.dat that another tab's would
// replace is set aside and offered when the page is opened again. A model
// that cannot be kept takes its tab's older one with it, and leaves a note
// that says so.
const keeper = (() => {
  const storage = (() => {
    try {
      const s = window.localStorage;
      s.getItem('planeframe.test');
      return s;
    } catch {
      return null;  // a file:// page in a browser that keeps no storage for it
    }
  })();
  const MODEL = 'planeframe.model';        // the model kept last
  const OTHERS = 'planeframe.model.others';  // unsaved models that another tab's replaced
  const UNKEPT = 'planeframe.model.unkept';  // the model that could not be kept
  const read = (key) => {
    try { return storage?.getItem(key) ?? null; } catch { return null; }
  };
  const readJson = (key) => {
    try { return JSON.parse(read(key)); } catch { return null; }
  };
  const write = (key, value) => storage.setItem(key, value);
  const remove = (key) => {
    try { storage?.removeItem(key); } catch { /* nothing to free */ }
  };
  const isText = (v) => typeof v === 'string';
  const isLineBytes = (v) => Array.isArray(v) && v.length === 2 && isText(v[0]) && Array.isArray(v[1]) &&
    v[1].every((b) => Number.isInteger(b) && b >= 0 && b <= 255);
  // A stored model as the page wrote it, each part in its own kind or put
  // back to its default; null without its text.
  const modelOf = (v) => {
    if (!v || typeof v !== 'object' || !isText(v.text)) return null;
    return {
      text: v.text,
      kind: v.kind === 'model' ? 'model' : 'inputDat',
      fileName: isText(v.fileName) && v.fileName !== '' ? v.fileName : 'input.dat',
      savedText: v.saved === true ? v.text : isText(v.savedText) ? v.savedText : '',
      original: Array.isArray(v.original) ? v.original.filter(isLineBytes) : [],
      tab: isText(v.tab) ? v.tab : '',
      written: Number.isFinite(v.written) ? v.written : 0,
    };
  };
  const othersOf = (v) => (Array.isArray(v) ? v.map(modelOf).filter((m) => m) : []);
  // As it is stored: a model saved as it is keeps its text once.
  const storedForm = ({ savedText, ...m }) => (savedText === m.text ? { ...m, saved: true } : { ...m, savedText });
  const writeOthers = (list) => (list.length ? write(OTHERS, JSON.stringify(list.map(storedForm))) : remove(OTHERS));
  const unsaved = (m) => m.text !== m.savedText;
  const same = (m, n) => !!m && !!n && m.tab === n.tab && m.written === n.written;

  // This tab's id: kept across a reload, new for a new tab (a duplicated
  // tab inherits the session storage, but is not a reload).
  const tab = (() => {
    const fresh = Array.from(crypto.getRandomValues(new Uint32Array(3)), (n) => n.toString(36)).join('');
    try {
      const reload = performance.getEntriesByType('navigation')[0]?.type === 'reload';
      const kept = reload ? sessionStorage.getItem('planeframe.tab') : null;
      const id = /^[0-9a-z]{6,40}$/.test(kept ?? '') ? kept : fresh;
      sessionStorage.setItem('planeframe.tab', id);
      return id;
    } catch {
      return fresh;
    }
  })();
  // The kept model this tab's model continues (the one it opened).
  let continued = null;

  return {
    // A setting, when it is one of the values allowed; else null.
    setting: (name, allowed) => {
      const v = read(`planeframe.${name}`);
      return allowed.includes(v) ? v : null;
    },
    setSetting: (name, value) => {
      try { storage?.setItem(`planeframe.${name}`, value); } catch { /* kept for this visit only */ }
    },
    // What the page opens with: this tab's own model (after a reload),
    // else the one kept last, or null; the others set aside; and the
    // note of a model newer than that one that could not be kept.
    opening: () => {
      const last = modelOf(readJson(MODEL));
      const others = othersOf(readJson(OTHERS));
      const model = (last?.tab === tab ? last : others.find((m) => m.tab === tab)) ?? last;
      const note = readJson(UNKEPT);
      const unkept = note && isText(note.fileName) && Number.isFinite(note.size) &&
        Number.isFinite(note.written) && note.written > (model?.written ?? 0) ? note : null;
      continued = model;
      return { model, others: others.filter((m) => m !== model && m.text !== model?.text), unkept };
    },
    // Keeps this tab's model; true when kept, { error, size } when the
    // storage refused it (size: the characters it asked for), null
    // without storage.
    keep: (model) => {
      if (!storage) return null;
      const entry = JSON.stringify(storedForm({ ...model, tab, written: Date.now() }));
      const last = modelOf(readJson(MODEL));
      const ours = (m) => m.tab === tab || same(m, continued);
      let others = othersOf(readJson(OTHERS)).filter((m) => m.tab !== tab);
      if (last && !ours(last) && unsaved(last) && last.text !== model.text) {
        others = [last, ...others.filter((m) => m.tab !== last.tab)];
      }
      const attempt = () => {
        writeOthers(others);  // first: a model set aside is safe before it is replaced
        write(MODEL, entry);
      };
      try {
        attempt();
      } catch {
        // This tab's older model goes (it must not come back in place of
        // this one), which may make room.
        if (last && ours(last)) remove(MODEL);
        try {
          // (This tab's models set aside go first on their own, as the
          // list with another's added may not fit.)
          writeOthers(othersOf(readJson(OTHERS)).filter((m) => m.tab !== tab));
          attempt();
        } catch (error) {
          try {
            write(UNKEPT, JSON.stringify({ fileName: model.fileName, size: entry.length, written: Date.now() }));
          } catch { /* the older model is gone all the same */ }
          return { error, size: entry.length };
        }
      }
      remove(UNKEPT);
      return true;
    },
    // Takes a model set aside out of the storage: discarded, or opened
    // by this tab.
    takeOther: (other, opened) => {
      try {
        writeOthers(othersOf(readJson(OTHERS)).filter((m) => !same(m, other)));
      } catch { /* offered again next time */ }
      if (opened) continued = other;
    },
  };
})();
