// The page side of the window system: the canvas's keys, the turns the
// game's loop gives the browser, the message box overlay and the end of the
// program. The game's loop never returns to the browser; it sleeps in these
// functions (ASYNCIFY) and is woken from the browser's own events.
mergeInto(LibraryManager.library, {
  $gyrePage__deps: ['$Asyncify'],
  $gyrePage: {
    keys: [],      // (virtual-key code | 0x100 when down | 0x200 when repeated)
    // Who holds which key: 'key ' + the key's code for the keyboard, 'touch '
    // + the pointer for a finger on a touch key -> its virtual-key code.
    held: {},
    channel: null, // a MessageChannel: a turn that no timer clamping delays
    wakeInput: null,
    wakeFrame: null,
    frames: 0,     // the browser's animation frames so far
    ended: false,
    // The page's key codes, whatever the keyboard layout, as the desktop's
    // virtual-key codes. The first seven are the game's own.
    codes: {
      Escape: 0x1B, Space: 0x20, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27,
      ArrowDown: 0x28, F9: 0x78, Enter: 0x0D, Tab: 0x09, Backspace: 0x08,
    },
    gameKeys: { Escape: 1, Space: 1, ArrowLeft: 1, ArrowUp: 1, ArrowRight: 1, ArrowDown: 1, F9: 1 },
    // Wakes the sleeping loop; a program that leaves by exit() unwinds out
    // of here, and that is its end, not an error.
    wake: function(wakeUp, value) {
      try {
        wakeUp(value);
      } catch (e) {
        if (e instanceof ExitStatus) {
          gyrePage.end(e.status);
        } else {
          throw e;
        }
      }
    },
    push: function(entry) {
      if (gyrePage.keys.length < 256) gyrePage.keys.push(entry);
      gyrePage.wakeForInput();
    },
    wakeForInput: function() {
      if (gyrePage.wakeInput) {
        var wake = gyrePage.wakeInput;
        gyrePage.wakeInput = null;
        wake();
      }
    },
    heldByOthers: function(holder, vk) {
      for (var other in gyrePage.held) {
        if (other !== holder && gyrePage.held[other] === vk) return true;
      }
      return false;
    },
    // A key pressed or let go by a holder. The game sees a key go down once
    // and come up when the last who held it lets go, whether keys, fingers
    // or both held it.
    press: function(holder, vk, down, repeat) {
      if (down) {
        var again = repeat || gyrePage.held[holder] === vk || gyrePage.heldByOthers(holder, vk);
        gyrePage.held[holder] = vk;
        gyrePage.push(vk | 0x100 | (again ? 0x200 : 0));
      } else if (gyrePage.held[holder] !== undefined) {
        delete gyrePage.held[holder];
        if (!gyrePage.heldByOthers(holder, vk)) gyrePage.push(vk);
      }
    },
    // Lets go of every key held by holders whose name starts with prefix
    // ('' for all).
    releaseAll: function(prefix) {
      if (typeof prefix !== 'string') prefix = '';
      for (var holder in gyrePage.held) {
        if (holder.indexOf(prefix) === 0) gyrePage.press(holder, gyrePage.held[holder], false);
      }
    },
    // The browser's animation frames, counted: a frame drawn before the
    // next one comes is the frame it shows. They are asked for while frames
    // are drawn and while the loop waits for one; a still screen asks for
    // none, and the browser then has nothing to do.
    frameAsked: false,
    busyFrames: 0,
    askFrame: function() {
      if (gyrePage.frameAsked) return;
      gyrePage.frameAsked = true;
      requestAnimationFrame(gyrePage.onFrame);
    },
    onFrame: function() {
      gyrePage.frameAsked = false;
      gyrePage.frames = (gyrePage.frames + 1) >>> 0;
      if (gyrePage.busyFrames > 0) {
        gyrePage.busyFrames -= 1;
        gyrePage.askFrame();
      }
      if (gyrePage.wakeFrame) {
        var wake = gyrePage.wakeFrame;
        gyrePage.wakeFrame = null;
        wake();
      }
    },
    end: function(status) {
      if (gyrePage.ended) return;
      gyrePage.ended = true;
      gyrePage.releaseAll();
      if (Module['onGameEnded']) Module['onGameEnded'](status);
    },
  },

  web_install_input__deps: ['$gyrePage'],
  web_install_input: function() {
    var canvas = Module['canvas'];
    if (!canvas || canvas.gyreInput) return;
    canvas.gyreInput = true;
    if (!canvas.hasAttribute('tabindex')) canvas.setAttribute('tabindex', '0');
    var key = function(event, down) {
      var vk = gyrePage.codes[event.code];
      if (gyrePage.gameKeys[event.code]) event.preventDefault();
      if (vk === undefined) return;
      gyrePage.press('key ' + event.code, vk, down, event.repeat);
    };
    canvas.addEventListener('keydown', function(e) { key(e, true); });
    canvas.addEventListener('keyup', function(e) { key(e, false); });
    // A key let go while the page had not the focus sends no key-up here.
    canvas.addEventListener('blur', function() { gyrePage.releaseAll('key '); });
    window.addEventListener('blur', function() { gyrePage.releaseAll(); });
    // The page's touch keys (data-key names the key's code): each finger
    // holds the key it came down on until it is lifted, so several keys can
    // be held at once. Nothing else of the page sees those touches: no
    // scrolling, no zoom, no selection, no focus leaving the canvas.
    var touchKeys = document.querySelectorAll('[data-key]');
    for (var i = 0; i < touchKeys.length; ++i) {
      (function(control) {
        var vk = gyrePage.codes[control.getAttribute('data-key')];
        if (vk === undefined) return;
        var fingers = {}; // the pointers on this control
        var down = function(event) {
          // A finger, a pen or the mouse's main button; not another button.
          if (event.button > 0) return;
          event.preventDefault();
          if (control.setPointerCapture) {
            try { control.setPointerCapture(event.pointerId); } catch (e) { /* gone already */ }
          }
          fingers[event.pointerId] = true;
          control.classList.add('down');
          gyrePage.press('touch ' + event.pointerId, vk, true, false);
        };
        var up = function(event) {
          if (!fingers[event.pointerId]) return;
          delete fingers[event.pointerId];
          if (Object.keys(fingers).length === 0) control.classList.remove('down');
          gyrePage.press('touch ' + event.pointerId, vk, false, false);
        };
        control.addEventListener('pointerdown', down);
        control.addEventListener('pointerup', up);
        control.addEventListener('pointercancel', up);
        control.addEventListener('lostpointercapture', up);
        control.addEventListener('contextmenu', function(event) { event.preventDefault(); });
        // A click from a keyboard on the focused control would press
        // nothing: the keys themselves go to the canvas.
        control.addEventListener('click', function() { canvas.focus(); });
      })(touchKeys[i]);
    }
    // A hidden page is a minimised window (the loop asks web_page_hidden);
    // the keys held come up first.
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) gyrePage.releaseAll();
      gyrePage.wakeForInput();
    });
    canvas.addEventListener('mousedown', function() { canvas.focus(); });
    gyrePage.askFrame();
  },

  web_frames_shown__deps: ['$gyrePage'],
  web_frames_shown: function() {
    return gyrePage.frames;
  },

  // Sleeps until the browser's next animation frame, a key, or the page's
  // clock reads until.
  web_wait_frame__deps: ['$gyrePage'],
  web_wait_frame: function(until) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        if (timer) clearTimeout(timer);
        timer = 0;
        gyrePage.wakeInput = null;
        gyrePage.wakeFrame = null;
        gyrePage.wake(wakeUp);
      };
      gyrePage.wakeInput = done;
      gyrePage.wakeFrame = done;
      gyrePage.askFrame();
      timer = setTimeout(done, Math.max(0, until - performance.now()));
    });
  },

  // The next key event, or -1.
  web_take_key__deps: ['$gyrePage'],
  web_take_key: function() {
    return gyrePage.keys.length ? gyrePage.keys.shift() : -1;
  },

  web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  // The game's frames so far, drawn or not, as Module.framesRun: what a
  // page or a test around the game may wait on.
  web_count_paint: function() {
    Module['framesRun'] = (Module['framesRun'] || 0) + 1;
  },

  web_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // Whether the canvas has the WebGL context the GL emulation draws with.
  web_canvas_has_gl: function() {
    return Module['ctx'] ? 1 : 0;
  },

  web_focus_canvas: function() {
    if (Module['canvas']) Module['canvas'].focus();
  },

  web_show_cursor: function(show) {
    if (Module['canvas']) Module['canvas'].style.cursor = show ? '' : 'none';
  },

  // A turn for the browser: it shows the frame just drawn and runs its
  // events, then the loop goes on at once.
  web_yield__deps: ['$gyrePage'],
  web_yield: function() {
    // A frame was drawn: the browser's frames go on a little past it.
    gyrePage.busyFrames = 2;
    gyrePage.askFrame();
    return Asyncify.handleSleep(function(wakeUp) {
      if (!gyrePage.channel) {
        gyrePage.channel = new MessageChannel();
        gyrePage.channel.port1.onmessage = function() {
          var wake = gyrePage.channel.wakeUp;
          gyrePage.channel.wakeUp = null;
          if (wake) gyrePage.wake(wake);
        };
      }
      gyrePage.channel.wakeUp = wakeUp;
      gyrePage.channel.port2.postMessage(0);
    });
  },

  // Sleeps until the page's clock reads at least until (ms, performance.now)
  // or a key comes.
  web_wait_until__deps: ['$gyrePage'],
  web_wait_until: function(until) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        if (timer) clearTimeout(timer);
        timer = 0;
        gyrePage.wakeInput = null;
        gyrePage.wake(wakeUp);
      };
      gyrePage.wakeInput = done;
      timer = setTimeout(done, Math.max(0, until - performance.now()));
    });
  },

  // The modal notice: the overlay with the text and its OK button, until
  // the button is pressed.
  web_message_box__deps: ['$gyrePage'],
  web_message_box: function(text, caption) {
    var message = UTF8ToString(text);
    var title = UTF8ToString(caption);
    return Asyncify.handleSleep(function(wakeUp) {
      var overlay = document.getElementById('overlay');
      var ok = document.getElementById('overlay-ok');
      if (!overlay || !ok) {
        // A page without the overlay: the words at least reach the console.
        console.warn(title + ': ' + message);
        setTimeout(function() { gyrePage.wake(wakeUp); }, 0);
        return;
      }
      gyrePage.releaseAll();
      var heading = document.getElementById('overlay-caption');
      if (heading) heading.textContent = title;
      document.getElementById('overlay-text').textContent = message;
      overlay.hidden = false;
      ok.focus();
      ok.onclick = function() {
        ok.onclick = null;
        overlay.hidden = true;
        if (Module['canvas']) Module['canvas'].focus();
        gyrePage.wake(wakeUp);
      };
    });
  },

  // WebGL knows no perspective-correction hint: GL 1.1's hints are
  // requests an implementation may ignore, and so they are ignored here
  // rather than reported as errors on the page.
  glHint: function(target, mode) {
    if (target === 0x0C50 /* GL_PERSPECTIVE_CORRECTION_HINT */ ||
        target === 0x0C51 /* GL_POINT_SMOOTH_HINT */ || target === 0x0C52 /* GL_LINE_SMOOTH_HINT */ ||
        target === 0x0C53 /* GL_POLYGON_SMOOTH_HINT */ || target === 0x0C54 /* GL_FOG_HINT */) {
      return;
    }
    GLctx.hint(target, mode);
  },

  web_program_ended__deps: ['$gyrePage'],
  web_program_ended: function(status) {
    gyrePage.end(status);
  },
});
