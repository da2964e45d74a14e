#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Runs one stage and prints how long it took, also when it fails.
timed() {
    local name=$1 start=$SECONDS status=0
    shift
    printf '\n== %s (%s)\n' "$name" "$(date +%T)"
    "$@" || status=$?
    printf '== %s: %ds%s\n' "$name" $((SECONDS - start)) "$( ((status)) && echo ', failed')"
    return "$status"
}

timed "set-up and build" bash "$root/scripts/setup.sh" --tests
timed "unit, window and end-to-end tests" ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
timed "report through the print service" bash "$root/scripts/test-cups.sh" "$root/build"
timed "fuzzing the data file reader" bash "$root/scripts/test-fuzz.sh"
timed "clang-tidy" bash "$root/scripts/test-tidy.sh" "$root/build"
timed "sanitizers over the whole suite" bash "$root/scripts/test-sanitizers.sh"
printf '\n== all stages: %ds\n' "$SECONDS"
