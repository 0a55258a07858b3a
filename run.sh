#!/usr/bin/env bash
# Installs what the desktop program needs, builds it in Release in its own folder (build/desktop) and
# starts it.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
. scripts/packages.sh
scripts/deps.sh $BUILD_PACKAGES $APP_PACKAGES
cmake --preset desktop >/dev/null
cmake --build --preset desktop
exec ./build/desktop/app/glem "$@"
