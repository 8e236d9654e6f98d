// Reading a model file's results on the workbench in headless chromium, as
// a user would: node and member numbers on every figure of a case, a
// combination and an envelope; pointing at a member for N, V and M there
// (against the three-hinged portal's closed form, and on a member drawn
// from its end j); a member clicked on a result figure and read on its own
// (its end values against the results.json the page saves, the hinge's
// zero moment, an envelope's largest and smallest); the storey drift tab against the displacements of
// results.json; screenshots in English and Japanese.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;
const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const exampleModel = (name) => readFileSync(join(sourceDir, 'examples', 'models', name, 'model.json'));

const problems = [];
let browser;
let page;
before(async () => {
  browser = await openBrowser();
  page = await openPage(browser.context, pageUrl);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
});
after(async () => {
  await browser?.close();
  assert.deepEqual(problems, []);
});

async function openModel(name) {
  const file = `${name}.json`;
  await page.evaluate(() => { document.getElementById('file-name').textContent = ''; });
  await page.setInputFiles('#file-chooser', { name: file, mimeType: 'application/octet-stream', buffer: exampleModel(name) });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), file);
}
const showFigure = (name) => page.click(`[data-figure="${name}"]`);
const countIn = (selector) => page.$$eval(selector, (es) => es.length);
const resultsJson = async () => JSON.parse(new TextDecoder().decode(await downloadOf(page, () => page.click('#save-json'))));
// The screen point at the fraction t of member m's axis as the figure
// draws it (a model's diagrams are drawn by layers: the core tells where
// each member's axis lies).
const pointOn = (m, t) => page.evaluate(([m, t]) => {
  const svg = document.querySelector('#figure svg');
  const [x1, y1, x2, y2] = svg.planeframeAxes[m - 1];
  const p = new DOMPoint(x1 + t * (x2 - x1), y1 + t * (y2 - y1)).matrixTransform(svg.getScreenCTM());
  return { x: p.x, y: p.y };
}, [m, t]);
// Points at member m's axis and reads the probe: x from end i, L, and M,
// V, N.
async function probeAt(m, t) {
  const p = await pointOn(m, t);
  await page.mouse.move(p.x, p.y);
  const text = await page.$eval('#probe', (e) => e.textContent);
  const number = (re) => Number(re.exec(text)?.[1]);
  return { text, x: number(/x = (-?[\d.]+) m/), L: number(/L = (-?[\d.]+) m/), M: number(/M = (-?[\d.]+)/),
    V: number(/V = (-?[\d.]+)/), N: number(/N = (-?[\d.]+)/) };
}
async function openMember(m) {
  const p = await pointOn(m, 0.5);
  await page.mouse.click(p.x + 3, p.y + 3);
  await page.waitForSelector(`#member-view[open][data-member="${m}"]`);
}
const memberRows = () => page.$$eval('#member-view .member-values tr[data-quantity]', (trs) =>
  Object.fromEntries(trs.map((tr) => [tr.dataset.quantity, [...tr.querySelectorAll('td')].map((td) => td.textContent)])));
const closeMember = async () => {
  await page.keyboard.press('Escape');
  await page.waitForSelector('#member-view:not([open])', { state: 'attached' });
};

describe('node and member numbers on a model file', () => {
  test('on every figure of a case, a combination and an envelope, and off again', async () => {
    await openModel('portal-cases-combinations-envelope');
    assert.equal(await page.isVisible('#numbers'), true);
    await page.setChecked('#numbers', true);
    const shown = [['0:0', ['loads', 'deformed', 'moment', 'shear', 'axial', 'reactions']],
      ['1:1', ['deformed', 'moment', 'reactions']], ['2:0', ['moment', 'shear', 'axial']]];
    for (const [of, figures] of shown) {
      await page.selectOption('#result-of', of);
      for (const name of figures) {
        await showFigure(name);
        assert.equal(await countIn('#figure svg text.member-number-text'), 3, `${of} ${name}`);
        assert.equal(await countIn('#figure svg text.node-number'), 4, `${of} ${name}`);
      }
    }
    await page.setChecked('#numbers', false);
    assert.equal(await countIn('#figure svg text.member-number-text'), 0);
    assert.equal(await countIn('#figure svg text.node-number'), 0);
  });
});

