// The page's side of Quillcase, run before the program starts (Emscripten
// --pre-js): the canvas and its pacing, the pointers with their pressure and
// tilt, the files kept in the browser's storage, saved pictures offered as
// downloads, the single-copy lock and the digest of the parent-lock code. Nothing here talks to anything but the
// page's own origin.

// quillcase-start.js, when it ran first, started the compile, opened the
// storage's database and asked for the lock; run now, it leaves all to the
// program.
Module.qcProgramRuns = true;

var qcHome = '/home/web_user';
// Where the program keeps pictures (its documents folder, named by
// .config/user-dirs.dirs below): what is saved there is also downloaded.
var qcPictures = qcHome + '/Downloads';
// The page's own texts in the program's language: Module.qcTexts is filled
// in by the program once it has chosen one (web_main.cpp); before then, and
// for a text it does not have, English.
function qcTr(english) {
  var texts = Module.qcTexts;
  return texts && Object.prototype.hasOwnProperty.call(texts, english) ? texts[english] : english;
}
var qcNotKept = function () {
  return qcTr('This browser does not keep the drawings (its storage is full or switched off): ' +
    'they last only until this tab is closed. Saved pictures still arrive as downloads.');
};

Module.canvas = document.getElementById('screen');

// The canvas: placed in device pixels, drawn as the program's pixels.
Module.qcScreen = {
  context: null,
  // The canvas's own pixels are the program's 240 x 320, which the browser
  // widens crisply, or the picture's device pixels between whole-number
  // scales, which the program draws itself.
  place: function (left, top, width, height, canvasWidth, canvasHeight) {
    var ratio = window.devicePixelRatio || 1;
    var canvas = Module.canvas;
    if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
    var style = canvas.style;
    style.left = left / ratio + 'px';
    style.top = top / ratio + 'px';
    style.width = width / ratio + 'px';
    style.height = height / ratio + 'px';
  },
  upload: function (rgba, width, height, firstRow, rows) {
    var screen = Module.qcScreen;
    if (!screen.context)
      screen.context = Module.canvas.getContext('2d', { alpha: false });
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    screen.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, firstRow, width, rows);
    if (screen.uploads++ === 0)
      screen.firstUploadAt = performance.now();
  },
  // What the page's tests read: the uploads so far and when the first came.
  uploads: 0,
  firstUploadAt: 0,
  // A line over the bottom of the page, for what the program cannot say.
  notice: function (text) {
    var box = document.getElementById('message');
    box.textContent = text;
    box.hidden = false;
  },
  fatal: function (text) {
    Module.qcScreen.notice(qcTr('Fatal Error: ') + text);
  },
  // The program has ended: a tap, a click or a key starts it again, once
  // what it wrote is in the browser's storage.
  offerRestart: function () {
    var restart = function (event) {
      event.preventDefault();
      Module.qcStorage.flushed().then(function () { location.reload(); });
    };
    window.addEventListener('pointerdown', restart, { once: true });
    window.addEventListener('keydown', restart, { once: true });
    Module.qcScreen.ended = true;
  },
  ended: false,
};

// The RGBA bytes of a picture onto a canvas, which takes the picture's size;
// false when the canvas has no 2D context.
function qcDrawRgba(canvas, rgba, width, height) {
  canvas.width = width;
  canvas.height = height;
  var context = canvas.getContext('2d');
  if (!context)
    return false;
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  return true;
}

// A picture to send: the pixels (a copy) drawn on a canvas of their own,
// encoded by the browser and offered as a download under the given name.
// Answers 1 when the canvas could be made; the download itself follows.
Module.qcDownloadPng = function (name, rgba, width, height) {
  var canvas = document.createElement('canvas');
  if (!canvas.toBlob || !qcDrawRgba(canvas, rgba, width, height))
    return 0;
  canvas.toBlob(function (blob) {
    if (!blob)
      return;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }, 'image/png');
  return 1;
};

