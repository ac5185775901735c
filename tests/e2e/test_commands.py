"""The host commands as a local page in the main window sees them, checked against what the
window really is: the window manager moves and resizes it, another window takes the focus, the
pointer moves; page events reach the page's listeners; a page-made menu bar is read as a screen
reader reads it, pressed and opened. The display runs at scale 2, so every answer in physical
pixels is twice what GTK works in. Every command the host grants the page and provides is asked."""

import json
import os
import re
import unittest

import command_pages
import desktop_session
import harness

SCALE = 2
RED = "rgb(200,40,40)"
BYTES_FAULT = ("invalid args `{key}` for command `{command}`: command {command} expected a value "
               "for key {key} but the IPC call used a bytes payload")

# Granted to the page and provided by a family, but not asked here, one a line with the reason
# (none today: the commands that answer "not found" on this desktop are asked for that answer).
NOT_ASKED = {
}


class HostCommands(harness.EngineTestCase):

    # Room for the window at twice its size.
    display_size = (2400, 1800)
    # The commands never asked are listed in full.
    maxDiff = None

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-commands-",
                                  {"commands.html": command_pages.COMMANDS_PAGE})
        self.batches = 0
        # Every command asked through `batch`, so that the test can tell which it never asks.
        self.asked = set()
        # The menu bar is read as a screen reader reads it.
        self.session = desktop_session.session_for(self)

    def batch(self, calls):
        """Runs [command, args] pairs in the page; returns [{"ok": ...} or {"error": ...}]."""
        self.asked.update(command for command, _ in calls)
        script = "runBatch(" + json.dumps(calls) + ");"
        self.service.pages[f"/batch/{self.batches}.js"] = (script, "application/javascript")
        self.batches += 1
        return self.service.report(timeout=60)

    def ask(self, command, args=None):
        [answer] = self.batch([[command, args or {}]])
        self.assertIn("ok", answer, f"{command}: {answer}")
        return answer["ok"]

    def until(self, command, expected, what):
        return harness.wait_for(lambda: self.ask(command) == expected, 20, interval=0.1,
                                what=what)

    def client(self, window):
        """The client area in X pixels: (x, y, width, height)."""
        width, height, x, y = self.display.client_geometry(window)
        return x, y, width, height

    def frame_extents(self, window):
        out = self.display.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", out.split("=", 1)[1]))
        return left, right, top, bottom

    def assert_geometry(self, window, answers):
        """inner/outer position and size against the X server. GTK works in whole units of the
        scale, so positions and sizes may be off by less than one unit."""
        x, y, width, height = self.client(window)
        left, right, top, bottom = self.frame_extents(window)
        inner_position, inner_size, outer_position, outer_size = answers
        # The content area is the web view's: the menu bar above it is the window's.
        bar = height - inner_size["height"]
        self.assertTrue(0 <= bar < 60 * SCALE, bar)
        self.assertLess(abs(inner_size["width"] - width), SCALE)
        self.assertLess(abs(inner_position["x"] - x), SCALE)
        self.assertLess(abs(inner_position["y"] - (y + bar)), SCALE)
        self.assertLess(abs(outer_position["x"] - (x - left)), SCALE)
        self.assertLess(abs(outer_position["y"] - (y - top)), SCALE)
        self.assertLess(abs(outer_size["width"] - (width + left + right)), SCALE)
        self.assertLess(abs(outer_size["height"] - (height + top + bottom)), SCALE)

    def geometry(self):
        return [a["ok"] for a in self.batch([["plugin:window|inner_position", {}],
                                             ["plugin:window|inner_size", {}],
                                             ["plugin:window|outer_position", {}],
                                             ["plugin:window|outer_size", {}]])]

    def test_every_granted_command_against_the_real_window(self):
        app = self.launch_test_host(
            "--url", f"shell://localhost/commands.html?port={self.service.port}",
            "--assets", self.assets, "--print-granted", "yes",
            extra_env={"GDK_SCALE": str(SCALE), **self.session.env})
        window = app.main_window()
        harness.wait_for(lambda: self.display.run(["xdotool", "getactivewindow"]).strip()
                         == str(int(window, 16)), 20, what="the window to take the focus")
        self.display.run(["xdotool", "mousemove", "801", "603"])

        with self.subTest("queries of the window as it opened"):
            self.check_first_look(window)
        with self.subTest("errors and refusals"):
            self.check_errors()
        with self.subTest("app, image, resources and path families"):
            self.check_app_image_and_path()
        with self.subTest("moved and resized by the window manager"):
            self.display.run(["xdotool", "windowmove", window, "200", "100"])
            self.display.run(["xdotool", "windowsize", window, "1000", "1200"])
            harness.wait_for(lambda: self.client(window)[2:] == (1000, 1200), 10,
                             what="the new size")
            harness.wait_for(lambda: self.ask("plugin:window|inner_size")["width"] == 1000, 20,
                             what="GTK to see the size")
            self.assert_geometry(window, self.geometry())
            self.check_webview_fills_the_content(window, self.ask("plugin:window|inner_size"))
        with self.subTest("focus taken by another window and given back"):
            thief_window = self.another_window("+50+50", "the focus thief")
            self.display.run(["xdotool", "windowactivate", "--sync", thief_window])
            self.until("plugin:window|is_focused", False, "the window to lose the focus")
            self.display.run(["xdotool", "windowactivate", "--sync", window])
            self.until("plugin:window|is_focused", True, "the window to get the focus back")
        with self.subTest("maximise toggle"):
            self.assertIsNone(self.ask("plugin:window|internal_toggle_maximize"))
            self.until("plugin:window|is_maximized", True, "the window to be maximised")
            screen_width, screen_height = self.display.size
            harness.wait_for(lambda: self.client(window)[2] > 2000, 10, what="the maximised size")
            harness.wait_for(lambda: self.ask("plugin:window|inner_size")["width"]
                             == self.client(window)[2], 20, what="GTK to see the maximised size")
            self.assert_geometry(window, self.geometry())
            self.assertLessEqual(self.client(window)[2], screen_width)
            self.assertIsNone(self.ask("plugin:window|internal_toggle_maximize"))
            self.until("plugin:window|is_maximized", False, "the window to be restored")
        with self.subTest("cursor position in physical pixels"):
            self.display.run(["xdotool", "mousemove", "1234", "567"])
            harness.wait_for(lambda: self.ask("plugin:window|cursor_position")
                             == {"x": 1234, "y": 567}, 10, what="the pointer")
        with self.subTest("page events heard by the page's own listeners"):
            self.check_events()
        with self.subTest("a page-made menu bar, read, pressed and opened"):
            self.check_menus(app)
        with self.subTest("every command granted to the page was asked"):
            self.assert_every_granted_command_asked(app)

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def heard(self, until, what):
        """What the page's listeners and channels heard, as {name: [message, ...]}, once
        `until` holds for it; what they hear arrives after the answers of the calls."""
        seen = {}

        def more():
            for name, message in self.ask("page:heard"):
                seen.setdefault(name, []).append(message)
            return until(seen)
        try:
            harness.wait_for(more, 20, interval=0.1, what=what)
        except AssertionError as timeout:
            raise AssertionError(f"{timeout}; heard {seen}") from None
        return seen

    def check_events(self):
        ping = "kelto-ping"
        # A window's listeners hear emissions to every target and to their window, not to
        # another window.
        window = {"kind": "Window", "label": "main"}
        answers = self.batch([
            ["plugin:event|listen", {"event": ping, "target": window,
                                     "handler": "#listener:first"}],
            ["plugin:event|listen", {"event": ping, "target": window,
                                     "handler": "#listener:second"}],
            ["plugin:event|emit", {"event": ping, "payload": 1}],
            ["plugin:event|emit_to", {"target": window, "event": ping, "payload": 2}],
            ["plugin:event|emit_to", {"target": {"kind": "Window", "label": "other"},
                                      "event": ping, "payload": 3}],
            ["plugin:event|unlisten", {"event": ping, "eventId": "$0"}],
            ["plugin:event|emit", {"event": ping, "payload": 4}],
        ])
        self.assertTrue(all("ok" in a for a in answers), answers)
        self.assertNotEqual(answers[0]["ok"], answers[1]["ok"])
        seen = self.heard(lambda seen: len(seen.get("second", [])) == 3, "the last emission")
        self.assertEqual({name: [(e["event"], e["payload"]) for e in events]
                          for name, events in seen.items()},
                         {"first": [(ping, 1), (ping, 2)],
                          "second": [(ping, 1), (ping, 2), (ping, 4)]})

    def check_menus(self, app):
        """Every menu command on one page-made menu bar, as a user meets it: what a screen
        reader reads from the bar, a shortcut pressed, menus opened from the keyboard and by
        the page."""
        default_bar = harness.wait_for(lambda: self.session.menu_bar(app.pid), 30,
                                       interval=0.5, what="the menu bar in the tree")
        default_names = [menu["name"] for menu in default_bar["children"]]
        self.assertGreater(len(default_names), 1, default_bar)
        red = {"rgba": [200, 40, 40, 255] * 16 * 16, "width": 16, "height": 16}
        made = self.batch([
            ["plugin:menu|new", {"kind": "Menu", "options": {"id": "bar", "items": [
                {"id": "tools", "text": "Tools", "items": [{"id": "one", "text": "One"}]},
                {"id": "windows", "text": "Windows", "items": []},
                {"id": "help", "text": "Help", "items": []}]}}],
            ["plugin:menu|get", {"rid": "$0.0", "kind": "Menu", "id": "tools"}],
            ["plugin:menu|get", {"rid": "$0.0", "kind": "Menu", "id": "one"}],
            ["plugin:menu|new", {"kind": "MenuItem", "options": {"id": "zero", "text": "Zero"}}],
            ["plugin:menu|new", {"kind": "Check", "handler": "#channel:two",
                                 "options": {"id": "two", "text": "Two", "checked": False}}],
            ["plugin:image|new", red],
            ["plugin:menu|new", {"kind": "Icon", "options": {"id": "picture", "text": "Picture",
                                                             "icon": {"rgba": [0] * 4,
                                                                      "width": 1, "height": 1}}}],
            ["plugin:menu|new", {"kind": "MenuItem", "options": {"id": "gone", "text": "Gone"}}],
            # Tools: Zero, One; then Zero, One, Two, Gone; Zero, Picture, One, Two, Gone.
            ["plugin:menu|prepend", {"rid": "$1.0", "kind": "Submenu",
                                     "items": [["$3.0", "MenuItem"]]}],
            ["plugin:menu|append", {"rid": "$1.0", "kind": "Submenu",
                                    "items": [["$4.0", "Check"], ["$7.0", "MenuItem"]]}],
            ["plugin:menu|insert", {"rid": "$1.0", "kind": "Submenu", "position": 1,
                                    "items": [["$6.0", "Icon"]]}],
            # Then Zero, Picture, One, Two; Picture, One, Two.
            ["plugin:menu|remove", {"rid": "$1.0", "kind": "Submenu",
                                    "item": ["$7.0", "MenuItem"]}],
            ["plugin:menu|remove_at", {"rid": "$1.0", "kind": "Submenu", "position": 0}],
            ["plugin:menu|items", {"rid": "$1.0", "kind": "Submenu"}],
            ["plugin:menu|set_text", {"rid": "$2.0", "kind": "MenuItem", "text": "Uno"}],
            ["plugin:menu|text", {"rid": "$2.0", "kind": "MenuItem"}],
            ["plugin:menu|set_enabled", {"rid": "$2.0", "kind": "MenuItem", "enabled": False}],
            ["plugin:menu|is_enabled", {"rid": "$2.0", "kind": "MenuItem"}],
            ["plugin:menu|set_checked", {"rid": "$4.0", "kind": "Check", "checked": True}],
            ["plugin:menu|is_checked", {"rid": "$4.0", "kind": "Check"}],
            ["plugin:menu|set_accelerator", {"rid": "$4.0", "kind": "Check",
                                             "accelerator": "CmdOrCtrl+K"}],
            ["plugin:menu|set_icon", {"rid": "$6.0", "kind": "Icon", "icon": "$5"}],
            ["plugin:menu|get", {"rid": "$0.0", "kind": "Menu", "id": "windows"}],
            ["plugin:menu|get", {"rid": "$0.0", "kind": "Menu", "id": "help"}],
            ["plugin:menu|set_as_windows_menu_for_nsapp", {"rid": "$22.0", "kind": "Submenu"}],
            ["plugin:menu|set_as_help_menu_for_nsapp", {"rid": "$23.0", "kind": "Submenu"}],
            # The window shows the application menu until it is given one of its own.
            ["plugin:menu|set_as_app_menu", {"rid": "$0.0", "kind": "Menu"}],
        ])
        self.assertTrue(all("ok" in a for a in made), made)
        values = [a["ok"] for a in made]
        self.assertEqual(values[12][1:], ["zero", "MenuItem"])
        self.assertEqual([item[1:] for item in values[13]],
                         [["picture", "Icon"], ["one", "MenuItem"], ["two", "Check"]])
        self.assertEqual(values[15:20], ["Uno", None, False, None, True])

        def page_bar(bar):
            return bar if bar and [m["name"] for m in bar["children"]] == [
                "Tools", "Windows", "Help"] else None
        bar = harness.wait_for(lambda: page_bar(self.session.menu_bar(app.pid)), 20,
                               interval=0.2, what="the page's menu bar")
        tools, windows, help_menu = bar["children"]
        self.assertEqual([(item["name"], item["enabled"], item["checked"])
                          for item in tools["children"]],
                         [("Picture", True, False), ("Uno", False, False), ("Two", True, True)])
        two = tools["children"][2]
        self.assertEqual((two["role"], two["shortcut"]), ("check menu item", "<Primary>k"))
        # The Help menu keeps to the bar's far end; the others follow one another.
        self.assertLess(abs(windows["x"] - (tools["x"] + tools["width"])), 2 * SCALE)
        self.assertGreater(help_menu["x"], windows["x"] + windows["width"])
        self.assertLess(abs(help_menu["x"] + help_menu["width"] - (bar["x"] + bar["width"])),
                        8 * SCALE)

        # The shortcut reaches the item: its channel hears it, and the check mark flips.
        self.display.run(["xdotool", "key", "ctrl+k"])
        seen = self.heard(lambda seen: seen.get("two"), "the shortcut's click")
        self.assertEqual(seen["two"], [{"message": "two", "index": 0}])
        self.assertFalse(self.ask("plugin:menu|is_checked", {"rid": values[4][0],
                                                             "kind": "Check"}))

        # From the keyboard: Tools shows its picture; Windows lists the program's windows.
        self.display.run(["xdotool", "key", "F10"])
        harness.wait_for(lambda: self.open_bar_menu(app) == ["Picture", "Uno", "Two"], 10,
                         what="Tools to open")
        harness.wait_for(lambda: self.red_share("menu-commands-tools-open.png") > 0.00005, 10,
                         what="the picture in the open menu")
        self.display.run(["xdotool", "key", "Right"])
        harness.wait_for(lambda: self.open_bar_menu(app) == ["", "Kelto"], 10,
                         what="Windows to open with the window list")
        self.close_menus(app)
        self.assertIsNone(self.ask("plugin:menu|set_icon", {"rid": values[6][0], "kind": "Icon"}))
        self.display.run(["xdotool", "key", "F10"])
        harness.wait_for(lambda: self.open_bar_menu(app) == ["Picture", "Uno", "Two"], 10,
                         what="Tools to open")
        harness.wait_for(lambda: self.red_share("menu-commands-tools-plain.png") == 0, 10,
                         what="the picture to go")
        self.close_menus(app)

        # The page pops the bar up as one menu, at the pointer.
        self.assertIsNone(self.ask("plugin:menu|popup", {"rid": values[0][0], "kind": "Menu"}))
        popup = harness.wait_for(lambda: self.session.open_menus(app.pid), 10,
                                 what="the popup to open")
        self.assertEqual([item["name"] for item in popup[0]], ["Tools", "Windows", "Help"])
        self.close_menus(app)

        # A default menu of the page's own, given to the window, replaces the application's.
        window_menu = self.batch([["plugin:menu|create_default", {}],
                                  ["plugin:menu|set_as_window_menu", {"rid": "$0.0"}]])
        self.assertTrue(all("ok" in a for a in window_menu), window_menu)
        harness.wait_for(lambda: [m["name"] for m in self.session.menu_bar(app.pid)["children"]]
                         == default_names, 20, interval=0.2, what="the default menu bar")

    def red_share(self, name):
        shot = self.display.screenshot("root", name)
        return float(self.display.run(["convert", shot, "-fill", "black", "+opaque", RED,
                                       "-fill", "white", "-opaque", RED, "-format",
                                       "%[fx:mean]", "info:"]))

    def open_bar_menu(self, app):
        """The item names of the menu bar's open menu, or None."""
        bar = self.session.menu_bar(app.pid)
        for menu in bar["children"] if bar else []:
            if any(item["showing"] for item in menu.get("children", [])):
                return [item["name"] for item in menu["children"]]
        return None

    def close_menus(self, app):
        def closed():
            self.display.run(["xdotool", "key", "Escape"])
            return not self.open_bar_menu(app) and not self.session.open_menus(app.pid)
        harness.wait_for(closed, 10, interval=0.3, what="the menus to close")

    def assert_every_granted_command_asked(self, app):
        """The commands the host itself judges this page may run and a family provides (the test
        host prints them at ready) are each asked above, or listed in NOT_ASKED with a reason."""
        def granted_line():
            for line in app.stdout_lines():
                if line.startswith('{"granted":'):
                    return json.loads(line)["granted"]
            return None
        granted = set(harness.wait_for(granted_line, 10, what="the granted commands"))
        self.assertIn("plugin:window|title", granted)
        self.assertEqual(set(NOT_ASKED) - granted, set(), "listed as not asked, but not granted")
        self.assertEqual(set(NOT_ASKED) & self.asked, set(), "listed as not asked, but asked")
        self.assertEqual(sorted(granted - self.asked - set(NOT_ASKED)), [],
                         "granted to the page, provided, and never asked")

    def check_first_look(self, window):
        flags = ["is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated",
                 "is_resizable", "is_maximizable", "is_minimizable", "is_closable", "is_visible",
                 "is_enabled", "is_always_on_top"]
        calls = [["plugin:window|" + name, {}] for name in flags] + [
            ["plugin:window|get_all_windows", {}],
            ["plugin:window|scale_factor", {}],
            ["plugin:window|title", {}],
            ["plugin:window|title", {"label": ""}],
            ["plugin:window|title", {"label": "main"}],
            ["plugin:window|theme", {}],
            ["plugin:window|available_monitors", {}],
            ["plugin:window|primary_monitor", {}],
            ["plugin:window|current_monitor", {}],
            ["plugin:window|monitor_from_point", {"x": 2399.5, "y": 0}],
            ["plugin:window|monitor_from_point", {"x": 2400, "y": 0}],
            ["plugin:window|cursor_position", {}],
            ["plugin:webview|get_all_webviews", {}],
            ["plugin:window|inner_size", {}],
        ]
        answers = self.batch(calls)
        self.assertTrue(all("ok" in a for a in answers), answers)
        values = [a["ok"] for a in answers]
        self.assertEqual(dict(zip(flags, values)), {
            "is_fullscreen": False, "is_minimized": False, "is_maximized": False,
            "is_focused": True, "is_decorated": True, "is_resizable": True,
            "is_maximizable": True, "is_minimizable": True, "is_closable": True,
            "is_visible": True, "is_enabled": True, "is_always_on_top": False})
        (labels, scale, title, title_empty, title_main, theme, monitors, primary, current,
         inside, outside, cursor, webviews, inner_size) = values[len(flags):]
        self.assertEqual(labels, ["main"])
        self.assertEqual(scale, SCALE)
        self.assertEqual([title, title_empty, title_main], ["Kelto"] * 3)
        self.assertEqual(theme, "light")
        self.assertEqual(len(monitors), 1)
        monitor = monitors[0]
        self.assertEqual(set(monitor), {"name", "size", "position", "workArea", "scaleFactor"})
        self.assertTrue(monitor["name"] is None or isinstance(monitor["name"], str))
        self.assertEqual(monitor["size"], {"width": 2400, "height": 1800})
        self.assertEqual(monitor["position"], {"x": 0, "y": 0})
        self.assertEqual(monitor["scaleFactor"], SCALE)
        work = monitor["workArea"]
        self.assertEqual(set(work), {"position", "size"})
        self.assertLessEqual(work["size"]["width"], 2400)
        self.assertEqual([primary, current, inside], [monitor] * 3)
        self.assertIsNone(outside)
        self.assertEqual(cursor, {"x": 801, "y": 603})
        self.assertEqual(webviews, [{"window_label": "main", "label": "main"}])
        # The configured 460 x 780 content, at scale 2, is the web view's; a menu bar may sit
        # above it in the window's content area.
        self.assertEqual(self.ask("plugin:webview|webview_size"), {"width": 920, "height": 1560})
        self.assert_geometry(window, self.geometry())
        self.check_webview_fills_the_content(window, inner_size)

    def check_webview_fills_the_content(self, window, inner_size):
        """The web view is the content area: it spans the window's client area and reaches its
        bottom (anything above it, such as a menu bar, is the window's)."""
        position = self.ask("plugin:webview|webview_position")
        size = self.ask("plugin:webview|webview_size", {"label": "main"})
        self.assertEqual(size, inner_size)
        self.assertEqual(position["x"], 0)
        self.assertLess(abs(position["y"] + size["height"] - self.client(window)[3]), SCALE)

    def check_errors(self):
        cases = [
            (["plugin:window|title", {"label": "nope"}], "window not found"),
            (["plugin:window|title", {"label": 7}],
             "invalid args `label` for command `title`: invalid type: integer `7`, "
             "expected a string"),
            (["plugin:window|title", "__bytes__"], BYTES_FAULT.format(key="label",
                                                                      command="title")),
            (["plugin:window|monitor_from_point", {"x": 1}],
             "invalid args `y` for command `monitor_from_point`: command monitor_from_point "
             "missing required key y"),
            (["plugin:window|activity_name", {}], "Command activity_name not found"),
            (["plugin:window|scene_identifier", {}], "Command scene_identifier not found"),
            (["plugin:webview|webview_position", {"label": "nope"}], "webview not found"),
            (["plugin:webview|internal_toggle_devtools", {}],
             "Command internal_toggle_devtools not found"),
            (["plugin:app|register_listener", {}], "Command register_listener not found"),
            (["plugin:app|remove_listener", {}], "Command remove_listener not found"),
            (["plugin:window|set_title", {"title": "x"}],
             "Command plugin:window|set_title not allowed by ACL"),
            (["plugin:webview|print", {}], "Command plugin:webview|print not allowed by ACL"),
            (["plugin:app|app_hide", {}], "Command plugin:app|app_hide not allowed by ACL"),
            (["plugin:tray|new", {}], "plugin tray not found"),
        ]
        answers = self.batch([call for call, _ in cases])
        for (call, expected), answer in zip(cases, answers):
            self.assertEqual(answer, {"error": expected}, call)

    def check_app_image_and_path(self):
        invalid = "The resource id {} is invalid."
        calls = [
            ["plugin:app|name", {}],
            ["plugin:app|version", {}],
            ["plugin:app|identifier", {}],
            ["plugin:app|shell_version", {}],
            ["plugin:app|bundle_type", {}],
            ["plugin:app|supports_multiple_windows", {}],
            ["plugin:image|new", {"rgba": [1, 2, 3, 4, 5, 6, 7, 8], "width": 1, "height": 2}],
            ["plugin:image|size", {"rid": "$6"}],
            ["plugin:image|rgba", {"rid": "$6"}],
            ["plugin:resources|close", {"rid": "$6"}],
            ["plugin:resources|close", {"rid": "$6"}],
            ["plugin:image|size", {"rid": "$6"}],
            ["plugin:image|new", {"rgba": [1, 2, 3], "width": 1, "height": 1}],
            ["plugin:image|from_bytes", {"bytes": [1]}],
            ["plugin:image|from_path", {"path": "/x.png"}],
        ]
        answers = self.batch(calls)
        identifier = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
        self.assertEqual([a.get("ok") for a in answers[:6]],
                         ["Kelto", "26.26.0", identifier, "1.0.0", None, True])
        rid = answers[6]["ok"]
        self.assertTrue(isinstance(rid, int) and 0 <= rid < 2 ** 32, rid)
        self.assertEqual(answers[7:12], [
            {"ok": {"width": 1, "height": 2}}, {"ok": [1, 2, 3, 4, 5, 6, 7, 8]}, {"ok": None},
            {"error": invalid.format(rid)}, {"error": invalid.format(rid)}])
        self.assertEqual(answers[12], {"error": "invalid RGBA image: expected 4 bytes for 1x1, "
                                                "got 3"})
        self.assertIn("ICO or PNG", answers[13]["error"])
        self.assertIn("ICO or PNG", answers[14]["error"])

        home = self.profile.root
        cache = self.profile.env["XDG_CACHE_HOME"]
        host_folder = os.path.dirname(os.path.realpath(harness.TEST_HOST))
        path_cases = [
            (["plugin:path|resolve_directory", {"directory": 21}], {"ok": home}),
            (["plugin:path|resolve_directory", {"directory": 16, "path": "x.log"}],
             {"ok": f"{cache}/{identifier}/x.log"}),
            (["plugin:path|resolve_directory", {"directory": 11, "path": "../etc"}],
             {"ok": f"{host_folder}/_up_/etc"}),
            (["plugin:path|resolve_directory", {"directory": 19}], {"error": "unknown path"}),
            # The profile names no music folder.
            (["plugin:path|resolve_directory", {"directory": 1}], {"error": "unknown path"}),
            (["plugin:path|resolve_directory", {"directory": 24}],
             {"error": "invalid args `directory` for command `resolve_directory`: invalid value: "
                       "24, expected one of: " + ", ".join(str(n) for n in range(1, 24))}),
            (["plugin:path|resolve", {"paths": ["a", "..", "b"]}],
             {"ok": os.path.join(os.getcwd(), "b")}),
            (["plugin:path|normalize", {"path": "a/./b/../c/"}], {"ok": "a/c/"}),
            (["plugin:path|normalize", "__bytes__"],
             {"error": BYTES_FAULT.format(key="path", command="normalize")}),
            (["plugin:path|join", {"paths": ["a", "b/", "../c"]}], {"ok": "a/c"}),
            (["plugin:path|dirname", {"path": "/"}], {"error": "path does not have a parent"}),
            (["plugin:path|extname", {"path": "x/y.tar.gz"}], {"ok": "gz"}),
            (["plugin:path|basename", {"path": "/x/file.txt", "ext": ".txt"}], {"ok": "file"}),
            (["plugin:path|is_absolute", {"path": "/x"}], {"ok": True}),
        ]
        answers = self.batch([call for call, _ in path_cases])
        for (call, expected), answer in zip(path_cases, answers):
            self.assertEqual(answer, expected, call)


if __name__ == "__main__":
    unittest.main()
