"""The desktop's light or dark style, as the desktop portal publishes it, with the real services
on a private bus: dark at start, a live switch reaches the page's prefers-color-scheme and its
listener, `plugin:window|theme`, the theme-changed event (once per real change) and the menu bar;
a forced theme wins over the desktop."""

import os
import queue
import subprocess
import time

import desktop_session
import harness
import pages

STYLE_PAGE = ("<!doctype html><meta charset=utf-8><title>style</title><script>"
              + pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
const query = matchMedia('(prefers-color-scheme: dark)');
const theme = () => I.invoke('plugin:window|theme');
query.addEventListener('change', async (e) => report({kind: 'media', dark: e.matches,
                                                      theme: await theme()}));
I.invoke('plugin:event|listen', {
  event: 'shell://theme-changed', target: {kind: 'Window', label: 'main'},
  handler: I.transformCallback((e) => report({kind: 'event', payload: e.payload})),
}).then(async () => report({kind: 'start', dark: query.matches, theme: await theme()}));
</script><body style="margin: 0; height: 100vh; background: Canvas; color: CanvasText;
                      color-scheme: light dark"><h1>Style</h1>""")


class DesktopStyle(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        missing = desktop_session.missing_tools()
        if missing:
            self.skipTest(f"missing {missing}: scripts/install-deps.sh --tests")
        self.session = desktop_session.DesktopSession(self.display, self.profile)
        self.addCleanup(self.session.close)
        self.assets = self.folder("kelto-style-", {"style.html": STYLE_PAGE})

    def start(self, *args):
        app = self.launch_test_host(
            "--url", f"shell://localhost/style.html?port={self.service.port}",
            "--assets", self.assets, *args, extra_env=self.session.env)
        window = app.main_window()
        start = self.next_report("start")
        return app, window, start

    def next_report(self, kind, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            got = self.service.report(max(0.1, deadline - time.monotonic()))
            if got["kind"] == kind:
                return got
            self.unexpected.append(got)

    def menu_bar_brightness(self, window, name):
        """The mean brightness (0 black to 1 white) of the window's menu bar, from a screenshot."""
        path = self.display.screenshot(window, name)
        out = subprocess.run(["convert", path, "-crop", "100%x20+0+2", "-colorspace", "Gray",
                              "-format", "%[fx:mean]", "info:"],
                             capture_output=True, text=True, check=True).stdout
        return float(out)

    def switch(self, value, scheme):
        self.session.set_color_scheme(value)
        self.session.wait_for_portal(scheme)

    def test_dark_at_start_then_live_switches_reach_page_theme_event_and_menu_bar(self):
        self.unexpected = []
        # The desktop has its style set and its portal running before the application starts.
        self.switch("prefer-dark", 1)
        app, window, start = self.start()
        self.assertEqual((start["dark"], start["theme"]), (True, "dark"))
        self.assertLess(self.menu_bar_brightness(window, "style-dark-at-start.png"), 0.4)

        self.switch("prefer-light", 2)
        self.assertEqual(self.next_report("event")["payload"], "light")
        media = self.next_report("media")
        self.assertEqual((media["dark"], media["theme"]), (False, "light"))
        harness.wait_for(lambda: self.menu_bar_brightness(window, "style-light.png") > 0.7, 10,
                         what="a light menu bar")

        # No preference: the toolkit's own style, light here, which is no change at all; the
        # next real change is the next event and the next media change.
        self.switch("default", 0)
        self.switch("prefer-dark", 1)
        self.assertEqual(self.next_report("event")["payload"], "dark")
        media = self.next_report("media")
        self.assertEqual((media["dark"], media["theme"]), (True, "dark"))
        self.assertEqual(self.unexpected, [])
        harness.wait_for(lambda: self.menu_bar_brightness(window, "style-dark.png") < 0.4, 10,
                         what="a dark menu bar")

    def test_a_forced_theme_wins_over_the_desktop(self):
        self.unexpected = []
        self.switch("prefer-dark", 1)
        app, window, start = self.start("--theme", "light")
        self.assertEqual((start["dark"], start["theme"]), (False, "light"))
        self.switch("prefer-light", 2)
        self.switch("prefer-dark", 1)
        # Long enough for a switch to have reached the page had it been followed.
        time.sleep(2)
        while True:
            try:
                self.unexpected.append(self.service.reports.get_nowait())
            except queue.Empty:
                break
        self.assertEqual(self.unexpected, [])
        self.assertGreater(self.menu_bar_brightness(window, "style-forced-light.png"), 0.7)
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)