// A picture to print: drawn on the page's print-only canvas, which the
// print style sheet (quillcase.css) shows alone, fitted to the page; then
// the browser's print, once the program's turn has ended.
Module.qcPrintPicture = function (rgba, width, height) {
  var canvas = document.getElementById('print-picture');
  if (!canvas) {
    canvas = document.createElement('canvas');
    canvas.id = 'print-picture';
    document.body.appendChild(canvas);
  }
  if (!window.print || !qcDrawRgba(canvas, rgba, width, height))
    return 0;
  setTimeout(function () { window.print(); }, 0);
  return 1;
};

// Frames: the program's loop waits here for the next animation frame. When
// nothing is due before the game's next timer it waits for input or that
// timer instead, without an animation frame (each one would make the browser
// draw the page anew). A
// hidden tab gets no animation frames and no such turns: its program waits
// until the tab is shown again.
Module.qcFrames = {
  waiting: null,
  turns: 0, // the waits so far, one a turn of the program's loop or a nested wait
  // Waits for the next animation frame, or with idleMs > 0 that long
  // without asking for a frame.
  wait: function (idleMs) {
    Module.qcFrames.turns++;
    return new Promise(function (resolve) {
      var w = { timer: 0, frame: 0 };
      w.done = function () {
        if (Module.qcFrames.waiting !== w)
          return;
        Module.qcFrames.waiting = null;
        clearTimeout(w.timer);
        document.removeEventListener('visibilitychange', w.shown);
        resolve();
      };
      w.next = function () {
        clearTimeout(w.timer);
        if (!w.frame)
          w.frame = requestAnimationFrame(w.done);
      };
      w.shown = function () {
        if (!document.hidden)
          w.next();
      };
      Module.qcFrames.waiting = w;
      if (document.hidden)
        document.addEventListener('visibilitychange', w.shown);
      else if (idleMs > 0)
        w.timer = setTimeout(w.done, idleMs);
      else
        w.next();
    });
  },
  // Input ends an idle wait at the next frame; now: at once, frame or not.
  wake: function (now) {
    var w = Module.qcFrames.waiting;
    if (!w)
      return;
    if (now)
      w.done();
    else if (!document.hidden)
      w.next();
  },
};