describe('pointing at a member of a model file', () => {
  test('the members\' axes the core tells are those its diagrams draw', async () => {
    await openModel('propped-cantilever-point-load');
    for (const name of ['moment', 'shear', 'axial']) {
      await showFigure(name);
      const [told, drawn] = await page.evaluate(() => {
        const svg = document.querySelector('#figure svg');
        // The axis path: one "Mx y l dx dy" a member, in the members' order.
        const d = svg.querySelector('path.axis').getAttribute('d');
        const drawn = [...d.matchAll(/M(-?[\d.]+)[ ,]?(-?[\d.]+)l(-?[\d.]+)[ ,]?(-?[\d.]+)/g)]
          .map(([, x, y, dx, dy]) => [+x, +y, +x + +dx, +y + +dy]);
        return [svg.planeframeAxes.map((a) => a.map((v) => Math.round(v * 10) / 10)), drawn];
      });
      assert.deepEqual(told, drawn, name);
    }
  });
  test('reads the three-hinged portal\'s exact M, V and N, x from end i whichever way it is drawn', async () => {
    await openModel('three-hinged-portal');
    await showFigure('moment');
    // The beam's left half (member 2, from the column's top to the hinge):
    // M = -80 + 40 x - 5 x^2 (kN m; in tf here), V = 40 - 10 x, N = H = 20.
    await page.selectOption('#units', 'kN');
    const beam = await probeAt(2, 0.5);
    assert.match(beam.text, /member 2, x = \d\.\d{3} m from end i \(L = 4\.000 m\)/);
    assert.equal(await page.isVisible('#probe'), true);
    assert.ok(Math.abs(beam.x - 2) < 0.1, beam.text);
    assert.ok(Math.abs(beam.M - (-80 + 40 * beam.x - 5 * beam.x * beam.x)) < 0.01, beam.text);
    assert.ok(Math.abs(beam.V - (40 - 10 * beam.x)) < 0.01, beam.text);
    assert.equal(beam.N, 20);
    // Towards the hinge the moment comes down to 0.
    const nearHinge = await probeAt(2, 0.9);
    assert.ok(Math.abs(nearHinge.M - (-80 + 40 * nearHinge.x - 5 * nearHinge.x * nearHinge.x)) < 0.01, nearHinge.text);
    assert.ok(Math.abs(nearHinge.M) < 4, nearHinge.text);
    // Member 4 goes down from node 4 to node 5 and is drawn upwards: a
    // quarter up its drawn line is three quarters from its end i. Its
    // moment is H times the height above the base, H (4 - x) = 20 kN m.
    const column = await probeAt(4, 0.25);
    assert.ok(Math.abs(column.x - 3) < 0.1, column.text);
    assert.ok(Math.abs(Math.abs(column.M) - 20 * (4 - column.x)) < 0.01, column.text);
    assert.equal(column.N, 40);
    await page.selectOption('#units', 'tf');
    const tf = await probeAt(2, 0.5);
    assert.match(tf.text, /tf·m/);
    assert.ok(Math.abs(tf.N - 20 / 9.80665) < 0.001, tf.text);
  });
});

