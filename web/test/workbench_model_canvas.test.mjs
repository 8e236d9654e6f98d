// Drawing on the structure's figure of a model file in headless chromium,
// as a user would (clicks, drags and keys on the figure and its toolbar),
// the model checked in its JSON, and a model drawn from New model saved,
// opened again and run to the same results.json; the model tables' row
// tools; and the model tables read whole in the left panel in both
// languages.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage, watchPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;
const modelsDir = join(process.env.PLANEFRAME_SOURCE_DIR, 'examples', 'models');
const exampleModels = readdirSync(modelsDir).filter((name) => existsSync(join(modelsDir, name, 'model.json'))).sort();
const modelOf = (name) => readFileSync(join(modelsDir, name, 'model.json'));

const problems = [];
let browser;
let page;
before(async () => {
  browser = await openBrowser();
  page = await openPage(browser.context, pageUrl);
  watchPage(page, problems);
  // The page shows forces in the models' own unit (kN), so that the
  // toolbar's loads go into the file as typed (workbench_model_units.test.mjs
  // has the page in another unit).
  await page.selectOption('#units', 'kN');
});
after(async () => {
  await browser?.close();
});

const documentText = () => page.$eval('#input-text', (e) => e.value);
const documentModel = async () => JSON.parse(await documentText());
const message = () => page.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
const download = (buttonId) => downloadOf(page, () => page.click(`#${buttonId}`));
async function openFile(name, bytes) {
  await page.evaluate(() => { document.getElementById('file-name').textContent = ''; });
  await page.setInputFiles('#file-chooser', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), name);
}
// Nodes as 'x y support' and members as 'i-j section material'.
const nodesOf = (model) => model.nodes.map((n) => `${n.x} ${n.y} ${['u', 'v', 'r'].map((f) => (n.support?.[f] === 'fixed' ? 1 : 0)).join('')}`);
const membersOf = (model) => model.members.map((m) => `${m.i}-${m.j} ${m.section} ${m.material}`);

