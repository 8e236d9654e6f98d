// The workbench page in headless chromium, used as a user would: files
// opened through the chooser and by drag-and-drop, values typed into the
// tables and the text, downloads compared byte for byte with planeframe's
// golden files. Every request the page makes and every console message is
// recorded: nothing may leave the page, nothing may be an error.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { downloadOf, openBrowser, openPage } from './browser.mjs';

const pagePath = process.env.PLANEFRAME_WORKBENCH_PAGE;
const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const pageUrl = pathToFileURL(pagePath).href;
const golden = join(sourceDir, 'tests', 'golden');
const fileOf = (...parts) => readFileSync(join(sourceDir, ...parts));

const requests = [];
const problems = [];
const dialogs = [];
function watch(context) {
  context.on('request', (request) => requests.push(request.url()));
  context.on('page', (page) => watchPage(page));
  for (const page of context.pages()) watchPage(page);
}
function watchPage(page) {
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.accept();  // "drop unsaved work?": yes
  });
}

async function openFile(page, name, bytes) {
  await page.setInputFiles('#file-chooser', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), name);
}
const download = (page, buttonId) => downloadOf(page, () => page.click(`#${buttonId}`));
const figure = (page) => page.$eval('#figure', (e) => e.innerHTML);
const resultTable = (page) => page.$eval('#results', (e) => e.textContent);
// After a keystroke the result tables follow the frame that shows the figure.
const resultsShown = (page) => page.waitForFunction(() => !('pending' in document.getElementById('results').dataset));
async function showFigure(page, name) {
  await page.click(`[data-figure="${name}"]`);
}

let browser;
let page;
before(async () => {
  browser = await openBrowser();
  watch(browser.context);
  page = await openPage(browser.context, pageUrl);
});
after(async () => {
  await browser?.close();
});

describe('golden outputs', () => {
  // Every golden case whose run writes output.dat from input.dat alone, and
  // the bundled examples: the downloaded output.dat is planeframe's, byte
  // for byte.
  const cases = readdirSync(golden, { withFileTypes: true })
    .filter((d) => d.isDirectory())
    .map((d) => d.name)
    .filter((name) => existsSync(join(golden, name, 'input.dat')) &&
      existsSync(join(golden, name, 'expected-output.dat')) && !existsSync(join(golden, name, 'prior-output.dat')))
    .map((name) => ({ name, input: join(golden, name, 'input.dat'), output: join(golden, name, 'expected-output.dat') }));
  for (const name of readdirSync(join(sourceDir, 'examples'))) {
    if (!existsSync(join(sourceDir, 'examples', name, 'input.dat'))) continue;  // examples/models: model files
    cases.push({ name: `examples/${name}`, input: join(sourceDir, 'examples', name, 'input.dat'),
      output: join(sourceDir, 'examples', name, 'output.dat') });
  }
  test('there are cases', () => assert.ok(cases.length >= 8));
  for (const c of cases) {
    test(c.name, async () => {
      await openFile(page, `${c.name.replace('/', '-')}.dat`, readFileSync(c.input));
      const output = await download(page, 'save-output');
      assert.ok(output.equals(readFileSync(c.output)), `output.dat of ${c.name} differs from planeframe's`);
    });
  }
});

