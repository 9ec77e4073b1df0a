// The web build's figures, each beside its limit: the whole site's size after gzip -9, load to
// the first frame, the longest frame in the first ten seconds of play, and a frame of the awake
// 60-cube board in the browser beside the native build's, timed by the same program (awake_frame)
// built both ways.
//
//   node tools/web-bench.mjs SITE_DIR BROWSER_AWAKE_FRAME_JS NATIVE_AWAKE_FRAME
//
// (sh tools/web-test.sh --bench runs it.) Exits non-zero when a figure
// misses its limit or could not be measured.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  serveSite,
  launchChromium,
  openPhonePage,
  PHONE,
  waitForFirstFrame,
  drive,
  sleep,
} from './web-test/browser.mjs';

const SITE_GZIP_LIMIT = 1.3e6;
const FIRST_FRAME_LIMIT_MS = 1000;
const LONGEST_FRAME_LIMIT_MS = 50;
const PLAY_SECONDS = 10;
const LOADS = 3;
const AWAKE_TURNS = 5;
const AWAKE_RATIO_LIMIT = 1.6;
const QUERY = '?seed=7&clock=2027-01-04T10:00:00';
const FULL_BOARD_SECONDS = 3;
const [siteDir, browserAwakeFrame, nativeAwakeFrame] = process.argv.slice(2);
if (!siteDir || !browserAwakeFrame || !nativeAwakeFrame) {
  console.error('usage: node tools/web-bench.mjs SITE_DIR BROWSER_AWAKE_FRAME_JS NATIVE_AWAKE_FRAME');
  process.exit(2);
}

let missed = false;
function report(name, value, limit, unit, { atMost = true, note = '' } = {}) {
  const ok = value !== null && (limit === null || (atMost ? value <= limit : value >= limit));
  if (!ok) missed = true;
  const shown = value === null ? 'not measured' : `${format(value, unit)}`;
  const bound = limit === null ? '' : ` (limit ${format(limit, unit)})`;
  console.log(`${ok ? 'ok  ' : 'MISS'} ${name}: ${shown}${bound}${note ? `; ${note}` : ''}`);
}

function format(value, unit) {
  if (unit === 'bytes') return `${(value / 1e6).toFixed(2)} MB`;
  if (unit === 'ms') return `${value.toFixed(0)} ms`;
  if (unit === 'us') return `${value.toFixed(1)} us`;
  if (unit === 'ratio') return value.toFixed(2);
  return `${value}`;
}

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    return statSync(full).isDirectory() ? filesUnder(full) : [full];
  });
}

function siteSize() {
  const sizes = filesUnder(siteDir).map((file) => ({
    name: path.relative(siteDir, file),
    gzip: gzipSync(readFileSync(file), { level: 9 }).length,
  }));
  sizes.sort((a, b) => b.gzip - a.gzip);
  const total = sizes.reduce((sum, f) => sum + f.gzip, 0);
  const biggest = sizes
    .slice(0, 3)
    .map((f) => `${f.name} ${(f.gzip / 1e6).toFixed(2)}`)
    .join(', ');
  report('site, gzip -9', total, SITE_GZIP_LIMIT, 'bytes', { note: biggest });
}

/// The awake board's microseconds a frame, from the one JSON line awake_frame prints; the line
/// itself is kept in `lastAwake` (the board it ended with, for the two builds to be compared).
const lastAwake = {};
function awakeFrameUs(line, side) {
  try {
    const parsed = JSON.parse(line);
    if (side) lastAwake[side] = parsed;
    return Number.isFinite(parsed.awake_frame_us) ? parsed.awake_frame_us : null;
  } catch {
    return null;
  }
}

function nativeAwake() {
  if (!existsSync(nativeAwakeFrame)) return { us: null, why: `no ${nativeAwakeFrame}` };
  try {
    // The same assets as the browser's /assets: the native build's copy beside its program.
    const assets = path.resolve(path.dirname(nativeAwakeFrame), '..', 'assets');
    const out = execFileSync(nativeAwakeFrame, [assets], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const us = awakeFrameUs(out.trim().split('\n').pop(), 'native');
    return us === null ? { us, why: `awake_frame printed ${out.trim()}` } : { us };
  } catch (error) {
    return { us: null, why: `awake_frame failed: ${error.message}` };
  }
}

/// awake_frame's browser build in a page of its own, served as the site is; its assets are
/// packed at /assets.
async function browserAwake(browser) {
  if (!existsSync(browserAwakeFrame)) return { us: null, why: `no ${browserAwakeFrame}` };
  const server = await serveSite(path.dirname(browserAwakeFrame));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const script = path.basename(browserAwakeFrame);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname !== '/awake-frame.html') return request.continue();
      return request.respond({
        status: 200,
        contentType: 'text/html',
        body:
          '<!doctype html><script>var Module = {arguments: ["/assets"], ' +
          'print: (line) => { window.awakeFrameLine = line; }, printErr: () => {}};</script>' +
          `<script src="${script}"></script>`,
      });
    });
    await page.goto(server.url + 'awake-frame.html');
    const line = await page
      .waitForFunction(() => window.awakeFrameLine, { timeout: 120000, polling: 200 })
      .then((handle) => handle.jsonValue());
    const us = awakeFrameUs(line, 'browser');
    return us === null ? { us, why: `awake_frame printed ${line}` } : { us };
  } catch (error) {
    return { us: null, why: error.message };
  } finally {
    await context.close();
    await server.stop();
  }
}

