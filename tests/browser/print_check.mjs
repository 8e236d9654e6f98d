// report.html as A4 prints it, measured in Debian's chromium (headless),
// driven over its DevTools pipe without any package:
//
//   node print_check.mjs CHROMIUM PAGE.html OUT.pdf [PROFILE_DIR] > MEASURES.json
//
// Lays the page out for print at A4 portrait's content width (the page's
// own @page margins), writes what a reader of the sheet would measure as
// JSON on standard output, and prints the page to OUT.pdf:
//   contentWidth   the width the page lays out in, px (1 px = 25.4/96 mm)
//   scrollWidth    the widest content; above contentWidth the browser would
//                  shrink the whole page to print it
//   figures[]      each drawing: left, right, width, height (mm), the
//                  smallest text in it (mm, as printed) and that text
//   smallestText   the smallest text of all drawings, mm
import { spawn } from "node:child_process";
import { writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [chromium, page, pdfOut, profileGiven] = process.argv.slice(2);
// The browser's profile: the caller's folder (which it removes), or one of
// our own, removed as far as the browser's last processes let it be.
const profile = profileGiven ?? mkdtempSync(join(tmpdir(), "planeframe-print-"));
const browser = spawn(
  chromium,
  ["--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe", "--no-first-run",
   "--disable-background-networking", "--disable-component-update", "--disable-sync",
   `--user-data-dir=${profile}`, "about:blank"],
  { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });

let next = 1;
const waiting = new Map();
const events = [];
let buffer = Buffer.alloc(0);
browser.stdio[4].on("data", (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
    const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
    buffer = buffer.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      events.push(message);
    }
  }
});

function send(method, params = {}, sessionId = undefined) {
  const id = next++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  browser.stdio[3].write(JSON.stringify(message) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

async function until(method, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const index = events.findIndex((e) => e.method === method);
    if (index >= 0) return events.splice(index, 1)[0];
    if (Date.now() - start > timeout) throw new Error(`no ${method}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

const MmPerPx = 25.4 / 96;
// A4 portrait, 210 mm wide, less the page's left and right margins.
const contentWidth = ((210 - 2 * 12) / 25.4) * 96;

try {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  await send("Page.enable", {}, sessionId);
  await send("Emulation.setDeviceMetricsOverride",
             { width: Math.floor(contentWidth), height: 1000, deviceScaleFactor: 1, mobile: false }, sessionId);
  await send("Emulation.setEmulatedMedia", { media: "print" }, sessionId);
  await send("Page.navigate", { url: "file://" + page }, sessionId);
  await until("Page.loadEventFired");
  const measure = `(() => {
    const mm = ${MmPerPx};
    const figures = [...document.querySelectorAll("figure svg")].map((svg) => {
      const box = svg.getBoundingClientRect();
      const scale = box.width / svg.viewBox.baseVal.width;
      let smallest = Infinity, text = "";
      for (const t of svg.querySelectorAll("text")) {
        const size = parseFloat(getComputedStyle(t).fontSize) * scale * mm;
        if (size < smallest) { smallest = size; text = t.textContent; }
      }
      return { label: svg.getAttribute("aria-label"), left: box.left * mm, right: box.right * mm,
               width: box.width * mm, height: box.height * mm, smallestText: smallest, text };
    });
    return JSON.stringify({
      contentWidth: ${contentWidth}, scrollWidth: document.documentElement.scrollWidth,
      figures, smallestText: Math.min(...figures.map((f) => f.smallestText)) });
  })()`;
  const { result } = await send("Runtime.evaluate", { expression: measure, returnByValue: true }, sessionId);
  const { data } = await send("Page.printToPDF", { preferCSSPageSize: true, printBackground: false }, sessionId);
  writeFileSync(pdfOut, Buffer.from(data, "base64"));
  process.stdout.write(result.value + "\n");
  await send("Browser.close").catch(() => {});
} catch (error) {
  process.stderr.write(`print_check: ${error.message}\n`);
  process.exitCode = 1;
} finally {
  const ended = new Promise((resolve) => browser.once("exit", resolve));
  browser.kill();
  await ended;
  if (!profileGiven) {
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {}
  }
}
