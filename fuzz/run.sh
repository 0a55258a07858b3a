#!/usr/bin/env bash
# Builds the fuzz harnesses with clang 14, replays every seed corpus, then fuzzes each harness for a
# bounded time. Any crash, leak, hang (5 s per input) or use of more than 512 MB fails the run.
#   fuzz/run.sh [seconds per harness, default 45]
set -euo pipefail
root="$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)"
seconds="${1:-45}"
build="$root/build/fuzz"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$(nproc)"

limits=(-rss_limit_mb=512 -timeout=5)
# AddressSanitizer keeps freed memory in quarantine to catch late uses; its default 256 MB alone puts the
# network harness near the 512 MB limit, so a smaller one leaves that limit to the readers' own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
work="$build/work"
rm -rf "$work"
mkdir -p "$work"
for harness in settings_text pattern_text net_text round_trip; do
  program="$build/fuzz_$harness"
  seeds="$root/fuzz/corpus/$harness"
  if [ ! -x "$program" ]; then
    echo "fuzz: missing harness $harness" >&2
    exit 1
  fi
  echo "fuzz: $harness: replaying $(ls "$seeds" | wc -l) seeds"
  "$program" "${limits[@]}" "$seeds"/* >"$work/$harness-replay.log" 2>&1 || {
    cat "$work/$harness-replay.log" >&2
    exit 1
  }
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  mkdir -p "$work/corpus-$harness"
  echo "fuzz: $harness: fuzzing for $seconds s"
  "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/$harness-" "$work/corpus-$harness" "$seeds" >"$work/$harness.log" 2>&1 || {
    tail -n 60 "$work/$harness.log" >&2
    exit 1
  }
  grep -E '^#[0-9]+.*DONE' "$work/$harness.log" || true
  grep -E 'stat::number_of_executed_units' "$work/$harness.log" || true
done
