// The model calls of the workbench's core (src/programs/workbench_model.cpp)
// under Node.js, for its test and its benchmark: bytes in, the status and
// the parts out. Loads build-web/planeframe_workbench_core.js.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

export const ModelPart = {
  message: 0, summary: 1, resultsJson: 2, reportPage: 3, figure: 4, figureStyle: 5, text: 6,
};
export const Figure = { structure: 0, loads: 1, deformed: 2, M: 3, V: 4, N: 5, reactions: 6 };
export const Of = { case: 0, combination: 1, envelope: 2 };

export async function loadModelCore(corePath) {
  const PlaneframeCore = createRequire(import.meta.url)(resolve(corePath));
  const core = await PlaneframeCore();
  const utf8 = new TextDecoder('utf-8');
  const encoder = new TextEncoder();
  // A call of the core on the bytes of a text (a string is sent as UTF-8).
  const withBytes = (call, data) => {
    const bytes = typeof data === 'string' ? encoder.encode(data) : data;
    const at = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, at);
    const status = call(at, bytes.length);
    core._free(at);
    return status >>> 0;
  };
  const partBytes = (part) => {
    const at = core._WorkbenchModelPart(part);
    return core.HEAPU8.slice(at, at + core._WorkbenchModelPartSize(part));
  };
  const partText = (part) => utf8.decode(partBytes(part));
  return {
    core,
    partBytes,
    partText,
    summary: () => JSON.parse(partText(ModelPart.summary)),
    run: (text) => withBytes(core._WorkbenchModelRun, text),
    setOptions: (japanese, units) => core._WorkbenchModelSetOptions(japanese ? 1 : 0, units),
    figure: (kind, of = 0, index = 0) =>
      (core._WorkbenchModelFigure(kind, of, index) ? partText(ModelPart.figure) : null),
    generate: (parameters) => withBytes(core._WorkbenchGenerateFrame, JSON.stringify(parameters)),
    toInputDat: (text) => withBytes(core._WorkbenchModelToInputDat, text),
    fromInputDat: (bytes) => withBytes(core._WorkbenchInputDatToModel, bytes),
  };
}

// The generator's frame of 1,000 nodes: 24 bays x 39 storeys (25 x 40
// nodes, 1,911 members), with a load on the beams and at the floors.
export const ThousandNodeFrame = {
  bays: 24, storeys: 39, spans: [6], heights: [3.5], base: 'fixed',
  units: { force: 'kN', length: 'm' },
  column: { name: 'H-400x400', A: 0.0219, I: 6.66e-4, E: 2.05e8 },
  beam: { name: 'H-500x200', A: 0.0114, I: 4.78e-4, E: 2.05e8 },
  beamLoad: -24, floorLoad: 15,
};
