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
# Every test runs once and a failure fails the run; only the few labelled "timing", which time a jog or
# a signal against a running program, get a second try on a loaded machine.
scripts/ctest-timing-retried.sh --preset release --label-exclude exhaustive --parallel "$(nproc)"
