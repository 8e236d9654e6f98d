// The workbench's times in headless chromium, for `make bench-web`:
// - the page's size, and its first drawing from disk (median of fresh loads);
// - for each of the largest frames and each example: the analysis (the
//   core's whole run) and the drawing (the figure from the core, put on the
//   page with the tables), as the page's status line measures them, an
//   edit's time until the next frame is painted and until the result
//   tables, which follow that frame, are painted too, median of many edits,
//   and a keystroke's time until its frame is painted as the browser's
//   Event Timing reports it (a real key typed into a load field);
// - the same keystroke on the generator's frame of 1,000 nodes, run through
//   the core's model calls in the page and drawn into the page's figure.
//
// Targets: a keystroke painted within 33 ms (median) on the 100-node frames
// and within 100 ms on the 1,000-node one; the first drawing within 500 ms.
//
//   node bench.mjs <page> <folder of model folders> <examples folder>
import { readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, openPage } from './browser.mjs';
import { ThousandNodeFrame } from './model_core.mjs';

// Event Timing reports an interaction that took at least its threshold
// (16 ms at the least, in steps of 8 ms): from the key's event to the next
// frame painted after its handlers. A keystroke reported by none was
// quicker, and counts as the threshold.
const EventThreshold = 16;
const watchEvents = (page) => page.evaluate((threshold) => {
  window.benchEvents = [];
  new PerformanceObserver((list) => window.benchEvents.push(...list.getEntries()))
    .observe({ type: 'event', durationThreshold: threshold });
}, EventThreshold);
// Presses key and returns the longest event of that keystroke that Event
// Timing reports (keydown, keypress, input, keyup), waiting for its entry.
const timedKey = async (page, key) => {
  const mark = await page.evaluate(() => performance.now());
  await page.keyboard.press(key);
  return page.evaluate(async ({ mark, threshold }) => {
    const ofKey = () => window.benchEvents.filter((e) => e.startTime >= mark);
    for (let wait = 0; wait < 40 && !ofKey().some((e) => e.name === 'keyup'); ++wait) {
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 25)));
    }
    return Math.max(threshold, ...ofKey().map((e) => e.duration));
  }, { mark, threshold: EventThreshold });
};

const [pagePath, modelsDir, examplesDir] = process.argv.slice(2);
const pageUrl = pathToFileURL(pagePath).href;
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
const ms = (v) => `${v.toFixed(2)} ms`;

console.log(`page: ${pagePath}`);
console.log(`size: ${(statSync(pagePath).size / 1024 / 1024).toFixed(2)} MB (${statSync(pagePath).size} bytes)`);

// Opened from disk in a new tab of a running browser, as a user opens the
// file; the first load of a new browser also pays for the browser's start.
const loads = [];
{
  const browser = await openBrowser();
  for (let k = 0; k < 9; ++k) {
    const page = await browser.context.newPage();
    await page.goto(pageUrl);
    await page.waitForSelector('body[data-first-drawing]');
    loads.push(Number(await page.getAttribute('body', 'data-first-drawing')));
    await page.close();
  }
  await browser.close();
}
console.log(`first drawing from disk: ${ms(median(loads))} median of ${loads.length} loads in new tabs (${loads.map((v) => v.toFixed(0)).join(', ')})`);

const models = [];
for (const dir of [modelsDir, examplesDir]) {
  for (const name of readdirSync(dir).sort()) {
    const input = join(dir, name, 'input.dat');
    if (existsSync(input)) models.push({ name, bytes: readFileSync(input) });
  }
}

