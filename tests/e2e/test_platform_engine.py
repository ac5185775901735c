"""The GTK platform's own tests that need the real engine and a display."""

import os
import subprocess

import harness


class PlatformEngine(harness.EngineTestCase):

    def test_platform_engine_tests_pass_under_the_display(self):
        binary = os.environ.get("KELTO_PLATFORM_ENGINE_TESTS", "")
        if not binary:
            self.skipTest("run through ctest, which names the binary")
        env = dict(self.display.env)
        env.update(self.profile.env)
        done = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=180)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
