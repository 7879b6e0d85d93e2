#!/usr/bin/env bash
# Runs the README's two commands as a new user meets them: on a fresh Debian 12 minbase root,
# with nothing installed by hand, in a clean clone of the committed main. A machine that has
# been used for a while has packages a new one lacks, so a missing install step passes there;
# here it fails. Prints each command's time and result, and exits 0 when both passed.
#   bash scripts/check-fresh.sh [--keep]     (as root; --keep leaves the root for a look inside)
# `scripts/run.sh` counts as passed when the game it starts is still running 10 seconds later
# (headless: VORNIK_HEADLESS=1); `scripts/test.sh` when it exits 0.
# The unpacked root is made once by debootstrap and kept in /var/cache/vornik-fresh; each run
# starts on a copy-on-write layer over it, so a second run starts in seconds. Downloaded
# packages are kept there too. Logs: /var/cache/vornik-fresh/run.log and test.log.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

keep=0
case "${1:-}" in
  --keep) keep=1 ;;
  "") ;;
  *)
    echo "check-fresh.sh: unknown option '$1' (only --keep)" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh.sh: run it as root (debootstrap, mount and chroot need it)" >&2
  exit 2
fi
command -v debootstrap >/dev/null ||
  { echo "check-fresh.sh: debootstrap is missing (bash scripts/install-deps.sh --dev)" >&2; exit 2; }
git rev-parse --verify -q main >/dev/null ||
  { echo "check-fresh.sh: this clone has no branch main" >&2; exit 2; }

cache=/var/cache/vornik-fresh
base=$cache/bookworm-minbase
mkdir -p "$cache/apt-archives/partial"

# The Debian mirrors apt uses here, so the root reaches what this machine reaches.
sources=$(grep -ls '/debian' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list 2>/dev/null || true)
mirror=$(cat $sources /dev/null | sed -n -E 's/^(URIs:|deb) *(\[[^]]*\] *)?([^ ]*\/debian\/?)( .*)?$/\3/p' |
  head -1)
[ -n "$mirror" ] || { echo "check-fresh.sh: no Debian mirror found in apt's sources" >&2; exit 2; }

if [ ! -f "$base/.complete" ]; then
  echo "== debootstrap --variant=minbase bookworm from $mirror (once; kept in $base)"
  rm -rf --one-file-system "$base"
  started=$SECONDS
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log"; exit 1; }
  rm -f "$base"/etc/apt/sources.list
  for f in $sources; do cp "$f" "$base/etc/apt/sources.list.d/"; done
  touch "$base/.complete"
  echo "   $((SECONDS - started)) s"
fi

run=$(mktemp -d /tmp/vornik-fresh.XXXXXX)
root=$run/root
mkdir -p "$run/upper" "$run/work" "$root"
mounted=()
# The processes running inside the root, found by their root folder.
in_root_pids() {
  find /proc -mindepth 2 -maxdepth 2 -name root -lname "$root" 2>/dev/null | cut -d/ -f3
}
game_running() {
  local pid
  for pid in $(in_root_pids); do
    [ "$(readlink "/proc/$pid/exe")" = "$root/root/vornik/build/release/vornik/vornik" ] && return 0
  done
  return 1
}
cleanup() {
  for pid in $(in_root_pids); do kill -9 "$pid" 2>/dev/null || true; done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "$keep" -eq 1 ]; then echo "root kept in $run (upper layer: $run/upper)"; else
    rm -rf --one-file-system "$run"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
mount_in() {
  mount "$@"
  mounted+=("${*: -1}")
}
mount_in -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
chmod 755 "$root"
mount_in -t proc proc "$root/proc"
mount_in -t sysfs -o ro sysfs "$root/sys"
mount_in -t devpts devpts "$root/dev/pts"
mount_in -t tmpfs tmpfs "$root/dev/shm"
mount_in --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== a clean clone of main ($(git rev-parse --short main): $(git log -1 --format=%s main | cut -c1-60))"
git clone -q --branch main --single-branch "$repo" "$root/root/vornik"
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb \
    "$@"
}

failures=0
report() { # NAME STATUS SECONDS
  local minutes=$(($3 / 60)) seconds=$(($3 % 60))
  if [ "$2" = ok ]; then echo "ok: $1 in $3 s (${minutes} min ${seconds} s)"; else
    echo "FAILED: $1 ($2) after $3 s (${minutes} min ${seconds} s)"
    failures=$((failures + 1))
  fi
}

echo "== bash scripts/run.sh"
started=$SECONDS
in_root env VORNIK_HEADLESS=1 bash -c 'cd /root/vornik && exec bash scripts/run.sh' \
  >"$cache/run.log" 2>&1 &
runner=$!
result=""
alive_since=""
while [ -z "$result" ]; do
  sleep 1
  if ! kill -0 "$runner" 2>/dev/null; then
    status=0
    wait "$runner" || status=$?
    result="exited with status $status before the game ran 10 s"
  elif game_running; then
    alive_since=${alive_since:-$SECONDS}
    if [ $((SECONDS - alive_since)) -ge 10 ]; then result=ok; fi
  fi
done
elapsed=$((alive_since ? alive_since - started : SECONDS - started))
kill "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
if [ "$result" = ok ]; then report "bash scripts/run.sh: the game runs" ok "$elapsed"; else
  tail -20 "$cache/run.log"
  report "bash scripts/run.sh" "$result" "$elapsed"
fi

echo "== bash scripts/test.sh (log: $cache/test.log)"
started=$SECONDS
status=0
# In the background, so that a signal to this script ends it (and the trap ends the root's
# processes) without waiting for the tests.
in_root bash -c 'cd /root/vornik && bash scripts/test.sh' >"$cache/test.log" 2>&1 &
wait $! || status=$?
grep -E '^== |tests passed|tests failed|^ok: |^FAILED' "$cache/test.log" | sed 's/^/   /' || true
if [ "$status" -eq 0 ]; then report "bash scripts/test.sh" ok $((SECONDS - started)); else
  tail -30 "$cache/test.log"
  report "bash scripts/test.sh" "exit status $status" $((SECONDS - started))
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