// The pointers: the mouse, a pen and the fingers of a touch screen, with
// their pressure, tilt and kind, which Emscripten's own mouse and touch
// callbacks do not carry. Each pointer event is handed to the program
// (qcPointer) as it comes: a down of the mouse's left button, a pen or a
// finger; the moves and the up of a pointer that is down; and the moves of
// a pen that hovers above the surface or of the mouse without its left
// button, as hovering. The program pairs them (its input core). The
// defaults the program's own callbacks used to prevent (the mouse button's,
// the touches': scrolling, zooming and the mouse copies) are prevented
// still.
Module.qcPointers = {
  down: {}, // the pointers that are down, by pointerId
  kinds: { mouse: 0, pen: 1, touch: 2 },
  send: function (phase, event, hovering) {
    if (!Module._qcPointer || Module.qcScreen.ended)
      return;
    var kind = Module.qcPointers.kinds[event.pointerType];
    // A pressure the browser does not know is 0.5 while pressed: the
    // program tells a constant from a device's own.
    var tilt = Module.qcPointers.tilt(event);
    Module._qcPointer(phase, event.pointerId | 0, kind === undefined ? 0 : kind, event.clientX | 0,
                      event.clientY | 0, +event.pressure || 0, tilt[0], tilt[1], hovering ? 1 : 0);
  },
  // The pen's tilt in degrees towards +x and +y: tiltX and tiltY, or where
  // the browser gives only the altitude and azimuth, the same from them.
  tilt: function (event) {
    var x = +event.tiltX || 0, y = +event.tiltY || 0;
    var altitude = event.altitudeAngle, azimuth = event.azimuthAngle;
    if (x === 0 && y === 0 && typeof altitude === 'number' && typeof azimuth === 'number' &&
        altitude > 0 && altitude < Math.PI / 2) {
      var degrees = 180 / Math.PI, height = Math.tan(altitude);
      x = Math.atan(Math.cos(azimuth) / height) * degrees;
      y = Math.atan(Math.sin(azimuth) / height) * degrees;
    }
    return [x, y];
  },
  pressed: function (event) {
    return event.pointerType !== 'mouse' || (event.buttons & 1) !== 0;
  },
  onDown: function (event) {
    var p = Module.qcPointers;
    if (event.pointerType === 'mouse' && event.button !== 0)
      return;
    p.down[event.pointerId] = true;
    p.send(0, event, false);
  },
  onMove: function (event) {
    var p = Module.qcPointers;
    var isDown = p.down[event.pointerId] === true;
    // The left button pressed or let go while another mouse button is held
    // comes as a move.
    if (event.pointerType === 'mouse' && event.button === 0 && isDown !== p.pressed(event)) {
      if (isDown)
        p.onUp(event);
      else
        p.onDown(event);
      return;
    }
    if (isDown)
      p.send(1, event, false);
    else if (event.pointerType === 'pen' || (event.pointerType === 'mouse' && !p.pressed(event)))
      p.send(1, event, true);
  },
  onUp: function (event) {
    var p = Module.qcPointers;
    if (p.down[event.pointerId] !== true)
      return;
    delete p.down[event.pointerId];
    p.send(2, event, false);
  },
  preventButton: function (event) {
    if (event.button === 0)
      event.preventDefault();
  },
  preventTouch: function (event) {
    event.preventDefault();
  },
  listen: function (on) {
    var p = Module.qcPointers;
    var change = on ? window.addEventListener : window.removeEventListener;
    var options = { passive: false };
    change.call(window, 'pointerdown', p.onDown);
    change.call(window, 'pointermove', p.onMove);
    change.call(window, 'pointerup', p.onUp);
    change.call(window, 'pointercancel', p.onUp);
    change.call(window, 'mousedown', p.preventButton);
    change.call(window, 'mouseup', p.preventButton);
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (name) {
      change.call(window, name, p.preventTouch, options);
    });
    if (!on)
      p.down = {};
  },
};

// The files: the program's home folder is kept in IndexedDB. It is read in
// before the program starts, and written back after every change that a
// write of the program ends with (a file renamed into place, a file or
// folder removed or made).
Module.qcStorage = {
  available: false,
  syncing: false,
  again: false,
  writes: 0,
  waiters: [],
  // A change while the storage is yet to be confirmed (a first visit's
  // start, qcOpenedStorage) is written once it is.
  confirming: null,
  missed: false,
  changed: function () {
    var storage = Module.qcStorage;
    if (!storage.available) {
      storage.missed = true;
      return;
    }
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    setTimeout(storage.write, 0);
  },
  write: function () {
    var storage = Module.qcStorage;
    storage.again = false;
    // A write refused for want of room aborts its transaction, which
    // IDBFS never reports: after a while without an answer it has failed.
    var attempt = ++storage.attempt;
    var watchdog = setTimeout(function () {
      storage.finish(attempt, new Error('the browser storage did not answer'));
    }, storage.patienceMs);
    storage.direct = true;
    FS.syncfs(false, function (error) {
      clearTimeout(watchdog);
      storage.finish(attempt, error);
    });
    storage.direct = false;
  },
  direct: false,
  attempt: 0,
  patienceMs: 5000,
  finish: function (attempt, error) {
    var storage = Module.qcStorage;
    if (attempt !== storage.attempt)
      return;
    ++storage.attempt; // a late answer of this write is ignored
    if (error) {
      // Full or refused storage: the drawing is still in the tab, and the
      // parent is told that it will not outlast it.
      console.warn('Quillcase: the browser did not keep the files', error);
      Module.qcScreen.notice(qcNotKept());
    }
    if (storage.again)
      return storage.write();
    storage.syncing = false;
    if (!error)
      storage.writes++;
    var waiters = storage.waiters;
    storage.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  },
  // Resolves once every change so far is in the browser's storage.
  flushed: function () {
    var storage = Module.qcStorage;
    if (storage.confirming)
      return storage.confirming.then(storage.flushed);
    if (!storage.syncing)
      return Promise.resolve();
    return new Promise(function (resolve) { storage.waiters.push(resolve); });
  },
};

