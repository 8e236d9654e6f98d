// The units switch on a model file, in headless chromium: every force the
// tables show (E, springs, unit weights, nodal and member loads) is in the
// page's unit with its heading naming it, a force typed in it is kept in the
// file's own unit and shows back as typed, and switching changes no byte of
// the file.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;

// One of every kind of force-valued input, in the file's force unit.
const modelIn = (force) => JSON.stringify({
  format: 'planeframe-model', version: 1, title: 'Forces of every kind',
  units: { force, length: 'm' },
  materials: [{ name: 'steel', E: 205000000, unitWeight: 77 }],
  sections: [{ name: 'H', A: 0.004678, I: 7.21e-5 }],
  nodes: [
    { x: 0, y: 0, support: { u: 'fixed', v: 'fixed', r: 'fixed' } },
    { x: 4, y: 0, support: { v: { spring: 2000 } } },
    { x: 8, y: 0, support: { v: 'fixed' } },
  ],
  members: [{ i: 1, j: 2, section: 'H', material: 'steel' }, { i: 2, j: 3, section: 'H', material: 'steel' }],
  loadCases: [{
    name: 'L', kind: 'live',
    nodalLoads: [{ node: 2, fx: 1, fy: -10, m: 3 }],
    memberLoads: [
      { member: 1, type: 'point', at: 2, direction: 'globalY', value: -5 },
      { member: 1, type: 'moment', at: 1, value: 2 },
      { member: 2, type: 'distributed', direction: 'globalY', w: -4 },
      { member: 2, type: 'distributed', direction: 'globalY', wStart: -1, wEnd: -2, from: 1, to: 3 },
    ],
  }],
}, null, 2);

let browser;
let page;
const problems = [];
before(async () => {
  browser = await openBrowser();
  page = await openPage(browser.context, pageUrl);
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => dialog.accept());
});
after(async () => {
  await browser?.close();
});

