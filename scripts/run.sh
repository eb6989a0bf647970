#!/usr/bin/env bash
# Installs what is missing, builds the app optimised and launches it. Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --preset release >/dev/null
cmake --build --preset release --target varnook_app -j "$(nproc)"
# Login links from the browser come back through the app's URL scheme.
scheme="$(sed -n 's/^OSTREL_ENV_BUNDLE_ID:STRING=//p' build/release/CMakeCache.txt)"
bash scripts/register-app-links.sh build/release/varnook/varnook "${scheme:-varnook}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run it headless with  xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
exec build/release/varnook/varnook "$@"
