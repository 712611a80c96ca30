// SPDX-License-Identifier: GPL-3.0-or-later
// Two tabs of the page share one disk folder: each save writes only the file
// saved and a removal removes only that file, so nothing one tab stored is
// lost to the other's copy, and each tab's chooser lists the other's files.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  assertShows, diskTimes, examplesDir, openEditor, pageSession, reference, scratchDir, storedNames, typeScript,
  waitForProgram,
} from './support.mjs';

const examples = fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV')).sort();

// "File", "Salvataggio" under a new name (whatever name the field offers is
// rubbed out first), then back to the menu.
const saveAs = (name) => ['key:5', 'enter', 'key:2', 'enter', ...Array(8).fill('bs'), `text:${name}`, 'enter', 'esc'];
const chooser = ['key:5', 'enter', 'key:1', 'enter'];

async function listedNames(page) {
  return page.evaluate(() => Module.cantovaDisk.names());
}

// The page's folder copied out, with its times, for the desktop editor.
async function folderOf(page) {
  const folder = scratchDir('tabs');
  const files = await page.evaluate(() => Module.cantovaDisk.names().map((name) => [name,
    Array.from(Module.cantovaDisk.read(name))]));
  for (const [name, bytes] of files) fs.writeFileSync(path.join(folder, name), Buffer.from(bytes));
  return folder;
}

describe('two tabs of the page', () => {
  const session = pageSession();

  it('saving in turn ten times loses nothing; each tab lists the other\'s files and a removal removes one file',
    async () => {
      const context = await session.browser.createBrowserContext();
      try {
        // A third tab, open all along, only looks.
        const d = (await openEditor(session.browser, session.url, undefined, context)).page;
        const a = (await openEditor(session.browser, session.url, undefined, context)).page;
        const b = (await openEditor(session.browser, session.url, undefined, context)).page;
        const saved = [];
        for (let round = 1; round <= 10; round++) {
          const [tab, other, name] = round % 2 ? [a, b, `TABA${round}`] : [b, a, `TABB${round}`];
          await typeScript(tab, saveAs(name));
          saved.push(`${name}.CTV`);
          const expected = [...examples, ...saved].sort();
          assert.deepEqual(await storedNames(tab), expected, `stored after ${name}`);
          await other.waitForFunction((wanted) => Module.cantovaDisk.names().join() === wanted,
            { timeout: 5000 }, expected.join());
          assert.deepEqual(await listedNames(tab), expected, `the saving tab's folder after ${name}`);
        }
        // The looking tab's chooser shows what the desktop editor's shows on
        // the same folder.
        await d.send('Page.bringToFront');
        const folder = await folderOf(d);
        assert.deepEqual(fs.readdirSync(folder).sort(), [...examples, ...saved].sort());
        const times = await diskTimes(d);
        await typeScript(d, chooser);
        await assertShows(d, reference(chooser, { disk: folder, mtimes: times }).frame, 'the chooser');
        fs.rmSync(folder, { recursive: true, force: true });

        // A file removed in one tab goes from the storage and the other tab;
        // every other file stays.
        await a.evaluate(() => FS.unlink('/cantova/TABB4.CTV'));
        const left = [...examples, ...saved].filter((n) => n !== 'TABB4.CTV').sort();
        await b.waitForFunction((wanted) => Module.cantovaDisk.names().join() === wanted,
          { timeout: 5000 }, left.join());
        assert.deepEqual(await storedNames(b), left);

        // A new tab starts with all of it.
        const c = (await openEditor(session.browser, session.url, undefined, context)).page;
        assert.deepEqual(await listedNames(c), left);
        await waitForProgram(a);
        for (const tab of [a, b, c, d]) assert.deepEqual(tab.errors, []);
      } finally {
        await context.close();
      }
    });
});
