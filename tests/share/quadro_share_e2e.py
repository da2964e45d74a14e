#!/usr/bin/env python3
"""The job board on a shop's share, under Xvfb, its rows read as a screen
reader reads them (AT-SPI, tests/e2e/atspi.py).

Other counters: the board shows the share through counter A's mount
(smbnetfs, gvfs or sshfs). A job saved through a second mount (counter B's
smbnetfs), a job written, one added and one removed in the server's own
folder: each shows in its row, and the count follows, without F5 (inotify
never hears of these; the board's own look at the folder must find them
within a few seconds).

The server going away: the Samba server stops under the board; its status
line says the folder cannot be read, the rows stay; once the server is
back, the board says nothing any more and follows the folder again by
itself (a job changed meanwhile on the server shows).

Usage: quadro_share_e2e.py <tipolux-quadro executable> <folder for failure evidence>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import re
import subprocess
import sys
import time

import sharecase
from sharecase import Failure

sys.path.insert(0, os.path.join(sharecase.HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(sharecase.HERE, "..", "tools", "quadro"))
import atspi  # noqa: E402
from quadro_e2e import BOARD_TITLE, record  # noqa: E402

# The feature's promise is 5 s; a loaded machine gets three times that here,
# and the time it took is printed. A client that keeps what it saw of a
# folder for 20 s (sshfs's own default) fails.
SHOW_TIMEOUT = 15
# The server gone, a FUSE client may wait on its own timeouts first.
GONE_TIMEOUT = 90
UNREADABLE = "Não foi possível ler a pasta"
COUNT = re.compile(r"^\d+ de \d+ arquivos$")


class BoardSession(sharecase.ShareSession):
    """A share session whose programs are on an accessibility bus."""

    def start_xvfb(self):
        if not super().start_xvfb():
            return False
        self.bus = atspi.Bus(self.work)
        reason = self.bus.start(self.env)
        if reason:
            raise Failure("the accessibility bus: %s" % reason)
        return True

    def stop(self):
        super().stop()
        if getattr(self, "bus", None):
            self.bus.stop()

    def start_board(self, folder):
        return self.start_program([folder], title=BOARD_TITLE,
                                  env=self.bus.program_env(self.env),
                                  log_name="quadro.log")

    def close_board(self):
        self.focus(self.find_window(BOARD_TITLE))
        self.key("ctrl+q")
        try:
            code = self.app.wait(timeout=sharecase.SETTLE_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+Q did not end the board")
        self.app = None
        if code != 0:
            raise Failure("the board ended with status %d" % code)

    def board(self):
        """What the board shows: the texts of its table's cells, its count
        ("N de M arquivos") and its status line."""
        while True:
            try:
                nodes = self.bus.tree(self.app.pid)
                break
            except Failure as failure:
                # A row that left while the tree was walked: read it again.
                if "No such object" not in str(failure):
                    raise
        cells = {n["name"] for n in nodes if n["role"] == "table cell"}
        count = next((n["name"] for n in atspi.find(nodes, role="label")
                      if COUNT.match(n["name"])), None)
        status = " ".join(n["name"] for n in nodes if n["role"] == "status bar")
        return cells, count, status

    def wait_board(self, check, what, timeout=SHOW_TIMEOUT):
        """Reads the board again until check(cells, count, status) holds;
        returns the seconds it took."""
        started = time.monotonic()
        while True:
            shown = self.board()
            if check(*shown):
                took = time.monotonic() - started
                print("   %s: %.1f s" % (what, took))
                return took
            if time.monotonic() - started > timeout:
                self.snapshot("quadro")
                raise Failure("%s did not show within %d s; the board shows %s"
                              % (what, timeout, shown))
            time.sleep(0.3)


def shows(*names, count=None, without=()):
    def check(cells, shown_count, _status):
        return (all(n in cells for n in names)
                and not any(n in cells for n in without)
                and (count is None or shown_count == count))
    return check


def other_counters(session, place):
    place.put("ana.DGR", record("Ana Souza"))
    place.put("bruno.DGR", record("Bruno Lima"))
    place.put("carla.DGR", record("Carla Dias"))
    session.start_board(place.mount)
    session.wait_board(shows("Ana Souza", "Bruno Lima", "Carla Dias",
                             count="3 de 3 arquivos"), "the first load")

    # Counter B saves a job through its own mount.
    on_b = session.host.path("smbnetfs-b", place.name, "ana.DGR")
    with open(on_b, "r+b") as f:
        f.write(record("Ana Souza Ramos"))
    session.wait_board(shows("Ana Souza Ramos", without=["Ana Souza"]),
                       "a save through the second mount")

    # The server's own folder: a job written, one added, one removed.
    with open(place.on_server("bruno.DGR"), "wb") as f:
        f.write(record("Bruno Lima Neto"))
    session.wait_board(shows("Bruno Lima Neto", without=["Bruno Lima"]),
                       "a job written on the server")
    place.put("davi.DGR", record("Davi Rocha"))
    session.wait_board(shows("Davi Rocha", count="4 de 4 arquivos"),
                       "a job added on the server")
    os.unlink(place.on_server("carla.DGR"))
    session.wait_board(shows("Ana Souza Ramos", without=["Carla Dias"],
                             count="3 de 3 arquivos"),
                       "a job removed on the server")
    session.close_board()


def server_goes_away(session, place):
    place.put("ana.DGR", record("Ana Souza"))
    place.put("bruno.DGR", record("Bruno Lima"))
    session.start_board(place.mount)
    session.wait_board(shows("Ana Souza", "Bruno Lima", count="2 de 2 arquivos"),
                       "the first load")
    session.host.stop_samba()
    try:
        # The rows stay: a server gone for a moment must not empty the board.
        session.wait_board(
            lambda cells, count, status: UNREADABLE in status
            and {"Ana Souza", "Bruno Lima"} <= cells and count == "2 de 2 arquivos",
            "the folder said unreadable, the rows kept", timeout=GONE_TIMEOUT)
        # Changed while the server was away, seen only by the server.
        with open(place.on_server("bruno.DGR"), "wb") as f:
            f.write(record("Bruno Lima Neto"))
    finally:
        session.host.start_samba()
    session.wait_board(
        lambda cells, count, status: UNREADABLE not in status
        and "Bruno Lima Neto" in cells and count == "2 de 2 arquivos",
        "the board following again once the server is back", timeout=GONE_TIMEOUT)
    session.close_board()


CASES = (sharecase.per_mount(["smbnetfs-a", "gvfs", "sshfs"], other_counters)
         + sharecase.per_mount(["smbnetfs-a", "gvfs"], server_goes_away))


def main():
    reason = atspi.missing()
    if reason:
        print("SKIP: the board's rows are read through AT-SPI: %s" % reason)
        return 77
    # sharecase.run makes its sessions of the class it names ShareSession.
    sharecase.ShareSession = BoardSession
    return sharecase.run(__doc__, CASES, "quadro_share_e2e_falha",
                         kinds=("gvfs", "smbnetfs-a", "smbnetfs-b", "sshfs"))


if __name__ == "__main__":
    sys.exit(main())