describe('editing', () => {
  test('a load edited in the table changes the moment diagram and the tables; undo brings them back', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await showFigure(page, 'moment');
    await page.click('[data-result="forces"]');
    const momentBefore = await figure(page);
    const tableBefore = await resultTable(page);
    const textBefore = await page.$eval('#input-text', (e) => e.value);

    const w = page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first();
    await w.fill('-3.0');
    const momentAfter = await figure(page);
    assert.notEqual(momentAfter, momentBefore);
    await resultsShown(page);
    assert.notEqual(await resultTable(page), tableBefore);
    // The text shows the edit at once, in the field's columns.
    const text = await page.$eval('#input-text', (e) => e.value);
    assert.match(text, /\n    2           -3\.0\n/);

    await page.click('#undo');
    assert.equal(await figure(page), momentBefore);
    assert.equal(await resultTable(page), tableBefore);
    assert.equal(await page.$eval('#input-text', (e) => e.value), textBefore);
    await page.click('#redo');
    assert.equal(await figure(page), momentAfter);
  });

  test('the result tables due after a keystroke are shown before the next run, even a refused one', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-result="forces"]');
    const w = page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first();
    await w.fill('-5.0');
    await resultsShown(page);
    const tableOfFive = await resultTable(page);
    await w.fill('-3.0');
    await resultsShown(page);
    // Two keystrokes within one frame, the second naming a member the frame
    // lacks: planeframe refuses it, and the tables (greyed) are the first's.
    await page.evaluate(() => {
      const field = (name) => document.querySelector(`#tables-view [data-fields="memberLoad"][data-field="${name}"]`);
      for (const [name, value] of [['w', '-5.0'], ['member', '9']]) {
        field(name).value = value;
        field(name).dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    assert.equal(await page.$eval('#results', (e) => e.classList.contains('stale') && !('pending' in e.dataset)), true);
    assert.equal(await resultTable(page), tableOfFive);
  });

  test('an edit of the text shows in the tables', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-view="text"]');
    const text = await page.$eval('#input-text', (e) => e.value);
    await page.fill('#input-text', text.replace('     6.000     4.000     0 0 0', '     7.000     4.000     0 0 0'));
    await page.click('[data-view="tables"]');
    assert.equal(await page.inputValue('#tables-view [data-fields="node"][data-field="x"] >> nth=2'), '7.000');
  });

  test('in the text, a character pushed or typed out of its field is marked and not taken until it fits', async () => {
    const portal = fileOf('examples', 'portal-frame', 'input.dat').toString('latin1').replace(/\r\n/g, '\n');
    const node2 = '     0.000     4.000     0 0 0';
    assert.ok(portal.includes(`\n${node2}\n`));
    const cases = [
      // [what, edited text, marked columns (1-based) or null when taken]
      ['4.5 typed where 4. stood pushes the 5 past column 20', portal.replace(node2, '     0.000     4.5000     0 0 0'), '21, 27, 29, 31'],
      ['a node count of 40 reaches into column 11', portal.replace(/^ {9}4\n/, '         40\n'), '11'],
      ['a value within its field', portal.replace(node2, '     0.000     4.500     0 0 0'), null],
      ['a value moved within its field', portal.replace(node2, '     0.000    4.500      0 0 0'), null],
      ['a note after the last field', portal.replace(node2, `${node2}  eaves`), null],
    ];
    for (const [what, edited, marked] of cases) {
      await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
      await page.click('[data-view="text"]');
      await page.fill('#input-text', edited);
      const model = await page.$eval('#input-text', (e) => e.value);
      assert.equal(model, edited, `${what}: the text stays as typed`);
      const marks = await page.$$eval('#field-marks:not([hidden]) .overflow', (e) => e.map((m) => m.dataset.column).join(', '));
      assert.equal(marks || null, marked, what);
      // The tables show the model: the edit taken, or the value before.
      await page.click('[data-view="tables"]');
      const y = await page.inputValue('#tables-view [data-fields="node"][data-field="y"] >> nth=1');
      assert.equal(y, marked ? '4.000' : (edited.includes('4.500') ? '4.500' : '4.000'), what);
      if (marked) assert.match(await page.$eval('#field-note', (e) => e.textContent), new RegExp(`^line \\d+: (the character in column|characters in columns) ${marked} \\(marked\\)`));
    }
    // Made to fit (a blank taken out before the value), the line is taken.
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-view="text"]');
    await page.fill('#input-text', portal.replace(node2, '     0.000     4.5000     0 0 0'));
    await page.fill('#input-text', portal.replace(node2, '     0.000    4.5000     0 0 0'));
    assert.equal(await page.$eval('#field-marks', (e) => e.hidden), true);
    assert.equal(await page.$eval('#field-note', (e) => e.hidden), true);
    await page.click('[data-view="tables"]');
    assert.equal(await page.inputValue('#tables-view [data-fields="node"][data-field="y"] >> nth=1'), '4.5000');
  });

  test('in the text, the caret line shows its fields, and the line numbers follow added lines', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-view="text"]');
    await page.click('#input-text');
    // The caret on line 3, a node record: five fields, x at columns 1-10.
    await page.evaluate(() => {
      const t = document.getElementById('input-text');
      const at = t.value.split('\n').slice(0, 2).join('\n').length + 3;
      t.setSelectionRange(at, at);
    });
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.$eval('#field-bands', (e) => !e.hidden && e.dataset.line), '3');
    assert.deepEqual(await page.$$eval('#field-bands .band', (b) => b.map((e) => e.dataset.field)), ['x', 'y', 'fu', 'fv', 'fr']);
    const lines = async () => (await page.$eval('#gutter', (e) => e.textContent)).trim().split('\n').length;
    const before = await lines();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('\n\n');
    assert.equal(await lines(), before + 2);
    await page.screenshot({ path: join(tmpdir(), 'workbench-text-fields.png') });
    await page.click('[data-view="tables"]');
  });

  test('removing a node or a member keeps the numbers of the others consistent', async () => {
    await openFile(page, 'gable.dat', fileOf('examples', 'gable-frame', 'input.dat'));
    const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
      (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));
    // Member 1 (nodes 1 to 2) goes; the member loads on members 2 and 3 now name 1 and 2.
    await page.click('#tables-view [data-section="members"] tr[data-line] >> nth=0 >> [data-remove]');
    assert.deepEqual(await rows('memberLoads'), ['1 -0.800', '2 -0.800']);
    assert.equal((await rows('members')).length, 3);
    // Node 1 goes: its member ends (none left) and later node numbers move down.
    await page.click('#tables-view [data-section="nodes"] tr[data-line] >> nth=0 >> [data-remove]');
    assert.deepEqual((await rows('members')).map((r) => r.split(' ').slice(0, 2).join(' ')), ['1 2', '2 3', '4 3']);
    assert.deepEqual((await rows('nodalLoads')).map((r) => r.split(' ')[0]), ['1', '2']);
    // Node 4 (was 5) goes: member 3 that started there gets end 0, which planeframe refuses beside it.
    await page.click('#tables-view [data-section="nodes"] tr[data-line] >> nth=3 >> [data-remove]');
    assert.deepEqual((await rows('members')).map((r) => r.split(' ').slice(0, 2).join(' ')), ['1 2', '2 3', '0 3']);
    assert.match(await page.$eval('#tables-view tr.refused + tr.refusal-row', (e) => e.textContent), /member 3 has start node 0/);
  });

  test('a new row lands where the model can take it, focused: a node beside the others, a member to it, a member load on a member without one', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
      (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));
    // The portal's nodes reach x = 6 m; the last stands at y = 0.
    await page.click('#tables-view [data-add="nodes"]');
    assert.equal((await rows('nodes')).at(-1), '7.000 0.000 1 1 1');
    const focused = () => page.evaluate(() => [document.activeElement.dataset.fields, document.activeElement.dataset.field,
      document.activeElement.closest('tr')?.querySelector('td.number')?.textContent]);
    assert.deepEqual(await focused(), ['node', 'x', '5']);
    await page.click('#tables-view [data-add="members"]');
    assert.match((await rows('members')).at(-1), /^4 5 /);
    // The portal loads member 2: a new member load goes on member 1, then 3.
    await page.click('#tables-view [data-add="memberLoads"]');
    await page.click('#tables-view [data-add="memberLoads"]');
    assert.deepEqual((await rows('memberLoads')).map((r) => r.split(' ')[0]), ['2', '1', '3']);
    assert.deepEqual(await focused(), ['memberLoad', 'member', '3']);
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, 'the model with its new rows runs');
    // Many rows: the new one is scrolled into view.
    for (let k = 0; k < 25; ++k) await page.click('#tables-view [data-add="nodes"]');
    const inView = await page.evaluate(() => {
      const box = document.activeElement.getBoundingClientRect();
      const pane = document.getElementById('tables-view').getBoundingClientRect();
      return box.top >= pane.top && box.bottom <= pane.bottom;
    });
    assert.ok(inView, 'the new row is in view');
  });

  test('undo takes back one action at a time, however quick the edits', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const text = () => page.$eval('#input-text', (e) => e.value);
    const start = await text();
    await page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first().fill('-2.0');
    const afterLoad = await text();
    await page.locator('#tables-view [data-fields="node"][data-field="x"]').nth(2).fill('6.5');
    const afterNode = await text();
    await page.click('#tables-view [data-add="nodalLoads"]');
    await page.keyboard.press('Control+z');
    assert.equal(await text(), afterNode);
    await page.keyboard.press('Control+z');
    assert.equal(await text(), afterLoad);
    await page.keyboard.press('Control+z');
    assert.equal(await text(), start);
    // Typing into one field is one step.
    const x = page.locator('#tables-view [data-fields="node"][data-field="x"]').nth(2);
    await x.selectText();
    await x.pressSequentially('6.25');
    await page.keyboard.press('Control+z');
    assert.equal(await text(), start);
  });

  test('a value that the field cannot hold is refused at the field with the reason', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const textBefore = await page.$eval('#input-text', (e) => e.value);
    const cases = [
      ['[data-fields="node"][data-field="x"]', 'abc', /number/],
      ['[data-fields="node"][data-field="fu"]', '123', /at most 2 characters/],
      ['[data-fields="member"][data-field="i"]', '1.5', /integer/],
      ['[data-fields="member"][data-field="e"]', '2.1E+0700000', /at most 10 characters/],
    ];
    for (const [selector, value, reason] of cases) {
      const input = page.locator(`#tables-view ${selector}`).first();
      await input.fill(value);
      assert.match(await input.getAttribute('class'), /invalid/, `${selector} ${value}`);
      assert.match(await page.locator('.field-reason').first().textContent(), reason);
      assert.equal(await page.$eval('#input-text', (e) => e.value), textBefore, 'the model keeps its last good value');
      await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    }
  });
});