// Where a point of the model is on the screen, by the figure on show.
const screenAt = (x, y) => page.evaluate(([x, y]) => {
  const svg = document.querySelector('#figure svg');
  const v = svg.planeframeView;
  const p = new DOMPoint(v.originX + v.scale * x, v.originY - v.scale * y).matrixTransform(svg.getScreenCTM());
  return { x: p.x, y: p.y };
}, [x, y]);
const clickAt = async (x, y) => {
  const p = await screenAt(x, y);
  await page.mouse.click(p.x, p.y);
};
const clickBetween = (a, b) => clickAt((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
const drag = async ([x1, y1], [x2, y2]) => {
  const from = await screenAt(x1, y1);
  const to = await screenAt(x2, y2);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up();
};
const startEditing = async (tool = 'draw') => {
  if (await page.getAttribute('#edit-figure', 'aria-pressed') !== 'true') await page.click('#edit-figure');
  await page.fill('#canvas-grid', '1');
  await page.click(tool === 'draw' ? '#canvas-draw' : '#canvas-select');
};
// New model: node 1 (0, 0) pinned, node 2 (6, 0) on a roller, member 1
// between them with S1 and steel, case D with -10 kN/m on member 1.
const newModel = async (tool) => {
  await page.click('#new-model');
  await startEditing(tool);
};

describe('drawing a model file', () => {
  test('a portal drawn from New model; its saved model file, opened again, gives the same results.json', async () => {
    await newModel('select');
    await drag([6, 0], [0, 4]);              // member 1 becomes the left column
    await page.click('#canvas-draw');
    await drag([0, 4], [6, 4]);              // the beam, to a new node 3
    await drag([6, 4], [6, 0]);              // the right column, to a new node 4
    for (const base of [[0, 0], [6, 0]]) {
      await clickAt(...base);
      await page.click('#canvas-supportFixed');
    }
    await clickAt(0, 4);                     // node 2 moved with its roller
    await page.click('#canvas-supportFree');
    assert.equal(await page.textContent('#canvas-nodal-unit'), 'kN', "the file's units");
    assert.equal(await page.textContent('#canvas-case'), 'Loads into case D');
    await page.fill('#canvas-nodal-value', '15');
    await page.press('#canvas-nodal-value', 'Enter');
    await clickBetween([0, 4], [6, 4]);
    assert.equal(await page.textContent('#canvas-member-unit'), 'kN/m');
    await page.fill('#canvas-member-value', '-12');
    await page.click('#canvas-set-member');
    await clickBetween([0, 0], [0, 4]);      // the load New model put on member 1 goes
    await page.fill('#canvas-member-value', '0');
    await page.click('#canvas-set-member');

    const model = await documentModel();
    assert.deepEqual(nodesOf(model), ['0 0 111', '0 4 000', '6 4 000', '6 0 111']);
    assert.deepEqual(membersOf(model), ['1-2 S1 steel', '2-3 S1 steel', '3-4 S1 steel']);
    assert.deepEqual(model.loadCases, [{ name: 'D', kind: 'dead', nodalLoads: [{ node: 2, fx: 15 }],
      memberLoads: [{ member: 2, type: 'distributed', direction: 'globalY', w: -12 }] }]);
    assert.equal(await message(), '', 'the portal is solved');
    const results = await download('save-json');
    assert.match(results.toString(), /"reactions"/);
    await openFile('drawn.json', await download('save-model'));
    assert.deepEqual(await download('save-json'), results);
  });
});

describe('counted', () => {
  test('a two-bay two-storey frame with its loads from New model in 47 actions', async () => {
    let actions = 0;
    const act = (step) => { ++actions; return step(); };
    const click = (selector) => act(() => page.click(selector));
    const press = (key) => act(() => page.keyboard.press(key));
    const type = async (text) => { for (const key of text) await press(key); };
    // (From a page that is not drawing.)
    if (await page.getAttribute('#edit-figure', 'aria-pressed') === 'true') await page.click('#edit-figure');
    await click('#new-model');
    await click('#edit-figure');
    await click('#canvas-select');
    await act(() => drag([6, 0], [0, 4]));  // member 1 becomes the first column
    await click('#canvas-draw');
    const drags = [
      [[0, 4], [0, 8]], [[0, 4], [6, 4]], [[0, 8], [6, 8]], [[6, 4], [6, 8]], [[6, 4], [6, 0]],
      [[6, 4], [12, 4]], [[6, 8], [12, 8]], [[12, 4], [12, 8]], [[12, 4], [12, 0]],
    ];
    for (const [a, b] of drags) await act(() => drag(a, b));
    for (const [base, support] of [[[0, 0], 'Fixed'], [[6, 0], 'Fixed'], [[12, 0], 'Fixed'], [[0, 4], 'Free']]) {
      await act(() => clickAt(...base));
      await click(`#canvas-support${support}`);
    }
    // 20 kN in x at each floor on the left.
    await click('#canvas-nodal-value');
    await press('Control+a');
    await type('20');
    await press('Enter');
    await act(() => clickAt(0, 8));
    await click('#canvas-set-nodal');
    // New model's load leaves the column; -12 kN/m on each beam.
    await act(() => clickBetween([0, 0], [0, 4]));
    await click('#canvas-member-value');
    await press('Control+a');
    await type('0');
    await press('Enter');
    await act(() => clickBetween([0, 4], [6, 4]));
    await click('#canvas-member-value');
    await press('Control+a');
    await type('-12');
    await press('Enter');
    for (const [a, b] of [[[0, 8], [6, 8]], [[6, 4], [12, 4]], [[6, 8], [12, 8]]]) {
      await act(() => clickBetween(a, b));
      await click('#canvas-set-member');
    }
    assert.equal(actions, 47);

    const model = await documentModel();
    assert.deepEqual(nodesOf(model), ['0 0 111', '0 4 000', '0 8 000', '6 4 000', '6 8 000', '6 0 111', '12 4 000', '12 8 000', '12 0 111']);
    assert.deepEqual(model.members.map((m) => `${m.i}-${m.j}`), ['1-2', '2-3', '2-4', '3-5', '4-5', '4-6', '4-7', '5-8', '7-8', '7-9']);
    assert.deepEqual(model.loadCases[0].nodalLoads, [{ node: 2, fx: 20 }, { node: 3, fx: 20 }]);
    assert.deepEqual(model.loadCases[0].memberLoads.map((l) => `${l.member} ${l.w}`), ['3 -12', '4 -12', '7 -12', '8 -12']);
    assert.equal(await message(), '', 'the frame is solved');
  });
});

describe('pointing and dragging', () => {
  // Each case from New model: the tool, the gestures, and the nodes and
  // members after them.
  const cases = [
    { name: 'a click on the grid places a node on its nearest point, held in every freedom', tool: 'draw',
      steps: () => clickAt(2.2, 1.9), nodes: ['0 0 110', '6 0 010', '2 2 111'], members: ['1-2 S1 steel'], selected: 'Node 3' },
    { name: 'a click on a node selects it and places none', tool: 'draw',
      steps: () => clickAt(6, 0), nodes: ['0 0 110', '6 0 010'], members: ['1-2 S1 steel'], selected: 'Node 2' },
    { name: 'a drag from a node to a point draws a member to a new free node, with the last member\'s section and material', tool: 'draw',
      steps: () => drag([6, 0], [6, 3]), nodes: ['0 0 110', '6 0 010', '6 3 000'], members: ['1-2 S1 steel', '2-3 S1 steel'],
      selected: 'Member 2 (2–3)' },
    { name: 'a drag between two points draws a member between two new nodes', tool: 'draw',
      steps: () => drag([0, 2], [3, 2]), nodes: ['0 0 110', '6 0 010', '0 2 000', '3 2 000'], members: ['1-2 S1 steel', '3-4 S1 steel'] },
    { name: 'a drag between two nodes joins them', tool: 'draw',
      steps: async () => { await clickAt(3, 3); await drag([3, 3], [6, 0]); },
      nodes: ['0 0 110', '6 0 010', '3 3 111'], members: ['1-2 S1 steel', '3-2 S1 steel'] },
    { name: 'a drag along a member draws no second one', tool: 'draw',
      steps: () => drag([0, 0], [6, 0]), nodes: ['0 0 110', '6 0 010'], members: ['1-2 S1 steel'] },
    { name: 'with Select, a drag moves a node to the grid point it ends on', tool: 'select',
      steps: () => drag([6, 0], [4.8, 2.1]), nodes: ['0 0 110', '5 2 010'], members: ['1-2 S1 steel'] },
    { name: 'with Select, a node is not moved onto another', tool: 'select',
      steps: () => drag([6, 0], [0, 0]), nodes: ['0 0 110', '6 0 010'], members: ['1-2 S1 steel'] },
    { name: 'with Select, a click on the grid places no node', tool: 'select',
      steps: () => clickAt(2, 2), nodes: ['0 0 110', '6 0 010'], members: ['1-2 S1 steel'] },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      await newModel(c.tool);
      const before = await documentText();
      await c.steps();
      const model = await documentModel();
      assert.deepEqual(nodesOf(model), c.nodes);
      assert.deepEqual(membersOf(model), c.members);
      if (c.selected) assert.equal(await page.textContent('#canvas-selected'), c.selected);
      // A gesture that changes nothing leaves the text as it was, no step.
      if (c.nodes.length === 2 && c.nodes[1] === '6 0 010') {
        assert.equal(await documentText(), before);
        assert.equal(await page.isDisabled('#undo'), true);
      }
    });
  }

  test('a new member takes the section and material of the last member', async () => {
    await newModel('draw');
    await page.locator('#tables-view [data-section="sections"] [data-model-add]').click();
    await page.selectOption('#tables-view [data-key="members[0].section"]', 'S2');
    await drag([6, 0], [6, 3]);
    assert.deepEqual(membersOf(await documentModel()), ['1-2 S2 steel', '2-3 S2 steel']);
  });
});

