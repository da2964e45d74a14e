#!/usr/bin/env python3
"""End-to-end check of the job board in a real X server.

Starts tipolux-quadro under Xvfb on a folder of client files, types into its
search box with real keys until one job is left, opens it with Enter, and in
the Tipolux window that comes up changes the client's name and saves with
Ctrl+S. Then it checks that this very file holds the new name and that the
other files are as they were.

Usage: quadro_e2e.py <tipolux-quadro> <tipolux> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb or no xdotool).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
import documento_e2e as base  # noqa: E402  the X session and the record's slots

SKIP = 77
BOARD_TITLE = "Tipolux - Quadro de Trabalhos"
CLIENTS = {
    "joao.DGR": "João da Silva",
    "maria.DGR": "Maria Conceição",
    "pedro.DGR": "Pedro Álvares",
}
ADDED = " Souza"


def record(name):
    """A record whose Nome slot holds the name and whose other slots are empty."""
    data = bytearray(base.RECORD_SIZE)
    text = name.encode("cp1252")
    data[0] = len(text)
    data[1:1 + len(text)] = text
    return bytes(data)


def nome_of(path):
    with open(path, "rb") as f:
        data = f.read()
    return base.slot_texts(data)["Nome"].decode("cp1252")


class Board(base.Session):
    def __init__(self, board, tipolux, work):
        super().__init__(board, work)
        self.tipolux_dir = os.path.dirname(tipolux)
        self.job_window_pid = None

    def start_board(self, folder):
        env = dict(self.env)
        # The board starts "tipolux" from its own folder or the PATH.
        env["PATH"] = self.tipolux_dir + os.pathsep + env.get("PATH", "")
        log = open(os.path.join(self.work, "quadro.log"), "ab")
        self.app = subprocess.Popen([self.program, folder], cwd=self.start_dir(),
                                    env=env, stdout=log, stderr=log,
                                    preexec_fn=base.die_with_parent)
        window = self.find_window(BOARD_TITLE)
        self.focus(window)
        return window

    def find_job_window(self):
        """The Tipolux window the board started; it is not our child, so it
        is found by its title alone."""
        done = self.xdotool("search", "--sync", "--all", "--onlyvisible",
                            "--name", "^%s$" % base.MAIN_TITLE)
        ids = done.stdout.split()
        if done.returncode != 0 or not ids:
            raise base.Failure("Enter on the board opened no Tipolux window")
        pid = self.xdotool("getwindowpid", ids[0]).stdout.strip()
        if pid.isdigit():
            self.job_window_pid = int(pid)
        return ids[0]

    def stop(self):
        if self.job_window_pid:
            try:
                os.kill(self.job_window_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        super().stop()


def wait_until(check, what):
    deadline = time.monotonic() + base.STEP_TIMEOUT
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise base.Failure(what)


def run(session):
    folder = os.path.join(session.work, "dados")
    os.makedirs(folder)
    for name, client in CLIENTS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(record(client))
    target = os.path.join(folder, "maria.DGR")
    others = {name: open(os.path.join(folder, name), "rb").read()
              for name in CLIENTS if name != "maria.DGR"}

    session.start_board(folder)
    session.key("ctrl+f")
    # Without the accent: the search ignores it.
    session.type("conceicao")
    session.snapshot("busca")
    session.key("Return")

    job = session.find_job_window()
    session.focus(job)
    # The name field has the focus, holding the file's name.
    session.key("End")
    session.type(ADDED)
    session.snapshot("editado")
    session.key("ctrl+s")
    expected = CLIENTS["maria.DGR"] + ADDED
    wait_until(lambda: os.path.getsize(target) == base.RECORD_SIZE
               and nome_of(target) == expected,
               "%s does not hold the name %r after Ctrl+S (it holds %r)"
               % (target, expected, nome_of(target)))
    for name, data in others.items():
        if open(os.path.join(folder, name), "rb").read() != data:
            raise base.Failure("%s changed, though another job was opened" % name)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    board, tipolux = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    evidence_dir = sys.argv[3]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed; running the programs in a real X "
                  "server needs the Debian packages xvfb and xdotool" % tool)
            return SKIP
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    evidence = os.path.join(evidence_dir, "quadro_e2e_falha")
    shutil.rmtree(evidence, ignore_errors=True)
    work = tempfile.mkdtemp(prefix="tipolux-quadro-e2e-", dir="/tmp")
    session = Board(board, tipolux, work)
    try:
        if not session.start_xvfb():
            print("SKIP: Xvfb could not start a display here")
            return SKIP
        run(session)
        print("PASS: searched, opened with Enter, saved from Tipolux into that file")
        return 0
    except base.Failure as failure:
        session.screenshot(os.path.join(work, "falha.png"))
        os.makedirs(evidence, exist_ok=True)
        for name in sorted(os.listdir(work)):
            if name.endswith((".png", ".log")):
                shutil.copy(os.path.join(work, name), evidence)
        print("FAIL: %s" % failure)
        print("screens and logs: %s" % evidence)
        return 1
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
