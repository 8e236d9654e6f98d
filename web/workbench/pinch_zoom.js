// Two fingers on the figure zoom it about the point between them and move
// it with them, as on a map; one finger pans a zoomed figure as the mouse
// does (figure.js). The figure takes every touch for itself (touch-action:
// none in the style), so the page neither scrolls nor zooms under it.

const touchesOnFigure = new Map();  // pointerId → its last client point
const pinching = () => touchesOnFigure.size > 1;
const pinchPair = () => [...touchesOnFigure.values()].slice(0, 2);
const between = ([a, b]) => ({ clientX: (a.clientX + b.clientX) / 2, clientY: (a.clientY + b.clientY) / 2 });
const spread = ([a, b]) => Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);

$('figure').addEventListener('pointerdown', (event) => {
  if (event.pointerType !== 'touch') return;
  touchesOnFigure.set(event.pointerId, { clientX: event.clientX, clientY: event.clientY });
});
$('figure').addEventListener('pointermove', (event) => {
  if (!touchesOnFigure.has(event.pointerId)) return;
  const before = pinchPair();
  touchesOnFigure.set(event.pointerId, { clientX: event.clientX, clientY: event.clientY });
  const svg = figureSvg();
  if (!svg || before.length < 2) return;
  const after = pinchPair();
  const from = spread(before);
  const to = spread(after);
  if (!(from > 0 && to > 0)) return;
  // The figure's point under the fingers' middle stays under it.
  const held = figurePoint(svg, between(before));
  zoomBy(from / to, held);
  if (!zoom) return;
  const now = figurePoint(svg, between(after));
  zoom = { ...zoom, x: zoom.x + held.x - now.x, y: zoom.y + held.y - now.y };
  showZoom();
});
for (const end of ['pointerup', 'pointercancel']) {
  $('figure').addEventListener(end, (event) => touchesOnFigure.delete(event.pointerId));
}
