"""Starts without a session bus. Where the bus's launcher (dbus-launch) is not installed, no process
of the application's tree tries to run it on the way to the page (each try forked the whole
process); where it is installed, the toolkit and the engine still ask it, as they always did."""

import os
import shutil
import subprocess
import unittest

import harness
import pages

LAUNCHER = "dbus-launch"
# Where libdbus looks for the launcher before it searches PATH.
LAUNCHER_BUILT_PLACE = "/usr/bin/dbus-launch"


def launcher_installed(path):
    return shutil.which(LAUNCHER, path=path) is not None or os.access(LAUNCHER_BUILT_PLACE,
                                                                       os.X_OK)


class WithoutASessionBus(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.service.pages["/page.html"] = pages.LOAD_REPORT
        self.args = ("--url", self.service.url("/page.html"))

    def show_page_and_close(self, app, pid):
        self.assertEqual(self.service.report()["page"], "loaded")
        window = harness.wait_for(lambda: self.display.windows_of(pid), 20,
                                  what="the application's window")[0][0]
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_without_the_launcher_nothing_tries_to_run_it(self):
        if launcher_installed(os.environ.get("PATH")):
            self.skipTest(f"{LAUNCHER} is installed here")
        if not shutil.which("strace"):
            self.skipTest("strace is missing: scripts/install-deps.sh --tests")
        if subprocess.run(["strace", "-qq", "-e", "trace=none", "true"],
                          capture_output=True).returncode != 0:
            self.skipTest("strace may not trace here")
        trace = os.path.join(self.folder("kelto-bus-trace-"), "exec.log")
        # Every program start of the tree, tried or done, with its path.
        app = self.launch("strace", ("-f", "-qq", "-e", "trace=execve", "-e", "signal=none",
                                     "-o", trace, harness.TEST_HOST, *self.args))
        host = harness.wait_for(lambda: app.child_pids("kelto_test_host"), 20,
                                what="the test host under strace")[0]
        self.show_page_and_close(app, host)
        with open(trace) as log:
            starts = [line for line in log if "execve(" in line]
        self.assertTrue(any("WebKitWebProcess" in line for line in starts), starts)
        self.assertEqual([line for line in starts if LAUNCHER in line], [])

    def test_with_the_launcher_the_toolkit_still_asks_it(self):
        place = self.folder("kelto-bus-launcher-")
        runs = os.path.join(place, "runs.log")
        # Records each run and fails as a launcher does that finds no bus to start.
        launcher = os.path.join(place, LAUNCHER)
        with open(launcher, "w") as script:
            script.write(f'#!/bin/sh\necho "$@" >> {runs}\nexit 1\n')
        os.chmod(launcher, 0o755)
        path = place + os.pathsep + os.environ.get("PATH", "")
        app = self.launch_test_host(*self.args, extra_env={"PATH": path})
        self.show_page_and_close(app, app.pid)
        self.assertTrue(os.path.exists(runs), f"{LAUNCHER} never ran")
        with open(runs) as log:
            self.assertIn("--autolaunch", log.read())


if __name__ == "__main__":
    unittest.main()
