// SPDX-License-Identifier: GPL-3.0-or-later
// The page's files: a melody saved in the page has the desktop editor's
// bytes, the melody on the screen downloads as such and as the converters'
// MIDI, MusicXML and WAV, a saved one stays after a reload, and a storage
// that refuses the save shows the editor's failure box and loses nothing.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  assertShows, buildDir, canvasPicture, desktopOutput, diskTimes, downloadShown, downloadsTo, examplesDir,
  examplesFolder, HEIGHT, openEditor, pageSession, reference, scratchDir, typeScript, waitForProgram, WIDTH,
} from './support.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures');

// The desktop's mid2ctv on a copy of the file: its exit status, what it
// said and the score it made.
function desktopImport(source) {
  const folder = scratchDir('import');
  const name = path.basename(source);
  fs.copyFileSync(source, path.join(folder, name));
  const run = spawnSync(path.join(buildDir, 'app/mid2ctv'), [name], { cwd: folder, encoding: 'utf8' });
  const made = fs.readdirSync(folder).find((n) => /\.ctv$/i.test(n));
  const result = { status: run.status, stderr: run.stderr, bytes: made ? fs.readFileSync(path.join(folder, made)) : null };
  fs.rmSync(folder, { recursive: true, force: true });
  return result;
}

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
      assert.deepEqual(await downloadShown(page, downloads, '#download-score', 'SONG.CTV'), desktopBytes);

      await page.reload({ waitUntil: 'load' });
      await waitForProgram(page);
      assert.deepEqual(await page.evaluate(() => Module.cantovaDisk.names()),
        ['DIRAIJE.CTV', 'FRAMARTI.CTV', 'GREENSLV.CTV', 'INNOGIOI.CTV', 'SONG.CTV']);
      fs.rmSync(path.join(downloads, 'SONG.CTV'));
      // The new editor loads it and shows what the desktop shows loading it.
      await typeScript(page, loadSong);
      const loaded = reference(loadSong, { disk: desktop.folder, mtimes: await diskTimes(page) });
      await assertShows(page, loaded.frame, 'the melody loaded after the reload');
      assert.deepEqual(await downloadShown(page, downloads, '#download-score', 'SONG.CTV'), desktopBytes);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  });

  it('each example loaded, and a melody changed but not saved, downloads as the desktop converters\' files',
    async () => {
      const { page, context } = await openEditor(session.browser, session.url);
      const downloads = scratchDir('downloads');
      try {
        await downloadsTo(page, context, downloads);
        const examples = fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV')).sort();
        assert.equal(examples.length, 4);
        const conversions = [['midi', '#download-midi'], ['musicxml', '#download-musicxml'], ['wav', '#download-wav']];
        const fetchAll = async (name, scorePath, what) => {
          for (const [kind, button] of conversions) {
            const desktop = desktopOutput(kind, scorePath, name);
            assert.deepEqual(await downloadShown(page, downloads, button, desktop.name), desktop.bytes, `${what} as ${kind}`);
            assert.equal(await page.$eval('#page-message', (e) => e.textContent), `${desktop.name} pronto`);
            fs.rmSync(path.join(downloads, desktop.name));
          }
        };
        for (const score of examples) {
          const name = score.replace(/\.CTV$/, '');
          // "File", "Caricamento", the example picked by its first letter.
          await typeScript(page, ['key:5', 'enter', 'key:1', 'enter', `key:${name[0]}`, 'enter', 'esc']);
          assert.equal(await page.evaluate(() => document.title), `${score} - Cantova`);
          await fetchAll(name, path.join(examplesDir, score), score);
          assert.deepEqual(await downloadShown(page, downloads, '#download-score', score),
            fs.readFileSync(path.join(examplesDir, score)), `${score} as it came`);
          fs.rmSync(path.join(downloads, score));
        }
        // The last one with a note more, not saved: the downloads carry the
        // note; the stored file is as it was.
        const change = ['esc', 'end', 'enter', 'up', 'enter', 'esc'];
        await typeScript(page, change);
        assert.equal(await page.evaluate(() => document.title), '*INNOGIOI.CTV - Cantova');
        const last = examples[examples.length - 1];
        const desktop = reference(['key:5', 'enter', 'key:1', 'enter', 'key:I', 'enter', 'esc', ...change,
          'key:5', 'enter', 'key:2', 'enter', 'enter'], { disk: examplesFolder(), mtimes: await diskTimes(page) });
        const changedPath = path.join(desktop.folder, last);
        assert.notDeepEqual(fs.readFileSync(changedPath), fs.readFileSync(path.join(examplesDir, last)));
        assert.deepEqual(await downloadShown(page, downloads, '#download-score', last), fs.readFileSync(changedPath));
        await fetchAll('INNOGIOI', changedPath, 'the changed melody');
        assert.deepEqual(await page.evaluate(() => Array.from(Module.cantovaDisk.read('INNOGIOI.CTV'))),
          Array.from(fs.readFileSync(path.join(examplesDir, last))));
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
        fs.rmSync(downloads, { recursive: true, force: true });
      }
    });

  it('.CTV and .MID files come in by the upload button or a drop; a .MID becomes NAME.CTV by mid2ctv with its '
    + 'warnings shown; anything else, or a MIDI file mid2ctv refuses, is refused and nothing is stored', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    const incoming = scratchDir('incoming');
    try {
      const before = await page.evaluate(() => Module.cantovaDisk.names());
      const said = async () => {
        await page.waitForFunction(() => document.getElementById('page-message').textContent !== '');
        const text = await page.$eval('#page-message', (e) => e.textContent);
        await page.evaluate(() => { document.getElementById('page-message').textContent = ''; });
        return text;
      };
      // The upload button, as a person picks files in the browser's dialog.
      const upload = async (names) => {
        const session2 = await page.createCDPSession();
        const { root } = await session2.send('DOM.getDocument', { depth: -1 });
        const { nodeId } = await session2.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        await session2.send('DOM.setFileInputFiles', { nodeId, files: names.map((n) => path.join(incoming, n)) });
        return said();
      };
      // A drop of files from another program.
      const drop = async (name) => {
        await page.evaluate((fileName, bytes) => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([new Uint8Array(bytes)], fileName));
          document.getElementById('picture').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer,
            bubbles: true, cancelable: true }));
        }, name, Array.from(fs.readFileSync(path.join(incoming, name))));
        return said();
      };
      fs.writeFileSync(path.join(incoming, 'NOTE.TXT'), 'not a melody\n');
      fs.writeFileSync(path.join(incoming, 'ROTTO.MID'), 'MThd garbage');
      for (const name of ['SCALA.MID', 'accordi.mid']) fs.copyFileSync(path.join(fixtures, name), path.join(incoming, name));
      fs.copyFileSync(path.join(examplesDir, 'GREENSLV.CTV'), path.join(incoming, 'VERDE.CTV'));

      assert.match(await upload(['NOTE.TXT']), /^NOTE\.TXT rifiutato/);
      assert.match(await drop('NOTE.TXT'), /^NOTE\.TXT rifiutato/);
      const refusal = desktopImport(path.join(incoming, 'ROTTO.MID'));
      assert.equal(refusal.status, 1);
      assert.equal(await upload(['ROTTO.MID']), refusal.stderr.trim());
      assert.deepEqual(await page.evaluate(() => Module.cantovaDisk.names()), before, 'nothing stored');

      const scala = desktopImport(path.join(incoming, 'SCALA.MID'));
      assert.equal(await upload(['SCALA.MID', 'VERDE.CTV']),
        'Aperto: SCALA.CTV da SCALA.MID (File, Caricamento); Aperto: VERDE.CTV (File, Caricamento)');
      const accordi = desktopImport(path.join(incoming, 'accordi.mid'));
      assert.match(accordi.stderr, /warning/);
      assert.equal(await drop('accordi.mid'),
        `Aperto: ACCORDI.CTV da accordi.mid (File, Caricamento) \u2014 ${accordi.stderr.trim().split('\n').join(' ')}`);
      const stored = async (name) => Buffer.from(await page.evaluate((n) => Array.from(Module.cantovaDisk.read(n)), name));
      assert.deepEqual(await stored('SCALA.CTV'), scala.bytes);
      assert.deepEqual(await stored('ACCORDI.CTV'), accordi.bytes);
      assert.deepEqual(await stored('VERDE.CTV'), fs.readFileSync(path.join(examplesDir, 'GREENSLV.CTV')));
      assert.deepEqual(await page.evaluate(() => Module.cantovaDisk.names()),
        [...before, 'ACCORDI.CTV', 'SCALA.CTV', 'VERDE.CTV'].sort());
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      fs.rmSync(incoming, { recursive: true, force: true });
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
      assert.deepEqual(await downloadShown(page, downloads, '#download-score', 'SONG.CTV'),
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
