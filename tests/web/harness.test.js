// The harness the page's tests and benchmark stand on, tried on the minimal
// emcc GL page (bench/web/reference_page.cpp) in the run's engine
// (GYRE_BROWSER): what it reads of a canvas and counts of frames must be what
// the page drew, what it hears of the page's errors must be what the page
// said, a script it puts before the page must run first, a phone must be a
// phone, its server must serve only the page, and nothing it starts may
// outlive the run, however the run ends.
'use strict';

const { test, before, after } = require('node:test');
const puppeteer = require('puppeteer-core');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness');
const fixtures = require('./fixtures');

const referenceDir = path.resolve(process.env.GYRE_WEB_REFERENCE ||
  path.join(__dirname, '../../build/web-reference'));

let browser;
before(async () => {
  ({ browser } = await h.launchBrowser());
});
after(async () => {
  await h.stopAll();
});

test('the canvas as read back shows the picture the page drew, and shown frames are counted',
  async (t) => {
    const server = await h.startServer(referenceDir, fixtures.flatPictures());
    t.after(() => server.stop());
    const { page, problems } = await h.openPage(browser, server.url);
    t.after(() => page.close());
    // After its title frame the page draws the busy screen: the fish, flat
    // orange, 64 x 32 with its bottom-left corner at (319, 50).
    const fish = fixtures.kColour['fish.bmp'];
    const image = await h.waitFor('the busy screen', async () => {
      const shot = await h.canvasPixels(page);
      const p = shot.at(330, 479 - 60);
      return p[0] === fish[0] && p[1] === fish[1] && p[2] === fish[2] ? shot : false;
    });
    assert.deepEqual(image.at(319, 479 - 50), fish);
    assert.deepEqual(image.at(382, 479 - 81), fish);
    assert.notDeepEqual(image.at(318, 479 - 50), fish);
    assert.notDeepEqual(image.at(319, 479 - 82), fish);
    const before = await page.evaluate(() => ({ ...window.__gyreMeter, at: performance.now() }));
    assert.ok(before.firstShownAt > 0 && before.firstShownAt <= before.at);
    await h.waitFor('ten more animation frames',
      () => page.evaluate((n) => window.__gyreMeter.frames >= n, before.frames + 10));
    const later = await page.evaluate(() => window.__gyreMeter);
    // The page draws in every animation frame, so every one shows a new picture.
    assert.ok(later.shown - before.shown >= later.frames - before.frames - 1,
      `${later.shown - before.shown} shown of ${later.frames - before.frames}`);
    assert.ok(later.clears > before.clears);
    assert.deepEqual(problems, []);
  });

test('the server serves the folder and its overrides, and nothing outside it', async (t) => {
  const server = await h.startServer(referenceDir, { 'gone.bmp': null, 'made.bmp': Buffer.from('BM') });
  t.after(() => server.stop());
  const cases = [
    ['index.html', 200, 'text/html'],
    ['reference_gl.wasm', 200, 'application/wasm'],
    ['made.bmp', 200, 'image/bmp'],
    ['gone.bmp', 404, 'text/plain'],
    // The page's packed names stand for the plain overrides.
    ['made.bmp.gz', 200, 'application/octet-stream'],
    ['gone.bmp.gz', 404, 'text/plain'],
    ['not-there.bmp', 404, 'text/plain'],
    ['..%2f..%2fpackage.json', 403, 'text/plain'],
  ];
  for (const [name, status, type] of cases) {
    const response = await fetch(server.url + name);
    assert.equal(response.status, status, name);
    assert.match(response.headers.get('content-type'), new RegExp(`^${type}`), name);
    await response.arrayBuffer();
  }
  const packed = await fetch(server.url + 'made.bmp.gz');
  assert.equal(zlib.gunzipSync(Buffer.from(await packed.arrayBuffer())).toString(), 'BM');
  assert.equal(server.url.startsWith('http://127.0.0.1:'), true);
});

test('a script given before the page runs ahead of the page\'s own, with its arguments, on ' +
  'every page the tab opens', async (t) => {
  const server = await h.startServer(referenceDir, fixtures.flatPictures());
  t.after(() => server.stop());
  const { page, problems } = await h.openPage(browser, null);
  t.after(() => page.close());
  await page.evaluateOnNewDocument((word) => {
    window.__early = { word, page: typeof window.Module };
  }, 'first');
  for (const load of [1, 2]) {
    if (load === 1) await page.goto(server.url, { waitUntil: 'load' });
    else await page.reload({ waitUntil: 'load' });
    const seen = await page.evaluate(() => ({ ...window.__early, now: typeof window.Module }));
    assert.deepEqual(seen, { word: 'first', page: 'undefined', now: 'object' }, `load ${load}`);
    // Loaded whole before the next load, which would cut its fetches short.
    await h.waitFor('the page\'s first frame', () => page.evaluate(() => window.__gyreMeter.clears > 0));
  }
  assert.equal(server.requests.get('index.html'), 2);
  assert.deepEqual(problems, []);
});

// A page that says something on its console, then fails: the test hears
// both, and only those.
const kTalkingPage = `<!doctype html><title>talk</title><link rel="icon" href="data:,"><script>
console.log('a plain line');
console.error('an error said');
setTimeout(() => { throw new Error('an error thrown'); }, 0);
setTimeout(() => { document.title = 'done'; }, 100);
</script>`;

