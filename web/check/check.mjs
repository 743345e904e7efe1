// The browser check: serves build/web on 127.0.0.1 and plays it in Debian's
// Chromium (headless, driven by puppeteer-core; it downloads no browser).
//
//   node web/check/check.mjs [--site build/web] [--shots DIR]
//
// 1. At a phone's size with touch: the demo clears stage 1 with a fixed 1/60 s
//    step (so the result does not hang on the browser's frame rate), fetching
//    a remote configuration served by this same origin; the save is copied to
//    the browser's storage; a screenshot shows more than one colour.
// 2. Reload: a short run without the demo starts on level 2 (the save kept the
//    cleared level) and plays stage 1 there, as the fetched StageIdList says
//    (the built-in order plays stage 2).
// 3. A finger's swipe across the board cuts it (touch events reach the game).
// 4. At a desktop size: not blank; the canvas follows a resized window; a
//    hidden page pauses the game; mouse drags cut.
// Every phase is timed; each line of what ran is printed. Exits 1 on a failed
// check, 2 when it could not finish, 3 when Chromium would not start, with
// what the page logged.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(option('--site', 'build/web'));
const shots = path.resolve(option('--shots', path.join(os.tmpdir(), 'zorvell-web-check')));
fs.mkdirSync(shots, { recursive: true });

const started = Date.now();
const log = (text) => console.log(`check-web: [${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);
let failed = 0;
const check = (ok, what) => {
  log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failed++;
};
async function phase(name, body) {
  const t0 = Date.now();
  log(`phase ${name}`);
  try {
    await body();
  } finally {
    log(`phase ${name} took ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  }
}

// --- the site and the remote configuration on one origin -----------------
const CONFIG_PATH = '/check/remote-config.json';
const CONFIG = { StageIdList: '3,1,2', InterstitialFirstShow: 7 };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (url.pathname === CONFIG_PATH) {
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(CONFIG));
    return;
  }
  const file = path.join(site, url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
log(`serving ${site} at ${origin}`);

// --- Chromium ---------------------------------------------------------------
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvell-chromium-'));
const chromeArgs = [
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // The game must run while the headless window has no focus to give.
  '--disable-renderer-backgrounding', '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows',
];
// Chromium refuses to start as root with its sandbox; only then is it turned off.
if (process.getuid?.() === 0) chromeArgs.push('--no-sandbox');
const executablePath = findChromium();
log(`starting ${executablePath} ${chromeArgs.join(' ')}`);
let browser;
try {
  browser = await puppeteer.launch({ executablePath, headless: true, userDataDir: profile, args: chromeArgs, timeout: 60000, protocolTimeout: 300000 });
} catch (error) {
  log(`Chromium did not start: ${error.message}`);
  server.close();
  process.exit(3);
}

const pageLines = [];
async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (message) => pageLines.push(message.text()));
  page.on('pageerror', (error) => pageLines.push(`page error: ${error.message}`));
  return page;
}
// Loads `query` and waits for the run's end (Module.onGameEnded); the exit code.
async function playToEnd(page, query, timeoutMs) {
  await page.evaluateOnNewDocument(() => {
    window.zorvellEnded = null;
    window.Module = window.Module || {};
    Object.defineProperty(window, 'Module', {
      configurable: true,
      set(value) {
        value.onGameEnded = (code) => { window.zorvellEnded = code; };
        const onAbort = value.onAbort;
        value.onAbort = (what) => { window.zorvellAborted = String(what || 'abort'); if (onAbort) onAbort(what); };
        Object.defineProperty(window, 'Module', { value, writable: true, configurable: true });
      },
    });
  });
  await page.goto(`${origin}/${query}`, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.zorvellEnded !== null || window.zorvellAborted, { timeout: timeoutMs, polling: 200 });
  if (await page.evaluate(() => window.zorvellAborted)) throw new Error('the game aborted (see what the page logged)');
  return page.evaluate(() => window.zorvellEnded);
}
const readFile = (page, file) =>
  page.evaluate((f) => { try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; } }, file);
// Distinct colours of a screenshot, counted by the page's own PNG decoder (on a 64×64 copy).
async function colours(page, file) {
  const png = fs.readFileSync(file).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 64; canvas.height = 64;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0, 64, 64);
    const pixels = context.getImageData(0, 0, 64, 64).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

