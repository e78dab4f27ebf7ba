#!/usr/bin/env bash
# What the browser tests need (the Page fixture, cmake/TestFixtures.cmake):
# the game's page (scripts/build_web.sh, into build/web), the minimal emcc GL
# page the harness is tried on (build/web-reference), and the tests' own
# tools, fetched from the npm registry at the versions
# tests/web/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build_web.sh
bench/web/build_reference.sh "$PWD/build/web-reference"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
