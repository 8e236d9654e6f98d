// The workbench page on a model file, in headless chromium, used as a user
// would: model files opened, made new and converted from input.dat; their
// tables edited (supports, hinges, load cases with every load,
// combinations, envelopes); a case, combination or envelope chosen; the
// files saved. Where a native planeframe-report is given
// (PLANEFRAME_NATIVE_REPORT), what the page saves and draws is compared
// with what it writes for the same file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage, watchPage } from './browser.mjs';

const pagePath = process.env.PLANEFRAME_WORKBENCH_PAGE;
const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const nativeReport = process.env.PLANEFRAME_NATIVE_REPORT;
const haveNative = !!nativeReport && existsSync(nativeReport);
const pageUrl = pathToFileURL(pagePath).href;
const modelsDir = join(sourceDir, 'examples', 'models');
const exampleModels = readdirSync(modelsDir).filter((name) => existsSync(join(modelsDir, name, 'model.json'))).sort();
const modelOf = (name) => readFileSync(join(modelsDir, name, 'model.json'));

const problems = [];
const requests = [];
let browser;
let page;
before(async () => {
  browser = await openBrowser();
  browser.context.on('request', (request) => requests.push(request.url()));
  page = await openPage(browser.context, pageUrl);
  watchPage(page, problems);
});
after(async () => {
  await browser?.close();
});

// Opens a file through the chooser and waits until it is the document (a
// model file's text is the document as it is).
async function openFile(name, bytes) {
  await page.evaluate(() => { document.getElementById('file-name').textContent = ''; });
  await page.setInputFiles('#file-chooser', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), name);
}
const download = (buttonId) => downloadOf(page, () => page.click(`#${buttonId}`));
// The document's text, and the model it says.
const documentText = () => page.$eval('#input-text', (e) => e.value);
const documentModel = async () => JSON.parse(await documentText());
const field = (key) => page.locator(`#tables-view [data-key="${key}"]`);
const message = () => page.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
const resultTable = () => page.$eval('#results', (e) => e.textContent);
const choices = () => page.$$eval('#result-of option', (options) => options.map((o) => [o.value, o.textContent]));
const figureLabels = () => page.$$eval('#figure svg text', (texts) => texts.map((t) => t.textContent));
const enabledFigures = () => page.$$eval('[role="tab"][data-figure]', (tabs) => tabs.filter((t) => !t.disabled).map((t) => t.dataset.figure));