describe('the generator', () => {
  const text = () => page.$eval('#input-text', (e) => e.value);
  const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
    (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));

  test('a two-bay two-storey frame with its loads from New in 10 actions; it runs as its input.dat does; undo takes it back', async () => {
    // Every click and key a user makes, counted.
    let actions = 0;
    const click = (selector) => { ++actions; return page.click(selector); };
    const press = (key) => { ++actions; return page.keyboard.press(key); };
    await click('#new-frame');
    const newText = await text();
    await click('#generate');
    await press('2');  // bays (selected as the dialog opens)
    await press('Tab');
    await press('2');  // storeys
    await click('#gen-beam-load');
    await press('2');  // tf/m downwards on every beam
    await press('Tab');
    await press('1');  // tf at each floor
    await press('Enter');
    assert.equal(actions, 10);
    assert.equal(await page.$eval('#generator-dialog', (d) => d.open), false);
    assert.equal((await rows('nodes')).length, 9);
    assert.equal((await rows('members')).length, 10);
    assert.deepEqual(await rows('nodalLoads'), ['4 1 1.000', '7 1 1.000']);
    assert.deepEqual((await rows('memberLoads')).map((r) => r.split(' ')), [['4', '-2.000'], ['5', '-2.000'], ['9', '-2.000'], ['10', '-2.000']]);
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, 'the frame runs');
    const generated = await text();
    const output = await download(page, 'save-output');
    await openFile(page, 'generated.dat', await download(page, 'save-input'));
    assert.deepEqual(await download(page, 'save-output'), output);

    // One step of the history.
    await click('#new-frame');
    await page.click('#generate');
    await page.keyboard.press('Enter');
    const second = await text();
    await page.keyboard.press('Control+z');
    assert.equal(await text(), newText);
    await page.keyboard.press('Control+y');
    assert.equal(await text(), second);
    assert.equal(second, generated, 'the dialog keeps what was typed');
  });

  // (A frame input.dat cannot hold opens as a model file: workbench_model.test.mjs.)
  test('a frame that cannot be made is refused in the dialog with the reasons, in the page\'s language', async () => {
    await page.click('#new-frame');
    const before = await text();
    const cases = [
      ['en', { 'gen-bays': '2', 'gen-storeys': '2', 'gen-spans': '6, x' }, /^This frame cannot be made:\n.*spans/],
      ['ja', { 'gen-bays': '2', 'gen-storeys': '2', 'gen-spans': '6, x' }, /^この骨組は作れません:\n.*spans/],
    ];
    for (const [lang, fields, reason] of cases) {
      await page.selectOption('#language', lang);
      await page.click('#generate');
      for (const [id, value] of Object.entries(fields)) await page.fill(`#${id}`, value);
      assert.match(await page.$eval('#gen-reason', (e) => (e.hidden ? '' : e.textContent)), reason, `${lang} ${JSON.stringify(fields)}`);
      assert.equal(await page.$eval('#gen-ok', (e) => e.disabled), true);
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#generator-dialog', (d) => d.open), true);
      await page.keyboard.press('Escape');
      assert.equal(await text(), before);
    }
    await page.selectOption('#language', 'en');
    await page.click('#generate');
    await page.fill('#gen-spans', '6');
    assert.equal(await page.$eval('#gen-reason', (e) => e.hidden), true);
    await page.keyboard.press('Escape');
  });
});

describe('the generator in kN', () => {
  test('forces typed in kN go into input.dat in tf', async () => {
    await page.selectOption('#units', 'kN');
    await page.click('#new-frame');
    await page.click('#generate');
    for (const [id, value] of [['gen-bays', '1'], ['gen-storeys', '1'], ['gen-column-e', '205939650'],
      ['gen-beam-load', '9.80665'], ['gen-floor-load', '']]) await page.fill(`#${id}`, value);
    await page.keyboard.press('Enter');
    const text = await page.$eval('#input-text', (e) => e.value);
    assert.match(text, /\n    1    3     0\.020    0\.0002   2\.1E\+07\n/, 'E of the columns in tf/m²');
    assert.match(text, /\n    3 +-1\.000\n/, 'the beam load in tf/m, downwards');
    await page.selectOption('#units', 'tf');
  });
});

describe('row tools', () => {
  const text = () => page.$eval('#input-text', (e) => e.value);
  const rows = (section) => page.$$eval(`#tables-view [data-section="${section}"] tr[data-line]`,
    (trs) => trs.map((tr) => [...tr.querySelectorAll('input')].map((i) => i.value).join(' ')));
  const ends = async () => (await rows('members')).map((r) => r.split(' ').slice(0, 2).join(' '));
  const field = (fields, key, n) => page.locator(`#tables-view [data-fields="${fields}"][data-field="${key}"]`).nth(n);
  const paste = (locator, data) => locator.evaluate((input, d) => {
    input.focus();
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', d);
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, data);

  test('duplicate, fill down and paste each edit the model in one step of the history', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const start = await text();
    const undone = async () => {
      await page.keyboard.press('Control+z');
      assert.equal(await text(), start);
    };

    // Node 2 copied as node 3: the members name the same nodes as before.
    await page.click('#tables-view [data-section="nodes"] tr[data-line] >> nth=1 >> [data-duplicate]');
    assert.deepEqual(await rows('nodes'), ['0.000 0.000 1 1 1', '0.000 4.000 0 0 0', '0.000 4.000 0 0 0', '6.000 4.000 0 0 0', '6.000 0.000 1 1 1']);
    assert.deepEqual(await ends(), ['1 2', '2 4', '5 4']);
    assert.deepEqual((await rows('nodalLoads')).map((r) => r.split(' ')[0]), ['2']);
    await undone();
    await page.click('#tables-view [data-section="members"] tr[data-line] >> nth=0 >> [data-duplicate]');
    assert.deepEqual(await ends(), ['1 2', '1 2', '2 3', '4 3']);
    assert.deepEqual((await rows('memberLoads')).map((r) => r.split(' ')[0]), ['3'], 'the load stays on the beam');
    await undone();

    // Fill down from member 1: by Ctrl+D in the field, and by the table's button.
    await field('member', 'a', 0).focus();
    await page.keyboard.press('Control+d');
    assert.deepEqual((await rows('members')).map((r) => r.split(' ')[2]), ['0.020', '0.020', '0.020']);
    await undone();
    await field('member', 'ii', 1).focus();
    await page.click('#tables-view [data-fill="members"]');
    assert.deepEqual((await rows('members')).map((r) => r.split(' ')[3]), ['0.0002', '0.0004', '0.0004']);
    await undone();

    // A block from a spreadsheet, full-width digits included, from node 3's x
    // down and right, a row added; a cell its field cannot hold pastes nothing.
    await paste(field('node', 'x', 2), '6.500\t4.500\n６．５\t0\n9\t0\t1\t1\t1\t(beyond)\r\n');
    assert.deepEqual((await rows('nodes')).slice(2), ['6.500 4.500 0 0 0', '6.5 0. 1 1 1', '9. 0. 1 1 1']);
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, 'the model runs');
    await undone();
    await paste(field('node', 'y', 0), '1.0\nabc');
    assert.equal(await text(), start);
    assert.match(await page.$eval('#tables-view .field-reason', (e) => e.textContent), /^pasted row 2, y \(m\): a number is needed/);
  });
});

