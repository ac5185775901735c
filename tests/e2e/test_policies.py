"""What the web view lets a page do, and how the user's input reaches it: navigation stays in
the window, no new windows, no downloads, silent dialogs, the file chooser, side mouse buttons,
a crashed page coming back, and drags taken over by the host."""

import json
import os
import signal
import subprocess
import time

import harness
import pages

WEB_PROCESS = "WebKitWebProces"  # the kernel keeps 15 characters of a command name


class WebViewPolicies(harness.EngineTestCase):

    def click(self, window, x, y, button="1"):
        self.display.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                          "click", button])

    def menu_bar_height(self, window):
        return self.display.client_geometry(window)[1] - 780

    def test_no_new_windows_no_downloads_silent_dialogs_and_navigation_in_place(self):
        self.service.pages.update({
            "/refusals.html": pages.REFUSALS,
            "/blank.html": pages.page("report({page: 'blank'});"),
            "/file.bin": ("KELTO PAYLOAD", "application/octet-stream"),
            "/attachment": ("KELTO PAYLOAD", "text/plain",
                            [("Content-Disposition", 'attachment; filename="kelto-attachment.txt"')]),
            "/binary": ("KELTO PAYLOAD", "application/octet-stream"),
        })
        app = self.launch_test_host("--url", self.service.url("/refusals.html"))
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        self.click(window, 200, self.menu_bar_height(window) + 200)
        result = self.service.report()
        self.assertEqual(result, {"opened": "null", "alerted": "undefined", "confirmed": False,
                                  "prompted": None, "still": "/refusals.html"})
        self.assertEqual(len(self.display.windows_of(app.pid)), 1)
        self.assertNotIn("/blank.html", self.service.requests)
        # The attachment and the type the engine cannot show were fetched, then dropped.
        self.assertIn("/attachment", self.service.requests)
        self.assertIn("/binary", self.service.requests)
        saved = [name for _, _, names in os.walk(self.profile.root) for name in names
                 if "kelto-" in name or name in ("file.bin", "binary", "attachment")]
        self.assertEqual(saved, [])

        # A link to another origin replaces the page in the same window.
        self.service.pages["/start.html"] = pages.CROSS_ORIGIN_START.replace(
            "<title>", f"<body data-next='http://localhost:{self.service.port}/arrived.html'><title>")
        self.service.pages["/arrived.html"] = pages.ARRIVED
        app.stop()
        app = self.launch_test_host("--url", self.service.url("/start.html"))
        self.assertEqual(self.service.report()["page"], "start")
        window = app.main_window()
        self.display.run(["xdotool", "key", "F2"])
        arrived = self.service.report()
        self.assertEqual(arrived, {"page": "arrived",
                                   "origin": f"http://localhost:{self.service.port}"})
        self.assertEqual(len(self.display.windows_of(app.pid)), 1)

    def test_side_buttons_move_through_history_unless_the_page_cancels(self):
        app = self.open_history_pages()
        window = app.main_window()
        bar = self.menu_bar_height(window)

        self.click(window, 100, bar + 120, "8")
        down, up, reports = self.side_button_reports()
        common = {"page": "second", "button": 3, "detail": 1, "x": 100, "y": 120,
                  "clientX": 100, "clientY": 120, "pageX": 100, "layerY": 120, "screenX": 100,
                  "shiftKey": False, "ctrlKey": False, "bubbles": True, "cancelable": True,
                  "composed": True, "target": "pad", "trusted": False}
        self.assertEqual(down, {**common, "type": "mousedown", "buttons": 8})
        self.assertEqual(up, {**common, "type": "mouseup", "buttons": 0})
        self.assertIn({"page": "first"}, reports)  # back

        self.click(window, 100, bar + 120, "9")
        self.assertEqual(self.service.report(), {"page": "second", "type": "load"})  # forward

        # Cancelling the synthetic mouseup keeps the page.
        self.display.run(["xdotool", "mousemove", "--window", window, "50", str(bar + 60),
                          "keydown", "shift", "click", "8", "keyup", "shift"])
        down, up = sorted((self.service.report(), self.service.report()),
                          key=lambda r: r["type"] != "mousedown")
        self.assertEqual((down["type"], down["shiftKey"], down["x"], down["y"]),
                         ("mousedown", True, 50, 60))
        self.assertEqual((up["type"], up["shiftKey"]), ("mouseup", True))
        time.sleep(1.0)
        self.display.run(["xdotool", "key", "F2"])
        self.assertEqual(self.service.report(), {"page": "second", "type": "probe"})

    def test_a_killed_web_process_brings_the_page_back_each_time(self):
        self.service.pages["/crash.html"] = pages.LOAD_REPORT
        app = self.launch_test_host("--url", self.service.url("/crash.html"))
        self.assertEqual(self.service.report()["page"], "loaded")
        app.main_window()
        for attempt in range(3):
            pids = harness.wait_for(lambda: app.child_pids(WEB_PROCESS), 10,
                                    what="the web process")
            self.assertEqual(len(pids), 1)
            os.kill(pids[0], signal.SIGKILL)
            self.assertEqual(self.service.report(timeout=20)["page"], "loaded",
                             f"reload after kill {attempt + 1}")
        self.assertIsNone(app.process.poll())

    def test_a_file_input_opens_a_chooser_and_cancelling_leaves_it_empty(self):
        self.service.pages["/file.html"] = pages.FILE_INPUT
        app = self.launch_test_host("--url", self.service.url("/file.html"))
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        self.click(window, 140, self.menu_bar_height(window) + 60)
        chooser = harness.wait_for(
            lambda: [w for w in self.display.windows_of(app.pid) if w[0] != window], 15,
            what="the file chooser")
        self.display.screenshot(chooser[0][0], "file-chooser.png")
        self.display.run(["xdotool", "key", "Escape"])
        harness.wait_for(lambda: len(self.display.windows_of(app.pid)) == 1, 10,
                         what="the chooser to close")
        # The key goes to whichever window has the focus: wait until the window manager has
        # handed it back from the closed chooser.
        self.display.wait_for_focus(window)
        self.display.run(["xdotool", "key", "F2"])
        self.assertEqual(self.service.report(), {"files": 0})

    def test_a_click_on_the_inactive_window_only_activates_it(self):
        if not harness.DRAG_SOURCE:
            self.skipTest("run through ctest, which names the helper window")
        self.service.pages["/clicks.html"] = pages.CLICKS
        app = self.launch_test_host("--url", self.service.url("/clicks.html"))
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        bar = self.menu_bar_height(window)
        # Another application's window takes the focus.
        other = subprocess.Popen([harness.DRAG_SOURCE, "20", "20"], env=self.display.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.kill)
        other_window = harness.wait_for(lambda: self.display.windows_of(other.pid), 15,
                                        what="the other window")[0][0]

        def active():
            return int(self.display.run(["xdotool", "getactivewindow"]).strip())
        harness.wait_for(lambda: active() == int(other_window, 16), 10,
                         what="the other window to be active")

        self.click(window, 200, bar + 300)
        harness.wait_for(lambda: active() == int(window, 16), 10, what="activation")
        time.sleep(1.0)
        self.assertTrue(self.service.reports.empty(), "the activating click reached the page")
        self.click(window, 200, bar + 300)
        self.assertEqual(self.service.report(), {"mousedown": 0})

    def test_dragged_files_are_taken_over_by_the_host(self):
        if not harness.DRAG_SOURCE:
            self.skipTest("run through ctest, which names the drag source")
        self.service.pages["/drag.html"] = pages.DRAG_TARGET
        app = self.launch_test_host("--url", self.service.url("/drag.html"),
                                    "--print-drags", "yes")
        self.assertTrue(self.service.report()["ready"])
        window = app.main_window()
        bar = self.menu_bar_height(window)
        names = ("one.txt", "two words.txt")
        folder = self.folder("kelto-drag-", {name: "dragged" for name in names})
        paths = [os.path.join(folder, name) for name in names]
        source = subprocess.Popen([harness.DRAG_SOURCE, "20", "20", *paths],
                                  env=self.display.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(source.kill)
        source_window = harness.wait_for(
            lambda: [w for w in self.display.windows_of(source.pid)], 15, what="drag source")[0][0]
        _, _, sx, sy = self.display.client_geometry(source_window)
        _, _, wx, wy = self.display.client_geometry(window)

        def drag(end_x, end_y, release_inside):
            self.display.run(["xdotool", "mousemove", str(sx + 100), str(sy + 50),
                              "mousedown", "1"])
            for step in range(1, 11):
                x = sx + 100 + (end_x - sx - 100) * step // 10
                y = sy + 50 + (end_y - sy - 50) * step // 10
                self.display.run(["xdotool", "mousemove", str(x), str(y)])
                time.sleep(0.1)
            for nudge in (3, 6):
                self.display.run(["xdotool", "mousemove", str(end_x + nudge), str(end_y)])
                time.sleep(0.2)
            if not release_inside:
                self.display.run(["xdotool", "mousemove", str(sx + 100), str(sy + 50)])
                time.sleep(0.3)
            self.display.run(["xdotool", "mouseup", "1"])

        def stages():
            return [json.loads(line) for line in app.stdout_lines()]

        target_x, target_y = wx + 150, wy + bar + 200
        drag(target_x, target_y, release_inside=True)
        seen = harness.wait_for(lambda: (lambda s: s if any(e["stage"] == "drop" for e in s)
                                         else None)(stages()), 15, what="the drop")
        kinds = [e["stage"] for e in seen]
        self.assertEqual(kinds[0], "enter")
        self.assertEqual(kinds[-1], "drop")
        self.assertIn("over", kinds)
        self.assertNotIn("leave", kinds)
        self.assertEqual(seen[0]["paths"], paths)
        self.assertEqual(seen[-1]["paths"], paths)
        self.assertEqual((seen[-1]["x"], seen[-1]["y"]), (150 + 6, 200))
        self.assertTrue(all(e["window"] == "main" for e in seen))

        # A drag that passes over the window and goes back ends with a leave.
        drag(target_x, target_y, release_inside=False)
        second = harness.wait_for(
            lambda: (lambda s: s[len(seen):] if s[-1]["stage"] == "leave" else None)(stages()),
            15, what="the leave")
        self.assertEqual(second[0]["stage"], "enter")
        self.assertNotIn("drop", [e["stage"] for e in second])

        # The page never saw a drag event of its own.
        self.assertTrue(self.service.reports.empty(), self.service.reports.queue)


if __name__ == "__main__":
    import unittest
    unittest.main()
