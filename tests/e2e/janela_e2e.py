#!/usr/bin/env python3
"""End-to-end checks of the main window as the desktop and a screen reader
see it, in a real X server with a real pointer.

- The desktop's name for the running program (taskbar, minimised icon) is
  "Tipolux"; the caption stays the long one.
- Alt with a letter types nothing into a field or the service box; Alt with
  a menu's letter opens that menu.
- A screen reader reads every data field by its label, the twins of the
  wedding page and the card's name told apart, and every toolbar button by
  its pop-up text.
- The status bar follows the pointer over the toolbar while a modal window
  (the failure message, the calendar) blocks the main window, which then
  gets no mouse events.

The status bar's text is read back through the accessibility tree
(atspi.py), as a screen reader reads it.

Usage: janela_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb, xdotool or AT-SPI).
"""

import os
import re
import subprocess
import sys

import xsession as e2e
from atspi import AccessibleSession, find
from xsession import Failure

MESSAGE_TITLE = "tipolux"  # the failure message's caption: the executable's name
CALENDAR_TITLE = "Calendário"

# Toolbar buttons by their names (their pop-up texts), and what each puts in
# the status bar.
TOOLBAR_HINTS = [
    ("Abrir Arquivo", "Abre um arquivo de dados"),
    ("Salvar Arquivo", "Salva o arquivo de dados"),
    ("Fechar", "Finaliza o programa"),
]


def window_properties(session, window, *names):
    done = subprocess.run(["xprop", "-id", window, *names], env=session.env,
                          capture_output=True, text=True,
                          timeout=e2e.STEP_TIMEOUT)
    values = {}
    for line in done.stdout.splitlines():
        found = re.match(r'^(\w+)\([\w ]+\) = "(.*)"$', line)
        if found:
            values[found.group(1)] = found.group(2)
    return values


def the_desktop_calls_the_program_tipolux(session, folder):
    window = session.start_program()
    names = window_properties(session, window, "_NET_WM_ICON_NAME",
                              "_NET_WM_NAME")
    expected = {"_NET_WM_ICON_NAME": "Tipolux", "_NET_WM_NAME": e2e.MAIN_TITLE}
    if names != expected:
        raise Failure("window names %r, expected %r" % (names, expected))
    session.close_program(window)


def point_off_the_windows(session):
    session.xdotool("mousemove", "2", "2")


