#!/usr/bin/env bash
# The check a new user makes: a minimal Debian 12 root (debootstrap, variant minbase), a clean clone of
# the current commit inside it, and ./test.sh run there, which must install everything it needs itself.
# Then the Debian package is made in that root, installed with apt-get, its programs run, and removed
# again, which must leave none of its files behind.
#   scripts/fresh-debian.sh [--in-place] [folder for the root, default build/fresh]
# --in-place: this checkout, which must be as clean as a fresh clone (no change, no build/release yet),
# is mounted in the root at its own path instead of a clone, so that the Release build and the tests that
# ./test.sh makes there serve the steps of CI that follow on this machine, which then build nothing twice.
# The packages come from the Debian mirror that this machine's own apt configuration names. The root's
# proc, dev and dev/pts are mounted only while it runs and are unmounted on every way out.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. scripts/packages.sh
in_place=0
if [ "${1:-}" = "--in-place" ]; then
  in_place=1
  shift
fi
scripts/deps.sh $FRESH_PACKAGES git wget
# readlink -f needs the folder above the root to exist, which a fresh clone has not.
mkdir -p "${1:-build/fresh}"
base="$(readlink -f "${1:-build/fresh}")"
root="$base/root"
checkout="$PWD"

fail() {
  echo "fresh-debian: $*" >&2
  exit 1
}

# The first Debian mirror named for bookworm in the apt sources, one-line (.list) or deb822 (.sources).
find_mirror() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  local file
  for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function take(uri) { if (!found) { print uri; found = 1 } }
    function flush() {
      if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/) take(uris)
      types = uris = suites = ""
    }
    FNR == 1 { flush() }
    FILENAME !~ /\.sources$/ {
      if ($1 != "deb") next
      i = 2
      if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) == "bookworm") take($i)
      next
    }
    /^[ \t]*$/ { flush(); next }
    /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types) }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
    END { flush() }
  ' "${files[@]}"
}

mounted_under() {
  awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}

# Unmounts everything below the root, innermost first; a busy mount is detached lazily.
unmount_all() {
  local point
  for point in $(mounted_under "$root"); do
    umount "$point" 2>/dev/null || umount -l "$point" || true
  done
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  unmount_all
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mirror="$(find_mirror)"
[ -n "$mirror" ] || fail "no Debian mirror for bookworm is named in /etc/apt/sources.list or /etc/apt/sources.list.d"

# A root left by an earlier run is removed, never while anything is mounted in it: --one-file-system
# keeps rm from following a mount that could not be undone.
unmount_all
[ -z "$(mounted_under "$root")" ] || fail "$root still has mounts; remove them first"
rm -rf --one-file-system "$root"
mkdir -p "$root"

if ! wget -q -O /dev/null --timeout=30 --tries=2 "$mirror/dists/bookworm/Release"; then
  fail "the package source $mirror cannot be reached (from the apt sources of this machine)"
fi
echo "fresh-debian: debootstrap --variant=minbase bookworm from $mirror"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$base/debootstrap.log" 2>&1; then
  tail -n 20 "$base/debootstrap.log" >&2
  fail "debootstrap could not build the root from $mirror (is the mirror reachable?); log in $base/debootstrap.log"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

if [ "$in_place" -eq 1 ]; then
  # This checkout, mounted below: it must hold nothing that a clean clone lacks.
  [ -z "$(git status --porcelain)" ] || fail "--in-place needs a checkout without changes; git status lists some"
  [ ! -e build/release ] || fail "--in-place needs a checkout without build/release, as a fresh clone has"
  glem="$checkout"
  mkdir -p "$root$glem"
else
  # A clean clone of the commit, without the build folders and changes of this work tree.
  glem=/glem
  commit="$(git rev-parse HEAD)"
  git clone -q --no-local --no-checkout . "$root/glem"
  git -C "$root/glem" checkout -q --detach "$commit"
fi

# The root's own /dev on a small tmpfs with the usual devices, so nothing that runs inside reaches this
# machine's devices; its own pseudo-terminals and shared memory.
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=0755,size=1m,nosuid tmpfs "$root/dev"
for device in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
  set -- $device
  mknod -m 0666 "$root/dev/$1" c "$2" "$3"
done
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs -o mode=1777,size=256m,nosuid,nodev tmpfs "$root/dev/shm"
# The Debian packages this machine has fetched already serve the root too: apt checks each cached file
# against the root's own signed package lists, so only the very file asked for is taken from there.
mkdir -p "$root/var/cache/apt/archives"
mount --bind /var/cache/apt/archives "$root/var/cache/apt/archives"
if [ "$in_place" -eq 1 ]; then
  mount --bind "$checkout" "$root$glem"
fi

inside() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    /bin/bash -c "$1"
}

echo "fresh-debian: ./test.sh in the new root"
inside "cd '$glem' && ./test.sh" || fail "./test.sh failed in the fresh root"

echo "fresh-debian: the Debian package"
inside "cd '$glem' && scripts/deps.sh \$(. scripts/packages.sh && echo \$PACKAGE_PACKAGES) && cd build/release && cpack -G DEB" ||
  fail "cpack could not make the package"
inside "cd '$glem/build/release' && apt-get install -y -qq ./glem_*.deb" || fail "the package does not install"
inside 'set -e
  dpkg -L glem >/tmp/glem-files
  glem-cli --version
  glem-cli simulate D10
  cd /tmp && glem --screenshot /tmp/glem-main.png && test -s /tmp/glem-main.png
  glem --version
  test -f /usr/share/applications/glem.desktop && test -f /usr/share/icons/hicolor/64x64/apps/glem.png' ||
  fail "the installed programs do not run"
inside 'set -e
  apt-get remove -y -qq glem >/dev/null
  left=0
  while read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then echo "left behind: $path"; left=1; fi
  done </tmp/glem-files
  exit $left' || fail "removing the package left files behind"
echo "fresh-debian: passed"
