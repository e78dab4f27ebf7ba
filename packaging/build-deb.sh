#!/usr/bin/env bash
# Builds the Debian package from a release build of its own, in the folder
# given (build/package when none), and prints the package's path. Needs no
# root. Run again, it rebuilds only what changed.
set -euo pipefail
caller=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build/package}")
"$root/scripts/deps.sh" package

# Debian's own compiler and linker flags, with all its hardening. They map
# the folder they are asked in out of the debug paths, so ask in the source
# tree: the same flags from wherever this runs, and no rebuild for a new one.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags=$(dpkg-buildflags --get CFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF -DGYRE_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$cppflags $cflags" -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# A stale package of another version would be mistaken for this one.
rm -f "$build"/gyrelance_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
packages=("$build"/gyrelance_*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f "${packages[0]}" ]]; then
  echo "cpack made no single gyrelance package in $build" >&2
  exit 1
fi
# Relative to the folder the script was started in when it lies inside it,
# as the path to hand to apt-get install ./...; absolute elsewhere.
realpath --relative-base="$caller" -- "${packages[0]}"
