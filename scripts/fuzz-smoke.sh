#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short period, as many at once as
# the machine has cores (FUZZ_JOBS overrides). Corpora, logs and crash artefacts stay under
# build/fuzz/.
# Usage: scripts/fuzz-smoke.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

mapfile -t targets < <(find build/fuzz -type f -name '*_fuzz' -perm -u+x | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

logdir=build/fuzz/logs
mkdir -p "$logdir"

# Runs one target; its exit status lands in $logdir/<name>.status.
run_one() {
  local target=$1 seconds=$2 logdir=$3
  local name corpus artifacts dict
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  artifacts="build/fuzz/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  local extra=()
  # A package may ship seed inputs in <package>/testdata/fuzz/<target name>/ and a dictionary
  # beside them, <target name>.dict.
  while IFS= read -r dir; do extra+=("$dir"); done < <(find . -path ./build -prune -o -type d -path "*/testdata/fuzz/$name" -print)
  dict=$(find . -path ./build -prune -o -type f -path "*/testdata/fuzz/$name.dict" -print | head -n 1)
  local options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
                 -artifact_prefix="$artifacts")
  [ -n "$dict" ] && options+=(-dict="$dict")
  local status=0
  ASAN_OPTIONS="detect_leaks=1" "$target" "${options[@]}" "$corpus" "${extra[@]}" >"$logdir/$name.log" 2>&1 || status=$?
  echo "$status" >"$logdir/$name.status"
}
export -f run_one

rm -f "$logdir"/*.status
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$logdir"

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$logdir/$name.status" 2>/dev/null || echo missing)" = 0 ]; then
    echo "fuzz $name: clean ($(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$logdir/$name.log" | grep -Eo '[0-9]+' || echo '?') runs)"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "$logdir/$name.log"
    failed=1
  fi
done
exit "$failed"
