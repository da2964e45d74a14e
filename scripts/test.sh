#!/usr/bin/env bash
# Sets up, builds and runs every test headless. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

stage() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }

stage "build"
bash "$root/scripts/setup.sh" --tests

stage "unit and window tests"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
