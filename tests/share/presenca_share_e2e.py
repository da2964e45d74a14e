#!/usr/bin/env python3
"""Told at open, on the shop's server, with two real windows and real keys
under Xvfb.

Counter A opens a job through its own mount (smbnetfs); the server then
holds A's lock beside it, naming A. Counter B opens the same job through the
mount of the case (a second smbnetfs, gvfs or sshfs) and is asked first, in a
question naming A (its text read as a screen reader reads it); Enter opens
the job, and B's save goes through. Once both windows have closed, no hidden
file of ours is left on the server.

A counter killed with kill -9 leaves its lock, which asks nobody: B opens the
job at once and takes the lock over. A window closed while the server is
stopped (SIGSTOP) still closes within seconds.

Usage: presenca_share_e2e.py <tipolux executable> <folder for failure evidence>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import signal
import socket
import sys
import time

import sharecase
import sharehost
from sharecase import Failure

sys.path.insert(0, sharecase.HERE + "/../e2e")
import atspi  # noqa: E402
import xsession as e2e  # noqa: E402
from abrir_e2e import FIXTURE, TYPED, record, with_name  # noqa: E402

ORIGINAL = record(FIXTURE)
LOCK = ".CLIENTE.DGR.tipolux-em-uso"
# A window that takes longer than this to close on a stopped server hangs.
CLOSE_BOUND = 10


class PresencaSession(sharecase.ShareSession, atspi.AccessibleSession):
    """A session on the server whose programs a screen reader can read."""

    def question_text(self, pid):
        """The text of the question the program `pid` shows."""
        nodes = self.bus.tree(pid, lambda nodes: any(
            "já está aberto" in node["name"] for node in nodes))
        return next(node["name"] for node in nodes if "já está aberto" in node["name"])


def lock_on_server(place):
    path = place.on_server(LOCK)
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return None


def wait_for_lock_of(place, pid):
    """Waits until the server holds the lock of the process `pid`."""
    e2e.wait_until(lambda: "\npid=%d\n" % pid in (lock_on_server(place) or ""),
                   "the server holds no lock of process %d beside the job" % pid)


def expect_nothing_of_ours(place, names):
    """The server's folder holds exactly these names, hidden ones included:
    no lock and no save's copy is left."""
    deadline = time.monotonic() + e2e.STEP_TIMEOUT
    wanted = sorted(os.fsencode(name) for name in names)
    while True:
        found = sorted(os.listdir(os.fsencode(place.server)))
        if found == wanted:
            return
        if time.monotonic() > deadline:
            raise Failure("the server's folder holds %s, expected %s; the lock says %r"
                          % (found, wanted, lock_on_server(place)))
        time.sleep(0.2)


def start_counter_a(session, place):
    a_file = session.host.path("smbnetfs-b", place.name, "CLIENTE.DGR")
    sharecase.wait_visible(a_file)
    window = session.start_program([a_file], log_name="balcao-a.log")
    session.expect_no_message(window)
    return window, session.app


def told_at_open(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    window_a, counter_a = start_counter_a(session, place)
    wait_for_lock_of(place, counter_a.pid)
    lock = lock_on_server(place)
    for told in ("\nhost=%s\n" % socket.gethostname(), "\nprogram=Tipolux\n"):
        if told not in lock:
            raise Failure("A's lock does not say %r: %r" % (told.strip(), lock))

    window_b = session.start_program([place.on_mount("CLIENTE.DGR")],
                                     log_name="balcao-b.log")
    counter_b = session.app
    try:
        question = session.window_titled(sharecase.MESSAGE_TITLE)
        deadline = time.monotonic() + e2e.STEP_TIMEOUT
        while not question and time.monotonic() < deadline:
            time.sleep(0.1)
            question = session.window_titled(sharecase.MESSAGE_TITLE)
        if not question:
            raise Failure("counter B opened A's job without being told")
        text = session.question_text(counter_b.pid)
        user = lock.split("\nuser=", 1)[1].split("\n", 1)[0]
        for told in ("CLIENTE.DGR", user, '"%s"' % socket.gethostname()):
            if told not in text:
                raise Failure("the question does not name %r: %r" % (told, text))
        session.snapshot("pergunta ao abrir")
        # Enter opens the job anyway.
        session.dismiss(question)
        session.expect_no_message(window_b)
        session.key("End")
        session.type(TYPED)
        session.save_without_message(window_b)
        place.expect({"CLIENTE.DGR": with_name(ORIGINAL, FIXTURE["Nome"] + TYPED)})
        # B, who opened it anyway, left A's lock as it was.
        if lock_on_server(place) != lock:
            raise Failure("B changed A's lock: %r" % lock_on_server(place))
        session.close_program(window_b)
    finally:
        if counter_b.poll() is None:
            counter_b.kill()
            counter_b.wait()
    session.app = counter_a
    session.close_program(window_a)
    expect_nothing_of_ours(place, ["CLIENTE.DGR"])


def killed_counter_asks_nobody(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    _, counter_a = start_counter_a(session, place)
    wait_for_lock_of(place, counter_a.pid)
    counter_a.send_signal(signal.SIGKILL)
    counter_a.wait()
    window_b = session.start_program([place.on_mount("CLIENTE.DGR")],
                                     log_name="balcao-b.log")
    counter_b = session.app
    session.expect_no_message(window_b)
    wait_for_lock_of(place, counter_b.pid)
    session.close_program(window_b)
    expect_nothing_of_ours(place, ["CLIENTE.DGR"])


def closing_on_a_stopped_server(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    counter = session.app
    wait_for_lock_of(place, counter.pid)
    smbd = [session.host.samba.pid] + sharehost.descendants(session.host.samba.pid)
    for pid in smbd:
        os.kill(pid, signal.SIGSTOP)
    try:
        started = time.monotonic()
        session.focus(window)
        session.key("ctrl+f")
        deadline = started + CLOSE_BOUND
        while window in session.titled_windows(e2e.MAIN_TITLE):
            if time.monotonic() > deadline:
                raise Failure("the window did not close within %d s, the server stopped"
                              % CLOSE_BOUND)
            time.sleep(0.1)
        print("   the window closed %.1f s after Ctrl+F, the server stopped"
              % (time.monotonic() - started))
    finally:
        for pid in smbd:
            try:
                os.kill(pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
    # A step the share had taken on when it stopped ends once it answers,
    # and with it the program.
    counter.wait(timeout=60)
    session.app = None
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    wait_for_lock_of(place, session.app.pid)
    session.close_program(window)
    expect_nothing_of_ours(place, ["CLIENTE.DGR"])


CASES = (sharecase.per_mount(["smbnetfs-a"], closing_on_a_stopped_server)
         + sharecase.per_mount(["smbnetfs-a", "gvfs", "sshfs"], told_at_open)
         + sharecase.per_mount(["gvfs"], killed_counter_asks_nobody))


def main():
    reason = atspi.missing()
    if reason:
        print("SKIP: %s" % reason)
        return e2e.SKIP
    return sharecase.run(__doc__, CASES, "presenca_share_e2e_falha", session=PresencaSession)


if __name__ == "__main__":
    sys.exit(main())
