"""Prints, as one JSON line, the menu items that a process shows in its open popup menus, as the
accessibility tree (AT-SPI) hands them to a screen reader: for each item its name, its role and
its rectangle on the screen. Run in a process of its own with the session bus of the application
in DBUS_SESSION_BUS_ADDRESS: pyatspi binds to one bus for the life of the process.

    python3 atspi_menus.py PID"""

import json
import sys

import pyatspi

ITEM_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
              pyatspi.ROLE_MENU, pyatspi.ROLE_SEPARATOR}



def open_menus(application):
    """The popup menus that are showing, outermost first, each a list of its items."""
    menus = []
    pending = [application]
    while pending:
        node = pending.pop(0)
        # A menu that closes while it is read is gone from the tree: it is not showing.
        try:
            role = node.getRole()
            states = node.getState()
            children = list(node)
            if role == pyatspi.ROLE_MENU_BAR:
                continue  # the window's own menu bar is not a popup
            if (role == pyatspi.ROLE_MENU and states.contains(pyatspi.STATE_SHOWING)
                    and any(child.getState().contains(pyatspi.STATE_SHOWING)
                            for child in children)
                    and all(child.getRole() in ITEM_ROLES for child in children)):
                menus.append(node)
        except Exception:
            continue
        pending.extend(children)
    return menus


def describe(item):
    extents = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return {"name": item.name, "role": item.getRoleName(),
            "showing": item.getState().contains(pyatspi.STATE_SHOWING),
            "x": extents.x, "y": extents.y, "width": extents.width, "height": extents.height}


def main():
    pid = int(sys.argv[1])
    found = []
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is None or application.get_process_id() != pid:
                continue
        except Exception:
            continue
        for menu in open_menus(application):
            try:
                found.append([describe(item) for item in menu])
            except Exception:
                continue
    print(json.dumps(found))


main()
