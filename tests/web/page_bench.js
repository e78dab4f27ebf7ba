// The page's benchmark, beside the desktop's program benchmarks: the game's
// page against the minimal emcc GL page drawing the same busy screen, in
// headless Chromium on SwiftShader, in interleaved shuffled rounds.
//   load to first frame shown, game / minimal         (want <= 1.25)
//   shown frames a second on the busy screen          (want >= 50)
//   while the game steps                              (want 64 a second)
//   the page's files                                  (want < 3 MB)
//
//   node page_bench.js --page DIR --reference DIR [--busy DIR] [--rounds N] [--loads N]
// --loads: loads of each page to its first frame in a round (3), shuffled
// among the round's other measurements; the round takes each page's median.
// --busy: a folder with busy_frame_bench.js and .wasm, the game's busy
// screen built for the page; served in the page in place of the game.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const pageDir = path.resolve(option('page', path.join(__dirname, '../../build/web')));
const referenceDir = path.resolve(option('reference',
  path.join(__dirname, '../../build/web-reference')));
const busyDir = option('busy', null);
const rounds = Number(option('rounds', '5'));
const loads = Number(option('loads', '3'));
const kBusyPictures = ['titlescreen.bmp', 'bullet.bmp', 'fish.bmp', 'enemy_cancerbullet.bmp',
  'enemy_kraken.bmp', 'enemy_seastar.bmp', 'enemy_jellyfish.bmp', 'enemy_cancer.bmp'];
const kMostBytes = 3 * 1000 * 1000;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function spread(values) {
  return `median ${median(values).toFixed(3)} (spread ${Math.min(...values).toFixed(3)} to ` +
    `${Math.max(...values).toFixed(3)})`;
}

