// How the web page does in Debian's headless chromium on the CPU (WebGL 2 through SwiftShader):
// the time from the page's request to the end of its first frame (the menu), with a cold and then a
// warm browser cache, and the frames a second of a round the page joined on the host serving it.
//   node bench/web_page.cjs BASE_URL [ROUND_QUERY [ROUND_PNG]]
// BASE_URL is a host serving the page, running a round (bench/web_page.sh runs one on loopback).
// Every console line of the page goes to standard error.
// puppeteer-core is found through NODE_PATH.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const base = process.argv[2];
const roundQuery = process.argv[3] || 'auto=join&name=web&time=40&step=10';
const roundShot = process.argv[4] || 'web_round.png';
if (!base) {
  console.error('usage: node bench/web_page.cjs BASE_URL [ROUND_QUERY]');
  process.exit(2);
}
const WIDTH = 1280, HEIGHT = 720;
// A round's first seconds build its level and shaders; the rate is taken over the rest.
const ROUND_SKIP_MS = 10000, ROUND_SPAN_MS = 20000;

async function main() {
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tob-web-bench-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--window-size=${WIDTH},${HEIGHT}`],
  defaultViewport: { width: WIDTH, height: HEIGHT },
});

// Every frame's end, in milliseconds since the page's request, recorded by the page's main loop, and
// how long each frame's own code ran (the rest of a frame is the browser drawing it).
async function openPage(query) {
  const page = await browser.newPage();
  page.on('console', (m) => console.error(`[page] ${m.text()}`));
  page.on('pageerror', (e) => console.error(`[page error] ${e.message}`));
  await page.evaluateOnNewDocument(() => {
    window.frameEnds = [];
    window.frameRuns = [];
    let module, began = 0;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        m.preMainLoop = () => {
          began = performance.now();
        };
        m.postMainLoop = () => {
          const now = performance.now();
          window.frameEnds.push(now);
          window.frameRuns.push(now - began);
        };
      },
    });
  });
  await page.goto(`${base}/?${query}`, { waitUntil: 'load' });
  return page;
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.frameEnds.length > 0, { timeout: 60000, polling: 50 });
  return page.evaluate(() => window.frameEnds[0]);
}

const menuQuery = 'auto=menu&name=web&time=20&step=2';
const results = {};
let page = await openPage(menuQuery);
results.menu_cold_ms = await firstFrame(page);
await page.close();
page = await openPage(menuQuery);
results.menu_warm_ms = await firstFrame(page);
await page.close();

page = await openPage(roundQuery);
await firstFrame(page);
const start = await page.evaluate(() => window.frameEnds[0]);
await new Promise((r) => setTimeout(r, ROUND_SKIP_MS + ROUND_SPAN_MS));
const ends = await page.evaluate(() => window.frameEnds);
const runs = await page.evaluate(() => window.frameRuns);
const from = start + ROUND_SKIP_MS, to = from + ROUND_SPAN_MS;
const span = ends.filter((t) => t >= from && t < to);
const spanRuns = runs.filter((_, i) => ends[i] >= from && ends[i] < to).sort((a, b) => a - b);
results.round_median_code_ms = spanRuns.length ? spanRuns[Math.floor(spanRuns.length / 2)] : 0;
const gaps = span.slice(1).map((t, i) => t - span[i]).sort((a, b) => a - b);
results.round_fps = span.length > 1 ? (span.length - 1) / ((span[span.length - 1] - span[0]) / 1000) : 0;
results.round_slowest_frame_ms = gaps.length ? gaps[gaps.length - 1] : 0;
results.round_median_frame_ms = gaps.length ? gaps[Math.floor(gaps.length / 2)] : 0;
// Taken once the frames are counted, so that it does not slow the ones counted.
await page.screenshot({ path: roundShot });
results.round_screenshot = path.resolve(roundShot);
await page.close();
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });

for (const [k, v] of Object.entries(results)) console.log(`${k} ${typeof v === 'number' ? v.toFixed(1) : v}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
