"""Window entry settings that reach the native window: "focus" and "backgroundColor"."""

import harness
import pages


class WindowOptions(harness.EngineTestCase):

    def stacking(self):
        out = self.display.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(part.strip(), 16) for part in out.partition("#")[2].split(",") if part.strip()]

    def active(self):
        return int(self.display.run(["xdotool", "getactivewindow"]).strip())

    def test_a_window_without_focus_comes_to_the_front_but_leaves_the_focus_alone(self):
        self.service.pages["/page.html"] = pages.page("")
        first = self.launch_test_host("--url", self.service.url("/page.html"))
        first_window = int(first.main_window(), 16)
        harness.wait_for(lambda: self.active() == first_window, 10, what="the first window's focus")

        second = self.launch_test_host("--url", self.service.url("/page.html"), "--focus", "no",
                                       "--background-color", "d02030")
        second_window = int(second.main_window(), 16)
        harness.wait_for(lambda: self.stacking()[-1:] == [second_window], 10,
                         what="the second window on top")
        self.assertEqual(self.active(), first_window)
        self.display.screenshot(hex(second_window), "window-without-focus.png")

        for app in (second, first):
            self.close_through_window_manager(app.main_window())
            self.assert_quiet_exit(app)