// planeframe-report on a model file, in a folder of its own: its
// results.json and report.html.
function nativeRun(text, units) {
  const dir = mkdtempSync(join(tmpdir(), 'planeframe-model-page-'));
  writeFileSync(join(dir, 'model.json'), text);
  execFileSync(nativeReport, [...(units ? ['--units', units] : []), join(dir, 'model.json')], { stdio: 'pipe' });
  return { json: readFileSync(join(dir, 'results.json')), report: readFileSync(join(dir, 'report.html'), 'utf8') };
}
// The labels of each figure of a section of report.html ("case-1",
// "combination-2", "envelope-1"), in the order the section draws them.
function nativeFigureLabels(report, section) {
  const start = report.indexOf(`<section id="${section}"`);
  const body = report.slice(start, report.indexOf('</section>', start));
  const decode = (t) => t.replace(/&#(\d+);/g, (_, n) => String.fromCharCode(Number(n)))
    .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
  return [...body.matchAll(/<svg[\s\S]*?<\/svg>/g)].map(([svg]) => [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => decode(m[1])));
}

describe('opening a model file', () => {
  test('every example model opened from a file runs, and its results.json is planeframe-report\'s byte for byte', { skip: !haveNative && 'no native planeframe-report' }, async () => {
    await page.selectOption('#units', 'kN');
    for (const name of exampleModels) {
      await openFile(`${name}.json`, modelOf(name));
      assert.equal(await message(), '', name);
      const saved = await download('save-json');
      assert.ok(saved.equals(nativeRun(modelOf(name), 'kN').json), `results.json of ${name}`);
      // The document is the file's own text, kept as it was written.
      assert.equal(await documentText(), modelOf(name).toString('utf8'));
    }
    await page.selectOption('#units', 'tf');
  });

  test('each case, combination and envelope has its own figures, drawn as planeframe-report draws them', { skip: !haveNative && 'no native planeframe-report' }, async () => {
    const name = 'portal-cases-combinations-envelope';
    await openFile('portal.json', modelOf(name));
    await page.selectOption('#units', 'kN');
    const native = nativeRun(modelOf(name), 'kN').report;
    assert.deepEqual((await choices()).map(([, text]) => text), ['D', 'L', 'W', 'D+L', 'D+W', 'ULS']);
    const sections = { 0: 'case', 1: 'combination', 2: 'envelope' };
    // The figures of a section of the report, in its order.
    const order = { 0: ['loads', 'deformed', 'moment', 'shear', 'axial', 'reactions'], 1: ['deformed', 'moment', 'shear', 'axial', 'reactions'],
      2: ['moment', 'shear', 'axial'] };
    for (const [value] of await choices()) {
      const [of, index] = value.split(':').map(Number);
      await page.selectOption('#result-of', value);
      await page.click('[data-figure="structure"]');
      assert.deepEqual(await enabledFigures(), ['structure', ...order[of]], value);
      const expected = nativeFigureLabels(native, `${sections[of]}-${index + 1}`);
      for (const [k, figure] of order[of].entries()) {
        await page.click(`[data-figure="${figure}"]`);
        assert.deepEqual(await figureLabels(), expected[k], `${value} ${figure}`);
      }
    }
    // The envelope has no end forces: its extremes, with the combination
    // that governs each.
    await page.selectOption('#result-of', '2:0');
    assert.equal(await page.$eval('[data-result="forces"]', (t) => t.disabled), true);
    assert.match(await resultTable(), /Envelope ULS: Member extremes.*D\+L/);
    await page.selectOption('#units', 'tf');
  });

  test('the results tables show the closed forms of the three-hinged portal, in the units chosen', async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    await page.selectOption('#units', 'kN');
    await page.click('[data-result="reactions"]');
    // H = wL²/(8h) = 20 kN inwards, V = wL/2 = 40 kN at each base.
    const rows = await page.$$eval('#results tr', (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
    assert.deepEqual(rows.slice(1), [['1', '20', '40', '0'], ['5', '-20', '40', '0']]);
    assert.deepEqual(rows[0], ['node', 'Ru (kN)', 'Rv (kN)', 'M (kN·m)']);
    await page.selectOption('#units', 'tf');
    assert.match(await resultTable(), /Ru \(tf\).*2\.03943/);
  });

  test('New model, an example model and input.dat converted open as model files; the kind is kept through a reload', async () => {
    // Drawing on the figure goes on in a document of its own kind: a model file ends input.dat's, and has Edit of its own.
    await page.selectOption('#examples', 'portal-frame');
    await page.click('#edit-figure');
    assert.equal(await page.$eval('#figure', (f) => f.classList.contains('editing')), true);
    await page.click('#new-model');
    assert.equal(await page.$eval('#figure', (f) => f.classList.contains('editing')), false);
    assert.equal(await page.$eval('#edit-figure', (b) => b.hidden), false);
    assert.equal(await page.$eval('body', (b) => b.dataset.kind), 'model');
    assert.equal((await documentModel()).format, 'planeframe-model');
    assert.equal(await message(), '');
    await page.selectOption('#examples', 'models/inclined-roller');
    assert.equal((await documentModel()).title, JSON.parse(modelOf('inclined-roller')).title);
    // An envelope on show leaves input.dat every figure and table.
    await page.selectOption('#examples', 'models/portal-cases-combinations-envelope');
    await page.selectOption('#result-of', { label: 'ULS' });
    // input.dat converted: the same frame, and the same numbers.
    await page.selectOption('#examples', 'portal-frame');
    assert.equal(await page.$eval('body', (b) => b.dataset.kind), 'inputDat');
    assert.deepEqual(await page.$$eval('[data-result]', (tabs) => tabs.filter((t) => t.disabled || t.hidden).length), 0);
    assert.deepEqual(await enabledFigures(), ['structure', 'deformed', 'moment', 'shear', 'axial', 'reactions']);
    await page.click('[data-result="forces"]');
    await page.click('#convert-model');
    const converted = await documentModel();
    assert.equal(converted.loadCases[0].name, 'input.dat');
    assert.equal(await page.$eval('#file-name', (e) => e.textContent), '● portal-frame/model.json');
    assert.deepEqual(await choices(), [['0:0', 'input.dat']]);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('body', (b) => b.dataset.kind), 'model');
    assert.deepEqual(await documentModel(), converted);
  });
});

describe('saving', () => {
  test('input.dat converted to a model file saves as input.dat byte for byte; the model file saves as its text', async () => {
    await openFile('input.dat', readFileSync(join(sourceDir, 'examples', 'portal-frame', 'input.dat')));
    const original = await download('save-input');
    await page.click('#convert-model');
    assert.equal(await page.$eval('#save-output', (b) => b.hidden), true);
    assert.ok((await download('save-input')).equals(original));
    const saved = await download('save-model');
    assert.equal(saved.toString('utf8'), await documentText());
    assert.equal(await page.$eval('#file-name', (e) => e.textContent), 'model.json');
  });

  test('an input.dat planeframe refuses is not converted: planeframe\'s message says why', async () => {
    await openFile('input.dat', readFileSync(join(sourceDir, 'tests', 'golden', 'member-joins-node-to-itself', 'input.dat')));
    await page.click('#convert-model');
    assert.equal(await page.$eval('body', (b) => b.dataset.kind), 'inputDat');
    const lines = await page.$$eval('#model-note > *', (e) => e.map((x) => x.textContent));
    assert.equal(lines[0], 'This input.dat cannot become a model file:');
    assert.match(lines[1], /joins node \d+ to itself/);
    await page.click('#model-note [data-dismiss]');
  });

  test('input.dat of a model it cannot hold: every reason, one a line, and nothing saved', async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    let downloads = 0;
    page.on('download', () => ++downloads);
    for (const [lang, heading] of [['en', /^input\.dat cannot hold this model/], ['ja', /^input\.dat にはこのモデルを書けません/]]) {
      await page.selectOption('#language', lang);
      await page.click('#save-input');
      const lines = await page.$$eval('#model-note > *', (e) => e.map((x) => x.textContent));
      assert.match(lines[0], heading);
      assert.ok(lines.some((l) => /^members\[1\]\.releases\.j: /.test(l)), lines.join('\n'));
      assert.ok(lines.includes('units.force: kN (input.dat is in tf)'), lines.join('\n'));
    }
    await page.waitForTimeout(300);
    assert.equal(downloads, 0);
    await page.selectOption('#language', 'en');
    await page.click('#model-note [data-dismiss]');
    assert.equal(await page.$eval('#model-note', (e) => e.hidden), true);
  });
});