async function openModel(text) {
  await page.evaluate(() => { document.getElementById('file-name').textContent = ''; });
  await page.setInputFiles('#file-chooser', { name: 'forces.json', mimeType: 'application/json', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById('file-name').textContent.endsWith('forces.json'));
}
const field = (key) => page.locator(`#tables-view [data-key="${key}"]`);
const shown = (key) => field(key).inputValue();
const savedModel = async () => JSON.parse((await downloadOf(page, () => page.click('#save-model'))).toString('utf8'));
const valueAt = (model, key) => key.split(/[.[\]]+/).filter(Boolean).reduce((at, k) => at[/^\d+$/.test(k) ? Number(k) : k], model);
const headings = () => page.$$eval('#tables-view th', (ths) => ths.map((th) => th.textContent));
const setUnits = async (units) => {
  await page.selectOption('#units', units);
  await page.waitForFunction((u) => document.getElementById('units').value === u, units);
};

// Every force-valued field of the model above, and its value in the file.
const forceFields = [
  ['nodes[1].support.v.spring', 2000],
  ['materials[0].E', 205000000],
  ['materials[0].unitWeight', 77],
  ['loadCases[0].nodalLoads[0].fx', 1],
  ['loadCases[0].nodalLoads[0].fy', -10],
  ['loadCases[0].nodalLoads[0].m', 3],
  ['loadCases[0].memberLoads[0].value', -5],
  ['loadCases[0].memberLoads[1].value', 2],
  ['loadCases[0].memberLoads[2].w', -4],
  ['loadCases[0].memberLoads[3].wStart', -1],
  ['loadCases[0].memberLoads[3].wEnd', -2],
];
const kNPerTf = 9.80665;
// Clicks the point (x, y) of the model on the structure's figure.
const clickAt = async (x, y) => {
  const p = await page.evaluate(([x, y]) => {
    const svg = document.querySelector('#figure svg');
    const v = svg.planeframeView;
    const at = new DOMPoint(v.originX + v.scale * x, v.originY - v.scale * y).matrixTransform(svg.getScreenCTM());
    return { x: at.x, y: at.y };
  }, [x, y]);
  await page.mouse.click(p.x, p.y);
};

describe('forces of a model file in the unit the page shows', () => {
  test('a kN file with the page in tf shows every force in tf, its headings too, and lengths as they are', async () => {
    await setUnits('tf');
    await openModel(modelIn('kN'));
    for (const [key, value] of forceFields) {
      assert.equal(Number(await shown(key)), Number((value / kNPerTf).toPrecision(6)), key);
    }
    assert.equal(await shown('nodes[1].x'), '4');
    const th = await headings();
    for (const h of ['E (tf/m²)', 'fx (tf)', 'm (tf·m)', 'x (m)']) assert.ok(th.includes(h), `${h} in ${th.join(' | ')}`);
    assert.ok(!th.some((h) => h.includes('kN')), th.join(' | '));
    // The file's own units selector still says what its numbers mean.
    assert.equal(await field('units.force').inputValue(), 'kN');
    // The canvas toolbar takes forces in tf too.
    await page.click('#edit-figure');
    assert.equal(await page.textContent('#canvas-member-unit'), 'tf/m');
    await page.click('#edit-figure');
  });

  // [file's unit, page's unit, typed, the value the file must keep (null:
  // only that it shows back as typed)]
  const cases = [
    ['kN', 'tf', '1.5', null],
    ['kN', 'tf', '-0.25', null],
    ['kN', 'tf', '1', kNPerTf],
    ['kN', 'tf', '12.3456789', null],
    ['tf', 'kN', '9.80665', 1],
    ['tf', 'kN', '-3.7', null],
    ['N', 'kN', '2.5', 2500],
    ['N', 'tf', '0.1', null],
    ['kN', 'kN', '1.23456789012', 1.23456789012],
    ['tf', 'tf', '0.3', 0.3],
  ];
  for (const [fileUnit, pageUnit, typed, kept] of cases) {
    test(`typed ${typed} ${pageUnit} into a ${fileUnit} file: every kind of force kept in ${fileUnit}, shown back as typed`, async () => {
      await setUnits(pageUnit);
      await openModel(modelIn(fileUnit));
      for (const [key] of forceFields) await field(key).fill(typed);
      const model = await savedModel();
      assert.deepEqual(model.units, { force: fileUnit, length: 'm' });
      // (converted back at the typed digits, six at least)
      const digits = Math.max(6, typed.replace(/[^0-9]/g, '').replace(/^0+/, '').length);
      const factor = fileUnit === pageUnit ? 1 : { tf: 1, kN: 1 / kNPerTf, N: 1e-3 / kNPerTf }[fileUnit] * { tf: 1, kN: kNPerTf }[pageUnit];
      for (const [key] of forceFields) {
        const stored = valueAt(model, key);
        if (kept !== null) assert.equal(stored, kept, key);
        else assert.equal(Number((stored * factor).toPrecision(digits)), Number(typed), `${key}: ${stored}`);
      }
      // Drawn again through a switch there and back, each shows as typed.
      await setUnits(pageUnit === 'tf' ? 'kN' : 'tf');
      await setUnits(pageUnit);
      for (const [key] of forceFields) assert.equal(Number(await shown(key)), Number(typed), key);
      // And typing back what is shown changes nothing the file keeps.
      for (const [key] of forceFields) await field(key).fill(await shown(key));
      assert.deepEqual(await savedModel(), model);
    });
  }

  test('the canvas toolbar takes a nodal force, a moment and a line load in the page\'s unit into the file\'s', async () => {
    await setUnits('tf');
    await openModel(modelIn('kN'));
    if (await page.getAttribute('#edit-figure', 'aria-pressed') !== 'true') await page.click('#edit-figure');
    await page.click('#canvas-select');
    await clickAt(8, 0);
    await page.selectOption('#canvas-direction', '2');
    assert.equal(await page.textContent('#canvas-nodal-unit'), 'tf');
    await page.fill('#canvas-nodal-value', '-2');
    await page.click('#canvas-set-nodal');
    await page.selectOption('#canvas-direction', '3');
    assert.equal(await page.textContent('#canvas-nodal-unit'), 'tf·m');
    await page.fill('#canvas-nodal-value', '0.75');
    await page.click('#canvas-set-nodal');
    await clickAt(6, 0);
    await page.fill('#canvas-member-value', '-1.5');
    await page.click('#canvas-set-member');
    await page.click('#edit-figure');
    const model = await savedModel();
    assert.deepEqual(model.loadCases[0].nodalLoads.find((l) => l.node === 3), { node: 3, fy: -19.6133, m: 7.35499 });
    assert.equal(model.loadCases[0].memberLoads[2].w, -14.71);
    assert.equal(await shown('loadCases[0].memberLoads[2].w'), '-1.5');
  });

  test('switching the units back and forth changes no byte of the file, and an edit is one step to undo', async () => {
    await setUnits('tf');
    await openModel(modelIn('kN'));
    const text = await page.$eval('#input-text', (e) => e.value);
    for (const units of ['kN', 'tf', 'kN', 'tf']) {
      await setUnits(units);
      assert.equal(await page.$eval('#input-text', (e) => e.value), text, units);
    }
    await field('loadCases[0].nodalLoads[0].fy').fill('-2');
    assert.equal((await savedModel()).loadCases[0].nodalLoads[0].fy, -19.6133);
    await page.click('#undo');
    assert.equal(await page.$eval('#input-text', (e) => e.value), text);
    assert.equal(await shown('loadCases[0].nodalLoads[0].fy'), String(Number((-10 / kNPerTf).toPrecision(6))));
    assert.deepEqual(problems, []);
  });
});
