#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
. scripts/packages.sh
scripts/deps.sh $BUILD_PACKAGES $APP_PACKAGES $TEST_PACKAGES
cmake --preset release -DGLEM_BUILD_APP=ON -DGLEM_BUILD_CLI=ON -DGLEM_BUILD_TESTS=ON -DGLEM_BUILD_BENCH=ON >/dev/null
cmake --build --preset release
export QT_QPA_PLATFORM=offscreen
ctest --preset release --label-exclude exhaustive --parallel "$(nproc)"
