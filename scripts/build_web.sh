#!/usr/bin/env bash
# Builds the game for a web page with Emscripten into build/web/: index.html,
# gyrelance.js and gyrelance.wasm, the game's pictures and sounds, README.txt
# and LICENSE.txt, and packs that folder as build/gyrelance-<version>-web.zip
# for any static host.
#
# The pictures and sounds come from a Linux build of the project's own
# generators, which cannot run in the browser build: the page carries the
# very files the desktop games use.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web-release
data=$root/build/play
out=$root/build/web

scripts/deps.sh web

# Debian's emcc runs its JavaScript tools with node, which must find
# Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The web preset (build/web-release), and the play preset's generators.
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
version=$(<"$web/version.txt")
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)" --target game_data

rm -rf "$out"
mkdir -p "$out"
cp "$web/shell/gyrelance.js" "$web/shell/gyrelance.wasm" "$out/"
# The pictures and sounds travel gzip-compressed: a screen's 768 KB BMP is
# some 40 KB so, and the page unpacks each to the very bytes the desktop
# games read.
names=()
for file in "$data"/data/*.bmp "$data"/data/*.wav; do
  gzip -9 -n -c "$file" >"$out/$(basename "$file").gz"
  names+=("\"$(basename "$file")\"")
done
list=$(IFS=,; echo "${names[*]}")
sed "s/@GAME_FILES@/$list/" platform/web/index.html >"$out/index.html"
# A download says what it is, how to serve it and under which licence.
sed "s/@VERSION@/$version/g" scripts/web_readme.txt >"$out/README.txt"
cp LICENSE "$out/LICENSE.txt"

name=gyrelance-$version-web
rm -f "build/$name.zip"
(cd "$out" && zip -q -r -X "$root/build/$name.zip" .)
echo "build/web/ and build/$name.zip"
