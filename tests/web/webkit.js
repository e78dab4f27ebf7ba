// WebKit for the harness: WebKitWebDriver driving its MiniBrowser over plain
// WebDriver (node's own fetch), behind a browser and pages that offer the
// operations the tests use of puppeteer's, so that a test reads the same in
// every engine. What WebDriver has no word for comes through a small HTTP
// proxy the browser is told to use: the scripts that must run before the
// page's own are put at the head of each page it fetches, the page's console
// messages and errors come back to it as requests of their own, and a
// request that fails is told as Chromium tells it.
'use strict';

const { spawn } = require('node:child_process');
const http = require('node:http');
const net = require('node:net');

const kMiniBrowser = process.env.GYRE_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The proxy keeps the page's reports on a path no page of the game has.
const kReportPath = '/__gyre-report';
// Puppeteer's names of the keys the tests press, as WebDriver sends them.
const kKeys = {
  Space: ' ', ' ': ' ', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Shift: '\uE008',
  Control: '\uE009', Alt: '\uE00A', Backspace: '\uE003', F1: '\uE031', F9: '\uE039',
  F10: '\uE03A', F11: '\uE03B', F12: '\uE03C',
};
// The element reference's key in WebDriver's JSON.
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Runs in the page before its own scripts: its console messages, uncaught
// errors and unhandled rejections go to the proxy, in order.
function reporter(path) {
  const send = (kind, text) => {
    try {
      const request = new XMLHttpRequest();
      request.open('POST', path, false);
      request.send(JSON.stringify({ kind, text: String(text) }));
    } catch (e) { /* the page is going */ }
  };
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      send(type === 'warn' ? 'warning' : type, args.map(String).join(' '));
      original(...args);
    };
  }
  window.addEventListener('error', (event) => {
    if (event.error !== undefined || event.message) send('pageerror', event.message);
  });
  window.addEventListener('unhandledrejection', (event) =>
    send('pageerror', event.reason && event.reason.message ? event.reason.message : event.reason));
}

// Runs in the page when it stands for a phone or tablet: a touch screen and
// a coarse pointer, as such a device reports them. (Firefox's emulation
// sends touches but tells the page of none: the harness uses this there too.)
function touchDevice(points) {
  Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => points,
    configurable: true });
  if (!('ontouchstart' in window)) {
    for (const target of [window, Document.prototype, HTMLElement.prototype]) {
      for (const name of ['ontouchstart', 'ontouchmove', 'ontouchend', 'ontouchcancel']) {
        Object.defineProperty(target, name, { value: null, writable: true, configurable: true });
      }
    }
  }
  const matchMedia = window.matchMedia.bind(window);
  // A touch screen's answers: a coarse pointer and no hover, as the
  // queries that always and never hold.
  const kAlways = '(min-width: 0px)';
  const kNever = '(max-width: -1px)';
  const kFeatures = [[/\(\s*(any-)?pointer\s*:\s*coarse\s*\)/g, kAlways],
    [/\(\s*(any-)?pointer\s*:\s*fine\s*\)/g, kNever],
    [/\(\s*(any-)?hover\s*:\s*none\s*\)/g, kAlways],
    [/\(\s*(any-)?hover\s*:\s*hover\s*\)/g, kNever]];
  window.matchMedia = (query) => {
    let asked = String(query);
    for (const [pattern, answer] of kFeatures) asked = asked.replace(pattern, answer);
    return matchMedia(asked);
  };
}

