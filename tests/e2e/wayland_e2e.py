#!/usr/bin/env python3
"""End-to-end check of the calendar's keys on a Wayland desktop.

Qt draws natively on Wayland when its Wayland plugin is installed, as on
Debian's GNOME session. Its Wayland backend delivers the keypad's + and -
without the keypad flag; the calendar must still step the day with them and
ignore the main keyboard's + and -. The program runs under sway's headless
backend, the keys come from a virtual keyboard (wayland.py), and the
calendar's month title is read back through the accessibility tree
(atspi.py).

Usage: wayland_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no sway, no Qt Wayland plugin or
no AT-SPI).
"""

import calendar
import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import atspi
import wayland
from xsession import SKIP, STEP_TIMEOUT, Failure, die_with_parent

MONTHS = ["Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
          "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"]


def title_of(day):
    return "%s %04d" % (MONTHS[day.month - 1], day.year)


def next_month(day):
    """The first day of the month after day's."""
    return (day.replace(day=1) + datetime.timedelta(days=31)).replace(day=1)


def calendar_title(nodes):
    """The calendar dialog's month title, or None while it is not open."""
    dialogs = [i for i, n in enumerate(nodes)
               if n["role"] == "dialog" and n["name"] == "Calendário"
               and "visible" in n["states"]]
    if not dialogs:
        return None
    inside = set(dialogs)
    for i, node in enumerate(nodes):
        if node["parent"] in inside:
            inside.add(i)
    names = [nodes[i]["name"] for i in sorted(inside)
             if nodes[i]["role"] == "filler" and nodes[i]["name"]]
    return names[0] if names else None


class Desktop:
    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.compositor = wayland.Compositor(work)
        self.bus = atspi.Bus(work)
        self.app = None
        self.keyboard = None

    def start(self):
        """Returns None, or why the case cannot run here."""
        reason = (wayland.missing() or wayland.qt_wayland_missing()
                  or atspi.missing())
        if reason:
            return reason
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = os.path.join(self.work, "runtime")
        env["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        reason = self.compositor.start() or self.bus.start(env)
        if reason:
            return reason
        self.env = self.compositor.program_env(self.bus.program_env(env))
        return None

    def start_program(self):
        log = open(os.path.join(self.work, "tipolux.log"), "ab")
        self.app = subprocess.Popen([self.program], cwd=self.work, env=self.env,
                                    stdout=log, stderr=log,
                                    preexec_fn=die_with_parent)
        self.keyboard = wayland.VirtualKeyboard(self.compositor.socket)
        # The compositor gives the new window the keyboard focus.
        self.bus.tree(self.app.pid, ready=lambda nodes: [
            n for n in atspi.find(nodes, role="frame",
                                  name="Tipolux - Controle de Clientes e Serviços")
            if "active" in n["states"]])

    def expect_title(self, title, after):
        try:
            self.bus.tree(self.app.pid,
                          ready=lambda nodes: calendar_title(nodes) == title)
        except Failure:
            raise Failure("after %s the calendar shows %r, expected %r"
                          % (after, calendar_title(self.bus.tree(self.app.pid)),
                             title))

    def stop(self):
        if self.keyboard:
            self.keyboard.close()
        if self.app and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        self.bus.stop()
        self.compositor.stop()


def keypad_keys_step_the_day_and_the_main_keyboard_does_not(desktop):
    desktop.start_program()
    keys = desktop.keyboard
    today = datetime.date.today()
    this_month = today.replace(day=1)
    following = next_month(today)
    days_in_following = calendar.monthrange(following.year, following.month)[1]

    keys.press(wayland.KEY_F2)
    desktop.expect_title(title_of(today), "F2")
    for _ in range((following - today).days):
        keys.press(wayland.KEY_KPPLUS)
    desktop.expect_title(title_of(following),
                         "keypad + up to the next month's first day")
    keys.press(wayland.KEY_KPMINUS)
    desktop.expect_title(title_of(this_month),
                         "keypad - back to this month's last day")

    # From the first of next month: a main-keyboard - that acted would keep
    # the keypad +s that follow inside next month.
    keys.press(wayland.KEY_KPPLUS)
    keys.press(wayland.KEY_MINUS)
    for _ in range(days_in_following):
        keys.press(wayland.KEY_KPPLUS)
    desktop.expect_title(title_of(next_month(following)),
                         "main keyboard - and then keypad +")
    # From the first of the month after: back to next month's last day; a
    # main-keyboard + (Shift and =) that acted would keep the keypad -s that
    # follow inside next month.
    keys.press(wayland.KEY_KPMINUS)
    keys.press(wayland.KEY_EQUAL, wayland.SHIFT, [wayland.KEY_LEFTSHIFT])
    for _ in range(days_in_following):
        keys.press(wayland.KEY_KPMINUS)
    desktop.expect_title(title_of(this_month),
                         "main keyboard + and then keypad -")

    keys.press(wayland.KEY_ESC)
    desktop.bus.tree(desktop.app.pid,
                     ready=lambda nodes: calendar_title(nodes) is None)
    keys.press(wayland.KEY_F, wayland.CONTROL, [wayland.KEY_LEFTCTRL])
    try:
        code = desktop.app.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("Ctrl+F did not end the program")
    if code != 0:
        raise Failure("the program ended with status %d" % code)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    evidence = os.path.join(sys.argv[2], "wayland_e2e_falha")
    shutil.rmtree(evidence, ignore_errors=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    work = tempfile.mkdtemp(prefix="tipolux-wayland-", dir="/tmp")
    desktop = Desktop(program, work)
    try:
        reason = desktop.start()
        if reason:
            print("SKIP: %s" % reason)
            return SKIP
        case = keypad_keys_step_the_day_and_the_main_keyboard_does_not
        try:
            case(desktop)
        except Failure as failure:
            print("FAIL: %s: %s" % (case.__name__, failure))
            os.makedirs(evidence, exist_ok=True)
            for name in os.listdir(work):
                if name.endswith(".log"):
                    shutil.copy(os.path.join(work, name), evidence)
            print("logs: %s" % evidence)
            return 1
        print("PASS: %s" % case.__name__)
        return 0
    finally:
        desktop.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
