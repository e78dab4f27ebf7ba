#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run ("play"), to
# build its Debian package ("package") or to test everything ("test"), when
# any of them is missing.
set -euo pipefail

build_packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libx11-dev libxrandr-dev
  libfreetype-dev libfontconfig1-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  fonts-liberation2 fonts-dejavu-core zlib1g-dev)
package_packages=(dpkg-dev file)
# clang and its runtime libraries build the picture fuzzer (libFuzzer).
test_packages=(xvfb xauth xdotool x11-utils x11-xserver-utils x11-apps xfonts-base imagemagick sox
  desktop-file-utils appstream man-db lintian clang-format g++-mingw-w64-x86-64-posix wine wine64
  pulseaudio pulseaudio-utils zip unzip clang libclang-rt-14-dev)

wanted=("${build_packages[@]}")
case "${1:-play}" in
  package) wanted+=("${package_packages[@]}") ;;
  test) wanted+=("${package_packages[@]}" "${test_packages[@]}") ;;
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
