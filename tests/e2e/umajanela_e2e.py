#!/usr/bin/env python3
"""End-to-end check of one window per job.

Starts Tipolux under Xvfb on a data file and then starts it again on the same
file, as a second double-click in the file manager or "tipolux FILE" typed
again would: the second program must end with status 0 without a window of its
own, and the first window must come to the top. Also:
the same file spelt another way (relative, absolute, through a link) and after
a save, which replaces the file; another file gets a window of its own, as does
the file once its window has left it with Novo; two starts at the same moment
on a file not created yet make one window; and a runtime folder that other
users may enter is not used at all.

Usage: umajanela_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb or no xdotool).
"""

import os
import subprocess
import sys
import time

import xsession as e2e
from xsession import Failure


class Windows(e2e.Session):
    def __init__(self, program, work):
        super().__init__(program, work)
        self.others = []

    def launch(self, args, cwd, env=None):
        """Starts the program without waiting for a window."""
        log = open(os.path.join(self.work, "outros.log"), "ab")
        proc = subprocess.Popen([self.program, *args], cwd=cwd, env=env or self.env,
                                stdout=log, stderr=log,
                                preexec_fn=e2e.die_with_parent)
        self.others.append(proc)
        return proc

    def expect_handed_over(self, args, cwd):
        """Starts the program again; it must end at once, with status 0."""
        proc = self.launch(args, cwd)
        try:
            code = proc.wait(timeout=e2e.STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("tipolux %s kept running beside the window that has "
                          "the file open" % " ".join(args))
        if code != 0:
            raise Failure("tipolux %s ended with status %d" % (" ".join(args), code))

    def main_windows(self):
        return self.titled_windows(e2e.MAIN_TITLE)

    def expect_windows(self, count):
        found = self.main_windows()
        if len(found) != count:
            raise Failure("%d Tipolux windows are shown, expected %d"
                          % (len(found), count))

    def wait_windows(self, count):
        e2e.wait_until(lambda: len(self.main_windows()) == count,
                       "the Tipolux windows did not come to %d" % count)

    def expect_on_top(self, window, other):
        # Which window gets the keyboard focus is the window manager's choice
        # (there is none here, and an X server without one keeps the focus
        # where xdotool last put it), so the window is checked to be raised.
        e2e.wait_until(lambda: self.topmost([window, other]) == int(window),
                       "the window that has the file open did not come to the top")

    def stop_others(self):
        for proc in self.others:
            if proc.poll() is None:
                proc.terminate()
                proc.wait(timeout=5)
        self.others = []

    def stop(self):
        self.stop_others()
        super().stop()


def write_record(path, name):
    data = bytearray(e2e.RECORD_SIZE)
    text = name.encode("cp1252")
    data[0] = len(text)
    data[1:1 + len(text)] = text
    with open(path, "wb") as f:
        f.write(bytes(data))


def nome_of(path):
    with open(path, "rb") as f:
        return e2e.slot_texts(f.read())["Nome"]


def same_file_twice(session, folder):
    path = os.path.join(folder, "maria.DGR")
    write_record(path, "Maria")
    os.makedirs(os.path.join(folder, "sub"))
    os.symlink(folder, os.path.join(folder, "atalho"))
    window = session.start_program([path], folder)
    try:
        for args, cwd in ((["maria.DGR"], folder),
                          ([path], "/"),
                          (["../maria.DGR"], os.path.join(folder, "sub")),
                          (["--", "atalho/maria.DGR"], folder)):
            session.expect_handed_over(args, cwd)
            session.expect_windows(1)
        # A save puts a new file in the old one's place; it is still the job
        # this window has open.
        session.focus(window)
        session.key("End")
        session.type(" Souza")
        session.key("ctrl+s")
        e2e.wait_until(lambda: nome_of(path) == b"Maria Souza",
                       "Ctrl+S did not save %s" % path)
        session.expect_handed_over(["maria.DGR"], folder)
        session.expect_windows(1)
        session.close_program(window)
    finally:
        session.stop_others()


def brought_forward(session, folder):
    maria = os.path.join(folder, "maria.DGR")
    joao = os.path.join(folder, "joao.DGR")
    write_record(maria, "Maria")
    write_record(joao, "João")
    first = session.start_program([maria], folder)
    try:
        # Another file: a window of its own, which comes on top.
        session.launch([joao], folder)
        session.wait_windows(2)
        second = [w for w in session.main_windows() if w != first][0]
        session.focus(second)
        session.expect_handed_over([maria], folder)
        session.expect_windows(2)
        session.expect_on_top(first, second)
        # Once its window left the file for a new one, the file opens anew.
        session.focus(first)
        session.key("ctrl+n")
        session.launch([maria], folder)
        session.wait_windows(3)
        session.close_program(first)
    finally:
        session.stop_others()


def two_starts_at_once(session, folder):
    # Enter pressed twice on the board: the second start comes before the
    # first has its window.
    path = os.path.join(folder, "novo.DGR")
    first = session.launch(["novo.DGR"], folder)
    second = session.launch(["novo.DGR"], folder)
    try:
        e2e.wait_until(lambda: first.poll() is not None or second.poll() is not None,
                       "neither of two starts on one file ended")
        ended = first if first.poll() is not None else second
        if ended.returncode != 0:
            raise Failure("the second start ended with status %d" % ended.returncode)
        session.wait_windows(1)
        time.sleep(1)
        session.expect_windows(1)
        if os.path.getsize(path) != 0:
            raise Failure("%s was not created empty" % path)
    finally:
        session.stop_others()


def runtime_folder_open_to_others(session, folder):
    # Where another user could enter the folder, no window trusts what it
    # finds there: each start opens its own, as without one window per job.
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime)
    os.chmod(runtime, 0o755)
    env = dict(session.env, XDG_RUNTIME_DIR=runtime)
    path = os.path.join(folder, "maria.DGR")
    write_record(path, "Maria")
    try:
        session.launch([path], folder, env)
        session.wait_windows(1)
        session.launch([path], folder, env)
        session.wait_windows(2)
        if os.listdir(runtime):
            raise Failure("the program left %s in a folder others may enter"
                          % os.listdir(runtime))
    finally:
        session.stop_others()


CASES = [same_file_twice, brought_forward, two_starts_at_once,
         runtime_folder_open_to_others]


def main():
    return e2e.run_cases(__doc__, Windows, CASES, "umajanela_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
