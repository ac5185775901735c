"""Prints, as one JSON line, a process's window menu bar as the accessibility tree (AT-SPI) hands
it to a screen reader: each menu and item with its role, name, whether it is enabled, checked
and showing, its shortcut and its rectangle on the screen (null when there is no menu bar). Run in a process
of its own with the session bus of the application in DBUS_SESSION_BUS_ADDRESS.

    python3 atspi_menu_bar.py PID"""

import json
import sys

import pyatspi


def shortcut(node):
    """The accelerator part of the item's key binding ("mnemonic;path;accelerator")."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    binding = action.getKeyBinding(0) if action.nActions else ""
    return binding.split(";")[-1] if binding else ""


def describe(node):
    states = node.getState()
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    found = {"role": node.getRoleName(), "name": node.name,
             "enabled": states.contains(pyatspi.STATE_ENABLED),
             "checked": states.contains(pyatspi.STATE_CHECKED),
             "showing": states.contains(pyatspi.STATE_SHOWING),
             "shortcut": shortcut(node),
             "x": extents.x, "y": extents.y, "width": extents.width, "height": extents.height}
    if node.getRole() in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU):
        found["children"] = [describe(child) for child in node]
    return found


def menu_bar(node):
    pending = [node]
    while pending:
        current = pending.pop(0)
        if current.getRole() == pyatspi.ROLE_MENU_BAR:
            return current
        # The page's own tree is the engine's business.
        if current.getRole() != pyatspi.ROLE_DOCUMENT_WEB:
            pending.extend(current)
    return None


def main():
    pid = int(sys.argv[1])
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            bar = menu_bar(application)
            print(json.dumps(bar and describe(bar)))
            return 0
    print("null")
    return 0


if __name__ == "__main__":
    sys.exit(main())
