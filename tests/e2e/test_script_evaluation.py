"""Scripts the host evaluates in a page, and how their ends are reported back to the host."""

import harness
import pages


class ScriptEvaluation(harness.EngineTestCase):

    def test_each_script_reports_success_or_the_engine_error(self):
        self.service.pages["/page.html"] = pages.page("")
        cases = [
            # (script, expected result)
            ("1 + 1", "ok"),
            ("document.title = 'evaluated'", "ok"),
            ("(() => { throw new Error('delivery failed'); })()", "error .*delivery failed"),
            ("undefinedFunction()", "error .*undefinedFunction"),
            ("this is not script", "error .+"),
            # Values the engine cannot hand back still count as a script that ran.
            ("document.body", "ok"),
            ("(function () {})", "ok"),
        ]
        args = ["--url", self.service.url("/page.html")]
        for script, _ in cases:
            args += ["--evaluate", script]
        app = self.launch_test_host(*args)

        def results():
            lines = [line for line in app.stdout_lines() if line.startswith("script ")]
            return lines if len(lines) == len(cases) else None

        lines = harness.wait_for(results, 30, what="every script's result")
        by_index = {}
        for line in lines:
            _, index, result = line.split(" ", 2)
            by_index[int(index)] = result
        for index, (script, expected) in enumerate(cases):
            with self.subTest(script=script):
                self.assertRegex(by_index[index], "^" + expected + "$")
        self.close_through_window_manager(app.main_window())
        self.assert_quiet_exit(app)
