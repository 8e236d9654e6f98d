// Drawing on the structure's figure: its Edit mode. A click places a node
// on the grid, a drag from a point or a node to another draws a member (a
// new node at an end where there is none), a drag of a node with the
// Select tool moves it; the node or member clicked is selected, its table
// row marked (and a row focused in the tables selects its node or member);
// Delete removes it, and the toolbar sets its support or its load. Every
// edit is one step of the history (drawing_edits.js makes them).
//
// The frame is the core's figure; the page draws only the grid, the
// selection, the snapped point under the pointer and the line of a drag,
// placed with the figure's own mapping of the model (the core's structure
// view).

const canvasWords = {
  en: {
    editFigure: 'Edit', toolDraw: 'Draw', toolSelect: 'Select, move', gridSpacing: (unit = 'm') => `Grid (${unit})`, snap: 'Snap',
    support: 'Support', supportFree: 'free', supportPinned: 'pinned', supportRoller: 'roller', supportFixed: 'fixed',
    nodalLoad: 'Load', directionX: 'x force', directionY: 'y force', directionMoment: 'moment',
    memberLoad: 'Uniform load', setLoad: 'Set', deleteSelection: 'Delete',
    selectedNode: (n) => `Node ${n}`, selectedMember: (m, i, j) => `Member ${m} (${i}–${j})`,
    drawHint: 'Click: a node on the grid · drag: a member · Delete: remove what is selected',
    selectHint: 'Click: select · drag a node: move it · Delete: remove what is selected',
    noStructure: 'No drawing to edit: the structure is drawn once planeframe takes the model.',
  },
  ja: {
    editFigure: '編集', toolDraw: '描く', toolSelect: '選択・移動', gridSpacing: (unit = 'm') => `グリッド (${unit})`, snap: 'スナップ',
    support: '支点', supportFree: '自由', supportPinned: 'ピン', supportRoller: 'ローラー', supportFixed: '固定',
    nodalLoad: '荷重', directionX: 'x 方向の力', directionY: 'y 方向の力', directionMoment: 'モーメント',
    memberLoad: '等分布荷重', setLoad: '設定', deleteSelection: '削除',
    selectedNode: (n) => `節点 ${n}`, selectedMember: (m, i, j) => `部材 ${m} (${i}–${j})`,
    drawHint: 'クリック: グリッドに節点 · ドラッグ: 部材 · Delete: 選択したものを削除',
    selectHint: 'クリック: 選択 · 節点をドラッグ: 移動 · Delete: 選択したものを削除',
    noStructure: '編集する図がありません: planeframe がモデルを受け付けると構造図が描かれます。',
  },
};
for (const language of Object.keys(canvasWords)) Object.assign(WORDS[language], canvasWords[language]);

// The restraints the toolbar sets: u, v and rotation, 1 held.
const supportCodes = { supportFree: '0 0 0', supportPinned: '1 1 0', supportRoller: '0 1 0', supportFixed: '1 1 1' };

