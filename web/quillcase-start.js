// The page's first script, run as soon as it has arrived (async, from the
// head): it starts the two slow steps of the start that need nothing of the
// program, so that they run beside the download and the compile of
// quillcase.js instead of after it. The program's WebAssembly is compiled
// as it streams in (the page's preload has already asked for it), and the
// browser's storage is woken (its first use in a profile is the longest
// wait of the start). quillcase.js takes both up; when it runs first (or
// without this script) it does both itself, later, and this does nothing.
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
  storage: (function () {
    try {
      return indexedDB.databases ? indexedDB.databases().catch(function () { }) : null;
    } catch (e) {
      return null;
    }
  })(),
};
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
