#!/usr/bin/env bash
# Both programs read by Orca, Debian's screen reader, as a blind clerk hears
# them: Orca under Xvfb on a session bus of its own with the accessibility
# bus, speaking through a speech-dispatcher whose only voice is a command
# that does nothing (no sound goes anywhere), and every spoken text read
# back from Orca's debug file. tests/orca/orca_e2e.py drives Tipolux and the
# board with real keys (xdotool) and checks what Orca says.
#
# Usage: test-orca.sh [build folder, default build/]
# Where Orca cannot run (Orca, speech-dispatcher, Xvfb, xdotool or AT-SPI
# missing) it prints "SKIP: ..." and ends with status 77, which
# scripts/test.sh reports as skipped. Installs nothing: scripts/setup.sh
# --tests does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

source "$root/scripts/stage-exits.sh" "Orca screen reader test"

tipolux=$build/app/tipolux
quadro=$build/tools/quadro/tipolux-quadro
for program in "$tipolux" "$quadro"; do
    [[ -x $program ]] || fail "$program is not built"
done
# Orca and pyatspi belong to Debian's python3.
python=/usr/bin/python3
[[ -x $python ]] || skip "$python is not installed"
for tool in orca speech-dispatcher Xvfb xdotool dbus-daemon; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

evidence=$build/tests/orca
mkdir -p "$evidence"
code=0
"$python" "$root/tests/orca/orca_e2e.py" "$tipolux" "$quadro" "$evidence" || code=$?
case $code in
    0) pass "Orca read both programs as expected" ;;
    77) skip "Orca cannot run here (see above)" ;;
    *) fail "Orca did not read the programs as expected; screens and logs in $evidence" ;;
esac
