// The page's side of the saves, run before the game starts (a --pre-js of the browser build).
//  - One copy plays: the first tab takes a Web Lock named for the game and holds it while it
//    lives. A tab that does not get it never mounts the saves; the game there stops at start with
//    the desktop's message for a second copy (the data folder's lock reads
//    Module.lanternAnotherCopy, see data_dir.cpp).
//  - The saves live in IndexedDB: /saves is mounted from it before the game (and so the store)
//    starts, and Module.lanternPushSaves, which the store calls after each commit, copies what
//    changed into an IndexedDB transaction before the game goes on.
(function() {
  var kDir = '/saves';
  var kLock = 'lantern-letters-saves';
  // What IndexedDB holds, path -> modification time (ms), as of the last push.
  var pushed = null;
  // The newest modification time seen at the last push: a file changed in that same millisecond
  // may have changed again, so it goes again.
  var pushedUpTo = 0;

  function warn(text) {
    console.warn('warning: [saves]: ' + text);
  }

  // Neither needs keeping: SQLite rebuilds its shared-memory index from the log, and the lock
  // file only names the holder.
  function kept(path) {
    return !/-shm$/.test(path) && !/\.lock$/.test(path);
  }

  // Starts one IndexedDB transaction with every file changed since the last push, before it
  // returns: the data is copied into the transaction here, so the game may go on changing the
  // files, and the browser finishes writing it even if the page goes away right after.
  function push() {
    var db = IDBFS.dbs[kDir];
    if (!pushed || !db) return;
    var local = null;
    IDBFS.getLocalSet(FS.lookupPath(kDir).node.mount, function(err, set) {
      if (err) warn('the saves could not be listed (' + err + ')');
      local = set;
    });
    if (!local) return;
    var changed = [];
    var newest = pushedUpTo;
    Object.keys(local.entries).forEach(function(path) {
      if (!kept(path)) return;
      var time = local.entries[path]['timestamp'].getTime();
      if (!(path in pushed) || pushed[path] !== time || time >= pushedUpTo) changed.push(path);
      if (time > newest) newest = time;
    });
    var removed = Object.keys(pushed).filter(function(path) { return !(path in local.entries); });
    if (!changed.length && !removed.length) return;
    var next = {};
    Object.keys(local.entries).forEach(function(path) {
      if (kept(path)) next[path] = local.entries[path]['timestamp'].getTime();
    });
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
        pushedUpTo = 0;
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
      pushedUpTo = 0;
      return;
    }
    pushed = next;
    pushedUpTo = newest;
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
        ready();
        return;
      }
      FS.syncfs(true, function(err) {
        if (err) {
          warn('IndexedDB could not be read (' + err + '); progress lasts as long as the page');
        } else {
          // What was read is what IndexedDB holds.
          pushed = {};
          IDBFS.getLocalSet(FS.lookupPath(kDir).node.mount, function(err, set) {
            if (err) return;
            Object.keys(set.entries).forEach(function(path) {
              pushed[path] = set.entries[path]['timestamp'].getTime();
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
    if (document.visibilityState === 'hidden') push();
  });
})();
