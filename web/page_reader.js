// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the picture: the screen's rows of text, as
// the program reads them back from its frame, each row that changed said
// once in a live region; and the page's title, which is the window's.
'use strict';

(function (page) {
  var spoken = document.getElementById('screen-text');
  var shownLines = [];

  page.setTitle = function (title) {
    document.title = title;
  };

  // All rows, one a line; only the rows that changed are said, top to
  // bottom, and the region keeps the whole screen as its last words.
  page.showScreenText = function (text) {
    var lines = text.split('\n').slice(0, 30);
    var changed = lines.filter(function (line, row) {
      return line.trim() !== '' && line !== shownLines[row];
    });
    shownLines = lines;
    page.screenLines = lines;
    if (changed.length === 0) return;
    spoken.textContent = changed.map(function (line) { return line.trim(); }).join('\n');
  };
})(cantovaPage);
