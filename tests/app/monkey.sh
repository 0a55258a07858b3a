#!/bin/sh
# Runs the monkey at the desktop program for the given seconds in a fresh folder that is also its home,
# and fails unless the program ended by itself, the sanitizers (when built in) said nothing, and no file
# of the source tree changed.
# Usage: monkey.sh PROGRAM SOURCE-TREE SECONDS [SEED]
set -eu
program=$1
source=$2
seconds=$3
seed=${4:-}

folder=$(mktemp -d "${TMPDIR:-/tmp}/glem-monkey.XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM
mkdir -m 700 "$folder/home" "$folder/runtime"

# Every file of the source tree but the build folders and git's own, with its size and change time.
snapshot() {
    find "$source" \( -path "$source/build" -o -path "$source/.git" \) -prune -o -printf '%p %s %T@\n' | sort
}
snapshot > "$folder/before"

# The leaks of system libraries are theirs; the program's own are reported.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:exitcode=86}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$source/tests/app/monkey-leaks.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
(
    cd "$folder/home"
    HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_CACHE_HOME="$folder/home/.cache" \
        XDG_DATA_HOME="$folder/home/.local/share" XDG_RUNTIME_DIR="$folder/runtime" \
        QT_QPA_PLATFORM=offscreen "$program" "$seconds" $seed
) || status=$?

snapshot > "$folder/after"
if ! cmp -s "$folder/before" "$folder/after"; then
    echo "monkey: files of the source tree changed:"
    diff "$folder/before" "$folder/after" || true
    status=1
fi
if [ "$status" -ne 0 ]; then
    echo "monkey: failed with status $status"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "monkey: ended cleanly; only its own folder was written"
