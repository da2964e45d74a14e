#!/usr/bin/env python3
"""Two counters on one share, and the server going away, with real keys
under Xvfb.

Two counters: counter A and counter B open the same job, each through its
own mount (A through smbnetfs, B through the mount of the case: a second
smbnetfs, gvfs or sshfs; B is told at open that A has it, and opens it
anyway); A adds to the name and saves; B, opened before,
adds to the city and presses Ctrl+S. B's window must ask before writing over A's
save: cancelling leaves A's record on the server, and a second Ctrl+S,
answered "Gravar por cima", writes B's. Counter A alone never sees a
question.

Two counters in the same instant: counter A (smbnetfs) and counter B (a
second smbnetfs, gvfs or sshfs), each on an X server of its own, open the
job and press Ctrl+S in the same millisecond (the keys of both go out
through XTEST within microseconds), over and over, each window kept open
and the job opened again before each race. Every race, one saves and the
other is asked (or told a failure): never do both save without a word.

A damaged job (a whole record but its last byte): opening it shows the
message, and Ctrl+S asks before writing over it; Enter (Cancelar) leaves
every byte of it on the server. A save that died, here or at another
machine, left its lock and its hidden copy beside the job: the next Ctrl+S
saves and removes both.

The server going away: the job is open, the Samba server stops, Ctrl+S
shows the failure message (the window does not hang), the server's folder
is untouched; once the server is back, Ctrl+S saves the fields as they were.

Usage: balcoes_share_e2e.py <tipolux executable> <folder for failure evidence>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import ctypes
import ctypes.util
import os
import sys
import time

import sharecase
from sharecase import Failure

sys.path.insert(0, sharecase.HERE + "/../e2e")
import xsession as e2e  # noqa: E402
from abrir_e2e import FIXTURE, TYPED, record, with_name  # noqa: E402

ORIGINAL = record(FIXTURE)
CITY_TYPED = " do Sul"
OPEN_TITLE = "Abrir"
# Same-instant races over each pair of mounts, 100 in all.
RACES = {"smbnetfs-a": 34, "gvfs": 33, "sshfs": 33}
# A question wraps at half the screen's width; a failure message is short.
QUESTION_WIDTH = 400


def with_city(data, city):
    _, offset, _ = next(slot for slot in e2e.SLOTS if slot[0] == "Cidade")
    text = city.encode("cp1252")
    changed = bytearray(data)
    changed[offset] = len(text)
    changed[offset + 1:offset + 1 + len(text)] = text
    return bytes(changed)


def two_counters(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    host = session.host
    # Counter A through its own mount; counter B, who must be asked, through
    # the mount of the case.
    a_file = host.path("smbnetfs-b", place.name, "CLIENTE.DGR")
    sharecase.wait_visible(a_file)
    window_a = session.start_program([a_file], log_name="balcao-a.log")
    counter_a = session.app
    session.expect_no_message(window_a)
    window_b = session.start_program([place.on_mount("CLIENTE.DGR")],
                                     log_name="balcao-b.log")
    counter_b = session.app
    try:
        # B is told that A has the job open; Enter opens it anyway.
        told = session.settle(window_b)
        if not told:
            raise Failure("counter B was not told that A has the job open")
        session.dismiss(told)
        session.expect_no_message(window_b)

        session.app = counter_a
        session.focus(window_a)
        session.key("End")
        session.type(TYPED)
        session.save_without_message(window_a)
        saved_by_a = with_name(ORIGINAL, FIXTURE["Nome"] + TYPED)
        place.expect({"CLIENTE.DGR": saved_by_a})

        session.app = counter_b
        session.focus(window_b)
        session.key("Tab", "Tab", "End")
        session.type(CITY_TYPED)
        session.snapshot("balcao B antes de salvar")
        session.key("ctrl+s")
        question = session.settle(window_b)
        if not question:
            raise Failure("counter B wrote over A's save without asking")
        session.snapshot("pergunta")
        # Enter presses the default, "Cancelar".
        session.dismiss(question)
        place.expect({"CLIENTE.DGR": saved_by_a})

        session.focus(window_b)
        session.key("ctrl+s")
        question = session.settle(window_b)
        if not question:
            raise Failure("the second Ctrl+S did not ask again")
        session.focus(question)
        session.key("alt+g")
        session.wait_window_gone(sharecase.MESSAGE_TITLE)
        session.expect_no_message(window_b)
        place.expect({"CLIENTE.DGR": with_city(ORIGINAL, FIXTURE["Cidade"] + CITY_TYPED)})
        session.close_program(window_b)
    finally:
        if counter_b.poll() is None:
            counter_b.kill()
            counter_b.wait()
    session.app = counter_a
    session.close_program(window_a)


def name_held(data):
    return data[1:1 + data[0]].decode("cp1252")


class Keyboards:
    """XTEST on several X servers at once: the keys queued for each go out
    one right after the other, so each server's focused window gets them
    within microseconds of the others'."""

    def __init__(self, displays):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                ctypes.c_int, ctypes.c_ulong]
        self.displays = []
        for name in displays:
            dpy = self.x11.XOpenDisplay(name.encode())
            if not dpy:
                raise Failure("cannot open display %s" % name)
            self.displays.append(dpy)

    def press_together(self, *keys):
        """Presses the keys (held in order, let go in reverse) on every
        display at once."""
        for dpy in self.displays:
            codes = [self.x11.XKeysymToKeycode(dpy, self.x11.XStringToKeysym(k.encode()))
                     for k in keys]
            for code in codes:
                self.xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
            for code in reversed(codes):
                self.xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
        for dpy in self.displays:
            self.x11.XFlush(dpy)
        for dpy in self.displays:
            self.x11.XSync(dpy, 0)

    def close(self):
        for dpy in self.displays:
            self.x11.XCloseDisplay(dpy)


