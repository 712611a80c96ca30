// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker through Web Audio. The program asks for each tone with its
// start and end on the page clock; the tone is placed on the audio
// context's clock at exactly those times, shifted by one fixed amount, so
// every tone change falls on its sample and a melody neither drifts nor
// gaps. The sound is the program's own band-limited square wave, the one the
// desktop's window and ctv2wav render (page_sound.cpp): the tones go to it in
// samples of the audio clock, and a script processor pulls its samples as
// the audio context plays them. Sound starts at the first key or click, as
// browsers require; tones asked for before then are kept and sounded once it
// runs, if they have not ended.
'use strict';

(function (page) {
  // Each tone sounds this long after its time on the page clock: room for
  // a program that asks for the next tone a little late, and for the
  // samples pulled ahead of the audio clock (two blocks or so).
  var LEAD_SECONDS = 0.04;
  var BLOCK_FRAMES = 512;

  var audio = null;
  var processor = null;
  var rate = 0;
  var offset = 0;           // audio clock minus page clock, lead included
  var scheduledUntil = -Infinity;  // page time the last scheduled tone ends
  var target = null;        // where the samples being rendered go
  var renderedUntil = null; // the next sample to render

  // Every tone asked for, on the page clock: {frequency, start, end, cut}.
  page.toneLog = [];
  // What went to the audio clock: {frequency, start, end} in its seconds,
  // and how far ahead of the audio clock each was scheduled.
  page.audioLog = [];
  // When set to an array, each block of samples played is kept in it as
  // {first, samples} (for tests).
  page.soundRecording = null;

  page.toneLeadSeconds = function () { return LEAD_SECONDS; };
  page.audioSampleRate = function () { return rate; };

  function running() {
    return audio && audio.state === 'running' && processor;
  }

  function sampleAt(seconds) {
    return Math.round(seconds * rate);
  }

  // The audio clock is tied to the page clock afresh whenever all that was
  // scheduled has sounded and the new tone does not follow on, so the two
  // cannot drift apart over a session; a melody keeps one tie throughout.
  function tieClocks() {
    offset = audio.currentTime - page.nowSeconds() + LEAD_SECONDS;
  }

  function schedule(tone) {
    if (tone.end <= page.nowSeconds() - LEAD_SECONDS) return;
    if (tone.start > scheduledUntil && page.nowSeconds() > scheduledUntil + LEAD_SECONDS) tieClocks();
    var start = tone.start + offset;
    var end = tone.end + offset;
    if (tone.frequency > 0) Module._cantovaSoundTone(tone.frequency, sampleAt(start), sampleAt(end));
    scheduledUntil = Math.max(scheduledUntil, tone.end);
    page.audioLog.push({ frequency: tone.frequency, start: start, end: end, ahead: start - audio.currentTime });
  }

  function started() {
    tieClocks();
    scheduledUntil = -Infinity;
    var now = page.nowSeconds();
    page.toneLog.forEach(function (tone) {
      if (tone.end > now) schedule(tone);
    });
  }

  page.takeSound = function (samples) {
    target.set(samples);
  };

  // The blocks follow each other sample by sample. The time a block is said
  // to play at wavers by a block or so; only a larger jump (the audio was held
  // up) moves the rendering to it.
  function play(event) {
    var out = event.outputBuffer.getChannelData(0);
    var said = sampleAt(event.playbackTime);
    if (renderedUntil === null || Math.abs(said - renderedUntil) > 4 * BLOCK_FRAMES) renderedUntil = said;
    var first = renderedUntil;
    renderedUntil += out.length;
    target = out;
    Module._cantovaSoundRender(first, out.length);
    target = null;
    if (page.soundRecording) page.soundRecording.push({ first: first, samples: Array.from(out) });
  }

  // The first key or click brings the sound up, once the program runs.
  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    if (!window.Module || !Module._cantovaSoundRender || !Module.calledRun) return;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      audio = new AudioContextType({ latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    rate = audio.sampleRate;
    Module._cantovaSoundStart(rate);
    processor = audio.createScriptProcessor(BLOCK_FRAMES, 0, 1);
    processor.onaudioprocess = play;
    processor.connect(audio.destination);
    audio.onstatechange = function () {
      if (running()) started();
    };
    if (running()) started();
    else audio.resume().catch(function () {});
  }
  ['keydown', 'mousedown', 'pointerdown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, startAudio, true);
  });

  page.audioRunning = function () { return !!running(); };
  page.audioTime = function () { return audio ? audio.currentTime : 0; };

  page.startTone = function (frequency, start, end) {
    var tone = { frequency: frequency, start: start, end: end, cut: false };
    page.toneLog.push(tone);
    if (running()) schedule(tone);
  };

  // Whatever sounds is cut off at this time.
  page.cutTone = function (at) {
    var last = page.toneLog[page.toneLog.length - 1];
    if (last && last.end > at) {
      last.end = Math.max(last.start, at);
      last.cut = true;
    }
    if (!running()) return;
    Module._cantovaSoundCut(sampleAt(Math.max(at + offset, audio.currentTime)));
    scheduledUntil = Math.min(scheduledUntil, at);
  };

  page.beep = function () {
    page.beeps = (page.beeps || 0) + 1;
    if (!running()) return;
    Module._cantovaSoundBeep(sampleAt(audio.currentTime + LEAD_SECONDS));
  };
})(cantovaPage);