def point_at(session, node):
    x, y, width, height = node["extents"]
    session.xdotool("mousemove", str(x + width // 2), str(y + height // 2))


def panel_texts(nodes):
    """What the panels show (the status bar's message among them), as read."""
    return [n["name"].strip() for n in nodes if n["role"] == "filler"]


def toolbar(session):
    nodes = session.tree(ready=lambda nodes: all(
        find(nodes, role="push button", name=short)
        for short, _ in TOOLBAR_HINTS))
    return {short: find(nodes, role="push button", name=short)[0]
            for short, _ in TOOLBAR_HINTS}


def expect_hints_under_the_pointer(session, blocker):
    buttons = toolbar(session)
    point_off_the_windows(session)
    hints = [long for _, long in TOOLBAR_HINTS]
    session.tree(ready=lambda nodes: not set(hints) & set(panel_texts(nodes)))
    for short, long in TOOLBAR_HINTS:
        point_at(session, buttons[short])
        try:
            session.tree(ready=lambda nodes: long in panel_texts(nodes))
        except Failure:
            raise Failure("with %s open, the pointer on %r left the status "
                          "bar at %r, expected %r"
                          % (blocker, short, panel_texts(session.tree()),
                             long))


def hints_reach_the_status_bar_under_the_message_box(session, folder):
    path = os.path.join(folder, "danificado.DGR")
    with open(path, "wb") as f:
        f.write(b"\0" * 100)
    window = session.start_program([path], folder)
    message = session.find_window(MESSAGE_TITLE)
    expect_hints_under_the_pointer(session, "the failure message")
    session.focus(message)
    session.key("Return")
    session.wait_window_gone(MESSAGE_TITLE)
    session.close_program(window)


def hints_reach_the_status_bar_under_the_calendar(session, folder):
    window = session.start_program()
    session.key("F2")
    calendar = session.find_window(CALENDAR_TITLE)
    expect_hints_under_the_pointer(session, "the calendar")
    session.focus(calendar)
    session.key("Escape")
    session.wait_window_gone(CALENDAR_TITLE)
    session.close_program(window)


# The 25 data fields by the names a screen reader says: each field's label
# without its colon, on the three data pages, and where a label stands twice
# whose field it is; no two are the same.
FIELD_NAMES = [
    "Nome", "Endereço", "Cidade", "U.F.", "CEP",
    "Telefone / Fax / E-Mail para contato", "Serviço solicitado",
    "Valor do Orçamento / Informações ( prazo de entrega, etc. )",
    "Informações Adicionais",
    "MODELO", "NOIVA", "Endereço Completo da noiva", "Nomes - Pai / Mãe da noiva",
    "NOIVO", "Endereço Completo do noivo", "Nomes - Pai / Mãe do noivo", "Data",
    "Horário", "Local", "Nome do cartão", "Descrição",
    "Endereço Completo ( Rua - Número - Bairro - Cidade - UF - CEP )",
    "Telefone / Fax / E-Mail", "Propaganda",
    "Informações Adicionais ( Identidade / CPF / Registro Profissional )",
]
BUTTON_NAMES = ["Novo Arquivo", "Abrir Arquivo", "Salvar Arquivo", "Imprimir",
                "Calendário", "Calculadora", "Sobre...", "Fechar"]


def screen_readers_name_every_field_and_button(session, folder):
    window = session.start_program()
    nodes = session.tree(ready=lambda nodes: len(
        [n for n in nodes if n["role"] == "text"]) >= len(FIELD_NAMES))
    # The service box's own text field holds its focus and carries its name.
    fields = sorted(n["name"] for n in nodes
                    if n["role"] == "text" and "editable" in n["states"])
    if fields != sorted(FIELD_NAMES):
        raise Failure("the editable fields are read as %r, expected %r"
                      % (fields, sorted(FIELD_NAMES)))
    # Orca says a field's label, where one is tied to it, instead of its name:
    # what it says must tell every field apart too.
    said = [(n["labels"] or [n["name"]])[0] for n in nodes
            if n["role"] == "text" and "editable" in n["states"]]
    twice = sorted({name for name in said if said.count(name) > 1})
    if twice:
        raise Failure("a reader says %r for more than one field" % twice)
    if not find(nodes, role="combo box", name="Serviço solicitado"):
        raise Failure("no combo box is read as 'Serviço solicitado'")
    toolbar = [n for n in nodes if n["role"] == "push button"
               and n["description"]]
    names = [n["name"] for n in toolbar]
    if names != BUTTON_NAMES:
        raise Failure("the toolbar is read as %r, expected %r"
                      % (names, BUTTON_NAMES))
    session.close_program(window)


def field_texts(nodes):
    """The text in each field of the first page, by the field's name."""
    return {n["name"]: n["text"] for n in nodes
            if n["role"] == "text" and "showing" in n["states"]
            and n["name"] in ("Nome", "Endereço", "Serviço solicitado")}


def alt_letters_type_nothing(session, folder):
    window = session.start_program()
    # Nome has the focus at start; Endereço is next, the service box five
    # fields further.
    typed = {"Nome": "ab", "Endereço": "cd", "Serviço solicitado": "ef"}
    for name, tabs in (("Nome", 0), ("Endereço", 1), ("Serviço solicitado", 5)):
        for _ in range(tabs):
            session.key("Tab")
        session.type(typed[name])
        session.key("alt+p", "alt+j", "alt+x", "alt+shift+e", "alt+5")
    nodes = session.tree(ready=lambda nodes: all(
        text.startswith(typed[name]) for name, text in field_texts(nodes).items())
        and len(field_texts(nodes)) == 3)
    if field_texts(nodes) != typed:
        raise Failure("after Alt+letters the fields hold %r, expected %r"
                      % (field_texts(nodes), typed))
    # Alt with a menu's letter opens the menu and types nothing either.
    session.key("alt+a")
    session.tree(ready=lambda nodes: [
        n for n in nodes if n["role"] == "popup menu" and "showing" in n["states"]
        and nodes[n["parent"]]["name"] == "Arquivo"])
    session.key("Escape")
    session.key("Escape")
    nodes = session.tree(ready=lambda nodes: not [
        n for n in nodes if n["role"] == "popup menu" and "showing" in n["states"]])
    if field_texts(nodes) != typed:
        raise Failure("after Alt+A the fields hold %r, expected %r"
                      % (field_texts(nodes), typed))
    session.close_program(window)


CASES = [
    the_desktop_calls_the_program_tipolux,
    alt_letters_type_nothing,
    screen_readers_name_every_field_and_button,
    hints_reach_the_status_bar_under_the_message_box,
    hints_reach_the_status_bar_under_the_calendar,
]


def main():
    return e2e.run_cases(__doc__, AccessibleSession, CASES, "janela_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