// Emscripten lets a program's fsync wait for a whole write of the storage,
// and for ever when the browser refuses it. Here an fsync starts that write
// (above) and returns at once: the program never waits for the browser, and
// one write of the storage takes every change of a file's write at once.
function qcWriteBehind() {
  var write = IDBFS.syncfs;
  IDBFS.syncfs = function (mount, populate, callback) {
    if (populate || Module.qcStorage.direct)
      return write.call(IDBFS, mount, populate, callback);
    Module.qcStorage.changed();
    callback(null);
  };
}

function qcWatchFiles() {
  var after = function (name, also) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (also)
        also.apply(null, arguments);
      Module.qcStorage.changed();
      return result;
    };
  };
  after('rename', function (from, to) { qcOfferDownload(to); });
  after('unlink');
  after('rmdir');
  after('mkdir');
}

// A picture saved into the pictures folder is offered as a download too,
// under its own name.
function qcOfferDownload(path) {
  var folder = qcPictures + '/';
  if (path.indexOf(folder) !== 0 || !/^[^\/]+\.BMP$/.test(path.substring(folder.length)))
    return;
  var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'image/bmp' }));
  var link = document.createElement('a');
  link.href = url;
  link.download = path.substring(folder.length);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
}

// The folders of the program's home: the documents folder is Downloads,
// which is what the save dialog names.
function qcWriteUserDirs() {
  try {
    FS.mkdirTree(qcHome + '/.config');
    FS.writeFile(qcHome + '/.config/user-dirs.dirs', 'XDG_DOCUMENTS_DIR="$HOME/Downloads"\n');
    FS.mkdirTree(qcPictures);
  } catch (e) {
    console.warn('Quillcase: cannot prepare the home folder', e);
  }
}

// One copy: a second tab of the page would write over the first one's
// pages. The lock is the browser's, held until this tab closes.
Module.qcLock = { held: false };
function qcTakeLock() {
  var early = Module.qcEarly && Module.qcEarly.lock;
  if (early)
    return early.then(function (held) {
      if (held === null)
        return qcAskForLock();
      Module.qcLock.held = held;
    });
  return qcAskForLock();
}
function qcAskForLock() {
  if (!navigator.locks) {
    // Outside a secure context there are no locks to ask for.
    Module.qcLock.held = true;
    return Promise.resolve();
  }
  return new Promise(function (resolve) {
    navigator.locks.request('quillcase-pages', { ifAvailable: true }, function (lock) {
      Module.qcLock.held = !!lock;
      resolve();
      return lock ? new Promise(function () {}) : undefined;
    }).catch(function () { resolve(); });
  });
}

// The parent-lock code's digest: Argon2id with libsodium's interactive
// limits (2 passes, 64 MiB, 1 lane, 16-byte salt, 32-byte hash), written
// in the same encoded text. The Argon2 module (hash-wasm) is fetched the
// first time a code is made or checked, not with the page: most visits never
// need it. A failed fetch fails that digest (no code is set, none matches)
// and the next one tries again.
Module.qcDigest = {
  module: null,
  load: function () {
    var digest = Module.qcDigest;
    if (!digest.module)
      digest.module = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'argon2.umd.min.js';
        script.onload = function () { resolve(self.hashwasm); };
        script.onerror = function () { script.remove(); digest.module = null; reject(new Error('no Argon2 module')); };
        document.head.appendChild(script);
      });
    return digest.module;
  },
  make: function (code) {
    var salt = new Uint8Array(16);
    crypto.getRandomValues(salt);
    return Module.qcDigest.load().then(function (hashwasm) {
      return hashwasm.argon2id({
        password: code, salt: salt, parallelism: 1, iterations: 2, memorySize: 65536, hashLength: 32,
        outputType: 'encoded',
      });
    }).catch(function () { return ''; }).finally(function () { code.fill(0); });
  },
  verify: function (digest, code) {
    return Module.qcDigest.load().then(function (hashwasm) {
      return hashwasm.argon2Verify({ password: code, hash: digest });
    }).catch(function () { return false; }).finally(function () { code.fill(0); });
  },
};

