#!/usr/bin/env bash
# Builds the core, glem-cli and their tests for another machine and runs the tests on this one:
#   scripts/cross.sh aarch64   64-bit ARM Linux, tests under qemu-aarch64
#   scripts/cross.sh mingw     64-bit Windows (MinGW-w64), tests under Wine
#   scripts/cross.sh aarch64 glem-cli   only the named targets, and no tests
# GoogleTest is built for the target from Debian's source package first, into build/<target>-deps,
# together with a copy of the header-only CLI11 (scripts/target-deps.sh).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. scripts/packages.sh
target="${1:-}"
shift || true
only=("$@")
case "$target" in
  aarch64)
    toolchain=cmake/toolchains/aarch64-linux-gnu.cmake
    scripts/deps.sh $BUILD_PACKAGES $AARCH64_PACKAGES ;;
  mingw)
    toolchain=cmake/toolchains/x86_64-w64-mingw32.cmake
    scripts/deps.sh $BUILD_PACKAGES $MINGW_PACKAGES ;;
  *)
    echo "usage: scripts/cross.sh aarch64|mingw [BUILD-TARGET...]" >&2
    exit 2 ;;
esac
scripts/target-deps.sh "$PWD/build/$target-deps" "$PWD/$toolchain" -Dgtest_disable_pthreads=OFF

cmake --preset "$target" >/dev/null
if [ ${#only[@]} -gt 0 ]; then
  cmake --build --preset "$target" --target "${only[@]}"
  exit 0
fi
cmake --build --preset "$target"

if [ "$target" = mingw ]; then
  export WINEPREFIX="$PWD/build/mingw/wine" WINEDEBUG=-all DISPLAY=
  # One Wine server with Wine's own services for the whole run, stopped on every way out: each test program
  # then starts in a fraction of a second instead of starting and stopping them itself (4 s), and no server
  # that a test started holds that test's output open after the test has ended. (A server that runs already
  # for this prefix is used as it is.)
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
  trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
  # Wine makes its prefix on the first start; made here once, it does not count against a test's time.
  /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1 || true
fi
scripts/ctest-timing-retried.sh --preset "$target" --parallel "$(nproc)"
