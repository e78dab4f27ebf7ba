// Fonts and text output through the page's 2D canvas: the browser finds the
// face, measures each character and draws its coverage, which is blended
// into the memory bitmap the way the desktop's text output paints it.
mergeInto(LibraryManager.library, {
  $gyreText: {
    fonts: {},
    next: 1,
    scratch: null,
    context: function(width, height) {
      if (!gyreText.scratch) gyreText.scratch = document.createElement('canvas');
      var c = gyreText.scratch;
      if (c.width < width) c.width = width;
      if (c.height < height) c.height = height;
      return c.getContext('2d', { willReadFrequently: true });
    },
  },

  // A font whose cell (ascent plus descent) is height pixels, or whose em
  // square is -height; its id, or 0. metrics receives the ascent and the
  // cell's height.
  web_font_create__deps: ['$gyreText'],
  web_font_create: function(height, weight, face, metrics) {
    var name = UTF8ToString(face).replace(/["\\]/g, '');
    var family = '"' + name + '", "Liberation Sans", Arimo, Helvetica, sans-serif';
    var bold = weight >= 600 ? 'bold ' : '';
    var ctx = gyreText.context(16, 16);
    ctx.font = bold + '100px ' + family;
    var probe = ctx.measureText('Mg');
    var cell = probe.fontBoundingBoxAscent + probe.fontBoundingBoxDescent;
    if (!(cell > 0)) return 0;
    var size = height < 0 ? -height : height * 100 / cell;
    var cellHeight = height < 0 ? Math.round(cell * size / 100) : height;
    var font = { css: bold + size + 'px ' + family, advances: new Int32Array(256) };
    ctx.font = font.css;
    var m = ctx.measureText('Mg');
    var ascent = Math.round(m.fontBoundingBoxAscent);
    if (ascent > cellHeight) ascent = cellHeight;
    for (var c = 0; c < 256; ++c) {
      font.advances[c] = c < 32 ? 0 : Math.round(ctx.measureText(String.fromCharCode(c)).width);
    }
    font.ascent = ascent;
    var id = gyreText.next++;
    gyreText.fonts[id] = font;
    HEAP32[metrics >> 2] = ascent;
    HEAP32[(metrics >> 2) + 1] = cellHeight;
    return id;
  },

  web_font_delete__deps: ['$gyreText'],
  web_font_delete: function(id) {
    delete gyreText.fonts[id];
  },

  web_font_advance__deps: ['$gyreText'],
  web_font_advance: function(id, c) {
    var font = gyreText.fonts[id];
    return font ? font.advances[c & 255] : 0;
  },

  // Draws count bytes of text with the top left of its first cell at (x, y)
  // of the bitmap (bits: width * height * 4 bytes, bottom row first): the
  // cells in backColor, the glyphs blended in textColor (both 0x00BBGGRR).
  web_font_draw__deps: ['$gyreText'],
  web_font_draw: function(id, text, count, x, y, cellHeight, bits, width, height, textColor, backColor) {
    var font = gyreText.fonts[id];
    if (!font || count <= 0) return;
    var pen = 0;
    var run = '';
    for (var i = 0; i < count; ++i) {
      run += String.fromCharCode(HEAPU8[text + i]);
      pen += font.advances[HEAPU8[text + i]];
    }
    // Room for the overhang of the first and last glyph.
    var margin = cellHeight;
    var w = pen + 2 * margin;
    var h = cellHeight;
    var ctx = gyreText.context(w, h);
    ctx.clearRect(0, 0, w, h);
    ctx.font = font.css;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#fff';
    // The run in one go, as the browser lays it out; its cells are the sum
    // of the characters' advances, as the extent says.
    ctx.save();
    ctx.translate(margin, 0);
    ctx.fillText(run, 0, font.ascent);
    ctx.restore();
    var coverage = ctx.getImageData(0, 0, w, h).data;
    var at = function(px, py) { return bits + ((height - 1 - py) * width + px) * 4; };
    var br = backColor & 255, bg = (backColor >> 8) & 255, bb = (backColor >> 16) & 255;
    for (var py = Math.max(0, y); py < Math.min(height, y + h); ++py) {
      for (var px = Math.max(0, x); px < Math.min(width, x + pen); ++px) {
        var p = at(px, py);
        HEAPU8[p] = bb; HEAPU8[p + 1] = bg; HEAPU8[p + 2] = br;
      }
    }
    var tr = textColor & 255, tg = (textColor >> 8) & 255, tb = (textColor >> 16) & 255;
    for (var row = 0; row < h; ++row) {
      var ty = y + row;
      if (ty < 0 || ty >= height) continue;
      for (var column = 0; column < w; ++column) {
        var tx = x - margin + column;
        if (tx < 0 || tx >= width) continue;
        var cover = coverage[(row * w + column) * 4 + 3];
        if (cover === 0) continue;
        var keep = 255 - cover;
        var q = at(tx, ty);
        HEAPU8[q] = ((HEAPU8[q] * keep + tb * cover + 127) / 255) | 0;
        HEAPU8[q + 1] = ((HEAPU8[q + 1] * keep + tg * cover + 127) / 255) | 0;
        HEAPU8[q + 2] = ((HEAPU8[q + 2] * keep + tr * cover + 127) / 255) | 0;
      }
    }
  },
});
