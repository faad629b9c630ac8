// The page around the game: checks that the browser can run it, loads the
// game's module, keeps the browser's own gestures off the canvas, turns the
// back gesture into Escape, and registers the offline cache.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var message = document.getElementById('message');

  function say(text) {
    message.textContent = text;
    message.hidden = false;
    canvas.hidden = true;
  }

  function hasWebGL() {
    try {
      var probe = document.createElement('canvas');
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // A long press opens no menu, a pinch on iOS zooms nothing.
  ['contextmenu', 'gesturestart', 'selectstart', 'dragstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('Trijump needs a browser with WebAssembly.');
    return;
  }
  if (!hasWebGL()) {
    say('Trijump needs a browser with WebGL.');
    return;
  }

  // The back gesture pauses a game or leaves a menu, as Escape does, instead
  // of leaving the page: one extra history entry is kept on top, and going
  // back from it sends the game an Escape and puts the entry back.
  function sendEscape() {
    ['keydown', 'keyup'].forEach(function (type) {
      canvas.dispatchEvent(new KeyboardEvent(type, {
        key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true
      }));
    });
  }
  if (!history.state || history.state.trijump !== 'top') {
    history.replaceState({ trijump: 'base' }, '');
    history.pushState({ trijump: 'top' }, '');
  }
  window.addEventListener('popstate', function (e) {
    if (e.state && e.state.trijump === 'base') {
      history.pushState({ trijump: 'top' }, '');
      sendEscape();
    }
  });

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); }
  };
  var game = document.createElement('script');
  game.src = 'trijump.js';
  game.onerror = function () { say('Trijump could not be loaded. Check the connection and reload.'); };
  document.body.appendChild(game);

  // Browsers run service workers only on a secure origin (https or localhost).
  // The browser itself looks for a newer sw.js on later visits.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.error('trijump: offline cache not installed: ' + e);
    });
  }
})();
