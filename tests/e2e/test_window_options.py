"""Window entry settings that reach the native window and its web view: "focus",
"backgroundColor" and "backgroundThrottling"."""

import time

import harness
import pages

# Counts its timer's runs (every 20 ms); reports when it is hidden, then, once shown again, how
# many runs came while it was hidden.
HIDDEN_PACE = pages.page("""
let ticks = 0;
setInterval(() => { ticks++; }, 20);
let hidden = null;
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    hidden = {at: performance.now(), ticks};
    report('hidden');
  } else if (hidden) {
    report({seconds: (performance.now() - hidden.at) / 1000, ticks: ticks - hidden.ticks});
    hidden = null;
  }
});
addEventListener('load', () => report('shown'));
""")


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

    def test_a_minimised_page_is_slowed_unless_background_throttling_is_disabled(self):
        self.service.pages["/pace.html"] = HIDDEN_PACE
        # The engine's default runs a hidden page's timers about once a second (a few times in
        # the first seconds); it has no way to suspend a page, so "suspend" gets the same.
        cases = [((), True), (("disabled",), False), (("throttle",), True), (("suspend",), True)]
        for policy, slowed in cases:
            with self.subTest(policy=policy):
                args = ["--url", self.service.url("/pace.html")]
                for value in policy:
                    args += ["--background-throttling", value]
                app = self.launch_test_host(*args)
                window = app.main_window()
                self.display.wait_for_focus(window)
                self.assertEqual(self.service.report(), "shown")
                self.display.run(["xdotool", "windowminimize", "--sync", window])
                self.assertEqual(self.service.report(), "hidden")
                time.sleep(2.5)
                self.display.run(["xdotool", "windowactivate", "--sync", window])
                pace = self.service.report()
                seconds = pace["seconds"]
                self.assertGreater(seconds, 2.0, pace)
                # 50 runs a second at the page's own pace.
                if slowed:
                    self.assertLess(pace["ticks"], 10 * seconds, pace)
                else:
                    self.assertGreater(pace["ticks"], 25 * seconds, pace)
                self.close_through_window_manager(window)
                self.assert_quiet_exit(app)
