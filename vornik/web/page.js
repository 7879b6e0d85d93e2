// The page's side of the web edition: the canvas and its scale, the message line, WebAudio and
// the stored values' IndexedDB (page_controls.js has full screen, gamepads and the game's end).
// Runs before the game's code, on the page's own thread only (the game's threads are workers,
// which load this file too).
if (typeof window !== 'undefined') {
  const width = 240, height = 320;
  const canvas = document.getElementById('canvas');
  const line = document.getElementById('message');
  // Desynchronized: the canvas's pictures go to the screen without the page's compositor thread,
  // which took as much of a core as the page's own code (a 2-4 % share of one core when playing).
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  Module.canvas = canvas;

  // The game's command line from the address: ?demo plays by itself, ?record writes the session
  // down as a runner script (Module.vornikRecording once the game ended), ?menu-keys lets the
  // title, menus and boxes take keys too.
  const query = new URLSearchParams(window.location.search);
  Module.arguments = (query.has('record') ? ['--record', '/recording.txt']
                    : query.has('demo') ? ['--demo'] : [])
    .concat(query.has('menu-keys') ? ['--menu-keys'] : []);
  Module.vornikClose = () => Module._vornik_page_close();
  Module.vornikState = () => {
    if (!runtimeInitialized) return null;  // the game's code is not loaded yet
    const json = Module._vornik_page_state();
    return json ? JSON.parse(UTF8ToString(json)) : null;
  };

  // The largest whole scale of device pixels that fits the page (beside the bar with the message
  // line), so that every display pixel is a crisp square; a page smaller than the display shrinks
  // it. The input side maps a point by the canvas's own rectangle, whatever its size.
  const bar = document.getElementById('bar');
  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const roomX = window.innerWidth * ratio;
    const roomY = (window.innerHeight - bar.offsetHeight) * ratio;
    const whole = Math.floor(Math.min(roomX / width, roomY / height));
    const scale = whole >= 1 ? whole : Math.max(0.1, Math.min(roomX / width, roomY / height));
    canvas.style.width = (width * scale / ratio) + 'px';
    canvas.style.height = (height * scale / ratio) + 'px';
  };
  window.addEventListener('resize', fit);
  fit();

  Module.vornikFit = fit;
  // A longer text may take another line of the bar: the picture makes room.
  Module.vornikSay = (text) => {
    line.textContent = text;
    fit();
  };

  // One picture, filled again for every frame: the game's memory is shared between threads,
  // which ImageData cannot take as it is, and a new picture a frame would only feed the collector.
  const picture = context.createImageData(width, height);
  Module.vornikFrames = 0;
  // Called for each picture the game hands over; one call may find that an earlier one showed
  // it already (the game does not wait for the picture to be shown).
  Module.vornikPresent = () => {
    const address = Module._vornik_page_take_picture();
    if (!address) return;
    picture.data.set(HEAPU8.subarray(address, address + width * height * 4));
    context.putImageData(picture, 0, 0);
    if (Module.vornikFrames++ === 0) {
      Module.vornikFirstFrameMs = performance.now();
      if (Module.vornikStarted) Module.vornikStarted();
    }
  };

  // One sound at a time. Browsers let a page play only after the player's first gesture: the
  // audio starts then, and a sound asked for before is not played. Between sounds the audio is
  // suspended ("quiet"): a running context costs a core's percent or two even in silence.
  const sound = {
    context: null, source: null, endsAt: 0, bytesPerSecond: 0, played: 0, held: false,
    quiet: false,
    open() { return typeof AudioContext !== 'undefined'; },
    start() {
      if (!this.open()) return;
      if (!this.context) {
        this.context = new AudioContext();
        this.rest();
      } else if (this.context.state === 'suspended' && !this.held && !this.quiet) {
        this.context.resume();
      }
    },
    rest() {
      if (this.quiet || this.held || this.playingMs() > 0) return;
      this.quiet = true;
      this.context.suspend();
    },
    playingMs() {
      if (!this.context || !this.source) return 0;
      return Math.max(0, (this.endsAt - this.context.currentTime) * 1000);
    },
    queuedBytes() { return Math.round(this.playingMs() * this.bytesPerSecond / 1000); },
    stop() {
      if (this.source) this.source.stop();
      this.source = null;
    },
    play(address, size, channels, rate, bits) {
      if (!this.context || this.held) return false;
      if (this.context.state !== 'running' && !this.quiet) return false;
      const bytes = HEAPU8.slice(address, address + size);
      const frameBytes = channels * bits / 8;
      const frames = Math.floor(size / frameBytes);
      if (frames === 0) return false;
      const buffer = this.context.createBuffer(channels, frames, rate);
      const samples = bits === 8 ? bytes : new Int16Array(bytes.buffer, 0, frames * channels);
      for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) {
          const v = samples[i * channels + c];
          out[i] = bits === 8 ? (v - 128) / 128 : v / 32768;
        }
      }
      this.stop();
      if (this.quiet) {
        this.quiet = false;
        this.context.resume();
      }
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.context.destination);
      source.onended = () => {
        if (this.source === source) this.source = null;
        if (!this.source) this.rest();
      };
      source.start();
      this.source = source;
      this.endsAt = this.context.currentTime + buffer.duration;
      this.bytesPerSecond = rate * frameBytes;
      ++this.played;
      return true;
    },
    hold(on) {
      this.held = on;
      if (!this.context) return;
      if (on) {
        this.context.suspend();
      } else if (this.playingMs() > 0) {
        this.quiet = false;
        this.context.resume();
      } else {
        this.quiet = true;  // stays suspended until the next sound
      }
    },
  };
  Module.vornikSound = sound;
  for (const gesture of ['pointerdown', 'keydown', 'touchstart']) {
    window.addEventListener(gesture, () => sound.start(), { capture: true });
  }

  // The device folder in IndexedDB: read in once before the game starts, written out after each
  // change (one write-out at a time; changes meanwhile make one more).
  Module.vornikStorage = {
    state: 0,  // 0 opening, 1 open, 2 failed
    problem: '', busy: false, again: false,
    fail(what, error) {
      this.state = 2;
      this.problem = what + ': ' + (error && error.message ? error.message : String(error));
      Module.vornikSay('The stored values cannot be kept in this browser (' + this.problem +
                       '); the game goes on, and keeps them until the page is closed.');
    },
    open(path) {
      try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
      } catch (error) {
        this.fail('no storage', error);
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) this.fail('reading them failed', error); else this.state = 1;
      });
    },
    giveUp() {
      if (this.state === 0) this.fail('no answer', 'the browser did not open its storage');
      return this.problem;
    },
    // The first time the player has something to keep (a saved game or a high score), the
    // browser is asked not to evict it when short of space; a refusal is said, since the player
    // can do something about it.
    lasting: null,  // null not asked yet, 'asked', then the browser's answer
    keep() {
      if (this.lasting !== null || !navigator.storage || !navigator.storage.persist) return;
      const state = Module.vornikState();
      if (!state || (state.high_score <= 0 && state.saved_level < 0)) return;  // -1: none saved
      this.lasting = 'asked';
      navigator.storage.persisted().then((kept) => kept || navigator.storage.persist())
        .then((kept) => {
          this.lasting = kept;
          if (!kept) {
            Module.vornikSay('The browser may clear the saved game and high score when short of' +
                             ' space: it declined to keep them for good.');
          }
        }, () => {});
    },
    persist() {
      if (this.state !== 1) return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      FS.syncfs(false, (error) => {
        this.busy = false;
        if (error) {
          Module.vornikSay('The stored values could not be saved in this browser (' +
                           (error.message || String(error)) + ').');
        } else {
          this.keep();
        }
        if (this.again) { this.again = false; this.persist(); }
      });
    },
  };
}
