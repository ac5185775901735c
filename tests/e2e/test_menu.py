"""The application menu: the bar above the page, its shortcuts as the page and the user see
them, About, Close Window and Quit."""

import time

import harness
import pages


class ApplicationMenu(harness.EngineTestCase):

    def key(self, *keys):
        self.display.run(["xdotool", "key", "--delay", "60", *keys])

    def values(self):
        self.key("F2")
        report = self.service.report()
        self.assertEqual(report["event"], "values")
        return report

    def wait_for_values(self, what, **expected):
        """Asks the page for its fields until they hold `expected` (keys are handled
        asynchronously by the web process)."""
        last = {}

        def matches():
            nonlocal last
            last = self.values()
            return all(last[name] == value for name, value in expected.items())
        try:
            harness.wait_for(matches, 15, interval=0.2, what=what)
        except AssertionError:
            self.fail(f"{what}: fields are {last}, expected {expected}")

    def test_shortcuts_edit_the_page_which_sees_keys_first_and_quit_ends_at_once(self):
        self.service.pages["/edit.html"] = pages.EDITING
        app = self.launch_test_host("--url", self.service.url("/edit.html"))
        ready = self.service.report()
        self.assertEqual(ready["event"], "ready")
        window = app.main_window()

        # The bar sits above the web view, which keeps the configured content size.
        self.assertEqual((ready["width"], ready["height"]), (460, 780))
        width, height, _, _ = self.display.client_geometry(window)
        self.assertEqual(width, 460)
        self.assertGreater(height, 780 + 10)
        self.assertLess(height, 780 + 60)
        self.display.screenshot(window, "menu-bar.png")

        self.display.wait_for_focus(window)
        self.display.run(["xdotool", "type", "--delay", "40", "hello"])
        self.wait_for_values("typing", plain="hello")
        self.key("ctrl+a", "ctrl+c", "End", "ctrl+v")
        self.wait_for_values("select all, copy and paste", plain="hellohello")
        self.key("ctrl+a", "ctrl+x")
        self.wait_for_values("cut", plain="")
        self.key("ctrl+v")
        self.wait_for_values("paste after cut", plain="hellohello")
        self.key("ctrl+z")
        self.wait_for_values("undo", plain="")
        self.key("ctrl+shift+z")
        self.wait_for_values("redo", plain="hellohello")

        # A page that handles Control+Z itself keeps it: neither the engine nor the menu undoes.
        self.key("F3")
        self.display.run(["xdotool", "type", "--delay", "40", "xyz"])
        self.wait_for_values("typing in the guarded field", guarded="xyz")
        self.key("ctrl+z")
        time.sleep(0.5)  # give a wrong undo the time to land
        self.wait_for_values("the cancelled undo", guarded="xyz", plain="hellohello")

        # About, from the application menu opened with the mouse.
        self.display.run(["xdotool", "mousemove", "--window", window, "20", "10", "click", "1"])
        time.sleep(0.5)
        self.key("Down", "Return")
        about = harness.wait_for(
            lambda: [w for w in self.display.windows_of(app.pid) if w[1] == "About Kelto"], 15,
            what="the About dialog")
        self.display.screenshot(about[0][0], "about-dialog.png")
        self.key("Escape")
        harness.wait_for(lambda: len(self.display.windows_of(app.pid)) == 1, 10,
                         what="the About dialog to close")

        # Quit ends the process at once, with no close request in between.
        self.display.run(["xdotool", "windowactivate", "--sync", window])
        self.key("ctrl+q")
        self.assert_quiet_exit(app)

    def test_close_window_shortcut_closes_the_window_and_ends_the_process(self):
        self.service.pages["/edit.html"] = pages.EDITING
        app = self.launch_test_host("--url", self.service.url("/edit.html"))
        self.assertEqual(self.service.report()["event"], "ready")
        self.display.wait_for_focus(app.main_window())
        self.key("ctrl+w")
        self.assert_quiet_exit(app)
        self.assertEqual(self.display.windows_of(app.pid), [])

    def test_the_menu_bar_opens_from_the_keyboard(self):
        self.service.pages["/edit.html"] = pages.EDITING
        app = self.launch_test_host("--url", self.service.url("/edit.html"))
        self.assertEqual(self.service.report()["event"], "ready")
        window = app.main_window()
        self.display.wait_for_focus(window)
        # F10 opens the first menu; Right moves to File, whose one item is Close Window.
        self.key("F10", "Right")
        time.sleep(0.5)
        self.display.screenshot("root", "menu-from-keyboard.png")
        self.key("Down", "Return")
        self.assert_quiet_exit(app)


if __name__ == "__main__":
    import unittest
    unittest.main()
