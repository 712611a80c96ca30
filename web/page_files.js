// The page controls beside the picture: melodies opened from the user's
// computer go into the disk folder; the chosen one downloads as it is, or as
// MIDI made by the converter's own program, run in the page. Nothing leaves
// the machine.
'use strict';

(function (page) {
  var select = document.getElementById('disk-files');
  var openFiles = document.getElementById('open-files');
  var downloadScore = document.getElementById('download-score');
  var downloadMidi = document.getElementById('download-midi');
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
    downloadMidi.disabled = none;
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

  // The converter, loaded when first wanted, started afresh for each file.
  var converterLoaded = null;
  function loadConverter() {
    if (!converterLoaded) {
      converterLoaded = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'ctv2mid.js';
        script.onload = function () { resolve(window.createConverter); };
        script.onerror = function () {
          converterLoaded = null;
          reject(new Error('ctv2mid.js non caricato'));
        };
        document.head.appendChild(script);
      });
    }
    return converterLoaded;
  }

  // A base name the converter's command line takes as one word: the file's
  // own when it is a DOS name already.
  function converterBaseName(fileName) {
    var base = fileName.replace(/\.[^.]*$/, '');
    if (/^[A-Za-z0-9_$~!#%&'(){}@^`-]{1,8}$/.test(base)) return base;
    return (base.replace(/[^A-Za-z0-9]/g, '').slice(0, 8) || 'MELODIA').toUpperCase();
  }

  // Runs ctv2mid on the score's bytes: resolves to {midi, name, output}.
  page.convertToMidi = function (fileName, bytes) {
    return loadConverter().then(function (createConverter) {
      var output = [];
      return createConverter({
        print: function (line) { output.push(line); },
        printErr: function (line) { output.push(line); },
      }).then(function (converter) {
        // Its C library starts with every permission masked; the MID file
        // must be readable.
        converter._umask(18);  // 022
        var base = converterBaseName(fileName);
        converter.FS.mkdir('/convert');
        converter.FS.chdir('/convert');
        converter.FS.writeFile('/convert/' + base + '.CTV', bytes);
        var status = converter.callMain([base]);
        var made = converter.FS.readdir('/convert').filter(function (name) {
          return /\.MID$/i.test(name);
        });
        if (status !== 0 || made.length === 0) {
          throw new Error(output.join(' ') || 'ctv2mid: stato ' + status);
        }
        return { midi: converter.FS.readFile('/convert/' + made[0]), name: made[0], output: output };
      });
    });
  };

  downloadScore.addEventListener('click', function () {
    downloadScore.blur();
    var name = select.value;
    if (!name) return;
    download(name, disk().read(name), 'application/octet-stream');
  });

  downloadMidi.addEventListener('click', function () {
    downloadMidi.blur();
    var name = select.value;
    if (!name) return;
    page.convertToMidi(name, disk().read(name)).then(function (result) {
      download(result.name, result.midi, 'audio/midi');
      page.say(result.name + ' pronto');
    }, function (error) {
      page.say(error.message);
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
