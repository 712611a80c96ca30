// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the browser tests: the page served from localhost by a static
// file server, Debian's chromium driven over the DevTools protocol, key
// scripts typed into the page as a person would, and the desktop editor's
// answer to the same script (web_reference, on the headless host).

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import * as devtools from './devtools.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

export const buildDir = path.resolve(process.env.CANTOVA_BUILD || path.join(root, 'build'));
export const siteDir = path.resolve(process.env.CANTOVA_SITE || path.join(root, 'build-web/site'));
export const examplesDir = path.join(root, 'examples');
export const WIDTH = 640;
export const HEIGHT = 480;

const referenceTool = path.join(buildDir, 'tests/web/web_reference');
// Each converter as the desktop runs it: its program, the command line for a
// score NAME.CTV, and the name of the file it makes.
const converters = {
  midi: { tool: path.join(buildDir, 'app/ctv2mid'), words: (name) => [name], made: /\.MID$/i },
  musicxml: { tool: path.join(buildDir, 'app/ctv2xml'), words: (name) => [`${name}.CTV`], made: /\.musicxml$/i },
  wav: { tool: path.join(buildDir, 'app/ctv2wav'), words: (name) => [`${name}.CTV`], made: /\.wav$/i },
};

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

export function chromiumPath() {
  const found = process.env.CHROMIUM || onPath('chromium') || onPath('chromium-browser');
  if (!found) throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
  return found;
}

// Fails early, with what is missing, when the builds are not there.
export function checkBuilt() {
  for (const file of [path.join(siteDir, 'index.html'), path.join(siteDir, 'cantova.wasm'),
    ...['ctv2mid', 'ctv2xml', 'ctv2wav'].map((program) => path.join(siteDir, `${program}.wasm`)), referenceTool,
    ...Object.values(converters).map((converter) => converter.tool)]) {
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the web edition and the native build first`);
  }
}

export function scratchDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `cantova-web-${prefix}-`));
}

// A static file server from Debian's python3, on a free port of the loopback.
export async function startServer() {
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const server = spawn(python, ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', siteDir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`the file server did not start: ${seen}`)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`the file server ended (${code}): ${seen}`)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function launchBrowser() {
  const profile = scratchDir('profile');
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    // Screenshots in sRGB as the canvas drew them, no scroll bars taking room,
    // no sound out of the machine, and pages in the background not slowed.
    '--force-color-profile=srgb', '--hide-scrollbars', '--mute-audio', '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding', '--disable-dev-shm-usage',
    '--disable-breakpad', '--disable-crash-reporter', '--disable-default-apps', '--disable-hang-monitor',
    '--disable-popup-blocking', '--password-store=basic', '--use-mock-keychain'];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await devtools.launch({
    executablePath: chromiumPath(),
    userDataDir: profile,
    args,
    env: { ...process.env, TZ: 'UTC' },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The site's server and a browser, shared by the cases of one describe():
// started before the first case, stopped after the last. The session's url
// and browser are there while the cases run.
export function pageSession() {
  const session = {};
  before(async () => {
    checkBuilt();
    session.server = await startServer();
    session.chromium = await launchBrowser();
    session.url = session.server.url;
    session.browser = session.chromium.browser;
  });
  after(async () => {
    await session.chromium?.close();
    session.server?.stop();
  });
  return session;
}

// A fresh page in a context of its own (its own storage), with the editor
// loaded and waiting for its first key.
// withoutDeviceBox: as in a browser whose resize observer has no count of
// device pixels.
export async function openEditor(browser, url, viewport = { width: 800, height: 600, deviceScaleFactor: 1 },
  context = null, { withoutDeviceBox = false } = {}) {
  const owner = context || await browser.createBrowserContext();
  const page = await owner.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  if (withoutDeviceBox) {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(ResizeObserverEntry.prototype, 'devicePixelContentBoxSize', { get: () => undefined });
    });
  }
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await waitForProgram(page);
  return { page, context: owner };
}

// The program has taken every event and sleeps, waiting for input.
export async function waitForProgram(page, timeout = 20000) {
  await page.waitForFunction(
    () => window.cantovaPage && cantovaPage.programWaiting && cantovaPage.eventsTaken === cantovaPage.eventsQueued,
    { timeout, polling: 10 });
}

const KEY_NAMES = {
  esc: 'Escape', enter: 'Enter', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', ins: 'Insert', del: 'Delete', bs: 'Backspace',
  space: 'Space', tab: 'Tab',
};

// Types a key script (the tokens web_reference takes) into the page, each
// key when the program waits for one, as the headless host hands them over.
export async function typeScript(page, tokens) {
  const mouse = { x: 0, y: 0 };
  for (const token of tokens) {
    if (KEY_NAMES[token]) {
      await page.keyboard.press(KEY_NAMES[token]);
    } else if (token.startsWith('key:')) {
      await page.keyboard.press(token.slice(4));
    } else if (token.startsWith('ctrl:')) {
      await page.keyboard.press(`Control+${token.slice(5)}`);
    } else if (token.startsWith('ctrl+shift:')) {
      await page.keyboard.press(`Control+Shift+${token.slice(11).toUpperCase()}`);
    } else if (token.startsWith('text:')) {
      for (const character of token.slice(5)) {
        await page.keyboard.press(character);
        await waitForProgram(page);
      }
      continue;
    } else if (token.startsWith('mouse:')) {
      const [dx, dy] = token.slice(6).split(',').map(Number);
      // The pointer goes onto the picture first; that first motion only
      // tells where it entered.
      const ratio = await page.evaluate(() => cantovaPage.screen.scale / (window.devicePixelRatio || 1));
      if (mouse.x === 0) {
        const box = await (await page.$('#picture')).boundingBox();
        mouse.x = box.x + box.width / 2;
        mouse.y = box.y + box.height / 2;
        await page.mouse.move(mouse.x - 1, mouse.y - 1);
        await page.mouse.move(mouse.x, mouse.y);
      }
      mouse.x += dx * ratio;
      mouse.y += dy * ratio;
      await page.mouse.move(mouse.x, mouse.y);
    } else if (token === 'click') {
      await page.mouse.down();
      await page.mouse.up();
    } else {
      throw new Error(`unknown token ${token}`);
    }
    await waitForProgram(page);
  }
}

// The desktop editor's frame (640x480 RGB) and tones after the same script,
// run in a copy of the given folder; also the folder as it was left.
// start: a score named at start, as "cantova FILE" names it.
export function reference(tokens, { disk = null, fullDisk = false, mtimes = null, start = null } = {}) {
  const out = scratchDir('reference');
  const folder = scratchDir('disk');
  if (disk) {
    for (const name of fs.readdirSync(disk)) {
      fs.copyFileSync(path.join(disk, name), path.join(folder, name));
      if (mtimes && mtimes[name] !== undefined) fs.utimesSync(path.join(folder, name), mtimes[name], mtimes[name]);
    }
  }
  const args = [out, folder, ...(fullDisk ? ['--full-disk'] : []), ...(start ? [`--start=${start}`] : []), ...tokens];
  const run = spawnSync(referenceTool, args, { env: { ...process.env, TZ: 'UTC' }, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`web_reference ${tokens.join(' ')}: ${run.stderr}`);
  const result = {
    frame: fs.readFileSync(path.join(out, 'frame.rgb')),
    tones: JSON.parse(fs.readFileSync(path.join(out, 'tones.json'), 'utf8')),
    folder,
  };
  fs.rmSync(out, { recursive: true, force: true });
  return result;
}

// A folder holding the example melodies only.
export function examplesFolder() {
  const folder = scratchDir('examples');
  for (const name of fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV'))) {
    fs.copyFileSync(path.join(examplesDir, name), path.join(folder, name));
  }
  return folder;
}

// A converter ('midi', 'musicxml' or 'wav') run natively on a copy of the
// score: the name and bytes of the file it makes.
export function desktopOutput(kind, scorePath, name) {
  const converter = converters[kind];
  const folder = scratchDir('convert');
  fs.copyFileSync(scorePath, path.join(folder, `${name}.CTV`));
  const run = spawnSync(converter.tool, converter.words(name), { cwd: folder, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${converter.tool} ${name}: ${run.stderr}`);
  const made = fs.readdirSync(folder).find((n) => converter.made.test(n));
  const bytes = fs.readFileSync(path.join(folder, made));
  fs.rmSync(folder, { recursive: true, force: true });
  return { name: made, bytes };
}