const browser = await openBrowser();
const page = await openPage(browser.context, pageUrl);
page.on('dialog', (dialog) => dialog.accept());
await watchEvents(page);
console.log('\nmodel                  nodes members  analysis  drawing   edit painted  tables painted  keystroke (Event Timing)');
console.log('                                       (median of 41 edits, figure M)                   (median of 21 keys)');
for (const model of models) {
  await page.setInputFiles('#file-chooser', { name: `${model.name}.dat`, mimeType: 'application/octet-stream', buffer: model.bytes });
  await page.waitForFunction((n) => document.getElementById('file-name').textContent.endsWith(n), `${model.name}.dat`);
  await page.click('[data-figure="moment"]');
  const result = await page.evaluate(async () => {
    const field = document.querySelector('#tables-view [data-fields="nodalLoad"][data-field="value"]') ||
      document.querySelector('#tables-view [data-fields="memberLoad"][data-field="w"]');
    const original = field.value;
    const edited = original.startsWith('-') ? original.slice(1) : `-${original}`;
    const analysis = [];
    const drawing = [];
    const painted = [];
    const tables = [];
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    await frame();
    for (let k = 0; k < 41; ++k) {
      field.value = k % 2 ? original : edited;
      const t0 = performance.now();
      field.dispatchEvent(new Event('input', { bubbles: true }));
      await frame();
      painted.push(performance.now() - t0);
      // The result tables follow in the task after that frame.
      while ('pending' in document.getElementById('results').dataset) await new Promise((resolve) => setTimeout(resolve, 0));
      await frame();
      tables.push(performance.now() - t0);
      const status = document.getElementById('status').textContent;
      const times = [...status.matchAll(/([\d.]+) ms/g)].map((m) => Number(m[1]));
      analysis.push(times[0]);
      drawing.push(times[1]);
    }
    const summary = document.getElementById('status').textContent;
    return { analysis, drawing, painted, tables, summary };
  });
  // Typed as a user types: a minus put before the first load or taken away
  // again, the caret moved there first.
  const field = page.locator('#tables-view [data-fields="nodalLoad"][data-field="value"], ' +
    '#tables-view [data-fields="memberLoad"][data-field="w"]').first();
  await field.focus();
  const keystrokes = [];
  for (let k = 0; k < 21; ++k) {
    await page.keyboard.press('Home');
    keystrokes.push(await timedKey(page, (await field.inputValue()).startsWith('-') ? 'Delete' : 'Minus'));
  }
  const counts = /(\d+) \S+ · (\d+) \S+/.exec(result.summary) ?? [];
  console.log(`${model.name.padEnd(22)} ${String(counts[1] ?? '').padStart(5)} ${String(counts[2] ?? '').padStart(7)}  ` +
    `${ms(median(result.analysis)).padStart(8)} ${ms(median(result.drawing)).padStart(9)}  ${ms(median(result.painted)).padStart(9)}` +
    `  ${ms(median(result.tables)).padStart(12)}` +
    `  ${ms(median(keystrokes)).padStart(9)}`);
}

// The generator's frame of 1,000 nodes (1,911 members) through the core's
// model calls, as the page's model file view calls them: a second instance
// of the page's core, in the page; each keystroke in a field runs the edited
// model (its beam load changed) and draws the figure on show into the
// page's figure.
const big = await page.evaluate(async (parameters) => {
  // The page's WebAssembly, unpacked as the page unpacks it (its policy lets
  // nothing be fetched).
  const packed = Uint8Array.from(atob(document.getElementById('core-binary').textContent), (c) => c.charCodeAt(0));
  const wasmBinary = new Uint8Array(await new Response(new Blob([packed]).stream()
    .pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
  const core = await PlaneframeCore({ wasmBinary });
  const withBytes = (call, bytes) => {
    const at = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, at);
    const status = call(at, bytes.length);
    core._free(at);
    return status;
  };
  const part = (k) => {
    const at = core._WorkbenchModelPart(k);
    return core.HEAPU8.slice(at, at + core._WorkbenchModelPartSize(k));
  };
  const [MessagePart, FigurePart, TextPart] = [0, 4, 6];
  const texts = [parameters.beamLoad, parameters.beamLoad - 1].map((beamLoad) => {
    if (withBytes(core._WorkbenchGenerateFrame, new TextEncoder().encode(JSON.stringify({ ...parameters, beamLoad }))) !== 0) {
      throw new Error(new TextDecoder().decode(part(MessagePart)));
    }
    return part(TextPart);
  });
  const field = document.createElement('input');
  field.id = 'bench-model-field';
  document.body.prepend(field);
  window.benchModel = { kind: 0, times: [] };
  let edits = 0;
  field.addEventListener('input', () => {
    const t0 = performance.now();
    if (withBytes(core._WorkbenchModelRun, texts[edits++ % 2]) !== 0) throw new Error(new TextDecoder().decode(part(MessagePart)));
    const t1 = performance.now();
    core._WorkbenchModelFigure(window.benchModel.kind, 0, 0);
    const svg = new TextDecoder().decode(part(FigurePart));
    const t2 = performance.now();
    document.getElementById('figure').innerHTML = svg;
    window.benchModel.times.push({ run: t1 - t0, figure: t2 - t1, bytes: svg.length });
  });
  return { nodes: (parameters.bays + 1) * (parameters.storeys + 1) };
}, ThousandNodeFrame);
console.log(`\ngenerated frame of ${big.nodes} nodes, keystroke to painted frame (Event Timing, median of 9 keys;` +
  ' the core\'s run and figure within it):');
await page.focus('#bench-model-field');
for (const [kind, name] of [[0, 'structure'], [3, 'M of case 1'], [4, 'V of case 1']]) {
  await page.evaluate((k) => { window.benchModel.kind = k; window.benchModel.times = []; }, kind);
  const keystrokes = [];
  for (let k = 0; k < 9; ++k) keystrokes.push(await timedKey(page, k % 2 ? 'Backspace' : 'a'));
  const times = await page.evaluate(() => window.benchModel.times);
  console.log(`  ${name.padEnd(13)} ${ms(median(keystrokes)).padStart(10)}   run ${ms(median(times.map((t) => t.run)))}, ` +
    `figure ${ms(median(times.map((t) => t.figure)))}, SVG ${times[0].bytes} bytes`);
}
await browser.close();