// The storage is read and the lock asked for while the program compiles:
// preInit runs once the script has started the compile, and the program's
// main waits for both (a run dependency), not its preRun, which would come
// only after the compile.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  addRunDependency('quillcase-storage');
  var locked = qcTakeLock();
  // Once the home is read (or known to be empty) and the lock answered,
  // the program may run; the home's folders are made just before it does,
  // when the module is instantiated too (a file written needs its memory),
  // which a first visit's empty home may come before.
  var started = function () {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      qcWriteUserDirs();
      qcWriteBehind();
      qcWatchFiles();
    });
    locked.then(function () { removeRunDependency('quillcase-storage'); });
  };
  try {
    FS.mount(IDBFS, {}, qcHome);
  } catch (e) {
    console.warn('Quillcase: no browser storage', e);
    Module.qcScreen.notice(qcNotKept());
    return started();
  }
  qcOpenedStorage().then(function (fresh) {
    if (fresh) {
      // Nothing stored: the home folder is as reading it would leave it, and
      // the program starts without waiting (qcOpenedStorage lets it write
      // once the open has made the database).
      return started();
    }
    qcReadHome(function (error) {
      if (error) {
        console.warn('Quillcase: the browser storage cannot be read', error);
        Module.qcScreen.notice(qcNotKept());
      } else {
        Module.qcStorage.available = true;
      }
      started();
    });
  });
});

// The home folder read from the browser's storage into the empty folder
// just mounted, as IDBFS's own reading (FS.syncfs(true)) leaves it: every
// file and folder it keeps (those with a time, which its index holds), in
// the order of their paths, so that a folder comes before what is in it,
// each with its mode and time. IDBFS walks its index one answer of the
// browser at a time and then asks for each file; here two requests of one
// transaction bring all of it.
function qcReadHome(done) {
  IDBFS.getDB(qcHome, function (error, db) {
    if (error)
      return done(error);
    var answered = false;
    var finish = function (error) {
      if (!answered) {
        answered = true;
        done(error);
      }
    };
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      transaction.onerror = function (event) {
        event.preventDefault();
        finish(transaction.error || new Error('the browser storage cannot be read'));
      };
      transaction.onabort = function () { finish(transaction.error || new Error('the browser storage cannot be read')); };
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var paths = store.getAllKeys();
      var entries = store.getAll();
      entries.onsuccess = function () {
        var kept = {};
        paths.result.forEach(function (path, at) {
          var entry = entries.result[at];
          try {
            indexedDB.cmp(entry.timestamp, entry.timestamp); // in the index only with a time that is a key
          } catch (e) {
            return;
          }
          kept[path] = entry;
        });
        var names = Object.keys(kept).sort();
        for (var i = 0; i < names.length; ++i) {
          var failed = null;
          IDBFS.storeLocalEntry(names[i], kept[names[i]], function (error) { failed = error; });
          if (failed)
            return finish(failed);
        }
        finish(null);
      };
    } catch (e) {
      finish(e);
    }
  });
}

