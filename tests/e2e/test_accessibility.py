"""What a screen reader is told about the application, read through AT-SPI (at-spi2-core on a
private session bus) as one reads it: the application and its frame by the name people know it
by, and every menu and item of the menu bar; the window class stays the identifier."""

import json
import os
import shutil
import subprocess
import unittest

import harness

IDENTIFIER = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessibility_tree.py")
# python3-pyatspi is Debian's, for Debian's interpreter, which need not be the one running tests.
READER_PYTHON = "/usr/bin/python3"

SEPARATOR = ("separator", "")
# The default menu bar as (role, name) of each menu and of each of its entries.
MENU_BAR = [
    ("Kelto", [("menu item", "About Kelto"), SEPARATOR, ("menu", "Services"), SEPARATOR,
               ("menu item", "Hide Kelto"), ("menu item", "Hide Others"), SEPARATOR,
               ("menu item", "Quit Kelto")]),
    ("File", [("menu item", "Close Window")]),
    ("Edit", [("menu item", "Undo"), ("menu item", "Redo"), SEPARATOR, ("menu item", "Cut"),
              ("menu item", "Copy"), ("menu item", "Paste"), ("menu item", "Select All")]),
    ("View", [("menu item", "Toggle Full Screen")]),
    ("Window", [("menu item", "Minimize"), ("menu item", "Zoom"), SEPARATOR,
                ("menu item", "Close Window")]),
    ("Help", []),
]


def find(node, role):
    """The first node of `role` in the tree, depth first."""
    pending = [node]
    while pending:
        current = pending.pop(0)
        if current["role"] == role:
            return current
        pending[:0] = current.get("children", [])
    return None


class AccessibilityTree(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        for program in ("dbus-run-session", READER_PYTHON, "/usr/libexec/at-spi-bus-launcher"):
            if not shutil.which(program) and not os.path.exists(program):
                self.skipTest(f"{program} is missing: scripts/install-deps.sh --tests")
        self.bus = harness.SessionBus()
        self.addCleanup(self.bus.close)

    def read_tree(self, pid):
        done = subprocess.run([READER_PYTHON, READER, str(pid)],
                              env=dict(self.display.env, **self.bus.env),
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def test_the_application_frame_and_menus_are_named_for_readers(self):
        app = self.launch(harness.DESKTOP, extra_env=self.bus.env)
        window = app.main_window()

        def complete():
            tree = self.read_tree(app.pid)
            bar = tree and find(tree, "menu bar")
            return tree if bar and len(bar["children"]) == len(MENU_BAR) else None
        tree = harness.wait_for(complete, 30, interval=0.5, what="the menu bar in the tree")

        self.assertEqual((tree["role"], tree["name"]), ("application", "Kelto"))
        self.assertEqual([(child["role"], child["name"]) for child in tree["children"]],
                         [("frame", "Kelto")])
        bar = find(tree, "menu bar")
        self.assertEqual(
            [(menu["role"], menu["name"],
              [(entry["role"], entry["name"]) for entry in menu["children"]])
             for menu in bar["children"]],
            [("menu", name, entries) for name, entries in MENU_BAR])
        # The name is the reader's; the window system still knows the application by its
        # identifier, which the desktop entry matches.
        self.assertEqual(self.display.run(["xprop", "-id", window, "WM_CLASS"]).strip(),
                         f'WM_CLASS(STRING) = "{IDENTIFIER}", "{IDENTIFIER}"')

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)


if __name__ == "__main__":
    unittest.main()
