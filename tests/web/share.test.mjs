// SPDX-License-Identifier: GPL-3.0-or-later
// Melodies sent as links: "Condividi" gives the page's address with the
// melody's score file in base64url and its name; a page opened by such a
// link starts on the melody as "cantova NAME.CTV" starts on the desktop,
// stores nothing until it is saved, and a damaged or oversized link gets
// the editor's own refusal.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  assertShows, examplesDir, examplesFolder, openEditor, pageSession, reference, storedNames, typeScript,
  waitForProgram,
} from './support.mjs';

const greensleeves = fs.readFileSync(path.join(examplesDir, 'GREENSLV.CTV'));
const base64url = (bytes) => Buffer.from(bytes).toString('base64').replace(/\+/g, '-').replace(/\//g, '_')
  .replace(/=+$/, '');

// The desktop editor started on NAME.CTV, in the example folder with the
// file added.
function desktopStart(name, bytes, tokens = []) {
  const folder = examplesFolder();
  fs.writeFileSync(path.join(folder, `${name}.CTV`), bytes);
  return reference(tokens, { disk: folder, start: `${name}.CTV` });
}

describe('melodies sent as links', () => {
  const session = pageSession();

  it('"Condividi" gives the link of the melody on the screen', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      await typeScript(page, ['key:5', 'enter', 'key:1', 'enter', 'key:G', 'enter']);
      await page.click('#share');
      await page.waitForFunction(() => /^Link di GREENSLV\.CTV/.test(document.getElementById('page-message')
        .textContent));
      assert.equal(await page.$eval('#share-link', (e) => e.value),
        `${session.url}#ctv=${base64url(greensleeves)}&nome=GREENSLV`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  it('a link opens on its melody as "cantova NAME.CTV" does; nothing is stored until it is saved', async () => {
    const { page, context } = await openEditor(session.browser, `${session.url}#ctv=${base64url(greensleeves)}&nome=VERDE`);
    try {
      await assertShows(page, desktopStart('VERDE', greensleeves).frame, 'the first page of the melody');
      assert.equal(await page.evaluate(() => document.title), 'VERDE.CTV - Cantova');
      const examples = fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV')).sort();
      assert.deepEqual(await storedNames(page), examples, 'nothing stored');
      // A save stores it, with the desktop's bytes.
      const save = ['esc', 'key:5', 'enter', 'key:2', 'enter', 'enter'];
      await typeScript(page, save);
      assert.deepEqual(await storedNames(page), [...examples, 'VERDE.CTV'].sort());
      const desktop = desktopStart('VERDE', greensleeves, save);
      assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(Module.cantovaDisk.read('VERDE.CTV')))),
        fs.readFileSync(path.join(desktop.folder, 'VERDE.CTV')));
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  it('a damaged, undecodable or oversized link gets the editor\'s own refusal, and nothing is stored', async () => {
    // Half a record; text that is no base64; one record more than a score holds.
    const oversized = Buffer.concat([greensleeves.subarray(0, 32), Buffer.alloc(4001 * 32, 0)]);
    for (const [what, encoded, bytes] of [['damaged', base64url(Buffer.alloc(16, 7)), Buffer.alloc(16, 7)],
      ['undecodable', '*not*base64*', Buffer.from('*not*base64*')], ['oversized', base64url(oversized), oversized]]) {
      const { page, context } = await openEditor(session.browser, `${session.url}#ctv=${encoded}&nome=ROTTO`);
      try {
        await waitForProgram(page);
        await assertShows(page, desktopStart('ROTTO', bytes).frame, what);
        assert.deepEqual(await storedNames(page), fs.readdirSync(examplesDir).filter((n) => n.endsWith('.CTV')).sort(),
          `${what}: nothing stored`);
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    }
  });
});
