#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short period, all at once.
# Usage: scripts/fuzz-smoke.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
jobs=$(nproc)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

mapfile -t targets < <(find build/fuzz -type f -name '*_fuzz' -perm -u+x | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

logdir=build/fuzz/logs
mkdir -p "$logdir"
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  # A package may ship seed inputs in <package>/testdata/fuzz/<target name>/.
  while IFS= read -r dir; do seeds+=("$dir"); done < <(find . -path ./build -prune -o -type d -path "*/testdata/fuzz/$name" -print)
  ASAN_OPTIONS="detect_leaks=1" "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$corpus" "${seeds[@]}" >"$logdir/$name.log" 2>&1 &
  pids+=("$!:$name")
done

failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz $name: clean ($(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$logdir/$name.log" | grep -Eo '[0-9]+' || echo '?') runs)"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "$logdir/$name.log"
    failed=1
  fi
done
exit "$failed"
