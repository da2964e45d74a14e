#!/usr/bin/python3
"""Starts Orca from Debian's orca package as /usr/bin/orca does, writing
everything it does and speaks to a debug file, with its settings in a
folder of the caller's.

/usr/bin/orca refuses to start while any other Orca of the same user runs
(it looks for processes named "orca"), and --replace would kill them: a
test must neither depend on nor end a reader someone else is using. This
starts the same package under another process name, on the session bus and
display of its environment only.

Usage: start_orca.py <debug file> <settings folder>
"""

import sys


def main():
    debug_file, prefs_dir = sys.argv[1], sys.argv[2]
    from orca import debug

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w", buffering=1)

    from orca import orca

    manager = orca.getSettingsManager()
    if not manager:
        print("Orca's settings manager did not start", file=sys.stderr)
        return 1
    manager.activate(prefs_dir, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
