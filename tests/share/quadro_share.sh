#!/usr/bin/env bash
# The job board on the shop's share, run by scripts/test-share.sh inside a
# network namespace of its own: the end-to-end cases (quadro_share_e2e.py),
# the follower by the server's change notices (quadro_avisos_share.py), the
# load read over SMB itself (quadro_leitura_smb_share.py), then, as reports
# that fail nothing, the board's first and second open of 10,000 jobs
# (bench_quadro_cache) and its look at 10,000 unchanged files through the
# share against stat of every name (bench_quadro_olhar).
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

# The board's load read over SMB itself: its rows as the mount gives them,
# the first open and the second, from the cache, and without a login.
reading=$build/tests/tools/quadro/quadro_smb_reading_probe
if [[ -x $reading && $status -ne 77 ]]; then
    printf '\n-- the board reading the share over SMB itself\n'
    "$python" "$here/quadro_leitura_smb_share.py" "$reading" || status=1
fi

# As a report: the board's first and second open of 10,000 jobs through
# smbnetfs and gvfs, with counter A's login (its smbnetfs keeps it).
bench=$build/bench/bench_quadro_cache
if [[ -x $bench && $status -ne 77 ]]; then
    printf '\n-- benchmark: the board opening 10,000 jobs on the Samba share\n'
    "$python" "$here/sharehost.py" --only gvfs,smbnetfs-a -- \
        bash -c 'HOME=$(dirname "$SHARE_SERVER_DIR")/home-smbnetfs-a \
            "$0" "$SHARE_SERVER_DIR" "$SHARE_SMBNETFS_A" "$SHARE_GVFS"' "$bench" ||
        echo "(the benchmark did not run)"
fi

bench=$build/bench/bench_quadro_olhar
if [[ -x $bench && $status -ne 77 ]]; then
    printf '\n-- benchmark: the board looking at 10,000 files through the Samba share\n'
    "$python" "$here/sharehost.py" --only smbnetfs-a -- \
        bash -c '"$0" "$SHARE_SERVER_DIR" "$SHARE_SMBNETFS_A"' "$bench" ||
        echo "(the look is over its bound, or did not run)"
fi
exit $status
