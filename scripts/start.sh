#!/usr/bin/env bash
# Sets up, builds and starts Tipolux.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
exec "$root/build/app/tipolux"
