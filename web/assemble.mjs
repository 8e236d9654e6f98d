// Assembles planeframe-workbench.html: the template web/workbench.html with
// its style, the core (emscripten's script, and its WebAssembly beside it
// compressed), the page's script (the files of web/workbench/, in the order below, as one
// script) and the bundled examples inlined, and a Content-Security-
// Policy that admits exactly these inline blocks (by their SHA-256) and
// nothing from anywhere else.
//
//   node assemble.mjs <source folder> <core script> <output page>
//
// The figures' style is the report's own, asked of the core itself, so that
// the page draws with report.html's look.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [sourceDir, coreScript, outputPage] = process.argv.slice(2);
if (!outputPage) {
  console.error('usage: node assemble.mjs <source folder> <core script> <output page>');
  process.exit(2);
}
const web = join(sourceDir, 'web');
const read = (name) => readFileSync(join(web, name), 'utf8');

// The WebAssembly inside emscripten's script (a data: URL) is taken out and
// goes into the page gzip-compressed, 44 % of its size; the page
// decompresses it with the browser's own DecompressionStream and hands it
// to the script, which then neither decodes nor fetches a file of its own
// (the page's policy refuses every fetch).
const coreSource = readFileSync(coreScript, 'utf8');
const inlineBinary = /wasmBinaryFile="data:application\/octet-stream;base64,([A-Za-z0-9+/=]*)"/;
const inlined = coreSource.match(inlineBinary);
const unfetched = 'function getBinaryPromise(){if(!wasmBinary&&';
if (!inlined || coreSource.split(inlineBinary).length !== 3 || !coreSource.includes(unfetched)) {
  throw new Error('the core script does not hold its WebAssembly as expected: check assemble.mjs');
}
const coreText = coreSource.replace(inlineBinary, 'wasmBinaryFile=""');
const coreBinary = gzipSync(Buffer.from(inlined[1], 'base64'), { level: 9 }).toString('base64');
const require = createRequire(import.meta.url);
const createCore = require(coreScript);
const core = await createCore();
const figureStylePart = 12;
const figureStyle = Buffer.from(
  core.HEAPU8.subarray(core._WorkbenchPart(figureStylePart),
    core._WorkbenchPart(figureStylePart) + core._WorkbenchPartSize(figureStylePart))).toString('utf8');
if (!figureStyle.includes('svg ')) throw new Error('the core gave no figure style');
// The model file's figures have the model report's style (hinges, springs,
// settlements, envelopes): its rules that differ from the legacy report's
// apply to a model file's figures only.
const modelFigureStylePart = 5;
const modelFigureStyle = Buffer.from(
  core.HEAPU8.subarray(core._WorkbenchModelPart(modelFigureStylePart),
    core._WorkbenchModelPart(modelFigureStylePart) + core._WorkbenchModelPartSize(modelFigureStylePart))).toString('utf8');
if (!modelFigureStyle.includes('svg ')) throw new Error('the core gave no figure style for the model file');
const legacyRules = new Set(figureStyle.split('\n'));
const modelOnlyRules = modelFigureStyle.split('\n').filter((rule) => rule && !legacyRules.has(rule)).join('\n');

// The examples, in folder order, as the bytes of their input.dat.
const examplesDir = join(sourceDir, 'examples');
const examples = readdirSync(examplesDir, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && existsSync(join(examplesDir, entry.name, 'input.dat')))
  .map((entry) => entry.name)
  .sort()
  .map((name) => ({ name, input: readFileSync(join(examplesDir, name, 'input.dat')).toString('base64') }));
// And the model files of examples/models, after them, as their UTF-8 text.
const modelsDir = join(examplesDir, 'models');
if (existsSync(modelsDir)) {
  examples.push(...readdirSync(modelsDir, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && existsSync(join(modelsDir, entry.name, 'model.json')))
    .map((entry) => entry.name)
    .sort()
    .map((name) => ({ name: `models/${name}`, model: readFileSync(join(modelsDir, name, 'model.json')).toString('base64') })));
}

