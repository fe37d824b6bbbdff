// Drives the host's page in Debian's headless chromium on the CPU, as a person with a touch screen
// would: on the menu it taps the name field and types a name, taps a character and then the join
// button, each where the page's report says it is, and plays until the page ends. Then it opens the
// page again, which tells the name and character it kept, and waits for that run to end too.
// Every console line of the page goes to standard output.
//   node browser_join.cjs BASE_URL SECONDS NAME CHARACTER
// puppeteer-core is found through NODE_PATH.
const puppeteer = require('puppeteer-core');

const [base, seconds, name, character] = process.argv.slice(2);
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
  let places = {}, ended = false, kept = null;
  let seen = () => {};
  page.on('console', (m) => {
    const text = m.text();
    console.log(text);
    const at = /^\[auto\] (.+) at (\d+) (\d+)$/.exec(text);
    if (at) places[at[1]] = { x: Number(at[2]), y: Number(at[3]) };
    const menu = /^\[auto\] menu (name=.* char=-?\d+)$/.exec(text);
    if (menu) kept = menu[1];
    if (/^exit -?\d+$/.test(text)) ended = true;
    seen();
  });
  page.on('pageerror', (e) => console.log(`[page error] ${e.message}`));
  const until = (test, ms, what) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${what} did not happen`)), ms);
    seen = () => {
      if (test()) {
        clearTimeout(timer);
        resolve();
      }
    };
    seen();
  });
  const cdp = await page.createCDPSession();
  const tap = async (what) => {
    const p = places[what];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    console.log(`[driver] tapped ${what} at ${p.x} ${p.y}`);
    await new Promise((r) => setTimeout(r, 300));
  };

  await page.goto(`${base}?auto=wait&time=${seconds}&step=1`, { waitUntil: 'load' });
  const button = `character ${character}`;
  await until(() => places['join button'] && places['name field'] && places[button], 60000, 'the menu');
  await tap('name field');
  await page.keyboard.type(name, { delay: 50 });
  await tap(button);
  await tap('join button');
  await until(() => ended, (Number(seconds) + 30) * 1000, 'the end of the round');
  console.log('[driver] the round ended');

  ended = false;
  kept = null;
  await page.goto(`${base}?auto=wait&time=3&step=1`, { waitUntil: 'load' });
  await until(() => kept && ended, 60000, 'the second menu');
  console.log(`[driver] kept ${kept}`);
  await browser.close();
}

main().catch((e) => {
  console.log(`[driver] ${e.message}`);
  process.exit(1);
});
