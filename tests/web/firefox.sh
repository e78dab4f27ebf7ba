#!/bin/sh
# Firefox as the browser tests start it: it ends when the process that
# started it ends, however that ends, a SIGKILL included. GYRE_FIREFOX names
# another Firefox (firefox-esr on the PATH unless told).
exec setpriv --pdeathsig KILL -- "${GYRE_FIREFOX:-firefox-esr}" "$@"
