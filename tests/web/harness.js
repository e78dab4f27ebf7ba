// What the browser tests and the page benchmark share: a private HTTP server
// on 127.0.0.1, a browser of the engine GYRE_BROWSER names (chromium, the
// default: headless on SwiftShader; firefox: headed on a private Xvfb, over
// WebDriver BiDi; webkit: MiniBrowser on a private Xvfb, over WebDriver
// through ./webkit.js), each driven through puppeteer-core's operations, and
// the probes a test reads the page with. Whatever starts here is stopped
// again however the run ends: normally, by a failed test, by a signal or by
// the watchdog.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawn } = require('node:child_process');
const puppeteer = require('puppeteer-core');
const webkit = require('./webkit');

// The engine the tests run in, from GYRE_BROWSER.
const kEngines = ['chromium', 'firefox', 'webkit'];
function engine() {
  const name = (process.env.GYRE_BROWSER || 'chromium').toLowerCase();
  if (!kEngines.includes(name)) {
    throw new Error(`GYRE_BROWSER=${process.env.GYRE_BROWSER}: the engines are ${kEngines.join(', ')}`);
  }
  return name;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.gif': 'image/gif',
  '.wav': 'audio/wav',
  '.json': 'application/json',
  '.data': 'application/octet-stream',
};

// Everything started here, stopped by stopAll() and on the way out.
const running = new Set();

async function stopAll() {
  const stops = [...running].map((stop) => stop().catch(() => {}));
  running.clear();
  await Promise.all(stops);
}

let exitHooked = false;
function hookExit() {
  if (exitHooked) return;
  exitHooked = true;
  // A synchronous last resort: the browser's whole process group is killed
  // even when the event loop can no longer run the orderly stops.
  process.on('exit', () => {
    for (const [pid, userDataDir] of browserPids) {
      killGroup(pid);
      if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  });
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(signal, () => {
      stopAll().finally(() => process.exit(128 + os.constants.signals[signal]));
    });
  }
}
// Each running browser's (and display's) process id, with its profile folder.
const browserPids = new Map();

// A browser leads a process group of its own (puppeteer and ./webkit.js
// start it detached): its renderers and helpers go with it.
function killGroup(pid) {
  for (const target of [-pid, pid]) {
    try { process.kill(target, 'SIGKILL'); } catch (e) { /* gone already */ }
  }
}

// The folder's files over HTTP on 127.0.0.1 at a port the system picks.
// overrides maps a file name to the bytes to serve in its place, or to null
// for a file that is not there. Requests are counted by name.
async function startServer(root, overrides = {}) {
  hookExit();
  const requests = new Map();
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname).replace(/^\/+/, '');
    if (name === '' || name.endsWith('/')) name += 'index.html';
    requests.set(name, (requests.get(name) || 0) + 1);
    const type = kTypes[path.extname(name).toLowerCase()] || 'application/octet-stream';
    const send = (status, body) => {
      response.writeHead(status, { 'Content-Type': status === 200 ? type : 'text/plain',
        'Cache-Control': 'no-store' });
      response.end(body);
    };
    // The page fetches its pictures and sounds gzip-compressed: an override
    // of the plain name stands for the packed one too, unless the packed
    // name has one of its own.
    const has = (key) => Object.prototype.hasOwnProperty.call(overrides, key);
    const plain = name.replace(/\.gz$/, '');
    const packed = !has(name) && plain !== name && has(plain);
    if (packed || has(name)) {
      const bytes = overrides[packed ? plain : name];
      if (bytes === null) send(404, 'not found');
      else send(200, packed ? zlib.gzipSync(bytes) : bytes);
      return;
    }
    const file = path.resolve(root, name);
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      send(403, 'outside the page');
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) send(404, 'not found');
      else send(200, bytes);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  // Keep-alive connections would hold close() open past the test.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const stop = () => new Promise((resolve) => {
    for (const socket of sockets) socket.destroy();
    server.close(() => resolve());
  });
  running.add(stop);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    stop: async () => { running.delete(stop); await stop(); },
  };
}

// Chromium from GYRE_CHROMIUM, or the first of the usual names on PATH.
function findChromium() {
  if (process.env.GYRE_CHROMIUM) return process.env.GYRE_CHROMIUM;
  const names = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* not here */ }
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set GYRE_CHROMIUM');
}

