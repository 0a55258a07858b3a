#!/usr/bin/env bash
# Times the kernels of net/Kernels.cpp as they stand in this tree against those of another revision, in
# one process: both builds are loaded side by side, and each kernel runs on a 3-1000-6 network's arrays
# in alternating batches of about half a millisecond, the first build changing every round. A shared
# machine's speed drifts over seconds, so two separate benchmark runs compare two different machines;
# two batches a millisecond apart see nearly the same one. Prints per kernel the median times and the
# median of the per-round ratios, this tree's time over the revision's, with its quartiles. The tree
# against its own HEAD gives about 1.000.
#   scripts/compare-kernels.sh REVISION [plain|avx2|avx512 [ROUNDS [KERNEL...]]]
# KERNEL: forward tanh chain smallback changes batch firstabove (all by default); path plain, rounds 1000
# by default. Both builds take the Release build's flags for the kernels.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
if [ $# -lt 1 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
revision="$1"
path="${2:-plain}"
rounds="${3:-1000}"
shift $(($# < 3 ? $# : 3))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The revision's own headers come with its kernels, so that each build sees its own kernel table.
mkdir -p "$work/old"
git archive "$revision" net common | tar -x -C "$work/old"
flags=(-O3 -DNDEBUG -ffp-contract=off -fno-fast-math -std=c++20 -fPIC -shared -Wno-psabi)
g++ "${flags[@]}" -I"$work/old" "$work/old/net/Kernels.cpp" scripts/compare-kernels.cpp -o "$work/old.so"
g++ "${flags[@]}" -I. net/Kernels.cpp scripts/compare-kernels.cpp -o "$work/new.so"
g++ -O2 -std=c++20 -DGLEM_COMPARE_DRIVER scripts/compare-kernels.cpp -ldl -o "$work/compare"
"$work/compare" "$work/old.so" "$work/new.so" "$path" "$rounds" "$@"
