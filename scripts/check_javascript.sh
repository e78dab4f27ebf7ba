#!/usr/bin/env bash
# Fails when ESLint finds a fault in a JavaScript file of the tree (the
# page's libraries, the browser tests, the page benchmark), with
# tests/web/eslint.config.js, and names it. ESLint is the one
# tests/web/package-lock.json pins, fetched from the npm registry when
# tests/web/node_modules lacks it or is older than the lock file
# (scripts/check_javascript.sh --install does only that).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source_files.sh
files=()
list_sources files '*.js'
need_tool node
eslint=tests/web/node_modules/.bin/eslint
installed=tests/web/node_modules/.package-lock.json
if [[ ! -x $eslint || ! -f $installed || tests/web/package-lock.json -nt $installed ]]; then
  need_tool npm
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
[[ "${1:-}" == --install ]] && exit 0
if ! "$eslint" --config tests/web/eslint.config.js --max-warnings 0 "${files[@]}"; then
  echo "ESLint found faults in the files above" >&2
  exit 1
fi
echo "javascript: ${#files[@]} files ($sources_from) as ESLint wants them"