describe('editing the model in its tables', () => {
  // The page shows forces in the models' own unit (kN): a force typed goes
  // into the file as typed (workbench_model_units.test.mjs types in another).
  before(() => page.selectOption('#units', 'kN'));
  after(() => page.selectOption('#units', 'tf'));
  test('a refusal names its place, marks its row and is said in both languages', async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    const cases = [
      // [language, field, value, the row marked, the words]
      ['en', 'members[1].i', '9', 'members[1]', /^members\[1\]\.i: node 9 does not exist \(the model has 5 nodes\)/],
      ['ja', 'members[1].i', '9', 'members[1]', /^部材 2, i: 節点 9 はありません \(節点は 5 個です\).*members\[1\]\.i: node 9 does not exist/],
      ['ja', 'sections[0].I', '0', 'sections[0]', /^断面 1, I: 0 より大きい数値が必要です.*sections\[0\]\.I: expected a number above 0/],
      ['ja', 'members[2].j', '3', 'members[2]', /^部材 3, j: 部材が節点 3 をそれ自身と結んでいます.*members\[2\]\.j: the member joins node 3 to itself/],
      // A fault without words of its own: the place in words, and the core's line.
      ['ja', 'loadCases[0].memberLoads[0].to', '0', 'loadCases[0].memberLoads[0]', /^荷重ケース 1, 部材荷重 1, to: planeframe はこのモデルファイルを受け付けません.*loadCases\[0\]\.memberLoads\[0\]\.to: /],
    ];
    for (const [lang, key, value, row, words] of cases) {
      await openFile(`three-hinged-${key}.json`, modelOf('three-hinged-portal'));
      await page.selectOption('#language', lang);
      await field(key).fill(value);
      assert.match(await message(), words, `${lang} ${key}`);
      assert.equal(await page.$eval('#tables-view tr.refused', (tr) => tr.dataset.place), row);
      assert.match(await page.$eval('#tables-view tr.refusal-row', (tr) => tr.textContent), words);
    }
    await page.selectOption('#language', 'en');
    // The figure keeps the last model that ran, greyed.
    assert.equal(await page.$eval('#figure', (f) => f.classList.contains('stale')), true);
    await page.click('#undo');
    assert.equal(await message(), '');
  });

  test('nodes, supports, materials, sections and members: each edit goes into the file, one undo step each', async () => {
    await page.click('#new-model');
    const node2 = (m) => m.nodes[1];
    const cases = [
      // [what, action, what the file then says]
      ['a coordinate', () => field('nodes[1].x').fill('8'), (m) => assert.equal(node2(m).x, 8)],
      ['a full-width number', () => field('nodes[1].x').fill('７．５'), (m) => assert.equal(node2(m).x, 7.5)],
      ['a spring', () => page.selectOption('[data-key="nodes[1].support.v"]', 'spring'), (m) => assert.deepEqual(node2(m).support, { v: { spring: 1000 } })],
      ['its stiffness', () => field('nodes[1].support.v.spring').fill('2000'), (m) => assert.deepEqual(node2(m).support, { v: { spring: 2000 } })],
      ['a roller', () => page.selectOption('[data-key="nodes[1].support.v"]', 'fixed'), (m) => assert.deepEqual(node2(m).support, { v: 'fixed' })],
      ['inclined', () => field('nodes[1].support.angle').fill('30'), (m) => assert.deepEqual(node2(m).support, { angle: 30, v: 'fixed' })],
      ['a material\'s alpha', () => field('materials[0].alpha').fill('1.2e-5'), (m) => assert.equal(m.materials[0].alpha, 1.2e-5)],
      ['a section renamed: its members follow', () => field('sections[0].name').fill('H-400'), (m) => assert.equal(m.members[0].section, 'H-400')],
      // (On a roller, a hinge at the beam's end leaves it free to turn.)
      ['a hinge at end j', () => page.check('[data-key="members[0].releases.j"]'), (m) => assert.deepEqual(m.members[0].releases, { j: 'hinge' }),
        /^the structure is unstable .*no stiffness against r \(rotation\) at node 2/],
      ['and no hinge', () => page.uncheck('[data-key="members[0].releases.j"]'), (m) => assert.equal(m.members[0].releases, undefined)],
      ['a node added, beside the others and held', () => page.click('[data-section="nodes"] [data-model-add]'),
        (m) => assert.deepEqual(m.nodes[2], { x: 8.5, y: 0, support: { u: 'fixed', v: 'fixed', r: 'fixed' } })],
      ['a member added, to the new node, its first field focused', () => page.click('[data-section="members"] [data-model-add]'),
        async (m) => {
          assert.deepEqual(m.members[1], { i: 2, j: 3, section: 'H-400', material: 'steel' });
          assert.equal(await page.evaluate(() => document.activeElement.dataset.key), 'members[1].i');
        }],
    ];
    for (const [what, action, check, refused = /^$/] of cases) {
      const before = await documentText();
      await action();
      const after = await documentText();
      assert.notEqual(after, before, what);
      await check(await documentModel());
      assert.match(await message(), refused, what);
      await page.click('#undo');
      assert.equal(await documentText(), before, `${what}: undone in one step`);
      await page.click('#redo');
      assert.equal(await documentText(), after, `${what}: redone`);
    }
    // A node taken out takes its members with it; later numbers move down.
    await page.click('[data-section="nodes"] tr[data-place="nodes[0]"] [data-model-remove]');
    assert.deepEqual((await documentModel()).members, [{ i: 1, j: 2, section: 'H-400', material: 'steel' }]);
    // A value that is no number stays in its field, marked, and the file keeps the last that was.
    const before = await documentText();
    await field('nodes[0].y').fill('4,5');
    assert.equal(await documentText(), before);
    assert.equal(await field('nodes[0].y').evaluate((e) => e.classList.contains('invalid')), true);
  });
});