// A private X server for the engines that need a display (Firefox and
// WebKit draw WebGL only headed), one for the whole run, started on first
// need and stopped with everything else; it dies with this process even when
// this process is killed outright.
let display = null;
async function privateDisplay() {
  if (display) return display.name;
  const xvfb = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'Xvfb', '-displayfd', '3',
    '-screen', '0', '1600x1400x24', '-nolisten', 'tcp', '-noreset'],
  { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const exited = new Promise((resolve) => xvfb.on('exit', resolve));
  let said = '';
  xvfb.stdio[3].on('data', (data) => { said += data; });
  browserPids.set(xvfb.pid, null);
  const stop = async () => {
    browserPids.delete(xvfb.pid);
    display = null;
    try { xvfb.kill('SIGTERM'); } catch (e) { /* gone already */ }
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
  };
  running.add(stop);
  await waitFor('Xvfb to give its display', async () => said.includes('\n') ||
    xvfb.exitCode !== null, { timeoutMs: 30000, intervalMs: 20 });
  if (!said.includes('\n')) throw new Error(`Xvfb did not start (exit ${xvfb.exitCode})`);
  display = { name: `:${said.trim()}`, pid: xvfb.pid, stop };
  return display.name;
}

// The private display's process id, while there is one.
function displayPid() {
  return display ? display.pid : null;
}

// A private PulseAudio with a null sink, for Firefox, which plays no Web
// Audio where it finds no sound server (its AudioContext stays suspended):
// one for the whole run, started on first need, stopped with everything
// else and dying with this process. Gives the address for PULSE_SERVER.
let soundServer = null;
async function privateSoundServer() {
  if (soundServer) return soundServer.address;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gyre-pulse-'));
  const socket = path.join(folder, 'native');
  const pulse = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'pulseaudio', '-n',
    '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '--disable-shm=yes',
    '-L', 'module-null-sink sink_name=gyre rate=44100',
    '-L', `module-native-protocol-unix socket=${socket}`],
  { stdio: 'ignore', env: { ...process.env, PULSE_RUNTIME_PATH: folder, PULSE_STATE_PATH: folder } });
  const exited = new Promise((resolve) => pulse.on('exit', resolve));
  browserPids.set(pulse.pid, folder);
  const stop = async () => {
    browserPids.delete(pulse.pid);
    soundServer = null;
    try { pulse.kill('SIGTERM'); } catch (e) { /* gone already */ }
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    fs.rmSync(folder, { recursive: true, force: true });
  };
  running.add(stop);
  await waitFor('PulseAudio to take connections', async () => fs.existsSync(socket) ||
    pulse.exitCode !== null, { timeoutMs: 30000, intervalMs: 20 });
  if (!fs.existsSync(socket)) throw new Error(`PulseAudio did not start (exit ${pulse.exitCode})`);
  soundServer = { address: `unix:${socket}`, stop };
  return soundServer.address;
}

// Keeps the browser's process group (and profile folder) for the last
// resort on the way out, and gives the stop the harness runs.
function keepBrowser(pid, userDataDir, close) {
  if (pid) browserPids.set(pid, userDataDir);
  const stop = async () => {
    try {
      await Promise.race([close(), new Promise((r) => setTimeout(r, 5000))]);
    } finally {
      if (pid) {
        killGroup(pid);
        browserPids.delete(pid);
      }
      if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  };
  running.add(stop);
  return { stop, done: async () => { running.delete(stop); await stop(); } };
}

// Headless Chromium drawing WebGL on SwiftShader; sound may start without a
// gesture. The sandbox needs an unprivileged user, so it is left out only
// when the tests run as root.
async function launchChromium({ webgl }) {
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  if (!webgl) args.push('--disable-webgl');
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'gyre-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir,
    defaultViewport: { width: 1024, height: 1024 },
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
    protocolTimeout: 60000,
  });
  const kept = keepBrowser(browser.process() && browser.process().pid, userDataDir,
    () => browser.close());
  return { browser, stop: kept.done };
}

