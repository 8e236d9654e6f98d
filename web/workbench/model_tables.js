// The model file as tables: its title and units, nodes with their supports,
// materials, sections, members with their hinges, the load cases as tabs
// with every kind of load, the combinations and the envelopes. A field's
// edit changes the model through editModel (model_document.js); the core
// judges the model, and its refusal is marked on the row of its place.

let shownCase = 0;  // the load case whose tab is on show (0-based)

// A field's place in the model: its path of keys, as written in data-path.
const pathOf = (input) => JSON.parse(input.dataset.path);
const placeOf = (path) => path.map((k, n) => (typeof k === 'number' ? `[${k}]` : `${n ? '.' : ''}${k}`)).join('');

// Sets a value at a path (undefined takes the key out), making the objects
// on the way, and takes out an object left empty (a support, releases).
const setAt = (model, path, value) => {
  const parents = [model];
  let at = model;
  for (const key of path.slice(0, -1)) {
    if (at[key] === undefined || at[key] === null || typeof at[key] !== 'object') at[key] = {};
    at = at[key];
    parents.push(at);
  }
  const last = path[path.length - 1];
  if (value === undefined) delete at[last];
  else at[last] = value;
  for (let n = path.length - 1; n > 0; --n) {
    const object = parents[n];
    if (!Array.isArray(object) && Object.keys(object).length === 0 && ['support', 'releases'].includes(path[n - 1])) {
      delete parents[n - 1][path[n - 1]];
    }
  }
};
const valueAt = (model, path) => path.reduce((at, key) => (at === undefined || at === null ? undefined : at[key]), model);

// The items of a list of the file as objects (a text being typed may hold
// anything where an item belongs: the core names it; the tables show it empty).
const objects = (v) => (Array.isArray(v) ? v.map((x) => (x && typeof x === 'object' && !Array.isArray(x) ? x : {})) : []);

// The units of the tables' headings: the file's lengths, and its forces in
// the unit the page shows them in (own: the file's force unit).
const fileUnits = (model) => {
  const own = model.units?.force ?? 'kN';
  const forces = forcesShown(model);
  const f = forces.name;
  const l = model.units?.length ?? 'm';
  return { own, f, forces, l, fl: `${f}·${l}`, fpl: `${f}/${l}`, e: `${f}/${l}²`, a: `${l}²`, i: `${l}⁴`, w3: `${f}/${l}³` };
};

// A model file keeps its forces in its own unit; the page shows every force
// (E, springs, loads, unit weights) in the page's unit, tf or kN. The name
// shown and the core's factor from the file's unit to it (1: shown as the
// file has them, the file's own unit or one the core does not know).
const forcesShown = (model) => {
  const own = model?.units?.force ?? 'kN';
  const known = ['tf', 'kN', 'N'].indexOf(own);
  const factor = known < 0 ? 1 : core._WorkbenchModelForceFactor(known);
  return { name: factor === 1 ? own : shownUnits().force, factor };
};
// A force typed in the page's unit as the file keeps it: the shortest
// decimal in the file's unit that converts back to the typed value at the
// typed value's significant digits (six at least), so that it shows back
// as typed.
const storedForce = (typed, digits, factor) => {
  if (factor === 1) return typed;
  const p = Math.max(6, digits);
  for (let d = 1; d <= 17; ++d) {
    const stored = Number((typed / factor).toPrecision(d));
    if (Number((stored * factor).toPrecision(p)) === typed) return stored;
  }
  return typed / factor;
};
// A typed number's significant digits (leading and trailing zeros not counted).
const significantDigits = (text) => text.replace(/[eE].*$/, '').replace(/[^0-9]/g, '').replace(/^0+/, '').replace(/0+$/, '').length;
// A force of the file as shown: in the page's unit, at the fewest
// significant digits (six at least) that lead back to the value stored;
// showing it, and typing back what is shown, changes no stored value.
const shownForce = (stored, factor) => {
  if (factor === 1 || typeof stored !== 'number' || !Number.isFinite(stored)) return stored;
  for (let p = 6; p <= 17; ++p) {
    const shown = Number((stored * factor).toPrecision(p));
    if (storedForce(shown, p, factor) === stored) return shown;
  }
  return stored * factor;
};
// A force field: shown in the page's unit, read back into the file's.
const forceField = (path, value, type, label, forces, extra = {}) =>
  field(path, shownForce(value, forces.factor), type, label, { 'data-force': '', ...extra });