const canvas = { editing: false, tool: 'draw', selection: null, drag: null, hover: null };
const svgNamespace = 'http://www.w3.org/2000/svg';
const svgElement = (tag, attributes) => {
  const e = document.createElementNS(svgNamespace, tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  return e;
};

// The toolbar, under the figure's tabs, shown while editing.
const toolbar = element('div', { class: 'canvas-toolbar', id: 'canvas-toolbar', hidden: true });
{
  const group = (...children) => { const g = element('span', { class: 'canvas-group' }); g.append(...children); return g; };
  const labelled = (wordKey, input) => { const l = element('label'); l.append(element('span', { 'data-word': wordKey }, word(wordKey)), input); return l; };
  const button = (id, wordKey, attributes = {}) => element('button', { type: 'button', id, 'data-word': wordKey, ...attributes }, word(wordKey));
  const direction = element('select', { id: 'canvas-direction' });
  for (const [value, key] of [['1', 'directionX'], ['2', 'directionY'], ['3', 'directionMoment']]) {
    direction.append(element('option', { value, 'data-word': key }, word(key)));
  }
  toolbar.append(
    group(button('canvas-draw', 'toolDraw', { 'aria-pressed': 'true', 'data-tool': 'draw' }),
      button('canvas-select', 'toolSelect', { 'aria-pressed': 'false', 'data-tool': 'select' })),
    group(labelled('gridSpacing', element('input', { id: 'canvas-grid', type: 'text', inputmode: 'decimal', value: '1', size: 4 })),
      labelled('snap', element('input', { id: 'canvas-snap', type: 'checkbox', checked: true }))),
    element('span', { class: 'canvas-selected', id: 'canvas-selected' }),
    element('span', { class: 'canvas-case', id: 'canvas-case' }),
  );
  const supports = group(element('span', { 'data-word': 'support' }, word('support')),
    ...Object.keys(supportCodes).map((key) => button(`canvas-${key}`, key, { 'data-support': supportCodes[key] })));
  supports.id = 'canvas-supports';
  const nodalLoad = group(element('span', { 'data-word': 'nodalLoad' }, word('nodalLoad')), direction,
    element('input', { id: 'canvas-nodal-value', type: 'text', inputmode: 'decimal', size: 7, 'aria-label': 'value' }),
    element('span', { class: 'canvas-unit', id: 'canvas-nodal-unit' }),
    button('canvas-set-nodal', 'setLoad'));
  nodalLoad.id = 'canvas-nodal';
  const memberLoad = group(element('span', { 'data-word': 'memberLoad' }, word('memberLoad')),
    element('input', { id: 'canvas-member-value', type: 'text', inputmode: 'decimal', size: 7, 'aria-label': 'w' }),
    element('span', { class: 'canvas-unit', id: 'canvas-member-unit' }),
    button('canvas-set-member', 'setLoad'));
  memberLoad.id = 'canvas-member';
  toolbar.append(supports, nodalLoad, memberLoad, button('canvas-delete', 'deleteSelection'),
    element('span', { class: 'canvas-reason', id: 'canvas-reason', role: 'alert' }),
    element('span', { class: 'hint canvas-hint', id: 'canvas-hint' }));
  document.querySelector('.figure-tabs').after(toolbar);
}

// The grid's spacing typed (in the model's length unit), or 1 while what
// is typed is no positive number (the field marked).
const gridSpacing = () => {
  const value = Number(asciiForm($('canvas-grid').value).trim());
  const valid = value > 0 && Number.isFinite(value);
  $('canvas-grid').classList.toggle('invalid', !valid);
  return valid ? value : 1;
};
// The figure's mapping of the model (in its length unit, y up) to its
// page units (y down), kept with the drawing it belongs to: a greyed
// drawing keeps its own.
const viewOf = (svg) => svg?.planeframeView ?? null;
const toPage = (view, x, y) => ({ x: view.originX + view.scale * x, y: view.originY - view.scale * y });
const toModel = (view, p) => ({ x: (p.x - view.originX) / view.scale, y: (view.originY - p.y) / view.scale });
// Page units per pixel of the screen.
const pagePerPixel = (svg) => 1 / (svg.getScreenCTM()?.a || 1);

// To the grid (or to the millimetre without snapping), as a node's field
// holds it.
const snapped = (value) => {
  const step = $('canvas-snap').checked ? gridSpacing() : 0.001;
  return Number((Math.round(value / step) * step).toFixed(3));
};
// What lies under a point of the page: the node within 9 pixels (other
// than the one left out, being moved), else the member within 6, else
// nothing.
const hitAt = (svg, p, leftOut = 0) => {
  const view = viewOf(svg);
  const nodes = drawingDocument.nodes();
  const near = 9 * pagePerPixel(svg);
  let best = null;
  nodes.forEach((n, k) => {
    if (k + 1 === leftOut) return;
    const q = toPage(view, n.x, n.y);
    const d = Math.hypot(q.x - p.x, q.y - p.y);
    if (d <= near && (!best || d < best.d)) best = { d, node: k + 1 };
  });
  if (best || leftOut) return best && { node: best.node };
  const close = 6 * pagePerPixel(svg);
  drawingDocument.members().forEach((m, k) => {
    const [a, b] = [nodes[m.i - 1], nodes[m.j - 1]];
    if (!a || !b) return;
    const [pa, pb] = [toPage(view, a.x, a.y), toPage(view, b.x, b.y)];
    const dx = pb.x - pa.x;
    const dy = pb.y - pa.y;
    const t = Math.min(Math.max(((p.x - pa.x) * dx + (p.y - pa.y) * dy) / (dx * dx + dy * dy || 1), 0), 1);
    const d = Math.hypot(pa.x + t * dx - p.x, pa.y + t * dy - p.y);
    if (d <= close && (!best || d < best.d)) best = { d, member: k + 1 };
  });
  return best ? { member: best.member } : null;
};
// The model's point that a pointer at p picks: a node's own point on a
// node, else the grid's nearest.
const pickedPoint = (svg, p, leftOut = 0) => {
  const hit = hitAt(svg, p, leftOut);
  if (hit?.node) {
    const n = drawingDocument.nodes()[hit.node - 1];
    return { x: n.x, y: n.y, node: hit.node };
  }
  const m = toModel(viewOf(svg), p);
  return { x: snapped(m.x), y: snapped(m.y) };
};

// The room round the frame while editing: a third of the figure's larger
// side each side (at least 80 page units), room for another bay or storey,
// and at least 0.6 times as high as wide, so that a flat frame has room
// to grow up. Zooming out goes to four times that.
figureHooks.room = (whole) => {
  if (!canvas.editing || !viewOf(figureSvg())) return whole;
  const pad = Math.max(80, Math.max(whole.w, whole.h) / 3);
  const h = Math.max(whole.h + 2 * pad, 0.6 * (whole.w + 2 * pad));
  const w = Math.max(whole.w + 2 * pad, h);
  return { x: whole.x + whole.w / 2 - w / 2, y: whole.y + whole.h / 2 - h / 2, w, h };
};
figureHooks.editing = () => canvas.editing;
figureHooks.widest = () => (canvas.editing ? 4 : 1);
figureHooks.shown = (svg) => {
  const figure = $('figure');
  if (!svg.planeframeView && figure.dataset.figure === 'structure' && (state.summary?.analysed || state.summary?.unstable)) {
    const text = drawingDocument.structureView();
    svg.planeframeView = text ? JSON.parse(text) : null;
    // The room is the mapping's: the view box is set again with it.
    if (canvas.editing && !zoom) {
      const room = figureHooks.room(wholeFigure(svg));
      svg.setAttribute('viewBox', `${room.x} ${room.y} ${room.w} ${room.h}`);
    }
  }
  if (canvas.editing && figure.dataset.figure !== 'structure') setEditing(false);
  drawEditorLayer();
};
tableHooks.rendered = () => markSelectedRow(false);

// The grid behind the frame and the marks over it, in the view box on show.
const drawEditorLayer = () => {
  showToolbar();
  const svg = figureSvg();
  if (!svg) return;
  for (const e of svg.querySelectorAll('.editor-grid, .editor-marks')) e.remove();
  const view = viewOf(svg);
  if (!canvas.editing || !view) return;
  // The grid fills the figure's whole box on the screen, beyond its view
  // box where the box is wider or taller.
  const screen = svg.getBoundingClientRect();
  const inverse = svg.getScreenCTM()?.inverse();
  if (!inverse) return;
  const corner = (x, y) => new DOMPoint(x, y).matrixTransform(inverse);
  const [topLeft, bottomRight] = [corner(screen.left, screen.top), corner(screen.right, screen.bottom)];
  const box = { x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y };
  const grid = svgElement('g', { class: 'editor-grid' });
  // At most a line every 8 pixels.
  const every = Math.max(1, Math.ceil(8 * pagePerPixel(svg) / (gridSpacing() * view.scale)));
  const from = toModel(view, { x: box.x, y: box.y + box.height });
  const to = toModel(view, { x: box.x + box.width, y: box.y });
  const s = gridSpacing() * every;
  for (let k = Math.ceil(from.x / s); k * s <= to.x; ++k) {
    const x = toPage(view, k * s, 0).x;
    grid.append(svgElement('line', { x1: x, y1: box.y, x2: x, y2: box.y + box.height, class: k === 0 ? 'axis-line' : '' }));
  }
  for (let k = Math.ceil(from.y / s); k * s <= to.y; ++k) {
    const y = toPage(view, 0, k * s).y;
    grid.append(svgElement('line', { x1: box.x, y1: y, x2: box.x + box.width, y2: y, class: k === 0 ? 'axis-line' : '' }));
  }
  svg.insertBefore(grid, svg.firstChild);
  const marks = svgElement('g', { class: 'editor-marks' });
  const nodes = drawingDocument.nodes();
  const at = (n) => toPage(view, n.x, n.y);
  const selection = canvas.selection;
  if (selection?.node && nodes[selection.node - 1]) {
    const p = at(nodes[selection.node - 1]);
    marks.append(svgElement('circle', { cx: p.x, cy: p.y, r: 13, class: 'selected' }));
  } else if (selection?.member) {
    const m = drawingDocument.members()[selection.member - 1];
    if (m && nodes[m.i - 1] && nodes[m.j - 1]) {
      const [a, b] = [at(nodes[m.i - 1]), at(nodes[m.j - 1])];
      marks.append(svgElement('line', { x1: a.x, y1: a.y, x2: b.x, y2: b.y, class: 'selected' }));
    }
  }
  const drag = canvas.drag;
  if (drag?.moved && drag.to) {
    const a = toPage(view, drag.from.x, drag.from.y);
    const b = toPage(view, drag.to.x, drag.to.y);
    marks.append(svgElement('line', { x1: a.x, y1: a.y, x2: b.x, y2: b.y, class: 'rubber-band' }));
  }
  const point = drag?.moved ? drag.to : canvas.hover;
  if (point) {
    const p = toPage(view, point.x, point.y);
    marks.append(svgElement('circle', { cx: p.x, cy: p.y, r: 4, class: 'cursor' }));
  }
  svg.append(marks);
};

// The selection's row in the tables, marked (and brought into view when
// the canvas chose it).
const markSelectedRow = (scroll) => {
  for (const tr of $('tables-view').querySelectorAll('tr.canvas-selected')) tr.classList.remove('canvas-selected');
  const row = canvas.editing ? drawingDocument.rowOf(canvas.selection) : null;
  if (!row) return;
  row.classList.add('canvas-selected');
  if (scroll) row.scrollIntoView({ block: 'nearest' });
};
const select = (selection, { scroll = true } = {}) => {
  canvas.selection = selection;
  $('canvas-reason').textContent = '';
  markSelectedRow(scroll);
  drawEditorLayer();
};
// A selection that no longer names a node or member of the document is
// let go (after an undo, a removal).
const keepSelectionValid = () => {
  const s = canvas.selection;
  if ((s?.node && !drawingDocument.nodes()[s.node - 1]) || (s?.member && !drawingDocument.members()[s.member - 1])) canvas.selection = null;
};

const showToolbar = () => {
  keepSelectionValid();
  toolbar.hidden = !canvas.editing;
  if (!canvas.editing) return;
  const s = canvas.selection;
  const member = s?.member ? drawingDocument.members()[s.member - 1] : null;
  $('canvas-selected').textContent = s?.node ? word('selectedNode', s.node) : member ? word('selectedMember', s.member, member.i, member.j) : '';
  $('canvas-supports').hidden = $('canvas-nodal').hidden = !s?.node;
  $('canvas-member').hidden = !member;
  $('canvas-delete').hidden = !s;
  for (const b of toolbar.querySelectorAll('[data-tool]')) b.setAttribute('aria-pressed', String(b.dataset.tool === canvas.tool));
  const restraint = s?.node ? drawingDocument.nodes()[s.node - 1]?.restraint : null;
  for (const b of toolbar.querySelectorAll('[data-support]')) b.setAttribute('aria-pressed', String(b.dataset.support === restraint));
  // (A model file's lengths and loads are in its own units, its loads go
  // into the load case on show.)
  toolbar.querySelector('[data-word="gridSpacing"]').textContent = word('gridSpacing', drawingDocument.lengthUnit?.() ?? 'm');
  const units = drawingDocument.units?.() ?? shownUnits();
  $('canvas-case').textContent = drawingDocument.loadCase?.() ?? '';
  $('canvas-nodal-unit').textContent = $('canvas-direction').value === '3' ? units.moment : units.force;
  $('canvas-member-unit').textContent = units.lineLoad;
  $('canvas-hint').textContent = viewOf(figureSvg()) ? word(canvas.tool === 'draw' ? 'drawHint' : 'selectHint') : word('noStructure');
};

const setEditing = (on) => {
  if (canvas.editing === on) return;
  canvas.editing = on;
  canvas.drag = canvas.hover = null;
  zoom = null;
  $('edit-figure').setAttribute('aria-pressed', String(on));
  $('figure').classList.toggle('editing', on);
  if (on && state.figure !== 'structure') {
    state.figure = 'structure';
    updateFigureTabs();
    drawFigure();
  }
  showZoom();
  drawEditorLayer();
  markSelectedRow(false);
};
$('edit-figure').addEventListener('click', () => setEditing(!canvas.editing));
$('figure').tabIndex = -1;
for (const b of toolbar.querySelectorAll('[data-tool]')) {
  b.addEventListener('click', () => { canvas.tool = b.dataset.tool; showToolbar(); });
}
$('canvas-grid').addEventListener('input', () => { showZoom(); });
$('canvas-snap').addEventListener('change', drawEditorLayer);
$('canvas-direction').addEventListener('change', showToolbar);

// An edit from the canvas, and the selection it leaves.
const applyEdit = (made, selection) => {
  select(made ? selection(made) : canvas.selection);
};
const removeSelection = () => {
  const s = canvas.selection;
  if (s?.node) drawingDocument.removeNode(s.node);
  else if (s?.member) drawingDocument.removeMember(s.member);
  else return;
  select(null);
};
for (const b of toolbar.querySelectorAll('[data-support]')) {
  b.addEventListener('click', () => {
    if (canvas.selection?.node) applyEdit(drawingDocument.setSupport(canvas.selection.node, b.dataset.support), () => canvas.selection);
  });
}
const setLoadFrom = (input, set) => {
  if (!canvas.selection) return;
  const made = set(input.value);
  if (made?.reason) {
    $('canvas-reason').textContent = made.reason;
    input.classList.add('invalid');
    return;
  }
  input.classList.remove('invalid');
  applyEdit(made, () => canvas.selection);
};
const setNodalLoad = () => setLoadFrom($('canvas-nodal-value'),
  (value) => drawingDocument.setNodalLoad(canvas.selection.node, Number($('canvas-direction').value), value));
const setMemberLoad = () => setLoadFrom($('canvas-member-value'),
  (value) => drawingDocument.setMemberLoad(canvas.selection.member, value));
$('canvas-set-nodal').addEventListener('click', setNodalLoad);
$('canvas-set-member').addEventListener('click', setMemberLoad);
$('canvas-nodal-value').addEventListener('keydown', (e) => { if (e.key === 'Enter') setNodalLoad(); });
$('canvas-member-value').addEventListener('keydown', (e) => { if (e.key === 'Enter') setMemberLoad(); });
$('canvas-delete').addEventListener('click', removeSelection);

// Pointing and dragging on the figure.
const editablePoint = (event) => {
  const svg = figureSvg();
  if (!canvas.editing || !viewOf(svg)) return null;
  return { svg, p: figurePoint(svg, event) };
};
$('figure').addEventListener('pointerdown', (event) => {
  const at = editablePoint(event);
  if (!at || event.button !== 0) return;
  // The figure takes the focus (its keys are Delete and Escape), not the
  // text under the pointer.
  event.preventDefault();
  $('figure').focus({ preventScroll: true });
  const hit = hitAt(at.svg, at.p);
  canvas.drag = { hit, from: pickedPoint(at.svg, at.p), to: null, x: event.clientX, y: event.clientY, moved: false };
  const move = (e) => {
    const svg = figureSvg();
    const drag = canvas.drag;
    if (!drag || !viewOf(svg)) return;
    if (Math.hypot(e.clientX - drag.x, e.clientY - drag.y) > 4) drag.moved = true;
    // A node being moved goes to the grid point under the pointer, even
    // one within its own reach.
    const moving = canvas.tool === 'select' ? drag.hit?.node ?? 0 : 0;
    drag.to = pickedPoint(svg, figurePoint(svg, e), moving);
    drawEditorLayer();
  };
  const stop = (e) => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', stop);
    const drag = canvas.drag;
    canvas.drag = null;
    if (!drag) return;
    if (e.type === 'pointerup') move(e);
    finishDrag(drag);
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', stop);
});
const finishDrag = (drag) => {
  const doc = drawingDocument;
  if (!drag.moved) {
    if (drag.hit) return select(drag.hit);
    if (canvas.tool === 'select') return select(null);
    return applyEdit(doc.addNode(drag.from.x, drag.from.y), (made) => ({ node: made.node }));
  }
  if (!drag.to) return drawEditorLayer();
  if (canvas.tool === 'select') {
    if (!drag.hit?.node || drag.to.node) return drawEditorLayer();
    return applyEdit(doc.moveNode(drag.hit.node, drag.to.x, drag.to.y), (made) => ({ node: made.node }));
  }
  const made = drag.from.node && drag.to.node ? doc.addMember(drag.from.node, drag.to.node) : doc.addMemberBetween(drag.from, drag.to);
  return applyEdit(made, (m) => ({ member: m.member }));
};
$('figure').addEventListener('pointermove', (event) => {
  if (canvas.drag) return;
  const at = editablePoint(event);
  canvas.hover = at ? pickedPoint(at.svg, at.p) : null;
  if (at) drawEditorLayer();
});
$('figure').addEventListener('pointerleave', () => {
  if (!canvas.hover) return;
  canvas.hover = null;
  drawEditorLayer();
});
document.addEventListener('keydown', (e) => {
  if (!canvas.editing || e.target.closest?.('input, textarea, select, dialog')) return;
  if (e.key === 'Delete' || e.key === 'Backspace') {
    e.preventDefault();
    removeSelection();
  } else if (e.key === 'Escape') {
    canvas.drag = null;
    select(null);
  }
});
// A row focused in the tables selects its node or member.
$('tables-view').addEventListener('focusin', (e) => {
  const selection = drawingDocument.selectionOfRow(e.target);
  if (selection) select(selection, { scroll: false });
});
