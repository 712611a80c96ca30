// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the mouse of the page, queued for the program, which
// takes them at its next poll (the web host turns keys into BIOS keys as the
// desktop does). While the program waits for input it sleeps here until an
// event comes.
'use strict';

(function (page) {
  var KIND_KEY = 1, KIND_MOVE = 2, KIND_BUTTON = 3, KIND_FOCUS = 4, KIND_BLUR = 5, KIND_ENTER = 6;
  var SHIFT = 1, CONTROL = 2, LEFT_ALT = 4, ALT_GRAPH = 8;
  var canvas = page.screen.canvas;
  var queue = [];
  var wake = null;
  var leftAlt = false;

  page.eventsQueued = 0;  // all events ever queued
  page.eventsTaken = 0;   // all events the program has taken

  function push(event) {
    event.time = performance.now();
    queue.push(event);
    page.eventsQueued++;
    if (wake) {
      var resolve = wake;
      wake = null;
      resolve();
    }
  }

  page.eventWaiting = function () {
    return queue.length > 0;
  };

  // Hands the oldest event to the program: kind, code, key, numbers a and
  // b, time.
  page.takeEvent = function () {
    var event = queue.shift();
    if (event) page.eventsTaken++;
    return event;
  };

  // The program waits for input: resolves when an event comes, or after the
  // time given.
  page.waitForEvent = function (timeoutMs) {
    page.programWaiting = true;
    page.waits = (page.waits || 0) + 1;
    return new Promise(function (resolve) {
      if (queue.length > 0) {
        page.programWaiting = false;
        resolve();
        return;
      }
      var timer = setTimeout(function () {
        wake = null;
        page.programWaiting = false;
        resolve();
      }, timeoutMs);
      wake = function () {
        clearTimeout(timer);
        page.programWaiting = false;
        resolve();
      };
    });
  };

  // Keys the browser keeps for itself: reload, developer tools, full screen
  // of the browser, and whatever goes with the system key.
  function browserKey(event) {
    if (event.metaKey) return true;
    if (event.code === 'F5' || event.code === 'F11' || event.code === 'F12') return true;
    if (event.ctrlKey && !event.altKey && (event.code === 'KeyR' || (event.shiftKey && event.code === 'KeyI'))) {
      return true;
    }
    return false;
  }

  // Keys the editor never reads, left to the browser: Tab and Shift+Tab
  // move the focus out of the picture, Ctrl with +, - or 0 zooms the page.
  function pageKey(event) {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) return true;
    return event.ctrlKey && !event.altKey && /^(\+|-|=|0|_)$/.test(event.key);
  }

  function typingIntoPage(event) {
    var target = event.target;
    return target && target !== document.body && target !== canvas &&
      /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(target.tagName);
  }

  window.addEventListener('keydown', function (event) {
    if (event.code === 'AltLeft') leftAlt = true;
    if (typingIntoPage(event) || event.isComposing) return;
    if (page.programEndedAlready || pageKey(event)) return;
    if (event.key === 'F1' || page.helpShown()) {
      event.preventDefault();
      if (!event.repeat) page.keyForHelp(event.key);
      return;
    }
    if (!browserKey(event)) event.preventDefault();
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    var held = (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CONTROL : 0) |
      (leftAlt && event.altKey ? LEFT_ALT : 0) | (altGraph ? ALT_GRAPH : 0);
    if ((event.code === 'Enter' || event.code === 'NumpadEnter') && (held & LEFT_ALT) &&
        !((held & CONTROL) && !(held & ALT_GRAPH))) {
      if (!event.repeat) page.toggleFullscreen();
      return;
    }
    page.lastKeySeconds = page.nowSeconds();
    page.lastKeyAt = performance.now();
    push({ kind: KIND_KEY, code: event.code, key: event.key, a: held });
  }, true);

  // A key pressed on the page's own keys or typed into its text field: one
  // press of the key with that KeyboardEvent.key value, with Ctrl if asked.
  page.pressKey = function (key, withControl) {
    if (page.programEndedAlready) return;
    var code = key;
    if (key === ' ') code = 'Space';
    else if (/^[0-9]$/.test(key)) code = 'Digit' + key;
    else if (/^[A-Za-z]$/.test(key)) code = 'Key' + key.toUpperCase();
    else if (key.length === 1) code = '';
    page.lastKeySeconds = page.nowSeconds();
    page.lastKeyAt = performance.now();
    push({ kind: KIND_KEY, code: code, key: key, a: withControl ? CONTROL : 0 });
  };

  window.addEventListener('keyup', function (event) {
    if (event.code === 'AltLeft') leftAlt = false;
  }, true);

  // Pointer motion over the picture, or anywhere while it is locked, in
  // picture pixels.
  function moved(event) {
    var locked = document.pointerLockElement === canvas;
    if (!locked && event.target !== canvas) return;
    var perPixel = page.picturePixelsPerCssPixel();
    if (event.movementX || event.movementY) {
      push({ kind: KIND_MOVE, a: event.movementX * perPixel, b: event.movementY * perPixel });
    }
  }
  document.addEventListener('mousemove', moved);
  canvas.addEventListener('mouseenter', function () { push({ kind: KIND_ENTER }); });
  page.pointerEntered = function () { push({ kind: KIND_ENTER }); };

  canvas.addEventListener('mousedown', function (event) {
    event.preventDefault();
    if (document.activeElement && document.activeElement !== canvas) document.activeElement.blur();
    canvas.focus({ preventScroll: true });
    push({ kind: KIND_BUTTON, a: event.button, b: 1 });
  });
  window.addEventListener('mouseup', function (event) {
    push({ kind: KIND_BUTTON, a: event.button, b: 0 });
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  window.addEventListener('focus', function () { push({ kind: KIND_FOCUS }); });
  window.addEventListener('blur', function () {
    leftAlt = false;
    push({ kind: KIND_BLUR });
  });
})(cantovaPage);
