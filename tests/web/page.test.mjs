// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the editor: it stays answerable while the program is busy,
// asks before an unsaved melody is thrown away with the page, and shows when
// the program has ended.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  assertShows, openEditor, pageSession, reference, typeScript, waitForProgram,
} from './support.mjs';

describe('the page', () => {
  const session = pageSession();

  it('a mouse button held down is one Enter until the typematic delay, and the page stays answerable meanwhile',
    async () => {
      const { page, context } = await openEditor(session.browser, session.url);
      try {
        const box = await (await page.$('#picture')).boundingBox();
        await page.mouse.move(box.x + box.width / 2 - 1, box.y + box.height / 2);
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await waitForProgram(page);
        // Held for 0.3 s: the program goes on polling, the page on answering,
        // and the press is one Enter ("Chiave" opens the clef menu), since a
        // held button repeats only after half a second.
        await page.mouse.down();
        const heldAt = await page.evaluate(() => cantovaPage.nowSeconds());
        const wakesBefore = await page.evaluate(() => cantovaPage.waits);
        let answered = 0;
        let last = heldAt;
        while (last - heldAt < 0.3) {
          last = await page.evaluate(() => cantovaPage.nowSeconds());
          answered++;
        }
        assert.ok(answered > 5, `the page answered ${answered} times in 0.3 s`);
        assert.ok(await page.evaluate(() => cantovaPage.waits) > wakesBefore + 5, 'the program kept polling');
        await page.mouse.up();
        const releasedBy = await page.evaluate(() => cantovaPage.nowSeconds());
        assert.ok(releasedBy - heldAt < 0.44, `the button was held ${releasedBy - heldAt} s, into the repeat`);
        await waitForProgram(page);
        await assertShows(page, reference(['click']).frame, 'the clef menu after one Enter');
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });

  it('closing the page with an unsaved melody asks first; a saved one closes at once', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      await typeScript(page, ['esc', 'enter', 'enter']);
      assert.match(await page.$eval('#score-state', (e) => e.textContent), /modificata/);
      const asked = new Promise((resolve) => {
        page.once('dialog', async (dialog) => {
          resolve(dialog.type());
          await dialog.dismiss();
        });
      });
      await page.close({ runBeforeUnload: true });
      assert.equal(await asked, 'beforeunload');
      assert.equal(page.isClosed(), false, 'the page stayed');

      await typeScript(page, ['esc', 'key:5', 'enter', 'key:2', 'enter', 'text:KEPT', 'enter']);
      assert.doesNotMatch(await page.$eval('#score-state', (e) => e.textContent), /modificata/);
      let dialogs = 0;
      page.on('dialog', async (dialog) => {
        dialogs++;
        await dialog.accept();
      });
      const closed = new Promise((resolve) => page.once('close', resolve));
      await page.close({ runBeforeUnload: true });
      await closed;
      assert.equal(dialogs, 0);
    } finally {
      await context.close();
    }
  });

  it('"Uscita" ends the program and the page says so; keys then go nowhere', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
      await page.keyboard.press('6');
      await waitForProgram(page);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.getElementById('ended').hidden, { timeout: 10000 });
      assert.match(await page.$eval('#ended-text', (e) => e.textContent), /terminato/);
      const queued = await page.evaluate(() => cantovaPage.eventsQueued);
      await page.keyboard.press('Escape');
      assert.equal(await page.evaluate(() => cantovaPage.eventsQueued), queued);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});
