// SPDX-License-Identifier: GPL-3.0-or-later
// Locks shared by every page of the site (the browser's Web Locks): each
// tab has its own copy of the files in memory, so an editor tells a tab
// that still runs from one that has gone by the lock the tab holds. A lock
// is held until it is released or the tab goes; where the browser has no
// such locks, each is granted, as nothing can be told.
'use strict';

(function (page) {
  var held = {};  // name -> the function that lets it go

  page.takeLock = function (name, exclusive) {
    if (held[name]) return Promise.resolve(false);  // this page's own: never taken twice
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function (answer) {
      navigator.locks.request(name, { mode: exclusive ? 'exclusive' : 'shared', ifAvailable: true }, function (lock) {
        if (!lock) {
          answer(false);
          return undefined;
        }
        answer(true);
        return new Promise(function (letGo) { held[name] = letGo; });
      }).catch(function () { answer(true); });
    });
  };

  page.releaseLock = function (name) {
    var letGo = held[name];
    delete held[name];
    if (letGo) letGo();
  };
})(cantovaPage);