describe('a member of a model file on its own', () => {
  test('its ends are those of results.json, for a case, a combination and an envelope', async () => {
    await openModel('portal-cases-combinations-envelope');
    await page.selectOption('#units', 'kN');
    await showFigure('moment');
    const json = await resultsJson();
    const g6 = (v) => (Math.abs(v) < 1e-9 ? '0' : String(Number(v.toPrecision(6))));
    for (const [of, list, index] of [['0:2', 'cases', 2], ['1:1', 'combinations', 1]]) {
      await page.selectOption('#result-of', of);
      for (const m of [1, 2, 3]) {
        await openMember(m);
        const rows = await memberRows();
        const ends = json[list][index].memberEndForces[m - 1];
        assert.deepEqual(rows.M.slice(0, 2), [g6(ends.M1), g6(ends.M2)], `${of} member ${m}`);
        assert.deepEqual(rows.V.slice(0, 2), [g6(ends.S1), g6(ends.S2)], `${of} member ${m}`);
        assert.deepEqual(rows.N.slice(0, 2), [g6(ends.N1), g6(ends.N2)], `${of} member ${m}`);
        const extremes = json[list][index].memberExtremes[m - 1];
        assert.deepEqual(rows.M.slice(2), [extremes.M.max, extremes.M.xMax, extremes.M.min, extremes.M.xMin].map(g6));
        assert.equal(await countIn('#member-view figure.member-figure svg'), 4);
        await closeMember();
      }
    }
    // Under the envelope: the largest and smallest of its combinations,
    // their extremes the envelope's own.
    await page.selectOption('#result-of', '2:0');
    await openMember(2);
    const rows = await memberRows();
    assert.deepEqual(Object.keys(rows), ['M', 'Mmin', 'V', 'Vmin', 'N', 'Nmin']);
    const extremes = json.envelopes[0].memberExtremes[1];
    assert.equal(rows.M[2], g6(extremes.M.max));
    assert.equal(rows.Mmin[4], g6(extremes.M.min));
    assert.equal(rows.N[2], g6(extremes.N.max));
    assert.equal(await countIn('#member-view figure.member-figure svg'), 6);
    await closeMember();
  });

  test('the three-hinged portal\'s beam has no moment at its hinge; the propped cantilever peaks under its load', async () => {
    await openModel('three-hinged-portal');
    await page.selectOption('#units', 'kN');
    await showFigure('moment');
    await openMember(2);
    const rows = await memberRows();
    assert.deepEqual(rows.M.slice(0, 2), ['-80', '0']);
    await closeMember();
    await openModel('propped-cantilever-point-load');
    await showFigure('shear');
    await openMember(1);
    // R b = 20 * 4 * 16 / 432 * 4 kN m, under the load at x = 2 m.
    const cantilever = await memberRows();
    assert.deepEqual(cantilever.M.slice(2, 4), ['11.8519', '2']);
    assert.deepEqual(cantilever.M.slice(0, 2), ['-22.2222', '0']);
    await closeMember();
  });
});

describe('storey drifts of a model file', () => {
  test('the tab for a case or combination, as the displacements give them; none for an envelope', async () => {
    await openModel('portal-cases-combinations-envelope');
    const json = await resultsJson();
    await page.selectOption('#result-of', '0:2');
    assert.equal(await page.isHidden('[data-result="drifts"]'), false);
    await page.click('[data-result="drifts"]');
    const cells = await page.$$eval('#results table.storey-drifts tr', (trs) => trs.slice(1).map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
    const u = (n) => json.cases[2].displacements[n - 1].u;
    const drift = Math.max(Math.abs(u(2) - u(1)), Math.abs(u(3) - u(4))) / 4;
    assert.deepEqual(cells, [['1', '0 – 4', `1/${Math.round(1 / drift)}`, Math.abs(u(2) - u(1)) >= Math.abs(u(3) - u(4)) ? '1' : '3']]);
    await page.selectOption('#result-of', '2:0');
    assert.equal(await page.isHidden('[data-result="drifts"]'), true);
  });
});

describe('screenshots', () => {
  test('a member on its own, under an envelope too, and a numbered figure, in English and in Japanese', async () => {
    await openModel('portal-cases-combinations-envelope');
    for (const lang of ['en', 'ja']) {
      await page.selectOption('#language', lang);
      await page.setChecked('#numbers', true);
      await page.selectOption('#result-of', '1:1');
      await showFigure('moment');
      const p = await pointOn(2, 0.3);
      await page.mouse.move(p.x, p.y);
      await page.screenshot({ path: join(tmpdir(), `workbench-model-reading-${lang}.png`) });
      await openMember(1);
      await page.screenshot({ path: join(tmpdir(), `workbench-model-member-${lang}.png`) });
      await closeMember();
      await page.selectOption('#result-of', '2:0');
      await openMember(2);
      await page.screenshot({ path: join(tmpdir(), `workbench-model-envelope-member-${lang}.png`) });
      await closeMember();
    }
    await page.selectOption('#language', 'en');
    await page.setChecked('#numbers', false);
  });
});
