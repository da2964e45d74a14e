#!/usr/bin/env bash
# The job board on the shop's share, run by scripts/test-share.sh inside a
# network namespace of its own: the end-to-end cases (quadro_share_e2e.py),
# the follower by the server's change notices (quadro_avisos_share.py), then, as a report that fails nothing, the board's look at 10,000 unchanged
# files through the share against stat of every name (bench_quadro_olhar).
#
# Usage: quadro_share.sh PYTHON BUILD_FOLDER EVIDENCE_FOLDER
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=$1 build=$2 evidence=$3

"$python" "$here/quadro_share_e2e.py" "$build/tools/quadro/tipolux-quadro" "$evidence"
status=$?

# The server's change notices: the follower at 10,000 jobs through smbnetfs
# and gvfs (worst of 5 of each kind of change, against 1.0 s), a server
# restart, a server without notices, a folder without a login.
probe=$build/tests/tools/quadro/quadro_follower_probe
if [[ -x $probe && $status -ne 77 ]]; then
    printf '\n-- the board following the server by its change notices\n'
    "$python" "$here/quadro_avisos_share.py" "$probe" || status=1
fi

bench=$build/bench/bench_quadro_olhar
if [[ -x $bench && $status -ne 77 ]]; then
    printf '\n-- benchmark: the board looking at 10,000 files through the Samba share\n'
    "$python" "$here/sharehost.py" --only smbnetfs-a -- \
        bash -c '"$0" "$SHARE_SERVER_DIR" "$SHARE_SMBNETFS_A"' "$bench" ||
        echo "(the look is over its bound, or did not run)"
fi
exit $status
