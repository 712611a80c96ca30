// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speaker: "Suona" asks for the very tones the desktop editor asks
// for (frequencies, starts and ends), each scheduled on the audio clock at
// exactly its time, and the samples the page plays are the desktop's
// band-limited square wave of those tones, each on its samples; Esc during a
// long note cuts it and stops the melody, as on the desktop.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  openEditor, pageSession, reference, typeScript, waitForProgram,
} from './support.mjs';

// A whole note, then two quarter notes a step apart; Home puts the cursor
// back on the first, Esc goes to the command menu.
const melody = ['esc', 'enter', 'left', 'left', 'enter', 'enter', 'right', 'right', 'up', 'enter', 'enter', 'up',
  'enter', 'home', 'esc'];
const play = ['key:3', 'enter'];
const MICROSECOND = 1e-6;

// Both logs relative to their first tone; equal to the microsecond. A tone
// cut by a key ends where the program saw the key, at one of the speaker's
// 20 ms waits: on the page's real clock and the desktop's virtual one the
// cut may fall on a different wait, so from there on the page's tones may
// be off the desktop's by up to one wait, and by nothing more.
const CUT_SLACK = 0.025;
function assertSameTones(web, desktop) {
  assert.equal(web.length, desktop.length, `tones: ${JSON.stringify(web)} against ${JSON.stringify(desktop)}`);
  assert.ok(desktop.length > 0);
  let lag = 0;
  const near = (webTime, desktopTime, what) => {
    const difference = (webTime - web[0].start) - (desktopTime - desktop[0].start) - lag;
    assert.ok(Math.abs(difference) < MICROSECOND, `${what}: off by ${difference} s`);
  };
  for (let i = 0; i < desktop.length; i++) {
    const what = `tone ${i}`;
    assert.equal(web[i].frequency, desktop[i].frequency, `${what} frequency`);
    assert.equal(web[i].cut, desktop[i].cut, `${what} cut`);
    near(web[i].start, desktop[i].start, `${what} start`);
    if (desktop[i].cut) {
      lag = (web[i].end - web[0].start) - (desktop[i].end - desktop[0].start);
      assert.ok(Math.abs(lag) < CUT_SLACK, `${what} cut ${lag} s off the desktop's`);
    }
    near(web[i].end, desktop[i].end, `${what} end`);
  }
}

