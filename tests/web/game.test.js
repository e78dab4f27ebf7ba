// The game's page in headless Chromium, played as a player would: keys into
// the canvas, the canvas read back from screenshots. Most tests serve flat
// fixture pictures in place of the game's own, so that every sprite and
// screen shows as one colour of its own.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness');
const fixtures = require('./fixtures');

const pageDir = path.resolve(process.env.GYRE_WEB_PAGE || path.join(__dirname, '../../build/web'));
// The caption as the shell's C++ includes it: one quoted string.
const kCaption = JSON.parse(
  fs.readFileSync(path.join(__dirname, '../../shell/window_title.txt'), 'utf8'));
const kLabelYellow = (p) => p[0] > 150 && p[1] > 150 && p[2] < 120;

let browser;
before(async () => {
  ({ browser } = await h.launchBrowser());
});
after(async () => {
  await h.stopAll();
});

function near(p, colour, tolerance = 3) {
  return Math.abs(p[0] - colour[0]) <= tolerance && Math.abs(p[1] - colour[1]) <= tolerance &&
    Math.abs(p[2] - colour[2]) <= tolerance;
}

// The clear colour, 0.3 of full blue, rounds either way.
function isClear(p) {
  return p[0] === 0 && p[1] === 0 && (p[2] === 76 || p[2] === 77);
}

// The bounding box (screen rows, top first) of the colour's pixels in the
// image, or null.
function bounds(image, colour) {
  let box = null;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (!near(image.at(x, y), colour)) continue;
      if (!box) box = { left: x, right: x, top: y, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return box;
}

function count(image, colour) {
  let n = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) n += near(image.at(x, y), colour) ? 1 : 0;
  }
  return n;
}

// The game on its page, served with the given pictures. prepare(page), when
// given, runs before the page loads (a phone's emulation, a script of the
// test's own); watchFrames as h.openPage has it.
async function openGame(t, overrides = fixtures.flatPictures(),
  { prepare = null, watchFrames = true } = {}) {
  const server = await h.startServer(pageDir, overrides);
  const game = await h.openPage(browser, null, { watchFrames });
  t.after(async () => {
    await game.page.close().catch(() => {});
    await server.stop();
  });
  if (prepare) await prepare(game.page);
  await game.page.goto(server.url, { waitUntil: 'load' });
  game.server = server;
  return game;
}

async function onTitle(game) {
  await h.waitFor('the title screen', async () => {
    const image = await h.canvasPixels(game.page);
    return near(image.at(320, 240), fixtures.kColour['titlescreen.bmp']) && isClear(image.at(4, 240));
  }, { timeoutMs: 60000 });
  // Keys go to the canvas once it has the focus.
  await game.page.click('#canvas');
}

// The number of frames the game has drawn so far.
function framesDrawn(page) {
  return page.evaluate(() => window.__gyreMeter.clears);
}

// The number of frames the game has run so far, drawn or not: a still
// screen is not drawn again.
function framesRun(page) {
  return page.evaluate(() => (window.Module && window.Module.framesRun) || 0);
}

// A key held down for at least two of the game's frames, then let go; then
// waits until outcome() (a screenshot check) holds.
async function press(page, key, outcome, what) {
  await page.keyboard.down(key);
  const start = await framesRun(page);
  await h.waitFor(`two frames with ${key} down`, async () => (await framesRun(page)) >= start + 2);
  await page.keyboard.up(key);
  if (outcome) await h.waitFor(what || `the outcome of ${key}`, outcome, { timeoutMs: 30000 });
}

async function screenShows(page, picture) {
  const image = await h.canvasPixels(page);
  return near(image.at(320, 240), fixtures.kColour[picture]) && isClear(image.at(4, 470));
}

// The ring's points are smoothed: a playfield shown larger or smaller than
// its own size blends them with the clear colour around.
const isRingBlue = (p) => p[0] < 60 && p[1] < 60 && p[2] > 110;

async function playShows(page) {
  const image = await h.canvasPixels(page);
  let ring = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) ring += isRingBlue(image.at(x, y)) ? 1 : 0;
  }
  return ring > 300 && count(image, fixtures.kColour['fish.bmp']) > 500;
}

async function startPlay(game, key = 'Space') {
  await press(game.page, key, () => playShows(game.page), 'the playing screen');
}

// The fish's box once it has come to rest: the same box on three
// screenshots in a row.
async function restingFish(page) {
  let last = null;
  let same = 0;
  return h.waitFor('the fish to come to rest', async () => {
    const box = bounds(await h.canvasPixels(page), fixtures.kColour['fish.bmp']);
    same = box && last && JSON.stringify(box) === JSON.stringify(last) ? same + 1 : 0;
    last = box;
    return same >= 2 ? box : false;
  });
}

// The orbit points as the rules compute them: 3.14 for pi, the radius in
// single precision, truncated.
function orbitPoint(ring, degree) {
  const a = (2 * degree) * 3.14 / 360.0;
  const scaled = Math.fround(Math.fround(1 - Math.fround(ring / 50)) * 190);
  const radius = Math.trunc(scaled);
  return { x: Math.trunc(Math.cos(a) * radius + 320), y: Math.trunc(Math.sin(a) * radius + 240) };
}

// The orbit positions (whole tens of degrees, where the fish can stand)
// whose point puts the fish's box where it shows.
function orbitsAt(box) {
  const found = [];
  for (let ring = 0; ring < 50; ++ring) {
    for (let degree = 0; degree < 360; degree += 10) {
      const p = orbitPoint(ring, degree);
      // The box's bottom row on screen is the playfield's row y.
      if (Math.abs(p.x - box.left) <= 1 && Math.abs(479 - p.y - box.bottom) <= 1) {
        found.push({ ring, degree });
      }
    }
  }
  return found;
}

