#!/usr/bin/env python3
"""The board's follower on the Samba share, followed by the server's change
notices (tests/tools/quadro/follower_probe.cpp tells what it does).

With 10,000 jobs in the folder, through smbnetfs and through gvfs:
- a colleague's new job (saved through counter B's smbnetfs), a rewrite of
  the same length within the same second (on the server) and a removal
  (through counter B), five of each: the time until each shows, the worst
  printed against the goal of 1.0 s;
- between changes the follower makes no look at the whole folder;
- this counter's own saves through its mount while the follower follows.
Then the server restarts: the notices come back by themselves.

A server that sends no notices (`change notify = no`, `kernel change notify
= no`): the follower keeps looking, and a change still shows. A folder whose
server no login can be had to (gvfs, nothing kept for the user): the status
line says why changes show more slowly, and a change still shows.

Usage: quadro_avisos_share.py <quadro_follower_probe executable>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import subprocess
import sys
import threading
import time

import sharecase
import sharehost

sys.path.insert(0, os.path.join(sharecase.HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(sharecase.HERE, "..", "tools", "quadro"))
from quadro_e2e import record  # noqa: E402

# A smaller folder for a quick run by hand: AVISOS_JOBS=200.
JOBS = int(os.environ.get("AVISOS_JOBS", "10000"))
CASES = 5
GOAL_MS = 1000
# A look through smbnetfs at 10,000 files takes about 10 s: a change that
# shows within this long came by a notice.
FUNCTIONAL_TIMEOUT = 60
NO_LOGIN = "Sem usuário e senha para o servidor"


class Failure(Exception):
    pass


def now_ms():
    return int(time.monotonic() * 1000)


class Probe:
    """The follower probe on one folder; its lines kept as they come."""

    def __init__(self, program, folder, env):
        self.lines = []
        self.lock = threading.Condition()
        self.proc = subprocess.Popen([program, folder], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, env=env,
                                     preexec_fn=sharehost.die_with_parent)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for raw in self.proc.stdout:
            parts = raw.decode("utf-8", "replace").rstrip("\n").split(" ", 2)
            with self.lock:
                self.lines.append((parts[0], int(parts[1]), parts[2] if len(parts) > 2 else ""))
                self.lock.notify_all()

    def stop(self):
        if os.environ.get("AVISOS_DUMP"):
            with open(os.environ["AVISOS_DUMP"], "a") as f:
                f.writelines("%s %d %s\n" % line for line in self.lines)
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            sharehost.end_process(self.proc)

    def wait(self, test, timeout, what, since=0):
        """The first line at or after index `since` that passes `test`."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for index in range(since, len(self.lines)):
                    if test(*self.lines[index]):
                        return index, self.lines[index]
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise Failure("%s: not within %d s" % (what, timeout))
                self.lock.wait(left)

    def count(self):
        with self.lock:
            return len(self.lines)

    def since(self, index, kind):
        with self.lock:
            return [line for line in self.lines[index:] if line[0] == kind]

    def settled(self, server, tries=12):
        """Changes the folder until the follower stops looking at the whole
        of it: a notice came, and a look begun after the notices were asked
        for has ended. A change made before they were asked for proves
        nothing, so one is made again each time."""
        for attempt in range(tries):
            name = "aquecimento%d.DGR" % attempt
            since = self.count()
            start = now_ms()
            put(os.path.join(server, name), record("Aquecimento"))
            shown, _ = time_to_line(self, "row", name, "Aquecimento", start, since)
            # While they go on, a look begins 2 s after the last began, or
            # when it ends: none under way and none for 5 s, and they have
            # stopped. A look begun again after one that ended since the
            # change was shown, and they go on: the next change may stop them.
            while True:
                with self.lock:
                    every = [(k, t) for k, t, _ in self.lines if k.startswith("look-")]
                    looks = [(k, t) for k, t, _ in self.lines[shown:] if k.startswith("look-")]
                # A look begun before the change showed may still be under way.
                under_way = bool(every) and every[-1][0] == "look-begin"
                last = every[-1][1] if every else start
                if not under_way and now_ms() - last >= 5000:
                    return
                kinds = [k for k, _ in looks]
                if "look-end" in kinds and "look-begin" in kinds[kinds.index("look-end"):]:
                    break
                time.sleep(0.5)
        raise Failure("the follower kept looking at the whole folder")


def put(path, data, mode=0o664):
    with open(path, "wb") as f:
        f.write(data)
    os.chown(path, sharecase.SHARE_UID, sharecase.SHARE_GID)
    os.chmod(path, mode)


