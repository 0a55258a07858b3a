#!/usr/bin/env bash
# A training step and a recognition of the 3-1000-6 network under Node against the native plain vector
# path, side by side in one run: the two builds of bench/web/StepSpeed.cpp take turns, ROUNDS times
# (5 by default), and the medians of their rounds are set against each other.
#   scripts/web-speed.sh [ROUNDS]
# Needs build/release (cmake --build --preset release) and build/web (scripts/web.sh build).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
rounds="${1:-5}"
native=build/release/bench/web/step-speed
web=build/web/bench/web/step-speed.js
cmake --build --preset release --target step-speed >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web --target step-speed >/dev/null
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 0; round < rounds; ++round)); do
  "$native" --path=plain | sed 's/^/native /' >>"$results"
  node "$web" | sed 's/^/web /' >>"$results"
done
awk '
  { times[$1 " " $2] = times[$1 " " $2] " " $3 }
  function median(list,    values, n, i, j, t) {
    n = split(list, values, " ")
    for (i = 1; i <= n; ++i)
      for (j = i + 1; j <= n; ++j)
        if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  END {
    printf "%-10s %14s %14s %8s\n", "3-1000-6", "native plain", "Node (wasm)", "ratio"
    split("step recognize", names, " ")
    for (k = 1; k <= 2; ++k) {
      n = median(times["native " names[k]]); w = median(times["web " names[k]])
      printf "%-10s %11.0f ns %11.0f ns %7.2fx\n", names[k], n, w, w / n
    }
  }' "$results"
