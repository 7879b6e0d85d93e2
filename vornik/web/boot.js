// The page's loader: makes sure this browser can run the game, isolates the page through the
// page's own service worker where the host sends no isolation headers, loads the game's code with
// its progress on the line under the canvas, and says in words why the game cannot start when it
// cannot. The build puts `vornikBuild` (version, file sizes) in front of this file.
(() => {
  const line = document.getElementById('message');
  let loadingText = line.textContent;
  const say = (text) => {
    if (Module.vornikSay) Module.vornikSay(text); else line.textContent = text;
    loadingText = text;
  };
  const cannot = (why, remedy) => {
    document.body.classList.add('stopped');
    say(`The game cannot start: ${why}. ${remedy}`);
  };
  const byHeaders = 'or have its server send the headers "Cross-Origin-Opener-Policy: same-origin"' +
                    ' and "Cross-Origin-Embedder-Policy: require-corp"';
  window.Module = window.Module || {};

  // A module of one function that needs fixed-width SIMD: the game is built with it.
  const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
                                    0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannot('this browser runs no WebAssembly, or has it switched off',
           'A current Chromium, Firefox or Safari with WebAssembly allowed plays it.');
    return;
  }
  if (vornikBuild.simd && !WebAssembly.validate(simdProbe)) {
    cannot('this browser\'s WebAssembly has no SIMD instructions (fixed-width SIMD, in every' +
           ' major browser since 2021)', 'A current Chromium, Firefox or Safari plays it.');
    return;
  }
  if (typeof Worker === 'undefined') {
    cannot('this browser runs no web workers, and the game\'s threads are workers',
           'A current Chromium, Firefox or Safari plays it.');
    return;
  }

  // The game's threads share memory, which a browser gives only to a cross-origin isolated page.
  // Where the host does not isolate it, the service worker does from the next load on: the page
  // reloads once (only once: a browser that still does not isolate it gets the words below).
  const reloadMark = 'vornik-isolating';
  const marked = () => { try { return sessionStorage.getItem(reloadMark) !== null; } catch { return true; } };
  const mark = (on) => {
    try {
      if (on) sessionStorage.setItem(reloadMark, '1'); else sessionStorage.removeItem(reloadMark);
    } catch { /* no session storage: no second try either */ }
  };
  const workers = 'serviceWorker' in navigator && window.isSecureContext;

  // Progress of the first visit's download, when the service worker makes it.
  const kB = (bytes) => Math.round(bytes / 1000).toLocaleString('en');
  const sayProgress = (loaded, total) => {
    const percent = Math.min(100, Math.floor(100 * loaded / Math.max(1, total)));
    say(`Loading the game: ${percent} % (${kB(loaded)} of ${kB(total)} kB)`);
  };
  if (workers) {
    navigator.serviceWorker.addEventListener('message', (event) => {
      const data = event.data || {};
      if (data.vornik === 'progress' && !Module.vornikLoading) sayProgress(data.loaded, data.total);
    });
  }

  const register = () => navigator.serviceWorker.register('vornik-sw.js', { updateViaCache: 'none' });

  if (!crossOriginIsolated) {
    if (!window.isSecureContext) {
      cannot('it runs on threads, which a browser allows only on a cross-origin isolated page, and' +
             ' this page, reached over plain http from another machine, cannot isolate itself',
             `Open it over https, or on the machine that serves it as http://localhost, ${byHeaders}.`);
      return;
    }
    if (!('serviceWorker' in navigator)) {
      cannot('it runs on threads, which a browser allows only on a cross-origin isolated page, and' +
             ' this browser gives the page no service worker to isolate it (a private window may' +
             ' not)', `Open it in a normal window of a current browser, ${byHeaders}.`);
      return;
    }
    if (marked()) {
      mark(false);
      cannot('it runs on threads, which a browser allows only on a cross-origin isolated page, and' +
             ' this browser did not isolate it even through the page\'s service worker',
             `Reload the page once more, ${byHeaders}.`);
      return;
    }
    say('Preparing the page to play (it reloads itself once)…');
    // A navigation, not a reload: a reload after a forced one (Shift+F5) passes the worker by too.
    const again = () => window.location.replace(window.location.href);
    register().then((registration) => {
      const coming = registration.installing || registration.waiting;
      if (coming) {
        coming.addEventListener('statechange', () => {
          if (coming.state !== 'redundant') return;
          cannot('it runs on threads, which a browser allows only on a cross-origin isolated page,' +
                 ' and the page\'s service worker, which would isolate it, could not fetch the' +
                 ' page\'s files', `Check the connection and reload the page, ${byHeaders}.`);
        });
      }
      return navigator.serviceWorker.ready;
    }).then(() => {
      mark(true);
      again();
    }, (error) => {
      cannot('it runs on threads, which a browser allows only on a cross-origin isolated page, and' +
             ` the page's service worker, which would isolate it, could not be installed (${error})`,
             `Reload the page, ${byHeaders}.`);
    });
    return;
  }
  mark(false);

  const start = () => {
    // The wasm file with its progress; the game's code loads meanwhile.
    Module.vornikLoading = true;
    const total = vornikBuild.wasmBytes;
    const wasm = (async () => {
      const response = await fetch('vornik.wasm', { credentials: 'same-origin' });
      if (!response.ok) throw new Error(`vornik.wasm: ${response.status} ${response.statusText}`);
      if (!response.body) return response.arrayBuffer();
      const reader = response.body.getReader();
      const chunks = [];
      let loaded = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        loaded += value.length;
        sayProgress(loaded, total);
      }
      const bytes = new Uint8Array(loaded);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes;
    })();
    const failed = (what) => (error) => {
      cannot(`${what} (${error && error.message ? error.message : error})`,
             'Check the connection and reload the page.');
    };
    Module.instantiateWasm = (imports, receive) => {
      wasm.then((bytes) => {
        say('Starting the game…');
        return WebAssembly.instantiate(bytes, imports);
      }).then((made) => receive(made.instance, made.module), failed('its code did not load'));
      return {};
    };
    Module.onAbort = (what) => {
      document.body.classList.add('stopped');
      say(`The game stopped on an error (${what}). Reload the page to play again.`);
    };
    // The first picture ends the loading text, unless something else was said meanwhile.
    Module.vornikStarted = () => {
      if (line.textContent === loadingText) say('');
    };
    const template = document.getElementById('game-script');
    const script = document.createElement('script');
    script.src = template.content.querySelector('script').getAttribute('src');
    script.onerror = () => failed('its code did not load')('vornik.js');
    document.body.appendChild(script);
  };

  if (!workers) {  // isolated by the server's headers, but no offline copy: it plays as it is
    start();
    return;
  }
  // A new build fetched on an earlier visit takes over before this load starts the game; while
  // the game plays, one that arrives waits for the next load, and the line says so.
  navigator.serviceWorker.getRegistration().then((registration) => {
    if (registration && registration.waiting && navigator.serviceWorker.controller) {
      // A worker that does not take over soon is left waiting: the build at hand plays.
      const late = setTimeout(start, 5000);
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        clearTimeout(late);
        window.location.replace(window.location.href);
      });
      registration.waiting.postMessage({ vornik: 'take-over' });
      return;
    }
    start();
    register().then((registration) => {
      registration.addEventListener('updatefound', () => {
        const coming = registration.installing;
        if (!coming || !navigator.serviceWorker.controller) return;
        coming.addEventListener('statechange', () => {
          if (coming.state === 'installed' && Module.vornikFrames > 0) {
            say('A new version of the game has been loaded: it plays from the next reload.');
          }
        });
      });
    }, (error) => console.warn(`vornik: no offline copy: ${error}`));
  }, () => start());
})();