def save_through(mount_folder, name, data):
    """A save as Tipolux makes it: a hidden copy beside, renamed over."""
    hidden = os.path.join(mount_folder, ".%s.tipolux-a1b2c3" % name)
    with open(hidden, "wb") as f:
        f.write(data)
    os.rename(hidden, os.path.join(mount_folder, name))


def time_to_line(probe, kind, name, nome, start, since):
    """The index of the line that shows the change, and the time it took."""
    def shown(k, t, rest):
        if k != kind or t < start:
            return False
        if kind == "gone":
            return rest == name
        return rest == "%s %s" % (name, nome)
    index, line = probe.wait(shown, FUNCTIONAL_TIMEOUT, "%s %s" % (kind, name), since)
    return index, line[1] - start


def time_to(probe, kind, name, nome, start, since):
    return time_to_line(probe, kind, name, nome, start, since)[1]


def same_second_rewrite(probe, server, name, n):
    """A file written, shown, and rewritten with another text of the same
    length within the same second of the server's clock; the time until
    the rewrite shows."""
    for _ in range(10):
        # At the start of a second, so that both writes fit in it.
        time.sleep(1.0 - time.time() % 1.0 + 0.02)
        first, second = "Primeira %04d" % n, "Segunda  %04d" % n
        since = probe.count()
        put(os.path.join(server, name), record(first))
        written = os.stat(os.path.join(server, name)).st_mtime
        time_to(probe, "row", name, first, now_ms() - 1000, since)
        since = probe.count()
        start = now_ms()
        with open(os.path.join(server, name), "r+b") as f:
            f.write(record(second))
        if int(os.stat(os.path.join(server, name)).st_mtime) == int(written):
            return time_to(probe, "row", name, second, start, since)
        time_to(probe, "row", name, second, start, since)
    raise Failure("no two writes fell in one second")


def probe_env(host, kind, home):
    env = dict(os.environ, HOME=home, LC_ALL="C.UTF-8")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    if kind == "gvfs":
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            env[name] = host.gvfs_env[name]
    return env


def make_folder(host, jobs):
    server = os.path.join(host.server_dir, "avisos")
    os.mkdir(server)
    os.chown(server, sharecase.SHARE_UID, sharecase.SHARE_GID)
    os.chmod(server, 0o775)
    for n in range(jobs):
        put(os.path.join(server, "c%d.DGR" % n), record("Cliente %d" % n))
    return server


def notices_at_scale(host, program):
    server = make_folder(host, JOBS)
    # Counter A's login, as its smbnetfs keeps it.
    home = os.path.join(host.work, "home-smbnetfs-a")
    colleague = os.path.join(host.mounts["smbnetfs-b"], "avisos")
    for kind in ("smbnetfs-a", "gvfs"):
        folder = os.path.join(host.mounts[kind], "avisos")
        began = now_ms()
        probe = Probe(program, folder, probe_env(host, kind, home))
        try:
            _, (_, _, smb) = probe.wait(lambda k, *_: k == "listed-smb", 300,
                                        "the listing over SMB")
            _, (_, _, mount) = probe.wait(lambda k, *_: k == "listed-mount", 300,
                                          "the listing through the mount")
            print("%s: the folder listed over SMB with sizes and times: %s entries in %s ms; "
                  "its names through the mount: %s in %s ms"
                  % ((kind,) + tuple(smb.split()) + tuple(mount.split())))
            if smb.split()[0] == "-1":
                raise Failure("%s: the folder could not be listed over SMB" % kind)
            _, (_, _, loaded) = probe.wait(lambda k, *_: k == "loaded", 300,
                                           "the board's first open")
            print("%s: the board's first open read %s jobs in %s ms (goal 5000 ms)"
                  % ((kind,) + tuple(loaded.split())))
            probe.wait(lambda k, *_: k == "ready", 300, "the folder known")
            probe.wait(lambda k, *_: k == "look-end", 300, "the first look")
            print("%s: the folder loaded and looked at once in %.1f s"
                  % (kind, (now_ms() - began) / 1000))
            probe.settled(server)

            times = {"new job (counter B)": [], "same-second rewrite (server)": [],
                     "removal (counter B)": []}
            for n in range(CASES):
                name = "novo%d.DGR" % n
                since = probe.count()
                save_through(colleague, name, record("Novo %d" % n))
                start = now_ms()
                times["new job (counter B)"].append(
                    time_to(probe, "row", name, "Novo %d" % n, start, since))
                times["same-second rewrite (server)"].append(
                    same_second_rewrite(probe, server, "regravado%d.DGR" % n, n))
                since = probe.count()
                os.remove(os.path.join(colleague, name))
                start = now_ms()
                times["removal (counter B)"].append(time_to(probe, "gone", name, "", start, since))
            for case, measured in times.items():
                worst = max(measured)
                print("%s, %d jobs, %s: worst of %d %d ms (goal %d ms: %s); all %s"
                      % (kind, JOBS, case, CASES, worst, GOAL_MS,
                         "met" if worst <= GOAL_MS else "NOT met", measured))

            # Quiet: nothing asks the server for the whole folder.
            quiet = probe.count()
            saves = []
            own = os.path.join(host.mounts[kind], "avisos")
            for n in range(CASES):
                start = time.monotonic()
                save_through(own, "proprio.DGR", record("Proprio %d" % n))
                saves.append(int((time.monotonic() - start) * 1000))
                time.sleep(1)
            time.sleep(5)
            looks = probe.since(quiet, "look-begin")
            print("%s: this counter's saves while following: %s ms; looks at the whole "
                  "folder meanwhile: %d" % (kind, saves, len(looks)))
            if looks:
                raise Failure("%s: the follower looked at the whole folder while the "
                              "notices worked" % kind)
            if kind == "smbnetfs-a":
                server_restart(host, probe, server)
        finally:
            probe.stop()


