// Drawing on the workbench's structure figure in headless chromium, as a
// user would: clicks, drags and keys on the figure and its toolbar, the
// model checked in the tables and input.dat, and what it runs checked
// against its own saved input.dat opened again.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage, watchPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;

const problems = [];
let browser;
let page;
before(async () => {
  browser = await openBrowser();
  page = await openPage(browser.context, pageUrl);
  watchPage(page, problems);
});
after(async () => {
  await browser?.close();
});

const text = () => page.$eval('#input-text', (e) => e.value);
const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
  (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));
const download = (buttonId) => downloadOf(page, () => page.click(`#${buttonId}`));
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

describe('pointing and dragging', () => {
  // From New: node 1 fixed at (0, 0), node 2 free at (4, 0), member 1 from
  // 1 to 2. Each case: the tool, the gestures, and the nodes and members
  // (i-j) after them.
  const cases = [
    { name: 'a click on the grid places a node on its nearest point, held until a member reaches it', tool: 'draw',
      steps: () => clickAt(2.2, 1.9), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0', '2.000 2.000 1 1 1'], members: ['1-2'] },
    { name: 'a click on a node selects it and places none', tool: 'draw',
      steps: () => clickAt(4, 0), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0'], members: ['1-2'], selected: 'Node 2' },
    { name: 'a drag from a node to a point draws a member to a new free node there', tool: 'draw',
      steps: () => drag([4, 0], [4, 2]), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0', '4.000 2.000 0 0 0'], members: ['1-2', '2-3'],
      selected: 'Member 2 (2–3)' },
    { name: 'a drag between two nodes joins them', tool: 'draw',
      steps: async () => { await clickAt(0, 2); await drag([0, 2], [4, 0]); },
      nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0', '0.000 2.000 1 1 1'], members: ['1-2', '3-2'] },
    { name: 'a drag that ends on the node it began at draws nothing', tool: 'draw',
      steps: () => drag([4, 0], [4.1, 0.1]), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0'], members: ['1-2'] },
    { name: 'a drag along a member draws no second one', tool: 'draw',
      steps: () => drag([0, 0], [4, 0]), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0'], members: ['1-2'] },
    { name: 'with Select, a drag moves a node to the grid point it ends on', tool: 'select',
      steps: () => drag([4, 0], [3.1, 2.2]), nodes: ['0.000 0.000 1 1 1', '3.000 2.000 0 0 0'], members: ['1-2'] },
    { name: 'with Select, a node moves by one grid step, however near it stays on the screen', tool: 'select',
      steps: async () => {
        await page.fill('#canvas-grid', '0.1');
        const [a, b] = [await screenAt(4, 0), await screenAt(4, 0.1)];
        const pixels = Math.hypot(a.x - b.x, a.y - b.y);
        assert.ok(pixels > 4 && pixels < 9, `a drag of ${pixels} pixels, within the node's reach`);
        await drag([4, 0], [4, 0.1]);
      },
      nodes: ['0.000 0.000 1 1 1', '4.000 0.100 0 0 0'], members: ['1-2'] },
    { name: 'with Select, a node is not moved onto another', tool: 'select',
      steps: () => drag([4, 0], [0, 0]), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0'], members: ['1-2'] },
    { name: 'with Select, a click on the grid places no node', tool: 'select',
      steps: () => clickAt(2, 2), nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0'], members: ['1-2'] },
    { name: 'the grid spacing is the one typed', tool: 'draw',
      steps: async () => { await page.fill('#canvas-grid', '0.5'); await clickAt(1.3, 0.8); },
      nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0', '1.500 1.000 1 1 1'], members: ['1-2'] },
    { name: 'a grid spacing that is no positive number is marked, and 1 m holds meanwhile', tool: 'draw',
      steps: async () => {
        await page.fill('#canvas-grid', '-2');
        await clickAt(1.3, 0.8);
        assert.equal(await page.$eval('#canvas-grid', (e) => e.classList.contains('invalid')), true);
      },
      nodes: ['0.000 0.000 1 1 1', '4.000 0.000 0 0 0', '1.000 1.000 1 1 1'], members: ['1-2'] },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      await startEditing();
      await page.fill('#canvas-grid', '1');
      await page.click(c.tool === 'draw' ? '#canvas-draw' : '#canvas-select');
      await c.steps();
      assert.deepEqual(await rows('nodes'), c.nodes);
      assert.deepEqual((await rows('members')).map((r) => r.split(' ').slice(0, 2).join('-')), c.members);
      if (c.selected) assert.equal(await page.textContent('#canvas-selected'), c.selected);
    });
  }

  test('without snapping a node goes where it is clicked, to the millimetre', async () => {
    await startEditing();
    await page.uncheck('#canvas-snap');
    await clickAt(1.234, 0.567);
    await page.check('#canvas-snap');
    const [x, y] = (await rows('nodes'))[2].split(' ').map(Number);
    assert.ok(Math.abs(x - 1.234) < 0.03 && Math.abs(y - 0.567) < 0.03, `${x} ${y}`);
    assert.match((await rows('nodes'))[2], /^\d\.\d{3} \d\.\d{3} 1 1 1$/);
  });
});

// A portal: nodes 1 (0, 0) and 4 (6, 0) fixed, 2 (0, 4) and 3 (6, 4);
// members 1-2, 2-3 and 4-3; 2 tf in x at node 2 and 1.5 tf/m on member 2.
const portal = () => readFileSync(`${process.env.PLANEFRAME_SOURCE_DIR}/examples/portal-frame/input.dat`);
async function editPortal() {
  await openFile('portal.dat', portal());
  if (await page.getAttribute('#edit-figure', 'aria-pressed') !== 'true') await page.click('#edit-figure');
  await page.click('#canvas-draw');
}

describe("the figure's mapping", () => {
  test('places every node of the model on its circle in the core\'s drawing', async () => {
    await editPortal();
    const offsets = await page.evaluate(() => {
      const svg = document.querySelector('#figure svg');
      const v = svg.planeframeView;
      const nodes = [[0, 0], [0, 4], [6, 4], [6, 0]];
      const circles = [...svg.querySelectorAll('circle.node')].map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]);
      return nodes.map(([x, y]) => Math.min(...circles.map(([cx, cy]) => Math.hypot(cx - (v.originX + v.scale * x), cy - (v.originY - v.scale * y)))));
    });
    assert.equal(offsets.length, 4);
    for (const offset of offsets) assert.ok(offset <= 0.05, `a node ${offset} page units off its circle`);
  });
});

describe('selection', () => {
  test("the node or member selected on the figure marks its row; a row focused in the tables selects its own", async () => {
    await editPortal();
    await clickAt(3, 4);
    assert.equal(await page.textContent('#canvas-selected'), 'Member 2 (2–3)');
    assert.deepEqual(await page.$$eval('tr.canvas-selected input', (inputs) => inputs.map((i) => i.value).slice(0, 2)), ['2', '3']);
    assert.equal(await page.locator('#figure .editor-marks line.selected').count(), 1);
    assert.equal(await page.isVisible('#canvas-member'), true);
    assert.equal(await page.isVisible('#canvas-supports'), false);

    await page.click('#tables-view [data-section="nodes"] tr[data-line]:nth-of-type(4) input[data-field="y"]');
    assert.equal(await page.textContent('#canvas-selected'), 'Node 3');
    assert.equal(await page.locator('#figure .editor-marks circle.selected').count(), 1);
    assert.equal(await page.isVisible('#canvas-supports'), true);
    await page.keyboard.press('Delete');  // in a field: its text, not the node
    assert.equal((await rows('nodes')).length, 4);
  });

  // Each removal: what is selected, and the rows left.
  const removals = [
    { name: 'Delete removes a node with its members and the loads on them; the numbers after them move down',
      at: [6, 4], nodes: ['0.000 0.000 1 1 1', '0.000 4.000 0 0 0', '6.000 0.000 1 1 1'], members: ['1-2'],
      nodalLoads: ['2 1 2.000'], memberLoads: [] },
    { name: 'Delete removes a member with its load', at: [3, 4],
      nodes: ['0.000 0.000 1 1 1', '0.000 4.000 0 0 0', '6.000 4.000 0 0 0', '6.000 0.000 1 1 1'], members: ['1-2', '4-3'],
      nodalLoads: ['2 1 2.000'], memberLoads: [] },
  ];
  for (const c of removals) {
    test(c.name, async () => {
      await editPortal();
      const before = await text();
      await clickAt(...c.at);
      await page.keyboard.press('Delete');
      assert.deepEqual(await rows('nodes'), c.nodes);
      assert.deepEqual((await rows('members')).map((r) => r.split(' ').slice(0, 2).join('-')), c.members);
      assert.deepEqual(await rows('nodalLoads'), c.nodalLoads);
      assert.deepEqual(await rows('memberLoads'), c.memberLoads);
      assert.equal(await page.textContent('#canvas-selected'), '');
      await page.keyboard.press('Control+z');
      assert.equal(await text(), before);
    });
  }
});

describe('the toolbar', () => {
  const supports = [['supportFree', '0 0 0'], ['supportPinned', '1 1 0'], ['supportRoller', '0 1 0'], ['supportFixed', '1 1 1']];
  test('sets the support of the node selected', async () => {
    await editPortal();
    await clickAt(0, 4);
    for (const [button, code] of supports) {
      await page.click(`#canvas-${button}`);
      assert.equal((await rows('nodes'))[1], `0.000 4.000 ${code}`);
      assert.equal(await page.getAttribute(`#canvas-${button}`, 'aria-pressed'), 'true');
    }
  });

  test('sets a nodal load in the direction chosen, changes it, and takes it away at 0', async () => {
    await editPortal();
    await clickAt(6, 4);
    await page.selectOption('#canvas-direction', '3');
    assert.equal(await page.textContent('#canvas-nodal-unit'), 'tf·m');
    await page.fill('#canvas-nodal-value', '-2.5');
    await page.click('#canvas-set-nodal');
    assert.deepEqual(await rows('nodalLoads'), ['2 1 2.000', '3 3 -2.5']);
    await page.fill('#canvas-nodal-value', '4');
    await page.click('#canvas-set-nodal');
    assert.deepEqual(await rows('nodalLoads'), ['2 1 2.000', '3 3 4.']);
    await page.fill('#canvas-nodal-value', '0');
    await page.click('#canvas-set-nodal');
    assert.deepEqual(await rows('nodalLoads'), ['2 1 2.000']);
  });

  test('a load its field cannot hold is refused with the reason, and the model stays', async () => {
    await editPortal();
    const before = await text();
    await clickAt(3, 4);
    await page.fill('#canvas-member-value', '1.5x');
    await page.click('#canvas-set-member');
    assert.match(await page.textContent('#canvas-reason'), /a number is needed/);
    assert.equal(await text(), before);
    await page.fill('#canvas-member-value', '-3');
    await page.click('#canvas-set-member');
    assert.equal(await page.textContent('#canvas-reason'), '');
    assert.deepEqual(await rows('memberLoads'), ['2 -3.']);
  });

  test('in kN a load typed goes into input.dat in tf', async () => {
    await editPortal();
    await page.selectOption('#units', 'kN');
    try {
      await clickAt(3, 4);
      assert.equal(await page.textContent('#canvas-member-unit'), 'kN/m');
      await page.fill('#canvas-member-value', '-10');
      await page.click('#canvas-set-member');
      assert.match(await text(), /\n    2-1\.019716212978\n/);
    } finally {
      await page.selectOption('#units', 'tf');
    }
  });
});

describe('the history', () => {
  test('every edit on the figure is one step that undo takes back, and redo brings again', async () => {
    await startEditing();
    const texts = [await text()];
    const edits = [
      () => clickAt(0, 2),                                        // a node
      () => drag([0, 2], [4, 2]),                                 // a member to a new node
      async () => { await page.click('#canvas-select'); await drag([4, 2], [5, 2]); await page.click('#canvas-draw'); },
      async () => { await clickAt(4, 0); await page.click('#canvas-supportPinned'); },
      async () => { await page.fill('#canvas-nodal-value', '1'); await page.click('#canvas-set-nodal'); },
      async () => { await clickAt(2.5, 2); await page.fill('#canvas-member-value', '-1'); await page.click('#canvas-set-member'); },
      async () => { await clickAt(0, 2); await page.keyboard.press('Delete'); },
    ];
    for (const edit of edits) {
      await edit();
      texts.push(await text());
      assert.notEqual(texts[texts.length - 1], texts[texts.length - 2]);
    }
    for (let k = texts.length - 2; k >= 0; --k) {
      await page.click('#undo');
      assert.equal(await text(), texts[k]);
    }
    for (let k = 1; k < texts.length; ++k) {
      await page.click('#redo');
      assert.equal(await text(), texts[k]);
    }
  });
});

describe('new rows from the tables', () => {
  test('a node added to a refused model lands beyond every node, not on one', async () => {
    await page.click('#new-frame');
    await page.fill('#tables-view [data-section="nodes"] tr[data-line]:nth-of-type(3) input[data-field="x"]', '2');
    await page.fill('#tables-view [data-section="members"] tr[data-line] input[data-field="j"]', '7');
    assert.equal(await page.$eval('#message', (e) => e.hidden), false, 'refused');
    await page.click('[data-add="nodes"]');
    assert.deepEqual(await rows('nodes'), ['0.000 0.000 1 1 1', '2. 0.000 0 0 0', '3.000 0.000 1 1 1']);
  });
});

describe('the mode', () => {
  test('Edit shows the structure with the toolbar; another figure ends it, and a drag pans again', async () => {
    await page.click('#new-frame');
    await page.click('[data-figure="moment"]');
    await page.click('#edit-figure');
    assert.equal(await page.getAttribute('[data-figure="structure"]', 'aria-selected'), 'true');
    assert.equal(await page.isVisible('#canvas-toolbar'), true);
    assert.ok(await page.locator('#figure .editor-grid line').count() > 10, 'the grid');
    const saved = (await download('save-svg')).toString();
    assert.match(saved, /class="member"/);
    assert.doesNotMatch(saved, /editor-grid|editor-marks/, "the editor's grid and marks are not the figure's");
    // Zoomed in, the middle button pans; the model stays.
    const before = await text();
    await page.click('#zoom-in');
    const viewBox = () => page.getAttribute('#figure svg', 'viewBox');
    const zoomed = await viewBox();
    const box = await page.$eval('#figure svg', (svg) => svg.getBoundingClientRect().toJSON());
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(box.x + box.width / 2 + 80, box.y + box.height / 2 + 30, { steps: 4 });
    await page.mouse.up({ button: 'middle' });
    assert.notEqual(await viewBox(), zoomed);
    assert.equal(await text(), before);
    await page.click('[data-figure="moment"]');
    assert.equal(await page.getAttribute('#edit-figure', 'aria-pressed'), 'false');
    assert.equal(await page.isVisible('#canvas-toolbar'), false);
    assert.equal(await page.locator('#figure .editor-grid').count(), 0);
  });

  // The toolbar's words in each language.
  const languages = [['en', 'Draw', 'Select, move', 'Node 2', 'Section…'], ['ja', '描く', '選択・移動', '節点 2', '断面…']];
  for (const [language, draw, select, node, section] of languages) {
    test(`the toolbar in ${language}`, async () => {
      await page.selectOption('#language', language);
      try {
        await startEditing();
        await clickAt(4, 0);
        assert.equal(await page.textContent('#canvas-draw'), draw);
        assert.equal(await page.textContent('#canvas-select'), select);
        assert.equal(await page.textContent('#canvas-selected'), node);
        assert.equal(await page.textContent('#table-section'), section);
      } finally {
        await page.selectOption('#language', 'en');
      }
    });
  }
});

describe('the section calculator', () => {
  const memberRows = async () => (await rows('members')).map((r) => r.replace(/ +/g, ' '));
  test("a concrete rectangle's A, I and E go into the member selected, in one step", async () => {
    await editPortal();
    const before = await text();
    await clickAt(3, 4);
    await page.click('#canvas-section');
    assert.equal(await page.textContent('#section-apply'), 'Apply to member 2');
    await page.fill('#section-b', '300');
    await page.fill('#section-h', '600');
    await page.selectOption('#section-material', 'concrete');
    assert.equal(await page.textContent('#section-values'), 'A = 0.18 m² · I = 0.0054 m⁴ · E = 2.1E+06 tf/m²');
    await page.click('#section-apply');
    assert.equal(await page.$eval('#section-dialog', (d) => d.open), false);
    assert.deepEqual(await memberRows(), ['1 2 0.020 0.0002 2.1E+07', '2 3 0.18 0.0054 2.1E+06', '4 3 0.020 0.0002 2.1E+07']);
    assert.match(await text(), /\n    2    3      0\.18    0\.0054   2\.1E\+06\n/, 'each field with a blank before it');
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, 'the frame runs');
    await page.keyboard.press('Control+z');
    assert.equal(await text(), before);
  });

  test('a steel H section applied to every member, then chosen again by its name', async () => {
    await editPortal();
    await page.click('#table-section');
    await page.selectOption('#section-shape', 'h');
    for (const [id, value] of [['section-d', '400'], ['section-bf', '200'], ['section-tw', '8'], ['section-tf', '13']]) await page.fill(`#${id}`, value);
    await page.selectOption('#section-material', 'steel');
    assert.equal(await page.inputValue('#section-name'), 'H-400×200×8×13');
    await page.click('#section-apply-all');
    const h = '0.008192 0.0002296 2.1E+07';
    assert.deepEqual(await memberRows(), [`1 2 ${h}`, `2 3 ${h}`, `4 3 ${h}`]);
    // A rectangle for member 2 alone, then the H again from the list.
    await clickAt(3, 4);
    await page.click('#canvas-section');
    await page.selectOption('#section-shape', 'rectangle');
    await page.fill('#section-name', 'B1');
    await page.click('#section-apply');
    assert.equal((await memberRows())[1], '2 3 0.18 0.0054 2.1E+07');
    await page.click('#canvas-section');
    const named = await page.$$eval('#section-named option', (o) => o.map((e) => e.textContent));
    assert.deepEqual([named[0], ...named.slice(-2)], ['—', 'H-400×200×8×13', 'B1']);
    await page.selectOption('#section-named', { label: 'H-400×200×8×13' });
    assert.equal((await memberRows())[1], `2 3 ${h}`);
  });

  // Dimensions (mm) that make no section: the reason, and nothing to apply.
  const refused = [
    ['rectangle', [['section-b', '0']]],
    ['rectangle', [['section-h', 'x']]],
    ['h', [['section-tf', '200']]],
    ['h', [['section-tw', '250']]],
  ];
  for (const [shape, fields] of refused) {
    test(`no section from ${shape} ${fields.map(([id, v]) => `${id.slice(8)} ${v}`).join(', ')}`, async () => {
      await editPortal();
      await page.click('#table-section');
      await page.selectOption('#section-shape', shape);
      for (const [id, value] of fields) await page.fill(`#${id}`, value);
      assert.match(await page.textContent('#section-reason'), /make no section/);
      assert.equal(await page.isDisabled('#section-apply-all'), true);
      await page.click('#section-cancel');
    });
  }
});

describe('a touch screen', () => {
  test('a tap places a node on the grid and a tap on it selects it', async () => {
    const touch = await openBrowser({ hasTouch: true });
    try {
      const tab = await openPage(touch.context, pageUrl);
      await tab.tap('#new-frame');
      await tab.tap('#edit-figure');
      const at = (x, y) => tab.evaluate(([x, y]) => {
        const svg = document.querySelector('#figure svg');
        const v = svg.planeframeView;
        const p = new DOMPoint(v.originX + v.scale * x, v.originY - v.scale * y).matrixTransform(svg.getScreenCTM());
        return { x: p.x, y: p.y };
      }, [x, y]);
      const p = await at(2, 1);
      await tab.touchscreen.tap(p.x, p.y);
      const nodes = await tab.$$eval('#tables-view [data-section="nodes"] tr[data-line]', (trs) => trs.length);
      assert.equal(nodes, 3);
      assert.equal(await tab.textContent('#canvas-selected'), 'Node 3');
      const q = await at(4, 0);
      await tab.touchscreen.tap(q.x, q.y);
      assert.equal(await tab.textContent('#canvas-selected'), 'Node 2');
    } finally {
      await touch.close();
    }
  });
});

describe('the page keeps to itself', () => {
  test('no error or warning reaches the console', () => {
    assert.deepEqual(problems, []);
  });
});
