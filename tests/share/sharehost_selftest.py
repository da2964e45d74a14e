#!/usr/bin/env python3
"""The test server itself, before anything is tested on it: what one mount
writes reaches the server's folder and every other mount, byte for byte;
stopping and starting Samba again leaves the mounts usable; and leaving the
host ends every process it started and unmounts every mount.

Usage: sharehost_selftest.py    (inside a network namespace of its own)
Exit status 77 means this machine cannot hold the server.
"""

import os
import sys
import time

import sharehost

DATA = bytes(range(256)) * 5


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_each_mount_reaches_the_others(host):
    for writer, point in host.mounts.items():
        name = "de-%s.bin" % writer
        with open(os.path.join(point, name), "wb") as f:
            f.write(DATA)
        if read(os.path.join(host.server_dir, name)) != DATA:
            raise sharehost.Failure("%s did not reach the server whole" % writer)
        for reader, other in host.mounts.items():
            # A FUSE client may keep a listing for a moment; the file itself
            # must be there and whole as soon as it is asked for by name.
            deadline = time.monotonic() + 10
            while not os.path.exists(os.path.join(other, name)):
                if time.monotonic() > deadline:
                    raise sharehost.Failure("%s does not see what %s wrote"
                                            % (reader, writer))
                time.sleep(0.2)
            if read(os.path.join(other, name)) != DATA:
                raise sharehost.Failure("%s reads other bytes than %s wrote"
                                        % (reader, writer))
        os.remove(os.path.join(host.server_dir, name))


def check_samba_comes_back(host):
    host.stop_samba()
    host.start_samba()
    path = os.path.join(host.server_dir, "depois.bin")
    with open(path, "wb") as f:
        f.write(DATA)
    deadline = time.monotonic() + 30
    while True:
        try:
            if read(host.path("smbnetfs-a", "depois.bin")) == DATA:
                break
        except OSError:
            pass
        if time.monotonic() > deadline:
            raise sharehost.Failure("smbnetfs did not reach the server again")
        time.sleep(0.5)
    os.remove(path)


def main():
    try:
        with sharehost.ShareHost() as host:
            started = [p.pid for p in host.fuse_clients.values()]
            started += [getattr(host, n).pid for n in
                        ("samba", "bus", "gvfsd", "gvfs_fuse", "sshd")]
            points = list(host.fuse_points)
            check_each_mount_reaches_the_others(host)
            print("PASS: every mount reaches the server and the other mounts")
            check_samba_comes_back(host)
            print("PASS: the mounts work again after Samba was restarted")
        left = [pid for pid in started if sharehost.alive(pid)]
        if left:
            raise sharehost.Failure("processes still running: %s" % left)
        still = [p for p in points if sharehost.mounted(p)]
        if still:
            raise sharehost.Failure("still mounted: %s" % still)
        print("PASS: nothing left running or mounted")
        return 0
    except sharehost.Unavailable as reason:
        print("SKIP: %s" % reason)
        return sharehost.SKIP
    except sharehost.Failure as failure:
        print("FAIL: %s" % failure)
        return 1


if __name__ == "__main__":
    sys.exit(main())
