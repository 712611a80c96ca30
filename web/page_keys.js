// SPDX-License-Identifier: GPL-3.0-or-later
// Keys on the screen, for touch screens (shown there from the start) and
// for anyone who turns them on with "Tasti": each button is one key pressed
// once, the key its data-key names (with Ctrl where data-ctrl is set). A
// text field takes what the device's own keyboard types, for the editor's
// fields (the save name, the tempo): it has the focus while the editor reads
// one ("Testo..." gives it the focus too), and each character, Enter and Esc
// go to the editor as keys.
'use strict';

(function (page) {
  var panel = document.getElementById('keys');
  var toggle = document.getElementById('keys-toggle');
  var text = document.getElementById('text-entry');
  var canvas = page.screen.canvas;

  page.showKeys = function (shown) {
    panel.hidden = !shown;
    toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
    if (page.measureScreen) page.measureScreen();
  };

  toggle.addEventListener('click', function () {
    toggle.blur();
    page.showKeys(panel.hidden);
  });

  panel.addEventListener('click', function (event) {
    var button = event.target.closest('button[data-key]');
    if (!button) return;
    page.pressKey(button.dataset.key, button.dataset.ctrl === 'true');
  });
  // A tap on a key leaves the focus where it was (the picture, the field).
  panel.addEventListener('mousedown', function (event) {
    if (event.target.closest('button')) event.preventDefault();
  });

  document.getElementById('text-button').addEventListener('click', function () {
    text.value = '';
    text.focus();
  });
  text.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' || event.key === 'Escape' || (event.key === 'Backspace' && text.value === '')) {
      event.preventDefault();
      page.pressKey(event.key, false);
    }
  });
  // Whatever the device's keyboard typed, one key a character.
  text.addEventListener('input', function () {
    var typed = text.value;
    text.value = '';
    Array.from(typed).forEach(function (character) { page.pressKey(character, false); });
  });

  // The editor reads a line (the save name, the tempo): with the keys on the
  // screen, the text field takes the focus and the device's keyboard opens;
  // when the line is done the focus goes back to the picture.
  page.textField = function (shown) {
    if (panel.hidden) return;
    if (shown) {
      text.value = '';
      text.focus({ preventScroll: true });
    } else if (document.activeElement === text) {
      text.blur();
      canvas.focus({ preventScroll: true });
    }
  };

  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
  page.showKeys(Boolean(coarse && coarse.matches));
})(cantovaPage);
