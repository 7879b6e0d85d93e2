#!/usr/bin/env bash
# Checks the Debian package as a new user meets it, in a fresh Debian 12 root made by
# debootstrap: `apt-get install ./vornik_*.deb` pulls in what it depends on, `vornik --help`
# runs there, and `apt-get remove --purge` leaves none of the package's files behind.
# Run by hand as root (it takes minutes and downloads a base system), after the release build:
#   bash scripts/check-deb.sh [PACKAGE.deb]
# Without a package it makes one with `cpack -G DEB` in build/release. The Debian mirror is the
# one apt on this machine uses.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb.sh: run it as root (debootstrap and chroot need it)" >&2
  exit 2
fi
for tool in debootstrap chroot; do
  command -v "$tool" >/dev/null || { echo "check-deb.sh: $tool is missing (bash scripts/install-deps.sh --dev)" >&2; exit 2; }
done

package=${1:-}
if [ -z "$package" ]; then
  (cd build/release && cpack -G DEB >/dev/null)
  package=$(ls -t build/release/vornik_*.deb | head -1)
fi
[ -f "$package" ] || { echo "check-deb.sh: no package at '$package'" >&2; exit 2; }

# The first Debian mirror apt knows, from either source format.
mirror=$(
  {
    grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources || true
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true
  } | awk '{ print $2 }' | grep -v -- '-security' | grep '/debian/\?$' | head -1 || true
)
[ -n "$mirror" ] || { echo "check-deb.sh: no Debian mirror found in apt's sources" >&2; exit 2; }

root=$(mktemp -d /tmp/vornik-deb-root.XXXXXX)
cleanup() {
  umount "$root/dev/pts" "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== debootstrap bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
# apt's download user must reach the root; dpkg wants a terminal for its log.
chmod 755 "$root"
mount -t proc proc "$root/proc"
mount -t devpts devpts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
name=$(basename "$package")
cp "$package" "$root/tmp/$name"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

failures=0
check() {
  if eval "$2"; then echo "ok: $1"; else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

echo "== apt-get install ./$name"
in_root apt-get update -qq
# Everything on the system before the package, to tell its folders from those already there.
in_root find / -xdev -path /proc -prune -o -print | sort >"$root/tmp/before"
status=0
in_root apt-get install -y -qq --no-install-recommends "/tmp/$name" >/dev/null || status=$?
check "apt-get install ./$name" '[ "$status" -eq 0 ]'
in_root dpkg-query -L vornik | sort >"$root/tmp/owned"
status=0
in_root /usr/games/vornik --help >"$root/tmp/help" 2>&1 || status=$?
check "vornik --help runs in the fresh root" '[ "$status" -eq 0 ] && grep -q -- "--levels" "$root/tmp/help"'
status=0
in_root /usr/games/vornik --version >"$root/tmp/version" 2>&1 || status=$?
check "vornik --version: $(cat "$root/tmp/version")" '[ "$status" -eq 0 ]'
check "the menu entry, metainfo and icons are in place" \
  '[ -f "$root/usr/share/applications/org.vornik.Vornik.desktop" ] && [ -f "$root/usr/share/metainfo/org.vornik.Vornik.metainfo.xml" ] && [ "$(ls "$root"/usr/share/icons/hicolor/*/apps/org.vornik.Vornik.png | wc -l)" -eq 7 ]'

echo "== apt-get remove --purge vornik"
status=0
in_root apt-get remove --purge -y -qq vornik >/dev/null || status=$?
check "apt-get remove --purge vornik" '[ "$status" -eq 0 ]'
left=()
while IFS= read -r path; do
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  # A folder that was there before, or that another package still uses, is not ours to remove.
  if [ -d "$root$path" ] && { grep -qxF "$path" "$root/tmp/before" || [ -n "$(ls -A "$root$path")" ]; }; then
    continue
  fi
  left+=("$path")
done <"$root/tmp/owned"
check "none of the package's $(wc -l <"$root/tmp/owned") paths left behind" '[ ${#left[@]} -eq 0 ]' ||
  true
[ ${#left[@]} -eq 0 ] || printf 'left: %s\n' "${left[@]}"

echo "$failures failed"
[ "$failures" -eq 0 ]