// The database that quillcase-start.js opened beside the compile, handed to
// IDBFS when it is the one IDBFS would open itself; else IDBFS opens its own.
// Resolves true when that database did not exist before the start script
// opened it (then there is nothing to read), false when the files are to be
// read as usual.
function qcOpenedStorage() {
  var early = Module.qcEarly;
  if (!early || !early.storage)
    return Promise.resolve(false);
  var same = early.storageName === qcHome && early.storageVersion === IDBFS.DB_VERSION &&
             early.storageStore === IDBFS.DB_STORE_NAME;
  var handed = early.storage.then(function (db) {
    if (same && db && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) && !IDBFS.dbs[qcHome])
      IDBFS.dbs[qcHome] = db;
    else if (db)
      db.close();
    return db;
  });
  return early.fresh.then(function (fresh) {
    if (!same || !fresh)
      return handed.then(function () { return false; });
    // The home starts empty; it is written only once the open has made the
    // database. Should the open fail, or find a database after all (made
    // meanwhile by another tab), nothing is written over what it holds,
    // and the page says that the drawings will not be kept.
    var storage = Module.qcStorage;
    storage.confirming = handed.then(function (db) {
      storage.confirming = null;
      if (db && early.made) {
        storage.available = true;
        if (storage.missed)
          storage.changed();
        return;
      }
      console.warn('Quillcase: the browser storage cannot be opened');
      Module.qcScreen.notice(qcNotKept());
    });
    return true;
  });
}

// The sound: browsers refuse it before the first tap, so the audio context is
// made at the first pointer down, and a ScriptProcessor (an AudioWorklet
// needs a secure context and a SharedArrayBuffer to be fed from here) pulls
// the program's samples, 512 at a time: 10.7 ms at 48 kHz, so a move is
// played within about 30 ms, and a stall of the page shorter than a block is
// not heard. A hidden tab suspends the context, so it is silent and costs
// nothing, and so do 3 s of silence (as the desktop closes its device), until
// the next pointer down or key; a page without Web Audio stays silent, and so
// does a program the parent has made silent (no context is made,
// qcSoundHeard). peak is the loudest sample since the tests last set it to 0,
// blocks the blocks pulled.
Module.qcSound = {
  context: null,
  peak: 0,
  blocks: 0,
  silentBlocks: 0,
  start: function () {
    var s = Module.qcSound;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || Module.qcScreen.ended || (Module._qcSoundHeard && !Module._qcSoundHeard()))
      return;
    if (!s.context) {
      try {
        s.context = new Context();
        var node = s.context.createScriptProcessor(512, 0, 1);
        node.onaudioprocess = s.fill;
        node.connect(s.context.destination);
        s.node = node;
      } catch (e) {
        s.context = null;
        return;
      }
    }
    s.silentBlocks = 0;
    if (s.context.state === 'suspended' && !document.hidden)
      s.context.resume();
  },
  fill: function (event) {
    var s = Module.qcSound;
    var out = event.outputBuffer.getChannelData(0);
    var n = out.length;
    var at = Module._qcRenderSound && !Module.qcScreen.ended ? Module._qcRenderSound(n, s.context.sampleRate) : 0;
    var peak = 0;
    if (at) {
      out.set(new Float32Array(HEAPU8.buffer, at, n));
      for (var i = 0; i < n; ++i)
        peak = Math.max(peak, Math.abs(out[i]));
    } else {
      out.fill(0);
    }
    s.peak = Math.max(s.peak, peak);
    s.blocks++;
    s.silentBlocks = peak > 0 ? 0 : s.silentBlocks + 1;
    if (s.silentBlocks * n > 3 * s.context.sampleRate)
      s.context.suspend();
  },
};
window.addEventListener('pointerdown', Module.qcSound.start);
window.addEventListener('keydown', Module.qcSound.start);
document.addEventListener('visibilitychange', function () {
  var s = Module.qcSound;
  if (!s.context)
    return;
  if (document.hidden) {
    s.context.suspend();
  } else {
    s.silentBlocks = 0;
    s.context.resume();
  }
});

// Before the tab closes or is put away, changed pages are written.
window.addEventListener('pagehide', function () {
  if (Module._qcPageHide && !Module.qcScreen.ended)
    Module._qcPageHide();
});
