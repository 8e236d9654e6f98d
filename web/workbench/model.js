// The model being edited: its text, its history of edits, and when it is
// kept in the browser.

const state = {
  text: '', kind: 'inputDat', fileName: 'input.dat', savedText: '', summary: null, lastGood: false,
  figure: 'moment', result: 'forces', view: 'tables', lastMessage: '', started: false,
};
const history = { past: [], future: [], group: null, groupUntil: 0 };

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
    text: state.text, kind: state.kind, fileName: state.fileName, savedText: state.savedText,
    original: [...originalLines].filter(([t]) => /[^\x00-\x7f]/.test(t)),
  });
  if (kept === null) return;
  notices = notices.filter((n) => n.kind !== 'too-large');
  if (kept !== true) notices.push({ kind: 'too-large', size: kept.size, full: kept.error?.name === 'QuotaExceededError' });
  showNotices();
};

// Sets the model's text; an edit goes on the undo history. Keystrokes
// into one field (or one line of the text) within a second of each other
// form one step; an edit anywhere else is a step of its own.
const setText = (text, { record = true, group = null, from = null } = {}) => {
  if (text === state.text) return;
  if (record) {
    const now = performance.now();
    if (!(group && group === history.group && now < history.groupUntil)) history.past.push(state.text);
    history.group = group;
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
// The document's kind ('inputDat' or 'model', see model_document.js) is
// the opened file's; an edit never changes it.
const openText = (text, fileName, savedText, kind = 'inputDat') => {
  zoom = null;
  state.kind = kind;
  showKind();
  if (kind === 'model') openedModel();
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
  openText(model.text, model.fileName, model.savedText, model.kind);
};
