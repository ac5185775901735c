"""Faults from outside, made real: a web process that keeps dying, a display that goes away,
terminating signals, and data folders that cannot be written. Every end of the process is status
0 through the loop or the fatal path (a report on standard error, status 101), and nothing the
user keeps is lost without a word."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

import harness
import pages

WEB_PROCESS = "WebKitWebProces"  # the kernel keeps 15 characters of a command name
RELOADS_PER_STREAK = 5

PAINTED = pages.page("""
addEventListener('DOMContentLoaded', () => {
  document.body.style.background = 'rgb(200, 30, 30)';
  document.body.innerHTML = '<h1 style="font: 28px sans-serif">Painted</h1>';
  report({page: 'painted'});
});
""")


def process_age(pid):
    """Seconds since the process started; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            started = int(stat.read().rsplit(")", 1)[1].split()[19])
        with open("/proc/uptime") as uptime:
            now = float(uptime.read().split()[0])
    except (OSError, IndexError, ValueError):
        return 0
    return now - started / os.sysconf("SC_CLK_TCK")


class Faults(harness.EngineTestCase):

    def tmpfs(self, size="1m", read_only=False):
        """A fresh tmpfs, unmounted after the test (after the applications it served)."""
        if os.geteuid() != 0:
            self.skipTest("mounting needs root")
        path = tempfile.mkdtemp(prefix="kelto-mount-")
        options = f"size={size}" + (",ro" if read_only else "")
        subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path], check=True)

        def unmount():
            if subprocess.run(["umount", path]).returncode != 0:
                subprocess.run(["umount", "-l", path], check=True)
            os.rmdir(path)
        self.addCleanup(unmount)
        return path

    def wait_for_new_web_process(self, app, old, timeout=10):
        return harness.wait_for(lambda: [p for p in app.child_pids(WEB_PROCESS) if p not in old],
                                timeout, interval=0.002, what="a new web process")

    def kill(self, pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def web_area_colour(self, window, name):
        """The web view's area below the menu bar, averaged, as (red, green, blue)."""
        path = self.display.screenshot(window, name)
        width, height = self.display.client_geometry(window)[:2]
        area = f"{width - 40}x{height - 200}+20+150"
        colour = self.display.run(["convert", path, "-crop", area, "-scale", "1x1!", "-format",
                                   "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:"])
        return tuple(int(part) for part in colour.split(","))

    def assert_painted(self, window, name):
        """The page's red shows, not the toolkit's grey of a view that was never painted."""
        def red():
            r, g, b = self.web_area_colour(window, name)
            return r > 150 and max(g, b) < 80
        harness.wait_for(red, 15, interval=0.5, what="the page's colour in the window")

    def test_a_web_process_that_keeps_dying_is_reloaded_at_once_a_few_times_then_left(self):
        # Nine kills 1.5 s apart, each of the newest web process once it has run for a moment (a
        # process killed in its launch ends the host, as the next test shows): every reload
        # comes at once, so its process has been running for most of the pause when it is killed,
        # and past the budget no process is started at all.
        self.service.pages["/crash.html"] = pages.LOAD_REPORT
        app = self.launch_test_host("--url", self.service.url("/crash.html"))
        self.assertEqual(self.service.report()["page"], "loaded")
        window = app.main_window()
        killed = []
        for _ in range(9):
            try:
                fresh = self.wait_for_new_web_process(app, killed, timeout=3)
            except AssertionError:
                fresh = []
            for pid in fresh:
                harness.wait_for(lambda: process_age(pid) >= 0.3, 5, what="a running process")
            self.kill(fresh)
            killed += fresh
            time.sleep(1.5)
        self.assertIsNone(app.process.poll(), app.stderr())
        reloads = 0
        while not self.service.reports.empty():
            reloads += self.service.reports.get()["page"] == "loaded"
        self.assertEqual(reloads, RELOADS_PER_STREAK)
        # Past the budget the view keeps the engine's page: no process is started for it.
        self.assertEqual(len(killed), RELOADS_PER_STREAK + 1)
        self.assertEqual(app.child_pids(WEB_PROCESS), [])
        self.display.screenshot(window, "crash-loop-left.png")
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_a_web_process_killed_in_its_launch_ends_the_host_through_the_fatal_path(self):
        # The engine cannot survive a helper that dies before it has told its process id; it
        # logs an error, and GLib would abort with SIGTRAP.
        self.service.pages["/crash.html"] = pages.LOAD_REPORT
        app = self.launch_test_host("--url", self.service.url("/crash.html"))
        self.assertEqual(self.service.report()["page"], "loaded")
        first = app.child_pids(WEB_PROCESS)
        self.kill(first)
        self.kill(self.wait_for_new_web_process(app, first))
        try:
            status = app.wait(10)
        except subprocess.TimeoutExpired:
            # The kill came after the handshake: the replacement never showed a page, so no
            # other is started.
            time.sleep(2)
            self.assertEqual(len(app.child_pids(WEB_PROCESS)), 0)
            return
        self.assertEqual(status, 101, app.stderr())
        self.assertRegex(app.stderr(), r"fatal error in thread 'main' at platform/gtk/\S+:\d+:\d+:\n"
                         r"a library ended the program on an error: readPIDFromPeer")

    def test_termination_signals_end_the_application_as_quit_does(self):
        self.service.pages["/set.html"] = pages.SET_STORAGE
        self.service.pages["/get.html"] = pages.READ_STORAGE
        for name in ("SIGTERM", "SIGINT", "SIGHUP"):
            with self.subTest(name):
                profile = harness.Profile()
                self.addCleanup(profile.close)
                first = self.launch_test_host("--url", self.service.url("/set.html"),
                                              profile=profile)
                written = self.service.report()
                self.assertEqual(written, {"cookie": "kelto_session=abc123",
                                           "stored": "stored value"})
                os.kill(first.pid, getattr(signal, name))
                self.assert_quiet_exit(first)
                second = self.launch_test_host("--url", self.service.url("/get.html"),
                                               profile=profile)
                self.assertEqual(self.service.report(), written)
                os.kill(second.pid, signal.SIGTERM)
                self.assert_quiet_exit(second)

    def test_folders_that_cannot_be_written_are_named_and_the_page_still_shows(self):
        self.service.pages["/painted.html"] = PAINTED
        read_only = self.tmpfs(read_only=True)
        identifier = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
        cases = {
            "read-only folders": {"XDG_DATA_HOME": os.path.join(read_only, "share"),
                                  "XDG_CACHE_HOME": os.path.join(read_only, "cache")},
            "a home that does not exist": {"HOME": os.path.join(read_only, "gone", "home")},
        }
        for case, env in cases.items():
            with self.subTest(case):
                profile = harness.Profile()
                self.addCleanup(profile.close)
                profile.env.update(env)
                if "HOME" in env:
                    for name in ("XDG_DATA_HOME", "XDG_CACHE_HOME"):
                        profile.env.pop(name)
                app = self.launch_test_host("--url", self.service.url("/painted.html"),
                                            profile=profile)
                self.assertEqual(self.service.report(), {"page": "painted"})
                window = app.main_window()
                self.assert_painted(window, f"unwritable-{case.replace(' ', '-')}.png")
                data = env.get("XDG_DATA_HOME", os.path.join(env.get("HOME", ""),
                                                             ".local", "share"))
                cache = env.get("XDG_CACHE_HOME", os.path.join(env.get("HOME", ""), ".cache"))
                lines = app.stderr().splitlines()
                for kind, folder in (("data", data), ("cache", cache)):
                    self.assertIn(f"Kelto desktop cannot write to its {kind} folder "
                                  f"{os.path.join(folder, identifier)} (Read-only file system)",
                                  "\n".join(lines))
                self.close_through_window_manager(window)
                self.assertEqual(app.wait(10), 0)

    def test_a_full_cache_disk_still_paints_the_page(self):
        self.service.pages["/painted.html"] = PAINTED
        cache = self.tmpfs(size="1m")
        try:
            with open(os.path.join(cache, "filler"), "wb") as filler:
                while True:
                    filler.write(b"\0" * 65536)
                    filler.flush()
        except OSError:
            pass
        app = self.launch_test_host("--url", self.service.url("/painted.html"),
                                    extra_env={"XDG_CACHE_HOME": cache})
        self.assertEqual(self.service.report(), {"page": "painted"})
        self.assert_painted(app.main_window(), "full-cache.png")
        self.assertIn("Kelto desktop cannot write to its cache folder", app.stderr())
        self.assertIn("(No space left on device)", app.stderr())
        self.assertIsNone(app.process.poll())


class LostDisplay(unittest.TestCase):
    """Each test brings up a display of its own, and takes it away."""

    def setUp(self):
        if not harness.DESKTOP or not harness.TEST_HOST:
            raise unittest.SkipTest("run through ctest, which names the binaries")
        self.profile = harness.Profile()
        self.addCleanup(self.profile.close)
        self.service = harness.ServiceStandIn({"/loaded.html": pages.LOAD_REPORT})
        self.addCleanup(self.service.close)

    def assert_lost_display_is_fatal(self, display, server):
        self.addCleanup(display.close)
        app = harness.App(display, self.profile, harness.TEST_HOST,
                          ["--url", self.service.url("/loaded.html")])
        self.addCleanup(app.stop)
        self.assertEqual(self.service.report()["page"], "loaded")
        app.main_window()
        server.kill()
        server.wait(10)
        self.assertEqual(app.wait(10), 101)
        self.assertRegex(app.stderr(), r"fatal error in thread 'main' at platform/gtk/\S+:\d+:\d+:"
                         r"\nthe connection to the display was lost \(.+\)\n")

    def test_x11(self):
        display = harness.Display()
        self.assert_lost_display_is_fatal(display, display.xvfb)

    def test_wayland(self):
        display = harness.WaylandDisplay()
        self.assert_lost_display_is_fatal(display, display.sway)


if __name__ == "__main__":
    unittest.main()
