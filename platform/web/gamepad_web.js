// The page side of the pads: the browser's Gamepad API, read when the game
// asks (once a frame), and its connection events, which wake the loop so
// that a pad plugged in or pulled out is seen at once.
mergeInto(LibraryManager.library, {
  web_install_pads__deps: ['$gyrePage'],
  web_install_pads: function() {
    if (gyrePage.padsInstalled || typeof window === 'undefined') return;
    gyrePage.padsInstalled = true;
    var wake = function() {
      if (gyrePage.wakeInput) {
        var w = gyrePage.wakeInput;
        gyrePage.wakeInput = null;
        w();
      }
    };
    window.addEventListener('gamepadconnected', wake);
    window.addEventListener('gamepaddisconnected', wake);
  },

  // Up to slots pads into out, five 32-bit fields each (gamepad_web.cpp);
  // the number written.
  web_read_pads: function(out, slots) {
    var pads = (typeof navigator !== 'undefined' && navigator.getGamepads) ? navigator.getGamepads() : null;
    if (!pads) return 0;
    var axis = function(value) {
      var v = Math.round((+value || 0) * 32767);
      return v < -32767 ? -32767 : (v > 32767 ? 32767 : v);
    };
    var n = 0;
    for (var i = 0; i < pads.length && n < slots; ++i) {
      var pad = pads[i];
      if (!pad || !pad.connected) continue;
      var at = (out >> 2) + n * 5;
      var standard = pad.mapping === 'standard';
      var pressed = 0;
      if (standard) {
        for (var b = 0; b < pad.buttons.length && b < 31; ++b) {
          var button = pad.buttons[b];
          if (button && (button.pressed || button.value > 0.5)) pressed |= 1 << b;
        }
      }
      HEAP32[at] = pad.index;
      HEAP32[at + 1] = standard ? 1 : 0;
      HEAP32[at + 2] = pressed;
      HEAP32[at + 3] = standard ? axis(pad.axes[0]) : 0;
      HEAP32[at + 4] = standard ? axis(pad.axes[1]) : 0;
      ++n;
    }
    return n;
  },
});
