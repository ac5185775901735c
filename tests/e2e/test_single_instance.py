"""One instance per desktop session: a second start hands over to the running instance, which
raises reopen and brings its window to the front, and ends without a window and without touching
the user's data folders. Each test has a session bus of its own (dbus-run-session)."""

import os
import shutil
import time
import unittest

import harness

IDENTIFIER = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"


def data_folders(profile):
    """The web engine's folders of the application in a profile."""
    return [os.path.join(profile.env[name], IDENTIFIER)
            for name in ("XDG_DATA_HOME", "XDG_CACHE_HOME")]


class SingleInstance(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        if not shutil.which("dbus-run-session"):
            self.skipTest("dbus-run-session is missing: scripts/install-deps.sh --tests")
        self.bus = harness.SessionBus()
        self.addCleanup(self.bus.close)
        self.page_url = self.service.url("/page.html")
        self.service.pages["/page.html"] = (
            "<!doctype html><title>page</title><h1>Kelto</h1>"
            "<script>document.cookie = 'kept=1; max-age=86400; path=/';</script>")

    def reopens(self, app):
        return [line for line in app.stdout_lines() if line.startswith('{"reopen"')]

    def second_start(self, binary, args, profile=None):
        """Starts the application again on the same bus; returns its status and how long it
        ran, after checking that it showed no window."""
        started = time.monotonic()
        second = self.launch(binary, args, extra_env=self.bus.env, profile=profile)
        status = second.wait(30)
        elapsed = time.monotonic() - started
        self.assertEqual(self.display.windows_of(second.pid), [])
        self.assertEqual(second.stderr(), "")
        return status, elapsed

    def stacking_top(self):
        out = self.display.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return int(out.split("#", 1)[1].split(",")[-1].strip(), 16)

    def active_window(self):
        return int(self.display.run(["xdotool", "getactivewindow"], check=False).strip() or 0)

    def minimized(self, window):
        return "_NET_WM_STATE_HIDDEN" in self.display.run(["xprop", "-id", window,
                                                           "_NET_WM_STATE"])

    def test_a_second_start_hands_over_and_the_window_comes_to_the_front(self):
        instance = f"org.kelto.test.Run{os.getpid()}x{time.monotonic_ns()}"
        args = ("--url", self.page_url, "--instance-id", instance)
        first = self.launch_test_host(*args, extra_env=self.bus.env)
        window = first.main_window()
        self.display.wait_for_focus(window)
        time.sleep(1.0)  # let the first page settle its storage
        # Another window over ours, with the focus.
        cover_window = self.another_window("900x900+0+0", "the covering window")
        self.display.run(["xdotool", "windowactivate", "--sync", cover_window])
        harness.wait_for(lambda: self.stacking_top() == int(cover_window), 10,
                         what="the cover on top")
        harness.wait_for(lambda: all(os.path.isdir(p) for p in data_folders(self.profile)), 10,
                         what="the first start's data folders")

        # A second start from a home of its own, so that anything it wrote would show (the
        # running instance keeps writing to its own folders meanwhile).
        other = harness.Profile()
        self.addCleanup(other.close)
        status, elapsed = self.second_start(harness.TEST_HOST, args, profile=other)
        self.assertEqual(status, 0)
        self.assertEqual([path for path in data_folders(other) if os.path.exists(path)], [])
        # And from the same home, as a user would start it again.
        status, elapsed_same = self.second_start(harness.TEST_HOST, args)
        self.assertEqual(status, 0)
        print(f"second start ran {elapsed:.2f}s and {elapsed_same:.2f}s", flush=True)

        harness.wait_for(lambda: len(self.reopens(first)) == 2, 10, what="two reopens")
        self.assertEqual(self.reopens(first), ['{"reopen":{"hasVisibleWindows":true}}'] * 2)
        self.assertEqual([w for w, _ in self.display.windows_of(first.pid)], [window])
        harness.wait_for(lambda: self.active_window() == int(window, 16), 10,
                         what="the window to take the focus")
        harness.wait_for(lambda: self.stacking_top() == int(window, 16), 10,
                         what="the window on top")
        self.display.screenshot(window, "single-instance-raised.png")

        with self.subTest("a minimised window stays minimised"):
            self.display.run(["xdotool", "windowminimize", "--sync", window])
            harness.wait_for(lambda: self.minimized(window), 10, what="the window minimised")
            status, _ = self.second_start(harness.TEST_HOST, args)
            self.assertEqual(status, 0)
            harness.wait_for(lambda: len(self.reopens(first)) == 3, 10, what="the third reopen")
            self.assertEqual(self.reopens(first)[-1], '{"reopen":{"hasVisibleWindows":false}}')
            time.sleep(1.0)  # a restore would have happened by now
            self.assertTrue(self.minimized(window))

        self.close_through_window_manager(window)
        self.assert_quiet_exit(first)

    def test_the_product_is_one_instance_per_session_and_alone_without_a_bus(self):
        first = self.launch(harness.DESKTOP, extra_env=self.bus.env)
        window = first.main_window()
        status, _ = self.second_start(harness.DESKTOP, ())
        self.assertEqual(status, 0)
        self.assertEqual([w for w, _ in self.display.windows_of(first.pid)], [window])

        # Without a bus there is no one to hand over to: each start runs on its own, quietly.
        other = harness.Profile()
        self.addCleanup(other.close)
        alone = self.launch(harness.DESKTOP, profile=other)
        alone_window = alone.main_window()
        self.assertNotEqual(alone_window, window)
        for app, shown in ((alone, alone_window), (first, window)):
            self.close_through_window_manager(shown)
            self.assert_quiet_exit(app)


if __name__ == "__main__":
    unittest.main()
