// SPDX-License-Identifier: GPL-3.0-or-later
// The tiny PC's disk in a web page: one folder kept in the browser's storage
// (IndexedDB, through emscripten's IDBFS), filled with the example melodies
// on the first visit. A sync of any file or directory (the platform syncs
// the directory after every save) writes the folder to the storage before
// the call returns, and a refusal comes back as the errno that DOS reports
// as its failure ("disco pieno", "disco non pronto").
//
// IDBFS's own writing step is replaced here: it drops the browser's errors
// and, when a write is refused, never calls back, which would leave a save
// waiting for ever.

mergeInto(LibraryManager.library, {
  $cantovaDisk__deps: ['$FS', '$IDBFS'],
  $cantovaDisk__postset: 'Module["cantovaDisk"] = cantovaDisk;',
  $cantovaDisk: {
    folder: null,
    storageError: null,  // why the storage could not be read at start, or null
    listeners: [],
    // A storage that does not answer within this long has failed.
    timeoutMs: 15000,

    errnoFor: function(error) {
      var name = error && error.name;
      if (name === 'QuotaExceededError') return {{{ cDefine('ENOSPC') }}};
      return {{{ cDefine('EIO') }}};
    },

    describe: function(error) {
      if (!error) return 'unknown error';
      if (typeof error === 'string') return error;
      return (error.name ? error.name + ': ' : '') + (error.message || String(error));
    },

    // One IndexedDB transaction for all changes, so a refused write changes
    // nothing in the storage.
    reconcile: function(src, dst, callback) {
      var create = Object.keys(src.entries).filter(function(path) {
        var theirs = dst.entries[path];
        return !theirs || theirs.timestamp.getTime() !== src.entries[path].timestamp.getTime();
      }).sort();
      var remove = Object.keys(dst.entries).filter(function(path) {
        return !src.entries[path];
      }).sort().reverse();
      if (create.length === 0 && remove.length === 0) {
        callback(null);
        return;
      }
      var db = src.type === 'remote' ? src.db : dst.db;
      var finished = false;
      var failure = null;
      function finish(error) {
        if (!finished) {
          finished = true;
          callback(error);
        }
      }
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        finish(e);
        return;
      }
      function fail(error) {
        failure = failure || error || new Error('the storage refused the change');
        try { transaction.abort(); } catch (e) { /* already over */ }
        finish(failure);
      }
      transaction.oncomplete = function() { finish(failure); };
      transaction.onabort = function() { finish(failure || transaction.error || new Error('the storage refused the change')); };
      transaction.onerror = function(event) {
        failure = failure || (event.target && event.target.error) || transaction.error;
      };
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      function localDone(error) {
        if (error) fail(error);
      }
      try {
        create.forEach(function(path) {
          if (dst.type === 'local') {
            var request = store.get(path);
            request.onsuccess = function() {
              IDBFS.storeLocalEntry(path, request.result, localDone);
            };
          } else {
            IDBFS.loadLocalEntry(path, function(error, entry) {
              if (error) fail(error);
              else store.put(entry, path);
            });
          }
        });
        remove.forEach(function(path) {
          if (dst.type === 'local') IDBFS.removeLocalEntry(path, localDone);
          else store.delete(path);
        });
      } catch (e) {
        fail(e);
      }
    },

    install: function() {
      IDBFS.reconcile = cantovaDisk.reconcile;
      var openDatabase = IDBFS.getDB;
      IDBFS.getDB = function(name, callback) {
        // Without IndexedDB (some private windows) IDBFS would stop the
        // whole program; the editor runs on and its saves fail instead.
        if (typeof indexedDB === 'undefined' || !indexedDB) {
          callback(new Error('IndexedDB is not available'));
          return;
        }
        var answered = false;
        try {
          openDatabase(name, function(error, db) {
            answered = true;
            if (!error && !db) error = new Error('IndexedDB cannot be opened');
            callback(error, db);
          });
        } catch (e) {
          if (!answered) callback(e);
        }
      };
    },

    // Runs syncfs on the folder's mount, with a time limit; resolves to an
    // error or null.
    syncMount: function(mount, populate) {
      return new Promise(function(resolve) {
        var settled = false;
        var timer = setTimeout(function() {
          if (!settled) {
            settled = true;
            resolve(new Error('the storage did not answer'));
          }
        }, cantovaDisk.timeoutMs);
        try {
          mount.type.syncfs(mount, populate, function(error) {
            if (!settled) {
              settled = true;
              clearTimeout(timer);
              resolve(error || null);
            }
          });
        } catch (e) {
          settled = true;
          clearTimeout(timer);
          resolve(e);
        }
      });
    },

    // Writes the folder to the storage; resolves to 0 or an errno.
    store: function() {
      if (!cantovaDisk.folder) return Promise.resolve(0);
      var mount = FS.lookupPath(cantovaDisk.folder).node.mount;
      return cantovaDisk.syncMount(mount, false).then(function(error) {
        cantovaDisk.listeners.forEach(function(listener) { listener(error); });
        return error ? cantovaDisk.errnoFor(error) : 0;
      });
    },

    // Mounts the folder, reads it back from the storage, fills a new one
    // with the examples and makes it the current directory; the program
    // starts when this is done.
    startUp: function(folder, examplesFolder) {
      cantovaDisk.install();
      addRunDependency('cantova-disk');
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      cantovaDisk.folder = folder;
      var mount = FS.lookupPath(folder).node.mount;
      cantovaDisk.syncMount(mount, true).then(function(error) {
        if (error) cantovaDisk.storageError = cantovaDisk.describe(error);
        var seeded = Promise.resolve();
        if (cantovaDisk.names().length === 0 && examplesFolder) {
          FS.readdir(examplesFolder).forEach(function(name) {
            if (name === '.' || name === '..') return;
            FS.writeFile(folder + '/' + name, FS.readFile(examplesFolder + '/' + name));
          });
          if (!error) seeded = cantovaDisk.store();
        }
        return seeded;
      }).then(function() {
        FS.chdir(folder);
        removeRunDependency('cantova-disk');
      });
    },

    // The plain files of the folder, by name.
    names: function() {
      return FS.readdir(cantovaDisk.folder).filter(function(name) {
        if (name === '.' || name === '..' || name.charAt(0) === '.') return false;
        return FS.isFile(FS.stat(cantovaDisk.folder + '/' + name).mode);
      }).sort();
    },

    // Size in bytes and time of the last change, in milliseconds.
    stat: function(name) {
      var info = FS.stat(cantovaDisk.folder + '/' + name);
      return { size: info.size, mtime: info.mtime.getTime() };
    },

    read: function(name) {
      return FS.readFile(cantovaDisk.folder + '/' + name);
    },

    // Writes a file into the folder and stores the folder; resolves to 0 or
    // an errno.
    write: function(name, bytes) {
      FS.writeFile(cantovaDisk.folder + '/' + name, bytes);
      return cantovaDisk.store();
    },

    // Told after every store, with the error or null.
    onStored: function(listener) {
      cantovaDisk.listeners.push(listener);
    },
  },

  fd_sync__deps: ['$SYSCALLS', '$Asyncify', '$cantovaDisk'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
    return Asyncify.handleSleep(function(wakeUp) {
      cantovaDisk.store().then(wakeUp);
    });
  },
});
