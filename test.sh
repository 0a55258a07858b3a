#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything in Release (build/release) and runs every
# test but the exhaustive tanh check through CTest, whose summary ends the output.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
. scripts/packages.sh
scripts/deps.sh $BUILD_PACKAGES $APP_PACKAGES $TEST_PACKAGES
cmake --preset release >/dev/null
cmake --build --preset release
export QT_QPA_PLATFORM=offscreen
# A few tests time a jog or a signal against a running program; on a loaded machine such a test gets a
# second try, and one that fails twice fails the run.
ctest --preset release --label-exclude exhaustive --parallel "$(nproc)" --repeat until-pass:2
