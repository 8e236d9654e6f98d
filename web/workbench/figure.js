// The figure on show: zooming and panning it, pointing at a member, and
// saving it as SVG or PNG.

// The part of the figure on show, in the figure's own units: null for the
// whole figure. It holds for every figure of the model (they share one
// frame of coordinates) until another model is opened.
let zoom = null;
// What the canvas editor adds to the figure on show (see canvas_editor.js):
// room round the frame to draw in, its own marks once the figure is shown,
// and whether a drag on the figure is an edit rather than a pan.
const figureHooks = { room: (whole) => whole, shown: () => {}, editing: () => false, widest: () => 1 };
const figureSvg = () => $('figure').querySelector('svg');
const wholeFigure = (svg) => {
  if (!svg.dataset.whole) svg.dataset.whole = svg.getAttribute('viewBox') ?? '';
  const [x, y, w, h] = svg.dataset.whole.split(/[\s,]+/).map(Number);
  return { x, y, w, h };
};
const showZoom = () => {
  const svg = figureSvg();
  if (!svg) return;
  const whole = figureHooks.room(wholeFigure(svg));
  const view = zoom ?? whole;
  svg.setAttribute('viewBox', `${view.x} ${view.y} ${view.w} ${view.h}`);
  $('figure').classList.toggle('zoomed', !!zoom);
  figureHooks.shown(svg);
};
// Zooms by this factor of the width on show (below 1 in, 0 the whole
// figure) about a point of the figure (its middle when not given).
const zoomBy = (factor, at) => {
  const svg = figureSvg();
  if (!svg) return;
  const whole = figureHooks.room(wholeFigure(svg));
  const view = zoom ?? whole;
  if (factor === 0) {
    zoom = null;
  } else {
    // From a tenth of the figure's width to the whole figure (or as many
    // times its width as the editor asks for).
    const w = Math.min(Math.max(view.w * factor, whole.w / 10), whole.w * figureHooks.widest());
    const f = w / view.w;
    const p = at ?? { x: view.x + view.w / 2, y: view.y + view.h / 2 };
    zoom = w === whole.w ? null : { x: p.x - (p.x - view.x) * f, y: p.y - (p.y - view.y) * f, w, h: view.h * f };
  }
  showZoom();
};
const figurePoint = (svg, event) => new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
const zoomAtWheel = (event) => {
  const svg = figureSvg();
  if (!svg) return;
  event.preventDefault();
  zoomBy(event.deltaY < 0 ? 1 / 1.25 : 1.25, figurePoint(svg, event));
};
// Dragging a zoomed figure moves it (with the middle button while the
// left one edits it).
const startPan = (event) => {
  const svg = figureSvg();
  if (!svg || !zoom || event.button !== (figureHooks.editing() ? 1 : 0)) return;
  if (event.button === 1) event.preventDefault();  // no scrolling by the wheel's button
  const from = figurePoint(svg, event);
  const move = (e) => {
    // Two fingers zoom instead (pinch_zoom.js).
    if (e.pointerId !== event.pointerId || pinching()) return;
    const to = figurePoint(svg, e);
    zoom = { ...zoom, x: zoom.x - (to.x - from.x), y: zoom.y - (to.y - from.y) };
    showZoom();
  };
  const stop = () => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', stop);
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', stop);
};

const probe = $('probe');
const pointAt = (event) => {
  const figure = $('figure');
  const svg = figure.querySelector('svg');
  // A model file's member: the one whose axis (as its figures read it,
  // which the core knows) passes nearest, within the reach of a diagram.
  const atModel = svg?.planeframeAxes ? modelMemberAt(svg, event, 30) : null;  // member_view.js
  const group = svg?.planeframeAxes ? null : event.target.closest?.('[data-member]');
  if (!svg || !(group || atModel) || !state.summary?.analysed || figure.classList.contains('stale')) {
    probe.textContent = word('pointAt');
    return;
  }
  let m;
  let t;
  if (atModel) {
    ({ m, t } = atModel);
  } else {
    // The member's axis: the m-th axis line of a diagram, or the member
    // line of the figure, from end i to end j.
    m = Number(group.dataset.member);
    const axis = svg.querySelectorAll('line.axis')[m - 1];
    if (!axis) return;
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(svg.getScreenCTM().inverse());
    const x1 = Number(axis.getAttribute('x1'));
    const y1 = Number(axis.getAttribute('y1'));
    const dx = Number(axis.getAttribute('x2')) - x1;
    const dy = Number(axis.getAttribute('y2')) - y1;
    t = ((point.x - x1) * dx + (point.y - y1) * dy) / (dx * dx + dy * dy || 1);
  }
  const f = sectionForces(m, t);
  // (An envelope has no one state to read at a point: its member view
  // has the largest and smallest along the member.)
  if (!f) {
    probe.textContent = word('pointAt');
    return;
  }
  const n = (v, d) => (Object.is(v, -0) ? 0 : v).toFixed(d);
  probe.replaceChildren(
    element('span', {}, word('atPoint', m, n(f.x, 3), n(f.L, 3))),
    element('b', {}, `M = ${n(f.M, 3)} ${units}·m`), element('b', {}, `V = ${n(f.V, 3)} ${units}`),
    element('b', {}, `N = ${n(f.N, 3)} ${units}`));
  probe.hidden = false;
};

const figureFile = () => {
  const svg = $('figure').querySelector('svg');
  if (!svg) return null;
  const copy = svg.cloneNode(true);
  // The editor's grid and marks are the page's, not the figure's.
  for (const e of copy.querySelectorAll('.editor-grid, .editor-marks')) e.remove();
  const style = document.createElementNS('http://www.w3.org/2000/svg', 'style');
  style.textContent = $(state.kind === 'model' ? 'model-figure-style' : 'figure-style').content.textContent;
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

// Printing prints the report of the model (report.html, as the core makes
// it, with its own print style: the header, the figures and every table
// over as many sheets as they take), not the screen. It is put in the page
// just before printing and taken out after. Its style sheet is adopted
// rather than written into the page, which admits no other style element.
const printView = $('print-view');
const preparePrint = () => {
  if (!(state.summary?.analysed || state.summary?.unstable)) return;
  // The style sheet is taken out before the page is parsed (a style
  // element, even in a parsed document, meets the page's policy).
  const html = state.kind === 'model' ? modelPartText(ModelPart.report) : partText(Part.report);
  const sheet = /<style>([\s\S]*?)<\/style>/.exec(html)?.[1] ?? '';
  const report = new DOMParser().parseFromString(html.replace(/<style>[\s\S]*?<\/style>/, ''), 'text/html');
  const style = new CSSStyleSheet();
  style.replaceSync(`@media print {\n${sheet}\n}`);
  document.adoptedStyleSheets = [style];
  printView.lang = report.documentElement.lang;
  // Style attributes become the object model's: the page's policy refuses
  // them as markup.
  const styles = [];
  for (const e of report.body.querySelectorAll('[style]')) {
    styles.push(e.getAttribute('style'));
    e.removeAttribute('style');
    e.setAttribute('data-print-styled', '');
  }
  printView.replaceChildren(...[...report.body.childNodes].map((node) => document.importNode(node, true)));
  printView.querySelectorAll('[data-print-styled]').forEach((e, k) => {
    e.style.cssText = styles[k];
    e.removeAttribute('data-print-styled');
  });
  document.body.classList.add('printing');
};
const endPrint = () => {
  document.body.classList.remove('printing');
  printView.replaceChildren();
  document.adoptedStyleSheets = [];
};
