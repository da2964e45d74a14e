#!/usr/bin/env python3
"""The job board as a screen reader reads it, through AT-SPI in a real X
server: every control is named by what it shows (the search box, the
switches, the table, the buttons, the status texts), the table's columns are
the ones on the screen, and the line over an empty table is read out; the
count is in a status bar and describes the search box; a focus move is told
only where the keys go (a search or a switch moves none into the table).

Usage: quadro_leitor_e2e.py <tipolux-quadro> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb, xdotool or AT-SPI).
"""

import json
import os
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
import xsession as base  # noqa: E402
from atspi import SYSTEM_PYTHON, AccessibleSession, find, outline  # noqa: E402
from quadro_e2e import BOARD_TITLE, record  # noqa: E402

# What a person uses on the board, by role and the name it is read by.
CONTROLS = [
    ("text", "Procurar"),
    ("check box", "Incluir subpastas"),
    ("check box", "Só os próximos trabalhos"),
    ("check box", "Só os com problema"),
    ("table", "Trabalhos"),
    ("push button", "Abrir pasta…"),
    ("push button", "Recarregar"),
    ("push button", "Exportar CSV…"),
    ("push button", "Imprimir…"),
    ("label", "2 de 2 arquivos"),
    ("label", "1 arquivo com problema"),
]
SHOWN_COLUMNS = ["Data", "Horário", "Cliente", "Serviço", "Telefone", "Local",
                 "Arquivo", "Problema"]
# Roles a person acts on or reads; each one shown must have a name.
NAMED_ROLES = {"text", "check box", "push button", "table", "label",
               "progress bar", "menu item", "tool bar"}


def fill(folder):
    with open(os.path.join(folder, "joao.DGR"), "wb") as f:
        f.write(record("João da Silva"))
    with open(os.path.join(folder, "ruim.DGR"), "wb") as f:
        f.write(b"x" * 70)


def every_control_is_named(session, folder):
    fill(folder)
    session.start_program([folder], title=BOARD_TITLE, log_name="quadro.log")
    nodes = session.tree(ready=lambda nodes: all(
        find(nodes, role=role, name=name) for role, name in CONTROLS))
    frames = find(nodes, role="frame")
    if not frames or folder not in frames[0]["name"]:
        raise base.Failure("the window is read as %r, without its folder %s"
                           % (frames[0]["name"] if frames else None, folder))
    # Only the columns on the screen are read, not the record's fields
    # waiting in the header's menu.
    headers = [n["name"] for n in find(nodes, role="table column header")]
    if headers != SHOWN_COLUMNS:
        raise base.Failure("the table's columns are read as %r, expected %r"
                           % (headers, SHOWN_COLUMNS))
    # The count is read in a status bar, where a reader's status command
    # looks for it, and is the search box's description.
    count = find(nodes, role="label", name="2 de 2 arquivos")[0]
    if count["parent"] is None or nodes[count["parent"]]["role"] != "status bar":
        raise base.Failure("the count is not in a status bar:\n%s"
                           % outline(nodes))
    unnamed = [n for n in nodes
               if n["role"] in NAMED_ROLES and "showing" in n["states"]
               and not n["name"].strip()]
    if unnamed:
        raise base.Failure("controls read without a name: %s\n%s"
                           % ([n["role"] for n in unnamed], outline(nodes)))
    session.key("ctrl+q")
    session.app.wait(timeout=base.STEP_TIMEOUT)
    session.app = None


def the_empty_table_says_so(session, folder):
    fill(folder)
    session.start_program([folder], title=BOARD_TITLE, log_name="quadro.log")
    # The cursor starts in the search box.
    session.type("zzz")
    line = "Nenhum trabalho tem tudo o que foi procurado: “zzz”."
    # Read with the table, as its description.
    nodes = session.tree(ready=lambda nodes: any(
        n["description"] == line for n in find(nodes, role="table",
                                                name="Trabalhos")))
    if not find(nodes, role="label", name="0 de 2 arquivos"):
        raise base.Failure("the count is not read as '0 de 2 arquivos':\n%s"
                           % outline(nodes))
    session.tree(ready=lambda nodes: any(
        n["description"] == "0 de 2 arquivos"
        for n in find(nodes, role="text", name="Procurar")))
    session.key("ctrl+q")
    session.app.wait(timeout=base.STEP_TIMEOUT)
    session.app = None


class FocusMoves:
    """The focus moves told on the accessibility bus, as they come."""

    def __init__(self, session):
        self.moves = []
        self.listener = subprocess.Popen(
            [SYSTEM_PYTHON, os.path.join(HERE, "atspi_focos.py")],
            env=session.bus.program_env(os.environ), stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True,
            preexec_fn=base.die_with_parent)
        if self.listener.stdout.readline().strip() != "ready":
            raise base.Failure("the focus listener did not start")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.listener.stdout:
            self.moves.append(json.loads(line))

    def wait_for(self, role, what):
        base.wait_until(lambda: any(m["role"] == role for m in self.moves),
                        "no focus move to a %s after %s; told: %r"
                        % (role, what, self.moves))

    def stop(self):
        base.end_processes(self.listener)


def the_focus_is_told_where_the_keys_are(session, folder):
    fill(folder)
    moves = FocusMoves(session)
    try:
        session.start_program([folder], title=BOARD_TITLE,
                              log_name="quadro.log")
        moves.wait_for("text", "the start")
        # Typing in the search box makes its first row current, and Space
        # on a switch reads the folder again: neither moves the keys.
        session.type("silva")
        session.key("Tab")
        moves.wait_for("check box", "Tab")
        session.key("space")
        base.wait_until(lambda: chave_ligada(session),
                        "Space did not turn the switch on")
        session.key("space")
        cells = [m for m in moves.moves if m["role"] == "table cell"]
        if cells:
            raise base.Failure("the search and the switch were told as focus "
                               "moves to the table: %r" % moves.moves)
        # Into the table, its current cell has the keys.
        session.key("Tab", "Tab", "Tab")
        moves.wait_for("table cell", "Tab into the table")
    finally:
        moves.stop()
    session.key("ctrl+q")
    session.app.wait(timeout=base.STEP_TIMEOUT)
    session.app = None


def chave_ligada(session):
    return any("checked" in n["states"] for n in find(
        session.tree(), role="check box", name="Incluir subpastas"))


def main():
    return base.run_cases(__doc__, AccessibleSession,
                          [every_control_is_named, the_empty_table_says_so,
                           the_focus_is_told_where_the_keys_are],
                          "quadro_leitor_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
