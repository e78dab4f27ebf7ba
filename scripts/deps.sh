#!/usr/bin/env bash
# Installs the Debian packages one job needs, when any of them is missing:
#   play      build and run the game (the default)
#   package   build its Debian package
#   zip       cross-build the Windows zip (scripts/build_windows.sh)
#   desktop   drive the real program on a private X server (soak, screenshots)
#   web       build the game for a web page (scripts/build_web.sh) and serve it
#   test      build and run every test (./test.sh)
set -euo pipefail

# What the game itself builds and runs with.
build_packages=(g++ cmake make pkg-config libsdl2-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libx11-dev libxrandr-dev
  libfreetype-dev libfontconfig1-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  fonts-liberation2 fonts-dejavu-core zlib1g-dev)
package_packages=(dpkg-dev file)
# The browser build: Emscripten, a browser to test it in, a server and zip;
# the pictures and sounds come from a host build of the generators. npm
# fetches the page benchmark's and the browser tests' pinned tools
# (tests/web/package-lock.json); see npm_packages below.
web_packages=(emscripten chromium python3 zip)
# The cross-compiler and the packers of the zip and the installer (NSIS); the
# pictures, sounds and icon come from a host build of the generators, which
# needs only the build packages.
zip_packages=(g++-mingw-w64-x86-64-posix zip nsis)
# A private X server and what drives and watches the program on it.
desktop_packages=(xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick)
# GoogleTest and Google Benchmark build the tests and benchmarks; git lists
# the files the house-rule checks read; clang and its runtime libraries build
# the picture fuzzer (libFuzzer); icoutils and liblnk-utils read back what
# the Windows installer installs; weston with its XWayland and a libdecor
# plugin are the private Wayland desktop; Firefox and WebKit's driver (with
# its MiniBrowser) are the page's other two engines, beside Chromium.
test_packages=(libgtest-dev libbenchmark-dev git x11-apps xfonts-base sox
  desktop-file-utils appstream man-db lintian clang-format wine wine64
  pulseaudio pulseaudio-utils unzip clang libclang-rt-14-dev icoutils liblnk-utils
  emscripten chromium weston xwayland libdecor-0-plugin-1-cairo shellcheck
  firefox-esr webkit2gtk-driver)
# Debian's npm, only where no npm is on the PATH: a node from elsewhere
# (NodeSource's) brings its own, with which Debian's package conflicts.
npm_packages=()
command -v npm >/dev/null 2>&1 || npm_packages=(npm)

wanted=("${build_packages[@]}")
case "${1:-play}" in
  play) ;;
  package) wanted+=("${package_packages[@]}") ;;
  zip) wanted+=("${zip_packages[@]}") ;;
  desktop) wanted+=("${desktop_packages[@]}") ;;
  web) wanted+=("${web_packages[@]}" "${npm_packages[@]}") ;;
  test) wanted+=("${package_packages[@]}" "${zip_packages[@]}" "${desktop_packages[@]}"
    "${web_packages[@]}" "${npm_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "deps.sh: unknown job '$1' (play, package, zip, desktop, web or test)" >&2
    exit 2
    ;;
esac
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another package manager (an unattended upgrade on a fresh machine) may
# hold the lock for a while: wait for it rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=900)
"${sudo[@]}" "${apt[@]}" update -qq
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
