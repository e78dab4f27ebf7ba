#!/usr/bin/env bash
# Chromium as the browser tests start it (GYRE_CHROMIUM): it ends when the
# process that started it ends, however that ends, a SIGKILL included, and
# its renderers and GPU process end with it. GYRE_CHROMIUM_BINARY names
# another Chromium (chromium on the PATH unless told).
exec setpriv --pdeathsig KILL -- "${GYRE_CHROMIUM_BINARY:-chromium}" "$@"
