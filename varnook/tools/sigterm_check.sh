#!/usr/bin/env bash
# The app ends cleanly on SIGTERM: exit code 0 and its single-instance socket removed.
# Usage: sigterm_check.sh <varnook binary>
set -euo pipefail
app="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export TMPDIR="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Work still waiting when the signal lands (start-up's short pauses, polls) is not unwound when
# the event loop stops, so a sanitizer build would report those frames at exit. What this checks
# is the exit code and the socket; leaks are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$app" > "$dir/out.log" 2>&1 &
pid=$!
# Wait until the instance socket exists (the app is up), at most 20 s.
for _ in $(seq 1 200); do
  if ls "$dir"/varnook-* >/dev/null 2>&1; then break; fi
  sleep 0.1
done
if ! ls "$dir"/varnook-* >/dev/null 2>&1; then
  echo "the app did not start"; cat "$dir/out.log"; kill -9 "$pid" 2>/dev/null || true; exit 1
fi
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
if [ "$rc" -ne 0 ]; then echo "exit code $rc after SIGTERM"; cat "$dir/out.log"; exit 1; fi
if ls "$dir"/varnook-* >/dev/null 2>&1; then echo "the instance socket was left behind"; exit 1; fi
echo "quit cleanly on SIGTERM"
