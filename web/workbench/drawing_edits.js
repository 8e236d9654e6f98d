// The edits the canvas makes, as operations on the document being edited.
// The canvas asks only this interface (drawingDocument): where the nodes
// are and what the members join (nodes, members), the edits (addNode,
// addMember, addMemberBetween, moveNode, removeNode, removeMember,
// setSupport, setNodalLoad, setMemberLoad, setMemberSection), each one
// step of the undo history, and the table row of a node or member and back
// (rowOf, selectionOfRow), and the figure's mapping of the model
// (structureView). Here the document is input.dat, edited through
// the tables' row operations so that numbering and references stay as the
// tables keep them; another kind of document supplies its own.
//
// Nodes and members are named by their numbers (1 first). A coordinate is
// in m; a force in the units the page shows (shownUnits), as a table's
// field takes it.

// The node and member rows of input.dat: [{ x, y, restraint: 'fu fv fr' }]
// and [{ i, j }], read from their fields as planeframe reads them.
const inputDatNodes = (lines, layout) => layout.nodes.map((k) => ({
  x: realValue(fieldText(lines[k], Fields.node[0])),
  y: realValue(fieldText(lines[k], Fields.node[1])),
  restraint: Fields.node.slice(2).map((f) => fieldInteger(lines[k], f)).join(' '),
}));
const inputDatMembers = (lines, layout) => layout.members.map((k) => ({
  i: fieldInteger(lines[k], Fields.member[0]), j: fieldInteger(lines[k], Fields.member[1]),
}));

// The number of the node at (x, y), to the millimetre that a node's field
// holds, or 0.
const nodeAtPoint = (nodes, x, y) => 1 + nodes.findIndex((n) =>
  Math.abs(n.x - x) < 0.0005 && Math.abs(n.y - y) < 0.0005);

// A node row at (x, y) with the restraint given ('1 1 1' holds a node
// that no member reaches yet, so that the model still runs).
const nodeLine = (x, y, restraint) => {
  let line = setField(setField('', Fields.node[0], coordinateText(x)), Fields.node[1], coordinateText(y));
  restraint.split(' ').forEach((code, f) => { line = setField(line, Fields.node[2 + f], code); });
  return line;
};
// A member row from node i to node j with the section of the last member
// (the one of a new table row when there is none).
const memberLine = (lines, layout, i, j) => {
  const last = layout.members.length ? lines[layout.members[layout.members.length - 1]] : blankRow('members', lines, layout);
  return setField(setField(last, Fields.member[0], String(i)), Fields.member[1], String(j));
};

// Each edit reads the current lines and sets the new text once (one step
// of the history); an edit the document cannot take changes nothing and
// returns null. What it returns names what it made or changed.
const inputDatEdit = (edit) => {
  const lines = currentLines();
  const layout = layoutOf(lines);
  if (!layout.complete) return null;
  const result = edit(lines, layout);
  if (result === null || result === undefined) return null;
  setText(joinLines(result.lines));
  return result.made;
};
const nodesSection = sections.find((s) => s.key === 'nodes');
const membersSection = sections.find((s) => s.key === 'members');

// Adds node rows at the points given (those where no node is yet) and,
// when asked, a member from the first to the second point: the lines and
// the numbers of the nodes at the points (and of the member).
const withNodesAndMember = (lines, layout, points, restraint, joined) => {
  const nodes = inputDatNodes(lines, layout);
  const numbers = [];
  const added = [];
  for (const { x, y } of points) {
    let n = nodeAtPoint(nodes, x, y);
    if (!n) {
      if (!roomFor(layout, nodesSection, added.length + 1)) return null;
      nodes.push({ x, y, restraint });
      added.push(nodeLine(x, y, restraint));
      n = nodes.length;
    }
    numbers.push(n);
  }
  if (joined && (numbers[0] === numbers[1] || !roomFor(layout, membersSection, 1))) return null;
  if (added.length) insertRows(lines, layout, nodesSection, layout.nodes.length, added);
  if (!joined) return { lines, made: { node: numbers[0] } };
  const now = layoutOf(lines);
  insertRows(lines, now, membersSection, now.members.length, [memberLine(lines, now, numbers[0], numbers[1])]);
  return { lines, made: { member: now.members.length + 1, nodes: numbers } };
};