test('the page\'s console errors and uncaught errors reach the test', async (t) => {
  const server = await h.startServer(referenceDir, { 'index.html': Buffer.from(kTalkingPage) });
  t.after(() => server.stop());
  const { page, problems, messages } = await h.openPage(browser, server.url);
  t.after(() => page.close());
  await h.waitFor('the page to have spoken', async () =>
    (await page.title()) === 'done' && problems.length >= 2);
  assert.ok(messages.includes('log: a plain line'), JSON.stringify(messages));
  assert.equal(problems.length, 2, JSON.stringify(problems));
  assert.ok(problems.includes('console error: an error said'), JSON.stringify(problems));
  assert.ok(problems.some((p) => /^page error: .*an error thrown/.test(p)), JSON.stringify(problems));
});

// Two boxes, one over the other, and a log of the touches and clicks on
// them.
const kTouchPage = `<!doctype html><link rel="icon" href="data:,">
<meta name="viewport" content="width=device-width, initial-scale=1">
<body style="margin: 0"><div id="a" style="height: 100px"></div><div id="b" style="height: 100px"></div>
<script>
window.log = [];
for (const type of ['touchstart', 'touchend', 'click']) {
  addEventListener(type, (e) => log.push([type, e.target.id, e.touches ? e.touches.length : -1]));
}
</script>`;

function touchScreen(page) {
  return page.evaluate(() => ({ width: innerWidth, height: innerHeight,
    touch: 'ontouchstart' in window && navigator.maxTouchPoints > 0,
    coarse: matchMedia('(pointer: coarse)').matches }));
}

test('a phone is a phone: its viewport, a touch screen the page is told of, several fingers ' +
  'at once and a tap that clicks', async (t) => {
  const server = await h.startServer(referenceDir, { 'index.html': Buffer.from(kTouchPage) });
  t.after(() => server.stop());
  const { page, problems } = await h.openPage(browser, server.url);
  t.after(() => page.close());
  assert.deepEqual(await touchScreen(page), { width: 1024, height: 1024, touch: false, coarse: false },
    'a desktop first');
  await page.emulate(puppeteer.KnownDevices['iPhone 13']);
  await page.goto(server.url, { waitUntil: 'load' });
  const phone = await touchScreen(page);
  // WebKit's window here is at least 447 px wide: its viewport is no narrower.
  const narrowest = h.engine() === 'webkit' ? 447 : 390;
  assert.deepEqual(phone, { width: narrowest, height: 844, touch: true, coarse: true });
  const first = await page.touchscreen.touchStart(50, 50);
  const second = await page.touchscreen.touchStart(50, 150);
  await second.end();
  await first.end();
  await (await page.$('#b')).tap();
  await h.waitFor('the tap\'s click', () => page.evaluate(() => window.log.some((e) => e[0] === 'click')));
  assert.deepEqual(await page.evaluate(() => window.log), [
    ['touchstart', 'a', 1], ['touchstart', 'b', 2], ['touchend', 'b', 1], ['touchend', 'a', 0],
    ['touchstart', 'b', 1], ['touchend', 'b', 0], ['click', 'b', -1],
  ]);
  assert.deepEqual(problems, []);
});

// A process that starts the server and a browser, says their ids, and,
// told to go on, ends the way its row says.
const kChild = `
const h = require(${JSON.stringify(path.join(__dirname, 'harness.js'))});
(async () => {
  const server = await h.startServer(${JSON.stringify(referenceDir)});
  const { browser } = await h.launchBrowser();
  console.log(JSON.stringify({ pid: browser.process().pid, url: server.url,
    display: h.displayPid() }));
  const ending = process.argv[1];
  process.stdin.on('data', () => {
    if (ending === 'throws') throw new Error('a test failed');
    if (ending === 'exits') process.exit(3);
  });
})();
`;

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return false;
  }
}

// The process group's members: the browser and everything it started.
function groupMembers(pid) {
  const members = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[2]) === pid && fields[0] !== 'Z') members.push(Number(entry));
    } catch (e) { /* gone meanwhile */ }
  }
  return members;
}

// A browser started through its launcher that dies with its parent
// (Firefox's and WebKit's always, Chromium's when GYRE_CHROMIUM names one)
// goes even when the run is killed outright, with no stop run at all.
const kDiesWithRun = h.engine() !== 'chromium' || Boolean(process.env.GYRE_CHROMIUM);

for (const [ending, signal] of [['throws', null], ['exits', null], ['waits', 'SIGTERM'],
  ['waits', 'SIGINT'], ['waits', 'SIGHUP'], ['waits', 'SIGKILL']]) {
  test(`a run that ${signal ? `gets ${signal}` : ending} leaves no browser, no display and no ` +
    'server behind', { skip: signal === 'SIGKILL' && !kDiesWithRun &&
      'Chromium here is not started through a launcher that dies with its parent' }, async () => {
    const child = spawn(process.execPath, ['-e', kChild, ending],
      { stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (data) => { out += data; });
    const ended = new Promise((resolve) => child.on('exit', (code, sig) => resolve({ code, sig })));
    const started = await h.waitFor('the child to start its browser',
      () => (out.includes('\n') ? JSON.parse(out.split('\n')[0]) : false), { timeoutMs: 60000 });
    assert.ok(alive(started.pid));
    assert.ok(groupMembers(started.pid).length > 1, 'a browser with processes of its own');
    assert.equal(started.display !== null, h.engine() !== 'chromium', 'a display where one is needed');
    if (signal) child.kill(signal);
    else child.stdin.write('go\n');
    const how = await ended;
    assert.ok(how.code !== 0, JSON.stringify(how));
    await h.waitFor('every process of the browser and the display to be gone',
      () => !alive(started.pid) && groupMembers(started.pid).length === 0 &&
        !(started.display && alive(started.display)), { timeoutMs: 10000 });
    await assert.rejects(fetch(started.url), 'the server is gone with its process');
  });
}
