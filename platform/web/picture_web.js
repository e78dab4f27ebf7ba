// PNG, JPEG and GIF decoded by the browser's own decoder, from the bytes the
// checks passed: the samples as stored (no colour conversion, no EXIF
// turn, alpha not premultiplied), red, green, blue, alpha, top row first.
mergeInto(LibraryManager.library, {
  // Decodes size bytes at bytes into width * height * 4 bytes at rgba. 0
  // when done, 1 when the browser cannot decode them or they decode to
  // another size.
  web_decode_picture__deps: ['$gyrePage'],
  web_decode_picture: function(bytes, size, width, height, rgba) {
    var copy = HEAPU8.slice(bytes, bytes + size);
    return Asyncify.handleSleep(function(wakeUp) {
      var finish = function(result) { gyrePage.wake(wakeUp, result); };
      if (typeof createImageBitmap != 'function') {
        finish(1);
        return;
      }
      createImageBitmap(new Blob([copy]), {
        premultiplyAlpha: 'none', colorSpaceConversion: 'none', imageOrientation: 'none',
      }).then(function(image) {
        if (image.width !== width || image.height !== height) {
          image.close();
          finish(1);
          return;
        }
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var ctx = canvas.getContext('2d', { willReadFrequently: true });
        ctx.drawImage(image, 0, 0);
        image.close();
        var pixels = ctx.getImageData(0, 0, width, height).data;
        canvas.width = 0;
        canvas.height = 0;
        // The heap may have grown while the browser decoded.
        HEAPU8.set(pixels, rgba);
        finish(0);
      }, function() { finish(1); });
    });
  },
});
