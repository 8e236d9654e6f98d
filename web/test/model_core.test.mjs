// The workbench core's model calls under Node.js (web/test/model_core.mjs)
// against the native planeframe-report: for every example model and the
// generator's 1,000-node frame, results.json byte for byte and the figures
// as the native report page draws them; the conversions as --convert makes
// them; the refusals with their places; the legacy run left as it was by
// a conversion. Without PLANEFRAME_NATIVE_REPORT (a native build's
// planeframe-report) the comparisons are skipped, with that reason.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Figure, loadModelCore, ModelPart, Of, ThousandNodeFrame } from './model_core.mjs';

const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const native = process.env.PLANEFRAME_NATIVE_REPORT;
const noNative = native && existsSync(native) ? false
  : `no native planeframe-report at "${native ?? ''}" (PLANEFRAME_NATIVE_REPORT)`;

const examples = [
  ...readdirSync(join(sourceDir, 'examples', 'models')).map((name) => join('examples', 'models', name)),
  ...readdirSync(join(sourceDir, 'examples')).filter((name) => name !== 'models').map((name) => join('examples', name)),
].filter((folder) => existsSync(join(sourceDir, folder, 'model.json')));

let m;
before(async () => { m = await loadModelCore(process.env.PLANEFRAME_CORE_JS); });
const folders = [];
after(() => { for (const f of folders) rmSync(f, { recursive: true, force: true }); });

// The native program on files of a fresh folder: its status, output and
// the files it left there.
function runNative(args, files) {
  const folder = mkdtempSync(join(tmpdir(), 'planeframe-model-core-'));
  folders.push(folder);
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
  const run = spawnSync(native, args, { cwd: folder, env: { ...process.env, LANG: 'C', LC_ALL: 'C' } });
  const read = (name) => (existsSync(join(folder, name)) ? readFileSync(join(folder, name)) : null);
  return { status: run.status, stderr: run.stderr.toString(), read, folder };
}

// The figures of case 0 (and of the first envelope) that the native page
// shows; a page of a large model shows the structure alone.
const allFigures = [Figure.structure, Figure.loads, Figure.M, Figure.deformed, Figure.reactions];
function expectSameResults(text, units = 0, figures = allFigures) {
  m.setOptions(false, units);
  assert.equal(m.run(text), 0, m.partText(ModelPart.message));
  const wasm = m.partBytes(ModelPart.resultsJson);
  const unitArgs = units === 0 ? [] : ['--units', units === 1 ? 'tf' : 'kN'];
  const run = runNative(['--lang', 'en', ...unitArgs, 'model.json'], { 'model.json': text });
  assert.equal(run.status, 0, run.stderr);
  assert.ok(wasm.length > 0);
  assert.ok(Buffer.from(wasm).equals(run.read('results.json')), 'results.json differs from the native one');
  // The figures are the native page's own, to the byte.
  const html = run.read('report.html').toString();
  for (const kind of figures) {
    const svg = m.figure(kind, Of.case, 0);
    assert.ok(svg?.startsWith('<svg'), `figure ${kind}`);
    assert.ok(html.includes(svg), `figure ${kind} is not the native page's`);
  }
  assert.ok(html.includes(m.partText(ModelPart.figureStyle)), 'the figures\' style is not the native page\'s');
  const { envelopes } = m.summary();
  if (envelopes.length > 0 && figures === allFigures) assert.ok(html.includes(m.figure(Figure.M, Of.envelope, 0)));
}

describe('the same results as the native planeframe-report', { skip: noNative }, () => {
  for (const folder of examples) {
    test(folder, () => expectSameResults(readFileSync(join(sourceDir, folder, 'model.json'))));
  }
  test('an example in kN and in tf', () => {
    const text = readFileSync(join(sourceDir, 'examples', 'models', 'portal-cases-combinations-envelope', 'model.json'));
    expectSameResults(text, 2);
    expectSameResults(text, 1);
  });
  test('the generated frame of 1,000 nodes', () => {
    assert.equal(m.generate(ThousandNodeFrame), 0, m.partText(ModelPart.message));
    const text = m.partText(ModelPart.text);
    assert.equal(m.run(text), 0);
    assert.deepEqual([m.summary().nodeCount, m.summary().memberCount], [1000, 1911]);
    expectSameResults(text, 0, [Figure.structure]);
  });
});