/// Records, for every animation frame from the page's start, when it began and how long the
/// page's thread worked in it (the game's frame: its update, its drawing calls). The gaps
/// between frames also hold the browser's own drawing, which in this test browser is software
/// GL at 1080x1920 and sets the frame rate by itself; they are shown beside the limit, not held
/// to it.
function recordFrames() {
  window.mergelaneFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((t) => {
      const begun = performance.now();
      try {
        callback(t);
      } finally {
        window.mergelaneFrames.push({ t, work: performance.now() - begun });
      }
    });
}

async function loadOnce(browser) {
  const context = await browser.createBrowserContext();
  const page = await openPhonePage(context);
  await page.evaluateOnNewDocument(recordFrames);
  const server = await serveSite(siteDir);
  try {
    await page.goto(server.url + QUERY);
    const ms = await waitForFirstFrame(page);
    return { context, page, server, ms };
  } catch (error) {
    await context.close();
    await server.stop();
    throw error;
  }
}

async function throwOnce(page) {
  const s = await drive(page, { op: 'state' });
  if (!s.launch) return;
  const [x, y, z] = s.launch.position;
  const at = await drive(page, { op: 'screen', x, y, z });
  const middle = await drive(page, { op: 'screen', x: 0, y, z });
  const scale = (await page.evaluate(() => document.getElementById('canvas').clientWidth)) / (2 * middle.x);
  const cx = at.x * scale;
  const cy = at.y * scale;
  await page.touchscreen.touchStart(cx, cy);
  await sleep(50);
  await page.touchscreen.touchMove(cx + 20 * (Math.random() - 0.5), cy);
  await sleep(50);
  await page.touchscreen.touchEnd();
}

/// The native full-board frame at 540x960 on the machine's software GL, as the render_frame
/// benchmark beside awake_frame prints it; null when it cannot run here (no display, no EGL).
function nativeFullBoardMs() {
  const program = path.join(path.dirname(nativeAwakeFrame), 'render_frame');
  if (!existsSync(program)) return null;
  try {
    const out = execFileSync(program, [], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const found = /540x960\s+frame\s+([\d.]+) ms/.exec(out);
    return found ? Number(found[1]) : null;
  } catch (error) {
    // It exits non-zero when it misses its own budget; its figure is still what it printed.
    const found = /540x960\s+frame\s+([\d.]+) ms/.exec(String(error.stdout || ''));
    return found ? Number(found[1]) : null;
  }
}

/// Sixty cubes laid out as the native benchmarks lay them (four columns of twelve, then a second
/// layer), none touching an equal neighbour.
function fullBoard() {
  const items = [];
  for (let level = 0; items.length < 60; ++level)
    for (const x of [-3.6, -1.9, 1.9, 3.6])
      for (let row = 0; row < 12 && items.length < 60; ++row) {
        const index = items.length;
        items.push({
          position: { x, y: 0.81 + 1.6 * level, z: -6.6 + 1.7 * row },
          quaternion: { x: 0, y: 0, z: 0, w: 1 },
          value: level === 0 ? (index % 2 ? 4 : 2) : 4 << level,
        });
      }
  return { Items: items };
}

/// Whether the game's state came to pass `test` within `ms`.
async function untilState(page, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    if (test(await drive(page, { op: 'state' }))) return true;
    if (Date.now() > end) return false;
    await sleep(200);
  }
}

/// The full board's frame in the browser at 540x960 and one pixel a point, frame to frame: the
/// test browser draws it with its software GL. The display's 60 Hz is the floor.
async function browserFullBoardMs(browser) {
  const context = await browser.createBrowserContext();
  const server = await serveSite(siteDir);
  try {
    const page = await openPhonePage(context);
    await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(server.url + QUERY);
    await waitForFirstFrame(page);
    // A first visit starts the player on a board of its own once in the gameplay scene; the
    // full board goes in after that.
    await untilState(page, (s) => s.scene === 'Main' && s.launch, 15000);
    await page.evaluate(async (text) => {
      (window.FS || window.Module.FS).writeFile('/data/CubeStorage.json', text);
      await window.mergelane.sync();
    }, JSON.stringify(fullBoard()));
    await page.reload();
    await waitForFirstFrame(page);
    if (!(await untilState(page, (s) => s.scene === 'Main' && s.cubes && s.cubes.length >= 60, 15000)))
      return { ms: null, why: 'the full board did not come up' };
    await sleep(1000);
    const from = await page.evaluate(() => performance.now());
    await sleep(FULL_BOARD_SECONDS * 1000);
    const ms = await page.evaluate((from) => {
      const t = [...new Set(window.mergelaneFrames.map((f) => f.t))].filter((x) => x >= from);
      const gaps = t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b);
      return gaps.length ? gaps[Math.floor(gaps.length / 2)] : null;
    }, from);
    return { ms, why: ms === null ? 'no frames' : '' };
  } catch (error) {
    return { ms: null, why: error.message };
  } finally {
    await context.close();
    await server.stop();
  }
}