function shuffled(list) {
  const out = [...list];
  for (let i = out.length - 1; i > 0; --i) {
    const j = Math.floor(Math.random() * (i + 1));
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

// Every file the page needs, the zip of it aside.
function pageBytes() {
  let bytes = 0;
  for (const name of fs.readdirSync(pageDir)) {
    const file = path.join(pageDir, name);
    if (fs.statSync(file).isFile() && !name.endsWith('.zip')) bytes += fs.statSync(file).size;
  }
  return bytes;
}

// A fresh profile's worth of page: nothing cached from an earlier load.
async function freshPage(browser, url) {
  const context = await browser.createBrowserContext();
  const opened = await h.openPage(context, null);
  await opened.page.goto(url, { waitUntil: 'load' });
  opened.close = () => context.close();
  return opened;
}

// Milliseconds from the start of navigation to the first frame shown.
async function firstFrame(browser, url) {
  const opened = await freshPage(browser, url);
  try {
    return await h.waitFor('the first frame', () =>
      opened.page.evaluate(() => window.__gyreMeter.firstShownAt), { timeoutMs: 60000 });
  } finally {
    await opened.close();
  }
}

// Shown frames a second over `seconds`, once the page has drawn `after`
// frames; with the lines the page printed.
async function shownRate(browser, url, { after = 100, seconds = 3 } = {}) {
  const opened = await freshPage(browser, url);
  try {
    const meter = () => opened.page.evaluate(() =>
      ({ shown: window.__gyreMeter.shown, clears: window.__gyreMeter.clears, at: performance.now() }));
    await h.waitFor(`${after} frames drawn`, async () => (await meter()).clears >= after,
      { timeoutMs: 60000 });
    const start = await meter();
    const end = await h.waitFor(`${seconds} s of frames`, async () => {
      const now = await meter();
      return now.at - start.at >= seconds * 1000 ? now : false;
    }, { timeoutMs: seconds * 1000 + 30000, intervalMs: 100 });
    return { fps: (end.shown - start.shown) / ((end.at - start.at) / 1000),
      drawnFps: (end.clears - start.clears) / ((end.at - start.at) / 1000),
      messages: opened.messages, problems: opened.problems };
  } finally {
    await opened.close();
  }
}

async function main() {
  const verdicts = [];
  const verdict = (ok, line) => {
    verdicts.push(ok);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${line}`);
  };

  const bytes = pageBytes();
  verdict(bytes < kMostBytes, `the page's files: ${(bytes / 1e6).toFixed(2)} MB (want < 3)`);

  // The minimal page takes the game's pictures as they are; the game's page
  // carries them packed.
  const pictures = Object.fromEntries(kBusyPictures.map((name) =>
    [name, zlib.gunzipSync(fs.readFileSync(path.join(pageDir, `${name}.gz`)))]));
  const game = await h.startServer(pageDir);
  const reference = await h.startServer(referenceDir, pictures);
  const overrides = {};
  if (busyDir) {
    overrides['gyrelance.js'] = fs.readFileSync(path.join(busyDir, 'busy_frame_bench.js'));
    // The page fetches its program's code by its own name, before the
    // program's script can name it.
    const code = fs.readFileSync(path.join(busyDir, 'busy_frame_bench.wasm'));
    overrides['busy_frame_bench.wasm'] = code;
    overrides['gyrelance.wasm'] = code;
  }
  const busy = busyDir ? await h.startServer(pageDir, overrides) : null;
  const { browser } = await h.launchBrowser();

  const ratios = [];
  const firstGame = [];
  const firstReference = [];
  const fpsReference = [];
  const fpsGame = [];
  const drawnGame = [];
  for (let round = 1; round <= rounds; ++round) {
    // One load of a page is at the mercy of whatever else the machine does
    // just then: each page is loaded several times, the loads of both
    // interleaved, and each page's median is the round's figure.
    const jobs = ['fps_reference'];
    for (let load = 0; load < loads; ++load) jobs.push('first_game', 'first_reference');
    if (busy) jobs.push('fps_game');
    const result = { first_game: [], first_reference: [] };
    for (const job of shuffled(jobs)) {
      if (job === 'first_game') result[job].push(await firstFrame(browser, game.url));
      if (job === 'first_reference') result[job].push(await firstFrame(browser, reference.url));
      if (job === 'fps_reference') result[job] = (await shownRate(browser, reference.url)).fps;
      if (job === 'fps_game') {
        const run = await shownRate(browser, busy.url, { seconds: 2 });
        result[job] = run.fps;
        result.drawn_game = run.drawnFps;
      }
    }
    result.first_game = median(result.first_game);
    result.first_reference = median(result.first_reference);
    ratios.push(result.first_game / result.first_reference);
    firstGame.push(result.first_game);
    firstReference.push(result.first_reference);
    fpsReference.push(result.fps_reference);
    if (busy) {
      fpsGame.push(result.fps_game);
      drawnGame.push(result.drawn_game);
    }
    console.log(`round ${round}: first frame ${result.first_game.toFixed(0)} / ` +
      `${result.first_reference.toFixed(0)} ms, shown frames a second on the busy screen ` +
      `${busy ? result.fps_game.toFixed(1) : '-'} / ${result.fps_reference.toFixed(1)}` +
      (busy ? `, the game drew ${result.drawn_game.toFixed(1)}` : ''));
  }
  await h.stopAll();

  console.log(`\nover ${rounds} rounds, game / minimal within each round`);
  console.log(`  first frame, game ${spread(firstGame)} ms, minimal ${spread(firstReference)} ms`);
  verdict(median(ratios) <= 1.25, `load to first frame: ratio ${spread(ratios)} (want <= 1.25)`);
  console.log(`  the minimal page shows ${spread(fpsReference)} frames a second`);
  if (busy) {
    verdict(median(fpsGame) >= 50,
      `busy screen: ${spread(fpsGame)} shown frames a second (want >= 50)`);
    // Each frame drawn takes at most one step: 64 drawn a second or more
    // let the game step at its 64 a second.
    verdict(median(drawnGame) >= 63,
      `busy screen: the game drew ${spread(drawnGame)} frames a second (want >= 63)`);
  } else {
    console.log('  (no --busy build: the game\'s busy screen not measured)');
  }
  return verdicts.every(Boolean) ? 0 : 1;
}

main().then((status) => process.exit(status), async (error) => {
  console.error(error);
  await h.stopAll();
  process.exit(2);
});
