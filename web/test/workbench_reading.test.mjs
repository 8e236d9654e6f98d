// Reading the results on the workbench in headless chromium, as a user
// would: node and member numbers switched on for every figure, a member
// clicked on a result figure and read on its own (its values against the
// member table of the output.dat the page saves), the storey drift tab
// against the report's own table, and two fingers zooming the figure.
import assert from 'node:assert/strict';
import { readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage, watchPage } from './browser.mjs';

const pageUrl = pathToFileURL(process.env.PLANEFRAME_WORKBENCH_PAGE).href;
const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const examples = readdirSync(join(sourceDir, 'examples'))
  .filter((name) => existsSync(join(sourceDir, 'examples', name, 'input.dat'))).sort();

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
  assert.deepEqual(problems, []);
});

const download = (buttonId) => downloadOf(page, () => page.click(`#${buttonId}`));
async function openExample(name) {
  await page.selectOption('#examples', name);
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.includes(n), name);
}
const countIn = (selector) => page.$$eval(selector, (es) => es.length);
// The member table of an output.dat: number → [N1, N2, S1, S2, M1, M2] as written.
const memberTable = (bytes) => {
  const text = new TextDecoder('shift_jis').decode(bytes).replace(/\r/g, '');
  const lines = text.slice(text.indexOf('N1(tf)')).split('\n').slice(1);
  const rows = new Map();
  for (const line of lines) {
    const cells = line.trim().split(/\s+/);
    if (cells.length === 7) rows.set(Number(cells[0]), cells.slice(1));
  }
  return rows;
};
// Where the middle of member m's axis is on the screen, on the figure on show.
// (A diagram is drawn by layers: its members' axes are told by the core.)
const memberMiddle = (m) => page.evaluate((m) => {
  const svg = document.querySelector('#figure svg');
  const line = svg.querySelector(`[data-member="${m}"] line.axis, [data-member="${m}"] line.undeformed`);
  const [x1, y1, x2, y2] = svg.planeframeAxes?.[m - 1] ??
    ['x1', 'y1', 'x2', 'y2'].map((k) => Number(line.getAttribute(k)));
  const p = new DOMPoint((x1 + x2) / 2, (y1 + y2) / 2).matrixTransform(svg.getScreenCTM());
  return { x: p.x, y: p.y };
}, m);
// Clicks a little beside member m's axis (an axis is thin: a click near it
// picks it) and waits for its view.
async function openMember(m) {
  const p = await memberMiddle(m);
  await page.mouse.click(p.x + 3, p.y + 3);
  await page.waitForSelector(`#member-view[open][data-member="${m}"]`);
}
const memberRows = () => page.$$eval('#member-view .member-values tr[data-quantity]', (trs) =>
  Object.fromEntries(trs.map((tr) => [tr.dataset.quantity, [...tr.querySelectorAll('td')].map((td) => td.textContent)])));
const closeMember = async () => {
  await page.keyboard.press('Escape');
  await page.waitForSelector('#member-view:not([open])', { state: 'attached' });
};

describe('node and member numbers', () => {
  test('the switch numbers every figure, and is kept', async () => {
    await openExample('portal-frame');
    const figures = ['deformed', 'moment', 'shear', 'axial', 'reactions'];
    const numbers = async () => ({
      members: await countIn('#figure svg text.member-number-text'),
      nodes: await countIn('#figure svg text.node-number'),
    });
    for (const name of figures) {
      await page.click(`[data-figure="${name}"]`);
      // Without it, the figures are the report's: no member numbers.
      assert.equal((await numbers()).members, 0, name);
    }
    await page.check('#numbers');
    for (const name of figures) {
      await page.click(`[data-figure="${name}"]`);
      const n = await numbers();
      assert.equal(n.members, 3, name);
      // The reactions' nodes are numbered in their circles.
      if (name === 'reactions') assert.equal(await countIn('#figure svg circle.node'), 4);
      else assert.equal(n.nodes, 4, name);
    }
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.isChecked('#numbers'), true);
    await page.click('[data-figure="moment"]');
    assert.equal(await countIn('#figure svg text.member-number-text'), 3);
    // With no values labelled, the numbers still show.
    await page.selectOption('#labels', 'none');
    const visible = () => page.$$eval('#figure svg text', (ts) => ts.filter((t) => getComputedStyle(t).display !== 'none')
      .map((t) => t.getAttribute('class')));
    assert.deepEqual([...new Set(await visible())].sort(), ['label small member-number-text', 'label small node-number']);
    await page.selectOption('#labels', 'governing');
    await page.uncheck('#numbers');
    assert.equal(await countIn('#figure svg text.member-number-text'), 0);
  });
});

