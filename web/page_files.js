// SPDX-License-Identifier: GPL-3.0-or-later
// The page controls beside the picture: melodies opened from the user's
// computer go into the disk folder; the chosen one downloads as it is, or as
// MIDI, MusicXML or a WAV made by the converters' own programs, run in the
// page. Nothing leaves the machine.
'use strict';

(function (page) {
  var select = document.getElementById('disk-files');
  var openFiles = document.getElementById('open-files');
  var downloadScore = document.getElementById('download-score');
  var downloadButtons = {
    midi: document.getElementById('download-midi'),
    musicxml: document.getElementById('download-musicxml'),
    wav: document.getElementById('download-wav'),
  };
  var message = document.getElementById('page-message');
  var scoreState = document.getElementById('score-state');
  var currentName = '';
  var modified = false;

  page.say = function (text) {
    message.textContent = text;
  };

  function disk() {
    return Module.cantovaDisk;
  }

  // The folder's file for a DOS name as the editor holds it (no extension,
  // any case).
  function fileForScoreName(name) {
    if (!name || name.indexOf('\\') >= 0 || name.indexOf(':') >= 0) return null;
    var wanted = (name + '.CTV').toUpperCase();
    var names = disk().names();
    for (var i = 0; i < names.length; i++) {
      if (names[i].toUpperCase() === wanted) return names[i];
    }
    return null;
  }

  page.refreshFiles = function () {
    if (!disk() || !disk().folder) return;
    var chosen = select.value;
    var preferred = fileForScoreName(currentName);
    select.textContent = '';
    disk().names().forEach(function (name) {
      var option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      select.appendChild(option);
    });
    if (preferred) select.value = preferred;
    else if (chosen) select.value = chosen;
    var none = select.options.length === 0;
    downloadScore.disabled = none;
    Object.keys(downloadButtons).forEach(function (kind) { downloadButtons[kind].disabled = none; });
  };

  // From the program, whenever it changes.
  page.showScoreState = function (isModified, fileName) {
    var renamed = fileName !== currentName;
    modified = isModified;
    currentName = fileName;
    scoreState.textContent = (fileName ? fileName : 'nuova melodia') + (isModified ? ' (modificata, non salvata)' : '');
    if (renamed) page.refreshFiles();
  };
  page.unsavedChanges = function () { return modified; };

  function download(name, bytes, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // The converters, the desktop's own programs: each loaded when first
  // wanted, and started afresh for each file.
  var converters = {
    midi: { program: 'ctv2mid', factory: 'createMidiConverter', made: /\.MID$/i, type: 'audio/midi' },
    musicxml: {
      program: 'ctv2xml', factory: 'createMusicXmlConverter', made: /\.musicxml$/i,
      type: 'application/vnd.recordare.musicxml+xml',
    },
    wav: { program: 'ctv2wav', factory: 'createWavConverter', made: /\.wav$/i, type: 'audio/wav' },
  };
  var loaded = {};
  function loadConverter(converter) {
    if (!loaded[converter.program]) {
      loaded[converter.program] = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = converter.program + '.js';
        script.onload = function () { resolve(window[converter.factory]); };
        script.onerror = function () {
          loaded[converter.program] = null;
          reject(new Error(converter.program + '.js non caricato'));
        };
        document.head.appendChild(script);
      });
    }
    return loaded[converter.program];
  }

  // A base name the converters' command lines take as one word: the file's
  // own when it is a DOS name already.
  function converterBaseName(fileName) {
    var base = fileName.replace(/\.[^.]*$/, '');
    if (/^[A-Za-z0-9_$~!#%&'(){}@^`-]{1,8}$/.test(base)) return base;
    return (base.replace(/[^A-Za-z0-9]/g, '').slice(0, 8) || 'MELODIA').toUpperCase();
  }

  // Runs one converter ('midi', 'musicxml' or 'wav') on the score's bytes:
  // resolves to {bytes, name, type, output}.
  page.convert = function (kind, fileName, bytes) {
    var converter = converters[kind];
    return loadConverter(converter).then(function (create) {
      var output = [];
      return create({
        print: function (line) { output.push(line); },
        printErr: function (line) { output.push(line); },
      }).then(function (program) {
        // Its C library starts with every permission masked; the file it
        // writes must be readable.
        program._umask(18);  // 022
        var base = converterBaseName(fileName);
        program.FS.mkdir('/convert');
        program.FS.chdir('/convert');
        program.FS.writeFile('/convert/' + base + '.CTV', bytes);
        // ctv2mid takes the score's DOS name, as its old command tail did;
        // the others the file itself.
        var status = program.callMain([kind === 'midi' ? base : base + '.CTV']);
        var made = program.FS.readdir('/convert').filter(function (name) {
          return converter.made.test(name);
        });
        if (status !== 0 || made.length === 0) {
          throw new Error(output.join(' ') || converter.program + ': stato ' + status);
        }
        return {
          bytes: program.FS.readFile('/convert/' + made[0]), name: made[0], type: converter.type, output: output,
        };
      });
    });
  };

  downloadScore.addEventListener('click', function () {
    downloadScore.blur();
    var name = select.value;
    if (!name) return;
    download(name, disk().read(name), 'application/octet-stream');
  });

  Object.keys(downloadButtons).forEach(function (kind) {
    var button = downloadButtons[kind];
    button.addEventListener('click', function () {
      button.blur();
      var name = select.value;
      if (!name) return;
      page.convert(kind, name, disk().read(name)).then(function (result) {
        download(result.name, result.bytes, result.type);
        page.say(result.name + ' pronto');
      }, function (error) {
        page.say(error.message);
      });
    });
  });

  function alreadyThere(name) {
    var upper = name.toUpperCase();
    return disk().names().filter(function (n) { return n.toUpperCase() === upper; })[0];
  }

  openFiles.addEventListener('change', function () {
    var files = Array.prototype.slice.call(openFiles.files);
    openFiles.value = '';
    var chain = Promise.resolve();
    var added = [];
    files.forEach(function (file) {
      chain = chain.then(function () {
        var existing = alreadyThere(file.name);
        if (existing && !window.confirm(existing + ' esiste gi\u00e0 nel browser. Sostituirlo?')) return;
        return file.arrayBuffer().then(function (buffer) {
          return disk().write(existing || file.name, new Uint8Array(buffer));
        }).then(function (errno) {
          added.push(file.name);
          if (errno) page.say('Memoria del browser: ' + file.name + ' non conservato (errore ' + errno + ')');
        });
      });
    });
    chain.then(function () {
      page.refreshFiles();
      if (added.length) {
        select.value = alreadyThere(added[added.length - 1]);
        page.say('Aperto: ' + added.join(', ') + ' (File, Caricamento)');
      }
    });
  });
  document.querySelector('label.button').addEventListener('keydown', function (event) {
    if (event.key === 'Enter' || event.key === ' ') openFiles.click();
  });
})(cantovaPage);