describe("the figure's mapping and the selection", () => {
  test("every node of an example model lies on its circle in the core's drawing", async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    await startEditing();
    const offsets = await page.evaluate(() => {
      const svg = document.querySelector('#figure svg');
      const v = svg.planeframeView;
      const circles = [...svg.querySelectorAll('circle.node')].map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]);
      const model = JSON.parse(document.getElementById('input-text').value);
      return model.nodes.map(({ x, y }) => Math.min(...circles.map(([cx, cy]) => Math.hypot(cx - (v.originX + v.scale * x), cy - (v.originY - v.scale * y)))));
    });
    assert.equal(offsets.length, 5);
    for (const offset of offsets) assert.ok(offset <= 0.05, `a node ${offset} page units off its circle`);
  });

  test('the node or member selected marks its row; a row focused in the tables selects its own', async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    await startEditing();
    await clickBetween([4, 4], [8, 4]);
    assert.equal(await page.textContent('#canvas-selected'), 'Member 3 (3–4)');
    assert.deepEqual(await page.$$eval('#tables-view tr.canvas-selected', (trs) => trs.map((tr) => tr.dataset.place)), ['members[2]']);
    await page.click('#tables-view [data-key="nodes[1].y"]');
    assert.equal(await page.textContent('#canvas-selected'), 'Node 2');
    assert.deepEqual(await page.$$eval('#tables-view tr.canvas-selected', (trs) => trs.map((tr) => tr.dataset.place)), ['nodes[1]']);
    assert.equal(await page.locator('#figure .editor-marks circle.selected').count(), 1);
    // An edit in the tables keeps the mark on the row drawn again.
    await page.fill('#tables-view [data-key="nodes[1].y"]', '4.5');
    await page.click('#undo');
    assert.deepEqual(await page.$$eval('#tables-view tr.canvas-selected', (trs) => trs.map((tr) => tr.dataset.place)), ['nodes[1]']);
    // The section calculator makes input.dat's fields: not for a model file.
    await clickBetween([4, 4], [8, 4]);
    assert.equal(await page.isVisible('#canvas-member'), true);
    assert.equal(await page.isVisible('#canvas-section'), false);
  });

  test('Delete removes a node with its members and their loads, the numbers after them moving down; one undo brings them back', async () => {
    const portal = JSON.parse(modelOf('portal-cases-combinations-envelope'));
    await openFile('portal.json', modelOf('portal-cases-combinations-envelope'));
    await startEditing();
    const before = await documentText();
    const n = portal.nodes.length;
    const { x, y } = portal.nodes[1];
    await clickAt(x, y);
    await page.keyboard.press('Delete');
    const model = await documentModel();
    assert.equal(model.nodes.length, n - 1);
    const gone = new Set(portal.members.flatMap((m, k) => (m.i === 2 || m.j === 2 ? [k + 1] : [])));
    assert.ok(gone.size > 0);
    assert.equal(model.members.length, portal.members.length - gone.size);
    for (const m of model.members) assert.ok(m.i <= n - 1 && m.j <= n - 1);
    for (const c of model.loadCases) {
      for (const l of [...(c.memberLoads ?? []), ...(c.temperatureLoads ?? [])]) assert.ok(l.member <= model.members.length);
      for (const l of [...(c.nodalLoads ?? []), ...(c.settlements ?? [])]) assert.ok(l.node <= n - 1);
    }
    assert.equal(await page.textContent('#canvas-selected'), '');
    await page.keyboard.press('Control+z');
    assert.equal(await documentText(), before);
  });
});