describe('one member on its own', () => {
  for (const name of examples) {
    test(`${name}: every member's end values are output.dat's`, async () => {
      await openExample(name);
      const table = memberTable(await download('save-output'));
      assert.ok(table.size > 0);
      await page.click('[data-figure="moment"]');
      for (const [m, [N1, N2, S1, S2, M1, M2]] of table) {
        await openMember(m);
        const rows = await memberRows();
        assert.deepEqual([rows.M[0], rows.M[1], rows.V[0], rows.V[1], rows.N[0], rows.N[1]], [M1, M2, S1, S2, N1, N2], `member ${m}`);
        assert.equal(await countIn('#member-view figure svg'), 4);
        await closeMember();
      }
    });
  }

  test('its extremes, where they lie, on its figures too', async () => {
    await openExample('portal-frame');
    await page.click('[data-figure="shear"]');
    await openMember(2);
    // The beam under 1.5 tf/m: M peaks inside the span, and the figure
    // writes it where it lies.
    const rows = await memberRows();
    const [, , max, xMax] = rows.M;
    assert.ok(Number(xMax) > 0 && Number(xMax) < 6, xMax);
    const texts = await page.$$eval('#member-view figure[data-quantity="M"] svg text', (ts) => ts.map((t) => t.textContent));
    assert.ok(texts.includes(`${max} (x = ${xMax} m)`), texts.join(' | '));
    assert.match(await page.textContent('#member-view-title'), /Member 2: from node 2 to node 3, L = 6 m/);
    await closeMember();
  });

  test('in kN and in Japanese, the values the page shows in its member table', async () => {
    await openExample('portal-frame');
    await page.selectOption('#units', 'kN');
    await page.selectOption('#language', 'ja');
    try {
      await page.click('[data-result="forces"]');
      const shown = await page.$$eval('#results tr', (trs) => trs.slice(1).map((tr) => [...tr.children].map((c) => c.textContent)));
      const row = shown.find((r) => r[0] === '3');
      await page.click('[data-figure="axial"]');
      await openMember(3);
      const rows = await memberRows();
      assert.deepEqual([rows.N[0], rows.N[1], rows.V[0], rows.V[1], rows.M[0], rows.M[1]], row.slice(1));
      assert.match(await page.textContent('#member-view-title'), /^部材3：節点4から節点3/);
      assert.match(await page.textContent('#member-view .member-values'), /曲げモーメント \(kN·m\)/);
      await closeMember();
    } finally {
      await page.selectOption('#units', 'tf');
      await page.selectOption('#language', 'en');
    }
  });

  test('a drag that pans the figure opens nothing; the structure is not a result', async () => {
    await openExample('portal-frame');
    await page.click('[data-figure="moment"]');
    await page.click('#zoom-in');
    const p = await memberMiddle(2);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.mouse.move(p.x + 40, p.y + 30, { steps: 4 });
    await page.mouse.up();
    assert.equal(await page.$eval('#member-view', (d) => d.open), false);
    await page.click('#zoom-fit');
    await page.click('[data-figure="structure"]');
    const box = await page.$eval('#figure svg', (s) => { const r = s.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await page.mouse.click(box.x, box.y);
    assert.equal(await page.$eval('#member-view', (d) => d.open), false);
  });
});

describe('storey drifts', () => {
  // The report's own table of the same model (report.html), row by row
  // (read here: the page's policy would refuse the report's styles).
  const reportDrifts = async () => {
    const html = (await download('save-report')).toString('utf8');
    const table = /<table class="storey-drifts">([\s\S]*?)<\/table>/.exec(html)?.[1] ?? '';
    return [...table.matchAll(/<tr>((?:<td>[^<]*<\/td>)+)<\/tr>/g)]
      .map((row) => [...row[1].matchAll(/<td>([^<]*)<\/td>/g)].map((cell) => cell[1]));
  };
  for (const name of examples) {
    test(`${name}: the tab, where there are storeys, holds the report's table`, async () => {
      await openExample(name);
      const expected = await reportDrifts();
      const tab = '[data-result="drifts"]';
      assert.equal(await page.isHidden(tab), expected.length === 0);
      if (!expected.length) return;
      await page.click(tab);
      const rows = await page.$$eval('#results table.storey-drifts tr', (trs) => trs.filter((tr) => tr.querySelector('td'))
        .map((tr) => [...tr.children].map((c) => c.textContent)));
      assert.deepEqual(rows, expected);
    });
  }

  test('a tab that goes leaves the member forces on show; its words follow the language', async () => {
    await openExample('portal-frame');
    await page.click('[data-result="drifts"]');
    await page.selectOption('#language', 'ja');
    assert.equal(await page.textContent('[data-result="drifts"]'), '層間変形角');
    assert.match(await page.textContent('#results'), /層間変形角/);
    await page.selectOption('#language', 'en');
    await openExample('continuous-beam');
    assert.equal(await page.isHidden('[data-result="drifts"]'), true);
    assert.equal(await page.getAttribute('[data-result="forces"]', 'aria-selected'), 'true');
  });
});

describe('pinch zoom', () => {
  // Two touch points through the browser's own input (as a touch screen
  // sends them), moved apart or together about their middle.
  const pinch = async (centre, from, to) => {
    const cdp = await page.context().newCDPSession(page);
    const points = (d) => [{ x: centre.x - d, y: centre.y, id: 1 }, { x: centre.x + d, y: centre.y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
    for (let k = 1; k <= 5; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + (to - from) * k / 5) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  };
  const viewBox = () => page.$eval('#figure svg', (s) => s.getAttribute('viewBox').split(/\s+/).map(Number));
  const figureAt = (x, y) => page.evaluate(([x, y]) => {
    const svg = document.querySelector('#figure svg');
    const p = new DOMPoint(x, y).matrixTransform(svg.getScreenCTM().inverse());
    return { x: p.x, y: p.y };
  }, [x, y]);

  test('fingers apart zoom in about their middle, together zoom out to the whole', async () => {
    await openExample('portal-frame');
    await page.click('[data-figure="moment"]');
    await page.click('#zoom-fit');
    const whole = await viewBox();
    const centre = await memberMiddle(3);
    const under = await figureAt(centre.x, centre.y);
    await pinch(centre, 40, 120);
    const zoomed = await viewBox();
    // Three times the spread: a third of the width, the point between the
    // fingers still under them.
    assert.ok(Math.abs(zoomed[2] - whole[2] / 3) < whole[2] * 0.02, `${zoomed} of ${whole}`);
    const still = await figureAt(centre.x, centre.y);
    assert.ok(Math.hypot(still.x - under.x, still.y - under.y) < 2, `${JSON.stringify(still)} ${JSON.stringify(under)}`);
    assert.equal(await page.$eval('#figure', (f) => f.classList.contains('zoomed')), true);
    await pinch(centre, 120, 20);
    assert.deepEqual(await viewBox(), whole);
    assert.equal(await page.$eval('#member-view', (d) => d.open), false);
  });
});