describe('refusals', () => {
  test("planeframe's message beside the row and the line that caused it; the last drawing kept, greyed", async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await showFigure(page, 'moment');
    const drawing = await figure(page);
    const c = 'member-end-node-out-of-range';
    await openFile(page, `${c}.dat`, fileOf('tests', 'golden', c, 'input.dat'));
    const expected = readFileSync(join(golden, c, 'expected-stderr'), 'utf8')
      .replace('@RUNDIR@', '/planeframe').trim();
    assert.equal(await page.$eval('#message strong', (e) => e.textContent), expected);
    // Line 7 of input.dat is the second member's record.
    const refusedRow = page.locator('#tables-view tr.refused');
    assert.equal(await refusedRow.count(), 1);
    assert.equal(await refusedRow.getAttribute('data-line'), '6');
    assert.equal(await page.$eval('#tables-view tr.refused + tr.refusal-row', (e) => e.textContent), expected);
    assert.equal(await page.$eval('#tables-view [data-section="members"]', (e) => e.contains(document.querySelector('tr.refused'))), true);
    await page.click('[data-view="text"]');
    assert.equal(await page.$eval('#line-mark', (e) => !e.hidden && e.dataset.line), '7');
    assert.equal(await page.$eval('#line-message', (e) => e.textContent), `line 7: ${expected}`);
    await page.click('[data-view="tables"]');
    // The drawing of the model before, greyed; nothing typed is lost.
    assert.equal(await figure(page), drawing);
    assert.equal(await page.$eval('#figure', (e) => e.classList.contains('stale')), true);
    assert.equal(await page.$eval('#input-text', (e) => e.value),
      fileOf('tests', 'golden', c, 'input.dat').toString('latin1').replace(/\r\n/g, '\n'));
  });

  test('a refusal at a line with no row of its own heads the tables', async () => {
    const c = 'node-count-letter';
    await openFile(page, `${c}.dat`, fileOf('tests', 'golden', c, 'input.dat'));
    const expected = readFileSync(join(golden, c, 'expected-stderr'), 'utf8').replace('@RUNDIR@', '/planeframe').trim();
    assert.equal(await page.$eval('#tables-view > p.refusal-row', (e) => e.textContent), `line 1: ${expected}`);
  });

  test('an unstable portal is drawn with its node and freedom marked', async () => {
    const c = 'portal-on-rollers';
    await openFile(page, `${c}.dat`, fileOf('tests', 'golden', c, 'input.dat'));
    const svg = await figure(page);
    assert.match(svg, /class="[^"]*unstable/);
    const expected = readFileSync(join(golden, c, 'expected-stderr'), 'utf8').trim();
    assert.equal(await page.$eval('#message strong', (e) => e.textContent), expected);
    assert.match(expected, /at node (\d+)/);
    const node = Number(/at node (\d+)/.exec(expected)[1]);
    // The node's row in the table is the one marked.
    assert.equal(await page.$eval('#tables-view tr.refused td.number', (e) => e.textContent), String(node));
    assert.equal(await page.$eval('#figure', (e) => e.classList.contains('stale')), false);
  });
});

describe('files', () => {
  test('a Shift_JIS title opened by drag-and-drop is shown decoded and saved as the same bytes', async () => {
    const ascii = fileOf('examples', 'portal-frame', 'input.dat');
    const at = ascii.indexOf('WIND AT EAVES');
    // 風荷重 in Shift_JIS, with CR LF lines as the legacy files have them.
    const bytes = Buffer.concat([ascii.subarray(0, at), Buffer.from([0x95, 0x97, 0x89, 0xd7, 0x8f, 0x64]),
      ascii.subarray(at + 'WIND AT EAVES'.length)]);
    const crlf = Buffer.from(bytes.toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
    await page.evaluate((data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], 'wind.dat'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, [...crlf]);
    await page.waitForFunction(() => document.getElementById('file-name').textContent.endsWith('wind.dat'));
    assert.equal(await page.inputValue('#tables-view input[data-key="nodalTitleLine"]'), '風荷重');
    assert.ok((await download(page, 'save-input')).equals(crlf));
    // A title typed in Japanese is written in Shift_JIS too.
    await page.fill('#tables-view input[data-key="memberTitleLine"]', '屋根');
    const saved = await download(page, 'save-input');
    assert.ok(saved.includes(Buffer.from("'\x89\xae\x8d\xaa'\r\n", 'latin1')));
  });

  test('texts from a file stay text', async () => {
    await openFile(page, 'markup.dat', fileOf('tests', 'report_golden', 'title-with-markup', 'input.dat'));
    assert.equal(await page.inputValue('#tables-view input[data-key="nodalTitleLine"]'), '<script>alert("x")</script>');
    assert.equal(await page.$$eval('script', (s) => s.length), 4);  // examples, the core's binary, the core, the page's
    assert.equal(await page.$$eval('#figure b, #tables-view b, #results b', (s) => s.length), 0);
  });

  test('the page asks before it drops work not saved as input.dat', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first().fill('-2.0');
    dialogs.length = 0;
    await openFile(page, 'gable.dat', fileOf('examples', 'gable-frame', 'input.dat'));
    assert.equal(dialogs.length, 1);
    await page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first().fill('-2.0');
    await download(page, 'save-input');
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    assert.equal(dialogs.length, 1, 'no question once the work is saved');
  });

  test('a file that is not text (a PNG) is not opened: the model and what is kept stay', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.waitForFunction(() => (localStorage.getItem('planeframe.model') ?? '').includes('WIND AT EAVES'));
    const text = await page.$eval('#input-text', (e) => e.value);
    const kept = await page.evaluate(() => localStorage.getItem('planeframe.model'));
    const png = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
    await page.setInputFiles('#file-chooser', { name: 'photo.png', mimeType: 'image/png', buffer: png });
    const notice = page.locator('#notice [data-notice="not-text"]');
    await notice.waitFor();
    assert.match(await notice.textContent(), /photo\.png.*not a text file/);
    assert.equal(await page.$eval('#input-text', (e) => e.value), text);
    await page.waitForTimeout(400);
    assert.equal(await page.evaluate(() => localStorage.getItem('planeframe.model')), kept);
    await notice.locator('[data-dismiss]').click();
  });

  test('output.dat cannot be saved when planeframe wrote none, and says why', async () => {
    await openFile(page, 'letter.dat', fileOf('tests', 'golden', 'node-count-letter', 'input.dat'));
    assert.equal(await page.$eval('#save-output', (e) => e.disabled), true);
    assert.match(await page.getAttribute('#save-output', 'title'), /before writing output\.dat/);
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    assert.equal(await page.$eval('#save-output', (e) => e.disabled), false);
  });

  test('the model survives a reload of the page', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first().fill('-2.25');
    const text = await page.$eval('#input-text', (e) => e.value);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#input-text', (e) => e.value), text);
  });

  test('results.json and report.html are those of the model', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const json = JSON.parse((await download(page, 'save-json')).toString('utf8'));
    assert.equal(json.model.nodes.length, 4);
    const report = (await download(page, 'save-report')).toString('utf8');
    assert.match(report, /^<!DOCTYPE html>/);
    assert.match(report, /WIND AT EAVES/);
  });
});

