// SPDX-License-Identifier: GPL-3.0-or-later
// The page installed and offline: the browser finds nothing in the way of
// installing it, and after one visit the page, its example melodies and
// every converter work with the server stopped.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { BrowserContext } from './devtools.mjs';
import {
  assertShows, checkBuilt, desktopOutput, downloadShown, downloadsTo, examplesDir, launchBrowser, reference,
  scratchDir, startServer, typeScript, waitForProgram,
} from './support.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');

describe('the page offline', () => {
  it('is installable, and after one visit loads, opens MIDI files and converts with no server', async () => {
    checkBuilt();
    const server = await startServer();
    const chromium = await launchBrowser();
    const downloads = scratchDir('downloads');
    let serverStopped = false;
    try {
      // The browser's own profile: a page is installed from there.
      const context = new BrowserContext(chromium.browser, null);
      const page = await context.newPage();
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
      await page.goto(server.url);
      await waitForProgram(page);
      // The worker has kept every file of the site.
      const kept = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const worker = await (await fetch('service_worker.js')).text();
        const files = JSON.parse(/var FILES = (\[.*\]);/.exec(worker)[1].replace(/'/g, '"'));
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith('cantova-')));
        const missing = [];
        for (const name of files) if (!(await cache.match(name))) missing.push(name);
        return { active: Boolean(registration.active), files, missing };
      });
      assert.equal(kept.active, true);
      for (const name of ['index.html', 'cantova.js', 'cantova.wasm', 'cantova.webmanifest', 'icons/cantova-256.png',
        ...['ctv2mid', 'ctv2xml', 'ctv2wav', 'mid2ctv'].flatMap((p) => [`${p}.js`, `${p}.wasm`])]) {
        assert.ok(kept.files.includes(name), `${name} is listed`);
      }
      assert.deepEqual(kept.missing, []);
      const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await page.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.display, 'standalone');
      assert.equal(parsed.name, 'Cantova');

      // No server: the page comes back from the cache, with its examples.
      server.stop();
      serverStopped = true;
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.equal(await page.evaluate(() => fetch('not-kept.txt', { cache: 'no-store' }).then(() => 'answered',
        () => 'no server')), 'no server', 'the server is gone');
      await page.reload();
      await waitForProgram(page);
      const load = ['key:5', 'enter', 'key:1', 'enter', 'key:G', 'enter'];
      await typeScript(page, load);
      await assertShows(page, reference(load, {
        disk: examplesDir,
        mtimes: await page.evaluate(() => Object.fromEntries(Module.cantovaDisk.names().map((n) => [n,
          Module.cantovaDisk.stat(n).mtime / 1000]))),
      }).frame, 'an example loaded offline');
      // Each converter, loaded for the first time with no server.
      await downloadsTo(page, context, downloads);
      for (const [kind, button] of [['midi', '#download-midi'], ['musicxml', '#download-musicxml'],
        ['wav', '#download-wav']]) {
        const desktop = desktopOutput(kind, path.join(examplesDir, 'GREENSLV.CTV'), 'GREENSLV');
        assert.deepEqual(await downloadShown(page, downloads, button, desktop.name), desktop.bytes, kind);
      }
      await page.evaluate((bytes) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], 'SCALA.MID'));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, Array.from(fs.readFileSync(path.join(fixtures, 'SCALA.MID'))));
      await page.waitForFunction(() => Module.cantovaDisk.names().includes('SCALA.CTV'), { timeout: 10000 });
      assert.deepEqual(page.errors, []);
    } finally {
      await chromium.close();
      if (!serverStopped) server.stop();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });
});