test('the title is drawn from the page\'s own pictures, under the game\'s caption', async (t) => {
  const game = await openGame(t, {});
  const title = fixtures.readBmp24(
    zlib.gunzipSync(fs.readFileSync(path.join(pageDir, 'titlescreen.bmp.gz'))));
  let image;
  let matching = 0;
  // The 512 x 512 picture stands centred on the bottom of the playfield; its
  // black is see-through, so the clear colour shows there.
  await h.waitFor('the title picture on the canvas', async () => {
    image = await h.canvasPixels(game.page);
    matching = 0;
    for (let row = 0; row < 480; row += 3) {
      for (let x = 64; x < 576; x += 3) {
        const expected = title.at(x - 64, 479 - row);
        const shown = image.at(x, row);
        const black = expected[0] === 0 && expected[1] === 0 && expected[2] === 0;
        matching += (black ? isClear(shown) : near(shown, expected, 8)) ? 1 : 0;
      }
    }
    return matching > 0.97 * 160 * 171;
  }, { timeoutMs: 60000 }).catch((error) => {
    throw new Error(`${error.message}; ${matching} of ${160 * 171} sampled pixels match`);
  });
  for (const row of [0, 240, 479]) {
    assert.ok(isClear(image.at(10, row)) && isClear(image.at(630, row)),
      `the clear colour either side of the picture, row ${row}`);
  }
  assert.equal(await game.page.title(), kCaption);
  assert.equal(image.width, 640);
  assert.equal(image.height, 480);
});

test('Space starts play; Down and Up move the fish between orbits, Right and Left around them',
  async (t) => {
    const game = await openGame(t);
    await onTitle(game);
    await startPlay(game);
    const page = game.page;

    // A game begins at the bottom of the outer orbit.
    let box = await restingFish(page);
    assert.equal(box.right - box.left + 1, 64);
    assert.equal(box.bottom - box.top + 1, 32);
    assert.deepEqual(orbitsAt(box), [{ ring: 0, degree: 270 }], JSON.stringify(box));

    // Each move ends on a point of the orbit table, where the desktop's
    // fish would stand: [key, what the move must do].
    const moves = [
      ['ArrowDown', (from, to) => to.ring > from.ring && to.degree === from.degree],
      ['ArrowRight', (from, to) => to.ring === from.ring && to.degree > from.degree],
      ['ArrowUp', (from, to) => to.ring < from.ring && to.degree === from.degree],
      ['ArrowLeft', (from, to) => to.ring === from.ring && to.degree < from.degree],
    ];
    let at = { ring: 0, degree: 270 };
    for (const [key, moved] of moves) {
      const before = box;
      await press(page, key, async () => {
        const now = bounds(await h.canvasPixels(page), fixtures.kColour['fish.bmp']);
        return now && (now.left !== before.left || now.top !== before.top);
      }, `the fish to move on ${key}`);
      box = await restingFish(page);
      const places = orbitsAt(box);
      assert.equal(places.length, 1, `${key}: the fish at ${JSON.stringify(box)} stands on ` +
        `${JSON.stringify(places)}`);
      assert.ok(moved(at, places[0]), `${key}: from ${JSON.stringify(at)} to ` +
        `${JSON.stringify(places[0])}`);
      at = places[0];
    }
  });

// The left edges of the shots' boxes on one screen, in the fish's rows,
// left to right.
function shotEdges(image, top, bottom) {
  const bullet = fixtures.kColour['bullet.bmp'];
  const edges = [];
  let inside = false;
  for (let x = 0; x < image.width; ++x) {
    const row = Math.round((top + bottom) / 2);
    const here = near(image.at(x, row), bullet);
    if (here && !inside) edges.push(x);
    inside = here;
  }
  return edges;
}

// The shots' flights in frames sorted by time: each left edge joined to the
// shot that was a little to its left in the frame before. Shots fly 260 px
// apart, so one never takes another's place.
function shotTracks(samples) {
  const tracks = [];
  let open = [];
  for (const { time, edges } of samples) {
    const next = [];
    for (const x of edges) {
      const track = open.find((t) => x >= t.points[t.points.length - 1].x &&
        x - t.points[t.points.length - 1].x <= 160 && !next.includes(t));
      if (track) {
        track.points.push({ time, x });
        next.push(track);
      } else {
        const fresh = { points: [{ time, x }] };
        tracks.push(fresh);
        next.push(fresh);
      }
    }
    open = next;
  }
  return tracks;
}

// One filming of held Space in a new game: the shots' flights, or why
// none could be taken (the recording's own timeout).
async function filmShots(t, games) {
  const game = await openGame(t);
  games.push(game);
  await onTitle(game);
  await startPlay(game);
  const page = game.page;
  const fish = await restingFish(page);
  const canvas = await page.$eval('#canvas', (element) => {
    const r = element.getBoundingClientRect();
    return { x: Math.round(r.x), y: Math.round(r.y) };
  });

  // Space held for several shots, one each 800 ms, the screen recorded frame
  // by frame, each frame marked with the time the game began to draw it; a
  // creature in the way ends a flight early, so the speed is taken over
  // every flight together.
  await h.startMarking(page);
  await page.keyboard.down('Space');
  const clearsBefore = await page.evaluate(() => window.__gyreMeter.clears);
  const marks = () => page.evaluate(() => window.__gyreMeter.marks);
  const frames = await h.recordScreencast(page, async () => {
    const t = await marks();
    return t.length > 1 && t[t.length - 1] - t[0] > 6000;
  }, { timeoutMs: 60000, everyNthFrame: 2 });
  await page.keyboard.up('Space');
  const times = await marks();
  const clears = (await page.evaluate(() => window.__gyreMeter.clears)) - clearsBefore;
  const seconds = (times[times.length - 1] - times[0]) / 1000;

  const samples = [];
  for (const frame of frames) {
    if (frame.mark < 1 || frame.mark > times.length) continue;
    const at = (x, y) => frame.image.at(x + canvas.x, y + canvas.y);
    samples.push({ time: times[frame.mark - 1] / 1000,
      edges: shotEdges({ width: 640, at }, fish.top, fish.bottom).filter((x) => x <= 600) });
  }
  samples.sort((p, q) => p.time - q.time);
  const nearest = Math.min(...samples.flatMap((sample) => sample.edges));
  const tracks = shotTracks(samples).filter((track) => track.points.length >= 3 &&
    track.points[track.points.length - 1].time - track.points[0].time >= 0.2);
  return { tracks, samples, nearest, fish, clears, seconds, times };
}