// What the canvas shows, as a person sees it: a screenshot of its area at
// the device's pixels, decoded in the page. Returns { width, height, scale,
// rgba } with rgba base64 encoded.
export async function canvasPicture(page) {
  const box = await (await page.$('#picture')).boundingBox();
  // The whole window at its device pixels, cut to those the canvas covers
  // (its edges rounded to the nearest), so no rounding of the capture
  // resamples it.
  const shot = await page.screenshot({ encoding: 'base64', captureBeyondViewport: false });
  return page.evaluate(async (png, box) => {
    const blob = await (await fetch(`data:image/png;base64,${png}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const ratio = window.devicePixelRatio || 1;
    const left = Math.round(box.x * ratio);
    const top = Math.round(box.y * ratio);
    const width = Math.round((box.x + box.width) * ratio) - left;
    const height = Math.round((box.y + box.height) * ratio) - top;
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const context = scratch.getContext('2d');
    context.drawImage(bitmap, -left, -top);
    const data = context.getImageData(0, 0, width, height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width, height, scale: cantovaPage.screen.scale, rgba: btoa(binary) };
  }, shot, box);
}

// Where the page draws the 640x480 frame in a canvas of width x height
// device pixels: at a whole-number scale where that fills nine tenths of
// the width or the height, otherwise as large as fits; centred.
export function pictureBox(width, height) {
  const whole = Math.floor(Math.min(width / WIDTH, height / HEIGHT));
  let shownWidth;
  let shownHeight;
  if (whole >= 1 && (WIDTH * whole >= 0.9 * width || HEIGHT * whole >= 0.9 * height)) {
    shownWidth = WIDTH * whole;
    shownHeight = HEIGHT * whole;
  } else {
    const fit = Math.min(width / WIDTH, height / HEIGHT);
    shownWidth = Math.min(width, Math.round(WIDTH * fit));
    shownHeight = Math.min(height, Math.round(HEIGHT * fit));
  }
  return {
    width: shownWidth, height: shownHeight, whole: shownWidth % WIDTH === 0 && shownWidth / WIDTH === shownHeight / HEIGHT,
    originX: Math.floor((width - shownWidth) / 2), originY: Math.floor((height - shownHeight) / 2),
  };
}

// Compares a picture with the frame as the page draws it (pictureBox),
// between black bars; the number of pixels that differ and the first of
// them. At a whole-number scale each device pixel must show its picture
// pixel; scaled otherwise, the picture pixel nearest to it or one beside
// that (where the browser rounds the other way).
export function compareWithFrame(picture, frame) {
  const rgba = Buffer.from(picture.rgba, 'base64');
  const { width, height } = picture;
  const box = pictureBox(width, height);
  const reach = box.whole ? 0 : 1;
  let differing = 0;
  let first = null;
  const frameAt = (fx, fy) => {
    const at = (fy * WIDTH + fx) * 3;
    return [frame[at], frame[at + 1], frame[at + 2]];
  };
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      const got = [rgba[i], rgba[i + 1], rgba[i + 2]];
      const inside = x >= box.originX && y >= box.originY && x < box.originX + box.width &&
        y < box.originY + box.height;
      let expected = [0, 0, 0];
      let matches = false;
      if (!inside) {
        matches = got[0] === 0 && got[1] === 0 && got[2] === 0;
      } else {
        const fx = Math.floor(((x - box.originX + 0.5) * WIDTH) / box.width);
        const fy = Math.floor(((y - box.originY + 0.5) * HEIGHT) / box.height);
        expected = frameAt(fx, fy);
        for (let dy = -reach; dy <= reach && !matches; dy++) {
          for (let dx = -reach; dx <= reach && !matches; dx++) {
            const nx = fx + dx;
            const ny = fy + dy;
            if (nx < 0 || ny < 0 || nx >= WIDTH || ny >= HEIGHT) continue;
            const near = frameAt(nx, ny);
            matches = near[0] === got[0] && near[1] === got[1] && near[2] === got[2];
          }
        }
      }
      if (!matches) {
        differing++;
        if (!first) first = { x, y, got, expected };
      }
    }
  }
  return { scale: box.width / WIDTH, differing, first };
}

// The canvas equals the headless frame in every pixel.
export async function assertShows(page, frame, what) {
  const result = compareWithFrame(await canvasPicture(page), frame);
  assert.equal(result.differing, 0, `${what}: pixels differ, the first ${JSON.stringify(result.first)}`);
}

// Tones relative to the first one's start, rounded to the microsecond.
export function relativeTones(tones) {
  if (tones.length === 0) return [];
  const origin = tones[0].start;
  const micro = (seconds) => Math.round((seconds - origin) * 1e6);
  return tones.map((t) => ({ frequency: t.frequency, start: micro(t.start), end: micro(t.end), cut: t.cut }));
}

// Downloads of the page's context go into the folder.
export async function downloadsTo(page, context, folder) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: folder, ...(context.id ? { browserContextId: context.id } : {}) });
}

// Presses one of the download buttons, which take the melody on the screen.
export async function downloadShown(page, folder, button, name) {
  await page.click(button);
  return downloaded(folder, name);
}

// The files in the page's disk folder, and the times they were last changed
// (in seconds), which the chooser shows.
export async function diskTimes(page) {
  return page.evaluate(() => {
    const times = {};
    for (const name of Module.cantovaDisk.names()) times[name] = Module.cantovaDisk.stat(name).mtime / 1000;
    return times;
  });
}

// The paths the browser's storage holds for a folder the page keeps there
// (each kept folder is a database of its own, named by its path); none
// while it holds nothing yet.
export function storedPaths(page, folder) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const request = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      request.onsuccess = () => {
        db.close();
        resolve(request.result.map(String));
      };
      request.onerror = () => reject(request.error);
    };
  }), folder);
}

// The names of the files stored in the disk folder, sorted.
export async function storedNames(page) {
  return (await storedPaths(page, '/cantova')).filter((key) => key.startsWith('/cantova/'))
    .map((key) => key.slice('/cantova/'.length)).sort();
}

// Waits for a downloaded file to be complete in the folder.
export async function downloaded(folder, name, timeout = 10000) {
  const file = path.join(folder, name);
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)) {
      const first = fs.statSync(file).size;
      await new Promise((r) => setTimeout(r, 100));
      if (fs.statSync(file).size === first) return fs.readFileSync(file);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${name} was not downloaded`);
}
