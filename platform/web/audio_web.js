// Sound effects through Web Audio: one buffer per effect, a new source node
// each time it plays. Browsers start an audio context suspended until the
// player does something: it is resumed on the first key or click, and until
// then, or where the page may not play sound at all, effects stay silent.
mergeInto(LibraryManager.library, {
  $gyreAudio__postset: "Module['applySoundMuted'] = function() { gyreAudio.applyMuted(); };",
  $gyreAudio: {
    context: null,
    // Every effect plays through this gain: 0 while the page's Mute button
    // is pressed (Module.soundMuted), 1 otherwise.
    output: null,
    applyMuted: function() {
      var ctx = gyreAudio.context;
      if (ctx && gyreAudio.output) {
        gyreAudio.output.gain.setValueAtTime(Module['soundMuted'] ? 0 : 1, ctx.currentTime);
      }
    },
    buffers: {}, // stream -> AudioBuffer
    playing: {}, // stream -> the source node of its last start
    resume: function() {
      var ctx = gyreAudio.context;
      if (ctx && ctx.state === 'suspended') {
        ctx.resume().catch(function() {});
      }
    },
  },

  web_audio_open__deps: ['$gyreAudio'],
  web_audio_open: function() {
    if (gyreAudio.context) return 1;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      gyreAudio.context = new Context();
      gyreAudio.output = gyreAudio.context.createGain();
    } catch (e) {
      gyreAudio.context = null;
      return 0;
    }
    gyreAudio.output.connect(gyreAudio.context.destination);
    gyreAudio.applyMuted();
    document.addEventListener('keydown', gyreAudio.resume, true);
    document.addEventListener('pointerdown', gyreAudio.resume, true);
    return 1;
  },

  // The checked samples (8-bit unsigned or 16-bit signed little-endian,
  // channels interleaved) as the buffer of stream; 0 when the page cannot
  // hold them.
  web_audio_load__deps: ['$gyreAudio'],
  web_audio_load: function(stream, samples, bytes, channels, bits, rate) {
    var ctx = gyreAudio.context;
    if (!ctx) return 0;
    var frameBytes = channels * bits / 8;
    var frames = Math.floor(bytes / frameBytes);
    if (frames <= 0) return 0;
    var buffer;
    try {
      buffer = ctx.createBuffer(channels, frames, rate);
    } catch (e) {
      return 0;
    }
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var f = 0; f < frames; ++f) {
        var at = samples + f * frameBytes + c * (bits / 8);
        if (bits === 8) {
          out[f] = (HEAPU8[at] - 128) / 128;
        } else {
          out[f] = ((HEAPU8[at] | (HEAPU8[at + 1] << 8)) << 16 >> 16) / 32768;
        }
      }
    }
    gyreAudio.buffers[stream] = buffer;
    return 1;
  },

  web_audio_stop__deps: ['$gyreAudio'],
  web_audio_stop: function(stream) {
    var source = gyreAudio.playing[stream];
    delete gyreAudio.playing[stream];
    if (source) {
      try { source.stop(); } catch (e) { /* ended already */ }
      source.disconnect();
    }
  },

  web_audio_play__deps: ['$gyreAudio', 'web_audio_stop'],
  web_audio_play: function(stream) {
    var ctx = gyreAudio.context;
    var buffer = gyreAudio.buffers[stream];
    // A suspended context would play every effect of the wait at once.
    if (!ctx || !buffer || ctx.state !== 'running') return;
    _web_audio_stop(stream);
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(gyreAudio.output);
    source.onended = function() {
      if (gyreAudio.playing[stream] === source) {
        delete gyreAudio.playing[stream];
        source.disconnect();
      }
    };
    gyreAudio.playing[stream] = source;
    source.start();
  },

  web_audio_unload__deps: ['$gyreAudio', 'web_audio_stop'],
  web_audio_unload: function(stream) {
    _web_audio_stop(stream);
    delete gyreAudio.buffers[stream];
  },
});