// Firefox from GYRE_FIREFOX or firefox-esr on the PATH, headed on the
// private display (headless Firefox gets no WebGL here), driven over
// WebDriver BiDi; started through ./firefox.sh, so that it dies with this
// process. Sound may start without a gesture, and plays into the private
// sound server's null sink.
async function launchFirefox({ webgl }) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'gyre-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: path.join(__dirname, 'firefox.sh'),
    headless: false,
    userDataDir,
    defaultViewport: { width: 1024, height: 1024 },
    env: { ...process.env, DISPLAY: await privateDisplay(),
      PULSE_SERVER: await privateSoundServer() },
    extraPrefsFirefox: {
      'webgl.disabled': !webgl,
      'media.autoplay.default': 0,
      'media.autoplay.blocking_policy': 0,
    },
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
    protocolTimeout: 60000,
  });
  const kept = keepBrowser(browser.process() && browser.process().pid, userDataDir,
    () => browser.close());
  return { browser, stop: kept.done };
}

// WebKit's MiniBrowser under WebKitWebDriver on the private display.
async function launchWebKit({ webgl }) {
  let kept = null;
  const browser = await webkit.launch({
    display: await privateDisplay(),
    webgl,
    decodePng,
    encodePng,
    register: (stop, pid) => {
      kept = keepBrowser(pid, null, stop);
      return { stop: kept.done };
    },
  });
  return { browser, stop: kept.done };
}

// A browser of the run's engine (engine(), or { engine } to choose), with a
// 1024 x 1024 viewport. { webgl: false } gives one without WebGL, as a GPU
// it blocks leaves it.
async function launchBrowser({ webgl = true, engine: name = engine() } = {}) {
  hookExit();
  const launch = { firefox: launchFirefox, webkit: launchWebKit }[name] || launchChromium;
  const launched = await launch({ webgl });
  launched.browser.__gyreEngine = name;
  return launched;
}

// Runs before any of the page's own scripts: counts the frames the page
// draws into its WebGL context (one clear each) and which animation frames
// show a new picture - the browser presents the canvas once per animation
// frame, so a frame is shown when something was drawn since the one before -
// and keeps the last texts drawn with a 2D canvas's fillText. While
// marking (startMarking), a pixel in the page's top-left corner shows, in
// its red and green, the number of the game's frame the canvas shows beside
// it; marks[n - 1] is the time frame n began to be drawn. Without
// watchFrames, only the frames drawn and the texts are kept.
function frameMeter(watchFrames = true) {
  const meter = { clears: 0, drawnSinceFrame: false, frames: 0, shown: 0,
    firstShownAt: null, lastClearAt: null, texts: [], marker: null, marks: [] };
  window.__gyreMeter = meter;
  const original = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = original.call(this, kind, ...rest);
    if (context && /webgl/.test(kind) && !context.__gyreMetered) {
      context.__gyreMetered = true;
      const clear = context.clear.bind(context);
      context.clear = (mask) => {
        meter.clears += 1;
        meter.lastClearAt = performance.now();
        meter.drawnSinceFrame = true;
        return clear(mask);
      };
      for (const call of ['drawArrays', 'drawElements']) {
        const draw = context[call].bind(context);
        context[call] = (...args) => {
          meter.drawnSinceFrame = true;
          return draw(...args);
        };
      }
    }
    return context;
  };
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  // The browser's own, for drawing texts to compare with the page's.
  meter.fillText = fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
    meter.texts.push({ text: String(text), x, y, font: this.font, textAlign: this.textAlign,
      textBaseline: this.textBaseline, fillStyle: String(this.fillStyle),
      width: this.canvas.width, height: this.canvas.height });
    if (meter.texts.length > 50) meter.texts.shift();
    return fillText.call(this, text, x, y, ...rest);
  };
  const tick = () => {
    meter.frames += 1;
    if (meter.drawnSinceFrame) {
      meter.shown += 1;
      meter.drawnSinceFrame = false;
      if (meter.firstShownAt === null) meter.firstShownAt = performance.now();
      if (meter.marker) {
        meter.marks.push(meter.lastClearAt);
        const n = meter.marks.length;
        meter.marker.style.backgroundColor = `rgb(${n & 255}, ${(n >> 8) & 255}, 0)`;
      }
    }
    requestAnimationFrame(tick);
  };
  // Without it the browser has no animation frames of the meter's to run,
  // only the page's own.
  if (watchFrames) requestAnimationFrame(tick);
}

// Puppeteer's key names as Firefox over WebDriver BiDi takes them: Space as
// the key's value.
const kFirefoxKeys = { Space: ' ' };