test('shots appear beside the fish and fly right at 320 px a second', async (t) => {
  // A game is chance: a creature that takes the fish's lives, or stands in
  // every shot's way, spoils a filming without anything being wrong, and a
  // page whose game is over draws no more frames to film. Three games at
  // most, and the last one's flights are judged.
  let film = null;
  const games = [];
  for (let attempt = 1; attempt <= 3; ++attempt) {
    // A spoilt game's page would go on drawing beside the next one's.
    for (const spoilt of games.splice(0)) await spoilt.page.close().catch(() => {});
    try {
      film = await filmShots(t, games);
      if (film.tracks.length >= 2) break;
      t.diagnostic(`game ${attempt}: shots seen in flight: ${film.tracks.length}`);
    } catch (error) {
      if (attempt === 3 || !/timed out/.test(String(error.message))) throw error;
      t.diagnostic(`game ${attempt}: ${error.message}`);
    }
  }
  const { tracks, samples, nearest, fish, clears, seconds, times } = film;
  // They leave from just beside the fish.
  assert.ok(nearest >= fish.left + 64 && nearest <= fish.left + 64 + 30,
    `shots seen no nearer the fish than ${nearest}, the fish at ${fish.left}`);
  assert.ok(tracks.length >= 2, `shots seen in flight: ${tracks.length}; ` +
    `${JSON.stringify(samples.map((s) => s.edges))}`);
  // Least squares with a start of its own for each flight.
  let num = 0;
  let den = 0;
  let points = 0;
  for (const track of tracks) {
    const n = track.points.length;
    const meanT = track.points.reduce((sum, p) => sum + p.time, 0) / n;
    const meanX = track.points.reduce((sum, p) => sum + p.x, 0) / n;
    for (const p of track.points) {
      num += (p.time - meanT) * (p.x - meanX);
      den += (p.time - meanT) ** 2;
    }
    points += n;
  }
  const speed = num / den;
  t.diagnostic(`shot speed ${speed.toFixed(1)} px/s over ${tracks.length} flights, ` +
    `${points} frames; the page drew ${(clears / seconds).toFixed(1)} frames a second and ` +
    `showed ${((times.length - 1) / seconds).toFixed(1)}`);
  assert.ok(Math.abs(speed - 320) <= 0.05 * 320, `shots fly at ${speed.toFixed(1)} px/s`);
});

// How well the label's text on screen matches each candidate drawn the way
// the page drew the label's last text: intersection over union of the
// yellow pixels over the label's 64 x 16, at the best small offset.
async function labelScores(page, image, candidates) {
  const shown = [];
  for (let y = 0; y < 16; ++y) {
    for (let x = 0; x < 64; ++x) shown.push(kLabelYellow(image.at(x, y)) ? 1 : 0);
  }
  return page.evaluate((shownMask, texts) => {
    const meter = window.__gyreMeter;
    const drawn = meter.texts.filter((entry) => /^Lives: /.test(entry.text));
    if (drawn.length === 0) return null;
    const how = drawn[drawn.length - 1];
    const scores = {};
    for (const text of texts) {
      const canvas = document.createElement('canvas');
      canvas.width = how.width;
      canvas.height = how.height;
      const context = canvas.getContext('2d');
      context.fillStyle = '#000040';
      context.fillRect(0, 0, how.width, how.height);
      context.font = how.font;
      context.textAlign = how.textAlign;
      context.textBaseline = how.textBaseline;
      context.fillStyle = '#ffff00';
      meter.fillText.call(context, text, how.x, how.y);
      const pixels = context.getImageData(0, 0, how.width, how.height).data;
      const yellow = (x, y) => {
        if (x < 0 || y < 0 || x >= how.width || y >= how.height) return 0;
        const i = (y * how.width + x) * 4;
        return pixels[i] > 150 && pixels[i + 1] > 150 && pixels[i + 2] < 120 ? 1 : 0;
      };
      let best = 0;
      for (let dy = -3; dy <= 3; ++dy) {
        for (let dx = -3; dx <= 3; ++dx) {
          let both = 0;
          let either = 0;
          for (let y = 0; y < 16; ++y) {
            for (let x = 0; x < 64; ++x) {
              const a = shownMask[y * 64 + x];
              const b = yellow(x + dx, y + dy);
              both += a & b;
              either += a | b;
            }
          }
          best = Math.max(best, either === 0 ? 0 : both / either);
        }
      }
      scores[text] = best;
    }
    return scores;
  }, shown, candidates);
}

async function expectLabel(page, expected, others) {
  let scores = null;
  await h.waitFor(`the label to read "${expected}"`, async () => {
    scores = await labelScores(page, await h.canvasPixels(page), [expected, ...others]);
    if (!scores) return false;
    const best = Object.keys(scores).reduce((a, b) => (scores[b] > scores[a] ? b : a));
    return best === expected && scores[expected] >= 0.8;
  }).catch((error) => {
    throw new Error(`${error.message}; scores ${JSON.stringify(scores)}`);
  });
}

test('the label reads "Lives: 5", and after F9 on the title "Lives: 300"', async (t) => {
  const game = await openGame(t);
  await onTitle(game);
  await startPlay(game);
  await expectLabel(game.page, 'Lives: 5', ['Lives: 6', 'Lives: 3', 'Lives: 8', 'Lives: 300']);
  await press(game.page, 'Escape', () => screenShows(game.page, 'gameover.bmp'), 'game over');
  await press(game.page, 'Escape', () => screenShows(game.page, 'titlescreen.bmp'), 'the title');
  await startPlay(game, 'F9');
  await expectLabel(game.page, 'Lives: 300', ['Lives: 5', 'Lives: 299', 'Lives: 800', 'Lives: 30']);
});

async function visibleText(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    if (!element) return null;
    const style = getComputedStyle(element);
    const shown = !element.hidden && style.display !== 'none' && style.visibility !== 'hidden' &&
      element.getClientRects().length > 0;
    return shown ? element.textContent.trim() : null;
  }, selector);
}

