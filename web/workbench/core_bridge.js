// The bridge to planeframe's core (WebAssembly): bytes of input.dat in,
// the parts of its run (output.dat, figures, report, summary) out.

// Its WebAssembly is in the page gzip-compressed, as base64.
const coreBinary = async () => {
  const packed = Uint8Array.from(atob($('core-binary').textContent), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
};
const core = await PlaneframeCore({ wasmBinary: await coreBinary() });
const Part = {
  console: 0, message: 1, output: 2, summary: 3, structure: 4, deformed: 5, moment: 6,
  shear: 7, axial: 8, reactions: 9, json: 10, report: 11, refusal: 13, units: 14, words: 15, diagramAxes: 18,
};
const utf8 = new TextDecoder('utf-8');
const partBytes = (k) => {
  const at = core._WorkbenchPart(k);
  return core.HEAPU8.slice(at, at + core._WorkbenchPartSize(k));
};
const partText = (k) => utf8.decode(partBytes(k));
// Calls one of the core's functions on bytes copied into its memory: its
// status.
const callWithBytes = (call, bytes) => {
  const at = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, at);
  const status = call(at, bytes.length) >>> 0;
  core._free(at);
  return status;
};
const runCore = (bytes) => {
  callWithBytes(core._WorkbenchRun, bytes);
  return JSON.parse(partText(Part.summary));
};
// The core's model calls (the generator, the conversion of a model file to
// input.dat) on a text: their status, message (why not) and the text part
// (the file they made, as bytes).
const ModelPart = { message: 0, summary: 1, json: 2, report: 3, figure: 4, text: 6, structureView: 7, figureAxes: 8 };
const modelPartBytes = (k) => {
  const at = core._WorkbenchModelPart(k);
  return core.HEAPU8.slice(at, at + core._WorkbenchModelPartSize(k));
};
const modelPartText = (k) => utf8.decode(modelPartBytes(k));
// (A text goes in as UTF-8; input.dat as its bytes.)
const modelCall = (call, text) => {
  const status = callWithBytes(call, typeof text === 'string' ? new TextEncoder().encode(text) : text);
  return { status, message: modelPartText(ModelPart.message), bytes: modelPartBytes(ModelPart.text) };
};
// A model file's text read and solved: the core's summary (status, message,
// place, counts, the names of the cases, combinations and envelopes).
const runModelCore = (text) => {
  callWithBytes(core._WorkbenchModelRun, new TextEncoder().encode(text));
  return JSON.parse(modelPartText(ModelPart.summary));
};
// One figure of the model last run (WorkbenchModelFigure): its SVG, or ''
// when the model has none such.
const modelFigure = (kind, of, index) => (core._WorkbenchModelFigure(kind, of, index) ? modelPartText(ModelPart.figure) : '');
// N, V, M at the fraction t of member m, x and L: of the input.dat run,
// or of a model file's case or combination on show (none on an envelope).
const sectionForces = (m, t) => {
  const at = state.kind === 'model' ? core._WorkbenchModelSectionForces(resultOf.of, resultOf.index, m, t)
    : core._WorkbenchSectionForces(m, t);
  if (!at) return null;
  const [N, V, M, x, L] = core.HEAPF64.subarray(at / 8, at / 8 + 5);
  return { N, V, M, x, L };
};

// The units the page shows forces in (the page's choice, tf or kN): their
// names and their factor from the tf of input.dat, as the core has them.
const shownUnits = () => JSON.parse(partText(Part.units));
