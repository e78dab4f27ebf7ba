// A scripted pad for the page tests: navigator.getGamepads replaced, in the
// page, by one that returns the pads a test plugs in and sets, in the
// Gamepad API's "standard" layout, with the connection events a real pad
// sends. It is served as a file of its own and named by a script tag put
// first in the page's head, so that it runs before the page's own scripts
// in every browser engine, with no driver's help.
'use strict';

const kFileName = 'scripted_pad.js';

// Runs in the page. window.__scriptedPad.plug(index), .set(index, pressed,
// x, y) with pressed the standard indices of the buttons held and x, y the
// left stick from -1 to 1, and .unplug(index).
function inPage() {
  const pads = [null, null, null, null];
  const makePad = (index) => ({
    id: 'Scripted pad (STANDARD GAMEPAD)',
    index,
    connected: true,
    mapping: 'standard',
    timestamp: performance.now(),
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    axes: [0, 0, 0, 0],
  });
  const tell = (type, pad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
  Object.defineProperty(navigator, 'getGamepads', {
    configurable: true,
    value: () => pads.slice(),
  });
  window.__scriptedPad = {
    plug(index) {
      pads[index] = makePad(index);
      tell('gamepadconnected', pads[index]);
    },
    set(index, pressed, x = 0, y = 0) {
      const pad = pads[index];
      pad.buttons.forEach((button, n) => {
        button.pressed = pressed.includes(n);
        button.touched = button.pressed;
        button.value = button.pressed ? 1 : 0;
      });
      pad.axes[0] = x;
      pad.axes[1] = y;
      pad.timestamp = performance.now();
    },
    unplug(index) {
      const pad = pads[index];
      pads[index] = null;
      pad.connected = false;
      tell('gamepaddisconnected', pad);
    },
  };
}

// The server's overrides that serve the page with the pad script first.
function overrides(pageDir) {
  const html = require('node:fs').readFileSync(require('node:path').join(pageDir, 'index.html'),
    'utf8');
  const patched = html.replace(/<head>/i, `<head>\n<script src="${kFileName}"></script>`);
  if (patched === html) throw new Error('the page has no <head> to put the pad script in');
  return {
    'index.html': Buffer.from(patched),
    [kFileName]: Buffer.from(`(${inPage.toString()})();\n`),
  };
}

// Standard indices of the buttons the game reads.
const kStandard = { south: 0, east: 1, north: 3, back: 8, start: 9, up: 12, down: 13, left: 14,
  right: 15 };

module.exports = { overrides, kStandard };