describe('the toolbar', () => {
  // Each button and the support it leaves on a node whose angle the table set.
  const supports = [
    ['supportFree', { angle: 30 }], ['supportPinned', { angle: 30, u: 'fixed', v: 'fixed' }],
    ['supportRoller', { angle: 30, v: 'fixed' }], ['supportFixed', { angle: 30, u: 'fixed', v: 'fixed', r: 'fixed' }],
  ];
  test('sets each freedom free or fixed, keeping the angle the table gave', async () => {
    await newModel('draw');
    await page.fill('#tables-view [data-key="nodes[1].support.angle"]', '30');
    await clickAt(6, 0);
    for (const [button, support] of supports) {
      await page.click(`#canvas-${button}`);
      assert.deepEqual((await documentModel()).nodes[1].support, support, button);
      assert.equal(await page.getAttribute(`#canvas-${button}`, 'aria-pressed'), 'true');
    }
  });

  test('loads go into the load case on show, in the units of the file; 0 takes them away', async () => {
    await openFile('portal.json', modelOf('portal-cases-combinations-envelope'));
    await startEditing();
    const original = await documentModel();
    await page.click('#tables-view [data-model-case="1"]');
    const caseName = original.loadCases[1].name;
    const { x, y } = original.nodes[1];
    await clickAt(x, y);
    assert.equal(await page.textContent('#canvas-case'), `Loads into case ${caseName}`);
    await page.selectOption('#canvas-direction', '3');
    assert.equal(await page.textContent('#canvas-nodal-unit'), `${original.units.force}·${original.units.length}`);
    assert.equal(await page.textContent('#canvas-toolbar [data-word="gridSpacing"]'), `Grid (${original.units.length})`);
    await page.fill('#canvas-nodal-value', '-2.5');
    await page.click('#canvas-set-nodal');
    await page.selectOption('#canvas-direction', '2');
    await page.fill('#canvas-nodal-value', '４');  // full width, as an input method types it
    await page.click('#canvas-set-nodal');
    let model = await documentModel();
    const load = (m) => (m.loadCases[1].nodalLoads ?? []).filter((l) => l.node === 2);
    assert.deepEqual(load(model), [{ ...(load(original)[0] ?? { node: 2 }), m: -2.5, fy: 4 }]);
    assert.deepEqual(model.loadCases[0], original.loadCases[0], 'the other case stays');
    await page.fill('#canvas-nodal-value', '1.5x');
    await page.click('#canvas-set-nodal');
    assert.match(await page.textContent('#canvas-reason'), /number/);
    assert.deepEqual(await documentModel(), model);
    await page.fill('#canvas-nodal-value', '0');
    await page.click('#canvas-set-nodal');
    await page.selectOption('#canvas-direction', '3');
    await page.fill('#canvas-nodal-value', '0');
    await page.click('#canvas-set-nodal');
    model = await documentModel();
    assert.deepEqual(load(model), load(original));
  });
  test("a model file in mm has the toolbar's lengths and loads in mm", async () => {
    await newModel('draw');
    await page.selectOption('#tables-view [data-key="units.length"]', 'mm');
    await clickBetween([0, 0], [6, 0]);
    assert.equal(await page.textContent('#canvas-toolbar [data-word="gridSpacing"]'), 'Grid (mm)');
    assert.equal(await page.textContent('#canvas-member-unit'), 'kN/mm');
    await page.click('#new-frame');
    await page.click('#edit-figure');
    assert.equal(await page.textContent('#canvas-toolbar [data-word="gridSpacing"]'), 'Grid (m)', 'input.dat is in m');
  });
});

