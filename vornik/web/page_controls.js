// The page's controls beside the canvas: the browser's full screen (the bar's button and F11),
// gamepads as the desktop takes them, and what the page says and offers once the game has ended.
// Runs after page.js, on the page's own thread only (the game's workers load this file too).
if (typeof window !== 'undefined') {
  // The browser's full screen, from the bar's button or F11 as on the desktop.
  const fullScreenButton = document.getElementById('fullscreen');
  const toggleFullScreen = () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch((error) => {
        Module.vornikSay(`The browser keeps the page out of full screen (${error.message}).`);
      });
    }
  };
  fullScreenButton.hidden = !document.fullscreenEnabled;
  fullScreenButton.addEventListener('click', () => {
    toggleFullScreen();
    Module.canvas.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'F11' || !document.fullscreenEnabled) return;
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
  }, { capture: true });

  // Gamepads, polled while one is connected: the D-pad steers, Start is the menu key, A and X are
  // the handheld's two buttons, as on the desktop. A change goes to the game as the key it stands
  // for, on the keyboard's own road. (No destructuring: Emscripten's optimizer of this file
  // does not know it.)
  const padKeys = [{ button: 12, key: 'ArrowUp' }, { button: 13, key: 'ArrowDown' },
                   { button: 14, key: 'ArrowLeft' }, { button: 15, key: 'ArrowRight' },
                   { button: 9, key: 'Escape' }, { button: 0, key: 'Enter' },
                   { button: 2, key: 'c' }];
  const padsHeld = new Map();  // a pad's index: the keys it holds down
  let padsPolled = false;
  const sendKey = (type, key) => window.dispatchEvent(new KeyboardEvent(type, { key, bubbles: true }));
  const pollPads = () => {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    const seen = new Set();
    for (const pad of pads) {
      seen.add(pad.index);
      const held = padsHeld.get(pad.index) || new Set();
      padsHeld.set(pad.index, held);
      for (const map of padKeys) {
        const button = pad.buttons[map.button];
        const pressed = Boolean(pad.connected && button && button.pressed);
        if (pressed === held.has(map.key)) continue;
        if (pressed) held.add(map.key); else held.delete(map.key);
        sendKey(pressed ? 'keydown' : 'keyup', map.key);
      }
    }
    for (const index of Array.from(padsHeld.keys())) {
      if (seen.has(index)) continue;
      for (const key of padsHeld.get(index)) sendKey('keyup', key);
      padsHeld.delete(index);
    }
    padsPolled = pads.some((pad) => pad.connected);
    if (padsPolled) requestAnimationFrame(pollPads);
  };
  // Chromium polls for pads many times a second for as long as a page listens for one to
  // connect: most of a percent of a core, as much as the game's own drawing. A pad makes itself
  // known with a press, which a player makes at the title, a menu or a box; so the page listens
  // while one of those is up and while a pad is in use, and not while a game runs under the keys
  // or the stylus (the menu key, a box or the game's end brings the listening back). Looked at
  // twice a second.
  const padConnected = () => {
    if (!padsPolled) {
      padsPolled = true;
      requestAnimationFrame(pollPads);
    }
  };
  Module.vornikPadListening = false;
  const listenForPads = (on) => {
    if (on === Module.vornikPadListening) return;
    Module.vornikPadListening = on;
    if (on) window.addEventListener('gamepadconnected', padConnected);
    else window.removeEventListener('gamepadconnected', padConnected);
  };
  const padWatch = setInterval(() => {
    if (Module.vornikEnded) {
      listenForPads(false);
      clearInterval(padWatch);
      return;
    }
    listenForPads(padsPolled || !runtimeInitialized || !Module._vornik_page_in_play());
  }, 500);
  listenForPads(true);

  // The game's end (Quit Game, or an error that stopped it): the page says so and offers to
  // start it again.
  const again = document.getElementById('again');
  again.addEventListener('click', () => window.location.replace(window.location.href));
  Module.vornikGameEnded = (status) => {
    Module.vornikEnded = { status };
    document.body.classList.add('stopped');
    const said = document.getElementById('message').textContent;
    Module.vornikSay(status === 0 ? 'The game has ended.'
                     : `The game has ended on an error (status ${status}${said ? ': ' + said : ''}).`);
    again.hidden = false;
    Module.vornikFit();
    again.focus();
  };
}
