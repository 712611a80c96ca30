// SPDX-License-Identifier: GPL-3.0-or-later
// The page keeps a recovery copy of an unsaved melody in the browser's
// storage. A tab that still runs keeps its copy to itself; once it has gone
// (closed without saving, or the browser killed), the next tab asks
// "Ripristinare la melodia non salvata ?" as the desktop editor does, and S
// brings the melody back as it was.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { openEditor, pageSession, storedPaths, typeScript, waitForProgram } from './support.mjs';

const STATE = '/home/web_user/.local/state/cantova';
const QUESTION = 'Ripristinare la melodia non salvata ?';

// The recovery copies the browser's storage holds.
async function storedCopies(page) {
  return (await storedPaths(page, STATE)).filter((key) => /\/recovery\/[^/.][^/]*\.rec$/.test(key));
}

// The melody on the screen as its score file's bytes.
function screenScore(page) {
  return page.evaluate(() => {
    const size = Module._cantovaScreenScore();
    return Array.from(HEAPU8.subarray(Module._cantovaScreenScoreBytes(), Module._cantovaScreenScoreBytes() + size));
  });
}

const screenText = (page) => page.$eval('#screen-text', (e) => e.textContent);

describe('the recovery copy in the browser', () => {
  const session = pageSession();

  it('a running tab\'s copy is never offered; a gone tab\'s comes back with S', async () => {
    const context = await session.browser.createBrowserContext();
    try {
      const a = (await openEditor(session.browser, session.url, undefined, context)).page;
      // To the staff, two notes composed and stored: unsaved.
      await typeScript(a, ['esc', 'enter', 'enter', 'enter', 'enter']);
      const melody = await screenScore(a);
      assert.equal(melody.length, 3 * 32, 'the header and two notes');
      const until = Date.now() + 5000;
      while ((await storedCopies(a)).length === 0 && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
      assert.equal((await storedCopies(a)).length, 1, 'one copy stored within a second or so');

      // A second tab while the first runs: no question, the title's menu.
      const b = (await openEditor(session.browser, session.url, undefined, context)).page;
      assert.ok(!(await screenText(b)).includes(QUESTION), 'a running tab\'s copy is offered');
      assert.ok((await screenText(b)).includes('Menu principale'), 'the second tab shows the menu');
      await b.close();

      // The first tab goes without saving; the next tab asks.
      await a.close();
      const c = (await openEditor(session.browser, session.url, undefined, context)).page;
      await c.waitForFunction((q) => document.getElementById('screen-text').textContent.includes(q),
        { timeout: 5000 }, QUESTION);
      await typeScript(c, ['key:S']);
      await waitForProgram(c);
      assert.deepEqual(await screenScore(c), melody, 'the melody comes back as it was');
      assert.equal(await c.evaluate(() => document.title.startsWith('*')), true, 'marked as modified');
      assert.deepEqual(c.errors, []);
    } finally {
      await context.close();
    }
  });
});
