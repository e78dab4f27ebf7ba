// ESLint over every JavaScript file of the tree (scripts/check_javascript.sh
// runs it from the top with this file): the recommended rules, with each
// kind of file's own globals.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  // A catch that only says "gone already" names the error it drops.
  { rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] } },
  {
    // The tests, the benchmark and this file: CommonJS under node; the
    // functions the tests hand to the page run in the browser.
    files: ['tests/web/**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser },
    },
  },
  {
    // Emscripten's JavaScript libraries: merged into the program's own
    // script, beside the runtime's names.
    files: ['platform/web/**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'readonly',
        Asyncify: 'readonly', ExitStatus: 'readonly', GL: 'readonly',
        HEAPU8: 'readonly', HEAP32: 'readonly', HEAPF32: 'readonly', HEAP16: 'readonly',
        UTF8ToString: 'readonly', stringToUTF8: 'readonly', lengthBytesUTF8: 'readonly',
        GLctx: 'readonly',
        // Our own library objects ($gyrePage ...) and functions, by the names
        // the merged script gives them.
        gyrePage: 'readonly', gyreAudio: 'readonly', gyreText: 'readonly',
        _web_audio_stop: 'readonly',
      },
    },
  },
];