describe('load cases, combinations and envelopes', () => {
  // The page shows forces in the models' own unit (kN): a force typed goes
  // into the file as typed (workbench_model_units.test.mjs types in another).
  before(() => page.selectOption('#units', 'kN'));
  after(() => page.selectOption('#units', 'tf'));
  test('load cases are tabs; each kind of load goes into the case on show', async () => {
    await openFile('portal.json', modelOf('portal-cases-combinations-envelope'));
    const tabs = () => page.$$eval('#tables-view [data-model-case]', (t) => t.map((x) => [x.textContent, x.getAttribute('aria-selected')]));
    assert.deepEqual(await tabs(), [['D', 'true'], ['L', 'false'], ['W', 'false']]);
    await page.click('#tables-view [data-model-case="2"]');
    assert.equal(await field('loadCases[2].nodalLoads[0].fx').inputValue(), '15');
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await tabs(), [['D', 'false'], ['L', 'true'], ['W', 'false']]);
    await page.click('[data-section="loadCases"] > h3 [data-model-add]');
    assert.deepEqual((await tabs()).at(-1), ['LC4', 'true']);
    const added = (m) => m.loadCases[3];
    const load = (m) => added(m).memberLoads[0];
    const cases = [
      ['its name: the combinations follow', () => field('loadCases[3].name').fill('T'), (m) => assert.equal(added(m).name, 'T')],
      ['its kind', () => page.selectOption('[data-key="loadCases[3].kind"]', 'snow'), (m) => assert.equal(added(m).kind, 'snow')],
      ['self-weight', async () => {
        await field('materials[0].unitWeight').fill('77');
        await field('loadCases[3].selfWeight').fill('1');
      }, (m) => assert.equal(added(m).selfWeight, 1)],
      ['a nodal load', async () => {
        await page.click('[data-section="nodalLoads"] [data-model-add]');
        await field('loadCases[3].nodalLoads[0].node').fill('3');
        await field('loadCases[3].nodalLoads[0].m').fill('5');
      }, (m) => assert.deepEqual(added(m).nodalLoads, [{ node: 3, m: 5 }])],
      ['a uniform member load', () => page.click('[data-section="memberLoads"] [data-model-add]'),
        (m) => assert.deepEqual(load(m), { member: 1, type: 'distributed', direction: 'globalY', w: -10 })],
      ['partial', () => field('loadCases[3].memberLoads[0].to').fill('2'), (m) => assert.equal(load(m).to, 2)],
      ['trapezoidal', async () => {
        await page.selectOption('[data-key="loadCases[3].memberLoads[0]"]', 'trapezoidal');
        await field('loadCases[3].memberLoads[0].wEnd').fill('-20');
      }, (m) => assert.deepEqual(load(m), { member: 1, type: 'distributed', direction: 'globalY', wStart: -10, wEnd: -20, to: 2 })],
      ['projected', () => page.check('[data-key="loadCases[3].memberLoads[0].projected"]'), (m) => assert.equal(load(m).projected, true)],
      ['along the member\'s axes', async () => {
        await page.uncheck('[data-key="loadCases[3].memberLoads[0].projected"]');
        await page.selectOption('[data-key="loadCases[3].memberLoads[0].direction"]', 'localY');
      }, (m) => assert.equal(load(m).direction, 'localY')],
      ['a point force', async () => {
        await page.selectOption('[data-key="loadCases[3].memberLoads[0]"]', 'point');
        await field('loadCases[3].memberLoads[0].at').fill('1.5');
      }, (m) => assert.deepEqual(load(m), { member: 1, type: 'point', at: 1.5, direction: 'localY', value: -10 })],
      ['a point moment', () => page.selectOption('[data-key="loadCases[3].memberLoads[0]"]', 'moment'),
        (m) => assert.deepEqual(load(m), { member: 1, type: 'moment', at: 1.5, value: -10 })],
      ['a temperature gradient', async () => {
        await field('sections[0].depth').fill('0.3');
        await field('materials[0].alpha').fill('1.2e-5');
        await page.click('[data-section="temperatureLoads"] [data-model-add]');
        await field('loadCases[3].temperatureLoads[0].gradient').fill('20');
      }, (m) => assert.deepEqual(added(m).temperatureLoads, [{ member: 1, gradient: 20 }])],
      ['a settlement', async () => {
        await page.click('[data-section="settlements"] [data-model-add]');
        await field('loadCases[3].settlements[0].v').fill('-0.01');
      }, (m) => assert.deepEqual(added(m).settlements, [{ node: 1, v: -0.01 }])],
    ];
    for (const [what, action, check] of cases) {
      await action();
      check(await documentModel());
      assert.equal(await message(), '', `${what}: ${await message()}`);
    }
    // The case is one of the results to choose, and its loads are drawn.
    assert.ok((await choices()).some(([, name]) => name === 'T'));
    await page.selectOption('#result-of', { label: 'T' });
    await page.click('[data-figure="loads"]');
    assert.ok((await figureLabels()).length > 0);
    // A load outside its member is refused at its place, on its case's tab.
    await field('loadCases[3].memberLoads[0].at').fill('9');
    assert.match(await message(), /^loadCases\[3\]\.memberLoads\[0\]\.at: 9(\.0)? is outside member 1/);
    assert.equal(await page.$eval('#tables-view [data-model-case="3"]', (t) => t.classList.contains('refused')), true);
    assert.equal(await page.$eval('#tables-view tr.refused', (tr) => tr.dataset.place), 'loadCases[3].memberLoads[0]');
  });

  test('a member or a case taken out takes what refers to it, and later members are numbered down', async () => {
    await openFile('portal-remove.json', modelOf('portal-cases-combinations-envelope'));
    await page.click('[data-section="members"] tr[data-place="members[0]"] [data-model-remove]');
    let model = await documentModel();
    assert.deepEqual(model.members.map((m) => [m.i, m.j]), [[2, 3], [4, 3]]);
    assert.deepEqual(model.loadCases.map((c) => (c.memberLoads ?? []).map((l) => l.member)), [[1], [1], []]);
    await page.click('#tables-view [data-model-case="2"]');
    await page.click('.case-row [data-model-remove]');
    model = await documentModel();
    assert.deepEqual(model.loadCases.map((c) => c.name), ['D', 'L']);
    assert.deepEqual(model.combinations.map((c) => c.factors), [{ D: 1.2, L: 1.6 }, { D: 1 }]);
    assert.equal(await message(), '');
  });

  test('combinations with their factors and envelopes of them are edited in their tables and shown as results', async () => {
    await openFile('portal.json', modelOf('portal-cases-combinations-envelope'));
    await page.click('[data-section="combinations"] [data-model-add]');
    await field('combinations[2].factors.W').fill('1.5');
    await field('combinations[2].factors.D').fill('0.9');
    let model = await documentModel();
    assert.deepEqual(model.combinations[2], { name: 'C3', factors: { D: 0.9, W: 1.5 } });
    // A factor left empty takes the case out of the combination.
    await field('combinations[2].factors.D').fill('');
    assert.deepEqual((await documentModel()).combinations[2].factors, { W: 1.5 });
    await page.check('[data-key="envelopes[0].combinations"][data-name="C3"]');
    assert.deepEqual((await documentModel()).envelopes[0].combinations, ['D+L', 'D+W', 'C3']);
    await page.uncheck('[data-key="envelopes[0].combinations"][data-name="D+W"]');
    assert.deepEqual((await documentModel()).envelopes[0].combinations, ['D+L', 'C3']);
    // A combination renamed: the envelope follows; one taken out leaves it.
    await field('combinations[2].name').fill('0.9D+1.5W');
    assert.deepEqual((await documentModel()).envelopes[0].combinations, ['D+L', '0.9D+1.5W']);
    await page.click('[data-section="envelopes"] [data-model-add]');
    model = await documentModel();
    assert.deepEqual(model.envelopes[1], { name: 'E2', combinations: ['D+L', 'D+W', '0.9D+1.5W'] });
    assert.deepEqual((await choices()).map(([, text]) => text), ['D', 'L', 'W', 'D+L', 'D+W', '0.9D+1.5W', 'ULS', 'E2']);
    await page.selectOption('#result-of', { label: '0.9D+1.5W' });
    await page.click('[data-figure="moment"]');
    const combined = await figureLabels();
    await page.click('[data-section="combinations"] tr[data-place="combinations[0]"] [data-model-remove]');
    assert.deepEqual((await documentModel()).envelopes.map((e) => e.combinations), [['0.9D+1.5W'], ['D+W', '0.9D+1.5W']]);
    // The choice follows its combination by name.
    assert.equal(await page.$eval('#result-of', (s) => s.selectedOptions[0].textContent), '0.9D+1.5W');
    assert.deepEqual(await figureLabels(), combined);
  });
});

