#!/usr/bin/env bash
# The browser edition: builds the core, glem-cli and their tests as WebAssembly and the page (preset web),
# runs the tests under Node, compares glem-cli's outputs with the native build's byte for byte, runs the
# page's tests in Debian's Chromium (Playwright from npm, as package-lock.json pins it) and prints the site's
# size.
#   scripts/web.sh            everything
#   scripts/web.sh build      only the build (GoogleTest for WebAssembly first, then the preset)
# GoogleTest is built for WebAssembly from Debian's source package first, into build/web-deps, together with
# a copy of the header-only CLI11 (scripts/target-deps.sh).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. scripts/packages.sh
what="${1:-all}"
scripts/deps.sh $BUILD_PACKAGES $WEB_PACKAGES
# emcc finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
scripts/target-deps.sh "$PWD/build/web-deps" "$PWD/cmake/toolchains/wasm32-emscripten.cmake" \
  -Dgtest_disable_pthreads=ON

# The page's libraries from npm, as package-lock.json pins them: the build copies the chart library.
command -v npm >/dev/null || scripts/deps.sh $WEB_NPM_PACKAGES
npm ci --no-audit --no-fund --loglevel=error

cmake --preset web >/dev/null
cmake --build --preset web --parallel 4
[ "$what" = build ] && exit 0

ctest --preset web --label-exclude exhaustive --parallel 4
# glem-cli as WebAssembly against the native one.
cmake --preset release >/dev/null
cmake --build --preset release --parallel 4 --target glem-cli
scripts/compare-outputs.sh build/release/cli/glem-cli -- node build/web/cli/glem-cli.js

# The page in a real browser, never a downloaded one.
scripts/deps.sh $WEB_BROWSER_PACKAGES
node --test web/tests/
echo "site: $(du -cb build/web/site/* | tail -n 1 | cut -f 1) bytes in build/web/site," \
  "glem.html $(stat -c %s build/web/glem.html) bytes"
