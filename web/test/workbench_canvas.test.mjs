// Drawing on the workbench's structure figure in headless chromium, as a
// user would: clicks, drags and keys on the figure and its toolbar, the
// model checked in the tables and input.dat, and what it runs checked
// against its own saved input.dat opened again.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { openBrowser, openPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;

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
  page.on('dialog', (dialog) => dialog.accept());
});
after(async () => {
  await browser?.close();
});

const text = () => page.$eval('#input-text', (e) => e.value);
const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
  (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));
async function download(buttonId) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(`#${buttonId}`)]);
  return readFileSync(await file.path());
}
async function openFile(name, bytes) {
  await page.setInputFiles('#file-chooser', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), name);
}
// Where a point of the model (m) is on the screen, by the figure on show.
const screenAt = (x, y) => page.evaluate(([x, y]) => {
  const svg = document.querySelector('#figure svg');
  const v = svg.planeframeView;
  const p = new DOMPoint(v.originX + v.scale * x, v.originY - v.scale * y).matrixTransform(svg.getScreenCTM());
  return { x: p.x, y: p.y };
}, [x, y]);

// Every click, drag and key, counted.
let actions = 0;
const click = (selector) => { ++actions; return page.click(selector); };
const press = (key) => { ++actions; return page.keyboard.press(key); };
const clickAt = async (x, y) => {
  ++actions;
  const p = await screenAt(x, y);
  await page.mouse.click(p.x, p.y);
};
// A member's middle, where a click selects it.
const clickBetween = (a, b) => clickAt((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
const drag = async ([x1, y1], [x2, y2]) => {
  ++actions;
  const from = await screenAt(x1, y1);
  const to = await screenAt(x2, y2);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up();
};
async function startEditing() {
  await page.click('#new-frame');
  if (await page.getAttribute('#edit-figure', 'aria-pressed') !== 'true') await page.click('#edit-figure');
  await page.click('#canvas-draw');
}

describe('drawing a frame', () => {
  test('a two-bay two-storey frame with its loads from New in 35 actions; it runs as its saved input.dat does', async () => {
    actions = 0;
    await click('#new-frame');        // node 1 fixed at (0, 0), node 2 at (4, 0), loaded
    await click('#edit-figure');
    await click('#canvas-select');
    await drag([4, 0], [0, 4]);       // member 1 becomes the first column
    await click('#canvas-draw');
    // Each drag a member, with a new node at a free end.
    const drags = [
      [[0, 4], [0, 8]], [[0, 4], [6, 4]], [[0, 8], [6, 8]], [[6, 4], [6, 8]], [[6, 4], [6, 0]],
      [[6, 4], [12, 4]], [[6, 8], [12, 8]], [[12, 4], [12, 8]], [[12, 4], [12, 0]],
    ];
    for (const [a, b] of drags) await drag(a, b);
    for (const base of [[6, 0], [12, 0]]) {
      await clickAt(...base);
      await click('#canvas-supportFixed');
    }
    // 1 tf in x at each floor on the left.
    await clickAt(0, 4);
    await click('#canvas-nodal-value');
    await press('1');
    await press('Enter');
    await clickAt(0, 8);
    await click('#canvas-set-nodal');
    // 2 tf/m down on each beam.
    await clickBetween([0, 4], [6, 4]);
    await click('#canvas-member-value');
    await press('-');
    await press('2');
    await press('Enter');
    for (const [a, b] of [[[0, 8], [6, 8]], [[6, 4], [12, 4]], [[6, 8], [12, 8]]]) {
      await clickBetween(a, b);
      await click('#canvas-set-member');
    }
    assert.equal(actions, 35);

    assert.deepEqual(await rows('nodes'), [
      '0.000 0.000 1 1 1', '0.000 4.000 0 0 0', '0.000 8.000 0 0 0', '6.000 4.000 0 0 0', '6.000 8.000 0 0 0',
      '6.000 0.000 1 1 1', '12.000 4.000 0 0 0', '12.000 8.000 0 0 0', '12.000 0.000 1 1 1']);
    assert.deepEqual((await rows('members')).map((r) => r.split(' ').slice(0, 2).join('-')),
      ['1-2', '2-3', '2-4', '3-5', '4-5', '4-6', '4-7', '5-8', '7-8', '7-9']);
    assert.deepEqual(await rows('nodalLoads'), ['2 2 -1.000', '2 1 1.', '3 1 1.']);
    assert.deepEqual(await rows('memberLoads'), ['3 -2.', '4 -2.', '7 -2.', '8 -2.']);
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, 'the frame runs');
    const output = await download('save-output');
    await openFile('drawn.dat', await download('save-input'));
    assert.deepEqual(await download('save-output'), output);
  });
});