def server_restart(host, probe, server):
    host.stop_samba()
    time.sleep(3)
    host.start_samba()
    # The mount's own client reconnects; the notices come back by
    # themselves, and a change shows through them once they do.
    deadline = time.monotonic() + FUNCTIONAL_TIMEOUT * 3
    while True:
        since = probe.count()
        start = now_ms()
        put(os.path.join(server, "reinicio.DGR"), record("Reinicio %d" % start))
        try:
            time_to(probe, "row", "reinicio.DGR", "Reinicio %d" % start, start, since)
            break
        except Failure:
            if time.monotonic() > deadline:
                raise
    probe.settled(server)
    since = probe.count()
    start = now_ms()
    put(os.path.join(server, "depois.DGR"), record("Depois"))
    shown = time_to(probe, "row", "depois.DGR", "Depois", start, since)
    print("after the server's restart the notices came back: a change showed in %d ms" % shown)


def looking_still_shows(probe, server, what):
    probe.wait(lambda k, *_: k == "look-end", 120, "the first look")
    since = probe.count()
    start = now_ms()
    put(os.path.join(server, "sem-aviso.DGR"), record("Sem aviso"))
    shown = time_to(probe, "row", "sem-aviso.DGR", "Sem aviso", start, since)
    # The follower goes on looking: nothing told it the notices work.
    time.sleep(5)
    if not probe.since(since, "look-begin"):
        raise Failure("%s: the follower stopped looking" % what)
    print("%s: a change showed by looking in %d ms" % (what, shown))


def without_notices(host, program):
    server = make_folder(host, 100)
    home = os.path.join(host.work, "home-smbnetfs-a")
    folder = os.path.join(host.mounts["smbnetfs-a"], "avisos")
    probe = Probe(program, folder, probe_env(host, "smbnetfs-a", home))
    try:
        looking_still_shows(probe, server, "a server that sends no notices")
    finally:
        probe.stop()

    # Nothing kept for this user: no auth file, no keyring.
    empty = os.path.join(host.work, "home-vazia")
    os.makedirs(empty, exist_ok=True)
    folder = os.path.join(host.mounts["gvfs"], "avisos")
    probe = Probe(program, folder, probe_env(host, "gvfs", empty))
    try:
        _, line = probe.wait(lambda k, t, rest: k == "situation" and rest.startswith(NO_LOGIN),
                             FUNCTIONAL_TIMEOUT, "the status line without a login")
        if "balcao-2" in line[2]:
            raise Failure("the status line shows the password")
        print("no login: the status line says: %s" % line[2])
        os.remove(os.path.join(server, "sem-aviso.DGR"))
        looking_still_shows(probe, server, "no login")
    finally:
        probe.stop()


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    program = argv[1]

    def run(body, kinds, options=""):
        def guarded(host):
            try:
                body(host, program)
                return 0
            except Failure as failure:
                print("FAIL: %s" % failure)
                return 1
        return sharehost.run_with_host(guarded, kinds, options)

    status = run(notices_at_scale, ("gvfs", "smbnetfs-a", "smbnetfs-b"))
    if status == sharehost.SKIP:
        return status
    status = max(status, run(without_notices, ("gvfs", "smbnetfs-a"),
                             "    change notify = no\n    kernel change notify = no\n"))
    print("PASS" if status == 0 else "FAIL")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
