#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every source file of
# ours that the build compiles (app, data, platform, components, forms,
# tools; not the generated moc, uic and resource files, nor the tests), in
# parallel. Fails on any finding.
#
# Usage: test-tidy.sh [build folder]   (default: build/, as setup.sh makes it)
# The build must have been built once: the windows' sources include headers
# the build generates from their descriptions.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
database="$build/compile_commands.json"

if ! command -v clang-tidy >/dev/null 2>&1; then
    echo "clang-tidy is not installed (setup.sh --tests installs it)" >&2
    exit 1
fi
if [[ ! -f "$database" ]]; then
    echo "no $database: configure and build first (scripts/setup.sh)" >&2
    exit 1
fi

# The folder's name as a regular expression, its special characters escaped.
root_pattern=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
ours="^$root_pattern/(app|data|platform|components|forms|tools)/"
mapfile -t sources < <(python3 - "$database" "$ours" <<'EOF'
import json, re, sys
entries = json.load(open(sys.argv[1]))
ours = re.compile(sys.argv[2])
print("\n".join(sorted({e["file"] for e in entries if ours.match(e["file"])})))
EOF
)
if ((${#sources[@]} == 0)); then
    echo "no sources of ours in $database" >&2
    exit 1
fi

jobs=$(nproc)
echo "clang-tidy: ${#sources[@]} files, $jobs at a time"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Each file's findings are printed whole, as one block, once it is done.
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$jobs" -n 1 sh -c 'out=$(clang-tidy --quiet -p "$0" --header-filter="$1" "$2" 2>&1) \
        || { printf "%s\n" "$out"; exit 1; }' "$build" "$ours" >"$log" || status=$?
if ((status != 0)); then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" || true
    # A header's findings come once for every file that includes it.
    findings=$(grep -E ': error: .*\]$' "$log" | sed "s|^$root/||" | sort -u)
    printf '\nclang-tidy failed, %d findings:\n%s\n' "$(grep -c . <<<"$findings")" "$findings" >&2
    exit 1
fi
echo "clang-tidy passed"
