// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the editor as soon as the page has loaded: the disk folder is read
// back from the browser's storage first, then the program runs.
'use strict';

(function (page) {
  var FOLDER = '/cantova';
  var EXAMPLES = '/examples';
  // The editor's own state: its recovery copies of unsaved melodies.
  var STATE = '/home/web_user/.local/state/cantova';

  page.programEnded = function (status, text) {
    page.programEndedAlready = true;
    document.getElementById('ended-text').textContent =
      text ? 'Cantova si \u00e8 fermato: ' + text : 'Cantova \u00e8 terminato.';
    document.getElementById('ended').hidden = false;
  };
  document.getElementById('restart').addEventListener('click', function () { location.reload(); });
  document.getElementById('fullscreen').addEventListener('click', function (event) {
    event.currentTarget.blur();
    page.toggleFullscreen();
  });

  // Closing or reloading the page asks first while the melody is unsaved.
  window.addEventListener('beforeunload', function (event) {
    if (page.unsavedChanges() && !page.programEndedAlready) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // After the first visit the page and its converters come from the
  // browser's cache, with no server (service_worker.js).
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service_worker.js').catch(function (error) {
        console.warn('service worker: ' + error.message);
      });
    });
  }

  // A melody in the page's address: the editor starts on it.
  var shared = page.sharedScore();

  window.Module = {
    cantovaPage: page,
    arguments: shared ? [shared.name + '.CTV'] : [],
    preRun: [function () {
      Module.cantovaDisk.onStored(function (error) {
        page.refreshFiles();
        if (error) page.say('Memoria del browser: ' + Module.cantovaDisk.describe(error));
      });
      Module.cantovaDisk.startUp(FOLDER, EXAMPLES, function () {
        if (shared) Module.cantovaDisk.keepUnstored(shared.name + '.CTV', shared.bytes);
      }, [STATE]);
    }],
    onRuntimeInitialized: function () {
      page.refreshFiles();
      var problem = Module.cantovaDisk.storageError;
      if (problem) page.say('Memoria del browser non disponibile (' + problem + '): i salvataggi non riusciranno');
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})(cantovaPage);
