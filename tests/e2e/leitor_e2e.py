#!/usr/bin/env python3
"""End-to-end checks of the main window as a screen reader reads it,
through AT-SPI (atspi.py), in a real X server with real keys.

- The reader's questions about a field's text (by character, word, sentence
  and line, at its start, middle and end) are all answered, in a data field
  and in the service box: Qt's own answer to the word at the end of a text
  never came, and the window hung.

Usage: leitor_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb, xdotool or AT-SPI).
"""

import sys

import xsession as e2e
from atspi import AccessibleSession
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


CASES = [
    word_moves_never_hang_the_window,
]


def main():
    return e2e.run_cases(__doc__, AccessibleSession, CASES, "leitor_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
