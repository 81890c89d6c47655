// The page's loader: builds emscripten's Module for the game (canvas, arguments, console,
// loading progress), keeps the data folder in IndexedDB, and starts wildcargo.js.
//
// Other page scripts load after this one and before WildCargoPage.start(); they add what they
// need through WildCargoPage.beforeStart(fn), called with the Module before the game loads.
(function () {
  'use strict';

  // Where the game keeps prefs.json, consent.json, the log and crash reports ($HOME is
  // /home/web_user in emscripten's file system).
  const DATA_DIR = '/home/web_user/.local/share/wildcargo';

  const starters = [];
  const page = {
    dataDir: DATA_DIR,
    // Frames the game has drawn, and when the first was (performance.now(), ms since the page
    // began loading), for tests and the benches.
    frames: 0,
    firstFrameAt: null,
    // The game's exit status once it has ended, else null.
    exitStatus: null,
    beforeStart(fn) { starters.push(fn); },
    // Writes the data folder to IndexedDB now; `done(error)` when it is there.
    save(done) { syncData(false, done); },
    start,
  };
  window.WildCargoPage = page;

  // Arguments from the query: index.html?args=--level%200 (space-separated).
  function argumentsFromQuery() {
    const query = new URLSearchParams(location.search);
    return query.has('args') ? query.get('args').split(' ').filter(Boolean) : [];
  }

  function showStatus(text, fraction) {
    const box = document.getElementById('status');
    if (!box) return;
    box.hidden = !text;
    document.getElementById('status-text').textContent = text;
    const bar = document.getElementById('status-progress');
    bar.hidden = fraction === undefined;
    if (fraction !== undefined) bar.value = fraction;
  }

  // emscripten reports "Downloading data... (got/total)" while the .data file comes in.
  function statusFromEmscripten(text) {
    const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) {
      showStatus('Loading…', Number(m[1]) / Number(m[2]));
    } else {
      showStatus(text ? 'Loading…' : '');
    }
  }

  let syncing = false;
  let again = [];
  function syncData(populate, done) {
    if (typeof FS === 'undefined') return done && done(null);
    if (syncing && !populate) {
      if (done) again.push(done);
      return;
    }
    syncing = true;
    FS.syncfs(populate, (err) => {
      syncing = false;
      if (err) console.error('wildcargo: the saved data could not be ' +
                             (populate ? 'read from' : 'written to') + ' IndexedDB: ' + err);
      if (done) done(err);
      if (again.length) {
        const waiting = again;
        again = [];
        syncData(false, (e) => waiting.forEach((fn) => fn(e)));
      }
    });
  }

  // The data folder lives in IndexedDB: read before main runs, written when the page is hidden
  // or left, and after each save the game writes (phone.js).
  function mountData() {
    FS.mkdirTree(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    Module.addRunDependency('idbfs');
    syncData(true, () => Module.removeRunDependency('idbfs'));
    addEventListener('pagehide', () => syncData(false));
    document.addEventListener('visibilitychange', () => { if (document.hidden) syncData(false); });
  }

  function start() {
    const canvas = document.getElementById('canvas');
    const Module = {
      canvas,
      arguments: argumentsFromQuery(),
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      setStatus: statusFromEmscripten,
      preRun: [mountData],
      onRuntimeInitialized: () => showStatus(''),
      gameEnded: (status) => {
        page.exitStatus = status;
        syncData(false);
        console.log('wildcargo: the game ended with status ' + status);
      },
    };
    window.Module = Module;
    // Counts drawn frames: a main-loop pass that drew anything is one (the browser shows what
    // a pass drew when it returns).
    let drew = false;
    for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
      const draw = WebGL2RenderingContext.prototype[name];
      WebGL2RenderingContext.prototype[name] = function (...args) {
        drew = true;
        return draw.apply(this, args);
      };
    }
    Module.postMainLoop = () => {
      if (!drew) return;
      drew = false;
      if (page.frames++ === 0) page.firstFrameAt = performance.now();
    };
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    for (const fn of starters) fn(Module);
    if (!self.crossOriginIsolated) {
      console.warn('wildcargo: the page is not cross-origin isolated (COOP/COEP headers), ' +
                   'so it has no threads');
    }
    const script = document.createElement('script');
    script.src = 'wildcargo.js';
    document.body.appendChild(script);
  }
})();