describe('the history', () => {
  test('every edit on the figure is one step that undo takes back, and redo brings again', async () => {
    await newModel('draw');
    const texts = [await documentText()];
    const edits = [
      () => clickAt(0, 3),
      () => drag([0, 3], [6, 3]),
      async () => { await page.click('#canvas-select'); await drag([6, 3], [6, 4]); await page.click('#canvas-draw'); },
      async () => { await clickAt(6, 0); await page.click('#canvas-supportFixed'); },
      async () => { await page.fill('#canvas-nodal-value', '1'); await page.click('#canvas-set-nodal'); },
      async () => { await clickBetween([0, 3], [6, 4]); await page.fill('#canvas-member-value', '-1'); await page.click('#canvas-set-member'); },
      async () => { await clickAt(0, 3); await page.keyboard.press('Delete'); },
    ];
    for (const edit of edits) {
      await edit();
      texts.push(await documentText());
      assert.notEqual(texts[texts.length - 1], texts[texts.length - 2]);
    }
    for (let k = texts.length - 2; k >= 0; --k) {
      await page.click('#undo');
      assert.equal(await documentText(), texts[k]);
    }
    for (let k = 1; k < texts.length; ++k) {
      await page.click('#redo');
      assert.equal(await documentText(), texts[k]);
    }
  });

  test('a document of the other kind ends the drawing; Edit stays for both', async () => {
    await newModel('draw');
    await page.click('#new-frame');
    assert.equal(await page.getAttribute('#edit-figure', 'aria-pressed'), 'false');
    assert.equal(await page.isVisible('#edit-figure'), true);
    await page.click('#edit-figure');
    await page.click('#new-model');
    assert.equal(await page.getAttribute('#edit-figure', 'aria-pressed'), 'false');
    assert.equal(await page.isVisible('#edit-figure'), true);
  });
});

