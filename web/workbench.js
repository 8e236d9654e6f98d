// The workbench's script: moves the bytes of input.dat between the user,
// the tables, the text and planeframe's core (WebAssembly), and puts what the
// core returns on the page. Every number and every drawing comes from the
// core; this script only cuts lines into their fixed columns and back.
'use strict';

(async () => {
  // ---- The page's own words --------------------------------------------
  const WORDS = {
    en: {
      workbench: 'workbench', open: 'Open…', examples: 'Examples…', new: 'New', undo: 'Undo',
      redo: 'Redo', save: 'Save:', print: 'Print', tables: 'Tables', structure: 'Structure',
      deformed: 'Deformed', moment: 'M', shear: 'V', axial: 'N', reactions: 'Reactions',
      displacements: 'Displacements', reactionTable: 'Reactions', forces: 'Member forces',
      console: 'Console', extremes: 'Member extremes', drop: 'Drop input.dat to open it', titles: 'Titles',
      nodalTitle: 'Nodal loads title', memberTitle: 'Member loads title', nodes: 'Nodes',
      members: 'Members', nodalLoads: 'Nodal loads', memberLoads: 'Member loads', add: 'Add',
      remove: 'Remove', node: 'node', member: 'member', direction: 'dir.', value: 'value (tf, tf·m)',
      fixU: 'u', fixV: 'v', fixR: 'r', area: 'A (m²)', inertia: 'I (m⁴)', modulus: 'E (tf/m²)',
      w: 'w (tf/m)', analysis: 'analysis', drawing: 'drawing', ms: 'ms', refused: 'planeframe refused this model',
      unstable: 'Unstable structure: drawn with the freedom that has no stiffness marked',
      unsaved: 'The model has changes that are not saved as input.dat. Drop them?',
      notInteger: 'an integer is needed here', notReal: 'a number is needed here (e.g. 2.5 or 2.1E+07)',
      tooLong: (w) => `at most ${w} characters fit in this field`,
      tooLarge: 'beyond the integers the program holds',
      titleTooLong: 'a title holds at most 30 bytes (15 Japanese characters)',
      notEncodable: 'a character that Shift_JIS cannot write',
      unreadable: 'The lines from here on do not form the model: edit them as text.',
      atPoint: (m, x, l) => `member ${m}, x = ${x} m from end i (L = ${l} m)`,
      newFrame: 'new frame', pointAt: 'Point at a member to read M, V and N there.',
      line: 'line', noResults: 'No results: planeframe refused the model.',
      directionHint: '1 x, 2 y, 3 moment', restraintHint: '1 fixed, 0 free',
      kept: 'The drawing shows the last model that ran.', nodeCount: 'nodes', memberCount: 'members',
      otherKept: (name, time) => `Also kept in this browser: “${name}”, edited in another tab (${time}), with changes not saved as input.dat.`,
      openOther: 'Open it', discard: 'Discard', dismiss: 'Dismiss',
      tooLargeToKeep: (size) => `This model (${size}) is too large for this browser's storage: it is not kept, and a reload will not bring it back. Save it as input.dat.`,
      notKept: (size) => `This browser refused to keep this model (${size}): a reload will not bring it back. Save it as input.dat.`,
      unkept: (name, size) => `“${name}” (${size}), the model edited here last, was too large to keep in this browser and is not shown.`,
      startFailed: (reason) => `The model kept in this browser could not be opened (${reason}); an example is shown. The kept model stays until this one is changed.`,
    },
    ja: {
      workbench: 'ワークベンチ', open: '開く…', examples: '例題…', new: '新規', undo: '元に戻す',
      redo: 'やり直し', save: '保存:', print: '印刷', tables: '表', structure: '構造',
      deformed: '変形図', moment: 'M図', shear: 'Q図', axial: 'N図', reactions: '反力',
      displacements: '節点変位', reactionTable: '支点反力', forces: '断面力',
      console: 'コンソール', extremes: '部材内の最大・最小', drop: 'input.dat をドロップして開く', titles: '表題',
      nodalTitle: '節点荷重の表題', memberTitle: '部材荷重の表題', nodes: '節点',
      members: '部材', nodalLoads: '節点荷重', memberLoads: '部材荷重', add: '追加',
      remove: '削除', node: '節点', member: '部材', direction: '方向', value: '値 (tf, tf·m)',
      fixU: 'u', fixV: 'v', fixR: 'r', area: 'A (m²)', inertia: 'I (m⁴)', modulus: 'E (tf/m²)',
      w: 'w (tf/m)', analysis: '解析', drawing: '描画', ms: 'ms', refused: 'planeframe はこのモデルを受け付けません',
      unstable: '不安定構造: 剛性のない自由度を印で示します',
      unsaved: 'input.dat に保存していない変更があります。破棄しますか?',
      notInteger: '整数を入力してください', notReal: '数値を入力してください (例 2.5, 2.1E+07)',
      tooLong: (w) => `この欄には ${w} 文字までしか入りません`,
      tooLarge: 'プログラムが扱える整数を超えています',
      titleTooLong: '表題は 30 バイト (全角 15 文字) までです',
      notEncodable: 'Shift_JIS で書けない文字です',
      unreadable: 'ここから先の行はモデルになっていません: テキストで編集してください。',
      atPoint: (m, x, l) => `部材 ${m}, i 端から x = ${x} m (L = ${l} m)`,
      newFrame: '新しい骨組', pointAt: '部材を指すと、その位置の M, Q, N を示します。',
      line: '行', noResults: '結果なし: planeframe がモデルを受け付けませんでした。',
      directionHint: '1 x, 2 y, 3 モーメント', restraintHint: '1 固定, 0 自由',
      kept: '図は最後に解析できたモデルのものです。', nodeCount: '節点', memberCount: '部材',
      otherKept: (name, time) => `このブラウザには、別のタブで編集した「${name}」(${time}) も保存されています。input.dat に保存していない変更があります。`,
      openOther: '開く', discard: '破棄', dismiss: '閉じる',
      tooLargeToKeep: (size) => `このモデル (${size}) はブラウザの保存領域に入りきらないため保存されていません。再読み込みすると失われます。input.dat に保存してください。`,
      notKept: (size) => `ブラウザがこのモデル (${size}) の保存を拒否しました。再読み込みすると失われます。input.dat に保存してください。`,
      unkept: (name, size) => `最後に編集した「${name}」(${size}) は大きすぎてブラウザに保存できなかったため、表示していません。`,
      startFailed: (reason) => `ブラウザに保存されたモデルを開けませんでした (${reason})。例題を表示しています。保存されたモデルは、このモデルを変更するまで残ります。`,
    },
  };
  // ---- What the page keeps in the browser -------------------------------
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
  let lang = keeper.setting('language', ['ja', 'en']) ??
    ((navigator.languages?.[0] || navigator.language || 'en').toLowerCase().startsWith('ja') ? 'ja' : 'en');
  const word = (key, ...args) => {
    const w = WORDS[lang][key] ?? WORDS.en[key] ?? key;
    return typeof w === 'function' ? w(...args) : w;
  };

  const $ = (id) => document.getElementById(id);
  const escapeHtml = (text) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
  const element = (tag, attributes = {}, text) => {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes)) {
      if (v !== undefined && v !== null && v !== false) e.setAttribute(k, v === true ? '' : v);
    }
    if (text !== undefined) e.textContent = text;  // never markup: texts from files are text
    return e;
  };

  // ---- The core ---------------------------------------------------------
  const core = await PlaneframeCore();
  const Part = {
    console: 0, message: 1, output: 2, summary: 3, structure: 4, deformed: 5, moment: 6,
    shear: 7, axial: 8, reactions: 9, json: 10, report: 11,
  };
  const utf8 = new TextDecoder('utf-8');
  const partBytes = (k) => {
    const at = core._WorkbenchPart(k);
    return core.HEAPU8.slice(at, at + core._WorkbenchPartSize(k));
  };
  const partText = (k) => utf8.decode(partBytes(k));
  const runCore = (bytes) => {
    const at = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, at);
    core._WorkbenchRun(at, bytes.length);
    core._free(at);
    return JSON.parse(partText(Part.summary));
  };
  const sectionForces = (m, t) => {
    const at = core._WorkbenchSectionForces(m, t);
    if (!at) return null;
    const [N, V, M, x, L] = core.HEAPF64.subarray(at / 8, at / 8 + 5);
    return { N, V, M, x, L };
  };

  // ---- Bytes of input.dat: Shift_JIS titles, CR LF lines ------------------
  const shiftJis = new TextDecoder('shift_jis');
  let sjisTable = null;  // character -> its Shift_JIS bytes, built on first need
  const sjisBytes = (ch) => {
    if (!sjisTable) {
      sjisTable = new Map();
      const pair = new Uint8Array(2);
      for (let b = 0xa1; b <= 0xdf; ++b) sjisTable.set(shiftJis.decode(Uint8Array.of(b)), [b]);
      for (let lead = 0x81; lead <= 0xfc; ++lead) {
        if (lead >= 0xa0 && lead <= 0xdf) continue;
        pair[0] = lead;
        for (let trail = 0x40; trail <= 0xfc; ++trail) {
          if (trail === 0x7f) continue;
          pair[1] = trail;
          const c = shiftJis.decode(pair);
          if (c.length === 1 && c !== '\ufffd' && !sjisTable.has(c)) sjisTable.set(c, [lead, trail]);
        }
      }
    }
    return sjisTable.get(ch);
  };
  // The bytes a line had in the file it came from, so that a line that was
  // not changed is saved as it was read.
  let originalLines = new Map();
  const encodeLine = (text) => {
    const kept = originalLines.get(text);
    if (kept) return kept;
    const out = [];
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code < 0x80) out.push(code);
      else out.push(...(sjisBytes(ch) ?? [0x3f]));
    }
    return out;
  };
  const canEncode = (text) => [...text].every((ch) => ch.codePointAt(0) < 0x80 || sjisBytes(ch));
  const byteLength = (text) => encodeLine(text).length;
  // Lines of any length: their bytes are copied, never spread into a call.
  const encodeText = (text) => {
    const lines = text.split('\n');
    if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
    const encoded = lines.map(encodeLine);
    const out = new Uint8Array(encoded.reduce((size, bytes) => size + bytes.length + 2, 0));
    let at = 0;
    for (const bytes of encoded) {
      out.set(bytes, at);
      at += bytes.length;
      out[at++] = 13;
      out[at++] = 10;
    }
    return out;
  };
  const decodeFile = (bytes) => {
    const map = new Map();
    const lines = [];
    let start = 0;
    for (let k = 0; k <= bytes.length; ++k) {
      if (k === bytes.length || bytes[k] === 10) {
        if (k === bytes.length && start === k) break;
        let end = k;
        if (end > start && bytes[end - 1] === 13) --end;
        const raw = bytes.subarray(start, end);
        const text = shiftJis.decode(raw);
        if (!map.has(text)) map.set(text, Array.from(raw));
        lines.push(text);
        start = k + 1;
      }
    }
    originalLines = map;
    return lines.join('\n') + '\n';
  };

  // ---- The layout of input.dat -----------------------------------------
  // The fixed columns of each record: [key, first column (0-based), width, kind].
  const Fields = {
    count: [['n', 0, 10, 'I']],
    node: [['x', 0, 10, 'F'], ['y', 10, 10, 'F'], ['fu', 24, 2, 'I'], ['fv', 26, 2, 'I'], ['fr', 28, 2, 'I']],
    member: [['i', 0, 5, 'I'], ['j', 5, 5, 'I'], ['a', 10, 10, 'D'], ['ii', 20, 10, 'D'], ['e', 30, 10, 'D']],
    nodalLoad: [['node', 0, 5, 'I'], ['dir', 5, 5, 'I'], ['value', 10, 10, 'D']],
    memberLoad: [['member', 0, 5, 'I'], ['w', 5, 15, 'D']],
  };
  const fieldText = (line, [, from, width]) => line.slice(from, from + width).trim();
  const fieldInteger = (line, field) => {
    const t = fieldText(line, field).replace(/ /g, '');
    if (t === '') return 0;
    return /^[+-]?\d+$/.test(t) ? Number(t) : NaN;
  };
  const setField = (line, [, from, width], text) => {
    const padded = line.padEnd(from + width, ' ');
    return padded.slice(0, from) + text.padStart(width, ' ') + padded.slice(from + width);
  };
  const parseTitle = (line) => {
    const t = line.trim();
    if (t.startsWith("'") || t.startsWith('"')) {
      const q = t[0];
      let out = '';
      for (let k = 1; k < t.length; ++k) {
        if (t[k] === q) {
          if (t[k + 1] === q) { out += q; ++k; } else break;
        } else out += t[k];
      }
      return out;
    }
    return t.split(/[ ,]/)[0] ?? '';
  };
  const titleLine = (title) => `'${title.replace(/'/g, "''")}'`;

  // Where each record of the model lies, following the order in which
  // planeframe reads them; stops at the first line that cannot be placed.
  const layoutOf = (lines) => {
    const L = { nodes: [], members: [], nodalLoads: [], memberLoads: [], complete: false, stop: -1 };
    let k = 0;
    const at = () => (k < lines.length ? lines[k] : undefined);
    const stopHere = () => { L.stop = k; return L; };
    if (at() === undefined) return stopHere();
    const nodeCount = fieldInteger(at(), Fields.count[0]);
    if (!(nodeCount >= 0 && nodeCount <= 100)) return stopHere();
    L.nodeCountLine = k++;
    for (let n = 0; n < nodeCount; ++n, ++k) { if (at() === undefined) return stopHere(); L.nodes.push(k); }
    if (at() === undefined) return stopHere();
    const memberCount = fieldInteger(at(), Fields.count[0]);
    if (!(memberCount >= 0 && memberCount <= 100)) return stopHere();
    L.memberCountLine = k++;
    for (let m = 0; m < memberCount; ++m, ++k) { if (at() === undefined) return stopHere(); L.members.push(k); }
    if (at() === undefined) return stopHere();
    L.nodalTitleLine = k++;
    for (;;) {
      if (at() === undefined) return stopHere();
      const d = fieldInteger(at(), Fields.nodalLoad[1]);
      if (Number.isNaN(d) || Number.isNaN(fieldInteger(at(), Fields.nodalLoad[0]))) return stopHere();
      if (d === 0) { L.nodalEndLine = k++; break; }
      L.nodalLoads.push(k++);
    }
    if (at() === undefined) return stopHere();
    L.memberTitleLine = k++;
    for (;;) {
      if (at() === undefined) return stopHere();
      const m = fieldInteger(at(), Fields.memberLoad[0]);
      if (Number.isNaN(m)) return stopHere();
      if (m === 0) { L.memberEndLine = k++; break; }
      L.memberLoads.push(k++);
    }
    L.complete = true;
    return L;
  };

  // What a field can hold: the text to put in it, or the reason it cannot.
  const checkField = ([, , width, kind], raw) => {
    let t = raw.trim();
    if (t === '') return { text: '' };
    if (kind === 'I') {
      if (!/^[+-]?\d+$/.test(t)) return { reason: word('notInteger') };
      if (Math.abs(Number(t)) > 2147483647) return { reason: word('tooLarge') };
    } else {
      const m = /^([+-]?)(\d*)(\.?)(\d*)([EeDd][+-]?\d+)?$/.exec(t);
      if (!m || (m[2] === '' && m[4] === '')) return { reason: word('notReal') };
      // Without a point the field's last digits would be read as decimals.
      if (m[3] === '') t = `${m[1]}${m[2]}.${m[4]}${m[5] ?? ''}`;
    }
    if (t.length > width) return { reason: word('tooLong', width) };
    return { text: t };
  };

  // ---- State, history, storage -----------------------------------------
  const state = {
    text: '', fileName: 'input.dat', savedText: '', summary: null, lastGood: false,
    figure: 'moment', result: 'forces', view: 'tables', lastMessage: '', started: false,
  };
  const history = { past: [], future: [], groupUntil: 0 };

  // Kept in the browser once the typing pauses; only a change made on the
  // page is written, so that a start that shows a default never replaces
  // what is kept.
  let persistTimer = 0;
  const persist = () => {
    if (!state.started) return;
    clearTimeout(persistTimer);
    persistTimer = setTimeout(persistNow, 250);
  };
  const persistNow = () => {
    clearTimeout(persistTimer);
    persistTimer = 0;
    const kept = keeper.keep({
      text: state.text, fileName: state.fileName, savedText: state.savedText,
      original: [...originalLines].filter(([t]) => /[^\x00-\x7f]/.test(t)),
    });
    if (kept === null) return;
    notices = notices.filter((n) => n.kind !== 'too-large');
    if (kept !== true) notices.push({ kind: 'too-large', size: kept.size, full: kept.error?.name === 'QuotaExceededError' });
    showNotices();
  };

  // ---- Notices -----------------------------------------------------------
  // What the page has to tell about what it keeps: a model it could not
  // keep or could not open, and the models another tab set aside, each
  // with what can be done about it.
  let notices = [];
  const megabytes = (characters) => `${(characters / 1048576).toFixed(characters < 104858 ? 2 : 1)} MB`;
  const noticeText = (n) => {
    if (n.kind === 'other') {
      return word('otherKept', n.model.fileName, new Date(n.model.written).toLocaleString(lang));
    }
    if (n.kind === 'too-large') return word(n.full ? 'tooLargeToKeep' : 'notKept', megabytes(n.size));
    if (n.kind === 'unkept') return word('unkept', n.fileName, megabytes(n.size));
    return word('startFailed', n.reason);
  };
  const showNotices = () => {
    const box = $('notice');
    box.replaceChildren();
    for (const n of notices) {
      const item = element('p', { class: 'notice-item', 'data-notice': n.kind });
      item.append(element('span', {}, noticeText(n)));
      const button = (label, attribute, action) => {
        const b = element('button', { type: 'button', [attribute]: true }, word(label));
        b.addEventListener('click', action);
        item.append(b);
      };
      if (n.kind === 'other') {
        button('openOther', 'data-open', () => {
          if (!mayDrop()) return;
          keeper.takeOther(n.model, true);
          notices = notices.filter((x) => x !== n);
          openKept(n.model);
          showNotices();
        });
        button('discard', 'data-discard', () => {
          keeper.takeOther(n.model, false);
          notices = notices.filter((x) => x !== n);
          showNotices();
        });
      } else {
        button('dismiss', 'data-dismiss', () => {
          notices = notices.filter((x) => x !== n);
          showNotices();
        });
      }
      box.append(item);
    }
    box.hidden = notices.length === 0;
  };

  // Sets the model's text; an edit goes on the undo history (keystrokes
  // within a second form one step).
  const setText = (text, { record = true, group = false, from = null } = {}) => {
    if (text === state.text) return;
    if (record) {
      const now = performance.now();
      if (!(group && now < history.groupUntil)) history.past.push(state.text);
      history.groupUntil = group ? now + 1000 : 0;
      history.future = [];
    }
    state.text = text;
    refresh(from);
  };
  const undo = () => {
    if (!history.past.length) return;
    history.future.push(state.text);
    state.text = history.past.pop();
    history.groupUntil = 0;
    refresh(null);
  };
  const redo = () => {
    if (!history.future.length) return;
    history.past.push(state.text);
    state.text = history.future.pop();
    history.groupUntil = 0;
    refresh(null);
  };
  const dirty = () => state.text !== state.savedText;
  const mayDrop = () => !dirty() || window.confirm(word('unsaved'));
  const openText = (text, fileName, savedText) => {
    history.past = [];
    history.future = [];
    state.fileName = fileName;
    state.savedText = savedText;
    state.text = '';
    setText(text, { record: false });
  };
  const openBytes = (bytes, fileName) => {
    const text = decodeFile(bytes);
    openText(text, fileName, text);
  };
  const openKept = (model) => {
    originalLines = new Map(model.original);
    openText(model.text, model.fileName, model.savedText);
  };

  // ---- Running and drawing ---------------------------------------------
  let lastTimes = { analysis: 0, drawing: 0 };
  let inputBytes = new Uint8Array();

  const refresh = (from) => {
    const t0 = performance.now();
    inputBytes = encodeText(state.text);
    state.summary = runCore(inputBytes);
    const t1 = performance.now();
    showOutcome(from);
    const t2 = performance.now();
    lastTimes = { analysis: t1 - t0, drawing: t2 - t1 };
    showStatus();
    persist();
  };

  const figureParts = { structure: Part.structure, deformed: Part.deformed, moment: Part.moment,
    shear: Part.shear, axial: Part.axial, reactions: Part.reactions };

  const showOutcome = (from) => {
    const s = state.summary;
    const lines = state.text.split('\n');
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    const layout = layoutOf(lines);
    const refusal = s.status !== 0 ? { line: s.line, message: s.message.trim() } : null;

    // The figures: a refused model keeps the last drawing, greyed; an
    // unstable one is drawn with its freedom marked.
    const figure = $('figure');
    if (s.analysed) {
      drawFigure();
      state.lastGood = true;
      figure.classList.remove('stale');
    } else if (s.unstable) {
      state.figure = 'structure';
      drawFigure();
      figure.classList.remove('stale');
    } else {
      figure.classList.toggle('stale', state.lastGood);
    }
    document.body.classList.toggle('unstable', s.unstable);
    updateFigureTabs();

    const message = $('message');
    message.hidden = !refusal;
    message.replaceChildren();
    if (refusal) {
      message.append(element('strong', {}, refusal.message));
      if (s.unstable) message.append(element('span', {}, ' ' + word('unstable')));
      else if (state.lastGood) message.append(element('span', {}, ' ' + word('kept')));
    }

    if (s.analysed) showResults();
    else $('results').classList.toggle('stale', true);
    if (from !== 'tables') renderTables(layout, lines, refusal);
    else markTables(layout, refusal);
    if (from !== 'text') renderText();
    markText(refusal);
    const fileName = (dirty() ? '● ' : '') + state.fileName;
    if ($('file-name').textContent !== fileName) $('file-name').textContent = fileName;
    $('undo').disabled = !history.past.length;
    $('redo').disabled = !history.future.length;
    for (const id of ['save-output', 'save-json']) $(id).disabled = !s.analysed && id === 'save-json';
    $('save-report').disabled = !s.analysed && !s.unstable;
  };

  const drawFigure = () => {
    const s = state.summary;
    const figure = $('figure');
    const available = s.analysed || (s.unstable && state.figure === 'structure');
    if (!available) return;
    figure.innerHTML = partText(figureParts[state.figure]);  // the core escapes every text
    figure.dataset.figure = state.figure;
  };

  // Without results only the figure on show (kept, greyed) and, for an
  // unstable structure, the structure can be chosen.
  const updateFigureTabs = () => {
    const s = state.summary;
    for (const tab of document.querySelectorAll('[data-figure]')) {
      const name = tab.dataset.figure;
      tab.setAttribute('aria-selected', String(name === state.figure));
      tab.disabled = !(s?.analysed || name === state.figure || (s?.unstable && name === 'structure'));
    }
  };

  // The result tables of output.dat, cut into cells as planeframe wrote them.
  const showResults = () => {
    const results = $('results');
    results.classList.remove('stale');
    results.replaceChildren();
    const output = partBytes(Part.output);
    const text = shiftJis.decode(output);
    if (state.result === 'extremes') {
      // The report's own table of member extremes, made by the core with
      // report.html when this tab is on show.
      // Its style sheet is left out: this page's policy admits no other.
      const html = partText(Part.report).replace(/<style>[\s\S]*?<\/style>/, '');
      const report = new DOMParser().parseFromString(html, 'text/html');
      const table = report.querySelector('table.member-extremes');
      if (table) {
        const copy = document.importNode(table, true);
        copy.classList.add('result-table');
        results.append(copy);
      }
    } else if (state.result === 'output' || state.result === 'console') {
      const bytes = state.result === 'output' ? output : partBytes(Part.console);
      results.append(element('pre', { class: 'file-text' }, shiftJis.decode(bytes).replace(/\r\n/g, '\n')));
    } else {
      const blocks = text.replace(/\r/g, '').split(/\n\s*\n/).map((b) => b.split('\n').filter((l) => l.trim()));
      const want = { displacements: 0, reactions: 1, forces: 2 }[state.result];
      const block = blocks.filter((b) => b.length >= 2)[want];
      if (block) {
        // One string for the whole table: hundreds of rows in one parse.
        const cells = (line, tag) => line.trim().split(/\s+/).map((c) => `<${tag}>${escapeHtml(c)}</${tag}>`).join('');
        results.innerHTML = `<table class="result-table"><caption>${escapeHtml(block[0].trim())}</caption>` +
          `<tr>${cells(block[1], 'th')}</tr>${block.slice(2).map((row) => `<tr>${cells(row, 'td')}</tr>`).join('')}</table>`;
      }
    }
    for (const tab of document.querySelectorAll('[data-result]')) {
      tab.setAttribute('aria-selected', String(tab.dataset.result === state.result));
    }
  };

  const showStatus = () => {
    const s = state.summary;
    const parts = [`${word('analysis')} ${lastTimes.analysis.toFixed(1)} ${word('ms')}`,
      `${word('drawing')} ${lastTimes.drawing.toFixed(1)} ${word('ms')}`];
    if (s.nodeCount) parts.unshift(`${s.nodeCount} ${word('nodeCount')} · ${s.memberCount} ${word('memberCount')}`);
    $('status').textContent = parts.join(' · ');
  };

  // ---- Tables ------------------------------------------------------------
  const sections = [
    { key: 'nodes', lines: 'nodes', fields: 'node', countLine: 'nodeCountLine', number: true,
      columns: [['x', 'x (m)'], ['y', 'y (m)'], ['fu', 'fixU'], ['fv', 'fixV'], ['fr', 'fixR']] },
    { key: 'members', lines: 'members', fields: 'member', countLine: 'memberCountLine', number: true,
      columns: [['i', 'i'], ['j', 'j'], ['a', 'area'], ['ii', 'inertia'], ['e', 'modulus']] },
    { key: 'nodalLoads', lines: 'nodalLoads', fields: 'nodalLoad', endLine: 'nodalEndLine',
      columns: [['node', 'node'], ['dir', 'direction'], ['value', 'value']] },
    { key: 'memberLoads', lines: 'memberLoads', fields: 'memberLoad', endLine: 'memberEndLine',
      columns: [['member', 'member'], ['w', 'w']] },
  ];

  const currentLines = () => {
    const lines = state.text.split('\n');
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines;
  };
  const joinLines = (lines) => lines.join('\n') + '\n';

  const renderTables = (layout, lines, refusal) => {
    const view = $('tables-view');
    const focused = document.activeElement;
    const focusKey = focused && view.contains(focused) ? focused.dataset.key : null;
    view.replaceChildren();

    const titles = element('section', { class: 'table-section' });
    titles.append(element('h3', {}, word('titles')));
    for (const [lineKey, label] of [['nodalTitleLine', 'nodalTitle'], ['memberTitleLine', 'memberTitle']]) {
      const k = layout[lineKey];
      const row = element('label', { class: 'title-row' });
      row.append(element('span', {}, word(label)));
      const input = element('input', { type: 'text', 'data-line': k, 'data-kind': 'title',
        'data-key': lineKey, disabled: k === undefined, value: k === undefined ? '' : parseTitle(lines[k]) });
      row.append(input);
      titles.append(row);
    }
    view.append(titles);

    for (const section of sections) {
      const block = element('section', { class: 'table-section', 'data-section': section.key });
      const heading = element('h3', {}, word(section.key));
      const add = element('button', { type: 'button', class: 'add', 'data-add': section.key,
        disabled: !layout.complete && !(section.key === 'nodes' && layout.nodeCountLine !== undefined) }, '+ ' + word('add'));
      heading.append(add);
      block.append(heading);
      const table = element('table', { class: 'model-table' });
      const head = element('tr');
      head.append(element('th', {}, '#'));
      for (const [, label] of section.columns) head.append(element('th', {}, word(label)));
      head.append(element('th'));
      table.append(head);
      layout[section.lines].forEach((k, index) => {
        const tr = element('tr', { 'data-line': k });
        tr.append(element('td', { class: 'number' }, String(index + 1)));
        for (const [key] of section.columns) {
          const field = Fields[section.fields].find((f) => f[0] === key);
          const td = element('td');
          td.append(element('input', { type: 'text', inputmode: field[3] === 'I' ? 'numeric' : 'decimal',
            class: `field field-${field[3]}`, size: field[2], 'data-line': k, 'data-field': key,
            'data-fields': section.fields, 'data-key': `${k}:${key}`, value: fieldText(lines[k], field),
            'aria-label': `${word(section.key)} ${index + 1} ${key}` }));
          tr.append(td);
        }
        const td = element('td');
        td.append(element('button', { type: 'button', class: 'remove', 'data-remove': section.key,
          'data-line': k, title: word('remove'), 'aria-label': word('remove') }, '×'));
        tr.append(td);
        table.append(tr);
      });
      block.append(table);
      view.append(block);
    }
    if (!layout.complete) {
      view.append(element('p', { class: 'unreadable' }, `${word('line')} ${layout.stop + 1}: ${word('unreadable')}`));
    }
    markTables(layout, refusal);
    if (focusKey) view.querySelector(`[data-key="${CSS.escape(focusKey)}"]`)?.focus();
  };

  // The refusal beside the row of its line.
  const markTables = (layout, refusal) => {
    const view = $('tables-view');
    for (const e of view.querySelectorAll('.refusal-row')) e.remove();
    for (const e of view.querySelectorAll('.refused')) e.classList.remove('refused');
    if (!refusal || !refusal.line) return;
    let k = refusal.line - 1;
    const s = state.summary;
    if (s.unstable && s.unstableNode && layout.nodes[s.unstableNode - 1] !== undefined) k = layout.nodes[s.unstableNode - 1];
    const row = view.querySelector(`tr[data-line="${k}"]`) ||
      view.querySelector(`input[data-line="${k}"]`)?.closest('.title-row');
    if (!row) {
      // A line with no row of its own (a count, the end of a load list, a
      // line past the model): the message heads the tables.
      view.prepend(element('p', { class: 'refusal-row' }, `${word('line')} ${k + 1}: ${refusal.message}`));
      return;
    }
    row.classList.add('refused');
    const note = row.tagName === 'TR' ? element('tr', { class: 'refusal-row' }) : element('p', { class: 'refusal-row' });
    const cell = row.tagName === 'TR' ? element('td', { colspan: row.children.length }) : note;
    cell.textContent = refusal.message;
    if (row.tagName === 'TR') note.append(cell);
    row.after(note);
  };

  const tableInput = (input) => {
    const lines = currentLines();
    const k = Number(input.dataset.line);
    if (!(k >= 0 && k < lines.length)) return;
    let text;
    if (input.dataset.kind === 'title') {
      const t = input.value;
      if (!canEncode(t)) return refuseAt(input, word('notEncodable'));
      if (byteLength(t) > 30) return refuseAt(input, word('titleTooLong'));
      text = titleLine(t);
    } else {
      const field = Fields[input.dataset.fields].find((f) => f[0] === input.dataset.field);
      const checked = checkField(field, input.value);
      if (checked.reason) return refuseAt(input, checked.reason);
      if (checked.text === fieldText(lines[k], field)) return refuseAt(input, null);
      text = setField(lines[k], field, checked.text);
    }
    refuseAt(input, null);
    lines[k] = text;
    setText(joinLines(lines), { group: true, from: 'tables' });
  };

  // A value the field cannot hold stays in the field, marked, with the
  // reason; the model keeps the last value that fitted.
  const refuseAt = (input, reason) => {
    input.classList.toggle('invalid', !!reason);
    input.setCustomValidity(reason ?? '');
    let note = input.parentElement.querySelector('.field-reason');
    if (reason) {
      if (!note) {
        note = element('span', { class: 'field-reason', role: 'alert' });
        input.after(note);
      }
      note.textContent = reason;
    } else note?.remove();
  };

  const addRow = (key) => {
    const lines = currentLines();
    const layout = layoutOf(lines);
    const section = sections.find((s) => s.key === key);
    const rows = layout[section.lines];
    const blank = {
      nodes: '     0.000     0.000     0 0 0',
      members: '    1    2     0.020    0.0002   2.1E+07',
      nodalLoads: '    1    1     0.000',
      memberLoads: '    1          0.000',
    }[key];
    if (section.countLine) {
      const countAt = layout[section.countLine];
      if (countAt === undefined || rows.length >= 100) return;
      const insertAt = rows.length ? rows[rows.length - 1] + 1 : countAt + 1;
      lines.splice(insertAt, 0, blank);
      lines[countAt] = setField(lines[countAt], Fields.count[0], String(rows.length + 1));
    } else {
      const end = layout[section.endLine];
      if (end === undefined) return;
      lines.splice(end, 0, blank);
    }
    setText(joinLines(lines));
  };
  // Removing a node or a member keeps the numbers consistent: the loads on
  // it go with it, and every number that refers to a node or member after it
  // moves down by one.
  const removeRow = (key, k) => {
    const lines = currentLines();
    const layout = layoutOf(lines);
    const section = sections.find((s) => s.key === key);
    const index = layout[section.lines].indexOf(k);
    if (index < 0) return;
    const number = index + 1;
    const drop = new Set([k]);
    const renumber = (rows, fields, keys) => {
      for (const row of rows) {
        for (const fieldKey of keys) {
          const field = Fields[fields].find((f) => f[0] === fieldKey);
          const value = fieldInteger(lines[row], field);
          // A member that ended at the removed node gets end 0, which
          // planeframe refuses beside its row, rather than another node.
          if (value === number && fields === 'member') lines[row] = setField(lines[row], field, '0');
          else if (value === number) drop.add(row);
          else if (value > number) lines[row] = setField(lines[row], field, String(value - 1));
        }
      }
    };
    if (key === 'nodes') {
      renumber(layout.members, 'member', ['i', 'j']);
      renumber(layout.nodalLoads, 'nodalLoad', ['node']);
    } else if (key === 'members') {
      renumber(layout.memberLoads, 'memberLoad', ['member']);
    }
    if (section.countLine) {
      const countAt = layout[section.countLine];
      lines[countAt] = setField(lines[countAt], Fields.count[0], String(layout[section.lines].length - 1));
    }
    setText(joinLines(lines.filter((_, row) => !drop.has(row))));
  };

  // ---- The text ----------------------------------------------------------
  const textArea = $('input-text');
  const renderText = () => {
    if (textArea.value !== state.text) textArea.value = state.text;
    renderGutter();
  };
  const renderGutter = () => {
    const count = state.text.split('\n').length - (state.text.endsWith('\n') ? 1 : 0);
    const numbers = [];
    for (let k = 1; k <= Math.max(count, 1); ++k) numbers.push(String(k).padStart(3, ' '));
    $('gutter').textContent = numbers.join('\n') + '\n';
  };
  const lineHeight = () => parseFloat(getComputedStyle(textArea).lineHeight) || 18;
  const markText = (refusal) => {
    const mark = $('line-mark');
    const note = $('line-message');
    if (!refusal || !refusal.line) {
      mark.hidden = true;
      note.hidden = true;
      return;
    }
    let line = refusal.line;
    const s = state.summary;
    if (s.unstable && s.unstableNode) {
      const layout = layoutOf(currentLines());
      if (layout.nodes[s.unstableNode - 1] !== undefined) line = layout.nodes[s.unstableNode - 1] + 1;
    }
    mark.hidden = false;
    mark.dataset.line = String(line);
    positionMark();
    note.hidden = false;
    note.textContent = `${word('line')} ${line}: ${refusal.message}`;
  };
  const positionMark = () => {
    const mark = $('line-mark');
    if (mark.hidden) return;
    const line = Number(mark.dataset.line);
    const padding = parseFloat(getComputedStyle(textArea).paddingTop) || 0;
    mark.style.top = `${padding + (line - 1) * lineHeight() - textArea.scrollTop}px`;
    mark.style.height = `${lineHeight()}px`;
  };
  const ruler = () => {
    let tens = '';
    let ones = '';
    for (let c = 1; c <= 80; ++c) {
      tens += c % 10 === 0 ? String((c / 10) % 10) : ' ';
      ones += String(c % 10);
    }
    $('ruler').textContent = `${tens}\n${ones}`;
  };

  // ---- Pointing at a member --------------------------------------------
  const probe = $('probe');
  const pointAt = (event) => {
    const figure = $('figure');
    const svg = figure.querySelector('svg');
    const group = event.target.closest?.('[data-member]');
    if (!svg || !group || !state.summary?.analysed || figure.classList.contains('stale')) {
      probe.textContent = word('pointAt');
      return;
    }
    const m = Number(group.dataset.member);
    // The member's axis: the m-th axis line of a diagram, or the member
    // line of the figure, from end i to end j.
    const axis = svg.querySelectorAll('line.axis')[m - 1];
    if (!axis) return;
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
    const x1 = Number(axis.getAttribute('x1'));
    const y1 = Number(axis.getAttribute('y1'));
    const dx = Number(axis.getAttribute('x2')) - x1;
    const dy = Number(axis.getAttribute('y2')) - y1;
    const t = ((point.x - x1) * dx + (point.y - y1) * dy) / (dx * dx + dy * dy || 1);
    const f = sectionForces(m, t);
    if (!f) return;
    const n = (v, d) => (Object.is(v, -0) ? 0 : v).toFixed(d);
    probe.replaceChildren(
      element('span', {}, word('atPoint', m, n(f.x, 3), n(f.L, 3))),
      element('b', {}, `M = ${n(f.M, 3)} ${units}·m`), element('b', {}, `V = ${n(f.V, 3)} ${units}`),
      element('b', {}, `N = ${n(f.N, 3)} ${units}`));
    probe.hidden = false;
  };

  // ---- Saving ------------------------------------------------------------
  const download = (bytes, name, type) => {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = element('a', { href: url, download: name });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };
  const figureFile = () => {
    const svg = $('figure').querySelector('svg');
    if (!svg) return null;
    const copy = svg.cloneNode(true);
    const style = document.createElementNS('http://www.w3.org/2000/svg', 'style');
    style.textContent = $('figure-style').content.textContent;
    const box = svg.viewBox.baseVal;
    copy.setAttribute('width', box.width);
    copy.setAttribute('height', box.height);
    copy.insertBefore(style, copy.firstChild);
    const background = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
    for (const [k, v] of [['width', '100%'], ['height', '100%'], ['fill', '#fff']]) background.setAttribute(k, v);
    copy.insertBefore(background, style.nextSibling);
    return { text: new XMLSerializer().serializeToString(copy), width: box.width, height: box.height };
  };
  const savePng = () => {
    const file = figureFile();
    if (!file) return;
    const url = URL.createObjectURL(new Blob([file.text], { type: 'image/svg+xml' }));
    const image = new Image();
    image.onload = () => {
      const canvas = element('canvas', { width: file.width * 2, height: file.height * 2 });
      const context = canvas.getContext('2d');
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => blob && blob.arrayBuffer().then((b) => download(new Uint8Array(b), `${state.figure}.png`, 'image/png')));
    };
    image.src = url;
  };

  // ---- Language ------------------------------------------------------------
  // The figures, report.html and results.json speak the page's language
  // and show its units; the core makes them so.
  let units = keeper.setting('units', ['tf', 'kN']) ?? 'tf';
  const applyLanguage = () => {
    document.documentElement.lang = lang;
    $('language').value = lang;
    $('units').value = units;
    core._WorkbenchSetOptions(lang === 'ja' ? 1 : 0, units === 'kN' ? 1 : 0);
    if (state.summary) drawFigure();
    for (const e of document.querySelectorAll('[data-word]')) e.textContent = word(e.dataset.word);
    probe.textContent = word('pointAt');
    showNotices();
    if (state.summary) {
      renderTables(layoutOf(currentLines()), currentLines(), state.summary.status ? { line: state.summary.line, message: state.summary.message.trim() } : null);
      showStatus();
    }
  };

  // ---- Events ------------------------------------------------------------
  const examples = JSON.parse($('examples-data').textContent);
  for (const example of examples) $('examples').append(element('option', { value: example.name }, example.name));
  $('examples').addEventListener('change', (e) => {
    const example = examples.find((x) => x.name === e.target.value);
    e.target.value = '';
    if (!example || !mayDrop()) return;
    openBytes(Uint8Array.from(atob(example.input), (c) => c.charCodeAt(0)), `${example.name}/input.dat`);
  });
  $('new-frame').addEventListener('click', () => {
    if (!mayDrop()) return;
    originalLines = new Map();
    openText(['         2', '     0.000     0.000     1 1 1', '     4.000     0.000     0 0 0', '         1',
      '    1    2     0.020    0.0002   2.1E+07', "''", '    2    2    -1.000', '    0    0     0.000', "''",
      '    0          0.000', ''].join('\n'), word('newFrame'), '');
  });
  const openFile = async (file) => {
    if (!file || !mayDrop()) return;
    openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
  };
  $('file-chooser').addEventListener('change', (e) => {
    openFile(e.target.files[0]);
    e.target.value = '';
  });
  let dragDepth = 0;
  document.addEventListener('dragenter', (e) => { e.preventDefault(); ++dragDepth; $('drop-veil').hidden = false; });
  document.addEventListener('dragleave', () => { if (--dragDepth <= 0) { dragDepth = 0; $('drop-veil').hidden = true; } });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    dragDepth = 0;
    $('drop-veil').hidden = true;
    openFile(e.dataTransfer?.files?.[0]);
  });

  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    if (key === 'z' && !e.shiftKey) { e.preventDefault(); undo(); }
    else if (key === 'y' || (key === 'z' && e.shiftKey)) { e.preventDefault(); redo(); }
  });

  $('save-input').addEventListener('click', () => {
    download(inputBytes, 'input.dat', 'application/octet-stream');
    state.savedText = state.text;
    showOutcome('save');
    persistNow();
  });
  $('save-output').addEventListener('click', () => download(partBytes(Part.output), 'output.dat', 'application/octet-stream'));
  $('save-json').addEventListener('click', () => download(partBytes(Part.json), 'results.json', 'application/json'));
  $('save-report').addEventListener('click', () => download(partBytes(Part.report), 'report.html', 'text/html'));
  $('save-svg').addEventListener('click', () => {
    const file = figureFile();
    if (file) download(new TextEncoder().encode(file.text), `${state.figure}.svg`, 'image/svg+xml');
  });
  $('save-png').addEventListener('click', savePng);
  $('print').addEventListener('click', () => window.print());
  $('units').addEventListener('change', (e) => {
    units = e.target.value;
    keeper.setSetting('units', units);
    applyLanguage();
  });
  $('language').addEventListener('change', (e) => {
    lang = e.target.value;
    keeper.setSetting('language', lang);
    applyLanguage();
  });

  for (const tab of document.querySelectorAll('[data-view]')) {
    tab.addEventListener('click', () => showView(tab.dataset.view));
  }
  const showView = (view) => {
    state.view = view;
    for (const tab of document.querySelectorAll('[data-view]')) tab.setAttribute('aria-selected', String(tab.dataset.view === view));
    $('tables-view').hidden = view !== 'tables';
    $('text-view').hidden = view !== 'text';
    if (view === 'text') {
      renderText();
      positionMark();
    }
  };
  for (const tab of document.querySelectorAll('[data-figure]')) {
    tab.addEventListener('click', () => {
      state.figure = tab.dataset.figure;
      updateFigureTabs();
      if (state.summary?.analysed) drawFigure();
    });
  }
  for (const tab of document.querySelectorAll('[data-result]')) {
    tab.addEventListener('click', () => {
      state.result = tab.dataset.result;
      if (state.summary?.analysed) showResults();
    });
  }

  const tablesView = $('tables-view');
  tablesView.addEventListener('input', (e) => { if (e.target.matches('input')) tableInput(e.target); });
  // Enter moves to the same field of the next row, as in a spreadsheet.
  tablesView.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || !e.target.matches('input[data-field]')) return;
    e.preventDefault();
    const fields = [...tablesView.querySelectorAll(`input[data-fields="${e.target.dataset.fields}"][data-field="${e.target.dataset.field}"]`)];
    const next = fields[fields.indexOf(e.target) + (e.shiftKey ? -1 : 1)];
    if (next) {
      next.focus();
      next.select();
    }
  });
  tablesView.addEventListener('click', (e) => {
    const add = e.target.closest('[data-add]');
    if (add) addRow(add.dataset.add);
    const remove = e.target.closest('[data-remove]');
    if (remove) removeRow(remove.dataset.remove, Number(remove.dataset.line));
  });
  textArea.addEventListener('input', () => setText(textArea.value, { group: true, from: 'text' }));
  textArea.addEventListener('scroll', () => {
    $('gutter').scrollTop = textArea.scrollTop;
    $('ruler').scrollLeft = textArea.scrollLeft;
    positionMark();
  });
  $('figure').addEventListener('pointermove', pointAt);

  window.addEventListener('pagehide', () => { if (persistTimer) persistNow(); });

  // ---- Start -------------------------------------------------------------
  ruler();
  const opening = keeper.opening();
  const openExample = () => {
    const first = examples.find((x) => x.name === 'portal-frame') ?? examples[0];
    openBytes(Uint8Array.from(atob(first.input), (c) => c.charCodeAt(0)), `${first.name}/input.dat`);
  };
  for (const model of opening.others) notices.push({ kind: 'other', model });
  if (opening.unkept) notices.push({ kind: 'unkept', fileName: opening.unkept.fileName, size: opening.unkept.size });
  const startWith = (open) => {
    open();
    showView('tables');
    applyLanguage();
  };
  try {
    startWith(opening.model ? () => openKept(opening.model) : openExample);
  } catch (error) {
    // Whatever a kept model does to the page, the page starts: with an
    // example, the kept model left as it is until this one is changed.
    if (!opening.model) throw error;
    notices.push({ kind: 'start-failed', reason: String(error?.message ?? error) });
    startWith(openExample);
  }
  state.started = true;
  document.body.dataset.ready = 'true';
  // When the first drawing reached the screen, from the start of the page's
  // load (what `make bench-web` reports).
  requestAnimationFrame(() => setTimeout(() => {
    document.body.dataset.firstDrawing = performance.now().toFixed(1);
  }, 0));
})();