// Runs in the page for a touch: touch events (and the pointer events a
// touch screen sends with them) for the fingers at their viewport points,
// to the element under each.
function touchInPage(type, changed, down) {
  window.__gyreTouches = window.__gyreTouches || new Map();
  const held = window.__gyreTouches;
  const make = (finger) => {
    const target = (held.get(finger.id) || {}).target ||
      document.elementFromPoint(finger.x, finger.y) || document.documentElement;
    let touch;
    try {
      touch = new Touch({ identifier: finger.id, target, clientX: finger.x, clientY: finger.y,
        pageX: finger.x + scrollX, pageY: finger.y + scrollY, screenX: finger.x,
        screenY: finger.y, radiusX: 1, radiusY: 1, force: 1 });
    } catch (e) {
      // WebKitGTK cannot construct a Touch; its older call makes one.
      touch = document.createTouch(window, target, finger.id, finger.x + scrollX,
        finger.y + scrollY, finger.x, finger.y);
    }
    return { target, touch };
  };
  const changedTouches = changed.map(make);
  if (type === 'touchstart' || type === 'touchmove') {
    for (const [i, finger] of changed.entries()) held.set(finger.id, changedTouches[i]);
  } else {
    for (const finger of changed) held.delete(finger.id);
  }
  const touches = [...held.values()].map((entry) => entry.touch);
  let prevented = false;
  for (const { target, touch } of changedTouches) {
    const pointerType = { touchstart: 'pointerdown', touchmove: 'pointermove',
      touchend: 'pointerup', touchcancel: 'pointercancel' }[type];
    target.dispatchEvent(new PointerEvent(pointerType, { bubbles: true, cancelable: true,
      composed: true, pointerId: 100 + touch.identifier, pointerType: 'touch',
      isPrimary: touch.identifier === changed[0].id && held.size <= 1,
      clientX: touch.clientX, clientY: touch.clientY, buttons: down ? 1 : 0,
      pressure: down ? 0.5 : 0, width: 2, height: 2 }));
    // WebKitGTK's TouchEvent takes its own lists only.
    const list = (items) => (document.createTouchList ? document.createTouchList(...items) : items);
    const event = new TouchEvent(type, { bubbles: true, cancelable: true, composed: true,
      touches: list(touches), targetTouches: list(touches.filter((t) => t.target === target)),
      changedTouches: list([touch]) });
    if (!target.dispatchEvent(event)) prevented = true;
  }
  return prevented;
}

// The proxy the browser fetches through: it forwards every request, puts the
// current preload scripts at the head of each HTML page, takes the page's
// reports and notes each document's status.
async function startProxy(onReport) {
  const state = { preload: '', statuses: new Map() };
  const sockets = new Set();
  const proxy = http.createServer((request, response) => {
    let target;
    try {
      target = new URL(request.url);
    } catch (e) {
      response.writeHead(400);
      response.end();
      return;
    }
    if (target.pathname === kReportPath) {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        try { onReport(JSON.parse(body)); } catch (e) { /* a torn report */ }
        response.writeHead(204, { 'Cache-Control': 'no-store' });
        response.end();
      });
      return;
    }
    const outgoing = http.request(target, { method: request.method,
      headers: { ...request.headers, connection: 'close' } }, (incoming) => {
      const type = String(incoming.headers['content-type'] || '');
      // The browser's own look for an icon is no request of the page's.
      if (incoming.statusCode >= 400 && target.pathname !== '/favicon.ico') {
        onReport({ kind: 'error', text: `Failed to load resource: the server responded with ` +
          `a status of ${incoming.statusCode} (${target.href})` });
      }
      if (!/^text\/html/.test(type)) {
        response.writeHead(incoming.statusCode, incoming.headers);
        incoming.pipe(response);
        return;
      }
      state.statuses.set(target.href, incoming.statusCode);
      const chunks = [];
      incoming.on('data', (chunk) => chunks.push(chunk));
      incoming.on('end', () => {
        const page = Buffer.concat(chunks).toString('utf8');
        const script = `<script>${state.preload}</script>`;
        // First in the document, before anything of the page's own.
        const at = /^\s*<!doctype[^>]*>/i.exec(page);
        const body = at ? page.slice(0, at[0].length) + script + page.slice(at[0].length)
          : script + page;
        const headers = { ...incoming.headers };
        delete headers['content-length'];
        delete headers['content-encoding'];
        response.writeHead(incoming.statusCode, headers);
        response.end(body);
      });
    });
    // A request that never reached a server makes the navigation fail
    // (goto throws), as in Chromium, which logs nothing for it.
    outgoing.on('error', (error) => {
      state.statuses.set(target.href, error);
      response.writeHead(502);
      response.end();
    });
    request.pipe(outgoing);
  });
  proxy.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    proxy.once('error', reject);
    proxy.listen(0, '127.0.0.1', resolve);
  });
  state.url = `http://127.0.0.1:${proxy.address().port}`;
  state.stop = () => new Promise((resolve) => {
    for (const socket of sockets) socket.destroy();
    proxy.close(() => resolve());
  });
  return state;
}

