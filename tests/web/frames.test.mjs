// SPDX-License-Identifier: GPL-3.0-or-later
// The page shows the desktop editor's picture pixel for pixel: after the same
// keys the canvas (as a screenshot shows it) equals the headless host's
// frame, drawn at a whole-number scale between black bars.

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

const layouts = [
  { name: 'scale 1', viewport: { width: 800, height: 600, deviceScaleFactor: 1 }, scale: 1 },
  { name: 'scale 2', viewport: { width: 1400, height: 1100, deviceScaleFactor: 1 }, scale: 2 },
  { name: 'scale 2 on a high-density screen', viewport: { width: 800, height: 600, deviceScaleFactor: 2 }, scale: 2 },
];

describe('the canvas equals the headless frame', () => {
  const session = pageSession();

  for (const layout of layouts) {
    for (const [what, tokens] of Object.entries(scripts)) {
      it(`${what}, at ${layout.name}`, async () => {
        const { page, context } = await openEditor(session.browser, session.url, layout.viewport);
        try {
          await typeScript(page, tokens);
          // The chooser lists dates: the desktop's copies get the page's.
          const expected = reference(tokens, { disk: examplesFolder(), mtimes: await diskTimes(page) });
          const picture = await canvasPicture(page);
          const result = compareWithFrame(picture, expected.frame);
          assert.equal(result.scale, layout.scale, 'the scale that fits');
          assert.equal(picture.scale, layout.scale, 'the page drew at that scale');
          assert.equal(result.differing, 0, `pixels differ, the first ${JSON.stringify(result.first)}`);
          assert.deepEqual(page.errors, []);
        } finally {
          await context.close();
        }
      });
    }
  }
});
