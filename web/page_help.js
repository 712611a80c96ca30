// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel over the picture: the editor's keys and what they do, in
// Italian and in English. F1 or the "?" button opens it, Esc or the button
// closes it; while it shows no key reaches the editor, so the editor is
// found as it was left.
'use strict';

(function (page) {
  var panel = document.getElementById('help');
  var button = document.getElementById('help-button');
  var canvas = document.getElementById('picture');

  page.helpShown = function () {
    return !panel.hidden;
  };

  page.showHelp = function (shown) {
    panel.hidden = !shown;
    button.setAttribute('aria-expanded', shown ? 'true' : 'false');
    if (shown) panel.focus({ preventScroll: true });
    else canvas.focus({ preventScroll: true });
  };

  // A key while the panel shows, or F1.
  page.keyForHelp = function (key) {
    if (key === 'F1') page.showHelp(!page.helpShown());
    else if (key === 'Escape') page.showHelp(false);
  };

  button.addEventListener('click', function () { page.showHelp(!page.helpShown()); });
  document.getElementById('help-close').addEventListener('click', function () { page.showHelp(false); });
  panel.addEventListener('keydown', function (event) {
    if (event.key === 'Escape' || event.key === 'F1') {
      event.preventDefault();
      event.stopPropagation();
      page.showHelp(false);
    }
  });
})(cantovaPage);