test('Escape steps back through game over and the title to the end overlay, and the ' +
  'overlay\'s button starts the game again', async (t) => {
  const game = await openGame(t);
  const page = game.page;
  await onTitle(game);
  await startPlay(game);
  await press(page, 'Escape', () => screenShows(page, 'gameover.bmp'), 'game over');
  await press(page, 'Escape', () => screenShows(page, 'titlescreen.bmp'), 'the title');
  assert.equal(await visibleText(page, '#ended'), null, 'no end overlay before the end');
  await press(page, 'Escape', async () => (await visibleText(page, '#ended')) !== null,
    'the end overlay');
  assert.match(await visibleText(page, '#ended'), /The game has ended/);
  assert.ok(await visibleText(page, '#restart') !== null, 'a button to start again');
  await page.click('#restart');
  await h.waitFor('the title again', async () => (await visibleText(page, '#ended')) === null &&
    screenShows(page, 'titlescreen.bmp'), { timeoutMs: 60000 });
  assert.deepEqual(game.problems, []);
});

test('a player\'s own picture under the plain name is read where no packed one is', async (t) => {
  const overrides = fixtures.flatPictures();
  // The page's packed title gone, the player's plain one beside the page.
  overrides['titlescreen.bmp.gz'] = null;
  const game = await openGame(t, overrides);
  await onTitle(game);
  assert.equal(game.server.requests.get('titlescreen.bmp'), 1, 'the plain name fetched once');
  assert.equal(game.server.requests.get('fish.bmp'), undefined, 'no plain name where a packed one is');
});

// [what, the file, its bytes (null: not there), the reason the desktop gives,
//  what the refusing check found, on a line of its own ('' when the reason
//  says it all)]
const kBadPictures = [
  ['a missing picture', 'fish.bmp', null, 'no such file', ''],
  ['a text file as a picture', 'gameover.bmp', Buffer.from('not a picture at all\n'),
    'not a BMP, PNG, JPEG or GIF file', ''],
  ['a BMP that claims more pixels than it holds', 'enemy_kraken.bmp',
    fixtures.bmpClaiming(128, 128), 'damaged or truncated',
    'Its header promises 128 x 128 pixels of 24 bits, 49152 bytes; the file holds 4 of them.'],
];

for (const [what, file, bytes, reason, found] of kBadPictures) {
  test(`${what} gives the overlay with the desktop's line`, async (t) => {
    const overrides = fixtures.flatPictures();
    overrides[file] = bytes;
    const game = await openGame(t, overrides);
    const line = `Cannot load the picture "${file}": ${reason}.` + (found ? `\n${found}` : '');
    await h.waitFor('the message box overlay', async () =>
      (await visibleText(game.page, '#overlay')) !== null, { timeoutMs: 60000 });
    assert.equal(await visibleText(game.page, '#overlay-text'), line);
    assert.ok(await visibleText(game.page, '#overlay-ok') !== null, 'an OK button');
    // Only the missing file's own request may have failed.
    const others = game.problems.filter((p) => !(bytes === null && /404/.test(p)));
    assert.deepEqual(others, []);
  });
}

test('a whole game, played to game over and out, without a page error or a console error',
  async (t) => {
    const game = await openGame(t);
    const page = game.page;
    await onTitle(game);
    await startPlay(game);
    // Shots, moves and the creatures' attacks until the five lives are gone.
    await page.keyboard.down('Space');
    await page.keyboard.down('ArrowRight');
    await h.waitFor('game over', () => screenShows(page, 'gameover.bmp'),
      { timeoutMs: 240000, intervalMs: 500 });
    await page.keyboard.up('ArrowRight');
    // Space let go on the game-over screen brings the title.
    await page.keyboard.up('Space');
    await h.waitFor('the title', () => screenShows(page, 'titlescreen.bmp'));
    await press(page, 'Escape', async () => (await visibleText(page, '#ended')) !== null,
      'the end overlay');
    assert.deepEqual(game.problems, []);
  });

