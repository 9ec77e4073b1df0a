// What the browser test and the browser benchmark share: the site served by a plain static
// server, Debian's chromium driven headless in a phone's viewport, and the game reached through
// the page's window.mergelane.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/// The phone the pages play on: a 540x960 portrait view at two device pixels a CSS pixel.
export const PHONE = {
  width: 540,
  height: 960,
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  isLandscape: false,
};

/// Serves `dir` with Python's http.server on 127.0.0.1 at a port the system picks, with no
/// headers of our own. Resolves once it listens; `stop()` ends it.
export function serveSite(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      'python3',
      ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] }
    );
    let seen = '';
    const timer = setTimeout(() => {
      server.kill();
      reject(new Error(`the static server did not start: ${seen}`));
    }, 10000);
    server.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (!port) return;
      clearTimeout(timer);
      resolve({
        url: `http://127.0.0.1:${port[1]}/`,
        stop: () =>
          new Promise((done) => {
            if (server.exitCode !== null || server.signalCode !== null) return done();
            server.once('exit', () => done());
            server.kill();
          }),
      });
    });
    // The request log goes to standard error; it is read only so the pipe never fills.
    server.stderr.on('data', () => {});
  });
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium is not on PATH (set CHROMIUM to its path)');
  }
}

/// Debian's chromium, headless, drawing WebGL 2 in software, on a profile of its own that is
/// removed when the browser closes.
export async function launchChromium() {
  const profile = mkdtempSync(path.join(tmpdir(), 'mergelane-chromium-'));
  const args = [
    '--headless=new',
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const executablePath = findChromium();
  if (!existsSync(executablePath)) throw new Error(`no chromium at ${executablePath}`);
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args,
    defaultViewport: PHONE,
    // A page that stops answering fails its check in half a minute, not three.
    protocolTimeout: 30000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// A new tab in the phone's viewport that keeps every console error and page error it sees.
export async function openPhonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  page.errors = [];
  page.logLines = [];
  page.on('console', (message) => {
    const where = message.location() && message.location().url;
    const line = `${message.type()}: ${message.text()}${where ? ` (${where})` : ''}`;
    page.logLines.push(line);
    if (message.type() === 'error') page.errors.push(line);
  });
  page.on('pageerror', (error) => {
    const line = `page error: ${error.stack || error.message}`;
    page.logLines.push(line);
    page.errors.push(line);
  });
  return page;
}

/// Waits until the game's first frame has run; answers the page's time of it, in ms.
export async function waitForFirstFrame(page, timeoutMs = 30000) {
  await page.waitForFunction(() => window.mergelane && window.mergelane.firstFrameMs !== null, {
    timeout: timeoutMs,
    polling: 50,
  });
  return page.evaluate(() => window.mergelane.firstFrameMs);
}

/// One command of the drive protocol; answers the parsed answer, and throws on one that is not
/// ok (with the command and the game's error text).
export async function drive(page, command) {
  const text = await page.evaluate((line) => window.mergelane.drive(line), JSON.stringify(command));
  let answer;
  try {
    answer = JSON.parse(text);
  } catch {
    throw new Error(`drive ${JSON.stringify(command)} answered no JSON: ${text}`);
  }
  if (!answer.ok) throw new Error(`drive ${JSON.stringify(command)} failed: ${answer.error}`);
  return answer;
}

/// Resolves after `n` of the page's animation frames.
export function animationFrames(page, n) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        let left = count;
        const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    n
  );
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
