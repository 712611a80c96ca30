// SPDX-License-Identifier: GPL-3.0-or-later
// The page shows the desktop editor's picture pixel for pixel: after the same
// keys the canvas (as a screenshot shows it) equals the headless host's
// frame, drawn between black bars at a whole-number scale where that fills
// the space, otherwise as large as fits, nearest picture pixel to each
// device pixel; on desktop windows, phones and small windows, with or
// without the browser's count of device pixels.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  canvasPicture, compareWithFrame, diskTimes, examplesFolder, openEditor, pageSession, reference, typeScript,
} from './support.mjs';

const scripts = {
  'title and command menu': [],
  'clef menu': ['enter'],
  'note entry': ['esc', 'enter', 'up', 'up', 'right', 'key:.', 'key:#'],
  // Nine notes climbing, some shorter, dotted or rests; Home shows the
  // first page of eight.
  'a page of notes': ['esc',
    ...['up', 'right', 'key:.', 'up', 'key:#', 'up', 'left', 'key:P', 'key:P'].flatMap((k) => ['enter', k, 'enter']),
    'home'],
  'the chooser': ['key:5', 'enter', 'key:1', 'enter'],
  'the tempo dialog': ['key:2', 'enter', 'bs', 'text:12'],
  'a failure box': ['key:5', 'enter', 'key:2', 'enter', 'text:A:', 'enter'],
  'the mouse moves and clicks': ['mouse:0,6', 'mouse:0,6', 'click'],
  // Two notes, both undone, one redone with Ctrl+Y and one with Ctrl+Shift+Z.
  'undo and redo': ['esc', 'enter', 'up', 'enter', 'enter', 'right', 'enter', 'ctrl:z', 'ctrl:z', 'ctrl:y'],
  'redo by Ctrl+Shift+Z': ['esc', 'enter', 'up', 'enter', 'enter', 'right', 'enter', 'ctrl:z', 'ctrl+shift:z'],
};

// Each with the picture's least width in CSS pixels.
const layouts = [
  { name: '800x600', viewport: { width: 800, height: 600, deviceScaleFactor: 1 }, least: 640 },
  { name: '1400x1100', viewport: { width: 1400, height: 1100, deviceScaleFactor: 1 }, least: 1280 },
  { name: '800x600 on a high-density screen', viewport: { width: 800, height: 600, deviceScaleFactor: 2 }, least: 640 },
  // The mouse script moves by whole CSS pixels, which a phone's scale of
  // picture pixels does not divide: the phone is tapped, not moved over.
  { name: 'a phone, with the keys', viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, keys: true, least: 351,
    without: ['the mouse moves and clicks'] },
  { name: '500x400 at 1.5 device pixels, sized without the device-pixel box',
    viewport: { width: 500, height: 400, deviceScaleFactor: 1.5 }, withoutDeviceBox: true, least: 340, only: 3 },
];

describe('the canvas equals the headless frame', () => {
  const session = pageSession();

  for (const layout of layouts) {
    for (const [what, tokens] of Object.entries(scripts).slice(0, layout.only)
      .filter(([name]) => !(layout.without || []).includes(name))) {
      it(`${what}, at ${layout.name}`, async () => {
        const { page, context } = await openEditor(session.browser, session.url, layout.viewport, null,
          { withoutDeviceBox: layout.withoutDeviceBox });
        try {
          if (layout.keys) await page.evaluate(() => cantovaPage.showKeys(true));
          await typeScript(page, tokens);
          // The chooser lists dates: the desktop's copies get the page's.
          const expected = reference(tokens, { disk: examplesFolder(), mtimes: await diskTimes(page) });
          const picture = await canvasPicture(page);
          const result = compareWithFrame(picture, expected.frame);
          assert.equal(picture.scale, result.scale, 'the page drew at the scale that fits');
          // In device pixels, as the browser snaps the canvas to them.
          const box = await (await page.$('#picture')).boundingBox();
          const viewport = layout.viewport;
          const ratio = viewport.deviceScaleFactor;
          const device = (css) => Math.round(css * ratio);
          assert.ok(device(box.y) >= 0 && device(box.y + box.height) <= device(viewport.height) &&
            device(box.x + box.width) <= device(viewport.width), `the canvas ${JSON.stringify(box)} lies in the window`);
          assert.deepEqual([picture.width, picture.height], await page.evaluate(() => [cantovaPage.screen.canvas.width,
            cantovaPage.screen.canvas.height]), 'a canvas pixel per device pixel');
          assert.ok(result.scale * 640 / ratio >= layout.least, `the picture is ${result.scale * 640 / ratio} px wide`);
          assert.equal(result.differing, 0, `pixels differ, the first ${JSON.stringify(result.first)}`);
          assert.deepEqual(page.errors, []);
        } finally {
          await context.close();
        }
      });
    }
  }
});