def reopen(counter, window, text, told=False):
    """Opens the current job again through the Open dialog, which comes
    pre-filled with it, and puts `text` in place of the client's name. A
    counter `told` that the other has the job open opens it anyway."""
    counter.focus(window)
    counter.key("ctrl+a")
    dialog = counter.find_window(OPEN_TITLE)
    counter.focus(dialog)
    counter.key("Return")
    counter.wait_window_gone(OPEN_TITLE)
    if told:
        counter.dismiss(counter.find_window(sharecase.MESSAGE_TITLE))
    counter.focus(window)
    counter.key("Home", "shift+End")
    counter.type(text)


def is_question(counter, message):
    done = counter.xdotool("getwindowgeometry", "--shell", message)
    width = next((int(line.split("=")[1]) for line in done.stdout.splitlines()
                  if line.startswith("WIDTH=")), 0)
    return width > QUESTION_WIDTH


def same_instant(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    host = session.host
    a_file = host.path("smbnetfs-b", place.name, "CLIENTE.DGR")
    sharecase.wait_visible(a_file)
    # Counter B has an X server of its own, so each window keeps its focus.
    counter_b = sharecase.ShareSession(session.program, session.work + "/balcao-b")
    os.makedirs(counter_b.work, exist_ok=True)
    if not counter_b.start_xvfb():
        raise Failure("a second X server could not start")
    keyboards = None
    try:
        window_a = session.start_program([a_file], log_name="corrida-a.log")
        session.expect_no_message(window_a)
        window_b = counter_b.start_program([place.on_mount("CLIENTE.DGR")],
                                           log_name="corrida-b.log")
        # A has the job open, so B is told each time it opens it; Enter opens it.
        told = counter_b.settle(window_b)
        if not told:
            raise Failure("counter B was not told that A has the job open")
        counter_b.dismiss(told)
        counter_b.expect_no_message(window_b)
        keyboards = Keyboards([session.display, counter_b.display])
        counts = {"asked": 0, "told a failure": 0}
        for race in range(RACES[place.kind]):
            names = {"A": "Corrida A %d" % race, "B": "Corrida B %d" % race}
            reopen(session, window_a, names["A"])
            reopen(counter_b, window_b, names["B"], told=True)
            keyboards.press_together("Control_L", "s")
            messages = {"A": session.settle(window_a), "B": counter_b.settle(window_b)}
            with open(place.on_server("CLIENTE.DGR"), "rb") as f:
                held = f.read()
            saved = [who for who in names if name_held(held) == names[who]]
            shown = [who for who in messages if messages[who]]
            if not saved:
                raise Failure("race %d: the server holds %r, neither counter's"
                              % (race, name_held(held)))
            if not shown:
                session.snapshot("corrida %d" % race)
                raise Failure("race %d: both counters saved without a word; the server kept %s's"
                              % (race, saved[0]))
            if saved[0] in shown:
                raise Failure("race %d: counter %s was asked, yet the server holds its save"
                              % (race, saved[0]))
            for who, counter in (("A", session), ("B", counter_b)):
                if messages[who]:
                    kind = "asked" if is_question(counter, messages[who]) else "told a failure"
                    counts[kind] += 1
                    # Enter presses the default, Cancelar: the server keeps the other's.
                    counter.dismiss(messages[who])
            with open(place.on_server("CLIENTE.DGR"), "rb") as f:
                if f.read() != held:
                    raise Failure("race %d: the file changed after the question" % race)
        print("   %d races on smbnetfs-b + %s: 0 silent losses; the other counter was asked "
              "%d times, told a failure %d times"
              % (RACES[place.kind], place.kind, counts["asked"], counts["told a failure"]))
        counter_b.close_program(window_b)
        session.close_program(window_a)
        place.expect({"CLIENTE.DGR": None})
    finally:
        if keyboards:
            keyboards.close()
        counter_b.stop()


DAMAGED = ORIGINAL[:-1]
# The lock (a folder, with the name of who held it inside) and the hidden
# copy of a save that died at another machine.
LOCK = ".CLIENTE.DGR.tipolux-gravando"
DEAD_HOLDER = "outra-maquina 4242 1 feed"
LEFTOVER = ".CLIENTE.DGR.tipolux-a1B2c3"


def damaged_job_is_kept(session, place):
    place.put("CLIENTE.DGR", DAMAGED)
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    message = session.settle(window)
    if not message:
        raise Failure("opening the damaged job showed no message")
    session.dismiss(message)
    add_typed(session, window)
    session.key("ctrl+s")
    question = session.settle(window)
    if not question:
        raise Failure("Ctrl+S wrote over the damaged job without asking")
    session.snapshot("pergunta do arquivo danificado")
    session.dismiss(question)
    place.expect({"CLIENTE.DGR": DAMAGED})
    session.close_program(window)
    place.expect({"CLIENTE.DGR": DAMAGED})


def leftovers_go_with_the_next_save(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    lock = place.on_server(LOCK)
    inside = os.path.join(lock, os.fsencode(DEAD_HOLDER))
    os.makedirs(inside)
    for folder in (lock, inside):
        os.chown(folder, sharecase.SHARE_UID, sharecase.SHARE_GID)
    sharecase.wait_visible(place.on_mount(LOCK))
    place.put(LEFTOVER, ORIGINAL[:600])
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    add_typed(session, window)
    session.save_without_message(window)
    place.expect({"CLIENTE.DGR": with_name(ORIGINAL, FIXTURE["Nome"] + TYPED)})
    session.close_program(window)


def add_typed(session, window):
    session.focus(window)
    session.key("End")
    session.type(TYPED)


def server_goes_away(session, place):
    place.put("CLIENTE.DGR", ORIGINAL)
    window = session.start_program([place.on_mount("CLIENTE.DGR")])
    session.expect_no_message(window)
    session.key("End")
    session.type(TYPED)
    session.host.stop_samba()
    try:
        started = time.monotonic()
        session.save_with_message(window)
        print("   the message came %.1f s after Ctrl+S, the server stopped"
              % (time.monotonic() - started))
        place.expect({"CLIENTE.DGR": ORIGINAL})
    finally:
        session.host.start_samba()
    # The client finds the server again by itself; Ctrl+S saves then. Until
    # it has, a save fails with the message and writes nothing.
    deadline = time.monotonic() + 60
    while True:
        session.focus(window)
        session.key("ctrl+s")
        message = session.settle(window)
        if not message:
            break
        session.dismiss(message)
        place.expect({"CLIENTE.DGR": ORIGINAL})
        if time.monotonic() > deadline:
            raise Failure("saves still fail a minute after the server came back")
        time.sleep(2)
    place.expect({"CLIENTE.DGR": with_name(ORIGINAL, FIXTURE["Nome"] + TYPED)})
    session.close_program(window)


CASES = (sharecase.per_mount(["smbnetfs-a", "gvfs", "sshfs"], two_counters, same_instant)
         + sharecase.per_mount(["smbnetfs-a", "gvfs", "sshfs"], damaged_job_is_kept,
                               leftovers_go_with_the_next_save)
         + sharecase.per_mount(["smbnetfs-a", "gvfs"], server_goes_away))


def main():
    return sharecase.run(__doc__, CASES, "balcoes_share_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