// A WebDriver error as a JavaScript one, with the driver's words.
function driverError(what, value) {
  const error = new Error(`${what}: ${value.error}: ${value.message}`);
  error.driver = value.error;
  return error;
}

// An element of a page, as puppeteer's ElementHandle offers it.
function elementHandle(page, reference) {
  const id = reference[kElement];
  const handle = {
    reference,
    async boundingBox() {
      const box = await page.evaluateRaw('const r = arguments[0].getBoundingClientRect(); ' +
        'return [r.x, r.y, r.width, r.height];', [reference]);
      return { x: box[0], y: box[1], width: box[2], height: box[3] };
    },
    // The window's screenshot cut to the element: WebKit's own element
    // screenshots leave rows black here.
    async screenshot() {
      const box = await handle.boundingBox();
      return page.screenshot({ clip: box });
    },
    async click() {
      await page.command('POST', `/element/${id}/click`, {});
    },
    async tap() {
      const box = await handle.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    },
    async focus() {
      await page.evaluateRaw('arguments[0].focus();', [reference]);
    },
    async evaluate(fn, ...args) {
      return page.evaluateWith(fn, [reference, ...args]);
    },
    async dispose() {},
  };
  return handle;
}

// Crops an RGBA image ({ width, height, data }) to a rectangle.
function crop(image, { x, y, width, height }) {
  const left = Math.max(0, Math.round(x));
  const top = Math.max(0, Math.round(y));
  const w = Math.min(image.width - left, Math.round(width));
  const h = Math.min(image.height - top, Math.round(height));
  const data = Buffer.alloc(w * h * 4);
  for (let row = 0; row < h; ++row) {
    image.data.copy(data, row * w * 4, ((top + row) * image.width + left) * 4,
      ((top + row) * image.width + left + w) * 4);
  }
  return { width: w, height: h, data };
}

