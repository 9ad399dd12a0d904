// The page around the game: options from the query string, saves kept in the browser's IndexedDB, the
// loading bar, sound after the first touch, visibility as focus, full screen, and window.quorvane.
(function () {
  'use strict';
  const SAVE_ROOT = '/libsdl';  // where SDL_GetPrefPath points in the browser
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const errorBox = document.getElementById('error');

  // Only options that make sense in a page; each value is one argument, so none can smuggle in a flag.
  const params = new URLSearchParams(location.search);
  const args = [];
  for (const name of ['seed', 'frames', 'dt']) if (params.has(name)) args.push('--' + name, params.get(name));
  for (const name of ['autoplay', 'print-state', 'headless'])
    if (params.has(name) && !['0', 'false', 'no'].includes(params.get(name))) args.push('--' + name);
  Module.arguments = args;

  function showError(text) {
    loading.classList.remove('done');
    document.getElementById('bar').hidden = true;
    errorBox.hidden = false;
    errorBox.textContent = text;
  }
  // What the game prints (the --print-state line of a headless run) goes to the console and stays readable.
  const printed = [];
  Module.print = (text) => { printed.push(text); console.log(text); };
  Module.printErr = (text) => {
    console.warn(text);
    if (/^(quorvane:|usage:)/.test(text)) showError((errorBox.hidden ? '' : errorBox.textContent + '\n') + text);
  };
  Module.onAbort = (what) => showError('The game stopped: ' + what);
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
    if (!text && errorBox.hidden) {
      fill.style.width = '100%';
      loading.classList.add('done');
    }
  };

  // Saves: IndexedDB mounted where the game keeps its record, read before main runs, written back a
  // moment after each change. IndexedDB writes are asynchronous and a closing page may drop them, so
  // when the page goes away the save folder is also copied, synchronously, into localStorage; the next
  // start lays that copy over what IndexedDB gave and writes it back.
  const JOURNAL = 'quorvane-saves-journal';
  let syncing = false, again = false, timer = 0;
  function syncSaves() {
    clearTimeout(timer);
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('quorvane: saving to the browser failed', err);
      else if (!again) try { localStorage.removeItem(JOURNAL); } catch (e) { /* storage refused */ }
      if (again) { again = false; syncSaves(); }
    });
  }
  function saveFiles(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const p = dir + '/' + name;
      if (FS.isDir(FS.stat(p).mode)) saveFiles(p, out);
      else out[p] = btoa(Array.from(FS.readFile(p), (b) => String.fromCharCode(b)).join(''));
    }
    return out;
  }
  function writeJournal() {
    try {
      localStorage.setItem(JOURNAL, JSON.stringify(saveFiles(SAVE_ROOT, {})));
    } catch (e) {
      console.warn('quorvane: cannot keep a copy of the saves', e);
    }
  }
  function replayJournal() {
    let files;
    try { files = JSON.parse(localStorage.getItem(JOURNAL) || 'null'); } catch (e) { files = null; }
    if (!files) return;
    // (No destructuring here: the linker's JS optimiser cannot read it.)
    for (const p of Object.keys(files)) {
      if (!underSaves(p) || p.includes('/../')) continue;
      FS.mkdirTree(p.slice(0, p.lastIndexOf('/')));
      FS.writeFile(p, Uint8Array.from(atob(files[p]), (c) => c.charCodeAt(0)));
    }
    syncSaves();
  }
  const underSaves = (p) => typeof p === 'string' && p.startsWith(SAVE_ROOT + '/');
  function soon() { clearTimeout(timer); timer = setTimeout(syncSaves, 250); }
  Module.preRun = (Module.preRun || []).concat(() => {
    FS.mkdir(SAVE_ROOT);
    FS.mount(IDBFS, {}, SAVE_ROOT);
    addRunDependency('quorvane-saves');
    FS.syncfs(true, (err) => {
      if (err) console.warn('quorvane: cannot read the saves of this browser', err);
      try { replayJournal(); } catch (e) { console.warn('quorvane: cannot restore the copy of the saves', e); }
      removeRunDependency('quorvane-saves');
    });
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const r = close.apply(this, arguments);
      if (stream && (stream.flags & 3) && underSaves(stream.path)) soon();
      return r;
    };
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (underSaves(from) || underSaves(to)) soon();
      return r;
    };
    FS.unlink = function (p) {
      const r = unlink.apply(this, arguments);
      if (underSaves(p)) soon();
      return r;
    };
  });

  // A hidden page is an app sent to the background: the game pauses and saves, then the save is written.
  let running = false;
  Module.postRun = (Module.postRun || []).concat(() => { running = true; });
  function shown(visible) {
    if (running && Module._qv_web_page_shown) {
      try { Module._qv_web_page_shown(visible ? 1 : 0); } catch (e) { console.warn(e); }
    }
    if (!visible && running) {
      writeJournal();
      syncSaves();
    }
  }
  document.addEventListener('visibilitychange', () => shown(document.visibilityState === 'visible'));
  window.addEventListener('pagehide', () => shown(false));
  window.addEventListener('pageshow', () => shown(document.visibilityState === 'visible'));

  // Browsers keep sound off until a gesture; resume it on the first touch, click or key.
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['touchend', 'pointerdown', 'pointerup', 'keydown'])
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });

  // The page never scrolls, zooms or opens a menu under the player's finger.
  for (const type of ['touchstart', 'touchmove'])
    Module.canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  const fullscreen = document.getElementById('fullscreen');
  if (document.fullscreenEnabled) fullscreen.style.display = 'block';
  fullscreen.addEventListener('click', async () => {
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('portrait').catch(() => {});
    } catch (e) { console.warn('quorvane: full screen refused', e); }
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreen.style.display = document.fullscreenElement || !document.fullscreenEnabled ? 'none' : 'block';
  });

  window.quorvane = {
    /// The game's state as one JSON line, the same as --print-state prints.
    state: () => (running && Module._qv_web_state ? UTF8ToString(Module._qv_web_state()) : '{"status":"LOADING"}'),
    /// Where the cannon, the start prompt and the front dialog's button are (screen pixels from the
    /// top-left of the game's viewport), and whether the cannon fires: for tests.
    probe: () => (running && Module._qv_web_probe ? JSON.parse(UTF8ToString(Module._qv_web_probe())) : null),
    /// Lines the game printed, oldest first.
    printed: () => printed.slice(),
    /// Writes the saves to the browser's storage now.
    save: syncSaves,
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('quorvane: no offline copy', e));
    });
  }
})();
