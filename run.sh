#!/usr/bin/env bash
# Installs what the desktop program needs, builds it in Release and starts it.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
. scripts/packages.sh
scripts/deps.sh $BUILD_PACKAGES $APP_PACKAGES libcli11-dev
cmake --preset release -DGLEM_BUILD_TESTS=OFF -DGLEM_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target glem
exec ./build/release/app/glem "$@"
