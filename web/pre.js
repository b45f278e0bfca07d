// Runs before the game's main: one copy per browser profile (Web Locks), the data folder on IndexedDB,
// the command line from the page's address, and the text field's bridge for input methods.
Module.arguments = ['--data-dir', '/data', '--assets', '/assets'];
(() => {
  const query = new URLSearchParams(location.search);
  if (query.has('seed')) Module.arguments.push('--seed', query.get('seed'));
  if (query.has('verbose')) Module.arguments.push('--verbose');
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  // The second tab on a profile waits for the first to close instead of writing the same progress.
  addRunDependency('instance-lock');
  const start = () => {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, (error) => {
      if (error) console.error('data folder: cannot read IndexedDB: ' + error);
      watchDataFolder();
      removeRunDependency('instance-lock');
    });
  };
  if (!navigator.locks) {
    console.warn('data folder: no Web Locks in this browser; a second tab is not stopped');
    start();
    return;
  }
  navigator.locks.request('tallyfern-data', { ifAvailable: true }, (lock) => {
    if (!lock) {
      if (Module.onAnotherCopy) Module.onAnotherCopy();
      // Once the other tab closes, this one starts afresh.
      navigator.locks.request('tallyfern-data', () => location.reload());
      return;
    }
    start();
    return new Promise(() => {});  // held for the life of the page
  });
});

// Every write to the data folder goes to IndexedDB at the end of the task that made it, one sync at a
// time; the log alone does not start one.
function watchDataFolder() {
  let syncing = false;
  let again = false;
  let scheduled = false;
  const sync = () => {
    scheduled = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('data folder: cannot write IndexedDB: ' + error);
      if (again) { again = false; sync(); }
      if (Module.onDataSaved) Module.onDataSaved();
    });
  };
  Module.tallyfernPersist = () => {
    if (!scheduled) { scheduled = true; queueMicrotask(sync); }
  };
  const touched = (path) => path && path.startsWith('/data/') && !path.endsWith('.log');
  const write = FS.write;
  FS.write = function (stream) {
    if (touched(stream.path)) Module.tallyfernPersist();
    return write.apply(this, arguments);
  };
  for (const name of ['unlink', 'rename', 'truncate', 'ftruncate']) {
    const original = FS[name];
    FS[name] = function (path) {
      const result = original.apply(this, arguments);
      if (typeof path !== 'string' || touched(path)) Module.tallyfernPersist();
      return result;
    };
  }
  addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') sync(); });
  addEventListener('pagehide', sync);
}