// A page with the meter in it, every console message, page error and failed
// request of it collected; { watchFrames: false } for a meter that runs no
// animation frames of its own, as when the page's own cost is measured.
async function openPage(browser, url, { watchFrames = true } = {}) {
  const page = await browser.newPage();
  page.__gyreEngine = engineOf(browser);
  if (page.__gyreEngine === 'firefox') {
    const keyboard = page.keyboard;
    for (const call of ['down', 'up', 'press']) {
      const original = keyboard[call].bind(keyboard);
      keyboard[call] = (key, ...rest) => original(kFirefoxKeys[key] || key, ...rest);
    }
    // Firefox's touch emulation sends touches but tells the page of no
    // touch screen: from the next page on, the page is told of one.
    let toldOfTouch = false;
    const tellOfTouch = async (viewport) => {
      if (!viewport || !viewport.hasTouch || toldOfTouch) return;
      toldOfTouch = true;
      await page.evaluateOnNewDocument(webkit.touchDevice, 5);
    };
    const setViewport = page.setViewport.bind(page);
    page.setViewport = async (viewport) => {
      await setViewport(viewport);
      await tellOfTouch(viewport);
    };
    const emulate = page.emulate.bind(page);
    page.emulate = async (device) => {
      await emulate(device);
      await tellOfTouch(device.viewport);
    };
  }
  const problems = [];
  const messages = [];
  page.on('console', (message) => {
    messages.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(frameMeter, watchFrames);
  if (url) await page.goto(url, { waitUntil: 'load' });
  return { page, problems, messages };
}

// The engine a browser (or a context of one) belongs to.
function engineOf(browser) {
  const owner = typeof browser.browser === 'function' ? browser.browser() : browser;
  return owner.__gyreEngine || 'chromium';
}

const kNavigatedAway = new RegExp(['Execution context was destroyed',
  'Cannot find context with specified id', 'Inspected target navigated or closed'].join('|'));

// Polls check() (async, returning a truthy value when done) every interval
// ms until it is done or timeoutMs have passed; the last value seen is in
// the error.
async function waitFor(what, check, { timeoutMs = 20000, intervalMs = 50 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await check();
    } catch (error) {
      // A page that reloads (the end overlay's button) takes the check's
      // context with it: the new page is looked at on the next try.
      if (!kNavigatedAway.test(String(error && error.message))) throw error;
      last = undefined;
    }
    if (last) return last;
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}` +
        (last === undefined ? '' : ` (last seen: ${JSON.stringify(last)})`));
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}

// An 8-bit RGB or RGBA PNG without interlace, as Chromium's screenshots
// are, into RGBA pixels, top row first.
function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colourType = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6)) {
        throw new Error('a PNG of a kind the screenshots never are');
      }
      channels = colourType === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = value & 255;
    }
  }
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < width * height; ++i, j += channels) {
    data[i * 4] = rows[j];
    data[i * 4 + 1] = rows[j + 1];
    data[i * 4 + 2] = rows[j + 2];
    data[i * 4 + 3] = channels === 4 ? rows[j + 3] : 255;
  }
  return { width, height, data };
}

// PNG's CRC-32 of the bytes.
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// RGBA pixels ({ width, height, data }, top row first) as a PNG.
function encodePng({ width, height, data }) {
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    data.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// The canvas as the player sees it, from a screenshot of its element: RGBA,
// top row first, with at(x, y) and the playfield's own y (0 at the bottom).
// A canvas shown at another size than its own (a phone's screen, full
// screen) is read back at its own: at(x, y) gives the screen's pixel at the
// middle of the canvas pixel (x, y).
async function canvasPixels(page, selector = '#canvas') {
  const element = await page.$(selector);
  if (!element) throw new Error(`no ${selector} on the page`);
  const own = await element.evaluate((canvas) => ({ width: canvas.width, height: canvas.height }));
  // Within the viewport, so that no change of the page's metrics disturbs a
  // screencast running meanwhile.
  const shot = decodePng(Buffer.from(await element.screenshot({ type: 'png',
    captureBeyondViewport: false })));
  const image = shot.width === own.width && shot.height === own.height ? shot
    : { width: own.width, height: own.height, shot };
  image.at = (x, y) => {
    const sx = Math.min(shot.width - 1, Math.floor((x + 0.5) * shot.width / image.width));
    const sy = Math.min(shot.height - 1, Math.floor((y + 0.5) * shot.height / image.height));
    const i = (sy * shot.width + sx) * 4;
    return [shot.data[i], shot.data[i + 1], shot.data[i + 2]];
  };
  return image;
}

// Starts the meter's frame marks: a 2 x 2 pixel box in the page's top-left
// corner, above everything, shows the number of the game's frame on screen.
async function startMarking(page) {
  await page.evaluate(() => {
    const marker = document.createElement('div');
    marker.style.cssText = 'position: fixed; left: 0; top: 0; width: 2px; height: 2px; ' +
      'z-index: 2147483647; background: rgb(0, 0, 0)';
    document.body.appendChild(marker);
    window.__gyreMeter.marks = [];
    window.__gyreMeter.marker = marker;
  });
}

// The page's screen as the browser composites it, frame by frame, until
// done(frames) says enough or timeoutMs pass; frames come only when the
// picture changes, and only every nth of those. Each frame: its pixels (RGBA, top row first, with at(x,
// y)) and, while marking, the number of the game's frame on it.
async function recordScreencast(page, done, { timeoutMs = 20000, everyNthFrame = 1 } = {}) {
  const frames = [];
  // A screencast's frame is decoded when the test first reads it, not as it
  // comes: a busy machine decoding every frame at once fell behind the
  // screencast, and the test's own calls to the page waited behind the
  // frames. Screenshots taken one after another are decoded at once, which
  // spaces them: taken back to back, Firefox's page stopped drawing after
  // some 5 s, three runs in three.
  const take = (png, eager) => {
    let image = null;
    const decoded = () => {
      if (!image) {
        image = decodePng(png);
        image.at = (x, y) => {
          const i = (y * image.width + x) * 4;
          return [image.data[i], image.data[i + 1], image.data[i + 2]];
        };
      }
      return image;
    };
    if (eager) decoded();
    frames.push({
      get image() { return decoded(); },
      get mark() {
        const [red, green] = decoded().at(0, 0);
        return red + 256 * green;
      },
    });
  };
  if (page.__gyreEngine !== 'chromium') {
    // Firefox and WebKit have no screencast: the viewport's screenshots, one
    // after another, as fast as they come (some 85 ms each in Firefox).
    await waitFor('the screenshots to hold what the test needs', async () => {
      take(Buffer.from(await page.screenshot({ type: 'png' })), true);
      return done(frames);
    }, { timeoutMs, intervalMs: 0 });
    return frames;
  }
  const cdp = await page.createCDPSession();
  cdp.on('Page.screencastFrame', (event) => {
    take(Buffer.from(event.data, 'base64'));
    cdp.send('Page.screencastFrameAck', { sessionId: event.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame });
  try {
    await waitFor('the screencast to hold what the test needs', () => done(frames),
      { timeoutMs, intervalMs: 100 });
  } finally {
    await cdp.send('Page.stopScreencast').catch(() => {});
    await cdp.detach().catch(() => {});
  }
  return frames;
}

// Hides the page as another tab in front of it does; the function returned
// shows it again.
async function hidePage(page) {
  const other = await page.browser().newPage();
  await other.bringToFront();
  return async () => {
    await page.bringToFront();
    await other.close();
  };
}

// The CPU time (user and system, seconds) the browser's processes have used
// so far, from /proc: the browser and every process under it.
function cpuSeconds(browser) {
  const pid = browser.process().pid;
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The fields after the command's name, which may hold spaces.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]) });
    } catch (e) { /* gone meanwhile */ }
  }
  const tree = [pid];
  let ticks = 0;
  for (let i = 0; i < tree.length; ++i) {
    ticks += stats.has(tree[i]) ? stats.get(tree[i]).ticks : 0;
    for (const [child, { parent }] of stats) if (parent === tree[i]) tree.push(child);
  }
  return ticks / 100; // USER_HZ on Linux
}

// The page as a phone shows it (iPhone 13: 390 x 844 with touch events),
// upright or on its side.
async function emulatePhone(page, { landscape = false } = {}) {
  await page.emulate(puppeteer.KnownDevices[landscape ? 'iPhone 13 landscape' : 'iPhone 13']);
}

// A finger put down at (x, y) of the viewport, held until its up().
async function touchDown(page, x, y) {
  const touch = await page.touchscreen.touchStart(x, y);
  return { up: () => touch.end() };
}

module.exports = {
  hidePage, cpuSeconds, emulatePhone, touchDown,
  startMarking, recordScreencast,
  startServer, launchBrowser, openPage, waitFor, canvasPixels, decodePng, encodePng, stopAll,
  findChromium, engine, engineOf, privateDisplay, displayPid,
};
