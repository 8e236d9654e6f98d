// The model file as the page's document: its JSON text read, changed and
// written back in one stable form, and the ways a model file is opened
// (a file, New model, input.dat converted by the core).

// The page's document is an input.dat (state.kind 'inputDat') or a model
// file ('model'); its text is what undo, redo and the browser's storage
// keep, whichever it is.
const isModelText = (text) => text.replace(/^\ufeff/, '').trimStart().startsWith('{');

// The model of the document's text, or null when the text is no JSON
// object (while it is being typed in the text view).
const parsedModel = () => {
  try {
    const model = JSON.parse(state.text);
    return model && typeof model === 'object' && !Array.isArray(model) ? model : null;
  } catch {
    return null;
  }
};

// The keys of each object in the order the core's writer puts them, so that
// a key the page adds lands where a file written by planeframe has it.
const KEY_ORDER = {
  top: ['$schema', 'format', 'version', 'title', 'units', 'materials', 'sections', 'nodes', 'members',
    'loadCases', 'combinations', 'envelopes', 'legacy'],
  material: ['name', 'E', 'alpha', 'unitWeight'],
  section: ['name', 'A', 'I', 'depth'],
  node: ['x', 'y', 'support'],
  support: ['angle', 'u', 'v', 'r'],
  member: ['i', 'j', 'section', 'material', 'releases'],
  loadCase: ['name', 'kind', 'selfWeight', 'nodalLoads', 'memberLoads', 'temperatureLoads', 'settlements'],
  nodalLoad: ['node', 'fx', 'fy', 'm'],
  memberLoad: ['member', 'type', 'at', 'direction', 'value', 'w', 'wStart', 'wEnd', 'from', 'to', 'projected'],
  temperatureLoad: ['member', 'uniform', 'gradient'],
  settlement: ['node', 'u', 'v', 'r'],
};
const ordered = (object, order) => {
  const out = {};
  for (const key of order) if (object[key] !== undefined) out[key] = object[key];
  for (const key of Object.keys(object)) if (!(key in out) && object[key] !== undefined) out[key] = object[key];
  return out;
};
const inOrder = (model) => {
  const list = (items, order) => (Array.isArray(items) ? items.map((item) => (item && typeof item === 'object' ? ordered(item, order) : item)) : items);
  const m = ordered(model, KEY_ORDER.top);
  m.materials = list(m.materials, KEY_ORDER.material);
  m.sections = list(m.sections, KEY_ORDER.section);
  m.nodes = list(m.nodes, KEY_ORDER.node)?.map((n) => (n?.support ? { ...n, support: ordered(n.support, KEY_ORDER.support) } : n));
  m.members = list(m.members, KEY_ORDER.member);
  m.loadCases = list(m.loadCases, KEY_ORDER.loadCase)?.map((c) => c && ({
    ...c,
    nodalLoads: list(c.nodalLoads, KEY_ORDER.nodalLoad),
    memberLoads: list(c.memberLoads, KEY_ORDER.memberLoad),
    temperatureLoads: list(c.temperatureLoads, KEY_ORDER.temperatureLoad),
    settlements: list(c.settlements, KEY_ORDER.settlement),
  }));
  return ordered(m, KEY_ORDER.top);
};

// The model's text in the form planeframe writes it: a line for each
// material, section, node, member, load, combination and envelope, each
// load case over several lines, an empty list of a case left out.
const modelText = (model) => {
  const m = inOrder(model);
  const one = (v) => {
    if (Array.isArray(v)) return `[${v.map(one).join(', ')}]`;
    if (v && typeof v === 'object') {
      return `{${Object.entries(v).filter(([, x]) => x !== undefined).map(([k, x]) => `${JSON.stringify(k)}: ${one(x)}`).join(', ')}}`;
    }
    // A −0 keeps its sign, as planeframe writes it (input.dat converted
    // back keeps a −0.0 load).
    return Object.is(v, -0) ? '-0.0' : JSON.stringify(v) ?? 'null';
  };
  const items = (v, indent) => (Array.isArray(v) && v.length
    ? `[\n${v.map((item) => `${indent}  ${one(item)}`).join(',\n')}\n${indent}]` : one(v));
  const lines = Object.entries(m).filter(([, v]) => v !== undefined).map(([key, value]) => {
    if (key === 'loadCases' && Array.isArray(value)) {
      const cases = value.map((c) => {
        if (!c || typeof c !== 'object') return `    ${one(c)}`;
        const entries = Object.entries(c).filter(([, v]) => v !== undefined && !(Array.isArray(v) && v.length === 0));
        return `    {\n${entries.map(([k, v]) => `      "${k}": ${items(v, '      ')}`).join(',\n')}\n    }`;
      });
      return `  "loadCases": [\n${cases.join(',\n')}\n  ]`;
    }
    return `  ${JSON.stringify(key)}: ${items(value, '  ')}`;
  });
  return `{\n${lines.join(',\n')}\n}\n`;
};

