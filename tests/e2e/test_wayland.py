"""The application in a Wayland session: a headless sway, with GTK talking Wayland. The window,
its menu from the keyboard, a local page's calls, the compositor moving the window, the side
buttons, a crashed page and closing, as a user of such a session meets them. Where Wayland keeps
something from a client (where its window is), the answers are checked against what the host
can truthfully say."""

import json
import os
import re
import signal
import subprocess
import time

import command_pages
import harness
import menu_pages
import pages

IDENTIFIER = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
WEB_PROCESS = "WebKitWebProces"  # the kernel keeps 15 characters of a command name
START_DRAGGING = "plugin:window|start_dragging"

# A page of one colour, which nothing repaints; it reports once it has been painted.
PLAIN_PAGE = ("<!doctype html><title>plain</title><body style='margin:0;background:#3b6cf6'><script>"
              + pages.LOOPBACK_REPORT + """
addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(
  () => report('painted'))));
</script>""")

# For the command page: makes a menu and pops it up where the pointer is, reports how the popup
# call ended, then waits for the next batch.
POPUP_AT_POINTER = """(async () => {
  next += 1;
  const menu = await I.invoke('plugin:menu|new', {kind: 'Menu', options: {items: [
    {id: 'one', text: 'One'}, {id: 'two', text: 'Two'}]}});
  let answer;
  try {
    answer = {ok: await I.invoke('plugin:menu|popup', {rid: menu[0], kind: 'Menu'})};
  } catch (error) {
    answer = {error};
  }
  await report(answer);
  load();
})();"""

# The command page with a marked drag region in its top-left corner; it reports once painted.
DRAG_REGION_PAGE = command_pages.COMMANDS_PAGE + """
<div data-shell-drag-region
     style="position:fixed;left:0;top:0;width:200px;height:100px;background:#cde"></div>
<script>
addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(
  () => report('painted'))));
</script>
"""


