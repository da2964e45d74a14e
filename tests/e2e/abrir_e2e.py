#!/usr/bin/env python3
"""End-to-end check of opening a data file named on the command line.

Starts the built program under Xvfb as the desktop does for a double-clicked
".DGR" file, "tipolux FILE", adds to the name field with real key events,
saves with Ctrl+S and reads the file back: the save must land in that very
file and hold every other text of the record, which it can only do if the
fields showed them. Covered: a relative name after the toolkit's own options
(-platform, -display), missing names after "--" (created empty, as the Open
command does), one of them spelt like a toolkit option,
a name that is not UTF-8 (also with no locale set at all), and a damaged file
(the program's failure message, the file untouched).

Usage: abrir_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb or no xdotool).
"""

import os
import sys
import time

import xsession as e2e
from xsession import Failure

# The fixture's texts by slot; the name slot is the one the test types into.
FIXTURE = {
    "Nome": "Maria Souza",
    "Endereco": "Av. Brasil, 1500",
    "Cidade": "Curitiba",
    "UF": "PR",
    "Contato": "(41) 3333-2222",
    "Servico": "Convite de Casamento",
    "Noiva": "Maria Souza",
    "Noivo": "José Conceição",
    "DataCerimonia": "12/10/2024",
    "Local": "Igreja São Francisco",
    "CartaoPropaganda": "Atendimento às sextas",
}
TYPED = " Filho"
MESSAGE_TITLE = "tipolux"  # the failure message's caption: the executable's name


def record(texts):
    """A record of the given slot texts in Windows-1252; a slot's unused
    bytes hold a filler that a save must leave alone."""
    data = bytearray(b"\x5f" * e2e.RECORD_SIZE)
    for name, offset, width in e2e.SLOTS:
        text = texts.get(name, "").encode("cp1252")
        data[offset] = len(text)
        data[offset + 1:offset + 1 + len(text)] = text
    return bytes(data)


def with_name(data, name):
    """The record as a save after typing must leave it: the name slot holds
    the new text, and its bytes past the text are the old ones."""
    _, offset, _ = e2e.SLOTS[0]
    text = name.encode("cp1252")
    changed = bytearray(data)
    changed[offset] = len(text)
    changed[offset + 1:offset + 1 + len(text)] = text
    return bytes(changed)


class CommandLineSession(e2e.Session):
    def add_to_name_and_save(self, window, path, before):
        """Types at the end of the name field, which has the focus after an
        open, saves with Ctrl+S and waits until the file changed."""
        self.key("End")
        self.type(TYPED)
        self.snapshot("antes de salvar")
        self.key("ctrl+s")
        deadline = time.monotonic() + e2e.STEP_TIMEOUT
        while time.monotonic() < deadline:
            with open(path, "rb") as f:
                if f.read() != before:
                    break
            time.sleep(0.1)
        self.close_program(window)
        with open(path, "rb") as f:
            return f.read()


def expect_saved(path, saved, expected):
    if saved == expected:
        return
    if len(saved) != len(expected):
        raise Failure("%s holds %d bytes after the save, expected %d"
                      % (path, len(saved), len(expected)))
    first = next(i for i in range(len(saved)) if saved[i] != expected[i])
    raise Failure("%s differs from the expected record at offset %d: %s, "
                  "expected %s" % (path, first,
                                   saved[first:first + 16].hex(" "),
                                   expected[first:first + 16].hex(" ")))


def expect_only(folder, names):
    found = sorted(os.listdir(os.fsencode(folder)))
    if found != sorted(names):
        raise Failure("the folder holds %s, expected %s" % (found, sorted(names)))


def open_relative_after_toolkit_option(session, folder):
    original = record(FIXTURE)
    path = os.path.join(folder, "cliente.DGR")
    with open(path, "wb") as f:
        f.write(original)
    window = session.start_program(
        ["-platform", "xcb", "-display", session.display, "cliente.DGR"], folder)
    saved = session.add_to_name_and_save(window, path, original)
    expect_saved(path, saved, with_name(original, FIXTURE["Nome"] + TYPED))
    expect_only(folder, [b"cliente.DGR"])


def wait_created_empty(path):
    deadline = time.monotonic() + e2e.STEP_TIMEOUT
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.1)
    if not os.path.exists(path) or os.path.getsize(path) != 0:
        raise Failure("opening the missing %s did not create it empty" % path)


def open_missing_name_after_dashes(session, folder):
    # A name that begins with "-" gets through after "--".
    path = os.path.join(folder, "-novo.DGR")
    window = session.start_program(["--", "-novo.DGR"], folder)
    wait_created_empty(path)
    saved = session.add_to_name_and_save(window, path, b"")
    # An empty field's slot is all zeros: a new file starts from an empty record.
    expect_saved(path, saved, with_name(bytes(e2e.RECORD_SIZE), TYPED))
    expect_only(folder, [b"-novo.DGR"])


def open_toolkit_option_names_after_dashes(session, folder):
    # After "--" not even the toolkit's own options are taken for options:
    # the program opens (here creates) the file of that name.
    for name in ("-reverse", "-platform"):
        where = os.path.join(folder, name.strip("-"))
        os.makedirs(where)
        window = session.start_program(["--", name], where)
        wait_created_empty(os.path.join(where, name))
        session.close_program(window)
        expect_only(where, [os.fsencode(name)])


def open_name_not_utf8(session, folder, env=None, title=e2e.MAIN_TITLE):
    original = record(FIXTURE)
    name = b"Concei\xe7\xe3o.DGR"  # as copied from an old disk
    path = os.path.join(os.fsencode(folder), name)
    with open(path, "wb") as f:
        f.write(original)
    window = session.start_program([path], "/", env=env, title=title)
    saved = session.add_to_name_and_save(window, path, original)
    expect_saved(path, saved, with_name(original, FIXTURE["Nome"] + TYPED))
    expect_only(folder, [name])


def open_name_not_utf8_without_locale(session, folder):
    # As on a shop's machine where no language was ever set: the program gets
    # no locale variables at all.
    env = {name: value for name, value in session.env.items()
           if name not in ("LANG", "LANGUAGE") and not name.startswith("LC_")}
    # Without a locale the toolkit labels the old title property (the one
    # xdotool matches) Latin-1 but fills it with UTF-8, so the title's "ç"
    # is matched by any text; the desktop shows the UTF-8 title, which is right.
    title = e2e.MAIN_TITLE.replace("ç", ".*")
    open_name_not_utf8(session, folder, env, title)


def open_damaged_file(session, folder):
    damaged = record(FIXTURE)[:100]
    path = os.path.join(folder, "danificado.DGR")
    with open(path, "wb") as f:
        f.write(damaged)
    window = session.start_program([path], folder)
    message = session.find_window(MESSAGE_TITLE)
    session.snapshot("mensagem")
    session.focus(message)
    session.key("Return")
    session.wait_window_gone(MESSAGE_TITLE)
    session.close_program(window)
    with open(path, "rb") as f:
        if f.read() != damaged:
            raise Failure("the damaged file was changed")


CASES = [
    open_relative_after_toolkit_option,
    open_missing_name_after_dashes,
    open_toolkit_option_names_after_dashes,
    open_name_not_utf8,
    open_name_not_utf8_without_locale,
    open_damaged_file,
]


def main():
    return e2e.run_cases(__doc__, CommandLineSession, CASES, "abrir_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
