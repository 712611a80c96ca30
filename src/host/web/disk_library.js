// SPDX-License-Identifier: GPL-3.0-or-later
// The tiny PC's disk in a web page: one folder kept in the browser's storage
// (IndexedDB, through emscripten's IDBFS), filled with the example melodies
// on the first visit; any other folder can be kept the same way (persist).
// A sync of any file or directory in such a folder (the platform syncs the
// directory after every save) writes what this page changed there to the
// storage before the call returns, and a refusal comes back as the errno
// that DOS reports as its failure ("disco pieno", "disco non pronto").
// Pages of the same site share the storage: each writes and removes only
// the files it changed, and takes the files the others stored.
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

    // What this page last knew of each stored path, by path: the time of
    // the change it last read from or wrote to the storage. Other pages of
    // the same site share the storage; a sync compares with this, not with
    // the storage as a whole, so that it writes only what this page changed
    // and takes only what the others changed.
    known: {},
    // Files put in a stored folder only for the page (a melody from a shared
    // link), by path: the time of the change they came with. Until they
    // change (a save) they stay out of the storage.
    unstored: {},

    // What a sync changes: the paths to write (created or changed on the
    // side that is read) and to remove (known before, gone from that side,
    // untouched on the other).
    changesFor: function(src, dst) {
      var known = cantovaDisk.known;
      function time(entries, path) {
        return entries[path] ? entries[path].timestamp.getTime() : undefined;
      }
      var create = Object.keys(src.entries).filter(function(path) {
        var ours = time(src.entries, path);
        if (src.type === 'local') return known[path] !== ours && cantovaDisk.unstored[path] !== ours;
        return known[path] !== ours && time(dst.entries, path) !== ours;
      }).sort();
      var remove = Object.keys(known).filter(function(path) {
        return !src.entries[path] && time(dst.entries, path) === known[path];
      }).sort().reverse();
      return { create: create, remove: remove };
    },

    // One IndexedDB transaction for all changes, so a refused write changes
    // nothing in the storage.
    reconcile: function(src, dst, callback) {
      var changes = cantovaDisk.changesFor(src, dst);
      var create = changes.create;
      var remove = changes.remove;
      if (create.length === 0 && remove.length === 0) {
        callback(null);
        return;
      }
      var db = src.type === 'remote' ? src.db : dst.db;
      var finished = false;
      var failure = null;
      function finish(error) {
        if (finished) return;
        finished = true;
        if (!error) {
          create.forEach(function(path) { cantovaDisk.known[path] = src.entries[path].timestamp.getTime(); });
          remove.forEach(function(path) { delete cantovaDisk.known[path]; });
          cantovaDisk.changed = true;
        }
        callback(error);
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

    // Runs syncfs on a mount, with a time limit, one sync at a time;
    // resolves to an error or null.
    syncing: null,
    syncMount: function(mount, populate) {
      var run = function() {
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
      };
      var done = (cantovaDisk.syncing || Promise.resolve()).then(run);
      cantovaDisk.syncing = done;
      return done;
    },

    // The stored folder a path lies in, or null.
    mountOf: function(path) {
      try {
        var mount = FS.lookupPath(path, { parent: false }).node.mount;
        return mount.type === IDBFS ? mount : null;
      } catch (e) {
        return null;
      }
    },

    // Writes what this page changed in the stored folder holding the path
    // (the disk folder when none is given); resolves to 0 or an errno.
    // The other pages of the site are told, and take the change.
    store: function(path) {
      var mount = cantovaDisk.mountOf(path || cantovaDisk.folder || '/');
      if (!mount) return Promise.resolve(0);
      cantovaDisk.changed = false;
      return cantovaDisk.syncMount(mount, false).then(function(error) {
        if (!error && cantovaDisk.changed && cantovaDisk.channel) {
          cantovaDisk.channel.postMessage({ stored: mount.mountpoint });
        }
        cantovaDisk.listeners.forEach(function(listener) { listener(error); });
        return error ? cantovaDisk.errnoFor(error) : 0;
      });
    },

    // Takes what other pages stored in a stored folder since this page
    // last looked; resolves to an error or null.
    fetch: function(mountpoint) {
      var mount = cantovaDisk.mountOf(mountpoint);
      if (!mount) return Promise.resolve(null);
      return cantovaDisk.syncMount(mount, true).then(function(error) {
        if (!error) cantovaDisk.listeners.forEach(function(listener) { listener(null); });
        return error;
      });
    },

    // Keeps a folder in the browser's storage, file by file: read back now
    // (resolves to an error or null), each change written when the program
    // syncs it, a removal stored as it happens.
    persist: function(folder) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      return cantovaDisk.syncMount(FS.lookupPath(folder).node.mount, true);
    },

    // A file removed from a stored folder is removed from the storage too;
    // pages of the site hear of each other's changes.
    watch: function() {
      var unlink = FS.unlink;
      FS.unlink = function(path) {
        var mount = cantovaDisk.mountOf(path);
        unlink.apply(FS, arguments);
        if (mount) cantovaDisk.store(mount.mountpoint);
      };
      if (typeof BroadcastChannel === 'function') {
        cantovaDisk.channel = new BroadcastChannel('cantova-disk');
        cantovaDisk.channel.onmessage = function(event) {
          if (event.data && event.data.stored) cantovaDisk.fetch(event.data.stored);
        };
      }
      // A page that was asleep in the background may have missed a word.
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'visible' && cantovaDisk.folder) cantovaDisk.fetch(cantovaDisk.folder);
      });
    },

    // Mounts the folder, reads it back from the storage, fills a new one
    // with the examples and makes it the current directory; beforeStart,
    // if given, runs then; the program starts when this is done.
    startUp: function(folder, examplesFolder, beforeStart, keptFolders) {
      cantovaDisk.install();
      addRunDependency('cantova-disk');
      // Other folders kept in the storage (the editor's recovery copies)
      // are read back before the program starts, as the disk folder is.
      Promise.all((keptFolders || []).map(function(kept) {
        return cantovaDisk.persist(kept);
      })).then(function() {
        return cantovaDisk.persist(folder);
      }).then(function(error) {
        cantovaDisk.folder = folder;
        if (error) cantovaDisk.storageError = cantovaDisk.describe(error);
        var seeded = Promise.resolve();
        if (cantovaDisk.names().length === 0 && examplesFolder) {
          FS.readdir(examplesFolder).forEach(function(name) {
            if (name === '.' || name === '..') return;
            FS.writeFile(folder + '/' + name, FS.readFile(examplesFolder + '/' + name));
          });
          if (!error) seeded = cantovaDisk.store(folder);
        }
        return seeded;
      }).then(function() {
        if (beforeStart) beforeStart();
        cantovaDisk.watch();
        FS.chdir(folder);
        removeRunDependency('cantova-disk');
      });
    },

    // Puts a file in the folder for this page only, until it is changed.
    keepUnstored: function(name, bytes) {
      var path = cantovaDisk.folder + '/' + name;
      FS.writeFile(path, bytes);
      cantovaDisk.unstored[path] = FS.stat(path).mtime.getTime();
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
      return cantovaDisk.store(cantovaDisk.folder);
    },

    // Told after every store, with the error or null.
    onStored: function(listener) {
      cantovaDisk.listeners.push(listener);
    },
  },

  fd_sync__deps: ['$SYSCALLS', '$Asyncify', '$cantovaDisk'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
    if (!stream.path || !cantovaDisk.mountOf(stream.path)) return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      cantovaDisk.store(stream.path).then(wakeUp);
    });
  },
});
