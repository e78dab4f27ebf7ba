#!/usr/bin/env bash
# Fails when shellcheck finds a fault in a shell script of the tree (every
# .sh and .ci/run), with the settings of .shellcheckrc, and names it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source_files.sh
need_tool shellcheck
files=()
list_sources files '*.sh' '.ci/run'
# -x follows what each script sources, so that its names are known.
if ! shellcheck -x "${files[@]}"; then
  echo "shellcheck found faults in the scripts above" >&2
  exit 1
fi
echo "shell: ${#files[@]} files ($sources_from) as shellcheck wants them"
