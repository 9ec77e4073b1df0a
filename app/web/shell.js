// The page around the game: takes the one-tab lock, sizes the canvas to the device's pixels,
// builds the game's command line from the address, keeps the data folder in IndexedDB, turns
// the browser's back button into the game's back key, and loads mergelane.js. What the game
// calls back (Module.mergelaneSync, mergelaneFirstFrame, mergelaneLeave) is defined here.
'use strict';

(function () {
  const LOCK_NAME = 'mergelane-data';
  const DATA_DIR = '/data';
  // A tab that is reloading still holds the lock for a moment after its new page starts; a real
  // second tab holds it for good. Waiting this long tells the two apart.
  const LOCK_WAIT_MS = 1500;
  const QUOTA_LINE = 'Storage is full: the game plays on, but this throw is not kept';

  const canvas = document.getElementById('canvas');
  const statusLine = document.getElementById('status');

  function say(text) {
    statusLine.textContent = text;
    statusLine.hidden = text === '';
  }

  function fail(text) {
    say(text);
    console.error(text);
    rejectReady(new Error(text));
  }

  // ---- What the page offers to scripts (the browser test among them) ----

  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });
  // Nobody need be waiting on it; a refusal must not surface as an unhandled rejection.
  ready.catch(() => {});

  let runtimeReady = false;
  let drive = null;

  window.mergelane = {
    ready,
    /// One line of the drive protocol in, its one-line answer out. Takes a JSON text or an
    /// object (sent as its JSON text).
    drive(line) {
      if (!drive) throw new Error('Mergelane has not started yet');
      return drive(typeof line === 'string' ? line : JSON.stringify(line));
    },
    /// Milliseconds from the start of the page's navigation to the game's first frame.
    firstFrameMs: null,
    /// Resolves once everything written so far is in IndexedDB.
    sync: () => mergelaneSync(),
  };

  // ---- The command line ----

  function gameArguments(search) {
    const query = new URLSearchParams(search);
    const args = [];
    const ignore = (name, value) =>
      console.warn(`Ignoring ?${name}=${value}: not a value the game takes`);
    if (query.has('phone')) {
      if (query.get('phone') === '1') args.push('--phone');
      else ignore('phone', query.get('phone'));
    }
    if (query.has('developer')) {
      if (query.get('developer') === '1') args.push('--developer');
      else ignore('developer', query.get('developer'));
    }
    if (query.has('seed')) {
      const seed = query.get('seed');
      if (/^\d{1,10}$/.test(seed) && Number(seed) <= 4294967295) args.push('--seed', seed);
      else ignore('seed', seed);
    }
    if (query.has('clock')) {
      const clock = query.get('clock');
      if (/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/.test(clock)) args.push('--clock', clock);
      else ignore('clock', clock);
    }
    args.push('--data-dir', DATA_DIR);
    return args;
  }

  // ---- The canvas: the whole page at the device's pixels ----

  function fitCanvas() {
    // The runtime may have pinned the canvas's CSS size in pixels; the page's own sizes (the
    // whole view) come back first, so a turned phone measures its new view.
    canvas.style.removeProperty('width');
    canvas.style.removeProperty('height');
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    // Setting the size clears the drawing buffer, so only a real change sets it.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  // ---- The page stays still: no scrolling, zooming, selecting or menus ----

  function holdPageStill() {
    const stop = (event) => event.preventDefault();
    const active = { passive: false };
    document.addEventListener('touchmove', stop, active);
    document.addEventListener('gesturestart', stop, active);
    document.addEventListener('gesturechange', stop, active);
    document.addEventListener('contextmenu', stop, active);
    document.addEventListener('selectstart', stop, active);
    document.addEventListener('dblclick', stop, active);
  }

  // ---- Storage: the data folder in IndexedDB ----

  // The script's runtime objects are globals of the classic script; a build that exports them
  // on Module works too.
  function runtime(name) {
    if (typeof globalThis[name] !== 'undefined') return globalThis[name];
    return window.Module[name];
  }

  function mountDataFolder() {
    const fs = runtime('FS');
    fs.mkdir(DATA_DIR);
    fs.mount(runtime('IDBFS'), {}, DATA_DIR);
    runtime('addRunDependency')('syncfs');
    fs.syncfs(true, (error) => {
      // Unreadable storage starts the game on an empty folder; it says so and plays on.
      if (error) console.warn('The saved game could not be read from browser storage:', error);
      runtime('removeRunDependency')('syncfs');
    });
  }

  function isQuotaError(error) {
    const name = error && error.name;
    const text = String((error && error.message) || error);
    return name === 'QuotaExceededError' || /quota/i.test(text);
  }

  // One sync runs at a time. Writes made while it runs are covered by exactly one more after
  // it, however many there were; each caller's promise settles with the sync that covers it.
  let runningWaiters = null;
  let queuedWaiters = null;
  let storageTrouble = false;

  function mergelaneSync() {
    return new Promise((resolve) => {
      if (!runningWaiters) {
        runningWaiters = [resolve];
        // The game asks from inside its frame, often several times in one; the save starts
        // right after the frame (its walk of the folder costs milliseconds the frame need not
        // carry), and covers every write the frame made.
        setTimeout(startSync, 0);
      } else {
        (queuedWaiters = queuedWaiters || []).push(resolve);
      }
    });
  }

  function startSync() {
    runtime('FS').syncfs(false, (error) => {
      if (!error) {
        storageTrouble = false;
      } else if (!storageTrouble) {
        // Once until a sync gets through again: a full disk fails every throw alike.
        storageTrouble = true;
        if (isQuotaError(error)) console.warn(QUOTA_LINE);
        else console.warn('Saving to browser storage failed; the game plays on:', error);
      }
      const done = runningWaiters;
      runningWaiters = queuedWaiters;
      queuedWaiters = null;
      if (runningWaiters) startSync();
      for (const resolve of done) resolve(!error);
    });
  }

  // ---- History: each back press is one press of the game's back key ----

  let leaving = false;

  function depthHere() {
    const state = history.state;
    return state && state.mergelane ? state.depth : 0;
  }

  // Every history entry the game makes carries how many of its entries lie at and below it, so
  // leaving can step back past all of them at once, reloads included.
  function setUpHistory() {
    const base = depthHere() || 1;
    if (!depthHere()) history.replaceState({ mergelane: 1, depth: base }, '');
    history.pushState({ mergelane: 1, depth: base + 1 }, '');
    window.addEventListener('popstate', () => {
      if (leaving) return;
      if (runtimeReady) Module.ccall('mergelane_back', null, [], []);
      history.pushState({ mergelane: 1, depth: depthHere() + 1 }, '');
    });
  }

  function mergelaneLeave() {
    if (leaving) return;
    leaving = true;
    history.go(-Math.max(1, depthHere()));
    // With no page before this one (a fresh tab, an installed app) there is nowhere to go.
    setTimeout(() => {
      say('Mergelane has closed. Tap to play again.');
      statusLine.classList.add('tap');
      statusLine.addEventListener('click', () => location.reload());
    }, 1000);
  }

  // ---- Sound may start only inside a gesture ----

  function allowSoundOnFirstGesture() {
    const events = ['touchstart', 'pointerdown', 'keydown'];
    const onGesture = () => {
      // A gesture before the game runs cannot hand it the permission; the next one will.
      if (!runtimeReady) return;
      for (const name of events) document.removeEventListener(name, onGesture, true);
      Module.ccall('mergelane_sound_allowed', null, [], []);
    };
    for (const name of events) document.addEventListener(name, onGesture, true);
  }

  // ---- Loading ----

  function hasWebGL2() {
    if (typeof WebGL2RenderingContext === 'undefined') return false;
    const probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) return false;
    const lose = probe.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return true;
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.warn('Offline play is not available:', error));
  }

  function startGame() {
    let firstFrame = false;
    window.Module = {
      canvas,
      arguments: gameArguments(location.search),
      print: (text) => console.log(text),
      printErr: (text) => {
        // The game's log marks each line with its level; only its errors are errors here.
        // eslint-disable-next-line no-control-regex
        const line = String(text).replace(/\x1b\[[0-9;]*m/g, '');
        if (/^\[(error|critical)\]/.test(line)) console.error(line);
        else if (/^\[\w+\]/.test(line)) console.log(line);
        else console.warn(line);
      },
      preRun: [mountDataFolder],
      setStatus: (text) => {
        if (firstFrame) return;
        const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        say(
          progress && Number(progress[2]) > 0
            ? `Loading Mergelane… ${Math.floor((100 * Number(progress[1])) / Number(progress[2]))}%`
            : 'Loading Mergelane…'
        );
      },
      onRuntimeInitialized: () => {
        runtimeReady = true;
        drive = Module.cwrap('mergelane_drive', 'string', ['string']);
      },
      onAbort: (what) => fail(`Mergelane stopped with an error: ${what}`),
      mergelaneSync,
      mergelaneFirstFrame: () => {
        if (firstFrame) return;
        firstFrame = true;
        window.mergelane.firstFrameMs = performance.now();
        say('');
        resolveReady();
        registerServiceWorker();
      },
      mergelaneLeave,
    };

    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('orientationchange', fitCanvas);
    setUpHistory();
    allowSoundOnFirstGesture();
    // A page put away may never come back; what the game wrote last goes out now.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden' && runtimeReady) mergelaneSync();
    });

    const script = document.createElement('script');
    script.src = 'mergelane.js';
    script.onerror = () =>
      fail('Mergelane could not be loaded. Check the connection, then reload the page.');
    document.body.appendChild(script);
  }

  function refuse() {
    const text = 'Mergelane is open in another tab.';
    say(text);
    console.warn(text);
    rejectReady(new Error(text));
  }

  // The data folder is one running game's: a second tab neither loads nor writes anything.
  function withTheOnlyTab(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    let started = false;
    const startHolding = () => {
      started = true;
      start();
      return new Promise(() => {});
    };
    navigator.locks
      .request(LOCK_NAME, { ifAvailable: true }, (lock) => {
        if (lock) return startHolding();
        navigator.locks
          .request(LOCK_NAME, { signal: AbortSignal.timeout(LOCK_WAIT_MS) }, startHolding)
          .catch((error) => {
            if (!started && error && (error.name === 'AbortError' || error.name === 'TimeoutError'))
              refuse();
            else if (!started) lockMissing(error);
            else console.error(error);
          });
        return undefined;
      })
      .catch((error) => {
        if (!started) lockMissing(error);
        else console.error(error);
      });

    // A page whose locks are refused (a private mode may do it) plays as if it had none.
    function lockMissing(error) {
      console.warn('The one-tab lock is not available; starting anyway:', error);
      started = true;
      start();
    }
  }

  /// Whether this tab tried a take-over at its last start; marks this start's try or clears it.
  /// A tab that keeps nothing answers yes, so it never reloads in a loop.
  function triedTakeOver(mark) {
    const key = 'mergelane-take-over';
    try {
      const tried = sessionStorage.getItem(key) === '1';
      if (mark) sessionStorage.setItem(key, '1');
      else sessionStorage.removeItem(key);
      return tried;
    } catch {
      return true;
    }
  }

  // A newer build's worker that finished installing while an older page ran waits for the page
  // to go. At the next start, before any file of the game has loaded, it takes over and the page
  // starts again on the new build; a build is never changed under a running game.
  async function startLatestBuild() {
    const workers = navigator.serviceWorker;
    const registration =
      workers && workers.controller ? await workers.getRegistration().catch(() => null) : null;
    const waiting = registration && registration.waiting;
    if (triedTakeOver(Boolean(waiting)) || !waiting) {
      triedTakeOver(false);
      startGame();
      return;
    }
    const takenOver = new Promise((resolve) => {
      workers.addEventListener('controllerchange', resolve, { once: true });
      setTimeout(resolve, 3000);
    });
    waiting.postMessage('take-over');
    await takenOver;
    location.reload();
  }

  holdPageStill();
  if (!hasWebGL2()) {
    fail('Mergelane needs WebGL 2, which this browser does not offer or has turned off.');
    return;
  }
  withTheOnlyTab(startLatestBuild);
})();
