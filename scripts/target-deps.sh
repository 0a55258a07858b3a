#!/usr/bin/env bash
# Fills a folder with what a build for another machine needs from this one: GoogleTest and GoogleMock built
# for it from Debian's source package, and copies of the header-only CLI11 and nlohmann-json. Once per
# folder; a folder that is complete is left alone.
#   scripts/target-deps.sh FOLDER TOOLCHAIN-FILE [CMAKE-OPTION...]
set -euo pipefail
deps="$1"
toolchain="$2"
shift 2
if [ ! -f "$deps/.googletest-done" ]; then
  rm -rf "$deps"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=ON "$@" >/dev/null
  cmake --build "$deps/googletest-build"
  cmake --install "$deps/googletest-build" >/dev/null
  # CLI11 is headers and a CMake package file that finds them relative to itself.
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/CLI "$deps/include/"
  cp -r /usr/share/cmake/CLI11 "$deps/share/cmake/"
  touch "$deps/.googletest-done"
fi
# The JSON reader of glem-cli's tests is headers and a package file alike; a folder made before it was
# needed gets it here. The browser edition, which builds no glem-cli tests, goes without it.
if [ ! -d "$deps/share/cmake/nlohmann_json" ] && [ -d /usr/share/cmake/nlohmann_json ]; then
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi
