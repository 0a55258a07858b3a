#!/usr/bin/env bash
# Installs what the desktop program needs, builds it in Release in its own folder (build/desktop) and
# starts it. With --web: builds the page instead (build/web/site) and serves it on 127.0.0.1 only, printing
# its address; --web PORT takes that port (8026 by default).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
. scripts/packages.sh
if [ "${1:-}" = --web ]; then
  scripts/web.sh build
  exec node web/serve.js build/web/site "${2:-8026}"
fi
scripts/deps.sh $BUILD_PACKAGES $APP_PACKAGES
cmake --preset desktop >/dev/null
cmake --build --preset desktop
exec ./build/desktop/app/glem "$@"
