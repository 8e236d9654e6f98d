// Debian's chromium, headless, through playwright-core: a fresh profile each
// time, nothing that reaches the network, the page opened from disk.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.PLANEFRAME_CHROMIUM || '/usr/bin/chromium';

export async function openBrowser({ locale = 'en-US', viewport = { width: 1280, height: 800 }, hasTouch = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'planeframe-workbench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    locale,
    viewport,
    hasTouch,
    acceptDownloads: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--lang=${locale}`],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits until its script has drawn the first model.
export async function openPage(context, pageUrl) {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 15000 });
  return page;
}

// Collects into problems every error or warning the page logs and every
// error it throws (a test ends by finding none), and accepts its dialogs
// ("drop unsaved work?": yes).
export function watchPage(page, problems) {
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('dialog', (dialog) => dialog.accept());
}

// A download started by a click: the file's bytes. Chromium refuses an
// eleventh download from one page within a second without a word, so a
// test that saves many files in a row waits until that window has room.
const recentDownloads = new WeakMap();
export async function downloadOf(page, click) {
  const times = recentDownloads.get(page) ?? [];
  recentDownloads.set(page, times);
  if (times.length >= 10) {
    const wait = times[times.length - 10] + 1100 - Date.now();
    if (wait > 0) await page.waitForTimeout(wait);
  }
  const [file] = await Promise.all([page.waitForEvent('download'), click()]);
  times.push(Date.now());
  if (times.length > 10) times.shift();
  return readFileSync(await file.path());
}