describe("the model tables' row tools", () => {
  const paste = (key, data) => page.locator(`#tables-view [data-key="${key}"]`).evaluate((input, d) => {
    input.focus();
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', d);
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, data);
  const ends = (model) => model.members.map((m) => `${m.i}-${m.j}`);
  const points = (model) => model.nodes.map((n) => `${n.x} ${n.y}`);

  // The three-hinged portal: nodes (0, 0), (0, 4), (4, 4), (8, 4), (8, 0);
  // members 1-2, 2-3, 3-4, 4-5; a uniform load on members 2 and 3.
  test('duplicate, fill down and paste each change the model in one step of the history', async () => {
    await openFile('three-hinged.json', modelOf('three-hinged-portal'));
    const start = await documentText();
    const undone = async () => {
      await page.keyboard.press('Control+z');
      assert.equal(await documentText(), start);
    };

    // Node 2 copied as node 3: the members name the same nodes as before.
    await page.click('#tables-view tr[data-place="nodes[1]"] [data-model-duplicate]');
    let model = await documentModel();
    assert.deepEqual(points(model), ['0 0', '0 4', '0 4', '4 4', '8 4', '8 0']);
    assert.deepEqual(ends(model), ['1-2', '2-4', '4-5', '5-6']);
    await undone();
    // Member 2 copied as member 3: the load on member 3 follows it to 4.
    await page.click('#tables-view tr[data-place="members[1]"] [data-model-duplicate]');
    model = await documentModel();
    assert.deepEqual(ends(model), ['1-2', '2-3', '2-3', '3-4', '4-5']);
    assert.deepEqual(model.loadCases[0].memberLoads.map((l) => l.member), [2, 4]);
    await undone();
    // A named row's copy has a name of its own.
    await page.click('#tables-view tr[data-place="sections[0]"] [data-model-duplicate]');
    assert.deepEqual((await documentModel()).sections.map((x) => x.name), ['H-400x200', 'H-400x200-2']);
    await undone();

    // Fill down from node 2's y by Ctrl+D, and from node 3's x by the table's button.
    await page.focus('#tables-view [data-key="nodes[1].y"]');
    await page.keyboard.press('Control+d');
    assert.deepEqual(points(await documentModel()), ['0 0', '0 4', '4 4', '8 4', '8 4']);
    await undone();
    await page.focus('#tables-view [data-key="nodes[2].x"]');
    await page.click('#tables-view [data-section="nodes"] [data-model-fill]');
    assert.deepEqual(points(await documentModel()), ['0 0', '0 4', '4 4', '4 4', '4 0']);
    await undone();

    // A block from a spreadsheet, full-width digits included, from node 4's
    // x down and right, a node added; a cell its field cannot read pastes nothing.
    await paste('nodes[3].x', '8.5\t4.5\n９\t0\n10\t1\r\n');
    model = await documentModel();
    assert.deepEqual(points(model), ['0 0', '0 4', '4 4', '8.5 4.5', '9 0', '10 1']);
    assert.deepEqual(model.nodes[5].support, { u: 'fixed', v: 'fixed', r: 'fixed' }, 'held, as + Add makes a node');
    await undone();
    await paste('nodes[0].y', '1\nabc');
    assert.equal(await documentText(), start);
    assert.match(await page.$eval('#tables-view .field-reason', (e) => e.textContent), /^pasted row 2, y: a number is needed/);
  });
});

describe('the model tables fit the panel', () => {
  // Every element of the tables within the panel, and no heading on more
  // than one line, for every example model and every kind of member load.
  const everyLoad = () => {
    const model = JSON.parse(modelOf('portal-cases-combinations-envelope'));
    model.loadCases[0].memberLoads = [
      { member: 1, type: 'point', at: 1, direction: 'localY', value: -5 },
      { member: 1, type: 'moment', at: 2, value: 3 },
      { member: 2, type: 'distributed', direction: 'globalY', w: -10, from: 1, to: 3, projected: true },
      { member: 2, type: 'distributed', direction: 'globalX', wStart: -2, wEnd: -8, from: 0.5, to: 2.5 },
    ];
    model.loadCases[0].temperatureLoads = [{ member: 1, uniform: 20, gradient: 5 }];
    model.loadCases[0].settlements = [{ node: 1, u: 0.001, v: -0.002, r: 0.0001 }];
    model.nodes[0].support = { angle: 30, u: { spring: 1000 }, v: 'fixed', r: { spring: 5000 } };
    return Buffer.from(JSON.stringify(model));
  };
  const overflow = () => page.evaluate(() => {
    const view = document.getElementById('tables-view');
    const right = view.getBoundingClientRect().right;
    const out = [...view.querySelectorAll('*')].filter((e) => e.getBoundingClientRect().width && e.getBoundingClientRect().right > right + 0.5)
      .map((e) => `${e.closest('[data-section]')?.dataset.section}: <${e.tagName.toLowerCase()} ${e.dataset.key ?? e.className}> ${e.textContent.slice(0, 20)}`);
    const wrapped = [...view.querySelectorAll('th')].filter((th) => {
      const range = document.createRange();
      range.selectNodeContents(th);
      return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size > 1;
    }).map((th) => th.textContent);
    return { out, wrapped, scroll: view.scrollWidth - view.clientWidth };
  });
  for (const language of ['en', 'ja']) {
    test(`in ${language}, at 1280×800`, async () => {
      await page.selectOption('#language', language);
      try {
        const files = [...exampleModels.map((name) => [name, modelOf(name)]), ['every-load', everyLoad()]];
        for (const [name, bytes] of files) {
          await openFile(`${name}.json`, bytes);
          const cases = await page.locator('#tables-view [data-model-case]').count();
          for (let k = 0; k < cases; ++k) {
            await page.click(`#tables-view [data-model-case="${k}"]`);
            assert.deepEqual(await overflow(), { out: [], wrapped: [], scroll: 0 }, `${name}, case ${k + 1}`);
          }
        }
      } finally {
        await page.selectOption('#language', 'en');
      }
    });
  }
});

describe('the page keeps to itself', () => {
  test('no error or warning reaches the console', () => {
    assert.deepEqual(problems, []);
  });
});
