#!/usr/bin/env bash
# Runs one job as a new Debian 12 machine would: in a fresh root
# (debootstrap --variant=minbase bookworm, made once and cached), a copy of
# it gets a clone of this tree's HEAD and runs the job there under chroot,
# with proc, dev and a tmp mounted and unmounted again however it ends. Only
# what the project's own scripts install is there.
#   scripts/fresh_machine.sh [--cache DIR] [--cores LIST] [--keep] JOB
#   JOB: play package zip desktop web test (the README's ./test.sh)
#   --cache DIR   where the pristine root and the job's copy live (build/fresh)
#   --cores LIST  runs the job on those cores (taskset -c LIST, e.g. 0,1)
#   --keep        leaves the job's root for a look afterwards
# The root takes its package sources from this machine's apt and, for npm,
# the certificate authorities NODE_EXTRA_CA_CERTS names here, if any. Needs
# root, debootstrap and network.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
cache=$tree/build/fresh
cores=""
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --cache) cache=$(realpath -m "$2"); shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -*) echo "fresh_machine.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
job=${1:?usage: scripts/fresh_machine.sh [--cache DIR] [--cores LIST] [--keep] JOB}
case "$job" in
  play) command='scripts/deps.sh play && cmake --preset play && cmake --build --preset play' ;;
  package) command='scripts/deps.sh package && packaging/build-deb.sh' ;;
  zip) command='scripts/build_windows.sh' ;;
  desktop) command='scripts/deps.sh desktop && scripts/screenshots.sh && scripts/soak.sh 40 4' ;;
  web) command='scripts/build_web.sh && ROUNDS=1 bench/web/run.sh' ;;
  test) command='./test.sh' ;;
  *) echo "fresh_machine.sh: no job '$job' (play, package, zip, desktop, web or test)" >&2; exit 2 ;;
esac
[[ $(id -u) -eq 0 ]] || { echo "fresh_machine.sh: chroot and mounts need root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh_machine.sh: debootstrap is not installed" >&2; exit 1; }

# The mirror this machine's apt uses.
mirror=$(sed -n 's/^URIs: *\(.*\/debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
[[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
mirror=${mirror:-http://deb.debian.org/debian}

base=$cache/base
if [[ ! -f $base/.gyre-ready ]]; then
  rm -rf "$base"
  mkdir -p "$cache"
  echo "fresh_machine.sh: debootstrap --variant=minbase bookworm from $mirror"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; exit 1; }
  # The same suites as this machine (updates, security) from its sources.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    rm -f "$base/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/"
  fi
  touch "$base/.gyre-ready"
fi

root=$cache/$job
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[$i]}" 2>/dev/null || umount -lR "${mounted[$i]}" 2>/dev/null || true
  done
  if [[ $keep -eq 0 ]]; then rm -rf "$root"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb)
if [[ -n "${NODE_EXTRA_CA_CERTS:-}" && -f "$NODE_EXTRA_CA_CERTS" ]]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/gyre-extra-ca.crt"
  env+=(NODE_EXTRA_CA_CERTS=/etc/gyre-extra-ca.crt)
fi
git clone -q --no-hardlinks "$tree" "$root/src"

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")

pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")
echo "fresh_machine.sh: $job in $root${cores:+ on cores $cores}: $command"
started=$SECONDS
status=0
"${pin[@]}" chroot "$root" /usr/bin/env -i "${env[@]}" /bin/bash -c "cd /src && $command" || status=$?
echo "fresh_machine.sh: $job ended with $status after $((SECONDS - started)) s"
exit "$status"
