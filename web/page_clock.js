// SPDX-License-Identifier: GPL-3.0-or-later
// The page's clock, which the program and the speaker run by, and the
// program's way of letting the browser run.
'use strict';

var cantovaPage = {};

(function (page) {
  var origin = performance.now();

  // Seconds since the page started.
  page.nowSeconds = function () {
    return (performance.now() - origin) / 1000;
  };

  // A message to ourselves comes back after the browser's other work, without
  // the few milliseconds a timer of 0 may take.
  var channel = new MessageChannel();
  var waiting = [];
  channel.port1.onmessage = function () {
    var resolve = waiting.shift();
    if (resolve) resolve();
  };

  page.sleep = function (milliseconds) {
    return new Promise(function (resolve) {
      if (milliseconds <= 0) {
        waiting.push(resolve);
        channel.port2.postMessage(0);
      } else {
        setTimeout(resolve, milliseconds);
      }
    });
  };
})(cantovaPage);
