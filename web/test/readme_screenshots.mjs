// The README's pictures of the workbench, made anew from the built page in
// headless chromium, each scene in English and in Japanese:
//
//   node web/test/readme_screenshots.mjs build-web/planeframe-workbench.html docs
//
// workbench-generator(-ja).png      New, Generate…: a two-bay, two-storey frame
// workbench-model-load-case(-ja).png a model file's wind case with its loads
// workbench-model-envelope(-ja).png  an envelope's bending moment
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, openPage } from './browser.mjs';

const [pagePath, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node readme_screenshots.mjs <page> <folder>');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const scenes = {
  async generator(page) {
    await page.click('#new-frame');
    await page.click('#generate');
    await page.fill('#gen-bays', '2');
    await page.fill('#gen-storeys', '2');
    await page.locator('#gen-beam-load').fill('2');
    await page.locator('#gen-floor-load').fill('1');
    await page.waitForTimeout(200);
  },
  async 'model-load-case'(page) {
    await page.selectOption('#examples', 'models/portal-cases-combinations-envelope');
    await page.selectOption('#units', 'kN');
    await page.selectOption('#result-of', { index: 2 });  // the wind case
    await page.click('[data-figure="loads"]');
    await page.click('[data-model-case="2"]');
  },
  async 'model-envelope'(page) {
    await page.selectOption('#examples', 'models/portal-cases-combinations-envelope');
    await page.selectOption('#units', 'kN');
    const envelope = await page.$$eval('#result-of option', (o) => o.at(-1).value);
    await page.selectOption('#result-of', envelope);
    await page.click('[data-figure="moment"]');
    await page.click('[data-result="extremes"]');
  },
};

// A new browser for every picture: nothing kept from the one before.
const problems = [];
for (const language of ['en', 'ja']) {
  for (const [name, scene] of Object.entries(scenes)) {
    const browser = await openBrowser({ viewport: { width: 1280, height: 800 } });
    try {
      const page = await openPage(browser.context, pathToFileURL(resolve(pagePath)).href);
      page.on('pageerror', (error) => problems.push(`${name}: ${error.message}`));
      page.on('dialog', (dialog) => dialog.accept());
      await page.selectOption('#language', language);
      await scene(page);
      const file = join(outDir, `workbench-${name}${language === 'ja' ? '-ja' : ''}.png`);
      await page.screenshot({ path: file });
      console.log(file);
    } finally {
      await browser.close();
    }
  }
}
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
