// SPDX-License-Identifier: GPL-3.0-or-later
// The page controls beside the picture: melodies (.CTV) and MIDI files
// (.MID, made into melodies by mid2ctv) opened from the user's computer or
// dropped on the page go into the disk folder, anything else is refused;
// the melody on the screen, saved or not, downloads as a score file, or as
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
    score: {
      program: 'mid2ctv', factory: 'createScoreImporter', made: /\.ctv$/i, type: 'application/octet-stream',
      input: '.MID',
    },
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

  // Runs one converter ('midi', 'musicxml' or 'wav' on a score's bytes,
  // 'score' on a MIDI file's): resolves to {bytes, name, type, output}, the
  // output being what the program said (its warnings); a refusal rejects
  // with the program's words.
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
        // A MIDI file keeps its own extension, so mid2ctv names it as given.
        var input = base + (converter.input ? fileName.slice(fileName.lastIndexOf('.')) : '.CTV');
        program.FS.writeFile('/convert/' + input, bytes);
        // ctv2mid takes the score's DOS name, as its old command tail did;
        // the others the file itself.
        var status = program.callMain([kind === 'midi' ? base : input]);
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

  // What the program says beyond its file, after the page's own words.
  function withOutput(text, output) {
    return output.length ? text + ' \u2014 ' + output.join(' ') : text;
  }

  // The melody on the screen: its score file's bytes and its name.
  page.screenScore = screenScore;
  function screenScore() {
    var size = Module._cantovaScreenScore();
    var at = Module._cantovaScreenScoreBytes();
    return { bytes: Module.HEAPU8.slice(at, at + size), name: (currentName || 'MELODIA') + '.CTV' };
  }

  downloadScore.addEventListener('click', function () {
    downloadScore.blur();
    var shown = screenScore();
    download(shown.name, shown.bytes, 'application/octet-stream');
    page.say(shown.name + ' pronto');
  });

  Object.keys(downloadButtons).forEach(function (kind) {
    var button = downloadButtons[kind];
    button.addEventListener('click', function () {
      button.blur();
      var shown = screenScore();
      page.convert(kind, shown.name, shown.bytes).then(function (result) {
        download(result.name, result.bytes, result.type);
        page.say(withOutput(result.name + ' pronto', result.output));
      }, function (error) {
        page.say(error.message);
      });
    });
  });

  function alreadyThere(name) {
    var upper = name.toUpperCase();
    return disk().names().filter(function (n) { return n.toUpperCase() === upper; })[0];
  }

  // One file from the user's computer: a melody as it is, a MIDI file as
  // the melody mid2ctv makes of it; resolves to what the page says of it.
  function takeFile(file) {
    var isScore = /\.ctv$/i.test(file.name);
    var isMidi = /\.midi?$/i.test(file.name);
    if (!isScore && !isMidi) {
      return Promise.resolve(file.name + ' rifiutato: si aprono solo melodie (.CTV) e file MIDI (.MID)');
    }
    return file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      if (isScore) return { name: file.name, bytes: bytes, output: [] };
      // The score goes into the disk by its DOS name.
      return page.convert('score', file.name, bytes).then(function (made) {
        made.name = made.name.replace(/\.ctv$/i, '').toUpperCase() + '.CTV';
        return made;
      });
    }).then(function (made) {
      var existing = alreadyThere(made.name);
      if (existing && !window.confirm(existing + ' esiste gi\u00e0 nel browser. Sostituirlo?')) {
        return made.name + ' non sostituito';
      }
      var name = existing || made.name;
      return disk().write(name, made.bytes).then(function (errno) {
        if (errno) return 'Memoria del browser: ' + name + ' non conservato (errore ' + errno + ')';
        page.refreshFiles();
        select.value = name;
        var opened = 'Aperto: ' + name + (isMidi ? ' da ' + file.name : '') + ' (File, Caricamento)';
        return withOutput(opened, made.output);
      });
    }, function (error) {
      return error.message;
    });
  }

  function takeFiles(files) {
    var said = [];
    var chain = Promise.resolve();
    files.forEach(function (file) {
      chain = chain.then(function () { return takeFile(file); }).then(function (text) { said.push(text); });
    });
    return chain.then(function () {
      var opened = select.value;
      page.refreshFiles();
      if (opened) select.value = opened;
      page.say(said.join('; '));
    });
  }

  openFiles.addEventListener('change', function () {
    var files = Array.prototype.slice.call(openFiles.files);
    openFiles.value = '';
    takeFiles(files);
  });

  // Files dropped anywhere on the page.
  function carriesFiles(event) {
    return event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0;
  }
  document.addEventListener('dragover', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    takeFiles(Array.prototype.slice.call(event.dataTransfer.files));
  });
  document.querySelector('label.button').addEventListener('keydown', function (event) {
    if (event.key === 'Enter' || event.key === ' ') openFiles.click();
  });
})(cantovaPage);
