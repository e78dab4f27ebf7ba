#!/usr/bin/env bash
# Fails when a folder includes from one it must not: the rules stand alone,
# graphics and sound build on the rules and the platform layer, the shell and
# the art generator on everything, and only the platform layer knows a system
# library.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed_for() {
  case "$1" in
    game) echo "game" ;;
    platform) echo "platform" ;;
    graphics) echo "graphics game platform" ;;
    sound) echo "sound game platform" ;;
    shell) echo "shell graphics sound game platform" ;;
    assets) echo "assets game platform" ;;
  esac
}
# System libraries the platform layer hides from everyone else.
system_headers='^#include <(SDL|SDL_[a-z]*\.h|ft2build\.h|fontconfig/|GL/|windows\.h|mmsystem\.h|olectl\.h|png\.h|jpeglib\.h|gif_lib\.h|X11/)'

source scripts/source_files.sh
files=()
list_sources files '*.cpp' '*.h'

status=0
declare -A seen=()
checked=0
for file in "${files[@]}"; do
  # The Windows API comes lean and without min and max, as one header takes it.
  if [[ "$file" != platform/win32/windows_api_win32.h ]] && grep -qE '^#include <windows\.h>' "$file"; then
    echo "$file: includes <windows.h> itself instead of \"platform/win32/windows_api_win32.h\""
    status=1
  fi
  layer=${file%%/*}
  # A backend's own tests sit in its folder and are held as tests.
  [[ "$file" == platform/*/tests/* ]] && layer=tests
  case "$layer" in
    game | platform | graphics | sound | shell | assets) ;;
    tests | bench)
      # The tests and benchmarks may include any folder, but they too reach
      # SDL, FreeType and fontconfig only through the platform layer.
      seen[$layer]=1
      checked=$((checked + 1))
      if grep -qE '^#include <(SDL|ft2build\.h|fontconfig/)' "$file"; then
        echo "$file: includes a system library the platform layer owns"
        status=1
      fi
      continue
      ;;
    *) continue ;;
  esac
  seen[$layer]=1
  checked=$((checked + 1))
  file_allowed=$(allowed_for "$layer")
  while IFS= read -r line; do
    folder=${line#*\"}
    folder=${folder%%/*}
    if [[ " $file_allowed " != *" $folder "* ]]; then
      echo "$file: includes from $folder/: $line"
      status=1
    fi
  done < <(grep -E '^#include "' "$file" || true)
  if [[ "$layer" != platform ]] && grep -qE "$system_headers" "$file"; then
    echo "$file: includes a system library: $(grep -E "$system_headers" "$file" | head -n1)"
    status=1
  fi
done
# A folder with no file at all means the listing went wrong, not that it
# obeys the rules.
for layer in game platform graphics sound shell assets tests bench; do
  if [[ -z "${seen[$layer]:-}" ]]; then
    echo "layers: no C++ file listed in $layer/" >&2
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "layers: every include of $checked files ($sources_from) is allowed"
exit $status
