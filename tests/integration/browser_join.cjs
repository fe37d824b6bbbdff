// Drives the host's page in Debian's headless chromium on the CPU: opens it with the given query,
// taps the menu's join button with a touch where the page's report says it is, and waits for the
// page to end. Every console line of the page goes to standard output.
//   node browser_join.cjs URL SECONDS
// puppeteer-core is found through NODE_PATH.
const puppeteer = require('puppeteer-core');

const [url, seconds] = [process.argv[2], Number(process.argv[3])];
const WIDTH = 1280, HEIGHT = 720;

async function main() {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--window-size=${WIDTH},${HEIGHT}`],
    defaultViewport: { width: WIDTH, height: HEIGHT, hasTouch: true, isMobile: false },
  });
  const page = await browser.newPage();
  let tapAt = null, ended = null;
  let seen = () => {};
  page.on('console', (m) => {
    const text = m.text();
    console.log(text);
    const at = /^\[auto\] join button at (\d+) (\d+)$/.exec(text);
    if (at) tapAt = { x: Number(at[1]), y: Number(at[2]) };
    if (/^exit -?\d+$/.test(text)) ended = text;
    seen();
  });
  page.on('pageerror', (e) => console.log(`[page error] ${e.message}`));
  const until = (test, ms) => new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), ms);
    seen = () => { if (test()) { clearTimeout(timer); resolve(true); } };
    seen();
  });
  await page.goto(url, { waitUntil: 'load' });
  if (!await until(() => tapAt, 60000)) throw new Error('the page never named its join button');
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [tapAt] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  console.log(`[driver] tapped ${tapAt.x} ${tapAt.y}`);
  if (!await until(() => ended, (seconds + 30) * 1000)) throw new Error('the page never ended');
  await browser.close();
}

main().catch((e) => {
  console.log(`[driver] ${e.message}`);
  process.exit(1);
});
