"""Prints, as one JSON line, what the display's clipboard holds, as another program pasting would
find it: the offered targets, the text, and the size of the image, each null when absent. Run
with the system's interpreter (python3-gi) and the display in the environment."""

import json

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
found, atoms = clipboard.wait_for_targets()
targets = [atom.name() for atom in atoms] if found else []
image = clipboard.wait_for_image() if any(t.startswith("image/") for t in targets) else None
print(json.dumps({
    "targets": targets,
    "text": clipboard.wait_for_text(),
    "image": [image.get_width(), image.get_height()] if image is not None else None,
}))