describe('Japanese titles in the saved files', () => {
  test("report.html and results.json hold the title as planeframe-report writes it", async () => {
    // 風荷重～ｶ① in Shift_JIS: ～ is 0x8160, read by code page 932 as
    // U+FF5E (not JIS's U+301C), ｶ a half-width katakana, ① an NEC special.
    const ascii = fileOf('examples', 'portal-frame', 'input.dat');
    const at = ascii.indexOf('WIND AT EAVES');
    const bytes = Buffer.concat([ascii.subarray(0, at),
      Buffer.from([0x95, 0x97, 0x89, 0xd7, 0x8f, 0x64, 0x81, 0x60, 0xb6, 0x87, 0x40]),
      ascii.subarray(at + 'WIND AT EAVES'.length)]);
    await openFile(page, 'kaze.dat', bytes);
    const title = '風荷重\uff5eｶ①';
    const report = (await download(page, 'save-report')).toString('utf8');
    assert.ok(report.includes(`<q>${title}</q>`), 'the title in report.html');
    assert.ok(!report.includes('\ufffd'));
    const json = JSON.parse((await download(page, 'save-json')).toString('utf8'));
    assert.deepEqual(json.model.titles, [title, 'ROOF LOAD']);
  });
});

describe('printing', () => {
  test('Print prints the report of the model on its sheets, not the screen', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    // The browser's print dialog is not opened here: page.pdf prints what it would.
    await page.evaluate(() => { window.print = () => { window.printedView = document.getElementById('print-view').textContent; }; });
    await page.click('#print');
    const printed = await page.evaluate(() => window.printedView);
    assert.match(printed, /WIND AT EAVES/);
    assert.match(printed, /input\.dat/);
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.isVisible('#print-view h1'), true);
    assert.equal(await page.isVisible('main'), false);
    assert.ok(await page.$$eval('#print-view table', (t) => t.length) >= 4, 'the tables of the report');
    const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
    const sheets = pdf.match(/\/Type\s*\/Page[^s]/g)?.length ?? 0;
    assert.ok(sheets >= 2, `${sheets} sheets`);
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.equal(await page.$eval('#print-view', (e) => e.childNodes.length), 0);
    assert.equal(await page.isVisible('main'), true);
    // A refused model has no report to print.
    await openFile(page, 'letter.dat', fileOf('tests', 'golden', 'node-count-letter', 'input.dat'));
    assert.equal(await page.$eval('#print', (e) => e.disabled), true);
  });
});

describe('member extremes', () => {
  test("the report's table of extremes along each member", async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-result="extremes"]');
    const rows = await page.$$eval('#results table.member-extremes tr', (trs) => trs.map((tr) => tr.textContent));
    assert.equal(rows.length, 2 + 3);
    // Member 2's largest moment, 4.17 at x = 2.61, as on the moment diagram.
    assert.match(rows[3], /4\.17\s*2\.61/);
    await page.click('[data-result="forces"]');
  });
});

describe('figures saved', () => {
  test('as SVG with the report style inside, and as PNG', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await showFigure(page, 'shear');
    const svg = (await download(page, 'save-svg')).toString('utf8');
    assert.match(svg, /^<svg[^>]*xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
    assert.match(svg, /<style>[^<]*svg\.diagram-V \.positive/);
    // The page's diagram, drawn by layers: the members' fills in one path.
    assert.match(svg, /<path d="M[^"]+" class="positive"/);
    const png = await download(page, 'save-png');
    assert.ok(png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])));
    assert.ok(png.length > 5000, 'the PNG holds a drawing');
  });
});

describe('pointing at a member', () => {
  test('shows M, V and N at that point and x from end i', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await showFigure(page, 'moment');
    // The middle of member 2's axis line, in screen coordinates.
    const point = await page.$eval('#figure svg', (svg) => {
      const [x1, y1, x2, y2] = svg.planeframeAxes[1];
      const p = new DOMPoint((x1 + x2) / 2, (y1 + y2) / 2).matrixTransform(svg.getScreenCTM());
      return { x: p.x, y: p.y + 3 };
    });
    await page.mouse.move(point.x, point.y);
    const probe = await page.$eval('#probe', (e) => e.textContent);
    assert.match(probe, /member 2, x = 3\.0\d\d m from end i \(L = 6\.000 m\)/);
    assert.match(probe, /M = 4\.0\d\d tf·m/);
  });
});

describe('language', () => {
  test('Japanese with the browser in Japanese, and the switch', async () => {
    const japanese = await openBrowser({ locale: 'ja-JP' });
    watch(japanese.context);
    try {
      const p = await openPage(japanese.context, pageUrl);
      assert.equal(await p.$eval('html', (e) => e.lang), 'ja');
      assert.equal(await p.textContent('[data-figure="structure"]'), '構造');
      assert.equal(await p.textContent('[data-view="tables"]'), '表');
      await p.selectOption('#language', 'en');
      assert.equal(await p.textContent('[data-figure="structure"]'), 'Structure');
      assert.equal(await p.$eval('html', (e) => e.lang), 'en');
    } finally {
      await japanese.close();
    }
  });
});

