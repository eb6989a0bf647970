#!/usr/bin/env bash
# Installs what is missing, builds the app optimised and launches it. Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --preset release >/dev/null
cmake --build --preset release --target varnook_app -j "$(nproc)"
exec build/release/varnook/varnook "$@"