describe('conversions as planeframe-report --convert makes them', { skip: noNative }, () => {
  for (const name of ['portal-frame', 'gable-frame', 'continuous-beam']) {
    test(`${name}: input.dat to a model file and back`, () => {
      const input = readFileSync(join(sourceDir, 'examples', name, 'input.dat'));
      assert.equal(m.fromInputDat(input), 0, m.partText(ModelPart.message));
      const model = m.partBytes(ModelPart.text);
      const there = runNative(['--convert', 'input.dat', 'model.json'], { 'input.dat': input });
      assert.equal(there.status, 0, there.stderr);
      assert.ok(Buffer.from(model).equals(there.read('model.json')));
      assert.equal(m.toInputDat(model), 0, m.partText(ModelPart.message));
      const back = runNative(['--convert', 'model.json', 'input.dat'], { 'model.json': model });
      assert.equal(back.status, 0, back.stderr);
      assert.ok(Buffer.from(m.partBytes(ModelPart.text)).equals(back.read('input.dat')));
    });
  }
  test('a model without the legacy titles: its own title, as --convert writes it', () => {
    const text = readFileSync(join(sourceDir, 'examples', 'portal-frame', 'model.json'), 'utf8');
    const model = Buffer.from(text.replace(/,\n  "legacy": \{[^}]*\}/, ''));
    assert.ok(!model.toString().includes('"legacy"'));
    assert.equal(m.toInputDat(model), 0, m.partText(ModelPart.message));
    const back = runNative(['--convert', 'model.json', 'input.dat'], { 'model.json': model });
    assert.equal(back.status, 0, back.stderr);
    assert.ok(Buffer.from(m.partBytes(ModelPart.text)).equals(back.read('input.dat')));
  });
  test('a model that input.dat cannot hold: every reason', () => {
    const model = readFileSync(join(sourceDir, 'examples', 'models', 'three-hinged-portal', 'model.json'));
    assert.equal(m.toInputDat(model), 4);
    const run = runNative(['--convert', 'model.json', 'input.dat'], { 'model.json': model });
    assert.equal(run.status, 4);
    const reasons = run.stderr.split('\n').filter((line) => line.startsWith('  ')).map((line) => `${line.slice(2)}\n`);
    assert.ok(reasons.length > 0);
    assert.equal(m.partText(ModelPart.message), reasons.join(''));
    assert.equal(m.partText(ModelPart.text), '');
  });
  test('an input.dat that planeframe refuses: its status and message', () => {
    const input = Buffer.from('         x\r\n');
    const status = m.fromInputDat(input);
    const run = runNative(['--convert', 'input.dat', 'model.json'], { 'input.dat': input });
    assert.equal(status & 0xff, run.status);
    // The core's memory files are in the folder /planeframe.
    assert.equal(m.partText(ModelPart.message), run.stderr.replaceAll(run.folder, '/planeframe'));
  });
});

describe('refusals', () => {
  const golden = (name, file) => readFileSync(join(sourceDir, 'tests', 'report_golden', name, file));
  test('a model file refused: the message and its place', () => {
    assert.equal(m.run(golden('model-refused-unknown-key', 'model.json')), 3);
    assert.equal(m.partText(ModelPart.message), 'loadCases[0]: unknown key "nodalLoad"');
    assert.equal(m.summary().place, 'loadCases[0]');
    assert.equal(m.partText(ModelPart.resultsJson), '');
    assert.equal(m.figure(Figure.structure), null);
  });
  test('a mechanism: its message, its page and its structure, no results', () => {
    assert.equal(m.run(golden('model-mechanism', 'model.json')), 110);
    const expected = golden('model-mechanism', 'expected-stderr').toString();
    assert.equal(`planeframe-report: model.json: ${m.partText(ModelPart.message)}\n`, expected);
    assert.deepEqual([m.summary().mechanismNode, m.summary().mechanismFreedom], [3, 3]);
    assert.equal(m.partText(ModelPart.resultsJson), '');
    assert.ok(m.partText(ModelPart.reportPage).includes('<svg'));
    assert.ok(m.figure(Figure.structure).includes('unstable'));
    assert.equal(m.figure(Figure.M, Of.case, 0), null);
  });
  test('generator parameters refused, each named', () => {
    const cases = [
      [{ ...ThousandNodeFrame, bays: 0 }, 'bays: expected a whole number from 1 to 100000'],
      [{ ...ThousandNodeFrame, spans: [6, 'x'] }, 'spans[1]: expected a number'],
      [{ ...ThousandNodeFrame, spans: [6, 5] }, 'spans: expected 1 or 24 values, one for each bay, not 2'],
      [{ ...ThousandNodeFrame, base: 'roller' }, 'base: expected "fixed" or "pinned"'],
      [{ ...ThousandNodeFrame, beam: { name: 'B', A: 1, I: 1 } }, 'beam.E: missing'],
      [{ ...ThousandNodeFrame, bays: 999, storeys: 999 }, 'a frame of at most 100000 nodes: (bays + 1) x (storeys + 1)'],
      [{ ...ThousandNodeFrame, beamLoad: 0, floorLoad: 0 }, 'a model needs a load case: give a beam load or a floor load'],
    ];
    for (const [parameters, message] of cases) {
      assert.equal(m.generate(parameters), 3);
      assert.equal(m.partText(ModelPart.message), message);
      assert.equal(m.partText(ModelPart.text), '');
    }
  });
});

test('a conversion of input.dat leaves the legacy run as it was', () => {
  const { core } = m;
  const ResultsJsonPart = 10;  // workbench.cpp's
  const input = readFileSync(join(sourceDir, 'examples', 'portal-frame', 'input.dat'));
  const at = core._malloc(input.length);
  core.HEAPU8.set(input, at);
  assert.equal(core._WorkbenchRun(at, input.length), 0);
  core._free(at);
  const legacyJson = () => {
    const p = core._WorkbenchPart(ResultsJsonPart);
    return Buffer.from(core.HEAPU8.slice(p, p + core._WorkbenchPartSize(ResultsJsonPart)));
  };
  core._WorkbenchSetOptions(0, 0);
  const before = legacyJson();
  assert.equal(m.fromInputDat(readFileSync(join(sourceDir, 'examples', 'gable-frame', 'input.dat'))), 0);
  core._WorkbenchSetOptions(0, 0);  // made again from the store
  assert.ok(before.length > 0);
  assert.ok(legacyJson().equals(before));
});