describe('the Japanese page', () => {
  let japanese;
  let p;
  before(async () => {
    japanese = await openBrowser({ locale: 'ja-JP' });
    watch(japanese.context);
    p = await openPage(japanese.context, pageUrl);
  });
  after(async () => { await japanese?.close(); });

  // [golden case, the words in Japanese]
  const refusals = [
    ['member-end-node-out-of-range', /^行 7: 部材 2 のj端の節点 4 が節点番号 1～3 の範囲外です$/],
    ['node-count-letter', /^数値として読めない欄があります/],
    ['portal-on-rollers', /^構造が不安定です（機構または支点の不足）：節点\d+の/],
  ];
  for (const [c, words] of refusals) {
    test(`a refusal in Japanese, with planeframe's own line beside it: ${c}`, async () => {
      await openFile(p, `${c}.dat`, fileOf('tests', 'golden', c, 'input.dat'));
      const own = readFileSync(join(golden, c, 'expected-stderr'), 'utf8').replace('@RUNDIR@', '/planeframe').trim();
      assert.match(await p.$eval('#message strong', (e) => e.textContent), words);
      assert.equal(await p.$eval('#message .original', (e) => e.textContent), own);
      const row = await p.$eval('#tables-view .refusal-row', (e) => e.textContent);
      assert.ok(row.includes(own), 'the row names it too, with the line');
      assert.match(row, /^(行 \d+: )?\S/);
    });
  }

  test("the words the page shares with the report are the report's", async () => {
    await openFile(p, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const report = (await download(p, 'save-report')).toString('utf8');
    for (const [selector, heading] of [['[data-result="extremes"]', '部材内の最大値・最小値'],
      ['[data-result="forces"]', '断面力（部材端力）'], ['#tables-view [data-section="nodes"] h3', '節点']]) {
      assert.equal((await p.textContent(selector)).replace('+ 追加', '').replace('⇣', ''), heading);
      assert.ok(report.includes(heading), `${heading} in report.html`);
    }
  });

  test('the switch to English shows planeframe\'s message alone', async () => {
    await openFile(p, 'out.dat', fileOf('tests', 'golden', 'member-end-node-out-of-range', 'input.dat'));
    await p.selectOption('#language', 'en');
    assert.match(await p.$eval('#message strong', (e) => e.textContent), /^velnor: severe/);
    assert.equal(await p.$$eval('#message .original', (e) => e.length), 0);
    await p.selectOption('#language', 'ja');
    assert.match(await p.$eval('#message strong', (e) => e.textContent), /^行 7/);
  });

  test('full-width digits, signs and points become ASCII as typed; titles keep theirs', async () => {
    await openFile(p, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    const x = p.locator('#tables-view [data-fields="node"][data-field="x"]').nth(2);
    await x.fill('６．５');
    assert.equal(await x.inputValue(), '6.5');
    const w = p.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first();
    await w.fill('－２．２５Ｅ０');
    assert.equal(await w.inputValue(), '-2.25E0');
    assert.equal(await p.$eval('#tables-view .field-reason', (e) => e.textContent).catch(() => null), null);
    await p.fill('#tables-view input[data-key="memberTitleLine"]', '第１荷重');
    const text = await p.$eval('#input-text', (e) => e.value);
    assert.match(text, /\n       6\.5     4\.000     0 0 0\n/);
    assert.match(text, /\n    2\s+-2\.25E0\n/);
    assert.match(text, /\n'第１荷重'\n/);
    // In the text: a node record typed in full width.
    await p.click('[data-view="text"]');
    await p.fill('#input-text', text.replace('       6.5     4.000', '       ６．０     ４．０００'));
    assert.match(await p.$eval('#input-text', (e) => e.value), /\n       6\.0     4\.000     0 0 0\n[\s\S]*'第１荷重'/);
    await p.click('[data-view="tables"]');
    assert.equal(await x.inputValue(), '6.0');
  });
});

describe('hints', () => {
  test('the codes of restraints and load directions are explained beside their tables and on their fields', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    assert.equal(await page.textContent('#tables-view [data-section="nodes"] p.hint'), 'u, v, r: 1 fixed, 0 free');
    assert.equal(await page.textContent('#tables-view [data-section="nodalLoads"] p.hint'), 'dir.: 1 x, 2 y, 3 moment');
    assert.equal(await page.getAttribute('#tables-view [data-field="dir"] >> nth=0', 'title'), '1 x, 2 y, 3 moment');
  });
});

describe('units', () => {
  test('in kN every force the page shows is in kN, inputs too; input.dat and output.dat stay in tf', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.click('[data-result="reactions"]');
    await page.selectOption('#units', 'kN');
    try {
      const heads = await page.$$eval('#tables-view th', (t) => t.map((e) => e.textContent));
      for (const head of ['E (kN/m²)', 'value (kN, kN·m)', 'w (kN/m)']) assert.ok(heads.includes(head), head);
      const field = (fields, key, n = 0) => page.locator(`#tables-view [data-fields="${fields}"][data-field="${key}"]`).nth(n);
      // 1.5 tf/m, 2 tf and 2.1E+07 tf/m², each times 9.80665, to six digits.
      assert.equal(await field('memberLoad', 'w').inputValue(), '-14.71');
      assert.equal(await field('nodalLoad', 'value').inputValue(), '19.6133');
      assert.equal(await field('member', 'e').inputValue(), '205940000.');
      assert.equal(await field('node', 'x', 2).inputValue(), '6.000', 'lengths stay in m');
      // The reactions from results.json in kN, to output.dat's four decimals.
      const table = await resultTable(page);
      assert.match(table, /Ru\(kN\)/);
      assert.match(table, /38\.3243/);
      // A force typed in kN goes into input.dat in tf, to the digits its field holds.
      await field('memberLoad', 'w').fill('-10');
      const input = (await download(page, 'save-input')).toString('latin1');
      assert.match(input, /\r\n    2-1\.019716212978\r\n/);
      assert.ok((await download(page, 'save-output')).length > 0);
      // And shown again in kN, it reads as typed.
      await page.selectOption('#units', 'tf');
      await page.selectOption('#units', 'kN');
      assert.equal(await field('memberLoad', 'w').inputValue(), '-10.');
      await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
      assert.ok((await download(page, 'save-output')).equals(fileOf('examples', 'portal-frame', 'output.dat')), 'output.dat in tf');
    } finally {
      await page.selectOption('#units', 'tf');
      await page.click('[data-result="forces"]');
    }
  });
});

