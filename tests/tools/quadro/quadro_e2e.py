#!/usr/bin/env python3
"""End-to-end check of the job board in a real X server.

Starts tipolux-quadro under Xvfb on a folder of client files, types into its
search box with real keys until one job is left, opens it with Enter, and in
the Tipolux window that comes up changes the client's name and saves with
Ctrl+S. Then it checks that this very file holds the new name and that the
other files are as they were. On a screen scaled twice, the first window
fits the screen. In the first view, the coming jobs, a search finds a job
three days past, and Enter opens it. A job in a folder whose name begins with "-"
opens the same way, its name given to Tipolux after "--" so that it is never
taken for an option.

Usage: quadro_e2e.py <tipolux-quadro> <tipolux> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb or no xdotool).
"""

import datetime
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "e2e"))
import xsession as base  # noqa: E402  the X session and the record's slots

# The title names the folder after the program.
BOARD_TITLE = "Tipolux - Quadro de Trabalhos - .*"
CLIENTS = {
    "joao.DGR": "João da Silva",
    "maria.DGR": "Maria Conceição",
    "pedro.DGR": "Pedro Álvares",
}
ADDED = " Souza"


def record(name, days=0):
    """A record whose Nome slot holds the name and whose ceremony is today
    (or that many days from today), so that the board's first view, the
    coming jobs, shows it; the other slots are empty."""
    data = bytearray(base.RECORD_SIZE)
    slots = {offset: width for _, offset, width in base.SLOTS}
    day = datetime.date.today() + datetime.timedelta(days=days)
    for offset, text in ((0, name), (717, day.strftime("%d/%m/%Y"))):
        encoded = text.encode("cp1252")[:slots[offset]]
        data[offset] = len(encoded)
        data[offset + 1:offset + 1 + len(encoded)] = encoded
    return bytes(data)


def nome_of(path):
    with open(path, "rb") as f:
        data = f.read()
    return base.slot_texts(data)["Nome"].decode("cp1252")


class Board(base.Session):
    # A laptop's screen, on which a doubled scale leaves 800 by 500 points.
    SCREEN = "1600x1000x24"

    def __init__(self, board, tipolux, work):
        super().__init__(board, work)
        self.tipolux_dir = os.path.dirname(tipolux)
        self.job_window_pid = None

    def start_board(self, folder, **extra_env):
        env = dict(self.env)
        # The board starts "tipolux" from its own folder or the PATH.
        env["PATH"] = self.tipolux_dir + os.pathsep + env.get("PATH", "")
        env.update(extra_env)
        return self.start_program([folder], title=BOARD_TITLE, env=env,
                                  log_name="quadro.log")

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

    def job_arguments(self):
        """The arguments the board started the job's Tipolux with."""
        with open("/proc/%d/cmdline" % self.job_window_pid, "rb") as f:
            return f.read().split(b"\0")[1:-1]

    def end_job(self):
        if self.job_window_pid:
            try:
                os.kill(self.job_window_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.job_window_pid = None

    def close_both(self):
        """Ends the job's window and the board, so that the next case starts
        on a screen without them."""
        self.end_job()
        self.app.terminate()
        self.app.wait(timeout=base.STEP_TIMEOUT)
        self.app = None
        base.wait_until(lambda: not self.titled_windows(BOARD_TITLE)
                        and not self.titled_windows(base.MAIN_TITLE),
                        "the board's or the job's window outlived its program")

    def stop(self):
        self.end_job()
        super().stop()


def search_open_and_save(session, folder):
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
    base.wait_until(lambda: os.path.getsize(target) == base.RECORD_SIZE
               and nome_of(target) == expected,
               "%s does not hold the name %r after Ctrl+S (it holds %r)"
               % (target, expected, nome_of(target)))
    for name, data in others.items():
        if open(os.path.join(folder, name), "rb").read() != data:
            raise base.Failure("%s changed, though another job was opened" % name)


def open_from_a_folder_named_like_an_option(session, folder):
    folder = os.path.join(folder, "-trabalhos")
    os.makedirs(folder)
    target = os.path.join(folder, "pedro.DGR")
    with open(target, "wb") as f:
        f.write(record(CLIENTS["pedro.DGR"]))

    session.start_board(folder)
    try:
        session.key("ctrl+f")
        session.type("pedro")
        session.key("Return")
        session.find_job_window()
        session.snapshot("pasta com hifen")
        arguments = session.job_arguments()
        if arguments != [b"--", os.fsencode(target)]:
            raise base.Failure("the board started Tipolux with %r, expected the name "
                               "after --" % arguments)
    finally:
        session.close_both()


def a_past_job_is_found_in_the_first_view(session, folder):
    folder = os.path.join(folder, "passados")
    os.makedirs(folder)
    target = os.path.join(folder, "beatriz.DGR")
    with open(target, "wb") as f:
        f.write(record("Beatriz Passos", days=-3))
    with open(os.path.join(folder, "joao.DGR"), "wb") as f:
        f.write(record("João da Silva"))
    # A fresh user: the board opens on the coming jobs.
    session.start_board(folder, XDG_CONFIG_HOME=os.path.join(session.work, "config-passado"))
    try:
        session.key("ctrl+f")
        session.type("beatriz")
        session.snapshot("busca de um passado")
        session.key("Return")
        session.find_job_window()
        arguments = session.job_arguments()
        if arguments != [b"--", os.fsencode(target)]:
            raise base.Failure("Enter on the past job found started Tipolux with %r" % arguments)
    finally:
        session.close_both()


def fits_a_scaled_screen(session, folder):
    """At twice the scale the first window still fits the screen: it is
    sized from the screen's free area, not from fixed pixels."""
    with open(os.path.join(folder, "joao.DGR"), "wb") as f:
        f.write(record("João da Silva"))
    # A fresh user: no size remembered from an earlier case.
    config = os.path.join(session.work, "config-escala")
    window = session.start_board(folder, QT_SCALE_FACTOR="2",
                                 XDG_CONFIG_HOME=config)
    session.snapshot("escala 2")
    done = session.xdotool("getwindowgeometry", "--shell", window)
    geometry = dict(line.split("=", 1) for line in done.stdout.split())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    screen_w, screen_h = (int(n) for n in session.SCREEN.split("x")[:2])
    if width > screen_w or height > screen_h:
        raise base.Failure("the window is %dx%d on a %dx%d screen"
                           % (width, height, screen_w, screen_h))
    # Ctrl+Q ends it as any person would.
    session.key("ctrl+q")
    try:
        session.app.wait(timeout=base.STEP_TIMEOUT)
    except Exception:
        raise base.Failure("Ctrl+Q did not end the board")
    session.app = None


def main():
    return base.run_cases(__doc__, Board,
                          [open_from_a_folder_named_like_an_option,
                           a_past_job_is_found_in_the_first_view, search_open_and_save,
                           fits_a_scaled_screen],
                          "quadro_e2e_falha", arguments=2)


if __name__ == "__main__":
    sys.exit(main())
