"""Prints, as JSON, the accessibility tree that AT-SPI publishes for one process, as a screen
reader reads it: each node's role, name and children. The web page's own subtree is left out.

Usage: accessibility_tree.py PID
Run with the interpreter that python3-pyatspi is installed for (Debian's /usr/bin/python3), on
the session bus of the application."""

import json
import sys

import pyatspi

# A page's tree is the engine's business; its frame and menus are ours.
LEAVES = {"document web"}
MAX_DEPTH = 12


def node(accessible, depth):
    role = accessible.getRoleName()
    found = {"role": role, "name": accessible.name}
    if role not in LEAVES and depth < MAX_DEPTH:
        found["children"] = [node(accessible.getChildAtIndex(index), depth + 1)
                             for index in range(accessible.childCount)]
    return found


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            print(json.dumps(node(application, 0)))
            return 0
    print("null")
    return 0


if __name__ == "__main__":
    sys.exit(main())