// Starts WebKitWebDriver on a free port on the given display, with its
// MiniBrowser, and gives the browser. decodePng and encodePng come from the
// harness; register(stop) puts the browser among what it stops.
async function launch({ display, webgl = true, viewport = { width: 1024, height: 1024 },
  decodePng, encodePng, register }) {
  const port = await freePort();
  const pages = [];
  // Reports are the page's that asked last: the one the tests drive.
  let reporting = null;
  const proxy = await startProxy((report) => {
    const page = reporting;
    if (!page) return;
    if (report.kind === 'pageerror') page.emit('pageerror', new Error(report.text));
    else page.emit('console', { type: () => report.kind, text: () => report.text });
  });
  // The driver leads a process group of its own, its MiniBrowser and the
  // browser's own processes in it; both die with their parents even when
  // this process is killed outright.
  const driver = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'WebKitWebDriver',
    `--port=${port}`, '--host=127.0.0.1'], { detached: true, stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, DISPLAY: display } });
  let driverLog = '';
  driver.stderr.on('data', (data) => { driverLog = (driverLog + data).slice(-4000); });
  const exited = new Promise((resolve) => driver.on('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  let session = null;

  const killGroup = () => {
    for (const target of [-driver.pid, driver.pid]) {
      try { process.kill(target, 'SIGKILL'); } catch (e) { /* gone already */ }
    }
  };
  const stop = async () => {
    if (session) {
      await Promise.race([fetch(`${base}/session/${session}`, { method: 'DELETE' }).catch(() => {}),
        new Promise((resolve) => setTimeout(resolve, 5000))]);
      session = null;
    }
    killGroup();
    await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
    await proxy.stop();
  };
  const registered = register(stop, driver.pid, killGroup);

  async function send(method, path, body) {
    const response = await fetch(base + path, { method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (!response.ok) throw driverError(`${method} ${path}`, answer.value || {});
    return answer.value;
  }

  try {
    const deadline = Date.now() + 30000;
    for (;;) {
      try {
        if ((await send('GET', '/status')).ready !== undefined) break;
      } catch (e) {
        if (Date.now() > deadline || driver.exitCode !== null) {
          throw new Error(`WebKitWebDriver did not start: ${e.message}; ${driverLog}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const args = ['--automation', `--proxy=${proxy.url}`, '--ignore-host=',
      '--autoplay-policy=allow', `--enable-webgl=${webgl}`];
    const created = await send('POST', '/session', { capabilities: { alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: '/usr/bin/setpriv',
        args: ['--pdeathsig', 'KILL', '--', kMiniBrowser, ...args] } } } });
    session = created.sessionId;
  } catch (error) {
    await registered.stop();
    throw error;
  }
  const firstWindow = await send('GET', `/session/${session}/window`);
  let current = firstWindow;
  let spareWindow = firstWindow;

  const browser = {
    process: () => ({ pid: driver.pid }),
    pages: async () => [...pages],
    async newPage() {
      let handle = spareWindow;
      spareWindow = null;
      if (!handle) handle = (await send('POST', `/session/${session}/window/new`, { type: 'tab' })).handle;
      const page = makePage(handle);
      pages.push(page);
      // A new page starts with no key held, as a new tab does.
      await page.command('DELETE', '/actions');
      await page.setViewport(viewport);
      return page;
    },
    close: registered.stop,
    version: async () => 'WebKit (MiniBrowser)',
  };

  function makePage(handle) {
    const listeners = new Map();
    const preloads = [];
    let mode = { viewport: null, touch: false };
    let closed = false;
    const page = {
      emit(kind, value) {
        for (const listener of listeners.get(kind) || []) listener(value);
      },
      on(kind, listener) {
        if (!listeners.has(kind)) listeners.set(kind, []);
        listeners.get(kind).push(listener);
        return page;
      },
      off(kind, listener) {
        listeners.set(kind, (listeners.get(kind) || []).filter((l) => l !== listener));
        return page;
      },
      browser: () => browser,
      isClosed: () => closed,
      // A WebDriver command on this page's window.
      async command(method, path, body) {
        if (current !== handle) {
          await send('POST', `/session/${session}/window`, { handle });
          current = handle;
        }
        return send(method, `/session/${session}${path}`, body);
      },
      async evaluateRaw(script, args = []) {
        return page.command('POST', '/execute/sync', { script, args });
      },
      // fn (a function or an expression) applied to args in the page; the
      // result comes back as JSON makes it, as puppeteer's does.
      async evaluateWith(fn, args) {
        const call = typeof fn === 'function' ? `(${fn})` : `(() => (${fn}))`;
        const json = await page.evaluateRaw(
          `return Promise.resolve(${call}.apply(null, arguments)).then((value) => ` +
          `value === undefined ? undefined : JSON.stringify(value, (key, v) => ` +
          `typeof v === 'function' || v instanceof Node ? undefined : v));`, args);
        return json === undefined || json === null ? undefined : JSON.parse(json);
      },
      evaluate: (fn, ...args) => page.evaluateWith(fn, args),
      async evaluateOnNewDocument(fn, ...args) {
        preloads.push(typeof fn === 'function' ? `(${fn}).apply(null, ${JSON.stringify(args)});`
          : String(fn));
      },
      async goto(url) {
        reporting = page;
        const scripts = [`(${reporter})(${JSON.stringify(kReportPath)});`];
        if (mode.touch) scripts.push(`(${touchDevice})(5);`);
        // Each in a block of its own, so that one failing stops no other.
        proxy.preload = [...scripts, ...preloads].map((script) =>
          `try { ${script} } catch (e) { console.error(e); }`).join('\n');
        const href = /^https?:/.test(url) ? new URL(url).href : url;
        proxy.statuses.delete(href);
        await page.command('POST', '/url', { url });
        const status = proxy.statuses.get(href);
        // As puppeteer: a page that could not be fetched throws; one that
        // was not fetched over HTTP (a file, data:) gives no response.
        if (status instanceof Error) throw new Error(`${url}: ${status.message}`);
        if (status === undefined) return null;
        return { ok: () => status >= 200 && status < 300, status: () => status, url: () => url };
      },
      async reload() {
        return page.goto(await page.command('GET', '/url'));
      },
      url: () => page.command('GET', '/url'),
      title: () => page.command('GET', '/title'),
      content: () => page.command('GET', '/source'),
      async $(selector) {
        try {
          return elementHandle(page, await page.command('POST', '/element',
            { using: 'css selector', value: selector }));
        } catch (error) {
          if (error.driver === 'no such element') return null;
          throw error;
        }
      },
      async $$(selector) {
        const found = await page.command('POST', '/elements', { using: 'css selector', value: selector });
        return found.map((reference) => elementHandle(page, reference));
      },
      async $eval(selector, fn, ...args) {
        const element = await page.$(selector);
        if (!element) throw new Error(`no element matches ${selector}`);
        return page.evaluateWith(fn, [element.reference, ...args]);
      },
      async click(selector) {
        const element = await page.$(selector);
        if (!element) throw new Error(`no element matches ${selector}`);
        await element.click();
      },
      async tap(selector) {
        const element = await page.$(selector);
        if (!element) throw new Error(`no element matches ${selector}`);
        await element.tap();
      },
      async focus(selector) {
        const element = await page.$(selector);
        if (!element) throw new Error(`no element matches ${selector}`);
        await element.focus();
      },
      async waitForSelector(selector, { timeout = 30000 } = {}) {
        const deadline = Date.now() + timeout;
        for (;;) {
          const element = await page.$(selector);
          if (element) return element;
          if (Date.now() > deadline) throw new Error(`no ${selector} within ${timeout} ms`);
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      },
      async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
        const deadline = Date.now() + timeout;
        for (;;) {
          const value = await page.evaluateWith(fn, args);
          if (value) return value;
          if (Date.now() > deadline) throw new Error(`the function did not hold within ${timeout} ms`);
          await new Promise((resolve) => setTimeout(resolve, polling));
        }
      },
      // The viewport as a PNG, or a part of it ({ clip }).
      async screenshot({ clip } = {}) {
        const png = Buffer.from(await page.command('GET', '/screenshot'), 'base64');
        if (!clip) return png;
        return encodePng(crop(decodePng(png), clip));
      },
      // The window sized so that the page's viewport is width x height.
      async setViewport({ width, height, hasTouch = mode.touch }) {
        for (let attempt = 0; attempt < 3; ++attempt) {
          const inner = await page.evaluateRaw('return [innerWidth, innerHeight];');
          if (inner[0] === width && inner[1] === height) break;
          const outer = await page.command('GET', '/window/rect');
          await page.command('POST', '/window/rect', { width: outer.width + width - inner[0],
            height: outer.height + height - inner[1] });
        }
        mode = { viewport: { width, height }, touch: hasTouch };
      },
      viewport: () => mode.viewport,
      // A device's viewport and touch screen; its pixel ratio stays 1.
      async emulate(device) {
        await page.setViewport({ width: device.viewport.width, height: device.viewport.height,
          hasTouch: Boolean(device.viewport.hasTouch) });
      },
      // The page in front, as a tab in front is: every other page's window
      // is minimised, and so hidden, as the tabs behind it would be.
      async bringToFront() {
        for (const other of pages) {
          if (other !== page && !other.minimised) {
            other.minimised = await other.command('GET', '/window/rect');
            await other.command('POST', '/window/minimize', {});
          }
        }
        if (page.minimised) {
          const { width, height } = page.minimised;
          page.minimised = null;
          await page.command('POST', '/window/rect', { width, height });
        } else {
          await page.command('GET', '/window');
        }
      },
      async close() {
        if (closed) return;
        closed = true;
        pages.splice(pages.indexOf(page), 1);
        if (reporting === page) reporting = null;
        // Keys a failed test left held go with its page.
        await page.command('DELETE', '/actions').catch(() => {});
        if (pages.length === 0 && !spareWindow) {
          // The session's last window stays, blank, for the next page.
          await page.command('POST', '/url', { url: 'about:blank' }).catch(() => {});
          spareWindow = handle;
        } else {
          await page.command('DELETE', '/window').catch(() => {});
          if (current === handle) current = null;
          // MiniBrowser's tab bar goes with the last tab but one, and the
          // viewports left grow by its height: they are put back.
          for (const other of pages) {
            if (other.viewport() && !other.minimised) await other.setViewport(other.viewport());
          }
        }
      },
    };

    // Keys through WebDriver's key actions, held from down to up.
    page.keyboard = {
      async down(key) {
        await page.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
          actions: [{ type: 'keyDown', value: kKeys[key] || key }] }] });
      },
      async up(key) {
        await page.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
          actions: [{ type: 'keyUp', value: kKeys[key] || key }] }] });
      },
      async press(key, { delay = 0 } = {}) {
        await page.keyboard.down(key);
        if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
        await page.keyboard.up(key);
      },
      async type(text, { delay = 0 } = {}) {
        for (const key of text) await page.keyboard.press(key, { delay });
      },
    };
    page.mouse = {
      at: { x: 0, y: 0 },
      async pointer(actions) {
        await page.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
          parameters: { pointerType: 'mouse' }, actions }] });
      },
      async move(x, y) {
        page.mouse.at = { x: Math.round(x), y: Math.round(y) };
        await page.mouse.pointer([{ type: 'pointerMove', origin: 'viewport', ...page.mouse.at }]);
      },
      async down() { await page.mouse.pointer([{ type: 'pointerDown', button: 0 }]); },
      async up() { await page.mouse.pointer([{ type: 'pointerUp', button: 0 }]); },
      async click(x, y, { delay = 0 } = {}) {
        await page.mouse.move(x, y);
        await page.mouse.down();
        if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
        await page.mouse.up();
      },
    };
    // WebKit here sends no touch events of its own (no touch screen on the
    // display): the touches are made in the page, as a touch screen makes
    // them, the fingers numbered as puppeteer numbers them.
    let fingers = [];
    const touch = (type, changed, down) =>
      page.evaluateWith(touchInPage, [type, changed, down]);
    page.touchscreen = {
      async touchStart(x, y) {
        const finger = { id: fingers.length ? Math.max(...fingers.map((f) => f.id)) + 1 : 0, x, y };
        fingers.push(finger);
        await touch('touchstart', [finger], true);
        return { move: (x2, y2) => page.touchscreen.moveFinger(finger, x2, y2),
          end: () => page.touchscreen.endFinger(finger) };
      },
      async moveFinger(finger, x, y) {
        finger.x = x;
        finger.y = y;
        await touch('touchmove', [finger], true);
      },
      async endFinger(finger) {
        fingers = fingers.filter((f) => f !== finger);
        await touch('touchend', [finger], false);
      },
      async touchMove(x, y) {
        if (fingers.length) await page.touchscreen.moveFinger(fingers[0], x, y);
      },
      async touchEnd() {
        if (fingers.length) await page.touchscreen.endFinger(fingers[0]);
      },
      // A tap that the page lets through ends in the mouse events and the
      // click a touch screen's browser sends for it.
      async tap(x, y) {
        const finger = { id: fingers.length ? Math.max(...fingers.map((f) => f.id)) + 1 : 0, x, y };
        const started = await touch('touchstart', [finger], true);
        const ended = await touch('touchend', [finger], false);
        if (started || ended) return;
        await page.evaluateWith((px, py) => {
          const target = document.elementFromPoint(px, py);
          if (!target) return;
          for (const type of ['mousedown', 'mouseup', 'click']) {
            target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true,
              composed: true, clientX: px, clientY: py, button: 0, buttons: type === 'mousedown' ? 1 : 0,
              view: window }));
          }
        }, [x, y]);
      },
    };
    return page;
  }

  return browser;
}

module.exports = { launch, kKeys, touchDevice };
