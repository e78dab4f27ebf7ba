// Pictures the browser tests serve in place of the game's own: each one flat
// colour, so that a screenshot tells them apart, at the size of the game's
// own art, as the desktop's end-to-end tests write them.
'use strict';

// By the order start-up loads them: name, width, height, colour.
const kPictures = [
  ['fish.bmp', 64, 32, [255, 128, 0]],
  ['bullet.bmp', 64, 32, [250, 250, 250]],
  ['enemy_bullet.bmp', 64, 32, [250, 0, 250]],
  ['enemy_cancer.bmp', 128, 64, [120, 60, 20]],
  ['enemy_cancerbullet.bmp', 32, 32, [60, 250, 250]],
  ['enemy_jellyfish.bmp', 64, 128, [180, 120, 250]],
  ['enemy_kraken.bmp', 128, 128, [100, 100, 100]],
  ['enemy_seastar.bmp', 64, 64, [250, 90, 160]],
  ['titlescreen.bmp', 512, 512, [200, 30, 30]],
  ['gameover.bmp', 512, 512, [30, 200, 30]],
  ['gamecompleted.bmp', 512, 512, [200, 200, 30]],
];

const kColour = Object.fromEntries(kPictures.map(([name, , , colour]) => [name, colour]));

function header(width, height, dataBytes) {
  const out = Buffer.alloc(54);
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(54 + dataBytes, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  out.writeUInt32LE(dataBytes, 34);
  out.writeInt32LE(3780, 38); // 96 pixels per inch
  out.writeInt32LE(3780, 42);
  return out;
}

// A 24-bit bottom-up BMP of one colour.
function flatBmp(width, height, [red, green, blue]) {
  const stride = (width * 3 + 3) & ~3;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      pixels[y * stride + x * 3] = blue;
      pixels[y * stride + x * 3 + 1] = green;
      pixels[y * stride + x * 3 + 2] = red;
    }
  }
  return Buffer.concat([header(width, height, pixels.length), pixels]);
}

// A BMP header that claims width x height pixels and holds four bytes of them.
function bmpClaiming(width, height) {
  return Buffer.concat([header(width, height, width * height * 3).subarray(0, 54),
    Buffer.from([1, 2, 3, 4])]);
}

// The eleven flat pictures, by file name, for the server's overrides.
function flatPictures() {
  return Object.fromEntries(kPictures.map(([name, width, height, colour]) =>
    [name, flatBmp(width, height, colour)]));
}

// A 24-bit uncompressed BMP (the game's own pictures) as RGB rows counted
// from the bottom, as the playfield counts them.
function readBmp24(bytes) {
  if (bytes.toString('latin1', 0, 2) !== 'BM' || bytes.readUInt16LE(28) !== 24 ||
      bytes.readUInt32LE(30) !== 0) {
    throw new Error('not a 24-bit uncompressed BMP');
  }
  const width = bytes.readInt32LE(18);
  const storedHeight = bytes.readInt32LE(22);
  const height = Math.abs(storedHeight);
  const stride = (width * 3 + 3) & ~3;
  const offset = bytes.readUInt32LE(10);
  return {
    width,
    height,
    // y from the bottom row.
    at(x, y) {
      const row = storedHeight > 0 ? y : height - 1 - y;
      const i = offset + row * stride + x * 3;
      return [bytes[i + 2], bytes[i + 1], bytes[i]];
    },
  };
}

module.exports = { kPictures, kColour, flatBmp, bmpClaiming, flatPictures, readBmp24 };