const inputDatDrawing = {
  nodes: () => { const lines = currentLines(); return inputDatNodes(lines, layoutOf(lines)); },
  members: () => { const lines = currentLines(); return inputDatMembers(lines, layoutOf(lines)); },
  // A node at (x, y), held in all three freedoms until a member reaches
  // it; the one already there when there is one (nothing changes).
  addNode: (x, y) => {
    const at = nodeAtPoint(inputDatDrawing.nodes(), x, y);
    if (at) return { node: at };
    return inputDatEdit((lines, layout) => withNodesAndMember(lines, layout, [{ x, y }], '1 1 1', false));
  },
  // A member from node i to node j; none between a node and itself or
  // where one joins them already.
  addMember: (i, j) => inputDatEdit((lines, layout) => {
    const nodes = inputDatNodes(lines, layout);
    if (i === j || !nodes[i - 1] || !nodes[j - 1]) return null;
    if (inputDatMembers(lines, layout).some((m) => (m.i === i && m.j === j) || (m.i === j && m.j === i))) return null;
    return withNodesAndMember(lines, layout, [nodes[i - 1], nodes[j - 1]], '', true);
  }),
  // A member between two points, at least one of them where no node is
  // yet: a new node there, free (0 0 0), as the member reaches it.
  addMemberBetween: (from, to) => inputDatEdit((lines, layout) => {
    const nodes = inputDatNodes(lines, layout);
    if (nodeAtPoint(nodes, from.x, from.y) && nodeAtPoint(nodes, to.x, to.y)) return null;
    return withNodesAndMember(lines, layout, [from, to], '0 0 0', true);
  }),
  // Node k moved to (x, y); not onto another node.
  moveNode: (k, x, y) => inputDatEdit((lines, layout) => {
    const nodes = inputDatNodes(lines, layout);
    const at = nodeAtPoint(nodes, x, y);
    if (!nodes[k - 1] || at) return null;
    const line = layout.nodes[k - 1];
    lines[line] = setField(setField(lines[line], Fields.node[0], coordinateText(x)), Fields.node[1], coordinateText(y));
    return { lines, made: { node: k } };
  }),
  // Node k with its members, their loads and its own; the numbers after
  // them move down, so that they name the same nodes and members.
  removeNode: (k) => inputDatEdit((lines, layout) => {
    if (!layout.nodes[k - 1]) return null;
    let now = lines;
    const members = inputDatMembers(lines, layout);
    for (let m = members.length; m >= 1; --m) {
      if (members[m - 1].i === k || members[m - 1].j === k) now = withoutRow(now, 'members', layoutOf(now).members[m - 1]);
    }
    now = withoutRow(now, 'nodes', layoutOf(now).nodes[k - 1]);
    return { lines: now, made: {} };
  }),
  removeMember: (k) => inputDatEdit((lines, layout) => (layout.members[k - 1] === undefined ? null
    : { lines: withoutRow(lines, 'members', layout.members[k - 1]), made: {} })),
  // The restraint of node k: three codes, 'fu fv fr', 1 held and 0 free.
  setSupport: (k, code) => inputDatEdit((lines, layout) => {
    const line = layout.nodes[k - 1];
    if (line === undefined) return null;
    code.split(' ').forEach((c, f) => { lines[line] = setField(lines[line], Fields.node[2 + f], c); });
    return { lines, made: { node: k } };
  }),
  // The load on node k in direction 1 (x), 2 (y) or 3 (moment): its value
  // (a field's text in the units shown) put into the node's load in that
  // direction, or a new one; 0 takes the load away. null with the reason
  // where the field cannot hold the value.
  setNodalLoad: (k, direction, typed) => setLoad('nodalLoad', 'nodalLoads', typed, (lines, layout) =>
    layout.nodalLoads.find((row) => fieldInteger(lines[row], Fields.nodalLoad[0]) === k &&
      fieldInteger(lines[row], Fields.nodalLoad[1]) === direction),
  (lines) => setField(setField('', Fields.nodalLoad[0], String(k)), Fields.nodalLoad[1], String(direction)), k, 'nodes'),
  // The section of the members (numbers): A, I and E as their fields hold
  // them (texts, in input.dat's units).
  setMemberSection: (members, { area, inertia, modulus }) => inputDatEdit((lines, layout) => {
    const rows = members.map((m) => layout.members[m - 1]).filter((row) => row !== undefined);
    if (!rows.length) return null;
    for (const row of rows) {
      lines[row] = setField(setField(setField(lines[row], Fields.member[2], area), Fields.member[3], inertia), Fields.member[4], modulus);
    }
    return { lines, made: { members } };
  }),
  // The uniform load on member k (w), put as setNodalLoad puts one.
  setMemberLoad: (k, typed) => setLoad('memberLoad', 'memberLoads', typed, (lines, layout) =>
    layout.memberLoads.find((row) => fieldInteger(lines[row], Fields.memberLoad[0]) === k),
  () => setField('', Fields.memberLoad[0], String(k)), k, 'members'),
};

