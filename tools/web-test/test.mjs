// Plays the web build in Debian's chromium on a phone-sized page, served by a plain static
// server: the first frame, a thrown cube and a merge, the board and best kept over a reload,
// offline play from the service worker, the back button, the one-tab lock and a screenshot.
//
//   node tools/web-test/test.mjs SITE_DIR SCREENSHOT.png
//
// Each check prints one line; the first that fails ends the run with a non-zero status.
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  serveSite,
  launchChromium,
  openPhonePage,
  waitForFirstFrame,
  drive,
  animationFrames,
  sleep,
} from './browser.mjs';

const [siteDir, screenshotPath] = process.argv.slice(2);
if (!siteDir || !screenshotPath) {
  console.error('usage: node tools/web-test/test.mjs SITE_DIR SCREENSHOT.png');
  process.exit(2);
}

/// A fixed seed, and a Monday morning: no tournament window, the day sky.
const QUERY = '?seed=7&clock=2027-01-04T10:00:00';
const BEST = 777;
const BOARD_FILE = '/data/CubeStorage.json';
/// A row of 2s across the field, far enough apart that none touches another (touching equal
/// cubes merge). With nothing above 8 on the board every waiting cube is a 2 (bar the odd heavy
/// one), and a throw straight ahead hits the middle 2.
const ROW_OF_TWOS = {
  Items: [-3, 0, 3].map((x) => ({
    position: { x, y: 0.81, z: 1 },
    quaternion: { x: 0, y: 0, z: 0, w: 1 },
    value: 2,
  })),
};

function fail(text) {
  throw new Error(text);
}

async function until(what, probe, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) fail(`${what} did not happen within ${timeoutMs / 1000} s`);
    await sleep(everyMs);
  }
}

const state = (page) => drive(page, { op: 'state' });

/// Files of the data folder whose bytes in IndexedDB differ from the game's file system: what a
/// reload would lose now.
function unsyncedFiles(page) {
  return page.evaluate(async (dir) => {
    const fs = window.FS || window.Module.FS;
    const files = fs
      .readdir(dir)
      .filter((name) => name !== '.' && name !== '..')
      .map((name) => `${dir}/${name}`)
      .filter((path) => fs.isFile(fs.stat(path).mode));
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open(dir);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const stored = (path) =>
      new Promise((resolve, reject) => {
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
        get.onsuccess = () => resolve(get.result && get.result.contents);
        get.onerror = () => reject(get.error);
      });
    const differ = [];
    for (const path of files) {
      const here = fs.readFile(path);
      const there = await stored(path);
      const same =
        there && there.length === here.length && here.every((byte, i) => byte === there[i]);
      if (!same) differ.push(path);
    }
    db.close();
    return differ;
  }, '/data');
}

async function waitUntilKept(page, what) {
  let left = [];
  await until(
    `${what} reaching IndexedDB`,
    async () => {
      left = await unsyncedFiles(page);
      return left.length === 0;
    },
    5000
  ).catch((error) => fail(`${error.message}; still unsaved: ${left.join(', ')}`));
}

/// Where the game's screen point (x, y) is on the page, in CSS pixels. The game answers in its
/// own screen's pixels; the launch point sits on the field's middle line, which is the middle of
/// the screen, so the world point straight above the field's centre line gives the scale.
async function toPage(page, launchPosition, point) {
  const [, y, z] = launchPosition;
  const middle = await drive(page, { op: 'screen', x: 0, y, z });
  const cssWidth = await page.evaluate(() => document.getElementById('canvas').clientWidth);
  const scale = cssWidth / (2 * middle.x);
  return { x: point.x * scale, y: point.y * scale };
}

/// Drags the waiting cube a little to the right and back with a finger, and lets go: a throw
/// straight down the field. Answers the thrown cube.
async function throwWaitingCube(page) {
  const before = await until('a waiting cube', async () => (await state(page)).launch, 5000);
  const [x, y, z] = before.position;
  const onScreen = await drive(page, { op: 'screen', x, y, z });
  const at = await toPage(page, before.position, onScreen);
  await page.touchscreen.touchStart(at.x, at.y);
  await animationFrames(page, 2);
  await page.touchscreen.touchMove(at.x + 15, at.y);
  await animationFrames(page, 2);
  await page.touchscreen.touchMove(at.x, at.y);
  await animationFrames(page, 2);
  await page.touchscreen.touchEnd();
  return before;
}