// The elements of a table. A field carries its path and how its text is
// read (number, optional number, integer, text, name).
const field = (path, value, type, label, extra = {}) => element('input', {
  type: 'text', class: `field model-field field-${type}`, 'data-path': JSON.stringify(path), 'data-type': type,
  'data-key': placeOf(path), value: value === undefined || value === null ? '' : String(value), 'aria-label': label,
  inputmode: type === 'integer' ? 'numeric' : type === 'number' || type === 'optional' ? 'decimal' : undefined, ...extra,
});
const choice = (path, value, options, label, type = 'choice') => {
  const select = element('select', { class: 'model-choice', 'data-path': JSON.stringify(path), 'data-type': type,
    'data-key': placeOf(path), 'aria-label': label });
  for (const [v, text] of options) select.append(element('option', { value: v }, text));
  select.value = value;
  return select;
};
const flag = (path, checked, type, label, extra = {}) => element('input', { type: 'checkbox', class: 'model-flag',
  'data-path': JSON.stringify(path), 'data-type': type, 'data-key': placeOf(path), checked, 'aria-label': label, ...extra });
const cell = (...children) => {
  const td = element('td');
  td.append(...children);
  return td;
};
const toolsCell = (path, label) => cell(element('button', { type: 'button', class: 'remove', 'data-model-remove': JSON.stringify(path),
  title: word('remove'), 'aria-label': `${word('remove')} ${label}` }, '×'));
const modelSection = (key, heading, listPath, { add = true } = {}) => {
  const block = element('section', { class: 'table-section', 'data-section': key });
  const h = element('h3', {}, heading);
  if (add) h.append(element('button', { type: 'button', class: 'add', 'data-model-add': JSON.stringify(listPath) }, `+ ${word('add')}`));
  block.append(h);
  return block;
};
// A heading is its text, or [text, title] for a short one whose title
// says it whole.
const modelTable = (headings) => {
  const table = element('table', { class: 'model-table' });
  const tr = element('tr');
  for (const h of ['#', ...headings, '']) tr.append(Array.isArray(h) ? element('th', { title: h[1] }, h[0]) : element('th', {}, h));
  table.append(tr);
  return table;
};
const modelRow = (place, index) => {
  const tr = element('tr', { 'data-place': place });
  tr.append(element('td', { class: 'number' }, String(index + 1)));
  return tr;
};

const freedomChoices = () => [['free', word('free')], ['fixed', word('fixed')], ['spring', word('spring')]];
const freedomOf = (v) => (v === 'fixed' ? 'fixed' : v && typeof v === 'object' ? 'spring' : 'free');
const loadShapes = () => [['point', word('pointLoad')], ['moment', word('pointMoment')],
  ['uniform', word('uniformLoad')], ['trapezoidal', word('trapezoidalLoad')]];
const shapeOf = (load) => (load.type === 'distributed' ? (load.w !== undefined ? 'uniform' : 'trapezoidal') : load.type);
const directions = () => ['globalX', 'globalY', 'localX', 'localY'].map((d) => [d, word(`dir_${d}`)]);

