#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UBSan, checks that the
# generated sources are current, smoke-runs the fuzz targets and runs every test and benchmark.
# The last line is ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

# Generated sources must match their schema and manifest.
for generator in ostrel_api/generator/generate.py ostrel_api/client/generator/generate.py varnook/i18n/generator/generate.py; do
  if [ -f "$generator" ]; then
    echo "== checking generated code of $generator"
    python3 "$generator" --check
  fi
done

echo "== building (ci preset: ASan + UBSan)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

echo "== fuzz smoke run"
bash scripts/fuzz-smoke.sh "${FUZZ_SECONDS:-20}"

echo "== tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --preset ci -j "$jobs"
