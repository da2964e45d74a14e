#!/usr/bin/env python3
"""End-to-end checks of the main window as a screen reader reads it,
through AT-SPI (atspi.py), in a real X server with real keys.

- Each page key (F5 to F8, Ctrl+Tab) moves the focus into a page named by
  its tab: the reader says the page's name, then the field.
- The status bar is read as one, with its two areas: the date and the hint.
- The reader's questions about a field's text (by character, word, sentence
  and line, at its start, middle and end) are all answered, in a data field
  and in the service box: Qt's own answer to the word at the end of a text
  never came, and the window hung.

Usage: leitor_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb, xdotool or AT-SPI).
"""

import re
import sys

import xsession as e2e
from atspi import AccessibleSession, find
from xsession import Failure


def check_answers(name, typed, answers):
    length = len(typed)
    if not answers:
        raise Failure("no answers about %r" % name)
    for question, boundary, offset, said, start, end in answers:
        if said and typed[start:end] != said:
            raise Failure("%s %s at %d of %r: %r from %d to %d is not the text"
                          % (question, boundary, offset, name, said, start, end))
    last_word = [said for question, boundary, offset, said, _, _ in answers
                 if question == "at" and boundary == "word start" and offset == length]
    if last_word != [typed.split()[-1]]:
        raise Failure("the word at the end of %r is read as %r, expected %r"
                      % (name, last_word, typed.split()[-1]))


def word_moves_never_hang_the_window(session, folder):
    window = session.start_program()
    # Nome has the focus at start; the service box is six fields further.
    fields = [("Nome", 0, "Maria das Dores"), ("Serviço solicitado", 6, "Convite de Casamento")]
    for name, tabs, typed in fields:
        for _ in range(tabs):
            session.key("Tab")
        session.type(typed)
        session.key("ctrl+Left", "ctrl+Right")
        session.tree(ready=lambda nodes: any(
            n["name"] == name and n["text"] == typed for n in nodes))
        check_answers(name, typed, session.ask_text(name))
    # The window still takes keys: the program closes on Ctrl+F.
    session.close_program(window)


# Each page key, the page it shows, and the field that then has the focus:
# its role and name (the drive box is read by the drive it shows).
PAGE_KEYS = [("F6", "Convites", ("text", "MODELO")),
             ("F7", "Cartões / Etiquetas", ("text", "Nome do cartão")),
             ("F8", "Informações", ("combo box", None)),
             ("F5", "Clientes", ("text", "Nome")),
             ("ctrl+Tab", "Convites", ("text", None))]


def page_switches_say_the_pages_name(session, folder):
    window = session.start_program()
    for key, page, (role, field) in PAGE_KEYS:
        heard = session.listen(3)
        session.key(key)
        events = heard()
        focused = [e for e in events if e["type"] == "object:state-changed:focused"
                   and e["detail1"] == 1]
        if not focused:
            raise Failure("%s: no focus event; heard %r" % (key, events))
        last = focused[-1]
        if last["role"] != role or field not in (None, last["name"]):
            raise Failure("%s: the focus went to the %s %r, expected the %s %r"
                          % (key, last["role"], last["name"], role, field))
        pages = [name for role, name in last["ancestors"] if role == "page tab"]
        if pages != [page]:
            raise Failure("%s: the focused %r lies in the pages %r, expected [%r]"
                          % (key, last["name"], pages, page))
    session.close_program(window)


def the_status_bar_is_found_with_the_date_and_the_hint(session, folder):
    window = session.start_program()

    def parts(nodes):
        bars = find(nodes, role="status bar", name="Barra de status")
        if len(bars) != 1:
            return None
        bar = nodes.index(bars[0])
        return {n["description"]: n["name"].strip() for n in nodes
                if n["parent"] == bar}

    # The date comes at the first tick, half a second after the start.
    nodes = session.tree(ready=lambda nodes: (parts(nodes) or {}).get("Data"))
    found = parts(nodes)
    if sorted(found) != ["Data", "Dica"] or not re.match(r"^\d\d/\d\d/\d{2,4}$", found["Data"]):
        raise Failure("the status bar is read as %r" % found)
    session.close_program(window)


CASES = [
    word_moves_never_hang_the_window,
    page_switches_say_the_pages_name,
    the_status_bar_is_found_with_the_date_and_the_hint,
]


def main():
    return e2e.run_cases(__doc__, AccessibleSession, CASES, "leitor_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
