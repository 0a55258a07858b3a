#!/usr/bin/env bash
# Runs the same glem-cli command lines with two builds and compares what they print, their exit status
# and every file they write, byte for byte. Each build works in a folder of its own and reads the files
# it made itself, so a difference anywhere shows up in every later step as well.
#   scripts/compare-outputs.sh REFERENCE... -- OTHER...
# e.g. scripts/compare-outputs.sh build/release/cli/glem-cli -- qemu-aarch64 -L /usr/aarch64-linux-gnu build/aarch64/cli/glem-cli
# Prints one line per difference and a closing count; exits 1 when anything differs.
set -euo pipefail
reference=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  reference+=("$1")
  shift
done
[ $# -gt 0 ] && shift
other=("$@")
if [ ${#reference[@]} -eq 0 ] || [ ${#other[@]} -eq 0 ]; then
  echo "usage: scripts/compare-outputs.sh REFERENCE... -- OTHER..." >&2
  exit 2
fi

# Every command runs in its own folder, so the programs' paths are made absolute first.
absolute() {
  local -n words="$1"
  local i
  for i in "${!words[@]}"; do
    [ -f "${words[$i]}" ] && words[$i]="$(readlink -f "${words[$i]}")"
  done
  return 0
}
absolute reference
absolute other

work="$(mktemp -d "${TMPDIR:-/tmp}/glem-compare.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/reference" "$work/other"
identical=0
different=0

same() {
  if cmp -s "$1" "$2"; then
    identical=$((identical + 1))
  else
    different=$((different + 1))
    echo "DIFFERENT: $3"
  fi
}

# check OUTPUT-FILE... -- ARGUMENT...: runs both builds with the arguments, then compares the exit
# status, standard output and each named output file.
check() {
  local outputs=()
  while [ "$1" != -- ]; do
    outputs+=("$1")
    shift
  done
  shift
  local side status
  for side in reference other; do
    local -n program="$side"
    status=0
    (cd "$work/$side" && "${program[@]}" "$@" >"$work/$side.out" 2>"$work/$side.err") || status=$?
    echo "$status" >"$work/$side.status"
  done
  same "$work/reference.status" "$work/other.status" "exit status of: glem-cli $*"
  same "$work/reference.out" "$work/other.out" "output of: glem-cli $*"
  local file
  for file in "${outputs[@]}"; do
    same "$work/reference/$file" "$work/other/$file" "$file written by: glem-cli $*"
  done
}

check -- --version
check -- simulate C100 R60 D400 U20 L30 A15
check -- simulate --mode gripper --names D300 C40 R25 D200 X L10 N5 U30
check plain.pat -- generate 300 -o plain.pat
check noisy.pat -- generate 600 -o noisy.pat --errors 10,5,3
printf '+Fx Mistake 7\r\n+Fz Mistake 12\r\n+My Mistake 4' >"$work/reference/sensor.cfg"
cp "$work/reference/sensor.cfg" "$work/other/sensor.cfg"
check configured.pat -- generate 400 -o configured.pat --config sensor.cfg
check start.img -- new 24 -o start.img
check trained.img -- train noisy.pat --hidden 12 -o trained.img --max-passes 4
check retrained.img -- train plain.pat --net start.img -o retrained.img --max-passes 3
check finished.img -- train plain.pat --hidden 6 -o finished.img --max-passes 200
check -- evaluate trained.img configured.pat
check -- evaluate retrained.img noisy.pat --json
check -- evaluate finished.img plain.pat
check matrix.csv -- evaluate trained.img configured.pat --csv matrix.csv
check noisy.csv -- export noisy.pat -o noisy.csv
check check.pat -- generate 300 --errors 5,5,5 --seed 2 -o check.pat
check map.csv -- map trained.img --x fx --y fz --at my=0 --size 48 -o map.csv
check spread-map.csv -- map finished.img --x fz --y my --at fx=0.5 --size 24 --errors 10,5,3 -o spread-map.csv
check -- classify trained.img 1.0 0.53 0.05
check -- classify finished.img -0.25 0.9 -0.4
check -- info trained.img
check -- info noisy.pat
check -- generate 5 -o bad.pat --errors 10,abc,3
# A file written to standard output keeps its CR LF as they are.
check -- generate 40 --errors 5,5,5 -o -
# Names in Cyrillic letters, in arguments and in the files' own names.
check выборка.pat -- generate 200 --errors 10,5,3 -o выборка.pat
check сеть.img -- train выборка.pat --hidden 8 -o сеть.img --max-passes 3
check -- evaluate сеть.img выборка.pat
check выборка.csv -- export выборка.pat -o выборка.csv

echo "$identical identical, $different different"
[ "$different" -eq 0 ]
