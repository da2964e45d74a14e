#!/usr/bin/env python3
"""End-to-end checks of the main window as a screen reader reads it,
through AT-SPI (atspi.py), in a real X server with real keys.

- Each page key (F5 to F8, Ctrl+Tab) moves the focus into a page named by
  its tab: the reader says the page's name, then the field.
- The calendar is a table of days: an arrow that moves the day says the new
  date, Tab (the next month) says the new month and year, the month buttons
  have names, and the grid is named by the month it shows.
- The status bar is read as one, with its two areas: the date and the hint.
- The reader's questions about a field's text (by character, word, sentence
  and line, at its start, middle and end) are all answered, in a data field,
  in the service box and in the board's search box: Qt's own answer to the
  word at the end of a text never came, and the window hung.

Usage: leitor_e2e.py <tipolux executable> <tipolux-quadro executable>
                     <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb, xdotool or AT-SPI).
"""

import datetime
import re
import sys

import xsession as e2e
from atspi import AccessibleSession, find
from xsession import Failure

CALENDAR_TITLE = "Calendário"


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


MONTHS = ["Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
          "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"]


def spoken_date(day):
    days = ["Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
            "Sexta-feira", "Sábado", "Domingo"]
    return "%s, %d de %s %d" % (days[day.weekday()], day.day,
                                MONTHS[day.month - 1], day.year)


def focused_after(session, keys):
    """The names of the cells that took the focus after the keys."""
    heard = session.listen(3)
    session.key(*keys)
    return [e["name"] for e in heard()
            if e["type"] == "object:state-changed:focused" and e["detail1"] == 1
            and e["role"] == "table cell"]


def the_calendar_says_the_day_and_the_month(session, folder):
    window = session.start_program()
    session.key("F2")
    dialog = session.find_window(CALENDAR_TITLE)
    session.focus(dialog)
    today = datetime.date.today()
    nodes = session.tree(ready=lambda nodes: find(nodes, role="table"))
    grid = find(nodes, role="table")[0]
    if grid["name"] != "%s %d" % (MONTHS[today.month - 1], today.year):
        raise Failure("the grid is read as %r" % grid["name"])
    buttons = sorted(n["name"] for n in find(nodes, role="push button")
                     if n["name"] in ("Mês Anterior", "Próximo Mês"))
    if buttons != ["Mês Anterior", "Próximo Mês"]:
        raise Failure("the month buttons are read as %r"
                      % [n["name"] for n in find(nodes, role="push button")])
    # From the first of the month the day can always move down a week; the grid
    # keeps the month, so first the day goes back to the 1st with keypad -.
    for _ in range(today.day - 1):
        session.key("KP_Subtract")
    first = today.replace(day=1)
    said = focused_after(session, ["Down"])
    expected = spoken_date(first + datetime.timedelta(days=7))
    if said[-1:] != [expected]:
        raise Failure("Down said %r, expected %r" % (said, expected))
    next_month = (first.replace(day=28) + datetime.timedelta(days=4)).replace(day=8)
    said = focused_after(session, ["Tab"])
    if said[-1:] != [spoken_date(next_month)]:
        raise Failure("Tab said %r, expected %r" % (said, spoken_date(next_month)))
    session.key("Escape")
    session.wait_window_gone(CALENDAR_TITLE)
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


BOARD_TITLE = "Tipolux - Quadro de Trabalhos - .*"


def the_boards_search_box_never_hangs_the_window(session, folder):
    tipolux, session.program = session.program, session.board
    try:
        session.start_program([folder], title=BOARD_TITLE, log_name="quadro.log")
        typed = "Maria Convite"
        check_answers("Procurar", typed, session.ask_text("Procurar", typed))
        # The board still answers: its tree is read again with the search typed.
        session.tree(ready=lambda nodes: any(
            n["name"] == "Procurar" and n["text"] == typed for n in nodes))
    finally:
        session.program = tipolux
    session.app.terminate()
    session.app.wait(e2e.STEP_TIMEOUT)
    session.app = None


class ReaderSession(AccessibleSession):
    """The session of the cases, which know the board's program too."""

    def __init__(self, program, board, work):
        super().__init__(program, work)
        self.board = board


CASES = [
    word_moves_never_hang_the_window,
    the_boards_search_box_never_hangs_the_window,
    page_switches_say_the_pages_name,
    the_calendar_says_the_day_and_the_month,
    the_status_bar_is_found_with_the_date_and_the_hint,
]


def main():
    return e2e.run_cases(__doc__, ReaderSession, CASES, "leitor_e2e_falha", arguments=2)


if __name__ == "__main__":
    sys.exit(main())