// Changes the model through change(model) and puts the model's new text in
// the document, one step of the history (keystrokes into one field within a
// second of each other form one step, as in the input.dat tables). A text
// that is no JSON object cannot be changed here: nothing happens.
const editModel = (change, { group = null } = {}) => {
  const model = parsedModel();
  if (!model) return false;
  change(model);
  setText(modelText(model), { group, from: 'tables' });
  return true;
};

// A new model: a beam of one member on a pin and a roller, under a
// uniform load, in kN and m.
const newModelText = () => modelText({
  format: 'planeframe-model', version: 1, title: '',
  units: { force: 'kN', length: 'm' },
  materials: [{ name: 'steel', E: 205000000 }],
  sections: [{ name: 'S1', A: 0.01, I: 0.0001 }],
  nodes: [{ x: 0, y: 0, support: { u: 'fixed', v: 'fixed' } }, { x: 6, y: 0, support: { v: 'fixed' } }],
  members: [{ i: 1, j: 2, section: 'S1', material: 'steel' }],
  loadCases: [{ name: 'D', kind: 'dead', memberLoads: [{ member: 1, type: 'distributed', direction: 'globalY', w: -10 }] }],
});

const openModelText = (text, fileName, savedText = text) => {
  originalLines = new Map();
  openText(text.replace(/^\ufeff/, ''), fileName, savedText, 'model');
};

// input.dat as a model file, by the core (the same conversion as
// planeframe-report --convert): opened as a new document, the input.dat
// left as it was saved. Returns the core's message when it cannot.
const convertToModel = () => {
  const made = modelCall(core._WorkbenchInputDatToModel, inputBytes);
  if (made.status !== 0) return made.message.trim() || String(made.status);
  const name = /input\.dat$/i.test(state.fileName) ? state.fileName.replace(/input\.dat$/i, 'model.json')
    : `${state.fileName.replace(/\.dat$/i, '')}.json`;
  openModelText(utf8.decode(made.bytes), name, '');
  return null;
};

// Shows the page's controls of the document's kind: the tab of the text,
// the save buttons, the loads figure and the chooser of the results.
const showKind = () => {
  const model = state.kind === 'model';
  // Drawing goes on in a document of the same kind; the selection's
  // numbers mean nothing in another kind.
  if (document.body.dataset.kind !== state.kind) setEditing(false);
  drawingDocument = model ? modelDrawing : inputDatDrawing;
  $('canvas-section').hidden = model;
  document.body.dataset.kind = state.kind;
  $('text-tab').textContent = model ? word('modelFile') : 'input.dat';
  $('input-text').setAttribute('aria-label', model ? word('modelFile') : 'input.dat');
  $('save-model').hidden = !model;
  $('save-output').hidden = model;
  $('convert-model').hidden = model;
  $('result-choice').hidden = !model;
  // (An envelope has no end forces; input.dat has every table.)
  for (const tab of document.querySelectorAll('[data-result]')) {
    const legacyOnly = tab.dataset.result === 'output' || tab.dataset.result === 'console';
    tab.hidden = model && legacyOnly;
    if (model ? legacyOnly : true) tab.disabled = model;
  }
  if (model && (state.result === 'output' || state.result === 'console')) state.result = 'forces';
  let loads = document.querySelector('[data-figure="loads"]');
  if (model && !loads) {
    loads = element('button', { type: 'button', role: 'tab', class: 'tab', 'data-figure': 'loads', 'data-word': 'loads',
      'aria-selected': 'false', tabindex: -1 }, word('loads'));
    loads.addEventListener('click', () => chooseFigure('loads'));
    document.querySelector('[data-figure="structure"]').after(loads);
  } else if (!model && loads) {
    loads.remove();
    if (state.figure === 'loads') state.figure = 'structure';
  }
};

// A model file opened: its first case on show, in the results and tables.
const openedModel = () => {
  resultOf = { of: ResultsOf.case, index: 0, name: null };
  shownCase = 0;
};

// A figure tab chosen (the model's own tab; the others go through main.js).
const chooseFigure = (name) => {
  state.figure = name;
  updateFigureTabs();
  drawFigure();
};

$('new-model').addEventListener('click', () => {
  if (!mayDrop()) return;
  openModelText(newModelText(), word('newModelName'), '');
});
$('convert-model').addEventListener('click', () => {
  const reason = convertToModel();
  if (reason) showModelNote(word('notConverted'), reason);
});
$('save-model').addEventListener('click', () => {
  const name = /\.json$/i.test(state.fileName) ? state.fileName.split(/[/\\]/).pop() : 'model.json';
  download(new TextEncoder().encode(state.text), name, 'application/json');
  state.savedText = state.text;
  showOutcome('save');
  persistNow();
});
