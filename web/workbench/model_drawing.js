// The model file as the document the canvas edits (the drawingDocument of
// drawing_edits.js): its nodes and members read from the JSON, and each
// edit one change of the model through editModel, so one step of the
// history. Loads go into the load case whose tab is on show; a new member
// takes the section and material of the last member (the model's first
// ones when there is none). Springs and a support's angle are the tables'
// to set: the toolbar sets each freedom free or fixed and keeps the angle.
//
// Nodes and members are named by their numbers (1 first); coordinates and
// loads are in the file's own units; the toolbar takes forces in the page's
// unit, as the tables show them.

Object.assign(WORDS.en, { loadsInto: (name) => `Loads into case ${name}`, newLoadCase: 'a new one' });
Object.assign(WORDS.ja, { loadsInto: (name) => `荷重ケース ${name} に載荷`, newLoadCase: '新しいケース' });

const modelNodeList = (model) => objects(model?.nodes).map((n) => ({
  x: Number(n.x) || 0, y: Number(n.y) || 0,
  // 'u v r': 1 fixed, 0 free, s a spring (no toolbar button shows it).
  restraint: ['u', 'v', 'r'].map((f) => ({ free: '0', fixed: '1', spring: 's' })[freedomOf(n.support?.[f])]).join(' '),
}));
const modelMemberList = (model) => objects(model?.members).map((m) => ({ i: Number(m.i), j: Number(m.j) }));

// Changes the model (a copy read from the text) through made and, when
// made returns what it changed, puts it in the document in one step and
// draws the tables again (the canvas marks the selection's row on them):
// what made returned, or null when made declines (the text untouched) or
// the text is no JSON object.
const modelDrawingEdit = (made) => {
  const changed = parsedModel();
  const result = changed ? made(changed) : null;
  if (result === null || result === undefined) return null;
  editModel((model) => {
    for (const key of Object.keys(model)) delete model[key];
    Object.assign(model, changed);
  });
  renderModelTables();
  return result;
};

// A node at (x, y): its number, added (with the support given) when no
// node is there yet.
const modelNodeAt = (model, { x, y }, support) => {
  const found = nodeAtPoint(modelNodeList(model), x, y);
  if (found) return found;
  model.nodes = Array.isArray(model.nodes) ? model.nodes : [];
  model.nodes.push(support ? { x, y, support } : { x, y });
  return model.nodes.length;
};
const heldSupport = () => ({ u: 'fixed', v: 'fixed', r: 'fixed' });
// A member from node i to node j with the last member's section and
// material; none between a node and itself or where one joins them already.
const modelMemberBetween = (model, i, j) => {
  if (i === j || modelMemberList(model).some((m) => (m.i === i && m.j === j) || (m.i === j && m.j === i))) return null;
  model.members = Array.isArray(model.members) ? model.members : [];
  const last = objects(model.members).at(-1);
  model.members.push({ i, j, section: last?.section ?? model.sections?.[0]?.name ?? '',
    material: last?.material ?? model.materials?.[0]?.name ?? '' });
  return { member: model.members.length, nodes: [i, j] };
};

// The load case on show, made when the model has none.
const caseOnShow = (model) => {
  if (!Array.isArray(model.loadCases) || !model.loadCases.length) {
    model.loadCases = [newItem(model, ['loadCases'])];
    shownCase = 0;
  }
  const c = model.loadCases[Math.min(shownCase, model.loadCases.length - 1)];
  return c && typeof c === 'object' ? c : null;
};
// A load's value typed (full-width digits made ASCII) in the unit the
// toolbar names, as the file keeps it, or the reason it is no number.
const typedLoad = (typed) => {
  const text = asciiForm(String(typed)).trim();
  const value = Number(text);
  if (text === '' || !Number.isFinite(value)) return { reason: word('notReal') };
  return { value: storedForce(value, significantDigits(text), forcesShown(parsedModel()).factor) };
};