const renderModelTables = () => {
  const view = $('tables-view');
  const focused = document.activeElement;
  const focusKey = focused && view.contains(focused) ? focused.dataset.key : null;
  const caret = focusKey && focused.matches('input[type="text"]') ? [focused.selectionStart, focused.selectionEnd] : null;
  view.replaceChildren();
  const model = parsedModel();
  if (!model) {
    view.append(element('p', { class: 'unreadable' }, word('notJson')));
    return;
  }
  const u = fileUnits(model);
  const list = (key) => objects(model[key]);

  // The title and the file's units (every value of the file is in them).
  const head = modelSection('file', word('titles'), [], { add: false });
  const titleRow = element('label', { class: 'title-row' });
  titleRow.append(element('span', {}, word('modelTitle')), field(['title'], model.title ?? '', 'text', word('modelTitle')));
  const unitsRow = element('p', { class: 'title-row units-row' });
  unitsRow.append(element('span', {}, word('fileUnits')),
    choice(['units', 'force'], u.own, [['tf', 'tf'], ['kN', 'kN'], ['N', 'N']], word('fileUnits')),
    choice(['units', 'length'], u.l, [['m', 'm'], ['mm', 'mm']], word('fileUnits')));
  head.append(titleRow, unitsRow);
  view.append(head);

  // Nodes and their supports, each freedom free, fixed or a spring, in the
  // support's axes (turned by its angle: an inclined roller).
  const nodes = modelSection('nodes', word('nodes'), ['nodes']);
  nodes.append(element('p', { class: 'hint' }, word('supportHint')));
  const nodeTable = modelTable([`x (${u.l})`, `y (${u.l})`, 'u', 'v', 'r', `${word('angle')} (°)`]);
  const nodesRows = list('nodes').map((node, k) => {
    const tr = modelRow(`nodes[${k}]`, k);
    tr.append(cell(field(['nodes', k, 'x'], node.x, 'number', `${word('nodes')} ${k + 1} x`)),
      cell(field(['nodes', k, 'y'], node.y, 'number', `${word('nodes')} ${k + 1} y`)));
    for (const f of ['u', 'v', 'r']) {
      const v = node.support?.[f];
      const td = cell(choice(['nodes', k, 'support', f], freedomOf(v), freedomChoices(), `${word('nodes')} ${k + 1} ${f}`, 'freedom'));
      if (freedomOf(v) === 'spring') {
        td.append(forceField(['nodes', k, 'support', f, 'spring'], v.spring, 'number', `${word('nodes')} ${k + 1} ${f} ${word('spring')}`, u.forces,
          { title: f === 'r' ? `${u.fl}/rad` : u.fpl, size: 8 }));
      }
      tr.append(td);
    }
    tr.append(cell(field(['nodes', k, 'support', 'angle'], node.support?.angle, 'optional', `${word('nodes')} ${k + 1} ${word('angle')}`)),
      toolsCell(['nodes', k], `${word('nodes')} ${k + 1}`));
    return tr;
  });
  appendRowBlocks(nodes, nodeTable, nodesRows);  // page.js
  view.append(nodes);

  const materials = modelSection('materials', word('materials'), ['materials']);
  const materialTable = modelTable([word('name'), `E (${u.e})`, 'α (1/K)', [`${word('unitWeightShort')} (${u.w3})`, word('unitWeight')]]);
  list('materials').forEach((m, k) => {
    const tr = modelRow(`materials[${k}]`, k);
    tr.append(cell(field(['materials', k, 'name'], m.name, 'name', `${word('materials')} ${k + 1} ${word('name')}`, { 'data-refers': 'material' })),
      cell(forceField(['materials', k, 'E'], m.E, 'number', `${word('materials')} ${k + 1} E`, u.forces)),
      cell(field(['materials', k, 'alpha'], m.alpha, 'optional', `${word('materials')} ${k + 1} α`)),
      cell(forceField(['materials', k, 'unitWeight'], m.unitWeight, 'optional', `${word('materials')} ${k + 1} ${word('unitWeight')}`, u.forces)),
      toolsCell(['materials', k], `${word('materials')} ${k + 1}`));
    materialTable.append(tr);
  });
  materials.append(materialTable);
  view.append(materials);

  const sections = modelSection('sections', word('sections'), ['sections']);
  const sectionTable = modelTable([word('name'), `A (${u.a})`, `I (${u.i})`, `${word('depth')} (${u.l})`]);
  list('sections').forEach((s, k) => {
    const tr = modelRow(`sections[${k}]`, k);
    tr.append(cell(field(['sections', k, 'name'], s.name, 'name', `${word('sections')} ${k + 1} ${word('name')}`, { 'data-refers': 'section' })),
      cell(field(['sections', k, 'A'], s.A, 'number', `${word('sections')} ${k + 1} A`)),
      cell(field(['sections', k, 'I'], s.I, 'number', `${word('sections')} ${k + 1} I`)),
      cell(field(['sections', k, 'depth'], s.depth, 'optional', `${word('sections')} ${k + 1} ${word('depth')}`)),
      toolsCell(['sections', k], `${word('sections')} ${k + 1}`));
    sectionTable.append(tr);
  });
  sections.append(sectionTable);
  view.append(sections);

  // Members with their section, material and a hinge at either end.
  const names = (key) => list(key).map((x) => [String(x.name ?? ''), String(x.name ?? '')]);
  const members = modelSection('members', word('members'), ['members']);
  const memberTable = modelTable(['i', 'j', word('sectionColumn'), word('materialColumn'), [word('hingeIShort'), word('hingeI')], [word('hingeJShort'), word('hingeJ')]]);
  const membersRows = list('members').map((m, k) => {
    const tr = modelRow(`members[${k}]`, k);
    const label = `${word('members')} ${k + 1}`;
    tr.append(cell(field(['members', k, 'i'], m.i, 'integer', `${label} i`)),
      cell(field(['members', k, 'j'], m.j, 'integer', `${label} j`)),
      cell(choice(['members', k, 'section'], m.section, names('sections'), `${label} ${word('sectionColumn')}`)),
      cell(choice(['members', k, 'material'], m.material, names('materials'), `${label} ${word('materialColumn')}`)),
      cell(flag(['members', k, 'releases', 'i'], m.releases?.i === 'hinge', 'hinge', `${label} ${word('hingeI')}`)),
      cell(flag(['members', k, 'releases', 'j'], m.releases?.j === 'hinge', 'hinge', `${label} ${word('hingeJ')}`)),
      toolsCell(['members', k], label));
    return tr;
  });
  appendRowBlocks(members, memberTable, membersRows);  // page.js
  view.append(members);

  view.append(caseTables(model, u));
  view.append(combinationTables(model));
  addModelRowTools();
  markModelTables();
  markSelectedRow(false);
  const refocus = focusKey ? view.querySelector(`[data-key="${CSS.escape(focusKey)}"]`) : null;
  refocus?.focus();
  if (caret && refocus?.setSelectionRange) refocus.setSelectionRange(...caret);
};

