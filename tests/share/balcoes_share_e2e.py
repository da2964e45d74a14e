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

The server going away: the job is open, the Samba server stops, Ctrl+S
shows the failure message (the window does not hang), the server's folder
is untouched; once the server is back, Ctrl+S saves the fields as they were.

Usage: balcoes_share_e2e.py <tipolux executable> <folder for failure evidence>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import sys
import time

import sharecase
from sharecase import Failure

sys.path.insert(0, sharecase.HERE + "/../e2e")
import xsession as e2e  # noqa: E402
from abrir_e2e import FIXTURE, TYPED, record, with_name  # noqa: E402

ORIGINAL = record(FIXTURE)
CITY_TYPED = " do Sul"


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


CASES = (sharecase.per_mount(["smbnetfs-a", "gvfs", "sshfs"], two_counters)
         + sharecase.per_mount(["smbnetfs-a", "gvfs"], server_goes_away))


def main():
    return sharecase.run(__doc__, CASES, "balcoes_share_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
