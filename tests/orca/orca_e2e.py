#!/usr/bin/env python3
"""A blind clerk's day with Orca, in a real X server with real keys: what
Orca says is what the clerk hears (orcasession.py).

Tipolux:
- word moves in a field (Ctrl+Right to the end of its text) leave the
  window answering;
- in the calendar (F2) an arrow says the new date and Tab, its page key,
  the new month;
- F6 says the page's name, "Convites";
- the bride's and the groom's address fields have names of their own;
- Orca's status command (Insert+KP_Enter twice) finds the status bar.
The board:
- keypad Enter, Orca's "where am I", opens nothing and tells where the
  clerk is; Enter still opens the job;
- typing in the search box and Space on a switch move no focus into the
  table; the status command reads the new count.

Usage: orca_e2e.py <tipolux> <tipolux-quadro> <folder for failure evidence>
Exit status 77 means the stage cannot run here (no Xvfb, xdotool, AT-SPI,
Orca or speech-dispatcher).
"""

import datetime
import os
import re
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "quadro"))
import xsession as base  # noqa: E402
from orcasession import OrcaSession  # noqa: E402
from quadro_e2e import BOARD_TITLE, record  # noqa: E402
from xsession import Failure  # noqa: E402

MONTHS = ["Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
          "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"]
STATUS_NOT_FOUND = "Status bar not found"
STATUS_KEYS = ("Insert+KP_Enter", "Insert+KP_Enter")
# How many fields the wedding page has, and so how many Tabs go round it.
PAGE_FIELDS = 12


class Counter(OrcaSession):
    """Orca with both programs: Tipolux, and the board on a folder."""

    def __init__(self, tipolux, board, work):
        super().__init__(tipolux, work)
        self.board = board

    def start_board(self, folder):
        program, self.program = self.program, self.board
        # The board starts "tipolux" from its own folder or the PATH.
        env = dict(self.env)
        env["PATH"] = os.path.dirname(program) + os.pathsep + env["PATH"]
        try:
            return self.start_program([folder], title=BOARD_TITLE, env=env,
                                      log_name="quadro.log")
        finally:
            self.program = program

    def press(self, *keys):
        """The keys, and a mark of what Orca said before them."""
        self.settle(0.5)
        mark = self.said_mark()
        self.key(*keys)
        return mark

    def end(self):
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(timeout=base.STEP_TIMEOUT)
        self.app = None


def start_tipolux(session):
    """Starts Tipolux and waits until Orca has read its first field."""
    mark = session.said_mark()
    session.start_program()
    session.hear("Nome", since=mark)


def answers(session):
    """Whether the running program still answers its accessibility bus."""
    try:
        session.tree()
        return True
    except (subprocess.TimeoutExpired, Failure):
        return False


def word_moves_leave_the_window_answering(session, folder):
    start_tipolux(session)
    session.type("Maria da Silva")
    session.key("Home")
    mark = session.press("ctrl+Right", "ctrl+Right", "ctrl+Right",
                         "ctrl+Right")
    # Orca reads the word the caret lands on; the last move asks for the
    # word at the text's end, which hung the toolkit's own line edit.
    session.hear("Silva", since=mark)
    if not answers(session):
        raise Failure("after Ctrl+Right to the end of the field the program "
                      "no longer answers")
    mark = session.press("F7")
    session.hear(re.compile(r"\S"), since=mark)
    session.end()


def step_within_the_month(today):
    """An arrow that moves to another day of the month shown, and that day."""
    last = (today.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) \
        - datetime.timedelta(days=1)
    saturday = today.isoweekday() == 6
    if not saturday and today.day < last.day:
        return "Right", today + datetime.timedelta(days=1)
    if today.day > 7:
        return "Up", today - datetime.timedelta(days=7)
    return "Down", today + datetime.timedelta(days=7)


def date_words(day):
    """The ways Orca may say a date: short, or with the month's name."""
    return [day.strftime("%d/%m/%Y"), "%d de %s" % (day.day,
                                                    MONTHS[day.month - 1])]


def the_calendar_says_the_date_and_the_month(session, folder):
    start_tipolux(session)
    mark = session.press("F2")
    session.hear("Calendário", since=mark)
    today = datetime.date.today()
    arrow, day = step_within_the_month(today)
    mark = session.press(arrow)
    wanted = date_words(day)
    heard = session.hear(re.compile("|".join(r"\b" + re.escape(w)
                                             for w in wanted),
                                    re.IGNORECASE), since=mark)
    print("  %s: %r" % (arrow, heard))
    # The calendar's page key is Tab (Shift+Tab back); Page Down moves
    # nothing in its grid.
    mark = session.press("Tab")
    following = (day.replace(day=1) + datetime.timedelta(days=32))
    # The title ("Fevereiro 2027"), or a day said with its month and year.
    month = re.compile(r"%s (de )?%d" % (MONTHS[following.month - 1],
                                          following.year))
    heard = session.hear(month, since=mark)
    print("  Tab: %r" % heard)
    session.key("Escape")
    session.end()


