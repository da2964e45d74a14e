#!/usr/bin/env python3
"""The server hangs (SIGSTOP of smbd and every process it forked) while the
window saves or opens a job, with real keys under Xvfb, through smbnetfs
and gvfs.

All along, the window answers the desktop's _NET_WM_PING (what a desktop
sends to find a window that hangs, before it offers to kill it) within a
tenth of a second; within seconds a box says the window waits for the
server. A save waited for finishes once the server goes on (SIGCONT), and
the box closes by itself. A save given up on (the box's button) leaves the
job as it was on the server, also after the server goes on, and the next
Ctrl+S saves the typing. A job opened while the server hangs shows once the
server goes on.

Usage: servidorparado_share_e2e.py <tipolux executable> <folder for failure evidence>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import select
import signal
import socket
import subprocess
import sys
import time

import sharecase
from sharecase import Failure

sys.path.insert(0, sharecase.HERE + "/../e2e")
from abrir_e2e import FIXTURE, TYPED, record, with_name  # noqa: E402

try:
    from Xlib import X, display as xdisplay, protocol
    from Xlib.support import unix_connect
except ImportError:
    X = None

ORIGINAL = record(FIXTURE)
SAVED = with_name(ORIGINAL, FIXTURE["Nome"] + TYPED)
BOX_TITLE = sharecase.WAIT_TITLE
# How long the server stays stopped once the box is up.
HUNG_FOR = 3.0
# The longest a window may take to answer, and how many answers a noisy
# machine may let pass it.
ANSWER_WITHIN = 0.1
LATE_ALLOWED = 2


def display_of_this_namespace(display_name):
    """A connection to the test's own X server. It listens on an abstract
    socket, which belongs to this network namespace, as the program's and
    xdotool's libxcb find it; python-xlib would take the socket file
    /tmp/.X11-unix/XN first, which can be another namespace's server of the
    same number (another test run's), whose windows are not the program's."""
    def abstract_socket(_name, _protocol, _host, number):
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.connect("\0/tmp/.X11-unix/X%d" % number)
        return connection
    unix_connect.get_socket = abstract_socket
    return xdisplay.Display(display_name)


def ping_until_ended(display_name, window):
    """Sends the window a _NET_WM_PING every 50 ms, as a desktop does, and
    prints how long each answer took in seconds ("-": no answer within 2 s),
    until ended (SIGTERM). Runs in a process of its own, with its own
    connection to the X server."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    x = display_of_this_namespace(display_name)
    # The answer goes to the root window, for the clients that watch its
    # structure.
    x.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
    protocols = x.intern_atom("WM_PROTOCOLS")
    ping = x.intern_atom("_NET_WM_PING")
    target = x.create_resource_object("window", int(window))
    serial = 0
    while True:
        serial += 1
        # The time stays CurrentTime (0): the program keeps the X server's
        # latest time and must not be handed a made-up one.
        target.send_event(protocol.event.ClientMessage(
            window=target, client_type=protocols,
            data=(32, [ping, X.CurrentTime, target.id, serial, 0])), event_mask=0)
        x.flush()
        sent = time.monotonic()
        answer = None
        while answer is None and time.monotonic() - sent < 2.0:
            while x.pending_events():
                event = x.next_event()
                if (event.type == X.ClientMessage and event.client_type == protocols
                        and event.data[1][0] == ping and event.data[1][3] == serial):
                    answer = time.monotonic() - sent
            if answer is None:
                select.select([x.fileno()], [], [], 0.01)
        print("-" if answer is None else "%.6f" % answer, flush=True)
        time.sleep(max(0.0, 0.05 - (time.monotonic() - sent)))


class Pinger:
    """The window's answers to a desktop's pings while it lives."""

    def __init__(self, session, window):
        self.process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--ping", session.display, window],
            stdout=subprocess.PIPE, text=True)

    def finish(self):
        """Stops, and fails unless the window answered within a tenth of a
        second throughout; prints the figures."""
        self.process.terminate()
        out, _ = self.process.communicate(timeout=10)
        answers = [None if line == "-" else float(line) for line in out.split()]
        unanswered = answers.count(None)
        times = sorted(a for a in answers if a is not None)
        late = sum(1 for a in times if a > ANSWER_WITHIN)
        if not times:
            raise Failure("the window answered none of %d pings" % len(answers))
        print("   %d pings: %d unanswered, %d over %.0f ms, median %.1f ms, longest %.1f ms"
              % (len(answers), unanswered, late, ANSWER_WITHIN * 1000,
                 times[len(times) // 2] * 1000, times[-1] * 1000))
        if unanswered or late > LATE_ALLOWED:
            raise Failure("the window did not answer within %.0f ms: %d pings unanswered, "
                          "%d late" % (ANSWER_WITHIN * 1000, unanswered, late))


def pinging(session, window):
    return Pinger(session, window)


def wait_box(session, since):
    """The waiting box, once it shows; prints how long it took."""
    deadline = time.monotonic() + sharecase.SETTLE_TIMEOUT
    while time.monotonic() < deadline:
        box = session.window_titled(BOX_TITLE)
        if box:
            print("   the box came %.1f s after the server stopped" % (time.monotonic() - since))
            return box
        time.sleep(0.05)
    raise Failure("no box said that the window waits for the server")


def wait_box_gone(session):
    since = time.monotonic()
    deadline = since + sharecase.SETTLE_TIMEOUT
    while session.window_titled(BOX_TITLE):
        if time.monotonic() > deadline:
            raise Failure("the box stayed %d s after the server went on"
                          % sharecase.SETTLE_TIMEOUT)
        time.sleep(0.05)
    print("   the box went %.1f s after the server went on" % (time.monotonic() - since))


def hung(session, keys, window, box_action):
    """Stops the server, presses the keys, lets box_action(box) act on the
    box once it shows, and lets the server go on HUNG_FOR seconds later; the
    window answers pings throughout. Returns when the box has gone."""
    pinger = pinging(session, window)
    session.host.pause_samba()
    try:
        started = time.monotonic()
        session.focus(window)
        session.key(keys)
        box = wait_box(session, started)
        session.snapshot("esperando o servidor")
        box_action(box)
        time.sleep(HUNG_FOR)
    finally:
        session.host.resume_samba()
    wait_box_gone(session)
    pinger.finish()


def wait_files(place, files):
    """The server's folder comes to hold exactly these files, within
    seconds: a call given up on ends once the server goes on, and what it
    left (a hidden copy) goes then; a share's client may also finish its
    side of a save a moment after the program's call has returned."""
    deadline = time.monotonic() + sharecase.SETTLE_TIMEOUT
    while True:
        try:
            place.expect(files)
            return
        except Failure:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def save_waits_for_the_server(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    session.key("End")
    session.type(TYPED)
    hung(session, "ctrl+s", window, lambda box: None)
    wait_files(place, {"CLIENTE.DGR": SAVED})
    session.expect_no_message(window)
    session.close_program(window)


def save_given_up_then_saved(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    session.key("End")
    session.type(TYPED)

    def stop_waiting(box):
        session.focus(box)
        session.key("Return")
        session.wait_window_gone(BOX_TITLE)
        place.expect({"CLIENTE.DGR": ORIGINAL})
    hung(session, "ctrl+s", window, stop_waiting)
    wait_files(place, {"CLIENTE.DGR": ORIGINAL})
    time.sleep(1)
    place.expect({"CLIENTE.DGR": ORIGINAL})
    # The typing is still there, and the next Ctrl+S saves it unasked.
    session.save_without_message(window)
    place.expect({"CLIENTE.DGR": SAVED})
    session.close_program(window)


def open_waits_for_the_server(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    # Opened as from the desktop, once the window shows.
    pinger = None
    session.host.pause_samba()
    try:
        started = time.monotonic()
        window = session.start_program([place.on_mount("CLIENTE.DGR")])
        pinger = pinging(session, window)
        wait_box(session, started)
        session.snapshot("abrindo, esperando o servidor")
        time.sleep(HUNG_FOR)
    finally:
        session.host.resume_samba()
    wait_box_gone(session)
    pinger.finish()
    session.focus(window)
    session.key("End")
    session.type(TYPED)
    session.save_without_message(window)
    place.expect({"CLIENTE.DGR": SAVED})
    session.close_program(window)


CASES = sharecase.per_mount(["smbnetfs-a", "gvfs"], save_waits_for_the_server,
                            save_given_up_then_saved, open_waits_for_the_server)


def main():
    if sys.argv[1:2] == ["--ping"]:
        ping_until_ended(*sys.argv[2:4])
        return 0
    if X is None:
        print("SKIP: python3-xlib is not installed (Debian package python3-xlib)")
        return 77
    return sharecase.run(__doc__, CASES, "servidorparado_share_e2e_falha",
                         kinds=("gvfs", "smbnetfs-a"))


if __name__ == "__main__":
    sys.exit(main())