// The load cases as tabs; the case on show with its name, kind, self-weight
// and its loads of each kind.
const caseTables = (model, u) => {
  const cases = objects(model.loadCases);
  shownCase = Math.min(shownCase, Math.max(cases.length - 1, 0));
  const block = modelSection('loadCases', word('loadCases'), ['loadCases']);
  const tabs = element('div', { class: 'pane-tabs case-tabs', role: 'tablist', 'aria-label': word('loadCases') });
  cases.forEach((c, k) => {
    tabs.append(element('button', { type: 'button', role: 'tab', class: 'tab', 'data-model-case': k, 'data-place': `loadCases[${k}]`,
      'aria-selected': String(k === shownCase), tabindex: k === shownCase ? 0 : -1 }, typeof c.name === 'string' && c.name ? c.name : `#${k + 1}`));
  });
  block.append(tabs);
  const c = cases[shownCase];
  if (!c) return block;
  const at = ['loadCases', shownCase];
  const panel = element('div', { class: 'case-panel', role: 'tabpanel' });
  const top = element('p', { class: 'title-row case-row', 'data-place': `loadCases[${shownCase}]` });
  top.append(element('span', {}, word('name')),
    field([...at, 'name'], c.name, 'name', `${word('loadCase')} ${word('name')}`, { 'data-refers': 'case' }),
    element('span', {}, word('kind')),
    choice([...at, 'kind'], c.kind ?? 'other', ['dead', 'live', 'snow', 'wind', 'seismic', 'other'].map((k) => [k, word(`kind_${k}`)]), word('kind')),
    element('span', {}, word('selfWeight')),
    field([...at, 'selfWeight'], c.selfWeight, 'optional', word('selfWeight'), { size: 5 }),
    element('button', { type: 'button', class: 'remove', 'data-model-remove': JSON.stringify(at), title: word('remove'),
      'aria-label': `${word('remove')} ${word('loadCase')} ${c.name}` }, '×'));
  panel.append(top);

  // A row's cells; or { cells, below } with a second line of fields under
  // them (a member load's place along its member).
  const loads = (key, heading, headings, row) => {
    const section = modelSection(key, heading, [...at, key]);
    const table = modelTable(headings);
    objects(c[key]).forEach((load, k) => {
      const place = `loadCases[${shownCase}].${key}[${k}]`;
      const tr = modelRow(place, k);
      const made = row([...at, key, k], load, `${heading} ${k + 1}`);
      tr.append(...(made.cells ?? made), toolsCell([...at, key, k], `${heading} ${k + 1}`));
      table.append(tr);
      if (made.below) {
        const under = element('tr', { class: 'row-below', 'data-below': place });
        const fields = element('div', { class: 'fields-below' });
        fields.append(...made.below);
        under.append(element('td'), cell(fields));
        under.lastChild.colSpan = headings.length + 1;
        table.append(under);
      }
    });
    section.append(table);
    panel.append(section);
  };
  loads('nodalLoads', word('nodalLoads'), [word('node'), `fx (${u.f})`, `fy (${u.f})`, `m (${u.fl})`], (p, load, label) => [
    cell(field([...p, 'node'], load.node, 'integer', `${label} ${word('node')}`)),
    ...['fx', 'fy', 'm'].map((k) => cell(forceField([...p, k], load[k], 'optional', `${label} ${k}`, u.forces)))]);
  // A member load: a point force or moment at a distance from end i, or a
  // distributed load, uniform or linear, over the whole member or part of
  // it, per length or per projected length. Its kind and magnitude take
  // one line, where it lies along the member the line under it, so that
  // the table fits the panel.
  loads('memberLoads', word('memberLoads'), [word('member'), word('loadShape'), word('direction'), word('loadValue')], (p, load, label) => {
    const shape = shapeOf(load);
    const distributed = load.type === 'distributed';
    const magnitude = shape === 'uniform' ? 'w' : shape === 'trapezoidal' ? 'wStart' : 'value';
    const unit = shape === 'moment' ? u.fl : distributed ? u.fpl : u.f;
    const labelled = (text, input) => {
      const l = element('label', { class: 'field-below' });
      l.append(element('span', {}, text), input);
      return l;
    };
    const value = cell(forceField([...p, magnitude], load[magnitude], 'number', `${label} ${magnitude}`, u.forces, { title: unit }),
      element('span', { class: 'unit' }, unit));
    value.classList.add('with-unit');
    const below = distributed ? [
      ...(shape === 'trapezoidal' ? [labelled(`w₂ (${u.fpl})`, forceField([...p, 'wEnd'], load.wEnd, 'number', `${label} wEnd`, u.forces))] : []),
      labelled(`${word('from')} (${u.l})`, field([...p, 'from'], load.from, 'optional', `${label} ${word('from')}`, { placeholder: '0' })),
      labelled(`${word('to')} (${u.l})`, field([...p, 'to'], load.to, 'optional', `${label} ${word('to')}`, { placeholder: 'L' })),
      ...(load.direction?.startsWith('global')
        ? [labelled(word('projected'), flag([...p, 'projected'], load.projected === true, 'projected', `${label} ${word('projected')}`))] : []),
    ] : [labelled(`${word('at')} (${u.l})`, field([...p, 'at'], load.at, 'number', `${label} ${word('at')}`))];
    return {
      cells: [
        cell(field([...p, 'member'], load.member, 'integer', `${label} ${word('member')}`)),
        cell(choice(p, shape, loadShapes(), `${label} ${word('loadShape')}`, 'shape')),
        shape === 'moment' ? cell() : cell(choice([...p, 'direction'], load.direction ?? 'globalY', directions(), `${label} ${word('direction')}`)),
        value,
      ],
      below,
    };
  });
  loads('temperatureLoads', word('temperatureLoads'), [word('member'), `${word('uniformChange')} (K)`, `${word('gradient')} (K)`], (p, load, label) => [
    cell(field([...p, 'member'], load.member, 'integer', `${label} ${word('member')}`)),
    cell(field([...p, 'uniform'], load.uniform, 'optional', `${label} ${word('uniformChange')}`)),
    cell(field([...p, 'gradient'], load.gradient, 'optional', `${label} ${word('gradient')}`))]);
  loads('settlements', word('settlements'), [word('node'), `u (${u.l})`, `v (${u.l})`, 'r (rad)'], (p, load, label) => [
    cell(field([...p, 'node'], load.node, 'integer', `${label} ${word('node')}`)),
    ...['u', 'v', 'r'].map((k) => cell(field([...p, k], load[k], 'optional', `${label} ${k}`)))]);
  block.append(panel);
  return block;
};