async function main() {
  siteSize();

  const browser = await launchChromium();
  try {
    // A first load starts the browser's GPU process and warms the server's files in the
    // system's cache; a player's browser is already running.
    const warm = await loadOnce(browser);
    await warm.context.close();
    await warm.server.stop();

    const loads = [];
    let playing = null;
    for (let i = 0; i < LOADS; ++i) {
      const load = await loadOnce(browser);
      loads.push(load.ms);
      if (i === LOADS - 1) playing = load;
      else {
        await load.context.close();
        await load.server.stop();
      }
    }
    const sorted = [...loads].sort((a, b) => a - b);
    report('load to the first frame, median of 3 first visits', sorted[1], FIRST_FRAME_LIMIT_MS, 'ms', {
      note: `each ${loads.map((ms) => ms.toFixed(0)).join(', ')} ms`,
    });

    // Ten seconds of play from the first frame of the last load, a throw every 1.2 s.
    const { page } = playing;
    const start = await page.evaluate(() => window.mergelane.firstFrameMs);
    const end = start + PLAY_SECONDS * 1000;
    let throws = 0;
    while ((await page.evaluate(() => performance.now())) < end) {
      await throwOnce(page);
      ++throws;
      await sleep(1200);
    }
    const longest = await page.evaluate((from, to) => {
      // The game's own callback is one of several a frame may run; a frame's work is theirs
      // together.
      const byFrame = new Map();
      for (const f of window.mergelaneFrames)
        if (f.t >= from - 1 && f.t <= to) byFrame.set(f.t, (byFrame.get(f.t) || 0) + f.work);
      const times = [...byFrame.keys()].sort((a, b) => a - b);
      let worst = 0;
      let at = 0;
      for (const t of times)
        if (byFrame.get(t) > worst) {
          worst = byFrame.get(t);
          at = t - from;
        }
      const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
      const median = gaps[Math.floor(gaps.length / 2)] || 0;
      return { worst, at, frames: times.length, median, longestGap: gaps[gaps.length - 1] || 0 };
    }, start, end);
    report(`longest frame's work, first ${PLAY_SECONDS} s of play`, longest.worst, LONGEST_FRAME_LIMIT_MS, 'ms', {
      note:
        `${(longest.at / 1000).toFixed(2)} s after the first frame; ${longest.frames} frames, ` +
        `${throws} throws; frame to frame (with the browser's software GL): median ` +
        `${longest.median.toFixed(1)} ms, longest ${longest.longestGap.toFixed(0)} ms`,
    });
    if (page.errors.length) {
      missed = true;
      console.log(`MISS console errors while playing:\n  ${page.errors.join('\n  ')}`);
    }

    await playing.context.close();
    await playing.server.stop();

    const full = await browserFullBoardMs(browser);
    const nativeFull = nativeFullBoardMs();
    report('full-board frame at 540x960, software GL', full.ms, null, 'ms', {
      note:
        (full.ms === null ? `${full.why}; ` : 'median frame to frame in the browser (60 Hz floor); ') +
        (nativeFull === null ? 'native not measured' : `native ${nativeFull.toFixed(1)} ms on llvmpipe (render_frame)`),
    });

    // Turn about, native then browser, so both see the same machine; the medians are compared.
    const natives = [];
    const webs = [];
    let why = '';
    for (let i = 0; i < AWAKE_TURNS; ++i) {
      const n = nativeAwake();
      const w = await browserAwake(browser);
      if (n.us === null || w.us === null) {
        why = n.why || w.why;
        break;
      }
      natives.push(n.us);
      webs.push(w.us);
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const ratio = webs.length === AWAKE_TURNS ? median(webs) / median(natives) : null;
    report('awake 60-cube frame, browser / native', ratio, AWAKE_RATIO_LIMIT, 'ratio', {
      note:
        ratio === null
          ? why
          : `median ${median(webs).toFixed(1)} us against ${median(natives).toFixed(1)} us ` +
            `over ${AWAKE_TURNS} turns (browser ${webs.map((u) => u.toFixed(0)).join(', ')}; ` +
            `native ${natives.map((u) => u.toFixed(0)).join(', ')}); the boards ended with ` +
            `${lastAwake.browser.board} and ${lastAwake.native.board} cubes at a mean height ` +
            `of ${lastAwake.browser.mean_height} and ${lastAwake.native.mean_height} m`,
    });
  } finally {
    await browser.close();
  }
  process.exitCode = missed ? 1 : 0;
}

await main();
