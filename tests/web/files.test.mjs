// SPDX-License-Identifier: GPL-3.0-or-later
// The page's files: a melody saved in the page has the desktop editor's
// bytes, downloads as such and as the converters' MIDI, MusicXML and WAV,
// stays after a reload, and a storage that refuses the save shows the
// editor's failure box and loses nothing.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  assertShows, canvasPicture, desktopOutput, diskTimes, downloadFromList, downloadsTo, examplesDir,
  examplesFolder, HEIGHT, openEditor, pageSession, reference, scratchDir, typeScript, waitForProgram, WIDTH,
} from './support.mjs';

// A short melody typed into the edit loop, then "File", "Salvataggio" as SONG.
const melody = ['esc', 'enter', 'enter', 'enter', 'up', 'up', 'enter', 'enter', 'right', 'key:.', 'enter',
  'enter', 'key:P', 'enter', 'esc'];
const save = ['key:5', 'enter', 'key:2', 'enter', 'text:SONG', 'enter'];
const loadSong = ['key:5', 'enter', 'key:1', 'enter', 'key:S', 'enter'];

describe('files in the page', () => {
  const session = pageSession();

  it('a melody saved in the page downloads with the desktop editor\'s bytes, and a reload keeps it', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    const downloads = scratchDir('downloads');
    try {
      await downloadsTo(page, context, downloads);
      await typeScript(page, [...melody, ...save]);
      const desktop = reference([...melody, ...save], { disk: examplesFolder() });
      const desktopBytes = fs.readFileSync(path.join(desktop.folder, 'SONG.CTV'));
      await assertShows(page, desktop.frame, 'after the save');
      assert.deepEqual(await downloadFromList(page, downloads, 'SONG.CTV', '#download-score'), desktopBytes);

      await page.reload({ waitUntil: 'load' });
      await waitForProgram(page);
      assert.deepEqual(await page.evaluate(() => Module.cantovaDisk.names()),
        ['DIRAIJE.CTV', 'FRAMARTI.CTV', 'GREENSLV.CTV', 'INNOGIOI.CTV', 'SONG.CTV']);
      fs.rmSync(path.join(downloads, 'SONG.CTV'));
      assert.deepEqual(await downloadFromList(page, downloads, 'SONG.CTV', '#download-score'), desktopBytes);
      // The new editor loads it and shows what the desktop shows loading it.
      await typeScript(page, loadSong);
      const loaded = reference(loadSong, { disk: desktop.folder, mtimes: await diskTimes(page) });
      await assertShows(page, loaded.frame, 'the melody loaded after the reload');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  it('the MIDI, MusicXML and WAV downloads of each example equal the desktop converters\' files', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    const downloads = scratchDir('downloads');
    try {
      await downloadsTo(page, context, downloads);
      const examples = fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV')).sort();
      assert.equal(examples.length, 4);
      for (const score of examples) {
        const name = score.replace(/\.CTV$/, '');
        for (const [kind, button] of [['midi', '#download-midi'], ['musicxml', '#download-musicxml'],
          ['wav', '#download-wav']]) {
          const desktop = desktopOutput(kind, path.join(examplesDir, score), name);
          assert.deepEqual(await downloadFromList(page, downloads, score, button, desktop.name), desktop.bytes,
            `${score} as ${kind}`);
          assert.equal(await page.$eval('#page-message', (e) => e.textContent), `${desktop.name} pronto`);
        }
        assert.deepEqual(await downloadFromList(page, downloads, score, '#download-score'),
          fs.readFileSync(path.join(examplesDir, score)), `${score} as it came`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  it('a damaged score downloads as none of the three: the converter says why and nothing arrives', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    const downloads = scratchDir('downloads');
    try {
      await downloadsTo(page, context, downloads);
      // Half a record: no score the editor would load.
      await page.evaluate(() => Module.cantovaDisk.write('ROTTO.CTV', new Uint8Array(16)));
      await page.evaluate(() => cantovaPage.refreshFiles());
      await page.select('#disk-files', 'ROTTO.CTV');
      for (const [program, button] of [['ctv2mid', '#download-midi'], ['ctv2xml', '#download-musicxml'],
        ['ctv2wav', '#download-wav']]) {
        await page.evaluate(() => { document.getElementById('page-message').textContent = ''; });
        await page.click(button);
        await page.waitForFunction(() => document.getElementById('page-message').textContent !== '');
        assert.match(await page.$eval('#page-message', (e) => e.textContent), new RegExp(`^${program}: .*ROTTO`),
          program);
      }
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(fs.readdirSync(downloads), []);
      assert.deepEqual(await page.evaluate(() => Array.from(Module.cantovaDisk.read('ROTTO.CTV'))),
        Array(16).fill(0));
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  it('a storage that refuses the save shows "disco pieno" and the melody stays in the editor', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    const downloads = scratchDir('downloads');
    try {
      await downloadsTo(page, context, downloads);
      await typeScript(page, melody);
      await page.evaluate(() => {
        const put = IDBObjectStore.prototype.put;
        window.restoreStorage = () => { IDBObjectStore.prototype.put = put; };
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await typeScript(page, save);
      const refused = reference([...melody, ...save], { disk: examplesFolder(), fullDisk: true });
      await assertShows(page, refused.frame, 'the failure box');
      // A key closes the box; the staff shows the melody all there, still
      // unsaved.
      const afterwards = [...melody, ...save, 'enter'];
      await typeScript(page, ['enter']);
      await assertShows(page, reference(afterwards, { disk: examplesFolder(), fullDisk: true }).frame, 'the melody');
      assert.match(await page.$eval('#score-state', (e) => e.textContent), /modificata/);
      // Nor is a half-made file left in the folder.
      assert.deepEqual(await page.evaluate(() => FS.readdir('/cantova').filter((n) => n !== '.' && n !== '..')),
        ['DIRAIJE.CTV', 'FRAMARTI.CTV', 'GREENSLV.CTV', 'INNOGIOI.CTV']);

      // With room again the same save goes through, with the same bytes.
      await page.evaluate(() => window.restoreStorage());
      await typeScript(page, ['esc', ...save]);
      const desktop = reference([...melody, ...save], { disk: examplesFolder() });
      assert.deepEqual(await downloadFromList(page, downloads, 'SONG.CTV', '#download-score'),
        fs.readFileSync(path.join(desktop.folder, 'SONG.CTV')));
      await page.reload({ waitUntil: 'load' });
      await waitForProgram(page);
      assert.deepEqual(await page.evaluate(() => Array.from(Module.cantovaDisk.read('SONG.CTV'))),
        Array.from(fs.readFileSync(path.join(desktop.folder, 'SONG.CTV'))));
    } finally {
      await context.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  it('without IndexedDB the page says so, the editor runs, and a save fails in the editor\'s box', async () => {
    const context = await session.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
      });
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
      await page.goto(session.url, { waitUntil: 'load' });
      await waitForProgram(page);
      assert.match(await page.$eval('#page-message', (e) => e.textContent), /non disponibile/);
      await typeScript(page, [...melody, ...save]);
      // The box is the one a full disk shows, with another reason.
      const full = reference([...melody, ...save], { disk: examplesFolder(), fullDisk: true }).frame;
      const picture = await canvasPicture(page);
      const reasonTop = 16 * 21;
      const withoutReason = full;
      const shown = Buffer.from(picture.rgba, 'base64');
      const originX = Math.floor((picture.width - WIDTH) / 2);
      const originY = Math.floor((picture.height - HEIGHT) / 2);
      let differingOutside = 0;
      let differingInside = 0;
      for (let y = 0; y < HEIGHT; y++) {
        for (let x = 0; x < WIDTH; x++) {
          const i = ((y + originY) * picture.width + x + originX) * 4;
          const j = (y * WIDTH + x) * 3;
          const same = shown[i] === withoutReason[j] && shown[i + 1] === withoutReason[j + 1] &&
            shown[i + 2] === withoutReason[j + 2];
          if (same) continue;
          if (y >= reasonTop && y < reasonTop + 16) differingInside++;
          else differingOutside++;
        }
      }
      assert.equal(differingOutside, 0, 'the box and all around it');
      assert.ok(differingInside > 0, 'the reason is another');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});