describe('large frames', () => {
  test('the figure zooms (buttons, wheel), pans when zoomed and fits again; the values labelled can be chosen', async () => {
    await openFile(page, 'gable.dat', fileOf('examples', 'gable-frame', 'input.dat'));
    await showFigure(page, 'moment');
    const box = () => page.$eval('#figure svg', (svg) => svg.getAttribute('viewBox').split(' ').map(Number));
    const whole = await box();
    await page.click('#zoom-in');
    const zoomed = await box();
    assert.ok(Math.abs(zoomed[2] - whole[2] / 1.5) < 1e-6, 'a third less of the width on show');
    // The zoom holds for the other figures of the model.
    await showFigure(page, 'shear');
    assert.deepEqual(await box(), zoomed);
    // The wheel zooms in about the pointer; a drag moves the view.
    const svg = await page.$('#figure svg');
    const r = await svg.boundingBox();
    await page.mouse.move(r.x + r.width / 2, r.y + r.height / 2);
    await page.mouse.wheel(0, -100);
    const closer = await box();
    assert.ok(closer[2] < zoomed[2]);
    await page.mouse.down();
    await page.mouse.move(r.x + r.width / 2 + 40, r.y + r.height / 2, { steps: 4 });
    await page.mouse.up();
    const moved = await box();
    assert.ok(moved[0] < closer[0] && Math.abs(moved[1] - closer[1]) < 1e-6, 'dragged right, the view moves left');
    await page.click('#zoom-fit');
    assert.deepEqual(await box(), whole);
    // Every value, the governing ones, none.
    await showFigure(page, 'moment');
    const labels = () => page.$$eval('#figure svg text', (t) => t.filter((e) => getComputedStyle(e).display !== 'none').length);
    const governing = await labels();
    await page.selectOption('#labels', 'all');
    assert.ok(await labels() > governing, 'more values with all');
    await page.selectOption('#labels', 'none');
    assert.equal(await labels(), 0);
    await page.selectOption('#labels', 'governing');
    assert.equal(await labels(), governing);
    // Another model is shown whole.
    await page.click('#zoom-in');
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    assert.equal(await page.$eval('#figure', (e) => e.classList.contains('zoomed')), false);
  });
});

describe('an edit redrawn', () => {
  // The page changes only the nodes of the figure and of the result table
  // that differ from the new ones: what it shows must be what drawing them
  // afresh (another tab and back) gives, zoomed or not.
  test('the figure and the result table are as drawn afresh; the status line tells the time until the edit was on screen', async () => {
    await openFile(page, 'gable.dat', fileOf('examples', 'gable-frame', 'input.dat'));
    await showFigure(page, 'moment');
    await page.click('[data-result="forces"]');
    const results = () => page.$eval('#results', (e) => e.innerHTML);
    const w = page.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first();
    for (const [value, zoomed] of [['-1.5', false], ['-2.5', true]]) {
      if (zoomed) await page.click('#zoom-in');
      const before = await figure(page);
      await w.fill(value);
      const patched = await figure(page);
      await resultsShown(page);
      const table = await results();
      assert.notEqual(patched, before);
      await page.waitForFunction(() => /(on screen|表示まで) [\d.]+ ms$/.test(document.getElementById('status').textContent));
      await showFigure(page, 'shear');
      await showFigure(page, 'moment');
      assert.equal(await figure(page), patched, zoomed ? 'zoomed' : 'whole');
      await page.click('[data-result="reactions"]');
      await page.click('[data-result="forces"]');
      assert.equal(await results(), table);
    }
    await page.click('#zoom-fit');
  });
});

describe('keyboard', () => {
  test('Open… is a stop of the Tab key and opens the file chooser', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await page.focus('#examples');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'open-file');
    // Enter on it asks the file chooser to open (the dialog itself is left shut).
    await page.evaluate(() => document.getElementById('file-chooser').addEventListener('click', (e) => {
      window.chooserAsked = true;
      e.preventDefault();
    }, { once: true }));
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chooserAsked), true);
  });

  test('the figure tabs follow the arrow keys, Home and End; each row of tabs is one Tab stop', async () => {
    await openFile(page, 'portal.dat', fileOf('examples', 'portal-frame', 'input.dat'));
    await showFigure(page, 'moment');
    await page.focus('[data-figure="moment"]');
    const chosen = () => page.evaluate(() => [document.activeElement.dataset.figure,
      document.querySelector('[data-figure][aria-selected="true"]').dataset.figure, document.getElementById('figure').dataset.figure]);
    for (const [key, figure] of [['ArrowRight', 'shear'], ['End', 'reactions'], ['ArrowRight', 'structure'],
      ['ArrowLeft', 'reactions'], ['Home', 'structure']]) {
      await page.keyboard.press(key);
      assert.deepEqual(await chosen(), [figure, figure, figure], key);
    }
    assert.deepEqual(await page.$$eval('.figure-tabs [role="tab"]', (t) => t.filter((e) => e.tabIndex === 0).map((e) => e.dataset.figure)), ['structure']);
  });
});

