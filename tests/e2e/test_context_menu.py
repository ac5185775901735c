"""The page's context menu holds only entries that work here, and each does what it says; with a
dictionary for the user's language, a misspelled word's menu starts with corrections. The menus
are read as a screen reader reads them (AT-SPI on the session bus) and chosen with the pointer."""

import json
import os
import subprocess

import desktop_session
import harness

# What the engine offers that new windows and downloads, which come to nothing here, would carry
# out.
DEAD_ENTRIES = {"Open Link in New Window", "Download Linked File", "Open Image in New Window",
                "Save Image As", "Download Image", "Open Frame in New Window",
                "Open Video in New Window", "Download Video", "Open Audio in New Window",
                "Download Audio"}

# One second of a quiet tone, 8-bit mono at 8 kHz: every byte, header included, below 0x80,
# so that the stand-in serves it as text.
TONE = ("RIFF" + (36 + 8000).to_bytes(4, "little").decode() + "WAVEfmt "
        + (16).to_bytes(4, "little").decode() + "\x01\x00\x01\x00"
        + (8000).to_bytes(4, "little").decode() * 2 + "\x01\x00\x08\x00"
        + "data" + (8000).to_bytes(4, "little").decode() + "\x30\x50" * 4000)

IMAGE = ('<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60">'
         '<rect width="80" height="60" fill="#3b6cf6"/></svg>')

PAGE = """<!doctype html><meta charset=utf-8><title>menus</title>
<style>body { font: 20px sans-serif; margin: 0; white-space: nowrap }
* { position: absolute; left: 10px }
head, style, script, title, meta { position: static }</style>
<a id=link href="/next.html" style="top: 10px">a link to follow</a>
<img id=image src="/image.svg" width=80 height=60 style="top: 50px">
<p id=text style="top: 120px; margin: 0">words to select</p>
<textarea id=field style="top: 160px; width: 300px; height: 50px" spellcheck=true></textarea>
<iframe id=frame src="/frame.html" style="top: 230px; width: 200px; height: 60px"></iframe>
<audio id=audio src="/tone.wav" controls style="top: 300px; width: 300px"></audio>
<script>
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
const field = document.getElementById('field');
const state = (kind) => report({kind, value: field.value, start: field.selectionStart,
                                end: field.selectionEnd});
field.addEventListener('input', () => state('input'));
field.addEventListener('select', () => state('select'));
addEventListener('pageshow', () => {
  const boxes = {};
  for (const id of ['link', 'image', 'text', 'field', 'frame', 'audio']) {
    const box = document.getElementById(id).getBoundingClientRect();
    boxes[id] = [box.left, box.top, box.width, box.height];
  }
  report({kind: 'shown', url: location.href, innerHeight, boxes, focused: document.hasFocus()});
});
addEventListener('focus', () => report({kind: 'focus'}));
</script>"""

NEXT = ("<!doctype html><title>next</title><script>addEventListener('pageshow', () => "
        "fetch('/report', {method: 'POST', body: JSON.stringify({kind: 'shown', "
        "url: location.href})}));</script><h1>Next</h1>")


