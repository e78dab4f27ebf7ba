// The harness the page's tests and benchmark stand on, tried on the minimal
// emcc GL page (bench/web/reference_page.cpp): what it reads of a canvas and counts of frames
// must be what the page drew, its server must serve only the page, and
// nothing it starts may outlive the run, however the run ends.
'use strict';

const { test, before, after } = require('node:test');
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

// A process that starts the server and a browser, says their ids, and,
// told to go on, ends the way its row says.
const kChild = `
const h = require(${JSON.stringify(path.join(__dirname, 'harness.js'))});
(async () => {
  const server = await h.startServer(${JSON.stringify(referenceDir)});
  const { browser } = await h.launchBrowser();
  console.log(JSON.stringify({ pid: browser.process().pid, url: server.url }));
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

for (const [ending, signal] of [['throws', null], ['exits', null], ['waits', 'SIGTERM'],
  ['waits', 'SIGINT'], ['waits', 'SIGHUP']]) {
  test(`a run that ${signal ? `gets ${signal}` : ending} leaves no browser and no server behind`,
    async () => {
      const child = spawn(process.execPath, ['-e', kChild, ending],
        { stdio: ['pipe', 'pipe', 'pipe'] });
      let out = '';
      child.stdout.on('data', (data) => { out += data; });
      const ended = new Promise((resolve) => child.on('exit', (code, sig) => resolve({ code, sig })));
      const started = await h.waitFor('the child to start its browser',
        () => (out.includes('\n') ? JSON.parse(out.split('\n')[0]) : false), { timeoutMs: 60000 });
      assert.ok(alive(started.pid));
      assert.ok(groupMembers(started.pid).length > 1, 'a browser with processes of its own');
      if (signal) child.kill(signal);
      else child.stdin.write('go\n');
      const how = await ended;
      assert.notEqual(how.code, 0, JSON.stringify(how));
      await h.waitFor('every process of the browser to be gone',
        () => !alive(started.pid) && groupMembers(started.pid).length === 0, { timeoutMs: 10000 });
      await assert.rejects(fetch(started.url), 'the server is gone with its process');
    });
}