// The combinations (a factor for each case; empty: not in it) and the
// envelopes (which combinations each one spans).
const combinationTables = (model) => {
  const fragment = document.createDocumentFragment();
  const caseNames = objects(model.loadCases).map((c) => String(c.name ?? ''));
  const combinations = objects(model.combinations);
  const block = modelSection('combinations', word('combinations'), ['combinations']);
  const table = modelTable([word('name'), ...caseNames]);
  combinations.forEach((c, k) => {
    const tr = modelRow(`combinations[${k}]`, k);
    tr.append(cell(field(['combinations', k, 'name'], c.name, 'name', `${word('combinations')} ${k + 1} ${word('name')}`, { 'data-refers': 'combination' })),
      ...caseNames.map((name) => cell(field(['combinations', k, 'factors', name], c.factors?.[name], 'optional', `${word('combinations')} ${k + 1} ${name}`))),
      toolsCell(['combinations', k], `${word('combinations')} ${k + 1}`));
    table.append(tr);
  });
  block.append(table);
  fragment.append(block);

  const names = combinations.map((c) => String(c.name ?? ''));
  const envelopes = objects(model.envelopes);
  const envelopeBlock = modelSection('envelopes', word('envelopes'), ['envelopes']);
  envelopeBlock.querySelector('.add').disabled = !names.length;
  const envelopeTable = modelTable([word('name'), ...names]);
  envelopes.forEach((e, k) => {
    const tr = modelRow(`envelopes[${k}]`, k);
    tr.append(cell(field(['envelopes', k, 'name'], e.name, 'name', `${word('envelopes')} ${k + 1} ${word('name')}`, { 'data-refers': 'envelope' })),
      ...names.map((name) => cell(flag(['envelopes', k, 'combinations'], Array.isArray(e.combinations) && e.combinations.includes(name), 'within',
        `${word('envelopes')} ${k + 1} ${name}`, { 'data-name': name }))),
      toolsCell(['envelopes', k], `${word('envelopes')} ${k + 1}`));
    envelopeTable.append(tr);
  });
  envelopeBlock.append(envelopeTable);
  fragment.append(envelopeBlock);
  return fragment;
};

