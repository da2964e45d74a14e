#!/usr/bin/python3
"""Prints each focus move that programs tell screen readers through AT-SPI
(object:state-changed:focused, gained), one JSON line each: the role and
name of the object said to have the keys. Prints "ready" once it listens,
and runs until it is ended.

Runs on the system's Python, which has pyatspi (see tests/e2e/atspi.py).
"""

import json

import pyatspi


def told(event):
    if event.detail1 != 1:
        return
    try:
        node = {"role": event.source.getRoleName(),
                "name": event.source.name or ""}
    except Exception:  # the object went away meanwhile
        return
    print(json.dumps(node), flush=True)


pyatspi.Registry.registerEventListener(told, "object:state-changed:focused")
print("ready", flush=True)
pyatspi.Registry.start()