const modelDrawing = {
  nodes: () => modelNodeList(parsedModel()),
  members: () => modelMemberList(parsedModel()),
  addNode: (x, y) => {
    const at = nodeAtPoint(modelDrawing.nodes(), x, y);
    if (at) return { node: at };
    return modelDrawingEdit((model) => ({ node: modelNodeAt(model, { x, y }, heldSupport()) }));
  },
  addMember: (i, j) => modelDrawingEdit((model) => {
    const count = modelNodeList(model).length;
    return i >= 1 && j >= 1 && i <= count && j <= count ? modelMemberBetween(model, i, j) : null;
  }),
  // A new node at an end where there is none is free, as the member
  // reaches it.
  addMemberBetween: (from, to) => modelDrawingEdit((model) => {
    const nodes = modelNodeList(model);
    if (nodeAtPoint(nodes, from.x, from.y) && nodeAtPoint(nodes, to.x, to.y)) return null;
    const i = modelNodeAt(model, from, null);
    return modelMemberBetween(model, i, modelNodeAt(model, to, null));
  }),
  moveNode: (k, x, y) => modelDrawingEdit((model) => {
    const node = model.nodes?.[k - 1];
    if (!node || typeof node !== 'object' || nodeAtPoint(modelNodeList(model), x, y)) return null;
    node.x = x;
    node.y = y;
    return { node: k };
  }),
  // With its members and every load on them or on it, the numbers after
  // them moving down (as the tables' × does it).
  removeNode: (k) => { if (modelDrawing.nodes()[k - 1]) removeModelRow(['nodes', k - 1]); return {}; },
  removeMember: (k) => { if (modelDrawing.members()[k - 1]) removeModelRow(['members', k - 1]); return {}; },
  setSupport: (k, code) => modelDrawingEdit((model) => {
    const node = model.nodes?.[k - 1];
    if (!node || typeof node !== 'object') return null;
    code.split(' ').forEach((c, f) => setAt(model, ['nodes', k - 1, 'support', ['u', 'v', 'r'][f]], c === '1' ? 'fixed' : undefined));
    return { node: k };
  }),
  // Node k's load in direction 1 (fx), 2 (fy) or 3 (m) in the case on
  // show; 0 takes it away (and the load with it when nothing is left).
  setNodalLoad: (k, direction, typed) => {
    const load = typedLoad(typed);
    if (load.reason) return load;
    const key = ['fx', 'fy', 'm'][direction - 1];
    return modelDrawingEdit((model) => {
      const c = model.nodes?.[k - 1] && key ? caseOnShow(model) : null;
      if (!c) return null;
      c.nodalLoads = objects(c.nodalLoads);
      let at = c.nodalLoads.find((l) => l.node === k);
      if (!at && load.value === 0) return null;
      if (!at) c.nodalLoads.push(at = { node: k });
      if (load.value === 0) delete at[key];
      else at[key] = load.value;
      if (!['fx', 'fy', 'm'].some((f) => at[f] !== undefined)) c.nodalLoads.splice(c.nodalLoads.indexOf(at), 1);
      return { load: k };
    }) ?? {};
  },
  // A uniform load w along the global y axis (down when negative) over the whole of member k in
  // the case on show: the member's first such load gets the value, or a
  // new one; 0 takes it away.
  setMemberLoad: (k, typed) => {
    const load = typedLoad(typed);
    if (load.reason) return load;
    return modelDrawingEdit((model) => {
      const c = model.members?.[k - 1] ? caseOnShow(model) : null;
      if (!c) return null;
      c.memberLoads = objects(c.memberLoads);
      const at = c.memberLoads.findIndex((l) => l.member === k && l.type === 'distributed' && l.direction === 'globalY' &&
        l.w !== undefined && l.from === undefined && l.to === undefined && !l.projected);
      if (at < 0 && load.value === 0) return null;
      if (at < 0) c.memberLoads.push({ member: k, type: 'distributed', direction: 'globalY', w: load.value });
      else if (load.value === 0) c.memberLoads.splice(at, 1);
      else c.memberLoads[at].w = load.value;
      return { load: k };
    }) ?? {};
  },
  // The section calculator gives input.dat's fields; a model file's
  // sections are named in its own table.
  setMemberSection: () => null,
  rowOf: (selection) => {
    const place = selection?.node ? `nodes[${selection.node - 1}]` : selection?.member ? `members[${selection.member - 1}]` : null;
    return place ? $('tables-view').querySelector(`tr[data-place="${place}"]`) : null;
  },
  selectionOfRow: (e) => {
    const m = /^(nodes|members)\[(\d+)\]$/.exec(e.closest?.('tr[data-place]')?.dataset.place ?? '');
    if (!m) return null;
    return m[1] === 'nodes' ? { node: Number(m[2]) + 1 } : { member: Number(m[2]) + 1 };
  },
  structureView: () => modelPartText(ModelPart.structureView),
  // The toolbar's units: the file's lengths and the page's forces, as the
  // tables show them.
  lengthUnit: () => fileUnits(parsedModel() ?? {}).l,
  units: () => {
    const u = fileUnits(parsedModel() ?? {});
    return { force: u.f, moment: u.fl, lineLoad: u.fpl };
  },
  // The load case the toolbar's loads go into.
  loadCase: () => {
    const c = objects(parsedModel()?.loadCases)[shownCase];
    return word('loadsInto', c ? String(c.name ?? `#${shownCase + 1}`) : word('newLoadCase'));
  },
};
