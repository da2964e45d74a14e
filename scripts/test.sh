#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

started=$(date +%s)
stage_start=$started
stage() {
    local now
    now=$(date +%s)
    if [[ -n "${current:-}" ]]; then
        printf '== %s took %ss\n' "$current" "$((now - stage_start))"
    fi
    current=$1
    stage_start=$now
    printf '\n== %s (%s)\n' "$1" "$(date +%T)"
}

stage "set-up and build"
bash "$root/scripts/setup.sh" --tests

stage "unit, window and end-to-end tests"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

stage "report through the print service"
bash "$root/scripts/test-cups.sh" "$root/build"

stage "fuzzing the data file reader"
bash "$root/scripts/test-fuzz.sh"

stage "done"
printf '== all stages took %ss\n' "$(($(date +%s) - started))"
