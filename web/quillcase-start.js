// The page's first script, inside the page's head (the build puts it there,
// web/inline_start_script.py), run as soon as the browser has read that far:
// it starts the slow steps of the start that need nothing of the
// program, so that they run beside the download and the compile of
// quillcase.js instead of after it. The program's WebAssembly is compiled
// as it streams in (the page's preload has already asked for it), the
// database of the program's files is opened and the single-copy lock asked
// for. quillcase.js takes them up; when it runs first (or without this
// script) it does all itself, later, and this does nothing.
var Module = typeof Module !== 'undefined' ? Module : {};
if (!Module.qcProgramRuns) Module.qcEarly = {
  compiled: (function () {
    if (typeof WebAssembly !== 'object' || typeof fetch !== 'function')
      return null;
    var fetched = fetch('quillcase.wasm', { credentials: 'same-origin' });
    var compiled = WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetched).catch(function () {
          // A server that does not say application/wasm: compiled whole.
          return fetch('quillcase.wasm', { credentials: 'same-origin' })
            .then(function (response) { return response.arrayBuffer(); })
            .then(function (bytes) { return WebAssembly.compile(bytes); });
        })
      : fetched.then(function (response) { return response.arrayBuffer(); })
          .then(function (bytes) { return WebAssembly.compile(bytes); });
    compiled.catch(function () { });
    return compiled;
  })(),
  // The home folder's database, opened as Emscripten's IDBFS opens it (its
  // name is the folder, version 21, one store of files with an index of
  // their times): pre.js hands it to IDBFS when both agree, and IDBFS
  // reads the files at once instead of first waiting for the open, which in
  // a new profile is the longest wait of the start. fresh says as soon as
  // the browser answers whether the database was made by this open (true:
  // there was none, so nothing is stored that the program could read) or
  // was there before (false, also when the open fails).
  storage: null,
  fresh: null,
  storageName: '/home/web_user',
  storageVersion: 21,
  storageStore: 'FILE_DATA',
  // The single-copy lock (pre.js, qcTakeLock): true when this tab holds it,
  // false when another one does, null when it could not be asked for.
  lock: new Promise(function (resolve) {
    if (!navigator.locks)
      return resolve(null);
    navigator.locks.request('quillcase-pages', { ifAvailable: true }, function (lock) {
      resolve(!!lock);
      return lock ? new Promise(function () {}) : undefined;
    }).catch(function () { resolve(false); });
  }),
};
if (Module.qcEarly)
  (function (early) {
    var knowFresh;
    early.fresh = new Promise(function (resolve) { knowFresh = resolve; });
    // Whether this open made the database (there was none before it).
    early.made = false;
    // The list of the origin's databases comes sooner than the first open's
    // answer in a new profile: a list without the home folder's database
    // says that nothing is stored yet.
    try {
      if (typeof indexedDB.databases === 'function')
        indexedDB.databases().then(function (list) {
          knowFresh(!list.some(function (database) { return database.name === early.storageName; }));
        }, function () { });
    } catch (e) {
    }
    early.storage = new Promise(function (resolve) {
      try {
        var request = indexedDB.open(early.storageName, early.storageVersion);
        request.onupgradeneeded = function (event) {
          var store = request.result.objectStoreNames.contains(early.storageStore)
            ? request.transaction.objectStore(early.storageStore)
            : request.result.createObjectStore(early.storageStore);
          if (!store.indexNames.contains('timestamp'))
            store.createIndex('timestamp', 'timestamp', { unique: false });
          early.made = event.oldVersion === 0;
          knowFresh(early.made);
        };
        request.onsuccess = function () { knowFresh(false); resolve(request.result); };
        request.onerror = function (event) { event.preventDefault(); knowFresh(false); resolve(null); };
        request.onblocked = function () { knowFresh(false); resolve(null); };
      } catch (e) {
        knowFresh(false);
        resolve(null);
      }
    });
  })(Module.qcEarly);
// Emscripten's hook for making the instance: from the module compiled above.
if (Module.qcEarly && Module.qcEarly.compiled)
  Module.instantiateWasm = function (imports, receiveInstance) {
    Module.qcEarly.compiled
      .then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
      })
      .catch(function (error) { abort('the program could not be compiled: ' + error); });
    return {};
  };
// The service worker that keeps the page's files for starts without a
// network (quillcase-sw.js), registered once the page has loaded, so that
// its downloads do not compete with the start.
if (typeof navigator === 'object' && 'serviceWorker' in navigator)
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('quillcase-sw.js').catch(function () { });
  });