let unfinished = false;
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
try {
  let page = await openPage(phone);
  await phase('demo at a phone size', async () => {
    const ended = playToEnd(page, `?demo&fixed-step&report=/tmp/report.json&remote-config=${CONFIG_PATH}`, 240000);
    // While it plays (a finished run no longer draws): the man on his way, after the cut.
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 8000));
    const shot = path.join(shots, 'phone-demo.png');
    await page.screenshot({ path: shot });
    const count = await colours(page, shot);
    check(count > 8, `the phone screenshot is not blank (${count} colours, ${shot})`);
    const code = await ended;
    check(code === 0, `the demo ran to its end (exit code ${code})`);
    const report = JSON.parse((await readFile(page, '/tmp/report.json')) || '{}');
    check(report.outcome === 'goal' && report.level === 1 && report.stage === 'Stage_001',
      `stage 1 cleared (outcome ${report.outcome}, level ${report.level}, stage ${report.stage}, ${report.frames} frames, ${report.time} s)`);
    const gameLog = (await readFile(page, '/data/zorvell.log')) || '';
    check(/Fetch completed successfully/.test(gameLog), 'the remote configuration was fetched from the same origin');
    const synced = await page.waitForFunction(() => Module.zorvellSyncs > 0, { timeout: 20000 }).then(() => true, () => false);
    check(synced, 'the save was copied to the browser storage');
  });

  await phase('reload', async () => {
    const code = await playToEnd(page, `?fixed-step&seconds=6&report=/tmp/report.json`, 120000);
    check(code === 0, `the second run ran to its end (exit code ${code})`);
    const report = JSON.parse((await readFile(page, '/tmp/report.json')) || '{}');
    const loaded = (report.events || []).find((e) => e.name === 'level-loaded') || {};
    check(loaded.level === 2, `after the reload the save still holds the cleared level (level ${loaded.level} loaded)`);
    check(loaded.stage === 'Stage_001', `the fetched StageIdList is applied (level 2 plays ${loaded.stage}, built-in order Stage_002)`);
    const shot = path.join(shots, 'phone-level2.png');
    await page.screenshot({ path: shot });
  });

  await phase('touch swipe', async () => {
    page = await openPage(phone);
    const ended = playToEnd(page, `?fixed-step&stage=1&seconds=12&report=/tmp/report.json`, 120000);
    // The loading scene takes about 3 s; then finger swipes down across the stage at several places.
    await new Promise((r) => setTimeout(r, 6000));
    const session = await page.createCDPSession();
    const touch = (type, x, y) =>
      session.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    for (let x = 40; x <= 350; x += 40) {
      await touch('touchStart', x, 150);
      for (let y = 150; y <= 750; y += 50) await touch('touchMove', x, y);
      await touch('touchEnd', x, 750);
    }
    await page.screenshot({ path: path.join(shots, 'phone-swipe.png') });
    const code = await ended;
    const report = JSON.parse((await readFile(page, '/tmp/report.json')) || '{}');
    check(code === 0 && report.cuts > 0, `finger swipes cut boards (${report.cuts} cuts, outcome ${report.outcome})`);
  });

  await phase('desktop size, resize, hidden page', async () => {
    const desk = await openPage({ width: 1280, height: 800, deviceScaleFactor: 1 });
    const ended = playToEnd(desk, `?fixed-step&seconds=14&report=/tmp/report.json`, 120000);
    await desk.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 4000));
    const shot = path.join(shots, 'desktop.png');
    await desk.screenshot({ path: shot });
    const count = await colours(desk, shot);
    check(count > 8, `the desktop screenshot is not blank (${count} colours, ${shot})`);
    // The canvas follows the window: a tall narrow window after a wide one.
    await desk.setViewport({ width: 480, height: 900, deviceScaleFactor: 1 });
    await new Promise((r) => setTimeout(r, 700));
    const size = await desk.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 480 && size[1] === 900, `the canvas follows the window's size (${size[0]}x${size[1]} for 480x900)`);
    await desk.screenshot({ path: path.join(shots, 'desktop-resized.png') });
    // A hidden page pauses the game; shown again, it resumes.
    const setHidden = (hidden) =>
      desk.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    await new Promise((r) => setTimeout(r, 500));
    await setHidden(false);
    await new Promise((r) => setTimeout(r, 500));
    const gameLog = (await readFile(desk, '/data/zorvell.log')) || '';
    check(/app paused[\s\S]*app resumed/.test(gameLog), 'hiding the page paused the game and showing it resumed it');
    // Mouse drags down across the stage cut as a finger does.
    for (let x = 40; x <= 440; x += 50) {
      await desk.mouse.move(x, 150);
      await desk.mouse.down();
      for (let y = 150; y <= 800; y += 50) await desk.mouse.move(x, y);
      await desk.mouse.up();
    }
    const code = await ended;
    const report = JSON.parse((await readFile(desk, '/tmp/report.json')) || '{}');
    check(code === 0 && report.cuts > 0, `mouse drags cut boards (${report.cuts} cuts, outcome ${report.outcome})`);
  });
} catch (error) {
  check(false, `the check could not finish: ${error.message}`);
  unfinished = true;
} finally {
  await browser.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failed) {
  console.log('check-web: what the page logged (last 80 lines):');
  for (const line of pageLines.slice(-80)) console.log(`  | ${line}`);
}
log(`${failed ? failed + ' check(s) failed' : 'all checks passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
// 1: a check failed; 2: the check could not finish (a time-out, an abort); 3: no browser.
process.exit(unfinished ? 2 : failed ? 1 : 0);
