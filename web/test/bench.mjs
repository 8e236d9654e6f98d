// The workbench's times in headless chromium, for `make bench-web`:
// - the page's size, and its first drawing from disk (median of fresh loads);
// - for each of the largest frames and each example: the analysis (the
//   core's whole run) and the drawing (the figure from the core, put on the
//   page with the tables), as the page's status line measures them, and an
//   edit's time until the next frame is painted, median of many edits.
//
//   node bench.mjs <page> <folder of model folders> <examples folder>
import { readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, openPage } from './browser.mjs';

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
console.log('\nmodel                  nodes members  analysis  drawing   edit painted (median of 41; figure M)');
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
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    await frame();
    for (let k = 0; k < 41; ++k) {
      field.value = k % 2 ? original : edited;
      const t0 = performance.now();
      field.dispatchEvent(new Event('input', { bubbles: true }));
      await frame();
      painted.push(performance.now() - t0);
      const status = document.getElementById('status').textContent;
      const times = [...status.matchAll(/([\d.]+) ms/g)].map((m) => Number(m[1]));
      analysis.push(times[0]);
      drawing.push(times[1]);
    }
    const summary = document.getElementById('status').textContent;
    return { analysis, drawing, painted, summary };
  });
  const counts = /(\d+) \S+ · (\d+) \S+/.exec(result.summary) ?? [];
  console.log(`${model.name.padEnd(22)} ${String(counts[1] ?? '').padStart(5)} ${String(counts[2] ?? '').padStart(7)}  ` +
    `${ms(median(result.analysis)).padStart(8)} ${ms(median(result.drawing)).padStart(9)}  ${ms(median(result.painted)).padStart(9)}`);
}
await browser.close();
