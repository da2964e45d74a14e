#!/usr/bin/python3
"""Prints the accessibility tree of one running program as screen readers
read it through AT-SPI, as JSON: a list of nodes, each with its parent's
index, role, name, description, states, text, place on the screen and
the names of the labels it is labelled by.

Runs on the system's Python, which has pyatspi; the tests that use it may run
on another one (see atspi.py). Usage: atspi_tree.py PID
Exit status 3 while the program is not (yet) on the accessibility bus.
"""

import json
import sys

import pyatspi

MOST_NODES = 5000


def node_of(acc, parent):
    node = {
        "parent": parent,
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "description": acc.description or "",
        "states": sorted(pyatspi.stateToString(s)
                         for s in acc.getState().getStates()),
        "text": None,
        "extents": None,
        "labels": [],
    }
    # A reader says the labels an object is labelled by before its own name.
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            node["labels"] += [relation.getTarget(i).name or ""
                               for i in range(relation.getNTargets())]
    try:
        text = acc.queryText()
        node["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        node["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    return node


def walk(root):
    """The nodes in document order: each node before its children."""
    nodes = []
    pending = [(root, None)]
    while pending and len(nodes) < MOST_NODES:
        acc, parent = pending.pop()
        index = len(nodes)
        nodes.append(node_of(acc, parent))
        children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
        pending.extend((child, index) for child in reversed(children)
                       if child is not None)
    return nodes


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            json.dump(walk(app), sys.stdout, ensure_ascii=False)
            return 0
    return 3


if __name__ == "__main__":
    sys.exit(main())