// Every text the page's status line has shown, in order, from before the
// page's own scripts run.
function recordStatus() {
  window.__gyreStatus = [];
  new MutationObserver(() => {
    const line = document.getElementById('status');
    const log = window.__gyreStatus;
    if (line && log[log.length - 1] !== line.textContent) log.push(line.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

test('loading shows its progress on the status line, which is empty once the title is up',
  async (t) => {
    const game = await openGame(t, fixtures.flatPictures(),
      { prepare: (page) => page.evaluateOnNewDocument(recordStatus) });
    await onTitle(game);
    const shown = await game.page.evaluate(() => window.__gyreStatus);
    const files = fs.readdirSync(pageDir).filter((name) => name.endsWith('.gz')).length;
    const counts = shown.map((text) => /^Loading the pictures and sounds: (\d+) of (\d+)$/.exec(text))
      .filter((match) => match);
    assert.ok(shown.includes('Loading the game\'s program…'), JSON.stringify(shown));
    assert.ok(counts.length >= 2, `the count of files loaded: ${JSON.stringify(shown)}`);
    assert.ok(counts.every((match) => Number(match[2]) === files), JSON.stringify(shown));
    assert.equal(Number(counts[counts.length - 1][1]), files);
    assert.equal(await game.page.$eval('#status', (line) => line.textContent), '');
    assert.deepEqual(game.problems, []);
  });

// [what, how the page is opened, what the status line must say]
const kPagesThatCannotStart = [
  ['opened from a file', (url) => url.file,
    /must be served, not opened as a file: run \.\/play\.sh --web .*any static web server/],
  ['served without its program', (url) => url.served,
    /^The game could not start: its program, gyrelance\.wasm, did not load/],
];

for (const [what, address, says] of kPagesThatCannotStart) {
  test(`a page ${what} says why it cannot start`, async (t) => {
    const server = await h.startServer(pageDir, { ...fixtures.flatPictures(), 'gyrelance.wasm': null });
    const game = await h.openPage(browser, null);
    t.after(async () => {
      await game.page.close().catch(() => {});
      await server.stop();
    });
    await game.page.goto(address({ served: server.url,
      file: `file://${path.join(pageDir, 'index.html')}` }), { waitUntil: 'load' });
    await h.waitFor('the status line to say why', async () => {
      const text = await visibleText(game.page, '#status');
      return text && says.test(text);
    }, { timeoutMs: 30000 }).catch(async (error) => {
      throw new Error(`${error.message}; the line reads ` +
        `${JSON.stringify(await visibleText(game.page, '#status'))}`);
    });
  });
}

test('without WebGL the page gives the overlay with the desktop\'s words, and no page error',
  async (t) => {
    const { browser: noGl, stop } = await h.launchBrowser({ webgl: false });
    t.after(stop);
    const server = await h.startServer(pageDir, fixtures.flatPictures());
    t.after(() => server.stop());
    const game = await h.openPage(noGl, server.url);
    await h.waitFor('the message box overlay', async () =>
      (await visibleText(game.page, '#overlay')) !== null, { timeoutMs: 60000 });
    assert.equal(await visibleText(game.page, '#overlay-caption'), 'Error');
    assert.equal(await visibleText(game.page, '#overlay-text'), 'Error Creating OpenGL Window');
    await game.page.click('#overlay-ok');
    await h.waitFor('the end overlay', async () => (await visibleText(game.page, '#ended')) !== null);
    assert.deepEqual(game.problems, []);
  });

// A port nobody listens on just now.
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

test('the web zip holds the whole page with README.txt and LICENSE.txt, and the page plays ' +
  'served the way its README says', async (t) => {
  const folder = path.dirname(pageDir);
  const zips = fs.readdirSync(folder).filter((name) => /^gyrelance-[0-9.]+-web\.zip$/.test(name));
  assert.equal(zips.length, 1, `one web zip beside the page: ${JSON.stringify(zips)}`);
  const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'gyre-web-zip-'));
  t.after(() => fs.rmSync(unpacked, { recursive: true, force: true }));
  execFileSync('python3', ['-m', 'zipfile', '-e', path.join(folder, zips[0]), unpacked]);
  const names = fs.readdirSync(unpacked);
  for (const name of [...fs.readdirSync(pageDir), 'README.txt', 'LICENSE.txt']) {
    assert.ok(names.includes(name), `the zip has ${name}`);
  }
  assert.equal(fs.readFileSync(path.join(unpacked, 'LICENSE.txt'), 'utf8'),
    fs.readFileSync(path.join(__dirname, '../../LICENSE'), 'utf8'));
  const readme = fs.readFileSync(path.join(unpacked, 'README.txt'), 'utf8');
  assert.doesNotMatch(readme, /@[A-Z_]+@/, 'every placeholder filled in');

  // The README's own command, on a port that is free, in the unpacked folder.
  const command = /^ +(python3 -m http\.server .*)$/m.exec(readme);
  assert.ok(command, 'a command that serves the folder');
  const [program, ...args] = command[1].trim().split(/ +/);
  const port = await freePort();
  const server = spawn(program, args.map((arg) => (arg === '8000' ? String(port) : arg)),
    { cwd: unpacked, stdio: 'ignore' });
  t.after(() => server.kill('SIGKILL'));
  const url = (/(http:\/\/127\.0\.0\.1:)8000\//.exec(readme) || [])[1];
  assert.ok(url, 'the address to open');
  const game = await h.openPage(browser, null);
  t.after(() => game.page.close().catch(() => {}));
  await h.waitFor('the README\'s server to serve the page', () =>
    game.page.goto(`${url}${port}/`, { waitUntil: 'load' }).then((r) => r.ok(), () => false));
  await h.waitFor('the first frame', () => framesDrawn(game.page), { timeoutMs: 60000 });
  await h.waitFor('the status line to clear', async () =>
    (await game.page.$eval('#status', (line) => line.textContent)) === '', { timeoutMs: 60000 });
  assert.deepEqual(game.problems, []);
});

test('the still title is not drawn again: the game runs on at 64 frames a second on a tenth ' +
  'of a core at most, and the canvas keeps showing the title', async (t) => {
  // The page's own cost: a meter that runs no animation frames of its own.
  const game = await openGame(t, fixtures.flatPictures(), { watchFrames: false });
  await onTitle(game);
  const page = game.page;
  const before = { cpu: h.cpuSeconds(browser), at: Date.now(), run: await framesRun(page),
    drawn: await framesDrawn(page) };
  // The measure runs in the browser, not in screenshots, which cost CPU time of their own.
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const seconds = (Date.now() - before.at) / 1000;
  const cores = (h.cpuSeconds(browser) - before.cpu) / seconds;
  const run = ((await framesRun(page)) - before.run) / seconds;
  const drawn = (await framesDrawn(page)) - before.drawn;
  t.diagnostic(`the still title: ${cores.toFixed(3)} of a core, ${run.toFixed(1)} frames a ` +
    `second run, ${drawn} drawn in ${seconds.toFixed(1)} s`);
  assert.ok(run > 55, `the game runs ${run.toFixed(1)} frames a second`);
  assert.equal(drawn, 0, 'frames drawn on the still title');
  assert.ok(cores <= 0.1, `the still title costs ${cores.toFixed(3)} of a core`);
  assert.ok(await screenShows(page, 'titlescreen.bmp'), 'the title still shown');
  // The next screen is drawn at once.
  await startPlay(game);
});

test('a hidden page is a minimised window: no frame and no step until it is shown again',
  async (t) => {
    const game = await openGame(t);
    await onTitle(game);
    await startPlay(game);
    const page = game.page;
    await page.keyboard.down('ArrowRight');
    const show = await h.hidePage(page);
    await h.waitFor('the page hidden', () => page.evaluate(() => document.hidden));
    // A frame already under way may still end; after it, none.
    let last = -1;
    const hiddenAt = await h.waitFor('the frames to stop', async () => {
      const now = await framesRun(page);
      const stopped = now === last;
      last = now;
      return stopped && now;
    }, { intervalMs: 100 });
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const whileHidden = (await framesRun(page)) - hiddenAt;
    await show();
    await page.keyboard.up('ArrowRight');
    assert.equal(whileHidden, 0, 'frames run while the page was hidden');
    await h.waitFor('frames again', async () => (await framesRun(page)) > hiddenAt + 10);
    // The game goes on where it stood, with its five lives.
    assert.ok(await playShows(page), 'the playing screen again');
    await expectLabel(page, 'Lives: 5', ['Lives: 4', 'Lives: 3', 'Lives: 6']);
    assert.deepEqual(game.problems, []);
  });

// Where each of the page's controls is and whether a player can see it.
async function controls(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      const shown = r.width > 0 && r.height > 0 && style.visibility !== 'hidden' &&
        style.display !== 'none';
      return { shown, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        x: r.left + r.width / 2, y: r.top + r.height / 2 };
    };
    const keys = {};
    for (const label of ['Left', 'Up', 'Right', 'Down', 'Space', 'Escape', 'F9']) {
      const found = [...document.querySelectorAll(`[aria-label="${label}"]`)];
      keys[label] = found.length === 1 ? box(found[0]) : { shown: false, count: found.length };
    }
    const root = document.documentElement;
    return { keys, stage: box(document.getElementById('stage')), width: innerWidth,
      height: innerHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight };
  });
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// [what, the screen, whether it is touched]
const kScreens = [
  ['a phone upright', { landscape: false }, true],
  ['a phone on its side', { landscape: true }, true],
  ['a desktop', null, false],
];

for (const [what, phone, touched] of kScreens) {
  test(`on ${what} the playfield fits the screen at 4:3 and the touch keys show ` +
    `${touched ? 'beside it' : 'nowhere'}`, async (t) => {
    const game = await openGame(t, fixtures.flatPictures(),
      { prepare: phone && ((page) => h.emulatePhone(page, phone)) });
    await h.waitFor('the first frame', () => framesDrawn(game.page), { timeoutMs: 60000 });
    if (touched) await firstTouch(game.page);
    const seen = await controls(game.page);
    const { stage } = seen;
    const detail = JSON.stringify(seen);
    assert.ok(Math.abs((stage.right - stage.left) * 3 - (stage.bottom - stage.top) * 4) <= 4,
      `4:3: ${detail}`);
    if (!touched) {
      assert.equal(stage.right - stage.left, 640, detail);
      for (const [label, key] of Object.entries(seen.keys)) {
        assert.equal(key.shown, false, `${label} shown without touch`);
      }
      return;
    }
    // Nothing to scroll, the playfield as large as the other keys leave room for.
    assert.ok(seen.scrollWidth <= seen.width && seen.scrollHeight <= seen.height, detail);
    assert.ok(stage.left >= 0 && stage.top >= 0 && stage.right <= seen.width &&
      stage.bottom <= seen.height, `the playfield on the screen: ${detail}`);
    const side = phone.landscape ? (stage.bottom - stage.top) / seen.height
      : (stage.right - stage.left) / seen.width;
    assert.ok(side >= 0.85, `the playfield fills ${side.toFixed(2)} of the screen: ${detail}`);
    for (const [label, key] of Object.entries(seen.keys)) {
      assert.ok(key.shown, `${label} shown: ${detail}`);
      assert.ok(key.left >= 0 && key.top >= 0 && key.right <= seen.width &&
        key.bottom <= seen.height, `${label} on the screen: ${detail}`);
      assert.ok(!overlap(key, stage), `${label} beside the playfield: ${detail}`);
      assert.ok(key.right - key.left >= 44 && key.bottom - key.top >= 44,
        `${label} large enough for a finger: ${detail}`);
    }
    assert.deepEqual(game.problems, []);
  });
}

// The text the lives label was last drawn with.
function lastLabel(page) {
  return page.evaluate(() => window.__gyreMeter.texts.map((entry) => entry.text)
    .filter((text) => /^Lives: /.test(text)).pop());
}

// Where the browser says a finger is the main pointer the touch keys show
// at once; an engine whose phone emulation says no such thing (Firefox's)
// shows them at the first touch, as a touch laptop does. Either way, after
// a first touch on the playfield (which the game does not see) they show.
// WebKitGTK's driver, as measured here, has no touch at all: its touch
// actions arrive as a mouse (pointerType "mouse"), and its MiniBrowser no
// phone emulation, so there the page rightly shows no touch keys.
async function firstTouch(page) {
  const early = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
  if (early) {
    const { keys } = await controls(page);
    assert.ok(Object.values(keys).every((key) => key.shown), 'the keys before any touch');
  }
  const { stage } = await controls(page);
  const finger = await h.touchDown(page, stage.x, stage.y);
  await finger.up();
}

// A finger on the touch key of that name until the game has run two frames,
// then lifted; then waits until outcome() holds.
async function tap(page, label, outcome, what) {
  const { keys } = await controls(page);
  const finger = await h.touchDown(page, keys[label].x, keys[label].y);
  const start = await framesRun(page);
  await h.waitFor(`two frames with ${label} touched`, async () => (await framesRun(page)) >= start + 2);
  await finger.up();
  if (outcome) await h.waitFor(what || `the outcome of ${label}`, outcome, { timeoutMs: 30000 });
}

test('on a phone the touch keys play as the keys do: start, move, fire while moving, ' +
  'Escape back to the title, F9 and out', async (t) => {
  const game = await openGame(t, fixtures.flatPictures(), { prepare: h.emulatePhone });
  const page = game.page;
  await h.waitFor('the title', () => screenShows(page, 'titlescreen.bmp'), { timeoutMs: 60000 });
  await firstTouch(page);
  await tap(page, 'Space', () => playShows(page), 'the playing screen');
  // The label's few pixels, scaled to the phone's screen, blur past reading
  // back: its last text drawn tells the lives the game began with.
  assert.equal(await lastLabel(page), 'Lives: 5');

  // Two fingers: one holds Right, the fish goes round; the other fires.
  const before = await restingFish(page);
  const { keys } = await controls(page);
  const right = await h.touchDown(page, keys.Right.x, keys.Right.y);
  await h.waitFor('the fish to move right round its orbit', async () => {
    const now = bounds(await h.canvasPixels(page), fixtures.kColour['fish.bmp']);
    return now && (now.left !== before.left || now.top !== before.top);
  });
  const fire = await h.touchDown(page, keys.Space.x, keys.Space.y);
  const moving = bounds(await h.canvasPixels(page), fixtures.kColour['fish.bmp']);
  await h.waitFor('a shot while the fish goes on moving', async () => {
    const image = await h.canvasPixels(page);
    const now = bounds(image, fixtures.kColour['fish.bmp']);
    return count(image, fixtures.kColour['bullet.bmp']) > 200 && now &&
      (now.left !== moving.left || now.top !== moving.top);
  });
  await fire.up();
  await right.up();
  // Both lifted: the fish comes to rest.
  await restingFish(page);

  await tap(page, 'Escape', () => screenShows(page, 'gameover.bmp'), 'game over');
  await tap(page, 'Escape', () => screenShows(page, 'titlescreen.bmp'), 'the title');
  await tap(page, 'F9', () => playShows(page), 'a game with 300 lives');
  assert.equal(await lastLabel(page), 'Lives: 300');
  await tap(page, 'Escape', () => screenShows(page, 'gameover.bmp'), 'game over');
  await tap(page, 'Escape', () => screenShows(page, 'titlescreen.bmp'), 'the title');
  await tap(page, 'Escape', async () => (await visibleText(page, '#ended')) !== null,
    'the end overlay');
  assert.equal(await page.evaluate(() => getSelection().toString()), '', 'nothing selected');
  assert.deepEqual(game.problems, []);
});

test('the full-screen button takes the playfield to full screen at 4:3 with the button in ' +
  'reach, and the same button brings the page back', async (t) => {
  const game = await openGame(t);
  const page = game.page;
  await onTitle(game);
  const stageSize = () => page.$eval('#stage', (stage) => {
    const r = stage.getBoundingClientRect();
    return { width: r.width, height: r.height };
  });
  // The button as a finger or the mouse finds it: what lies at its middle.
  const buttonInReach = () => page.$eval('#fullscreen', (button) => {
    const r = button.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return r.width > 0 && (hit === button || button.contains(hit));
  });
  await page.click('#fullscreen');
  await h.waitFor('full screen', () => page.evaluate(() => document.fullscreenElement !== null));
  const full = await stageSize();
  const screen = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  assert.ok(full.width > 640 || full.height >= screen.height - 60,
    `the playfield fills the screen: ${JSON.stringify({ full, screen })}`);
  assert.ok(Math.abs(full.width * 3 - full.height * 4) <= 4, JSON.stringify(full));
  assert.ok(await buttonInReach(), 'the button can be pressed in full screen');
  // The keys still go to the game.
  await startPlay(game);
  await page.click('#fullscreen');
  await h.waitFor('the page back', () => page.evaluate(() => document.fullscreenElement === null));
  assert.deepEqual(await stageSize(), { width: 640, height: 480 });
  assert.deepEqual(game.problems, []);
});

// Runs before the page's scripts: every sound the page plays passes an
// analyser on its way out, and the loudest sample since the last read is
// kept; the effects started are counted.
function soundMeter() {
  // The audio clock's time of the last effect started, and of the last read.
  const sound = { peak: 0, started: 0, startedAt: 0, readAt: 0 };
  window.__gyreSound = sound;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.__gyreAnalyser) {
        const analyser = context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(analyser, target);
        const samples = new Float32Array(analyser.fftSize);
        setInterval(() => {
          analyser.getFloatTimeDomainData(samples);
          for (const v of samples) sound.peak = Math.max(sound.peak, Math.abs(v));
          sound.readAt = context.currentTime;
        }, 20);
        context.__gyreAnalyser = analyser;
      }
      return connect.call(this, context.__gyreAnalyser, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    sound.started += 1;
    sound.startedAt = this.context.currentTime;
    return start.apply(this, args);
  };
}