describe('tones', () => {
  const session = pageSession();

  it('"Suona" asks for the desktop\'s tones, each on the audio clock at its exact time', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      await typeScript(page, [...melody, ...play]);
      const web = await page.evaluate(() => cantovaPage.toneLog);
      const desktop = reference([...melody, ...play]).tones;
      // A whole note and its gap, then two quarter notes and theirs.
      assert.deepEqual(desktop.map((t) => t.frequency), [262, 0, 294, 0, 330, 0]);
      assertSameTones(web, desktop);

      const audio = await page.evaluate(() => ({
        running: cantovaPage.audioRunning(),
        time: cantovaPage.audioTime(),
        log: cantovaPage.audioLog,
      }));
      assert.ok(audio.running, 'the audio context runs');
      assert.ok(audio.time > web[web.length - 1].end - web[0].start, 'its clock went on past the melody');
      assert.equal(audio.log.length, web.length);
      const shift = audio.log[0].start - web[0].start;
      for (let i = 0; i < web.length; i++) {
        assert.equal(audio.log[i].frequency, web[i].frequency);
        assert.ok(Math.abs(audio.log[i].start - web[i].start - shift) < MICROSECOND, `tone ${i} start on the audio clock`);
        assert.ok(Math.abs(audio.log[i].end - web[i].end - shift) < MICROSECOND, `tone ${i} end on the audio clock`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  it('plays the band-limited square wave of each tone, on the samples of the audio clock', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      await typeScript(page, melody);
      await page.evaluate(() => { cantovaPage.soundRecording = []; });
      await typeScript(page, play);
      // The last tone's end, and a little more, has been played.
      await page.waitForFunction(() => {
        const log = cantovaPage.audioLog;
        return log.length === 6 && cantovaPage.audioTime() > log[5].end + 0.2;
      }, { polling: 50, timeout: 20000 });
      const { rate, log, blocks } = await page.evaluate(() => ({
        rate: cantovaPage.audioSampleRate(),
        log: cantovaPage.audioLog,
        blocks: cantovaPage.soundRecording,
      }));
      assert.ok(rate >= 44100, `the audio runs at ${rate} Hz`);
      // The blocks follow each other sample by sample.
      const first = blocks[0].first;
      const sound = [];
      for (const block of blocks) {
        assert.equal(block.first, first + sound.length, 'a block that does not follow on');
        sound.push(...block.samples);
      }
      const at = (n) => sound[n - first];
      // The square wave's level: 0.3 of full scale; an edge is half way on
      // its sample.
      const level = 0.3;
      const tones = log.filter((tone) => tone.frequency > 0)
        .map((tone) => ({ hz: tone.frequency, start: Math.round(tone.start * rate), end: Math.round(tone.end * rate) }));
      assert.equal(tones.length, 3);
      assert.ok(tones[0].start - 100 > first, 'the recording began before the melody');
      const reach = 16;
      let quietFrom = first;
      for (const [i, tone] of tones.entries()) {
        for (let n = quietFrom; n < tone.start - reach; n++) {
          assert.equal(at(n), 0, `tone ${i}: sound at sample ${n} before its start ${tone.start}`);
        }
        assert.ok(Math.abs(at(tone.start) - level / 2) < 0.05 * level, `tone ${i} is ${at(tone.start)} on its first sample`);
        assert.ok(at(tone.start + 6) > 0.9 * level, `tone ${i} is not high after its start`);
        assert.ok(Math.abs(Math.abs(at(tone.end)) - level / 2) < 0.05 * level, `tone ${i} is ${at(tone.end)} on its end`);
        let rising = 0;
        let firstRise = 0;
        let lastRise = 0;
        for (let n = tone.start + 100; n < tone.end - 100; n++) {
          if (at(n - 1) < 0 && at(n) >= 0) {
            const crossing = n - 1 + at(n - 1) / (at(n - 1) - at(n));
            if (rising === 0) firstRise = crossing;
            lastRise = crossing;
            rising++;
          }
        }
        const hz = (rising - 1) * rate / (lastRise - firstRise);
        assert.ok(Math.abs(hz - tone.hz) < 0.005 * tone.hz, `tone ${i} sounds at ${hz} Hz, not ${tone.hz}`);
        quietFrom = tone.end + reach;
      }
      for (let n = quietFrom; n < first + sound.length; n++) {
        assert.equal(at(n), 0, `sound at sample ${n} after the melody`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  it('Esc during a long note cuts it and ends the melody, as on the desktop', async () => {
    const { page, context } = await openEditor(session.browser, session.url);
    try {
      await typeScript(page, melody);
      await page.keyboard.press('3');
      await waitForProgram(page);
      await page.keyboard.press('Enter');
      // A second into the whole note.
      await page.waitForFunction(
        () => cantovaPage.toneLog.length > 0 && cantovaPage.nowSeconds() - cantovaPage.toneLog[0].start > 1.0,
        { polling: 10 });
      await page.keyboard.press('Escape');
      const escAfter = await page.evaluate(() => cantovaPage.lastKeySeconds - cantovaPage.toneLog[0].start);
      await waitForProgram(page);
      const web = await page.evaluate(() => cantovaPage.toneLog);

      const firstStart = reference([...melody, ...play]).tones[0].start;
      const desktop = reference([...melody, ...play, `wait:${firstStart + escAfter}`, 'esc']).tones;
      assert.deepEqual(desktop.map((t) => t.frequency), [262, 0]);
      assertSameTones(web, desktop);
      assert.ok(desktop[0].cut, 'the desktop cuts a note with more than a second left');
      assert.ok(web[0].end - web[0].start < 2.0, 'the whole note (2.67 s) did not sound on');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});