def f6_says_the_page_name(session, folder):
    start_tipolux(session)
    mark = session.press("F6")
    heard = session.hear("Convites", since=mark)
    print("  F6: %r" % heard)
    session.end()


def the_bride_and_the_groom_are_told_apart(session, folder):
    start_tipolux(session)
    session.key("F6")
    wanted = {"Endereço Completo da noiva", "Endereço Completo do noivo"}
    heard = set()
    said = []
    # An empty field is not read when Tab enters it (Orca's way with an
    # empty line edit): where am I (keypad Enter) reads the focused field.
    for _ in range(PAGE_FIELDS):
        mark = session.press("KP_Enter")
        session.settle(0.6)
        for text in session.said_since(mark):
            said.append(text)
            heard.update(w for w in wanted if w in text)
        if heard == wanted:
            break
        session.key("Tab")
    print("  %r" % [t for t in said if any(w in t for w in wanted)])
    if heard != wanted:
        raise Failure("Orca read only %r of %r going round the page; it "
                      "said %r" % (sorted(heard), sorted(wanted), said))
    session.end()


def status_bar(session, what):
    mark = session.press(*STATUS_KEYS)
    session.settle(1.0)
    said = session.said_since(mark)
    if any(STATUS_NOT_FOUND in text for text in said) or not any(
            "status" in text.lower() for text in said):
        raise Failure("Orca's status command on %s said %r" % (what, said))
    return said


def the_status_bar_is_found(session, folder):
    start_tipolux(session)
    said = status_bar(session, "Tipolux")
    print("  status: %r" % said)
    session.end()


def fill(folder):
    for name, client in (("joao.DGR", "João da Silva"),
                         ("maria.DGR", "Maria Conceição"),
                         ("pedro.DGR", "Pedro Álvares")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(record(client))


def tipolux_windows(session):
    return session.titled_windows(base.MAIN_TITLE)


def end_opened_tipolux(session):
    """Ends the Tipolux the board started, which is no child of the test."""
    for window in tipolux_windows(session):
        done = session.xdotool("getwindowpid", window)
        if done.stdout.strip().isdigit():
            os.kill(int(done.stdout.strip()), signal.SIGTERM)


def keypad_enter_on_the_board_is_orcas(session, folder):
    fill(folder)
    mark = session.said_mark()
    session.start_board(folder)
    session.hear("Procurar", since=mark)
    session.type("conceicao")
    for control in ("search box", "table"):
        if control == "table":
            # Past the three switches.
            session.key("Tab", "Tab", "Tab", "Tab")
        mark = session.press("KP_Enter")
        # Orca's where am I: the control and what it holds.
        heard = session.hear(re.compile("Procurar|Maria Conceição"),
                             since=mark)
        print("  keypad Enter in the %s: %r" % (control, heard))
        session.settle(1.0)
        if tipolux_windows(session):
            raise Failure("keypad Enter in the board's %s opened the job "
                          "while Orca runs" % control)
    # Enter is still the board's.
    session.key("Return")
    base.wait_until(lambda: tipolux_windows(session),
                    "Enter in the board's table opened nothing")
    end_opened_tipolux(session)
    session.end()


def the_board_keeps_the_focus_where_the_keys_are(session, folder):
    fill(folder)
    mark = session.said_mark()
    session.start_board(folder)
    session.hear("Procurar", since=mark)
    mark = session.said_mark()
    session.type("silva")
    session.settle(1.0)
    # Tab to the first switch, and Space on it.
    session.key("Tab")
    session.settle(0.6)
    session.key("space")
    session.settle(1.0)
    cells = [t for t in session.said_since(mark)
             if "João da Silva" in t or "table" in t]
    if cells:
        raise Failure("typing in the search box or Space on a switch was "
                      "read as a move into the table: %r"
                      % session.said_since(mark))
    session.key("space")
    said = status_bar(session, "the board")
    if not any("1 de 3 arquivos" in t for t in said):
        raise Failure("the board's status bar was read as %r, without the "
                      "count '1 de 3 arquivos'" % said)
    print("  status: %r" % said)
    session.end()


def main():
    return base.run_cases(__doc__, Counter, [
        word_moves_leave_the_window_answering,
        the_calendar_says_the_date_and_the_month,
        f6_says_the_page_name,
        the_bride_and_the_groom_are_told_apart,
        the_status_bar_is_found,
        keypad_enter_on_the_board_is_orcas,
        the_board_keeps_the_focus_where_the_keys_are,
    ], "orca_e2e_falha", arguments=2)


if __name__ == "__main__":
    sys.exit(main())
