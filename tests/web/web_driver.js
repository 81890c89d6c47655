// What the web tests and benches share: the build served on 127.0.0.1 as scripts/web serves it,
// and Debian's Chromium, headless on SwiftShader, driven through puppeteer-core (installed by
// scripts/web into the cache, never into the source tree).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function loadPuppeteer() {
  const cache = process.env.WILDCARGO_WEB_CACHE ||
    path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'wildcargo-web');
  for (const dir of [path.join(cache, 'node', 'node_modules'), ...(process.env.NODE_PATH || '').split(':')]) {
    if (dir && fs.existsSync(path.join(dir, 'puppeteer-core'))) return require(path.join(dir, 'puppeteer-core'));
  }
  return skip(`no puppeteer-core in ${cache}/node (scripts/web installs it)`);
}

// Serves `dir` with web/serve.py's headers; resolves once the address is known.
function serve(dir) {
  const script = path.join(__dirname, '..', '..', 'web', 'serve.py');
  const port = process.env.WILDCARGO_WEB_PORT || '0';
  const child = spawn('python3', [script, dir, port, '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => child.kill());  // also when a test ends early
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], close: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`the server exited (${code})`)));
  });
}

// Console lines that are not the game's errors: Chromium's own notes on a headless GPU.
const HARMLESS = [/GPU stall due to ReadPixels/, /Automatic fallback to software WebGL/,
  /WebGL.*performance warning/i];

class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.problems = [];
    page.on('console', (m) => {
      const text = m.text();
      this.lines.push(text);
      if ((m.type() === 'error' || m.type() === 'assert') && !HARMLESS.some((re) => re.test(text))) {
        this.problems.push(`console error: ${text.slice(0, 300)}`);
      }
    });
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
    page.on('response', (r) => {
      if (r.status() >= 400) this.problems.push(`HTTP ${r.status()} for ${r.url()}`);
    });
  }

  // Loads `url`, after writing what the last page saved to IndexedDB.
  async open(url) {
    if (this.loaded) await this.save();
    this.lines = [];
    await this.page.goto(url, { waitUntil: 'load' });
    this.loaded = true;
  }

  save() {
    return this.page.evaluate(() => new Promise((resolve) => {
      if (window.WildCargoPage && typeof FS !== 'undefined') window.WildCargoPage.save(() => resolve());
      else resolve();
    }));
  }

  async shot(file) {
    await this.page.screenshot({ path: file });  // over the protocol: a headless --screenshot is black
  }

  // The game's exit status, once its run has ended (an autoplay quits when it is done).
  async waitForExit(seconds) {
    await this.page.waitForFunction(() => window.WildCargoPage && window.WildCargoPage.exitStatus !== null,
      { timeout: seconds * 1000, polling: 500 });
    const status = await this.page.evaluate(() => window.WildCargoPage.exitStatus);
    await this.save();
    return status;
  }

  // A file of the game's data folder, as text; null when it is not there.
  readData(name) {
    return this.page.evaluate((file) => {
      try {
        return FS.readFile(window.WildCargoPage.dataDir + '/' + file, { encoding: 'utf8' });
      } catch (e) {
        return null;
      }
    }, name);
  }

  frames() {
    return this.page.evaluate(() => window.WildCargoPage.frames);
  }

  errors() {
    return this.problems;
  }
}

// Puppeteer wants the browser's path, not a name to look up.
function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) return file;
    }
  }
  return skip('no chromium on PATH (scripts/web installs it)');
}

async function openBrowser(viewport) {
  const puppeteer = loadPuppeteer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wc-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.WILDCARGO_CHROMIUM || chromiumOnPath(),
    headless: false,  // --headless=new above
    args,
    ignoreDefaultArgs: ['--headless'],
    protocolTimeout: 300000,
    defaultViewport: { ...viewport, hasTouch: true },
  });
  return {
    async page() {
      return new GamePage(await browser.newPage());
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

const sleep = (seconds) => new Promise((r) => setTimeout(r, seconds * 1000));

// A finger's tap, and a finger held down for `seconds`, at a point of the page.
async function tap(page, point) {
  await page.page.touchscreen.tap(point.x, point.y);
}

async function hold(page, point, seconds) {
  const finger = await page.page.touchscreen.touchStart(point.x, point.y);
  await sleep(seconds);
  await finger.end();
}

// Another finger, down on `point` `after` seconds from now for `seconds`: with a `hold` under
// way, two fingers on the screen at once.
async function alsoHold(page, point, after, seconds) {
  await sleep(after);
  const finger = await page.page.touchscreen.touchStart(point.x, point.y);
  await sleep(seconds);
  await finger.end();
}

// Waits until a console line from line `from` on matches `pattern`; throws naming `what` after
// `seconds`.
async function waitFor(page, pattern, seconds, what, from = 0) {
  const end = Date.now() + seconds * 1000;
  let seen = from;
  while (Date.now() < end) {
    for (; seen < page.lines.length; seen++) {
      if (pattern.test(page.lines[seen])) return page.lines[seen];
    }
    await sleep(0.1);
  }
  throw new Error(`no sign of ${what} within ${seconds} s (${page.lines.length} console lines; ` +
                  `last: ${page.lines.slice(-3).join(' | ').slice(0, 400)})`);
}

module.exports = { openBrowser, serve, skip, tap, hold, alsoHold, waitFor, sleep };
