#!/usr/bin/env bash
# The three programs on a shop's file server: a real Samba server on this
# machine's loopback, its share mounted through gvfs (as GNOME does it),
# through smbnetfs twice (two counters) and, as a second kind of server,
# through sshfs over an sshd of its own. tests/share/sharehost.py starts and
# ends all of it; each test script below brings up its own server, inside a
# network namespace of its own so that no port meets another run's.
#
# Usage: test-share.sh [build folder, default build/]
# Where the machine cannot hold such a server (no /dev/fuse, no namespaces,
# a missing program) it prints "SKIP: ..." and ends with status 77, which
# scripts/test.sh reports as skipped. Installs nothing: scripts/setup.sh
# --tests does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tests=$root/tests/share

source "$root/scripts/stage-exits.sh" "file server test"

tipolux=$build/app/tipolux
dgr=$build/tools/dgr/tipolux-dgr
for program in "$tipolux" "$dgr"; do
    [[ -x $program ]] || fail "$program is not built"
done
[[ -e /dev/fuse ]] || skip "this machine has no /dev/fuse"
# Debian's python3 is the one the gi and X11 modules belong to.
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3) || skip "python3 is not installed"
for tool in unshare ip smbd smbpasswd gio dbus-daemon dbus-send smbnetfs sshfs ssh-keygen \
    fusermount Xvfb xdotool; do
    command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || skip "$tool is not installed"
done
for daemon in gvfsd gvfsd-fuse gvfsd-smb; do
    [[ -x /usr/libexec/$daemon || -x /usr/lib/gvfs/$daemon ]] || skip "$daemon is not installed"
done
[[ -x /usr/sbin/sshd ]] || skip "sshd is not installed"
unshare -n true 2>/dev/null || skip "cannot make a network namespace here (unshare -n needs root)"

evidence=$build/tests/share
mkdir -p "$evidence"
# The servers' folders go here (the scripts make theirs under TMPDIR), so
# that whatever a killed script left mounted is found and unmounted.
work=$(mktemp -d /tmp/tipolux-test-share-XXXXXX)
chmod 755 "$work" # the share's user reaches its folder through this one
export TMPDIR=$work
child=
cleanup() {
    if [[ -n $child ]]; then
        kill -TERM "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    local point
    while read -r _ point _; do
        [[ $point == "$work"/* ]] && { fusermount -u -z "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true; }
    done </proc/self/mounts
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

status=0
skipped=0
# in_namespace COMMAND...: runs the command in a network namespace of its
# own, with only the loopback device, up; ended by the trap if need be.
in_namespace() {
    unshare -n -- bash -c 'ip link set lo up && exec "$@"' bash "$@" &
    child=$!
    local code=0
    wait "$child" || code=$?
    child=
    return $code
}
# run NAME COMMAND...: one test script in a namespace of its own.
run() {
    local name=$1 code=0
    shift
    printf '\n-- %s\n' "$name"
    in_namespace "$@" || code=$?
    case $code in
        0) ;;
        77) skipped=$((skipped + 1)) ;;
        *) status=1 ;;
    esac
    return 0
}

run "the server and its four mounts" "$python" "$tests/sharehost_selftest.py"
run "tipolux on every mount" "$python" "$tests/documento_share_e2e.py" "$tipolux" "$evidence"
run "tipolux-dgr on every mount" "$python" "$tests/dgr_share_test.py" "$dgr"
run "two counters, and the server going away" "$python" "$tests/balcoes_share_e2e.py" "$tipolux" \
    "$evidence"
run "the server hanging while the window saves and opens" "$python" \
    "$tests/servidorparado_share_e2e.py" "$tipolux" "$evidence"
run "told at open: who else has the job" "$python" "$tests/presenca_share_e2e.py" "$tipolux" \
    "$evidence"
run "several threads talking SMB at once" "$python" "$tests/smb_threads_share.py" \
    "$build/tests/platform/smbshare/smb_threads_probe"
run "the job board following other counters" bash "$tests/quadro_share.sh" "$python" "$build" "$evidence"

# The benchmark reports; a noisy machine's figures do not fail the stage.
bench=$build/bench/bench_share
if [[ -x $bench && $skipped == 0 ]]; then
    printf '\n-- benchmark: a save on the Samba share against sshfs, and what the save lock costs\n'
    in_namespace "$python" "$tests/sharehost.py" --only gvfs,smbnetfs-a,sshfs -- \
        bash -c 'mkdir -m 700 "$TMPDIR/runtime" && XDG_RUNTIME_DIR=$TMPDIR/runtime \
            "$0" "$SHARE_SSHFS" "$SHARE_GVFS" "$SHARE_SMBNETFS_A"' "$bench" ||
        echo "(the benchmark is over its bound, or did not run)"
fi

# The scripts skip together when the server itself cannot start here.
((skipped == 0)) || skip "$skipped of the test scripts could not start the server (see above)"
((status == 0)) || fail "test scripts failed (above)"
pass "every test script passed"