describe('the generator', () => {
  test('a frame input.dat cannot hold opens as a model file, said in the dialog in the page\'s language', async () => {
    const cases = [
      ['ja', /^input\.dat は節点 100・部材 100 までです: この骨組はモデルファイルとして開きます。\n.*\d/],
      ['en', /^input\.dat holds at most 100 nodes and 100 members: this frame opens as a model file\.\n.*\d/],
    ];
    for (const [lang, note] of cases) {
      await page.selectOption('#language', lang);
      await page.click('#new-frame');
      await page.click('#generate');
      await page.fill('#gen-bays', '10');
      await page.fill('#gen-storeys', '10');
      await page.fill('#gen-beam-load', '2');
      await page.fill('#gen-floor-load', '1');
      assert.match(await page.$eval('#gen-reason', (e) => (e.hidden ? '' : e.textContent)), note, lang);
      assert.equal(await page.$eval('#gen-ok', (e) => e.disabled), false);
      if (lang === 'ja') await page.keyboard.press('Escape');
    }
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#generator-dialog', (d) => d.open), false);
    assert.equal(await page.$eval('body', (b) => b.dataset.kind), 'model');
    const model = await documentModel();
    assert.equal(model.nodes.length, 121);
    assert.equal(model.members.length, 210);  // 11 × 10 columns, 10 × 10 beams
    assert.equal(model.title, '10 bays x 10 storeys');
    assert.equal(await message(), '');
    assert.equal(await page.$eval('#status', (e) => e.textContent.startsWith('121 nodes · 210 members')), true);
    // Its two cases, the beam load and the lateral forces, to choose.
    assert.equal((await choices()).length, model.loadCases.length);
    assert.equal(model.loadCases.length, 2);
  });

  test('on a model file the generator replaces the model, in the units shown, as one step', async () => {
    await page.click('#new-model');
    const before = await documentText();
    await page.selectOption('#units', 'kN');
    await page.click('#generate');
    await page.fill('#gen-bays', '2');
    await page.fill('#gen-storeys', '1');
    await page.fill('#gen-beam-load', '10');
    await page.fill('#gen-floor-load', '');
    assert.equal(await page.$eval('#gen-reason', (e) => e.hidden), true);
    await page.keyboard.press('Enter');
    const model = await documentModel();
    assert.deepEqual(model.units, { force: 'kN', length: 'm' });
    assert.equal(model.nodes.length, 6);
    assert.ok(model.loadCases.some((c) => (c.memberLoads ?? []).every((l) => l.w === -10) && c.memberLoads?.length === 2));
    assert.equal(await message(), '');
    await page.click('#undo');
    assert.equal(await documentText(), before);
    await page.selectOption('#units', 'tf');
  });
});

