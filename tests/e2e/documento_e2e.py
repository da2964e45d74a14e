#!/usr/bin/env python3
"""End-to-end check of the document commands in a real X server.

Starts the built program under Xvfb, types a client job into all 25 data
controls with real key events, saves it with Ctrl+B through the real save
dialog, closes with Ctrl+F and reads the written file byte by byte with its
own table of slots. Then it starts the
program again, opens that file with Ctrl+A, saves it to a second name and
checks that the 25 texts came back unchanged.

Usage: documento_e2e.py <tipolux executable> <folder for failure evidence>
Exit status 77 means the test was skipped (no Xvfb or no xdotool).
"""

import os
import sys

from xsession import (RECORD_SIZE, SLOTS, Failure, Session, run_cases,
                      slot_texts, wait_for_file)

SAVE_TITLE = "Salvar como"
OPEN_TITLE = "Abrir"

# What is typed, field after field, in each page's tab order, as (slot, text):
# a text of its own in every one of the 25 data controls, so that a control
# saved into another's slot shows up. Page 0 is typed first, straight after
# start-up, since the name field has the focus then; the other pages are
# reached with their function keys, which put the focus on the page's first
# field.
TYPED = [
    (None, [
        ("Nome", "João Conceição"),
        ("Endereco", "Rua das Acácias, 12"),
        ("Cidade", "São Paulo"),
        ("UF", "SP"),
        ("CEP", "01234-567"),
        ("Contato", "(11) 5555-1234 joao@exemplo.com.br"),
        # The start of the item "Convite de Casamento": the box must keep
        # what was typed, not complete it to the item.
        ("Servico", "Convite"),
        ("Orcamento", "R$ 150,00 - entrega em 5 dias"),
        ("InfoAdicional", "Papel couché 300 g"),
    ]),
    ("F6", [
        ("Modelo", "Clássico nº 3"),
        ("Noiva", "Maria Antônia"),
        ("EnderecoNoiva", "Rua do Ouvidor, 45"),
        ("PaisNoiva", "Antônio e Lúcia Ferreira"),
        ("Noivo", "Pedro Henrique"),
        ("EnderecoNoivo", "Av. Atlântica, 900"),
        ("PaisNoivo", "Jorge e Célia Santos"),
        ("DataCerimonia", "25/10/2025"),
        ("Horario", "19h30"),
        ("Local", "Igreja da Candelária"),
    ]),
    ("F7", [
        ("CartaoNome", "Tipografia Ômega"),
        ("CartaoDescricao", "Impressão & Acabamento"),
        ("CartaoEndereco", "Rua da Quitanda, 8 - Centro - Rio - RJ - 20011-030"),
        ("CartaoContato", "(21) 2222-3333 contato@omega.com.br"),
        ("CartaoPropaganda", "Qualidade desde 1950"),
        ("CartaoInfoAdicional", "CNPJ 12.345.678/0001-90"),
    ]),
]

# The name as it must lie on disk, spelt out byte by byte: its length, then
# "João Conceição" in Windows-1252 (ã = E3, ç = E7).
NOME_BYTES = bytes.fromhex("0E 4A 6F E3 6F 20 43 6F 6E 63 65 69 E7 E3 6F")

def check_first_file(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != RECORD_SIZE:
        raise Failure("%s holds %d bytes, expected %d"
                      % (path, len(data), RECORD_SIZE))
    if data[:len(NOME_BYTES)] != NOME_BYTES:
        raise Failure("slot Nome starts with %s, expected %s"
                      % (data[:len(NOME_BYTES)].hex(" "), NOME_BYTES.hex(" ")))
    expected = {name: b"" for name, _, _ in SLOTS}
    for _, fields in TYPED:
        for name, text in fields:
            expected[name] = text.encode("cp1252")
    texts = slot_texts(data)
    wrong = ["%s: %r, expected %r" % (name, texts[name], expected[name])
             for name, _, _ in SLOTS if texts[name] != expected[name]]
    if wrong:
        raise Failure("wrong slots in %s:\n  %s" % (path, "\n  ".join(wrong)))
    return texts


def type_save_reopen_save_again(session, data_dir):
    first = os.path.join(data_dir, "cliente1.DGR")
    second_typed = os.path.join(data_dir, "cliente2")
    second = second_typed + ".DGR"

    # First run: type a job on three pages, save it through the dialog.
    window = session.start_program()
    for page_key, fields in TYPED:
        if page_key:
            session.key(page_key)
        for i, (_, text) in enumerate(fields):
            if i:
                session.key("Tab")
            session.type(text)
    session.use_dialog("ctrl+b", SAVE_TITLE, first)
    wait_for_file(first)
    session.close_program(window)
    texts = check_first_file(first)

    # Second run: open that file and save it again, under a name without an
    # extension, which the save completes with ".DGR".
    window = session.start_program()
    session.use_dialog("ctrl+a", OPEN_TITLE, first)
    # No focus given by hand: with no window manager either, the window
    # takes the keys back once the dialog is gone, and the next key counts.
    session.use_dialog("ctrl+b", SAVE_TITLE, second_typed)
    wait_for_file(second)
    session.close_program(window)
    with open(second, "rb") as f:
        again = f.read()
    if len(again) != RECORD_SIZE:
        raise Failure("%s holds %d bytes" % (second, len(again)))
    again_texts = slot_texts(again)
    wrong = ["%s: %r, first saved as %r" % (name, again_texts[name], texts[name])
             for name, _, _ in SLOTS if again_texts[name] != texts[name]]
    if wrong:
        raise Failure("opening and saving again changed slots:\n  %s"
                      % "\n  ".join(wrong))
    if os.path.exists(second_typed):
        raise Failure("%s was created without its extension" % second_typed)


def main():
    return run_cases(__doc__, Session, [type_save_reopen_save_again],
                     "documento_e2e_falha")


if __name__ == "__main__":
    sys.exit(main())
