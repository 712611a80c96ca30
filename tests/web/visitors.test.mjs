// SPDX-License-Identifier: GPL-3.0-or-later
// The page for every visitor, on a phone and on a desktop window: the keys
// on the screen act as the keys they name, the device's keyboard types into
// the editor's fields, a screen reader hears the screen's text, the focus
// can leave the picture, the browser's zoom keys stay the browser's, the
// help opens and closes leaving the editor as it was, and the page's title
// is the window's.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { assertShows, openEditor, pageSession, reference, typeScript, waitForProgram } from './support.mjs';

const devices = [
  { name: 'a phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, touch: true },
  { name: 'a desktop window', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 }, touch: false },
];

// Taps the on-screen key with this data-key (and data-ctrl) as a finger or
// a mouse would.
async function tap(page, key, ctrl = false) {
  const selector = `#keys button[data-key="${key.replace(/"/g, '\\"')}"]${ctrl ? '[data-ctrl="true"]' : ':not([data-ctrl])'}`;
  await page.click(selector);
  await waitForProgram(page);
}

async function heard(page) {
  return page.$eval('#screen-text', (e) => e.textContent);
}

for (const device of devices) {
  describe(`the page on ${device.name}`, () => {
    const session = pageSession();

    async function open() {
      const opened = await openEditor(session.browser, session.url, device.viewport);
      if (device.touch) {
        // A touch screen: the primary pointer is coarse, and the page shows
        // its keys from the start.
        await opened.page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        await opened.page.reload();
        await waitForProgram(opened.page);
        assert.equal(await opened.page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
        assert.equal(await opened.page.$eval('#keys', (e) => e.hidden), false, 'the keys show on a touch screen');
      } else {
        assert.equal(await opened.page.$eval('#keys', (e) => e.hidden), true, 'no keys until asked');
        await opened.page.click('#keys-toggle');
        assert.equal(await opened.page.$eval('#keys', (e) => e.hidden), false, '"Tasti" shows them');
      }
      return opened;
    }

    it('every key the editor reads is a button of 44x44 CSS pixels or more, and a tap is that key once',
      async () => {
        const { page, context } = await open();
        try {
          const keys = await page.evaluate(() => [...document.querySelectorAll('#keys button[data-key]')].map((b) => {
            const box = b.getBoundingClientRect();
            return { key: b.dataset.key, ctrl: b.dataset.ctrl === 'true', width: box.width, height: box.height };
          }));
          const wanted = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Escape', ' ', 'Insert', 'Delete',
            'Backspace', 'PageUp', 'PageDown', 'Home', 'End', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'N', 'P',
            'B', '#', '+', '-', '.'];
          assert.deepEqual(keys.filter((k) => !k.ctrl).map((k) => k.key).sort(), [...wanted].sort());
          assert.deepEqual(keys.filter((k) => k.ctrl).map((k) => k.key).sort(), ['y', 'z'], 'undo and redo');
          for (const k of keys) assert.ok(k.width >= 44 && k.height >= 44, `${JSON.stringify(k)} is big enough`);
          // A bottom row of the page still in the window.
          const bottom = await page.$eval('#keys', (e) => e.getBoundingClientRect().bottom);
          assert.ok(bottom <= device.viewport.height + 0.5, `the keys end at ${bottom}`);

          // Two notes, one undone and redone, by taps alone; the same keys on
          // the desktop.
          const taps = [['Escape'], ['Enter'], ['ArrowUp'], ['.'], ['Enter'], ['Enter'], ['ArrowRight'], ['P'],
            ['Enter'], ['z', true], ['z', true], ['y', true], ['Home']];
          for (const [key, ctrl] of taps) await tap(page, key, ctrl);
          const desktop = reference(['esc', 'enter', 'up', 'key:.', 'enter', 'enter', 'right', 'key:P', 'enter',
            'ctrl:z', 'ctrl:z', 'ctrl:y', 'home']);
          await assertShows(page, desktop.frame, 'after the taps');
          assert.equal(await page.evaluate(() => document.title), '*Cantova', 'the window\'s title');
          assert.deepEqual(page.errors, []);
        } finally {
          await context.close();
        }
      });

    it('the device\'s keyboard types the save name; Enter saves as on the desktop, and Esc leaves a field', async () => {
      const { page, context } = await open();
      try {
        await tap(page, '5');
        await tap(page, 'Enter');
        await tap(page, '2');
        await tap(page, 'Enter');
        // The editor asks for the name: a real text field has the focus, so
        // the device's keyboard opens.
        assert.equal(await page.evaluate(() => document.activeElement.id), 'text-entry');
        // What a soft keyboard sends: text into the field, then its Enter.
        await page.send('Input.insertText', { text: 'SOFT' });
        await waitForProgram(page);
        await page.keyboard.press('Enter');
        await waitForProgram(page);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'picture', 'the field is done');
        const script = ['key:5', 'enter', 'key:2', 'enter', 'text:SOFT', 'enter'];
        await assertShows(page, reference(script).frame, 'saved as SOFT');
        assert.deepEqual(await page.evaluate(() => Module.cantovaDisk.names().includes('SOFT.CTV')), true);
        assert.equal(await page.evaluate(() => document.title), 'SOFT.CTV - Cantova');

        // The tempo field: typed into, then left by Esc as on the desktop.
        await tap(page, 'Escape');
        await tap(page, '2');
        await tap(page, 'Enter');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'text-entry', 'the tempo field');
        // "Testo..." gives the field the focus again, as after a tap elsewhere.
        await page.evaluate(() => document.getElementById('picture').focus());
        await page.click('#text-button');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'text-entry');
        await page.send('Input.insertText', { text: '7' });
        await waitForProgram(page);
        await page.keyboard.press('Escape');
        await waitForProgram(page);
        const tempo = [...script, 'esc', 'key:2', 'enter', 'text:7', 'esc'];
        await assertShows(page, reference(tempo).frame, 'the tempo field left by Esc');
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });

    it('a screen reader hears the screen\'s text; Tab leaves the picture; zoom keys and F1 are not the editor\'s',
      async () => {
        const { page, context } = await open();
        try {
          const canvas = await page.evaluate(() => {
            const c = document.getElementById('picture');
            return { role: c.getAttribute('role'), label: c.getAttribute('aria-label') };
          });
          assert.equal(canvas.role, 'application');
          assert.ok(canvas.label.length > 10, canvas.label);
          assert.equal(await page.$eval('#screen-text', (e) => e.getAttribute('aria-live')), 'polite');
          assert.match(await heard(page), /Menu principale/);
          await typeScript(page, ['key:5', 'enter']);
          assert.match(await heard(page), /Salvataggio/);
          assert.doesNotMatch(await heard(page), /Menu principale/, 'only the rows that changed');

          // Tab and Shift+Tab take the focus out of the picture; the editor
          // takes neither.
          await page.evaluate(() => document.getElementById('picture').focus());
          const queued = await page.evaluate(() => cantovaPage.eventsQueued);
          await page.keyboard.press('Tab');
          assert.notEqual(await page.evaluate(() => document.activeElement.id), 'picture');
          await page.evaluate(() => document.getElementById('picture').focus());
          await page.keyboard.press('Shift+Tab');
          assert.notEqual(await page.evaluate(() => document.activeElement.id), 'picture');
          // The zoom keys are left to the browser (not prevented) and never
          // reach the editor.
          await page.evaluate(() => {
            document.getElementById('picture').focus();
            window.prevented = [];
            window.addEventListener('keydown', (event) => {
              if (event.key !== 'Control') window.prevented.push(event.defaultPrevented);
            });
          });
          for (const key of ['Control+=', 'Control+-', 'Control+0']) await page.keyboard.press(key);
          assert.deepEqual(await page.evaluate(() => window.prevented), [false, false, false]);
          // The editor was handed the Shift and the three Ctrl presses alone
          // (which type nothing), none of the keys with them.
          const modifiers = 4;
          assert.equal(await page.evaluate(() => cantovaPage.eventsQueued), queued + modifiers);

          // F1 opens the help in Italian and English; Esc closes it and the
          // editor is as it was: the file menu, still answering its keys.
          await page.keyboard.press('F1');
          assert.equal(await page.$eval('#help', (e) => e.hidden), false);
          assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#help [lang]')]
            .map((e) => e.getAttribute('lang'))), ['it', 'en']);
          assert.match(await page.$eval('#help [lang="it"]', (e) => e.textContent), /Ctrl\+Z/);
          await page.keyboard.press('Escape');
          assert.equal(await page.$eval('#help', (e) => e.hidden), true);
          assert.equal(await page.evaluate(() => cantovaPage.eventsQueued), queued + modifiers,
            'neither F1 nor Esc reached the editor');
          // The "?" button does the same.
          await page.click('#help-button');
          assert.equal(await page.$eval('#help', (e) => e.hidden), false);
          await page.click('#help-button');
          assert.equal(await page.$eval('#help', (e) => e.hidden), true);
          await typeScript(page, ['key:2', 'enter']);
          await assertShows(page, reference(['key:5', 'enter', 'key:2', 'enter']).frame, 'the editor as it was');
          assert.deepEqual(page.errors, []);
        } finally {
          await context.close();
        }
      });
  });
}