// The refusal beside the row of its place (the longest place of a row
// that begins the core's), or above the tables when no row has it; a
// refused load case's tab is marked.
// (What the last marking marked, so that an edit of a large model does not
// look through all its fields to find it.)
let modelMarks = [];
const markModelTables = () => {
  const view = $('tables-view');
  for (const e of modelMarks) {
    if (e.classList.contains('refusal-row')) e.remove();
    else e.classList.remove('refused');
  }
  modelMarks = [];
  const refusal = state.summary ? modelRefusal() : null;
  if (!refusal) return;
  let place = state.summary.place ?? '';
  if (state.summary.unstable && state.summary.mechanismNode) place = `nodes[${state.summary.mechanismNode - 1}]`;
  const rows = [...view.querySelectorAll('tr[data-place], .case-row[data-place]')]
    .filter((r) => place === r.dataset.place || place.startsWith(`${r.dataset.place}.`) || place.startsWith(`${r.dataset.place}[`))
    .sort((a, b) => b.dataset.place.length - a.dataset.place.length);
  const mark = (e) => {
    e.classList.add('refused');
    modelMarks.push(e);
  };
  const caseTab = /^loadCases\[(\d+)\]/.exec(place);
  const tab = caseTab ? view.querySelector(`[data-model-case="${caseTab[1]}"]`) : null;
  if (tab) mark(tab);
  const row = rows[0];
  if (!row) {
    const note = element('p', { class: 'refusal-row' });
    note.append(...refusalText(refusal));
    view.prepend(note);
    modelMarks.push(note);
    return;
  }
  mark(row);
  const below = row.nextElementSibling?.dataset.below === row.dataset.place ? row.nextElementSibling : null;
  if (below) mark(below);
  const note = row.tagName === 'TR' ? element('tr', { class: 'refusal-row' }) : element('p', { class: 'refusal-row' });
  const where = row.tagName === 'TR' ? element('td', { colspan: row.children.length }) : note;
  where.append(...refusalText(refusal));
  if (row.tagName === 'TR') note.append(where);
  (below ?? row).after(note);
  modelMarks.push(note);
};

// A name changed: what refers to it by name follows it.
const renameReferences = (model, refers, before, after) => {
  if (before === after) return;
  if (refers === 'section' || refers === 'material') {
    for (const m of model.members ?? []) if (m[refers] === before) m[refers] = after;
  } else if (refers === 'case') {
    for (const c of model.combinations ?? []) {
      if (!c.factors || !(before in c.factors)) continue;
      c.factors = Object.fromEntries(Object.entries(c.factors).map(([k, v]) => [k === before ? after : k, v]));
    }
  } else if (refers === 'combination') {
    for (const e of model.envelopes ?? []) e.combinations = (e.combinations ?? []).map((n) => (n === before ? after : n));
  }
};

// A field typed into: its text read as its type wants, and the model
// changed, or the field marked with the reason and the model left as it is.
const modelFieldInput = (input) => {
  const type = input.dataset.type;
  const path = pathOf(input);
  let value;
  if (type === 'text' || type === 'name') {
    value = input.value;
  } else {
    keepAsTyped(input, asciiForm(input.value));
    const text = input.value.trim();
    if (text === '' && type === 'optional') value = undefined;
    else {
      value = Number(text);
      if (text === '' || !Number.isFinite(value)) return refuseAt(input, word('notReal'));
      if (type === 'integer' && !Number.isInteger(value)) return refuseAt(input, word('notInteger'));
      if ('force' in input.dataset) value = storedForce(value, significantDigits(text), forcesShown(parsedModel()).factor);
    }
  }
  refuseAt(input, null);
  editModel((model) => {
    if (type === 'name') renameReferences(model, input.dataset.refers, valueAt(model, path), value);
    // A zero angle or self-weight is the default: left out, as planeframe writes it.
    if ((path[path.length - 1] === 'angle' || path[path.length - 1] === 'selfWeight') && value === 0) value = undefined;
    setAt(model, path, value);
  }, { group: `model:${input.dataset.key}` });
  // A renamed section, material, case or combination: its new name at once
  // in the choices, tabs and headings that show it.
  if (type === 'name') renderModelTables();
};

// A choice or a box changed: the model changed, and the tables drawn again
// (a support made a spring gains its stiffness field, a load its fields).
const modelChoiceChange = (input) => {
  const type = input.dataset.type;
  const path = pathOf(input);
  editModel((model) => {
    if (type === 'freedom') {
      const before = valueAt(model, path);
      setAt(model, path, input.value === 'free' ? undefined : input.value === 'fixed' ? 'fixed'
        : { spring: before && typeof before === 'object' ? before.spring : 1000 });
    } else if (type === 'hinge') {
      setAt(model, path, input.checked ? 'hinge' : undefined);
    } else if (type === 'projected') {
      setAt(model, path, input.checked ? true : undefined);
    } else if (type === 'within') {
      const names = new Set(input.checked ? [...(valueAt(model, path) ?? []), input.dataset.name] : (valueAt(model, path) ?? []).filter((n) => n !== input.dataset.name));
      const order = (model.combinations ?? []).map((c) => c.name);
      setAt(model, path, order.filter((n) => names.has(n)));
    } else if (type === 'shape') {
      setAt(model, path, reshapedLoad(valueAt(model, path), input.value));
    } else {
      setAt(model, path, input.value);
    }
  });
  renderModelTables();
};

