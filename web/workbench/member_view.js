// A member picked on a result figure, on its own: its M, V, N and
// deflection along its length with its values at both ends and its
// extremes, drawn and written by the core (WorkbenchMemberView). Also the
// switch that puts node and member numbers on every figure. On a model
// file, the member of the case or combination on show, or under the
// envelope on show its largest and smallest M, V and N.

const setFigureNumbers = () => {
  core._WorkbenchSetNumbers(figureNumbers ? 1 : 0);
  core._WorkbenchModelSetNumbers(figureNumbers ? 1 : 0);
};
let figureNumbers = keeper.setting('numbers', ['on', 'off']) === 'on';
setFigureNumbers();
$('numbers').checked = figureNumbers;
$('numbers').addEventListener('change', (e) => {
  figureNumbers = e.target.checked;
  keeper.setSetting('numbers', figureNumbers ? 'on' : 'off');
  setFigureNumbers();
  if (state.summary) drawFigure();
});

const memberViewOf = (m) => JSON.parse(core.UTF8ToString(state.kind === 'model'
  ? core._WorkbenchModelMemberView(resultOf.of, resultOf.index, m) : core._WorkbenchMemberView(m)));
const resultFigures = new Set(['deformed', 'moment', 'shear', 'axial']);

// The member under the pointer: the one whose drawing it is on, else the
// one whose axis passes within a few pixels of it (an axis is thin).
const memberAt = (svg, event) => {
  if (svg.planeframeAxes) return modelMemberAt(svg, event, 8)?.m ?? 0;
  const group = event.target.closest?.('[data-member]');
  if (group) return Number(group.dataset.member);
  const matrix = svg.getScreenCTM();
  if (!matrix) return 0;
  let nearest = 0;
  let distance = 8;
  for (const axis of svg.querySelectorAll('[data-member] line.axis, [data-member] line.undeformed')) {
    const a = new DOMPoint(Number(axis.getAttribute('x1')), Number(axis.getAttribute('y1'))).matrixTransform(matrix);
    const b = new DOMPoint(Number(axis.getAttribute('x2')), Number(axis.getAttribute('y2'))).matrixTransform(matrix);
    const dx = b.x - a.x;
    const dy = b.y - a.y;
    const t = Math.min(Math.max(((event.clientX - a.x) * dx + (event.clientY - a.y) * dy) / (dx * dx + dy * dy || 1), 0), 1);
    const d = Math.hypot(event.clientX - a.x - t * dx, event.clientY - a.y - t * dy);
    if (d < distance) {
      distance = d;
      nearest = Number(axis.closest('[data-member]').dataset.member);
    }
  }
  return nearest;
};

// On a figure drawn by layers, without a group for each member (a model
// file's figures, an input.dat's diagrams): the member whose axis (as the
// core placed it) passes nearest the pointer, within reach pixels, and
// where along it the pointer is, 0 at the axis's first point and 1 at its
// second; null for none.
const modelMemberAt = (svg, event, reach) => {
  const matrix = svg.getScreenCTM();
  if (!matrix) return null;
  let nearest = null;
  let distance = reach;
  svg.planeframeAxes.forEach(([x1, y1, x2, y2], k) => {
    const a = new DOMPoint(x1, y1).matrixTransform(matrix);
    const b = new DOMPoint(x2, y2).matrixTransform(matrix);
    const dx = b.x - a.x;
    const dy = b.y - a.y;
    const t = Math.min(Math.max(((event.clientX - a.x) * dx + (event.clientY - a.y) * dy) / (dx * dx + dy * dy || 1), 0), 1);
    const d = Math.hypot(event.clientX - a.x - t * dx, event.clientY - a.y - t * dy);
    if (d < distance) {
      distance = d;
      nearest = { m: k + 1, t };
    }
  });
  return nearest;
};

const memberDialog = $('member-view');
const showMemberView = (m) => {
  const view = memberViewOf(m);
  if (!view) return;
  $('member-view-title').textContent = view.title;
  const table = element('table', { class: 'result-table member-values' });
  const head = element('tr');
  for (const c of view.columns) head.append(element('th', {}, c));
  table.append(head);
  const figures = [];
  for (const q of view.quantities) {
    const row = element('tr', { 'data-quantity': q.id });
    row.append(element('th', { scope: 'row' }, q.name));
    for (const text of q.texts) row.append(element('td', {}, text));
    table.append(row);
    const figure = element('figure', { class: 'figure member-figure', 'data-quantity': q.id });
    figure.innerHTML = q.svg;  // the core escapes every text
    figure.append(element('figcaption', {}, q.name));
    figures.push(figure);
  }
  $('member-view-body').replaceChildren(table, ...figures, element('p', { class: 'hint' }, view.note));
  memberDialog.dataset.member = String(m);
  if (!memberDialog.open) memberDialog.showModal();
};

// A click that did not move the figure picks the member under it.
let pressedAt = null;
$('figure').addEventListener('pointerdown', (event) => { pressedAt = { x: event.clientX, y: event.clientY }; });
$('figure').addEventListener('click', (event) => {
  const svg = figureSvg();
  const moved = pressedAt && Math.hypot(event.clientX - pressedAt.x, event.clientY - pressedAt.y) > 4;
  if (!svg || moved || figureHooks.editing() || !resultFigures.has(state.figure) || !state.summary?.analysed ||
      $('figure').classList.contains('stale')) return;
  const m = memberAt(svg, event);
  if (m) showMemberView(m);
});
$('member-view-close').addEventListener('click', () => memberDialog.close());