class WaylandSession(harness.EngineTestCase):

    display_type = harness.WaylandDisplay

    def web_view_origin(self, window):
        """Where the web view's top-left is on the output: below the menu bar, which takes what
        the client area has beyond the web view's 780 points."""
        width, height, x, y = self.display.client_geometry(window)
        return x, y + height - 780

    def test_the_window_appears_as_the_desktop_entry_names_it_and_closes(self):
        app = self.launch(harness.DESKTOP)
        window = app.main_window()
        self.display.wait_for_focus(window)
        view = self.display.view(window)
        self.assertEqual(view["name"], "Kelto")
        self.assertEqual(view["app_id"], IDENTIFIER)
        self.assertEqual(view["shell"], "xdg_shell")
        width, height, _, _ = self.display.client_geometry(window)
        self.assertEqual(width, 460)
        self.assertTrue(10 < height - 780 < 60, height)
        time.sleep(1.0)  # the engine's page for the unreachable service, painted
        self.display.screenshot(None, "wayland-window.png")
        # The compositor keeps the content's minimum size. Its tree shows the size it asked for
        # (100 x 100 less its decorations) until the window answers with the size it takes.
        self.display.swaymsg(f"[con_id={window}]", "resize", "set", "100", "100")
        smallest = (360, 520 + height - 780)
        seen = []
        try:
            harness.wait_for(lambda: seen.append(self.display.client_geometry(window)[:2])
                             or seen[-1] == smallest, 10, what="the window to shrink")
        except AssertionError:
            self.fail(f"the shrunk window is {seen[-1]}, expected {smallest}")
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)
        self.assertEqual(self.display.windows_of(app.pid), [])

    def test_a_new_window_fits_an_output_too_small_for_it(self):
        # At scale 2 the output is 640 x 512 points, less than the window's 780 points of page
        # and even its minimum of 520: the window opens as tall as the output, no taller. The
        # compositor's own title bar is its business: a client is not told its size.
        self.addCleanup(self.display.swaymsg, "output", "HEADLESS-1", "scale", "1")
        self.display.swaymsg("output", "HEADLESS-1", "scale", "2")
        app = self.launch(harness.DESKTOP)
        window = app.main_window()
        self.display.wait_for_focus(window)
        self.assertEqual(self.display.client_geometry(window)[:2], (460, 512))
        self.display.screenshot(None, "wayland-fitted.png")
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_the_menu_bar_opens_from_the_keyboard_and_its_item_acts(self):
        assets = self.folder("kelto-wayland-", {"plain.html": PLAIN_PAGE})
        app = self.launch_test_host(
            "--url", f"shell://localhost/plain.html?port={self.service.port}", "--assets", assets)
        self.assertEqual(self.service.report(), "painted")
        window = app.main_window()
        self.display.wait_for_focus(window)
        # Where the open menu shows: below the bar's first items, over the page's plain colour.
        left, top = self.web_view_origin(window)
        under_bar = (left, top, 200, 20)
        plain = harness.wait_for(lambda: self.stable(under_bar), 20, what="the page")

        # F10 opens the first menu; Right moves to File, whose one item is Close Window.
        self.display.keys("F10")
        first_menu = harness.wait_for(
            lambda: (lambda shown: shown if shown != plain else None)(
                self.display.pixels(*under_bar)), 10, what="the first menu")
        self.display.screenshot(None, "wayland-menu.png")
        self.display.keys("Right")
        harness.wait_for(lambda: self.display.pixels(*under_bar) not in (plain, first_menu), 10,
                         what="the File menu")
        self.display.keys("Down", "Return")
        self.assert_quiet_exit(app)

    def stable(self, rectangle):
        first = self.display.pixels(*rectangle)
        time.sleep(0.2)
        return first if self.display.pixels(*rectangle) == first else None

    def test_keys_reach_the_page_and_the_close_shortcut_ends_the_process(self):
        self.service.pages["/edit.html"] = pages.EDITING
        app = self.launch_test_host("--url", self.service.url("/edit.html"))
        ready = self.service.report()
        self.assertEqual((ready["event"], ready["width"], ready["height"]), ("ready", 460, 780))
        self.display.wait_for_focus(app.main_window())
        self.display.type("hello")
        self.wait_for_field("typing", "hello")
        self.display.keys("ctrl+a", "ctrl+x")
        self.wait_for_field("select all and cut", "")
        self.display.keys("ctrl+w")
        self.assert_quiet_exit(app)

    def wait_for_field(self, what, expected):
        last = {}

        def matches():
            nonlocal last
            self.display.keys("F2")
            last = self.service.report()
            return last.get("plain") == expected
        try:
            harness.wait_for(matches, 15, interval=0.2, what=what)
        except AssertionError:
            self.fail(f"{what}: the field holds {last}, expected {expected!r}")

    def test_a_local_page_is_answered_and_the_compositor_moves_the_window(self):
        assets = self.folder("kelto-wayland-", {"commands.html": DRAG_REGION_PAGE})
        call_log = os.path.join(assets, "calls.log")
        app = self.launch_test_host(
            "--url", f"shell://localhost/commands.html?port={self.service.port}",
            "--assets", assets, "--call-log", call_log)
        self.assertEqual(self.service.report(), "painted")
        window = app.main_window()
        self.display.wait_for_focus(window)
        self.batches = 0

        answers = self.ask_all([
            "title", "scale_factor", "is_focused", "is_visible", "is_minimized",
            "is_always_on_top", "outer_position", "available_monitors", "primary_monitor"])
        self.assertEqual(answers["title"], "Kelto")
        self.assertEqual(answers["scale_factor"], 1)
        self.assertEqual(answers["is_focused"], True)
        self.assertEqual(answers["is_visible"], True)
        # Wayland tells a client neither that its window is minimised nor where it is: the
        # window's own top-left stands for its position.
        self.assertEqual(answers["is_minimized"], False)
        self.assertEqual(answers["is_always_on_top"], False)
        self.assertEqual(answers["outer_position"], {"x": 0, "y": 0})
        [monitor] = answers["available_monitors"]
        self.assertEqual(monitor["size"], {"width": 1280, "height": 1024})
        self.assertEqual(monitor["position"], {"x": 0, "y": 0})
        self.assertEqual(monitor["workArea"], {"position": {"x": 0, "y": 0},
                                               "size": {"width": 1280, "height": 1024}})
        self.assertEqual(answers["primary_monitor"], monitor)

        # The pointer as the window sees it, from the window's own top-left.
        width, height, x, y = self.display.client_geometry(window)
        self.display.move_pointer(x + 300, y + 400)
        self.assertEqual(self.ask_all(["cursor_position"])["cursor_position"],
                         {"x": 300.0, "y": 400.0})

        # A menu the page pops up without a position opens at the pointer, and goes with Escape.
        at_pointer = (x + 300, y + 400, 60, 30)
        plain = self.display.pixels(*at_pointer)
        self.run_script(POPUP_AT_POINTER)
        self.assertEqual(self.service.report(timeout=60), {"ok": None})
        harness.wait_for(lambda: self.display.pixels(*at_pointer) != plain, 10,
                         what="the menu at the pointer")
        self.display.screenshot(None, "wayland-popup.png")
        self.display.keys("Escape")
        harness.wait_for(lambda: self.display.pixels(*at_pointer) == plain, 10,
                         what="the menu to close")

        # A press on the page's drag region asks for a window drag, which no page is granted;
        # the window stays where it is.
        before = self.display.view(window)["rect"]
        left, top = self.web_view_origin(window)
        self.display.move_pointer(left + 50, top + 50)
        self.display.press()
        self.display.move_pointer(left + 150, top + 120)
        self.display.release()
        harness.wait_for(lambda: START_DRAGGING in harness.log_lines(call_log), 10,
                         what="the drag region's call")
        self.assertEqual(self.display.view(window)["rect"], before)

        # The compositor's title bar moves it, and the page's answers stay the window's own.
        title_bar = self.display.view(window)["deco_rect"]
        self.display.move_pointer(title_bar["x"] + 100, title_bar["y"] + 10)
        self.display.press()
        self.display.move_pointer(title_bar["x"] + 160, title_bar["y"] + 50)
        self.display.move_pointer(title_bar["x"] + 220, title_bar["y"] + 90)
        self.display.release()
        after = self.display.view(window)["rect"]
        self.assertEqual((after["x"] - before["x"], after["y"] - before["y"]), (120, 80))
        self.assertEqual(self.ask_all(["outer_position"])["outer_position"], {"x": 0, "y": 0})
        self.display.screenshot(None, "wayland-moved.png")

        # At an output scale of 2 the answers in physical pixels double.
        self.addCleanup(self.display.swaymsg, "output", "HEADLESS-1", "scale", "1")
        self.display.swaymsg("output", "HEADLESS-1", "scale", "2")
        harness.wait_for(lambda: self.ask_all(["scale_factor"])["scale_factor"] == 2, 10,
                         what="the scale factor")
        self.run_script("runBatch(" + json.dumps([["plugin:webview|webview_size", {}]]) + ");")
        [size] = self.service.report()
        self.assertEqual(size["ok"], {"width": 920, "height": 1560})

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def run_script(self, script):
        self.service.pages[f"/batch/{self.batches}.js"] = (script, "application/javascript")
        self.batches += 1

    def ask_all(self, commands):
        """Runs plugin:window commands in the page; every one must be answered."""
        self.run_script("runBatch(" + json.dumps(
            [[f"plugin:window|{command}", {}] for command in commands]) + ");")
        results = self.service.report(timeout=60)
        for command, result in zip(commands, results):
            self.assertIn("ok", result, f"{command}: {result}")
        return {command: result["ok"] for command, result in zip(commands, results)}

    def test_a_right_click_pops_the_menu_up_at_its_point(self):
        # "at" is measured from the web view, where the event's clientX and clientY start: the
        # menu's corner is where the pointer was, at output scales 1 and 2. The compositor tells
        # no client where its popup went; the output shows it.
        assets = self.folder("kelto-wayland-", {"context.html": menu_pages.CONTEXT_MENU_PAGE})
        app = self.launch_test_host(
            "--url", f"shell://localhost/context.html?port={self.service.port}",
            "--assets", assets)
        self.assertEqual(self.service.report(), {"ready": 780})
        window = app.main_window()
        self.display.wait_for_focus(window)
        self.addCleanup(self.display.swaymsg, "output", "HEADLESS-1", "scale", "1")
        for scale in (1, 2):
            with self.subTest(scale=scale):
                self.display.swaymsg("output", "HEADLESS-1", "scale", str(scale))
                # Onto the output that the scale has made smaller.
                self.display.swaymsg(f"[con_id={window}]", "move", "position", "0", "0")
                left, top = self.web_view_origin(window)
                for x, y in ((40, 30), (200, 150)):
                    point = ((left + x) * scale, (top + y) * scale)
                    self.assertTrue(0 <= point[0] < 1100 and 0 <= point[1] < 900, point)
                    self.display.move_pointer(*point)
                    before = harness.wait_for(self.stable_output, 20, what="a still output")
                    self.display.click(3)
                    self.assertEqual(self.service.report(),
                                     {"popup": {"ok": None}, "x": x, "y": y})
                    corner = harness.wait_for(lambda: self.changed_corner(before), 10,
                                              what="the popup on the output")
                    self.display.screenshot(None, f"wayland-context-{scale}.png")
                    self.assertLess(abs(corner[0] - point[0]), scale, (corner, point))
                    self.assertLess(abs(corner[1] - point[1]), scale, (corner, point))
                    self.display.keys("Escape")
                    harness.wait_for(lambda: self.changed_corner(before) is None, 10,
                                     what="the popup to close")
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def output_shot(self, name):
        path = os.path.join(self.folder("kelto-output-"), name)
        self.display.run(["grim", path])
        return path

    def stable_output(self):
        """A capture of the output that a second one, a moment later, matches."""
        first = self.output_shot("first.png")
        time.sleep(0.2)
        return first if self.changed_box(first, self.output_shot("second.png")) is None else None

    def changed_box(self, before, after):
        """The box (x, y, width, height) in output pixels around every pixel that differs
        clearly between two captures; None when none does."""
        box = self.display.run(["convert", before, after, "-compose", "difference", "-composite",
                                "-colorspace", "gray", "-threshold", "20%", "-format", "%@",
                                "info:"])
        width, height, x, y = (int(v) for v in re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)",
                                                          box.strip()).groups())
        return (x, y, width, height) if width > 0 else None

    def changed_corner(self, before):
        box = self.changed_box(before, self.output_shot("now.png"))
        return box and box[:2]

    def test_a_click_into_the_inactive_window_only_activates_it(self):
        # Wayland gives no server time to tell the activating press by: it is the press that
        # arrives with the activation.
        self.service.pages["/clicks.html"] = pages.CLICKS
        app = self.launch_test_host("--url", self.service.url("/clicks.html"))
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        other = subprocess.Popen([harness.DRAG_SOURCE, "0", "0"], env=self.display.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, 10)
        self.addCleanup(other.kill)
        source = harness.wait_for(lambda: self.display.windows_of(other.pid), 20,
                                  what="the other window")[0][0]
        self.display.wait_for_focus(source)

        left, top = self.web_view_origin(window)
        self.display.move_pointer(left + 40, top + 100)
        self.display.click()
        self.display.wait_for_focus(window)
        # A press of another button tells the first apart, should it have come through.
        self.display.click(2)
        self.assertEqual(self.service.report(), {"mousedown": 1})
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_a_dragged_file_is_taken_over_by_the_host(self):
        self.service.pages["/drag.html"] = pages.DRAG_TARGET
        app = self.launch_test_host("--url", self.service.url("/drag.html"),
                                    "--print-drags", "yes")
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        path = os.path.join(self.folder("kelto-drag-", {"dragged file.txt": "dragged"}),
                            "dragged file.txt")
        source = subprocess.Popen([harness.DRAG_SOURCE, "0", "0", path], env=self.display.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(source.wait, 10)
        self.addCleanup(source.kill)
        source_window = harness.wait_for(lambda: self.display.windows_of(source.pid), 20,
                                         what="the drag source")[0][0]
        _, _, sx, sy = self.display.client_geometry(source_window)
        left, top = self.web_view_origin(window)
        start, end = (sx + 100, sy + 50), (left + 60, top + 120)
        self.display.move_pointer(*start)
        self.display.press()
        for step in range(1, 11):
            self.display.move_pointer(start[0] + (end[0] - start[0]) * step // 10,
                                      start[1] + (end[1] - start[1]) * step // 10)
            time.sleep(0.1)
        for nudge in (3, 6):
            self.display.move_pointer(end[0] + nudge, end[1])
            time.sleep(0.2)
        self.display.release()

        def stages():
            return [json.loads(line) for line in app.stdout_lines()]
        seen = harness.wait_for(lambda: (lambda s: s if any(e["stage"] == "drop" for e in s)
                                         else None)(stages()), 15, what="the drop")
        kinds = [e["stage"] for e in seen]
        self.assertEqual((kinds[0], kinds[-1]), ("enter", "drop"))
        self.assertIn("over", kinds)
        self.assertEqual(seen[0]["paths"], [path])
        self.assertEqual(seen[-1]["paths"], [path])
        self.assertEqual((seen[-1]["x"], seen[-1]["y"]), (60 + 6, 120))
        # The page never saw a drag event of its own.
        self.assertTrue(self.service.reports.empty(), self.service.reports.queue)

    def test_the_back_button_goes_back_and_a_killed_page_comes_back(self):
        app = self.open_history_pages()
        window = app.main_window()
        self.display.wait_for_focus(window)

        left, top = self.web_view_origin(window)
        self.display.move_pointer(left + 100, top + 120)
        self.display.click(8)
        down, up, reports = self.side_button_reports()
        self.assertEqual((down["button"], down["buttons"], down["x"], down["y"]), (3, 8, 100, 120))
        self.assertEqual((up["button"], up["buttons"]), (3, 0))
        self.assertIn({"page": "first"}, reports)  # back

        # The page's process, and any that the back-forward cache keeps.
        for pid in harness.wait_for(lambda: app.child_pids(WEB_PROCESS), 10,
                                    what="the web process"):
            os.kill(pid, signal.SIGKILL)
        self.assertEqual(self.service.report(timeout=30)["page"], "first", "reload after the kill")
        self.assertIsNone(app.process.poll())
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)


if __name__ == "__main__":
    import unittest
    unittest.main()