test('the mute button silences the page\'s sound while the game plays on, and brings it back',
  async (t) => {
    const game = await openGame(t, fixtures.flatPictures(),
      { prepare: (page) => page.evaluateOnNewDocument(soundMeter) });
    const page = game.page;
    await onTitle(game);
    await startPlay(game);
    const pressed = () => page.$eval('#mute', (button) => button.getAttribute('aria-pressed'));
    // Space held fires a shot, and its sound, every 800 ms: the loudest
    // sample over the next two effects started.
    const loudest = async () => {
      // The analyser reads its last 2048 samples (some 46 ms): once it has
      // read a tenth of a second past now, nothing from before is in them.
      const now = await page.evaluate(() => window.__gyreSound.readAt);
      await h.waitFor('the analyser past what it held', () => page.evaluate((from) =>
        window.__gyreSound.readAt >= from + 0.1, now));
      await page.evaluate(() => { window.__gyreSound.peak = 0; });
      const started = await page.evaluate(() => window.__gyreSound.started);
      await page.keyboard.down('Space');
      await h.waitFor('two more effects', () => page.evaluate((n) =>
        window.__gyreSound.started >= n + 2, started), { timeoutMs: 30000 });
      // The last has played a fifth of a second when the analyser is read.
      await h.waitFor('the analyser to have heard the effects', () => page.evaluate(() =>
        window.__gyreSound.readAt >= window.__gyreSound.startedAt + 0.2));
      await page.keyboard.up('Space');
      return page.evaluate(() => window.__gyreSound.peak);
    };
    assert.equal(await pressed(), 'false');
    const on = await loudest();
    assert.ok(on > 0.01, `the shots heard: peak ${on}`);
    await page.click('#mute');
    assert.equal(await pressed(), 'true');
    const muted = await loudest();
    // Silence, but for a block the audio thread of a busy machine rendered
    // before the gain fell and hands over late (0.026 against 0.8 was seen).
    assert.ok(muted < on / 10, `nothing heard muted: peak ${muted} against ${on}`);
    await page.click('#mute');
    assert.equal(await pressed(), 'false');
    const back = await loudest();
    assert.ok(back > 0.01, `the shots heard again: peak ${back}`);
    t.diagnostic(`peaks: ${on.toFixed(3)} on, ${muted} muted, ${back.toFixed(3)} on again`);
    assert.deepEqual(game.problems, []);
  });
