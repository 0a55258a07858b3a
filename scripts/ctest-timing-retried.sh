#!/usr/bin/env bash
# Runs CTest with the given options in two turns: first every test not labelled "timing", each once, so
# that a test that fails once fails the run; then the "timing" tests, which wait on the clock, each with
# a second try on a loaded machine. Both turns run; the status is not 0 when either failed, and the last
# line sums up both turns in CTest's own words.
# A --label-exclude (-LE) among the options applies to both turns.
# Usage: scripts/ctest-timing-retried.sh CTEST-OPTIONS...
set -uo pipefail
options=()
excluded=""
while [ $# -gt 0 ]; do
  case "$1" in
    --label-exclude | -LE)
      excluded="$2"
      shift 2
      ;;
    *)
      options+=("$1")
      shift
      ;;
  esac
done

output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
ctest "${options[@]}" --label-exclude "timing${excluded:+|$excluded}" 2>&1 | tee "$output" || status=1
echo
echo "The tests that wait on the clock (label \"timing\"), each with a second try:"
ctest "${options[@]}" ${excluded:+--label-exclude "$excluded"} --label-regex timing --repeat until-pass:2 2>&1 |
  tee -a "$output" || status=1

failed=0
total=0
while read -r turnFailed turnTotal; do
  failed=$((failed + turnFailed))
  total=$((total + turnTotal))
done < <(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\1 \2/p' "$output")
echo
if [ "$total" -gt 0 ]; then
  echo "Both turns: $(((total - failed) * 100 / total))% tests passed, $failed tests failed out of $total"
fi
exit $status