describe('printing', () => {
  test('Print prints the model file\'s report: its cases, combinations and envelopes', async () => {
    await openFile('portal-print.json', modelOf('portal-cases-combinations-envelope'));
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const sections = await page.$$eval('#print-view section[id]', (s) => s.map((x) => x.id));
    assert.deepEqual(sections, ['structure', 'case-1', 'case-2', 'case-3', 'combination-1', 'combination-2', 'envelope-1']);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.equal(await page.$eval('#print-view', (e) => e.children.length), 0);
  });
});

describe('the model file as text', () => {
  test('typed JSON is taken as typed; a text that is not JSON yet is refused with its place, and the tables wait', async () => {
    await page.click('#new-model');
    await page.click('[data-view="text"]');
    assert.equal(await page.$eval('#ruler', (e) => getComputedStyle(e).display), 'none');
    const text = await documentText();
    await page.fill('#input-text', text.replace('{"x": 6, "y": 0', '{"x": 5, "y": 0'));
    await page.click('[data-view="tables"]');
    assert.equal(await field('nodes[1].x').inputValue(), '5');
    await page.click('[data-view="text"]');
    await page.fill('#input-text', text.slice(0, 40));
    assert.match(await message(), /^not JSON: line \d+, column \d+/);
    assert.match(await page.$eval('#line-message', (e) => e.textContent), /^not JSON/);
    await page.click('[data-view="tables"]');
    assert.match(await page.$eval('#tables-view', (e) => e.textContent), /not a JSON object yet/);
    // Whatever stands where an item belongs, the core names it and the tables show it empty.
    await page.click('[data-view="text"]');
    await page.fill('#input-text', text.replace(/"nodes": \[/, '"nodes": [null, 3, ').replace(/"loadCases": \[/, '"loadCases": [7, '));
    assert.match(await message(), /^nodes\[0\]: /);
    await page.click('[data-view="tables"]');
    assert.equal(await page.$$eval('#tables-view [data-section="nodes"] tr[data-place]', (r) => r.length), 4);
    await page.click('#undo');
    await page.click('#undo');
    assert.equal(await field('nodes[1].x').inputValue(), '5');
    // An edit in the tables writes the whole text again: a −0 keeps its sign.
    await page.click('[data-view="text"]');
    await page.fill('#input-text', (await documentText()).replace('"w": -10', '"w": -0.0'));
    await page.click('[data-view="tables"]');
    await field('title').fill('signed zero');
    assert.match(await documentText(), /"w": -0\.0\}/);
  });
});

describe('the page', () => {
  test('nothing left the page and nothing went wrong', () => {
    assert.deepEqual(requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:') && !url.startsWith('blob:')), []);
    assert.deepEqual(problems, []);
  });
});