// Played with a scripted pad alone (tests/web/scripted_pad.js): the canvas
// never has the keyboard's focus, and no key is pressed.
const scriptedPad = require('./scripted_pad');

test('a pad alone starts a game with A, moves with the d-pad and the stick, fires, and steps ' +
  'back with B to the end', async (t) => {
  const overrides = { ...fixtures.flatPictures(), ...scriptedPad.overrides(pageDir) };
  const game = await openGame(t, overrides);
  const page = game.page;
  await h.waitFor('the title screen', () => screenShows(page, 'titlescreen.bmp'),
    { timeoutMs: 60000 });
  const { south, east, right } = scriptedPad.kStandard;
  const set = (pressed, x = 0, y = 0) =>
    page.evaluate((p, px, py) => window.__scriptedPad.set(0, p, px, py), pressed, x, y);
  // Held for at least two of the game's frames, then let go.
  const padPress = async (button, outcome, what) => {
    await set([button]);
    const start = await framesRun(page);
    await h.waitFor(`two frames with button ${button} held`,
      async () => (await framesRun(page)) >= start + 2);
    await set([]);
    await h.waitFor(what, outcome, { timeoutMs: 30000 });
  };
  assert.match(await visibleText(page, '#keys'), /A \(South\) or Start is Space, B \(East\) or Back is Escape/,
    'the page tells the pad\'s buttons');
  await page.evaluate(() => window.__scriptedPad.plug(0));

  await padPress(south, () => playShows(page), 'the playing screen');
  const fish = fixtures.kColour['fish.bmp'];
  const start = await restingFish(page);
  assert.deepEqual(orbitsAt(start), [{ ring: 0, degree: 270 }]);
  // The d-pad turns the fish along its orbit.
  await set([right]);
  await h.waitFor('the fish to turn on the d-pad', async () => {
    const box = bounds(await h.canvasPixels(page), fish);
    return box && box.left > start.left + 20;
  });
  await set([]);
  const turned = await restingFish(page);
  // The stick pushed down takes it to an inner orbit; resting a little off
  // centre it stays there.
  await set([], 0, 1);
  await h.waitFor('the fish to move inwards on the stick', async () => {
    const box = bounds(await h.canvasPixels(page), fish);
    const at = box && orbitsAt(box);
    return at && at.length === 1 && at[0].ring > orbitsAt(turned)[0].ring;
  });
  await set([], 0.2, -0.2);
  const rested = await restingFish(page);
  const again = await restingFish(page);
  assert.deepEqual(again, rested, 'a stick resting off centre moves nothing');

  // A held: shots fly.
  await set([south]);
  await h.waitFor('a shot', async () => count(await h.canvasPixels(page),
    fixtures.kColour['bullet.bmp']) > 20);
  await set([]);

  // B steps back: game over, the title, and the end.
  await padPress(east, () => screenShows(page, 'gameover.bmp'), 'game over');
  await padPress(east, () => screenShows(page, 'titlescreen.bmp'), 'the title');
  await padPress(east, async () => (await visibleText(page, '#ended')) !== null, 'the end overlay');
  assert.deepEqual(game.problems, []);
});

