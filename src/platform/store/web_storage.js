// The page's side of the saves, run before the game starts (a --pre-js of the browser build).
//  - One copy plays: the first tab takes a Web Lock named for the game and holds it while it
//    lives. A tab that does not get it never mounts the saves; the game there stops at start with
//    the desktop's message for a second copy (the data folder's lock reads
//    Module.lanternAnotherCopy, see data_dir.cpp).
//  - The saves live in IndexedDB: /saves is mounted from it before the game (and so the store)
//    starts, and Module.lanternPushSaves(PREFIX), which the store calls after each commit with its
//    file's path, copies what changed of the store into an IndexedDB transaction before the game
//    goes on. Called without a path (the store folding its log, the page going hidden) it copies
//    whatever changed in the folder: the log and the analytics file are not worth a copy a set.
(function() {
  var kDir = '/saves';
  var kLock = 'lantern-letters-saves';
  // What IndexedDB holds, as of the pushes so far: path -> {time: its modification time, at: when
  // it was copied} (ms). A file changed in the millisecond it was copied may have changed after the
  // copy, so it goes again. Null until the saves are read.
  var pushed = null;

  function warn(text) {
    console.warn('warning: [saves]: ' + text);
  }

  // Neither needs keeping: SQLite rebuilds its shared-memory index from the log, and the lock
  // file only names the holder.
  function kept(path) {
    return !/-shm$/.test(path) && !/\.lock$/.test(path);
  }

  function isDir(path) {
    try {
      return FS.isDir(FS.stat(path).mode);
    } catch (e) {
      return false;
    }
  }

  // Starts one IndexedDB transaction with every file changed since it was last pushed (only those
  // whose path starts with `prefix`, when given, and new folders), before it returns: the data is
  // copied into the transaction here, so the game may go on changing the files, and the browser
  // finishes writing it even if the page goes away right after.
  function push(prefix) {
    var db = IDBFS.dbs[kDir];
    if (!pushed || !db) return;
    var local = null;
    IDBFS.getLocalSet(FS.lookupPath(kDir).node.mount, function(err, set) {
      if (err) warn('the saves could not be listed (' + err + ')');
      local = set;
    });
    if (!local) return;
    var wanted = function(path) {
      return kept(path) && (!prefix || path.indexOf(prefix) === 0 || isDir(path));
    };
    var now = Date.now();
    var changed = Object.keys(local.entries).filter(function(path) {
      if (!wanted(path)) return false;
      var time = local.entries[path]['timestamp'].getTime();
      var last = pushed[path];
      return !last || last.time !== time || time >= last.at;
    });
    var removed = Object.keys(pushed).filter(function(path) {
      return !(path in local.entries) && (!prefix || path.indexOf(prefix) === 0);
    });
    if (!changed.length && !removed.length) return;
    try {
      // Relaxed: written when the browser writes, without waiting for the disk to flush, as the
      // desktop's store commits to the kernel without an fsync. A closed tab loses nothing.
      var transaction =
          db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', {durability: 'relaxed'});
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.onerror = function(e) {
        warn('the saves could not be written to IndexedDB (' + (e.target.error || e) + ')');
        // Everything goes again at the next push.
        pushed = {};
        e.preventDefault();
      };
      // Folders before the files in them; files before the folders they leave.
      changed.sort().forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(err, entry) {
          if (err) throw err;
          store.put(entry, path);
        });
      });
      removed.sort().reverse().forEach(function(path) { store.delete(path); });
      // Sent to be written now, not when the page next goes idle: a page closed or reloaded
      // right after a commit still keeps it.
      if (transaction.commit) transaction.commit();
    } catch (e) {
      warn('the saves could not be written to IndexedDB (' + e + ')');
      pushed = {};
      return;
    }
    changed.forEach(function(path) {
      pushed[path] = {time: local.entries[path]['timestamp'].getTime(), at: now};
    });
    removed.forEach(function(path) { delete pushed[path]; });
  }
  Module['lanternPushSaves'] = push;

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function() {
    addRunDependency('lantern-saves');
    var ready = function() {
      removeRunDependency('lantern-saves');
    };
    var mount = function() {
      try {
        FS.mkdir(kDir);
        FS.mount(IDBFS, {}, kDir);
      } catch (e) {
        warn('no IndexedDB folder (' + e + '); progress lasts as long as the page');
        Module['lanternSavesLost'] = true;
        ready();
        return;
      }
      FS.syncfs(true, function(err) {
        if (err) {
          warn('IndexedDB could not be read (' + err + '); progress lasts as long as the page');
          Module['lanternSavesLost'] = true;
        } else {
          // What was read is what IndexedDB holds.
          pushed = {};
          IDBFS.getLocalSet(FS.lookupPath(kDir).node.mount, function(err, set) {
            if (err) return;
            Object.keys(set.entries).forEach(function(path) {
              pushed[path] = {time: set.entries[path]['timestamp'].getTime(), at: 0};
            });
          });
        }
        ready();
      });
    };
    if (!navigator.locks || !navigator.locks.request) {
      warn('this browser cannot tell whether another tab plays; this one does');
      mount();
      return;
    }
    navigator.locks
        .request(kLock, {ifAvailable: true}, function(lock) {
          if (!lock) {
            Module['lanternAnotherCopy'] = true;
            ready();
            return undefined;
          }
          mount();
          // Held for as long as the page lives.
          return new Promise(function() {});
        })
        .catch(function(e) {
          warn('the tab lock failed (' + e + ')');
          if (!Module['lanternAnotherCopy'] && !pushed) mount();
        });
  });

  // A page going away (closed, or hidden on a phone) pushes once more: what the analytics and
  // reminders wrote since the last commit goes too.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') push('');
  });
})();
