// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker through Web Audio. The program asks for each tone with its
// start and end on the page clock; the tone is scheduled on the audio
// context's clock at exactly those times, shifted by one fixed amount, so
// every tone change falls on its sample and a melody neither drifts nor
// gaps. The browser's square wave is band-limited, and a gentle low-pass as
// on the desktop takes the fizz off it. Sound starts at the first key or
// click, as browsers require; tones asked for before then are kept and
// sounded once it runs, if they have not ended.
'use strict';

(function (page) {
  // Each tone sounds this long after its time on the page clock: room for
  // a program that asks for the next tone a little late.
  var LEAD_SECONDS = 0.04;
  var LOW_PASS_HZ = 7000;
  var VOLUME = 0.3;
  var BEEP_HZ = 800;
  var BEEP_SECONDS = 0.2;

  var audio = null;
  var oscillator = null;
  var gate = null;
  var output = null;
  var offset = 0;           // audio clock minus page clock, lead included
  var scheduledUntil = -Infinity;  // page time the last scheduled tone ends

  // Every tone asked for, on the page clock: {frequency, start, end, cut}.
  page.toneLog = [];
  // What went to the audio clock: {frequency, start, end} in its seconds,
  // and how far ahead of the audio clock each was scheduled.
  page.audioLog = [];

  page.toneLeadSeconds = function () { return LEAD_SECONDS; };

  function running() {
    return audio && audio.state === 'running';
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
    if (tone.frequency > 0) {
      oscillator.frequency.setValueAtTime(tone.frequency, start);
      gate.gain.setValueAtTime(1, start);
    } else {
      gate.gain.setValueAtTime(0, start);
    }
    gate.gain.setValueAtTime(0, end);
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

  // The first key or click brings the sound up.
  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      audio = new AudioContextType({ latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gate = audio.createGain();
    gate.gain.value = 0;
    var lowPass = audio.createBiquadFilter();
    lowPass.type = 'lowpass';
    lowPass.frequency.value = LOW_PASS_HZ;
    lowPass.Q.value = Math.SQRT1_2;
    output = audio.createGain();
    output.gain.value = VOLUME;
    oscillator.connect(gate);
    gate.connect(lowPass);
    lowPass.connect(output);
    output.connect(audio.destination);
    oscillator.start();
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
    var when = at + offset;
    gate.gain.cancelScheduledValues(when);
    oscillator.frequency.cancelScheduledValues(when);
    gate.gain.setValueAtTime(0, Math.max(when, audio.currentTime));
    scheduledUntil = Math.min(scheduledUntil, at);
  };

  page.beep = function () {
    page.beeps = (page.beeps || 0) + 1;
    if (!running()) return;
    var beep = audio.createOscillator();
    beep.type = 'square';
    beep.frequency.value = BEEP_HZ;
    beep.connect(output);
    var at = audio.currentTime + LEAD_SECONDS;
    beep.start(at);
    beep.stop(at + BEEP_SECONDS);
  };
})(cantovaPage);