test('a pad pulled out while it holds a key lets go of it at once', async (t) => {
  const overrides = { ...fixtures.flatPictures(), ...scriptedPad.overrides(pageDir) };
  const game = await openGame(t, overrides);
  const page = game.page;
  await onTitle(game);
  await startPlay(game);
  const start = await restingFish(page);
  await page.evaluate((b) => {
    window.__scriptedPad.plug(1);
    window.__scriptedPad.set(1, [b]);
  }, scriptedPad.kStandard.left);
  const fish = fixtures.kColour['fish.bmp'];
  await h.waitFor('the fish to turn on the d-pad', async () => {
    const box = bounds(await h.canvasPixels(page), fish);
    return box && box.left < start.left - 20;
  });
  await page.evaluate(() => window.__scriptedPad.unplug(1));
  const rested = await restingFish(page);
  assert.deepEqual(await restingFish(page), rested, 'the fish still turns: Left is stuck');
});

test('Right held on the keyboard and on two pads turns the fish until the last of them lets go',
  async (t) => {
    const overrides = { ...fixtures.flatPictures(), ...scriptedPad.overrides(pageDir) };
    const game = await openGame(t, overrides);
    const page = game.page;
    await onTitle(game);
    await startPlay(game);
    const fish = fixtures.kColour['fish.bmp'];
    const { right } = scriptedPad.kStandard;
    const fishMoves = async (what) => {
      const from = bounds(await h.canvasPixels(page), fish);
      await h.waitFor(what, async () => {
        const box = bounds(await h.canvasPixels(page), fish);
        return box && from && (box.left !== from.left || box.top !== from.top);
      }, { timeoutMs: 10000 });
    };
    await page.evaluate((b) => {
      window.__scriptedPad.plug(0);
      window.__scriptedPad.plug(1);
      window.__scriptedPad.set(0, [b]);
    }, right);
    await fishMoves('the fish to turn on the first pad');
    await page.keyboard.down('ArrowRight');
    await page.evaluate((b) => {
      window.__scriptedPad.set(1, [b]);
      window.__scriptedPad.unplug(0);
    }, right);
    await fishMoves('the fish to turn on with the first pad pulled out');
    await page.keyboard.up('ArrowRight');
    // Down after it, held until the fish has come inwards: the release of
    // ArrowRight, queued before, has reached the game by then.
    const ring = orbitsAt(bounds(await h.canvasPixels(page), fish));
    await page.keyboard.down('ArrowDown');
    await h.waitFor('the fish to come inwards on Down', async () => {
      const box = bounds(await h.canvasPixels(page), fish);
      const at = box && orbitsAt(box);
      return at && at.length === 1 && ring.length === 1 && at[0].ring > ring[0].ring;
    });
    await page.keyboard.up('ArrowDown');
    await fishMoves('the fish to turn on the second pad once the keyboard let go');
    await page.evaluate(() => window.__scriptedPad.set(1, []));
    const rested = await restingFish(page);
    assert.deepEqual(await restingFish(page), rested, 'Right still held when all let go');
  });
