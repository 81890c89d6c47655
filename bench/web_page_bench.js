#!/usr/bin/env node
// The web build in headless Chromium (SwiftShader): the time from the page's load to the first
// frame of the splash and of a level, and the frame times of level 1 under the autoplay at the
// given window size, as the game's --frame-stats line reports them.
//
// usage: bench/web_page_bench.js BUILD_WEB_DIR [WIDTH HEIGHT SECONDS]
'use strict';

const path = require('path');
const { openBrowser, serve } = require('../tests/web/web_driver');

async function firstFrame(page, url) {
  await page.open(url);
  await page.page.waitForFunction(() => window.WildCargoPage && window.WildCargoPage.firstFrameAt !== null,
    { timeout: 300000, polling: 50 });
  return page.page.evaluate(() => window.WildCargoPage.firstFrameAt);
}

async function main() {
  const [dir, width = '1280', height = '720', seconds = '40'] = process.argv.slice(2);
  const server = await serve(path.resolve(dir || 'build-web'));
  const browser = await openBrowser({ width: Number(width), height: Number(height) });
  try {
    const page = await browser.page();
    const at = (args) => `${server.url}index.html?args=${encodeURIComponent(args)}`;
    const splash = await firstFrame(page, at('--no-ads'));
    const level = await firstFrame(page, at('--no-ads --level 0'));
    console.log(`page load to the splash's first frame: ${(splash / 1000).toFixed(2)} s`);
    console.log(`page load to level 1's first frame:    ${(level / 1000).toFixed(2)} s`);
    await page.open(at(`--no-ads --scene GamePlayed --level 0 --autoplay --frame-stats --until ${seconds}`));
    await page.waitForExit(Number(seconds) * 20 + 120);
    const stats = page.lines.find((l) => /^frame time over/.test(l));
    console.log(`browser ${width}x${height}, level 1 autoplay to ${seconds} s: ${stats}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