// A member load given another shape, keeping what the two shapes share
// (its member, direction, magnitude and distance or extent).
const reshapedLoad = (load, shape) => {
  const magnitude = load.value ?? load.w ?? load.wStart ?? 0;
  const direction = load.direction ?? 'globalY';
  if (shape === 'point') return { member: load.member, type: 'point', at: load.at ?? load.from ?? 0, direction, value: magnitude };
  if (shape === 'moment') return { member: load.member, type: 'moment', at: load.at ?? load.from ?? 0, value: magnitude };
  const extent = { from: load.from, to: load.to, projected: load.projected };
  if (shape === 'uniform') return { member: load.member, type: 'distributed', direction, w: magnitude, ...extent };
  return { member: load.member, type: 'distributed', direction, wStart: magnitude, wEnd: load.wEnd ?? magnitude, ...extent };
};

// A name not yet in the list: the prefix and the first free number.
const freeName = (items, prefix) => {
  const taken = new Set((items ?? []).map((x) => x?.name));
  let k = (items?.length ?? 0) + 1;
  while (taken.has(`${prefix}${k}`)) ++k;
  return `${prefix}${k}`;
};
// A new row the model can take as it is, in the file's units: a node 1 m
// beyond the one furthest in x at the height of the last, held until a
// member reaches it (as in the input.dat tables); a member joining the
// last two nodes; steel and a small section; a case of kind other; loads
// on the first node or member; a combination of the first case; an
// envelope of every combination.
const newItem = (model, listPath) => {
  const key = listPath[listPath.length - 1];
  const mm = model.units?.length === 'mm';
  const force = { tf: 1 / 9.80665, kN: 1, N: 1000 }[model.units?.force] ?? 1;
  const metre = mm ? 1000 : 1;
  const nodes = model.nodes ?? [];
  const c = model.loadCases?.[shownCase];
  switch (key) {
    case 'nodes': {
      const x = nodes.length ? Math.max(...nodes.map((n) => Number(n.x) || 0)) + metre : 0;
      return { x, y: nodes.length ? nodes[nodes.length - 1].y : 0, support: { u: 'fixed', v: 'fixed', r: 'fixed' } };
    }
    case 'members':
      return { i: Math.max(nodes.length - 1, 1), j: Math.max(nodes.length, 2), section: model.sections?.[0]?.name ?? '',
        material: model.materials?.[0]?.name ?? '' };
    case 'materials':
      return { name: freeName(model.materials, 'M'), E: Number((2.05e8 * force / metre / metre).toPrecision(3)) };
    case 'sections':
      return { name: freeName(model.sections, 'S'), A: 0.01 * metre ** 2, I: 1e-4 * metre ** 4 };
    case 'loadCases':
      return { name: freeName(model.loadCases, 'LC'), kind: 'other' };
    case 'nodalLoads':
      return { node: 1 };
    case 'memberLoads': {
      const loaded = new Set((c?.memberLoads ?? []).map((l) => l.member));
      const member = (model.members ?? []).findIndex((_, k) => !loaded.has(k + 1)) + 1 || 1;
      return { member, type: 'distributed', direction: 'globalY', w: Number((-10 * force).toPrecision(6)) };
    }
    case 'temperatureLoads':
      return { member: 1 };
    case 'settlements': {
      const k = nodes.findIndex((n) => n.support?.v === 'fixed');
      return k >= 0 ? { node: k + 1, v: 0 } : { node: Math.max(nodes.findIndex((n) => n.support) + 1, 1), u: 0 };
    }
    case 'combinations':
      return { name: freeName(model.combinations, 'C'), factors: model.loadCases?.[0] ? { [model.loadCases[0].name]: 1 } : {} };
    case 'envelopes':
      return { name: freeName(model.envelopes, 'E'), combinations: (model.combinations ?? []).map((x) => x.name) };
    default:
      return {};
  }
};

const addModelRow = (listPath) => {
  editModel((model) => {
    const items = valueAt(model, listPath);
    const item = newItem(model, listPath);
    if (Array.isArray(items)) items.push(item);
    else setAt(model, listPath, [item]);
    if (listPath[0] === 'loadCases' && listPath.length === 1) shownCase = model.loadCases.length - 1;
  });
  renderModelTables();
  // The new row's first field, focused and in view.
  const table = $('tables-view').querySelector(`[data-model-add="${CSS.escape(JSON.stringify(listPath))}"]`)?.closest('section');
  const first = listPath.length === 1 && listPath[0] === 'loadCases'
    ? $('tables-view').querySelector('.case-row input')
    : [...(table?.querySelectorAll('tr[data-place]') ?? [])].pop()?.querySelector('input, select');
  first?.focus();
  first?.scrollIntoView({ block: 'nearest' });
};

