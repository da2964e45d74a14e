#!/usr/bin/env python3
"""Several threads talking SMB to the server at once, each with a
connection of its own (tests/platform/smbshare/smb_threads_probe.cpp): a
folder of 500 jobs listed over and over from six threads, through the
logins counter A's smbnetfs and gvfs keep. Every listing must come back
whole, and the process must end by itself; a library whose calls step on
each other between threads corrupts its heap and dies.

Usage: smb_threads_share.py <smb_threads_probe executable>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import subprocess
import sys

import sharecase
import sharehost
from quadro_avisos_share import probe_env

JOBS = 500
TIMEOUT = 300


def listed_from_threads(host, probe):
    server = os.path.join(host.server_dir, "fios")
    os.mkdir(server)
    for n in range(JOBS):
        with open(os.path.join(server, "c%d.DGR" % n), "wb") as f:
            f.write(b"\0" * 1212)
    for root, dirs, files in os.walk(server):
        for name in [root] + [os.path.join(root, f) for f in files]:
            os.chown(name, sharecase.SHARE_UID, sharecase.SHARE_GID)
    status = 0
    for kind in ("smbnetfs-a", "gvfs"):
        env = probe_env(host, kind, os.path.join(host.work, "home-smbnetfs-a"))
        folder = os.path.join(host.mounts[kind], "fios")
        try:
            done = subprocess.run([probe, folder], env=env, capture_output=True,
                                  text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            print("FAIL: %s: the threads did not end within %d s" % (kind, TIMEOUT))
            status = 1
            continue
        said = done.stdout.strip()
        if done.returncode == 0 and said == "listed 6 20 %d" % JOBS:
            print("PASS: %s: %s" % (kind, said))
        else:
            print("FAIL: %s: status %d, said %r; %s" % (kind, done.returncode, said,
                                                       done.stderr.strip()[-500:]))
            status = 1
    return status


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    probe = argv[1]
    return sharehost.run_with_host(lambda host: listed_from_threads(host, probe),
                                   ("gvfs", "smbnetfs-a"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
