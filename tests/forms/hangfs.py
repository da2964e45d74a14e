#!/usr/bin/python3
"""A folder whose server can stop answering: mounts SOURCE at MOUNTPOINT
through FUSE, read and write, and holds every call named in the file CONTROL
(outside the mount) until the name is gone from it, as a file server that
stopped answering holds its clients. CONTROL holds names of calls separated
by spaces ("fsync", "open read"), or "all"; while it is missing or empty
every call is answered at once. Runs in the foreground until unmounted
(fusermount -u MOUNTPOINT).

    hangfs.py SOURCE MOUNTPOINT CONTROL

The kernel asks on every call (no attributes or names kept), so what the
mount shows is always what SOURCE holds.
"""
import os
import sys
import time

import fuse

fuse.fuse_python_api = (0, 2)
fuse.feature_assert("stateful_files", "has_init")

CONTROL = None


def held(call):
    try:
        with open(CONTROL) as control:
            names = control.read().split()
    except OSError:
        return False
    return call in names or "all" in names


def hold(call):
    """Waits while CONTROL names the call."""
    while held(call):
        time.sleep(0.005)


def errno_of(action):
    try:
        return action()
    except OSError as e:
        return -e.errno


class HangingFolder(fuse.Fuse):
    def __init__(self, source, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.source = source

    def _real(self, call, path):
        hold(call)
        return self.source + path

    def getattr(self, path):
        return errno_of(lambda: os.lstat(self._real("getattr", path)))

    def access(self, path, mode):
        real = self._real("access", path)
        return 0 if os.access(real, mode) else -13  # EACCES

    def readdir(self, path, offset):
        for name in [".", ".."] + os.listdir(self._real("readdir", path)):
            yield fuse.Direntry(name)

    def readlink(self, path):
        return errno_of(lambda: os.readlink(self._real("readlink", path)))

    def unlink(self, path):
        return errno_of(lambda: os.unlink(self._real("unlink", path)))

    def rename(self, old, new):
        return errno_of(lambda: os.rename(self._real("rename", old), self.source + new))

    def link(self, old, new):
        return errno_of(lambda: os.link(self._real("link", old), self.source + new))

    def chmod(self, path, mode):
        return errno_of(lambda: os.chmod(self._real("chmod", path), mode))

    def chown(self, path, user, group):
        return errno_of(lambda: os.chown(self._real("chown", path), user, group))

    def truncate(self, path, length):
        return errno_of(lambda: os.truncate(self._real("truncate", path), length))

    def utimens(self, path, accessed, modified):
        times = (accessed.tv_sec * 10**9 + accessed.tv_nsec,
                 modified.tv_sec * 10**9 + modified.tv_nsec)
        return errno_of(lambda: os.utime(self._real("utimens", path), ns=times))

    def mkdir(self, path, mode):
        return errno_of(lambda: os.mkdir(self._real("mkdir", path), mode))

    def rmdir(self, path):
        return errno_of(lambda: os.rmdir(self._real("rmdir", path)))

    def statfs(self):
        return os.statvfs(self._real("statfs", "/"))

    def main(self, *args, **kwargs):
        source = self.source

        class File:
            def __init__(self, path, flags, *mode):
                hold("create" if mode else "open")
                self.fd = os.open(source + path, flags, *mode)

            def read(self, length, offset):
                hold("read")
                return os.pread(self.fd, length, offset)

            def write(self, data, offset):
                hold("write")
                return os.pwrite(self.fd, data, offset)

            def fgetattr(self):
                hold("getattr")
                return os.fstat(self.fd)

            def ftruncate(self, length):
                hold("truncate")
                os.ftruncate(self.fd, length)

            def fsync(self, datasync):
                hold("fsync")
                os.fsync(self.fd)

            def flush(self):
                hold("flush")

            def release(self, flags):
                hold("release")
                os.close(self.fd)

        self.file_class = File
        return super().main(*args, **kwargs)


def main():
    global CONTROL
    source, mountpoint, CONTROL = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    server = HangingFolder(os.path.abspath(source), usage=__doc__, dash_s_do="setsingle")
    server.multithreaded = True
    server.parse(["hangfs", mountpoint, "-f", "-o",
                  "attr_timeout=0,entry_timeout=0,negative_timeout=0"], errex=1)
    server.main()


if __name__ == "__main__":
    main()