// The load of setNodalLoad and setMemberLoad: the row that find names
// gets the value (or goes, for 0), else a row that start begins gets it.
const setLoad = (fields, key, typed, find, start, k, owners) => {
  const field = Fields[fields][Fields[fields].length - 1];
  const checked = inputDatField(field, asciiForm(String(typed)));
  if (checked.reason || checked.text === '') return { reason: checked.reason ?? word('notReal') };
  const zero = realValue(checked.text) === 0;
  return inputDatEdit((lines, layout) => {
    if (layout[owners][k - 1] === undefined) return null;
    const row = find(lines, layout);
    if (row !== undefined && zero) return { lines: lines.filter((_, r) => r !== row), made: { load: k } };
    if (row !== undefined) {
      lines[row] = setField(lines[row], field, checked.text);
      return { lines, made: { load: k } };
    }
    const section = sections.find((s) => s.key === key);
    if (zero || !roomFor(layout, section, 1)) return null;
    insertRows(lines, layout, section, layout[section.lines].length, [setField(start(lines), field, checked.text)]);
    return { lines, made: { load: k } };
  }) ?? {};
};

// The table row of a node or member (selection: { node } or { member }),
// or null.
inputDatDrawing.rowOf = (selection) => {
  const layout = layoutOf(currentLines());
  const line = selection?.node ? layout.nodes[selection.node - 1] : selection?.member ? layout.members[selection.member - 1] : undefined;
  return line === undefined ? null : $('tables-view').querySelector(`tr[data-line="${line}"]`);
};
// The node or member whose table row holds this element, or null.
inputDatDrawing.selectionOfRow = (e) => {
  const tr = e.closest?.('tr[data-line]');
  const key = tr?.closest('[data-section]')?.dataset.section;
  if (key !== 'nodes' && key !== 'members') return null;
  const index = layoutOf(currentLines())[key].indexOf(Number(tr.dataset.line));
  if (index < 0) return null;
  return key === 'nodes' ? { node: index + 1 } : { member: index + 1 };
};

// The figure's mapping of the model to its page (the core's, as JSON), or ''.
const structureViewPart = 16;  // the core's StructureViewPart
inputDatDrawing.structureView = () => partText(structureViewPart);

// The document the canvas edits (the model file's is model_drawing.js's).
let drawingDocument = inputDatDrawing;