// The figure rules apply to the figures of the page and, written into a
// saved SVG, to that file alone.
const style = read('workbench.css') + '\n' + figureStyle.replace(/^svg /gm, '.figure svg ') + '\n' +
  modelOnlyRules.replace(/^svg([ .])/gm, 'body[data-kind="model"] .figure svg$1') + '\n';
// The page's script, one file per concern. They share one scope, each
// using what the ones before it define, and run in this order once the core
// is loaded.
const scriptParts = [
  'storage.js',      // what the page keeps in the browser
  'words.js',        // the page's words in each language
  'page.js',         // helpers for the page's elements
  'core_bridge.js',  // planeframe's core: input.dat in, its parts out
  'codec.js',        // input.dat's bytes and fixed columns
  'model.js',        // the model's text and its history
  'notices.js',      // notices about what is kept
  'results.js',      // the run on every edit, the figure and the result tables
  'tables.js',       // the model as tables
  'text_view.js',    // the model as text
  'figure.js',       // pointing at the figure, saving it
  'generator.js',    // the regular frame generator's dialog
  'drawing_edits.js',  // the canvas's edits as operations on the document
  'canvas_editor.js',  // drawing on the structure's figure: events, selection, grid, toolbar
  'section_calculator.js',  // a member's A, I and E from its section's shape and material
  'model_document.js',  // the model file as the document: its JSON edited, opened, converted
  'model_results.js',   // the model file's run: a case, combination or envelope chosen and shown
  'model_tables.js',    // the model file as tables: supports, hinges, load cases, combinations
  'model_drawing.js',   // the canvas's edits as operations on the model file
  'model_row_tools.js', // the model tables' duplicate, fill down and paste
  'pinch_zoom.js',   // two fingers zooming the figure
  'member_view.js',  // one member on its own; numbers on every figure
  'drift_table.js',  // the storey drift angles
  'main.js',         // switches, events and the start
];
const script = [
  '// The workbench\'s script: moves the bytes of input.dat between the user,',
  '// the tables, the text and planeframe\'s core (WebAssembly), and puts what the',
  '// core returns on the page (or a model file\'s JSON text). Every number and',
  '// every drawing comes from the core; this script only cuts lines into their',
  '// fixed columns and back, and edits the model file\'s JSON.',
  "'use strict';",
  '(async () => {',
  ...scriptParts.map((name) => `// ${name}\n${read(join('workbench', name))}`),
  '})();',
  '',
].join('\n');
// A script block must not close early: "</" never appears inside one.
const safeScript = (text) => text.replace(/<\//g, '<\\/');
const coreBlock = safeScript(coreText);
const appBlock = safeScript(script);
const sha = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const csp = [
  "default-src 'none'",
  `script-src ${sha(coreBlock)} ${sha(appBlock)} 'wasm-unsafe-eval'`,
  `style-src ${sha(style)}`,
  'img-src data: blob:',
  "connect-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const page = read('workbench.html')
  .replace('@CSP@', () => csp)
  .replace('@VERSION@', () => core.UTF8ToString ? JSON.parse(summaryOf(core)).version : '')
  .replace('@STYLE@', () => style)
  .replace('@FIGURE_STYLE@', () => escapeText(figureStyle))
  .replace('@MODEL_FIGURE_STYLE@', () => escapeText(modelFigureStyle))
  .replace('@EXAMPLES@', () => safeScript(JSON.stringify(examples)))
  .replace('@CORE_BINARY@', () => coreBinary)
  .replace('@CORE@', () => coreBlock)
  .replace('@SCRIPT@', () => appBlock);
writeFileSync(outputPage, page);

// The version, from a run of the core on an empty input.dat.
function summaryOf(c) {
  const pointer = c._malloc(1);
  c._WorkbenchRun(pointer, 0);
  c._free(pointer);
  const at = c._WorkbenchPart(3);
  return Buffer.from(c.HEAPU8.subarray(at, at + c._WorkbenchPartSize(3))).toString('utf8');
}