describe('served by a web server', () => {
  test('the page served over HTTP (from this machine) runs as it does from disk', async () => {
    const bytes = readFileSync(pagePath);
    const server = createServer((request, response) => {
      response.writeHead(request.url === '/planeframe-workbench.html' ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(request.url === '/planeframe-workbench.html' ? bytes : '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const served = `http://127.0.0.1:${server.address().port}/planeframe-workbench.html`;
    const tab = await browser.context.newPage();
    watchPage(tab);
    try {
      await tab.goto(served);
      await tab.waitForSelector('body[data-ready="true"]', { timeout: 15000 });
      assert.match(await tab.$eval('#figure', (e) => e.innerHTML), /<svg/);
      const fromThisPage = requests.filter((url) => url.startsWith('http:'));
      assert.deepEqual([...new Set(fromThisPage)], [served]);
    } finally {
      await tab.close();
      server.close();
    }
  });
});

describe('what the page keeps in the browser', () => {
  // A browser of its own, its local storage shared by every file:// page,
  // as it is for the user: a blank local page reads and writes it.
  let own;
  let blank;
  let blankUrl;
  before(async () => {
    own = await openBrowser();
    own.context.on('page', watchPage);  // errors are recorded; the local page's own requests are not the page's
    const blankFile = join(mkdtempSync(join(tmpdir(), 'planeframe-blank-')), 'blank.html');
    writeFileSync(blankFile, '<!DOCTYPE html><title>another local page</title>');
    blankUrl = pathToFileURL(blankFile).href;
    blank = await own.context.newPage();
    await blank.goto(blankUrl);
  });
  after(async () => { await own?.close(); });
  const stored = (key) => blank.evaluate((k) => localStorage.getItem(k), key);
  const storeAll = (entries) => blank.evaluate((e) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v);
  }, entries);
  async function newTab() {
    const tab = await own.context.newPage();
    await tab.goto(pageUrl);
    await tab.waitForSelector('body[data-ready="true"]', { timeout: 15000 });
    return tab;
  }
  const text = (tab) => tab.$eval('#input-text', (e) => e.value);
  const memberLoad = (tab) => tab.locator('#tables-view [data-fields="memberLoad"][data-field="w"]').first();
  // Waits until the model kept in the browser holds text.
  const keptWith = (tab, part) => tab.waitForFunction((p) => (localStorage.getItem('planeframe.model') ?? '').includes(p), part);
  const portal = fileOf('examples', 'portal-frame', 'input.dat');
  const portalText = portal.toString('latin1').replace(/\r\n/g, '\n');
  const intact = JSON.stringify({ text: portalText.replace('-1.500', '-1.750'), fileName: 'mine.dat', savedText: '' });

  test('a line of a million characters: the model runs, is saved as read, and the page starts again with it', async () => {
    await storeAll({});
    // CR LF lines, as the page saves them.
    const lines = portalText.split('\n');
    lines[1] = lines[1].padEnd(1000000, ' ');
    const long = Buffer.from(lines.join('\r\n'), 'latin1');
    const tab = await newTab();
    await openFile(tab, 'long.dat', long);
    assert.ok((await download(tab, 'save-input')).equals(long));
    await keptWith(tab, ' '.repeat(1000));
    await tab.reload();
    await tab.waitForSelector('body[data-ready="true"]', { timeout: 15000 });
    assert.equal((await text(tab)).split('\n')[1].length, 1000000);
    await tab.close();
  });

  // Whatever another page left in the storage: the page starts, in a
  // language and units it knows, and leaving it keeps the stored model.
  const leftBehind = [
    ['a language it does not have', { 'planeframe.language': 'de', 'planeframe.model': intact }, 'en', 'tf', 'mine.dat'],
    ['a language that is markup', { 'planeframe.language': '<b>ja</b>', 'planeframe.model': intact }, 'en', 'tf', 'mine.dat'],
    ['units it does not know', { 'planeframe.units': 'lbf', 'planeframe.model': intact }, 'en', 'tf', 'mine.dat'],
    ['a model that is not JSON', { 'planeframe.model': '{"text": "  ' }, 'en', 'tf', 'portal-frame/input.dat'],
    ['a model without its text', { 'planeframe.model': '{"text": 5, "fileName": "x.dat"}' }, 'en', 'tf', 'portal-frame/input.dat'],
    ['a model with malformed line bytes', { 'planeframe.language': 'ja', 'planeframe.units': 'kN',
      'planeframe.model': JSON.stringify({ ...JSON.parse(intact), original: [5, ['a', 'b'], ['x', [300]]] }) }, 'ja', 'kN', 'mine.dat'],
    ['a model whose name is not text', { 'planeframe.model': JSON.stringify({ ...JSON.parse(intact), fileName: { a: 1 } }) },
      'en', 'tf', 'input.dat'],
  ];
  for (const [what, entries, language, units, fileName] of leftBehind) {
    test(`storage left by another page: ${what}`, async () => {
      await storeAll(entries);
      const tab = await newTab();
      assert.equal(await tab.$eval('html', (e) => e.lang), language);
      assert.equal(await tab.inputValue('#units'), units);
      assert.match(await tab.textContent('#file-name'), new RegExp(`${fileName.replace('.', '\\.')}$`));
      assert.match(await tab.$eval('#figure', (e) => e.innerHTML), /<svg/);
      if (fileName !== 'portal-frame/input.dat') assert.equal(await text(tab), JSON.parse(intact).text);
      await tab.goto(blankUrl);  // leaving the page
      await tab.close();
      assert.equal(await stored('planeframe.model'), entries['planeframe.model'], 'leaving the page keeps the stored model');
    });
  }

  test('two tabs: an edit of a tab since closed is offered when the page is opened again', async () => {
    await storeAll({});
    const a = await newTab();
    const b = await newTab();
    await memberLoad(a).fill('-2.5');
    await keptWith(a, '-2.5');
    const aText = await text(a);
    await a.close({ runBeforeUnload: true });
    await memberLoad(b).fill('-3.5');
    await keptWith(b, '-3.5');
    const bText = await text(b);
    // Opened again: the model kept last, and word of the other.
    const c = await newTab();
    assert.equal(await text(c), bText);
    const offered = c.locator('#notice [data-notice="other"]');
    assert.equal(await offered.count(), 1);
    assert.match(await offered.textContent(), /not saved as input\.dat/);
    await offered.locator('[data-open]').click();
    assert.equal(await text(c), aText);
    assert.equal(await c.locator('#notice [data-notice="other"]').count(), 0);
    for (const tab of [b, c]) await tab.close();
  });

  test("two tabs: each tab's reload brings back its own model", async () => {
    await storeAll({});
    const a = await newTab();
    const b = await newTab();
    await memberLoad(a).fill('-2.5');
    await keptWith(a, '-2.5');
    await memberLoad(b).fill('-3.5');
    await keptWith(b, '-3.5');
    const aText = await text(a);
    await a.reload();
    await a.waitForSelector('body[data-ready="true"]');
    assert.equal(await text(a), aText);
    for (const tab of [a, b]) await tab.close();
  });

  test('a model too large for the storage: the user is told, and a reload does not bring back an older one', async () => {
    await storeAll({});
    const tab = await newTab();
    await memberLoad(tab).fill('-2.5');
    await keptWith(tab, '-2.5');
    // Another page takes all but about 100,000 characters of the storage.
    await blank.evaluate(() => {
      let room = 0;
      for (let step = 1 << 22; step >= 1000; step >>= 1) {
        try { localStorage.setItem('filler', 'x'.repeat(room + step)); room += step; } catch { /* full */ }
      }
      localStorage.setItem('filler', 'x'.repeat(room - 100000));
    });
    const lines = portalText.split('\n');
    lines[1] = lines[1].padEnd(300000, ' ');
    await openFile(tab, 'large.dat', Buffer.from(lines.join('\n'), 'latin1'));
    const notice = tab.locator('#notice [data-notice="too-large"]');
    await notice.waitFor();
    assert.match(await notice.textContent(), /too large/);
    await tab.reload();
    await tab.waitForSelector('body[data-ready="true"]');
    assert.doesNotMatch(await text(tab), /-2\.5/, 'the older model is not brought back');
    assert.match(await tab.textContent('#notice [data-notice="unkept"]'), /large\.dat/);
    await blank.evaluate(() => localStorage.removeItem('filler'));
    await tab.close();
  });
});

describe('the page keeps to itself', () => {
  test('no request leaves the page', () => {
    const outside = requests.filter((url) => !url.startsWith(pageUrl) && !url.startsWith('blob:') &&
      !url.startsWith('data:') && !/^http:\/\/127\.0\.0\.1:\d+\/planeframe-workbench\.html$/.test(url));
    assert.deepEqual(outside, []);
    assert.ok(requests.length > 0, 'requests are recorded');
  });
  test('no error or warning reaches the console', () => {
    assert.deepEqual(problems, []);
  });
});