class ContextMenu(harness.EngineTestCase):

    # The user's locale is American English; a dictionary for it is installed.
    lang = "en_US.UTF-8"

    def setUp(self):
        super().setUp()
        self.session = desktop_session.session_for(self)
        self.service.pages.update({
            "/page.html": PAGE, "/next.html": NEXT, "/image.svg": (IMAGE, "image/svg+xml"),
            "/frame.html": "<!doctype html><body style='margin: 0'>a frame of its own",
            "/tone.wav": (TONE, "audio/wav")})
        locale = {"LANG": self.lang, "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": ""}
        self.app = self.launch_test_host("--url", self.service.url("/page.html"),
                                         extra_env=dict(self.session.env, **locale))
        self.window = self.app.main_window()
        self.display.wait_for_focus(self.window)
        shown = self.next_report("shown")
        # A click into a window that the toolkit does not yet know as active only activates it.
        if not shown["focused"]:
            self.next_report("focus")
        width, height, x, y = self.display.client_geometry(self.window)
        # The web view fills the window below the menu bar.
        self.origin = (x, y + height - shown["innerHeight"])
        self.boxes = shown["boxes"]

    def next_report(self, kind, timeout=30):
        return self.service.report_of_kind(kind, timeout)

    def point(self, element, dx=10, dy=None):
        left, top, width, height = self.boxes[element]
        return (self.origin[0] + int(left) + dx,
                self.origin[1] + int(top) + (int(height / 2) if dy is None else dy))

    def right_click(self, x, y):
        """Right-clicks at a screen point; returns the entries of the menu that opens."""
        self.display.run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
        menus = harness.wait_for(lambda: self.session.open_menus(self.app.pid), 20,
                                 interval=0.2, what="the context menu")
        self.assertEqual(len(menus), 1, menus)
        return menus[0]

    def names(self, entries):
        return [entry["name"] for entry in entries if entry["role"] != "separator"]

    def choose(self, entries, name):
        entry = next(entry for entry in entries if entry["name"] == name)
        self.display.run(["xdotool", "mousemove", str(entry["x"] + entry["width"] // 2),
                          str(entry["y"] + entry["height"] // 2), "click", "1"])
        harness.wait_for(lambda: not self.session.open_menus(self.app.pid), 20, interval=0.2,
                         what="the menu to close")

    def dismiss(self):
        self.display.run(["xdotool", "key", "Escape"])
        harness.wait_for(lambda: not self.session.open_menus(self.app.pid), 20, interval=0.2,
                         what="the menu to close")

    def clipboard(self):
        done = subprocess.run([desktop_session.SYSTEM_PYTHON,
                               os.path.join(desktop_session.HERE, "clipboard_contents.py")],
                              env=self.session.tool_env, capture_output=True, text=True,
                              timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def select_word(self):
        x, y = self.point("text")
        self.display.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "1"])
        return x, y

    def test_every_context_offers_only_entries_that_work(self):
        # Where the user right-clicks, and entries the menu must (still) hold there.
        contexts = [
            ("link", self.point("link"), {"Open Link", "Copy Link Location"}),
            ("image", self.point("image"), {"Copy Image", "Copy Image Address"}),
            ("selection", None, {"Copy"}),
            ("text field", self.point("field"), {"Cut", "Copy", "Paste", "Select All"}),
            ("frame", self.point("frame"), {"Back", "Forward", "Stop", "Reload"}),
            ("audio", self.point("audio"), {"Play", "Mute", "Copy Audio Link Location"}),
            ("page", self.point("field", dx=360), {"Back", "Forward", "Stop", "Reload"}),
        ]
        for name, where, expected in contexts:
            with self.subTest(context=name):
                # Whatever became of the context before, each starts with no menu open.
                if self.session.open_menus(self.app.pid):
                    self.dismiss()
                entries = self.right_click(*(where or self.select_word()))
                self.dismiss()
                names = self.names(entries)
                self.assertFalse(DEAD_ENTRIES & set(names), names)
                self.assertLessEqual(expected, set(names), names)
                # No separator at either end or beside another.
                roles = [entry["role"] for entry in entries]
                self.assertNotEqual(roles[0], "separator", names)
                self.assertNotEqual(roles[-1], "separator", names)
                self.assertNotIn(("separator", "separator"), list(zip(roles, roles[1:])))

    def test_each_entry_does_what_it_says(self):
        link = self.service.url("/next.html")
        self.choose(self.right_click(*self.point("link")), "Copy Link Location")
        harness.wait_for(lambda: self.clipboard()["text"] == link, 10, what="the link copied")

        self.choose(self.right_click(*self.point("image")), "Copy Image Address")
        harness.wait_for(lambda: self.clipboard()["text"] == self.service.url("/image.svg"), 10,
                         what="the image address copied")
        self.choose(self.right_click(*self.point("image")), "Copy Image")
        copied = harness.wait_for(lambda: self.clipboard()["image"], 10, what="the image copied")
        self.assertEqual(copied, [80, 60])

        self.choose(self.right_click(*self.select_word()), "Copy")
        harness.wait_for(lambda: self.clipboard()["text"] == "words", 10,
                         what=f"the selection copied, not {self.clipboard()}")

        # The text field: paste what was copied, select all, cut it, paste it back.
        field = self.point("field")
        self.choose(self.right_click(*field), "Paste")
        self.assertEqual(self.next_report("input")["value"], "words")
        self.choose(self.right_click(*field), "Select All")
        selected = self.next_report("select")
        self.assertEqual((selected["start"], selected["end"]), (0, 5))
        self.choose(self.right_click(*field), "Cut")
        self.assertEqual(self.next_report("input")["value"], "")
        self.assertEqual(self.clipboard()["text"], "words")

        # The page: follow the link, come back, reload.
        self.choose(self.right_click(*self.point("link")), "Open Link")
        self.assertEqual(self.next_report("shown")["url"], link)
        self.choose(self.right_click(self.origin[0] + 300, self.origin[1] + 300), "Back")
        back = self.next_report("shown")
        self.assertEqual(back["url"], self.service.url("/page.html"))
        loads = self.service.requests.count("/page.html")
        self.choose(self.right_click(*self.point("field", dx=360)), "Reload")
        self.assertEqual(self.next_report("shown")["url"], self.service.url("/page.html"))
        self.assertEqual(self.service.requests.count("/page.html"), loads + 1)

    def test_a_misspelled_word_offers_corrections_first(self):
        # On the first line, where the word goes.
        field = self.point("field", dx=20, dy=14)
        self.display.run(["xdotool", "mousemove", str(field[0]), str(field[1]), "click", "1"])
        self.display.run(["xdotool", "type", "--delay", "30", "wrold "])
        harness.wait_for(lambda: self.next_report("input")["value"] == "wrold ", 20,
                         what="the typed word")
        entries = self.right_click(*field)
        names = self.names(entries)
        self.assertIn("Ignore Spelling", names)
        # Corrections come first, down to the engine's own spelling entries.
        corrections = names[:names.index("Ignore Spelling")]
        self.assertIn("world", corrections)
        self.assertNotEqual(entries[0]["role"], "separator")
        self.choose(entries, "world")
        harness.wait_for(lambda: self.next_report("input")["value"] == "world ", 20,
                         what="the correction in the field")


class ContextMenuWithoutADictionary(ContextMenu):
    """A locale whose language has no dictionary here: spelling falls back to English."""

    lang = "fi_FI.UTF-8"

    # Nothing else depends on the locale.
    test_every_context_offers_only_entries_that_work = None
    test_each_entry_does_what_it_says = None
