#!/usr/bin/python3
"""Asks a running program what a screen reader asks it, through AT-SPI, and
prints the answers as JSON. Runs on the system's Python, which has pyatspi
(see atspi.py).

    atspi_ask.py text PID NAME [CONTENTS]
        the field named NAME (the first one showing), its text first set to
        CONTENTS as a reader sets it, when given: its text read by
        character, word, sentence and line, before, at and after its start,
        its middle and its end, as Orca reads it on the caret's moves; a list
        of [question, boundary, offset, text, start, end].

    atspi_ask.py events PID SECONDS
        prints "ready" once it listens, then, after SECONDS, the focus,
        selection and name-change events the program sent meanwhile, as a
        list of {"type", "role", "name", "description", "detail1",
        "ancestors"}, the ancestors as [role, name] from the nearest up.

Exit status 3 while the program is not (yet) on the accessibility bus, 4
when the field is not found.
"""

import json
import sys

import pyatspi
from gi.repository import GLib

BOUNDARIES = [
    ("char", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
]


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find_field(root, name):
    pending = [root]
    while pending:
        acc = pending.pop()
        if acc.getRole() == pyatspi.ROLE_TEXT and acc.name == name \
                and acc.getState().contains(pyatspi.STATE_SHOWING):
            return acc
        pending.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
    return None


def ask_text(app, name, contents):
    field = find_field(app, name)
    if field is None:
        return 4
    if contents is not None:
        field.queryEditableText().setTextContents(contents)
    text = field.queryText()
    length = text.characterCount
    answers = []
    for offset in sorted({0, length // 2, length}):
        for boundary_name, boundary in BOUNDARIES:
            for question, ask in (("before", text.getTextBeforeOffset),
                                  ("at", text.getTextAtOffset),
                                  ("after", text.getTextAfterOffset)):
                said, start, end = ask(offset, boundary)
                answers.append([question, boundary_name, offset, said, start, end])
    json.dump(answers, sys.stdout, ensure_ascii=False)
    return 0


def listen(pid, seconds):
    seen = []

    def heard(event):
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            ancestors = []
            parent = source.parent
            while parent is not None and len(ancestors) < 30 \
                    and parent.getRole() != pyatspi.ROLE_APPLICATION:
                ancestors.append([parent.getRoleName(), parent.name or ""])
                parent = parent.parent
            seen.append({"type": event.type, "role": source.getRoleName(),
                         "name": source.name or "",
                         "description": source.description or "",
                         "detail1": event.detail1, "ancestors": ancestors})
        except Exception:  # an object gone meanwhile tells nothing
            pass

    kinds = ["object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-name",
             "object:active-descendant-changed", "object:selection-changed",
             "focus:"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("ready", flush=True)
    pyatspi.Registry.start()
    json.dump(seen, sys.stdout, ensure_ascii=False)
    return 0


def main():
    what, pid = sys.argv[1], int(sys.argv[2])
    app = application(pid)
    if app is None:
        return 3
    if what == "text":
        return ask_text(app, sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
    return listen(pid, float(sys.argv[3]))


if __name__ == "__main__":
    sys.exit(main())
