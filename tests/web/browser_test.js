#!/usr/bin/env node
// The web build in headless Chromium, driven over the DevTools protocol as a player on a touch
// screen would: the consent dialog answered by a tap, the interstitial after Skip closed by a
// tap, level 1 driven from its Start with a finger held on GAS and another on the right arrow
// for part of that time, the level finished by the autopilot, then a reload that must find the
// consent answer and the coins where the game left them. No page error and no error on the
// console may come up on the way.
//
// usage: browser_test.js BUILD_WEB_DIR       (exit 77: no web build or no DevTools client)
// WILDCARGO_WEB_PORT picks the server's port (default: any free one); WILDCARGO_TEST_OUT keeps
// the screenshots there.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { openBrowser, serve, skip, tap, hold, alsoHold, waitFor, sleep } = require('./web_driver');

const webDir = path.resolve(process.argv[2] || 'build-web');
if (!fs.existsSync(path.join(webDir, 'wildcargo.wasm'))) {
  skip(`no web build in ${webDir} (scripts/web makes it)`);
}

// Where the controls sit on the 1280×720 page, from the HUD's and the dialog's layout.
const CONSENT_ACCEPT = { x: 846, y: 523 };
const START_BUTTON = { x: 640, y: 507 };
const SKIP_BUTTON = { x: 1130, y: 630 };
const GAS_PEDAL = { x: 1186, y: 605 };
const RIGHT_ARROW = { x: 226, y: 627 };

// The full-screen ad's close button: the first corner along the top clear of the HUD's boxes.
const AD_CLOSE = { x: 156, y: 64 };

// Closes, as a player does, every full-screen ad shown since console line `from`: its close
// button answers once the ad's display time is over, so it is tapped until the ad has gone.
async function closeAds(page, from, seconds) {
  const end = Date.now() + seconds * 1000;
  const count = (re) => page.lines.slice(from).filter((l) => re.test(l)).length;
  const fullScreen = '"format":"(interstitial|rewarded|rewarded_interstitial|app_open)"';
  const shown = new RegExp(`"adsdk".*"op":"impression",${fullScreen}`);
  const closed = new RegExp(`"adsdk".*"op":"closed",${fullScreen}`);
  while (count(shown) > count(closed)) {
    if (Date.now() > end) throw new Error(`a full-screen ad still covers the page after ${seconds} s`);
    await tap(page, AD_CLOSE);
    await sleep(1);
  }
}

async function main() {
  const out = process.env.WILDCARGO_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'wc-web-'));
  const server = await serve(webDir);
  const browser = await openBrowser({ width: 1280, height: 720 });
  const failures = [];
  try {
    const page = await browser.page();
    const at = (args) => `${server.url}index.html?args=${encodeURIComponent(args)}`;

    // First start: the dialog over level 1, answered by a tap.
    await page.open(at('--level 0 --trace -'));
    await waitFor(page, /"consent".*"form".*"shown"/, 120, 'the consent form');
    await page.shot(path.join(out, '1-consent.png'));
    await tap(page, CONSENT_ACCEPT);
    await waitFor(page, /"consent".*"form".*"accept"/, 30, 'the tap on Accept');

    // The level's intro plays (its Start comes at 113 s of game time), so Skip cuts it short;
    // then Start hands over the wheel and the finger on GAS drives. A headless software GPU
    // may draw far below the display's rate, so the first waits are generous.
    await waitFor(page, /"obj":"Canvas\/Skip1".*"on":true/, 300, 'the Skip button');
    const skipped = page.lines.length;
    await tap(page, SKIP_BUTTON);
    await waitFor(page, /"adsdk".*"op":"impression","format":"interstitial"/, 120,
                  'the interstitial after Skip', skipped);
    await page.shot(path.join(out, '2-ad.png'));
    await closeAds(page, skipped, 120);
    await waitFor(page, /"obj":"Canvas\/StartBtn".*"on":true/, 120, 'the Start button');
    await page.shot(path.join(out, '3-start.png'));
    const started = page.lines.length;
    await tap(page, START_BUTTON);
    await waitFor(page, /"obj":"Canvas\/StartBtn".*"on":false/, 60, 'the tap on Start', started);
    const before = page.lines.length;
    // GAS held for 4 s, and a second finger on the right arrow from 1 s to 3 s: gas while steering.
    await Promise.all([hold(page, GAS_PEDAL, 4), alsoHold(page, RIGHT_ARROW, 1, 2),
      sleep(2).then(() => page.shot(path.join(out, '4-driving.png')))]);
    const inputs = page.lines.slice(before).filter((l) => /"ev":"input"/.test(l));
    const gas = (l) => /"throttle":(0\.[1-9]|1)/.test(l);
    if (!inputs.some(gas)) failures.push('holding GAS handed the truck no throttle');
    if (!inputs.some((l) => gas(l) && /"steer":(0\.[1-9]|1)/.test(l))) {
      failures.push('GAS and the right arrow held together did not steer while driving');
    }

    // The autopilot finishes the level so that it pays its coins: headless in the same page (a
    // drawn autoplay under a software GPU would take many minutes), saving as a window does.
    await page.open(at('--level 0 --autoplay --headless'));
    const status = await page.waitForExit(600);
    if (status !== 0) failures.push(`the autoplayed level ended with status ${status}`);
    const saved = await page.readData('prefs.json');

    // A reload finds the answer and the coins: no dialog, the same prefs.
    await page.open(at('--level 0 --trace -'));
    await waitFor(page, /"consent".*"update"/, 120, 'the consent update');
    await new Promise((r) => setTimeout(r, 3000));
    await page.shot(path.join(out, '5-reloaded.png'));
    if (page.lines.some((l) => /"consent".*"form".*"shown"/.test(l))) {
      failures.push('the consent form was shown again after the reload');
    }
    const consent = await page.readData('consent.json');
    if (!/accept/.test(consent || '')) failures.push(`consent.json after the reload: ${consent}`);
    const prefs = JSON.parse((await page.readData('prefs.json')) || '{}');
    const coins = (prefs.ints || {}).coins;
    if (!(coins >= 1000)) failures.push(`coins after the reload: ${coins} (saved: ${saved})`);
    failures.push(...page.errors());
    console.log(`screenshots in ${out}; coins after the reload: ${coins}`);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.error('FAILED:\n  ' + failures.join('\n  '));
    process.exit(1);
  }
  console.log('passed');
}

main().catch((e) => {
  console.error('FAILED: ' + (e.stack || e));
  process.exit(1);
});
