// The page as a phone. Load it after the page's loader (shell.js) and before the game: it adds
// to the Module the loader makes (or, on a page without the loader, to window.Module).
// - The canvas fills the screen at the device's pixel ratio, capped where a frame would cost too
//   much; the page neither scrolls, zooms nor selects under the fingers.
// - On the first tap: audio starts, the page asks for landscape, and the back gesture is caught
//   and becomes the game's Back (Esc). The motion permission is asked at the first tap after the
//   game wants tilt.
// - Every file the game writes whole is copied to IndexedDB at once; a hidden page keeps running
//   slowly so that the game pauses and saves, and the folder is copied again as the page goes.
// - One tab at a time plays from the data folder (Web Locks); a second is told why it waits.
// - A trap in the game is reported into crashes/ of the data folder, as a fatal signal is on the
//   desktop.
// - The levels' files, left out of the first download, are fetched when a level is chosen.
(function () {
  'use strict';

  const loader = self.WildCargoPage;
  const DATA_DIR = loader ? loader.dataDir : '/home/web_user/.local/share/wildcargo';
  let Module = null; // the game's, once the loader has made it
  const MAX_PIXEL_RATIO = 2;
  const PIXEL_BUDGET = 1.3e6; // canvas pixels a frame may cost at most
  const GRAVITY = 9.80665;
  const HIDDEN_FRAME_MS = 250; // the frame period while hidden (the browser may stretch it)

  const touchDevice = () => matchMedia('(pointer: coarse)').matches;

  const installs = []; // what needs the Module, run once it is made
  function addTo(name, fn) {
    installs.push(() => {
      const list = Module[name];
      Module[name] = list === undefined ? [] : Array.isArray(list) ? list : [list];
      Module[name].push(fn);
    });
  }

  // ---- Pixel ratio. SDL sizes the canvas's backing store by devicePixelRatio; the page tells it
  // the capped ratio instead, so a 3× phone draws at most PIXEL_BUDGET pixels.
  const ratioOwner = Object.getOwnPropertyDescriptor(self, 'devicePixelRatio')
    ? self
    : Object.getPrototypeOf(self);
  const realRatio = Object.getOwnPropertyDescriptor(ratioOwner, 'devicePixelRatio');
  if (realRatio && realRatio.get) {
    Object.defineProperty(self, 'devicePixelRatio', {
      configurable: true,
      get() {
        const real = realRatio.get.call(self) || 1;
        const css = Math.max(innerWidth * innerHeight, 1);
        const cap = Math.max(1, Math.min(MAX_PIXEL_RATIO, Math.sqrt(PIXEL_BUDGET / css)));
        return Math.min(real, cap);
      },
    });
  }

  // The game's touch handlers cancel every touch; a touch the browser already made
  // uncancellable (it went on while a slow frame held the page) cannot be, and asking only
  // makes the browser complain on the console.
  if (self.TouchEvent) {
    const cancel = TouchEvent.prototype.preventDefault;
    TouchEvent.prototype.preventDefault = function () {
      if (this.cancelable) cancel.call(this);
    };
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault()); // iOS pinch
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- Audio. Browsers start an AudioContext only inside a tap's end, a click or a key (not a
  // touch's start), so every context made is kept and resumed on each of those until it runs.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Real = self[name];
    if (typeof Real !== 'function') continue;
    self[name] = new Proxy(Real, {
      construct(target, args, newTarget) {
        const context = Reflect.construct(target, args, newTarget);
        audioContexts.push(context);
        return context;
      },
    });
  }
  function resumeAudio() {
    for (const context of audioContexts) {
      if (context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
    }
  }

  // ---- Landscape: a lock where the browser allows one (most only in full screen, on a phone),
  // else the "turn your phone" panel of phone.css shows while the phone is upright.
  let landscapeAsked = false;
  function askLandscape() {
    if (landscapeAsked || !touchDevice()) return;
    landscapeAsked = true;
    const lock = () =>
      screen.orientation && screen.orientation.lock
        ? screen.orientation.lock('landscape')
        : Promise.reject(new Error('no orientation lock'));
    const root = document.documentElement;
    lock()
      .catch(() => {
        if (!root.requestFullscreen || document.fullscreenElement) throw new Error('no full screen');
        return root.requestFullscreen({ navigationUI: 'hide' }).then(lock);
      })
      .catch(() => {}); // the panel says what to do
  }

  // ---- Back: a history entry of our own that the back gesture pops; the game gets Esc, its
  // back key, and the entry is put back. Pushed in a tap, or the browser may skip it.
  const BACK_STATE = { wildcargoBack: true };
  function pressKey(key, keyCode) {
    for (const type of ['keydown', 'keyup']) {
      const e = new KeyboardEvent(type, { key, code: key, bubbles: true, cancelable: true });
      Object.defineProperty(e, 'keyCode', { get: () => keyCode });
      Object.defineProperty(e, 'which', { get: () => keyCode });
      self.dispatchEvent(e);
    }
  }
  function trapBack() {
    if (!(history.state && history.state.wildcargoBack)) history.pushState(BACK_STATE, '');
  }
  addEventListener('popstate', () => {
    if (!running) return;
    pressKey('Escape', 27);
    history.pushState(BACK_STATE, '');
  });

  // ---- Tilt: the device's motion events, read while the game asks for tilt. iOS asks the
  // player first, and only inside a tap.
  let tiltWanted = false;
  let tiltValue = NaN;
  let motionListening = false;
  let motionAsked = false;
  const motionNeedsPermission =
    typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function';
  // iOS reports gravity's pull where other browsers report the push that holds the phone up.
  const gravitySign = motionNeedsPermission || /iP(hone|ad|od)/.test(navigator.userAgent) ? -1 : 1;

  function onMotion(e) {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x == null || g.y == null) return;
    const angle = (((screen.orientation ? screen.orientation.angle : self.orientation || 0) % 360) + 360) % 360;
    const a = (angle * Math.PI) / 180;
    // The screen's rightward axis in the device's frame; rolling right (a wheel turned
    // clockwise) tips the push that holds the phone up toward the screen's left.
    const across = g.x * Math.cos(a) - g.y * Math.sin(a);
    tiltValue = Math.max(-1, Math.min(1, (-gravitySign * across) / GRAVITY));
  }
  function listenToMotion() {
    if (motionListening) return;
    motionListening = true;
    addEventListener('devicemotion', onMotion);
  }
  function askMotion() {
    if (!tiltWanted || motionListening || motionAsked) return;
    if (!motionNeedsPermission) {
      listenToMotion();
      return;
    }
    motionAsked = true;
    DeviceMotionEvent.requestPermission()
      .then((state) => {
        if (state === 'granted') listenToMotion();
        else console.warn('wildcargo: motion permission ' + state + '; tilt follows the finger');
      })
      .catch((err) => console.warn('wildcargo: motion permission: ' + err));
  }

  // ---- Taps: what a browser allows only inside one.
  function onActivation() {
    resumeAudio();
    askMotion();
    if (running) {
      trapBack();
      // After the event, inside the tap's activation still: a full-screen request made in the
      // handler holds up the touch's delivery on some browsers.
      setTimeout(askLandscape, 0);
    }
  }
  for (const type of ['touchend', 'click', 'keydown', 'pointerup']) {
    document.addEventListener(type, onActivation, { capture: true, passive: true });
  }

  // ---- Saves to IndexedDB, when a file is written and as the page goes. One copy at a time; a
  // write meanwhile copies again once it is done.
  let running = false; // main has started: the folder was read back from IndexedDB
  let syncing = false;
  let syncAgain = false;
  function saveData() {
    if (!running || typeof FS === 'undefined') return;
    if (loader) {
      loader.save(); // the loader's own copying, one at a time
      return;
    }
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('wildcargo: cannot save ' + DATA_DIR + ' to IndexedDB: ' + err);
      if (syncAgain) {
        syncAgain = false;
        saveData();
      }
    });
  }

  // A hidden page gets no animation frames, so the game would not see that it went to the
  // background until it came back: its frames run on a slow timer meanwhile.
  function frameTiming(hidden) {
    const setTiming = self._emscripten_set_main_loop_timing || Module._emscripten_set_main_loop_timing;
    if (typeof setTiming !== 'function' || typeof Browser === 'undefined' || !Browser.mainLoop.func) return;
    if (hidden) setTiming(0 /* EM_TIMING_SETTIMEOUT */, HIDDEN_FRAME_MS);
    else setTiming(1 /* EM_TIMING_RAF */, 1);
  }
  document.addEventListener('visibilitychange', () => {
    frameTiming(document.hidden);
    if (document.hidden) saveData();
  });
  addEventListener('pagehide', saveData);

  // ---- One tab per data folder.
  function showPanel(id, text) {
    let panel = document.getElementById(id);
    if (!panel) {
      panel = document.createElement('div');
      panel.id = id;
      panel.className = 'phone-panel';
      document.body.appendChild(panel);
    }
    panel.textContent = text;
    return panel;
  }
  function addTurnPanel() {
    showPanel('phone-turn', 'Turn your phone to landscape');
  }
  if (document.body) addTurnPanel();
  else document.addEventListener('DOMContentLoaded', addTurnPanel);

  installs.push(() => {
    const initialized = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = () => {
      running = true; // just before main: the data folder has been read back
      if (initialized) initialized();
    };
  });
  addTo('preRun', () => {
    if (!navigator.locks) return; // no lock to take: play without it, as the desktop may
    addRunDependency('phone-lock');
    navigator.locks.request('wildcargo ' + DATA_DIR, { ifAvailable: true }, (lock) => {
      if (!lock) {
        const message = 'another Wild Cargo is using the data directory ' + DATA_DIR;
        console.error('wildcargo: ' + message);
        showPanel('phone-in-use', message).classList.add('shown');
        return undefined;
      }
      removeRunDependency('phone-lock');
      return new Promise(() => {}); // held as long as the page lives
    });
  });

  // ---- Traps. The game writes the report as a fatal signal's; the folder is then copied.
  let trapReported = false;
  function reportTrap(message) {
    if (trapReported || !running) return;
    trapReported = true;
    const report = Module._wildcargo_report_trap;
    const buffer = Module._wildcargo_trap_text;
    if (typeof report === 'function' && typeof buffer === 'function') {
      try {
        const bytes = new TextEncoder().encode(String(message).slice(0, 400));
        const at = buffer();
        HEAPU8.set(bytes.subarray(0, 511), at);
        HEAPU8[at + Math.min(bytes.length, 511)] = 0;
        report();
      } catch (err) {
        console.error('wildcargo: cannot write the crash report: ' + err);
      }
    }
    syncing = false;
    saveData();
  }
  addEventListener('error', (e) => {
    if (e.error instanceof WebAssembly.RuntimeError) reportTrap(e.error.message);
  });
  addEventListener('unhandledrejection', (e) => {
    if (e.reason instanceof WebAssembly.RuntimeError) reportTrap(e.reason.message);
  });
  installs.push(() => {
    const onAbort = Module.onAbort;
    Module.onAbort = (what) => {
      reportTrap('abort: ' + what);
      if (onAbort) onAbort(what);
    };
  });

  // ---- The levels' files, left out of the first download (web/phone.cmake): fetched when a
  // level is chosen, or before main when the page starts straight into a scene. Their share
  // that has come fills the loading panel's bar; a failure lets the scene loader name the file.
  const LEVELS_URL = 'levels/';
  const CONTENT_DIR = '/share/wildcargo/levels/';
  let levels = 'none'; // none, fetching, done
  let levelBytes = 0;
  let levelTotal = 1;

  async function fetchEach(list) {
    levelTotal = Math.max(1, list.reduce((sum, entry) => sum + entry.size, 0));
    for (const entry of list) {
      if (FS.analyzePath(CONTENT_DIR + entry.name).exists) {
        levelBytes += entry.size;
        continue;
      }
      const response = await fetch(LEVELS_URL + entry.name);
      if (!response.ok) throw new Error(entry.name + ': HTTP ' + response.status);
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        // The body may come compressed or not: count what it says, up to the file's size.
        levelBytes += Math.min(value.length, Math.max(0, entry.size - (length - value.length)));
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      FS.writeFile(CONTENT_DIR + entry.name, bytes);
    }
  }
  function fetchLevels() {
    if (levels !== 'none') return levels === 'done' ? Promise.resolve() : levelsDone;
    levels = 'fetching';
    levelBytes = 0;
    levelsDone = fetch(LEVELS_URL + 'index.json')
      .then((response) => {
        if (!response.ok) throw new Error('index.json: HTTP ' + response.status);
        return response.json();
      })
      .then(fetchEach)
      .catch((err) => console.error('wildcargo: cannot fetch the levels from ' + LEVELS_URL + ': ' + err))
      .then(() => {
        levels = 'done';
      });
    return levelsDone;
  }
  let levelsDone = null;
  addTo('preRun', () => {
    const args = Module.arguments || [];
    // The first scene: --scene names it; --level alone opens the gameplay; else the splash.
    const scene = args.indexOf('--scene');
    const first = scene >= 0 ? args[scene + 1] : args.includes('--level') ? 'GamePlayed' : 'Splash';
    if (['Splash', 'MainMenued'].includes(first)) return;
    addRunDependency('phone-levels');
    fetchLevels().then(() => removeRunDependency('phone-levels'));
  });

  // ---- What the game asks (engine/services/browser_page.cpp).
  const phone = {
    memoryGB() {
      // Chrome's rounded figure (0.25 to 8); elsewhere nothing, and the game takes its default.
      const gigabytes = Number(navigator.deviceMemory);
      return gigabytes > 0 ? gigabytes : 0;
    },
    tilt() {
      tiltWanted = true;
      if (!motionNeedsPermission) listenToMotion();
      return tiltValue;
    },
    fetchLevels() {
      fetchLevels();
    },
    levelShare() {
      return levels === 'fetching' ? Math.min(levelBytes / levelTotal, 0.99) : 1;
    },
    dataWritten: saveData,
  };

  function install(module) {
    Module = module;
    Module.phone = phone;
    for (const fn of installs) fn();
  }
  if (loader) loader.beforeStart(install);
  else install((self.Module = self.Module || {}));
})();