// A row taken out, with what refers to it by number or name: the members
// and loads of a node (later numbers move down one), the loads of a
// member, a case's factors, a combination's place in the envelopes.
const removeModelRow = (path) => {
  editModel((model) => {
    const items = valueAt(model, path.slice(0, -1));
    const k = path[path.length - 1];
    const [item] = items.splice(k, 1);
    const eachCase = (visit) => (model.loadCases ?? []).forEach(visit);
    const renumber = (list, key, n) => (list ?? []).filter((x) => x[key] !== n).map((x) => (x[key] > n ? { ...x, [key]: x[key] - 1 } : x));
    if (path.length === 2 && path[0] === 'nodes') {
      const n = k + 1;
      const gone = new Set();
      (model.members ?? []).forEach((m, index) => { if (m.i === n || m.j === n) gone.add(index + 1); });
      model.members = (model.members ?? []).filter((m) => m.i !== n && m.j !== n)
        .map((m) => ({ ...m, i: m.i > n ? m.i - 1 : m.i, j: m.j > n ? m.j - 1 : m.j }));
      const memberNumber = (old) => old - [...gone].filter((g) => g < old).length;
      eachCase((c) => {
        c.nodalLoads = renumber(c.nodalLoads, 'node', n);
        c.settlements = renumber(c.settlements, 'node', n);
        for (const key of ['memberLoads', 'temperatureLoads']) {
          c[key] = (c[key] ?? []).filter((l) => !gone.has(l.member)).map((l) => ({ ...l, member: memberNumber(l.member) }));
        }
      });
    } else if (path.length === 2 && path[0] === 'members') {
      eachCase((c) => {
        c.memberLoads = renumber(c.memberLoads, 'member', k + 1);
        c.temperatureLoads = renumber(c.temperatureLoads, 'member', k + 1);
      });
    } else if (path.length === 2 && path[0] === 'loadCases') {
      for (const c of model.combinations ?? []) if (c.factors) delete c.factors[item?.name];
    } else if (path.length === 2 && path[0] === 'combinations') {
      for (const e of model.envelopes ?? []) e.combinations = (e.combinations ?? []).filter((n) => n !== item?.name);
    }
  });
  renderModelTables();
};

const tablesOfModel = $('tables-view');
tablesOfModel.addEventListener('input', (e) => {
  if (state.kind !== 'model' || composing || !e.target.matches('input.model-field')) return;
  modelFieldInput(e.target);
});
tablesOfModel.addEventListener('change', (e) => {
  if (state.kind !== 'model') return;
  if (e.target.matches('select.model-choice, input.model-flag')) modelChoiceChange(e.target);
});
tablesOfModel.addEventListener('click', (e) => {
  if (state.kind !== 'model') return;
  const add = e.target.closest('[data-model-add]');
  if (add) addModelRow(JSON.parse(add.dataset.modelAdd));
  const remove = e.target.closest('[data-model-remove]');
  if (remove) removeModelRow(JSON.parse(remove.dataset.modelRemove));
  const tab = e.target.closest('[data-model-case]');
  if (tab) {
    shownCase = Number(tab.dataset.modelCase);
    renderModelTables();
    $('tables-view').querySelector(`[data-model-case="${shownCase}"]`)?.focus();
  }
});
// The cases' tabs follow the ARIA tabs pattern, as the page's other tabs.
tablesOfModel.addEventListener('keydown', (e) => {
  if (state.kind !== 'model') return;
  const tab = e.target.closest?.('[data-model-case]');
  if (tab) {
    const count = tab.parentElement.querySelectorAll('[data-model-case]').length;
    const at = Number(tab.dataset.modelCase);
    const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: count - 1 }[e.key];
    if (next === undefined) return;
    e.preventDefault();
    shownCase = (next + count) % count;
    renderModelTables();
    $('tables-view').querySelector(`[data-model-case="${shownCase}"]`)?.focus();
    return;
  }
  // Enter moves to the same field of the next row, as in a spreadsheet.
  if (e.key !== 'Enter' || !e.target.matches('input.model-field')) return;
  e.preventDefault();
  const path = pathOf(e.target);
  const shape = (p) => JSON.stringify(p.map((k) => (typeof k === 'number' ? 0 : k)));
  const fields = [...tablesOfModel.querySelectorAll('input.model-field')].filter((f) => shape(pathOf(f)) === shape(path));
  const next = fields[fields.indexOf(e.target) + (e.shiftKey ? -1 : 1)];
  if (next) {
    next.focus();
    next.select();
  }
});
