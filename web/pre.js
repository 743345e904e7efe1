// Runs in the page before the game starts (linked with --pre-js).
// The data directory (/data) is IndexedDB storage: loaded before main(), and
// written back by Module.zorvellSyncStorage after each committed write of the
// save (one copy at a time; a request during a copy runs once it ends).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zorvell-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('zorvell: cannot read the saved data from browser storage: ' + error);
    removeRunDependency('zorvell-storage');
  });
});

Module.zorvellSyncs = 0;
Module.zorvellSyncStorage = (function () {
  var running = false;
  var again = false;
  function run() {
    running = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('zorvell: cannot write the save to browser storage: ' + error);
      else Module.zorvellSyncs++;
      running = false;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (running) again = true;
    else run();
  };
})();