/// Reloads the page and answers the state once the gameplay scene has a waiting cube.
async function reloadIntoGameplay(page) {
  await page.reload();
  await waitForFirstFrame(page);
  return until('the gameplay scene', async () => {
    const now = await state(page);
    return now.scene === 'Main' && now.launch ? now : null;
  }, 8000);
}

function describeBoard(s) {
  return (s.cubes || [])
    .map((c) => `${c.value}@(${c.position[0].toFixed(1)},${c.position[2].toFixed(1)})`)
    .join(' ');
}

async function main() {
  // A copy of the site is served, so that a later build can be put in its place.
  const served = mkdtempSync(path.join(tmpdir(), 'mergelane-site-'));
  cpSync(siteDir, served, { recursive: true });
  const server = await serveSite(served);
  const browser = await launchChromium();
  const page = await openPhonePage(browser);
  const gameUrl = server.url + QUERY;
  let serverUp = true;

  // A check that later ones build on ends the run when it fails; any other failure is told and
  // the run goes on, so one run shows every fault.
  let failures = 0;
  let passed = 0;
  const check = async (name, body, { later = true } = {}) => {
    const started = Date.now();
    const seconds = () => ((Date.now() - started) / 1000).toFixed(1);
    try {
      const detail = await body();
      console.log(`ok   ${name}${detail ? `: ${detail}` : ''} (${seconds()} s)`);
      ++passed;
      return true;
    } catch (error) {
      ++failures;
      if (!later) {
        error.message = `${name}: ${error.message}`;
        throw error;
      }
      console.log(`FAIL ${name}: ${error.message} (${seconds()} s)`);
      return false;
    }
  };
  const essential = { later: false };
  const noErrors = (when) => {
    // A page without an icon of its own (the manifest, shown as the page before the game) asks
    // for the site's favicon.ico, which the site does not have.
    const errors = page.errors.filter((line) => !line.includes('favicon.ico'));
    if (errors.length) fail(`console errors ${when}:\n  ${errors.join('\n  ')}`);
  };

  try {
    await check('first frame', async () => {
      // A page of the site before the game, for the back button to leave to.
      await page.goto(server.url + 'manifest.webmanifest');
      await page.goto(gameUrl);
      const ms = await waitForFirstFrame(page);
      noErrors('before the first frame');
      const s = await state(page);
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height, c.clientWidth, c.clientHeight, devicePixelRatio];
      });
      if (size[0] !== Math.round(size[2] * size[4]) || size[1] !== Math.round(size[3] * size[4]))
        fail(`the canvas draws ${size[0]}x${size[1]} for a ${size[2]}x${size[3]} page at ${size[4]}x`);
      return `${Math.round(ms)} ms after navigation, scene ${s.scene}, canvas ${size[0]}x${size[1]}`;
    }, essential);

    const prefsKept = await check('the game keeps its preference writes in IndexedDB', async () => {
      await drive(page, { op: 'setpref', key: 'first_time', value: 0 });
      await drive(page, { op: 'setpref', key: 'highscore', value: BEST });
      await waitUntilKept(page, 'two preference writes');
    });
    // What the game did not keep is kept here, so the checks after this one can still run.
    if (!prefsKept) await page.evaluate(() => window.mergelane.sync());

    await check('a board file starts the game after a reload', async () => {
      await page.evaluate(
        async (file, text) => {
          (window.FS || window.Module.FS).writeFile(file, text);
          await window.mergelane.sync();
        },
        BOARD_FILE,
        JSON.stringify(ROW_OF_TWOS)
      );
      const s = await reloadIntoGameplay(page);
      const twos = s.cubes.filter((c) => c.value === 2 && Math.abs(c.position[2] - 1) < 0.5);
      if (twos.length !== ROW_OF_TWOS.Items.length)
        fail(`the board is not the row of 2s written: ${describeBoard(s)}`);
      if (s.best !== BEST) fail(`best is ${s.best}, not the ${BEST} stored`);
      return `${twos.length} cubes of 2, best ${s.best}`;
    }, essential);

    await check('a second finger during a drag is ignored', async () => {
      const before = await until('a waiting cube', async () => (await state(page)).launch, 5000);
      const [x, y, z] = before.position;
      const at = await toPage(page, before.position, await drive(page, { op: 'screen', x, y, z }));
      const cdp = await page.target().createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const first = { x: at.x, y: at.y, id: 0 };
      // The second finger lands on the waiting cube too, drags far to the left and lifts: were
      // it played, it would take the cube and throw it.
      const second = { x: at.x + 4, y: at.y, id: 1 };
      await touch('touchStart', [first]);
      await animationFrames(page, 2);
      await touch('touchStart', [first, second]);
      await animationFrames(page, 2);
      await touch('touchMove', [first, { ...second, x: at.x - 120 }]);
      await animationFrames(page, 2);
      // The second finger lifts: the touch points still down are the first alone.
      await touch('touchMove', [first]);
      await animationFrames(page, 4);
      const during = await state(page);
      if (!during.launch || during.launch.id !== before.id)
        fail('the second finger threw the cube the first one held');
      if (Math.abs(during.launch.position[0] - x) > 0.05)
        fail(`the second finger moved the held cube from x ${x} to ${during.launch.position[0]}`);
      await touch('touchEnd', []);
      await until('the first finger throwing the cube', async () => {
        const s = await state(page);
        return !s.launch || s.launch.id !== before.id;
      }, 3000);
      await cdp.detach();
      return 'the held cube stayed where the first finger held it, and went when it lifted';
    });

    let thrown;
    await check('a touch drag throws the waiting cube and a merge raises the score', async () => {
      let score = (await state(page)).score;
      // A heavy waiting cube merges with nothing; the next one is a 2 again.
      for (let attempt = 1; attempt <= 3; ++attempt) {
        thrown = await throwWaitingCube(page);
        await until(
          'the thrown cube leaving the launch point',
          async () => {
            const s = await state(page);
            const cube = s.cubes.find((c) => c.id === thrown.id);
            return (!s.launch || s.launch.id !== thrown.id) &&
              (!cube || cube.position[2] > thrown.position[2] + 1);
          },
          3000
        );
        const merged = await until(
          'a merge',
          async () => {
            const s = await state(page);
            return s.score > score ? s : null;
          },
          thrown.value === 2 ? 6000 : 2500
        ).catch((error) => {
          if (thrown.value === 2 || attempt === 3) throw error;
          return null;
        });
        if (merged) return `a ${thrown.value} thrown, score ${score} -> ${merged.score}`;
        score = (await state(page)).score;
      }
      fail('no merge');
    }, essential);

    let saved;
    await check('a reload restores the board and the best', async () => {
      // The next waiting cube comes after the board is saved.
      await until('the next waiting cube', async () => {
        const s = await state(page);
        return s.launch && s.launch.id !== thrown.id;
      }, 5000);
      await waitUntilKept(page, 'the board saved after the throw');
      saved = JSON.parse(
        await page.evaluate((file) => (window.FS || window.Module.FS).readFile(file, { encoding: 'utf8' }), BOARD_FILE)
      ).Items;
      const s = await reloadIntoGameplay(page);
      const missing = saved.filter(
        (record) =>
          !s.cubes.some(
            (c) =>
              c.value === record.value &&
              Math.hypot(c.position[0] - record.position.x, c.position[2] - record.position.z) < 0.6
          )
      );
      if (missing.length)
        fail(
          `${missing.length} of ${saved.length} saved cubes are not on the board after the reload: ` +
            `saved ${saved.map((r) => `${r.value}@(${r.position.x.toFixed(1)},${r.position.z.toFixed(1)})`).join(' ')}; ` +
            `board ${describeBoard(s)}`
        );
      if (s.best !== BEST) fail(`best is ${s.best} after the reload, not ${BEST}`);
      if (!saved.some((r) => r.value === 4)) fail('the saved board holds no 4: the merge was not saved');
      return `${saved.length} cubes back in place, best ${s.best}`;
    });

    await check('a second tab does not start the game', async () => {
      const second = await openPhonePage(browser);
      const gameFiles = [];
      second.on('request', (request) => {
        if (/mergelane\.(js|wasm|data)$/.test(new URL(request.url()).pathname))
          gameFiles.push(request.url());
      });
      await second.goto(gameUrl);
      const line = await second
        .waitForFunction(
          () => {
            const status = document.getElementById('status');
            return status && !status.hidden && status.textContent.includes('another tab')
              ? status.textContent
              : null;
          },
          { timeout: 6000, polling: 50 }
        )
        .then((handle) => handle.jsonValue())
        .catch(() => fail('the second tab did not say the game is open in another tab'));
      if (gameFiles.length) fail(`the second tab loaded ${gameFiles.join(', ')}`);
      await second.close();
      // The first tab plays on.
      const t0 = (await state(page)).time;
      await animationFrames(page, 5);
      if (!((await state(page)).time > t0)) fail('the first tab stopped when the second opened');
      return `"${line}"`;
    });

    await check('screenshot', async () => {
      await animationFrames(page, 10);
      const png = await page.screenshot({ type: 'png' });
      writeFileSync(screenshotPath, png);
      const colours = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const seen = new Set();
        for (let i = 0; i < pixels.length; i += 4)
          seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        return seen.size;
      }, Buffer.from(png).toString('base64'));
      if (colours < 1000) fail(`the screenshot has only ${colours} distinct colours`);
      return `${screenshotPath}, ${colours} distinct colours`;
    });

    await check('a new build replaces the cached one whole', async () => {
      const cachesNow = () => page.evaluate(() => caches.keys());
      const [before] = await cachesNow();
      // The next build: another script, and the worker named after it.
      const worker = path.join(served, 'sw.js');
      const build = /const BUILD = '([^']*)'/.exec(readFileSync(worker, 'utf8'))[1];
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(build, `${build}-next`));
      appendFileSync(path.join(served, 'mergelane.js'), "\nwindow.mergelaneNextBuild = true;\n");
      // The page that finds it installs it beside the running build, which plays on untouched.
      await page.reload();
      await waitForFirstFrame(page);
      await page.waitForFunction(
        async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting),
        { timeout: 15000, polling: 200 }
      ).catch(() => fail('the new build did not install'));
      if (await page.evaluate(() => window.mergelaneNextBuild))
        fail('a running page got a file of the next build');
      // The next start takes it up, every file of it.
      await page.reload();
      await page.waitForFunction(() => window.mergelaneNextBuild === true, { timeout: 15000 })
        .catch(() => fail('the start after the new build was installed still runs the old script'));
      await waitForFirstFrame(page);
      // The old cache goes as the new worker activates, which may end after the page started.
      let after = [];
      await until('the old build\'s cache going', async () => {
        after = await cachesNow();
        return after.length === 1 && after[0] === `${before}-next`;
      }, 5000).catch(() => fail(`the caches are ${after.join(', ')}, not the new build's alone`));
      return `${before} -> ${after[0]}`;
    });

    await check('with the server stopped, a reload still plays', async () => {
      // A worker whose install failed (a file of the site missing) never gets ready.
      const controlled = await page.evaluate(() =>
        Promise.race([
          navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller)),
          new Promise((resolve) => setTimeout(() => resolve(false), 10000)),
        ])
      );
      if (!controlled) fail('no service worker controls the page');
      await server.stop();
      serverUp = false;
      await page.reload();
      await waitForFirstFrame(page, 15000);
      const thrownOffline = await throwWaitingCube(page);
      await until('a throw offline', async () => {
        const s = await state(page);
        return s.launch && s.launch.id !== thrownOffline.id;
      }, 5000);
      noErrors('offline');
    });

    await check('the back button leaves the game for the start screen, then leaves the page', async () => {
      const url = page.url();
      await page.goBack({ timeout: 5000 }).catch(() => {});
      await until('the start screen', async () => (await state(page)).scene === 'Start', 5000);
      if (page.url() !== url) fail(`the page went to ${page.url()}`);
      // The start screen takes keys once it has faded in.
      await sleep(1500);
      await page.goBack({ timeout: 5000 }).catch(() => {});
      await until('the page before the game', async () => page.url().endsWith('manifest.webmanifest'), 5000);
    });

    await check('no console errors in the whole run', async () => noErrors('during the run'));
  } catch (error) {
    console.log(`FAIL ${error.message}`);
    console.log('the checks after it need it: the run ends here');
  } finally {
    if (failures) {
      if (page.logLines.length) {
        console.log('the page said, last:');
        for (const line of page.logLines.slice(-25)) console.log(`  ${line}`);
      }
      process.exitCode = 1;
    }
    console.log(`${passed} passed, ${failures} failed`);
    await browser.close();
    if (serverUp) await server.stop();
    rmSync(served, { recursive: true, force: true });
  }
}

await main();
