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
// What the page's very first script sees.
const darkAtFirst = query.matches;
const theme = () => I.invoke('plugin:window|theme');
query.addEventListener('change', async (e) => report({kind: 'media', dark: e.matches,
                                                      theme: await theme()}));
I.invoke('plugin:event|listen', {
  event: 'shell://theme-changed', target: {kind: 'Window', label: 'main'},
  handler: I.transformCallback((e) => report({kind: 'event', payload: e.payload})),
}).then(async () => report({kind: 'start', darkAtFirst, dark: query.matches,
                             theme: await theme()}));
</script><body style="margin: 0; height: 100vh; background: Canvas; color: CanvasText;
                      color-scheme: light dark"><h1>Style</h1>""")


class DesktopStyle(harness.EngineTestCase):

    whole_screen = "root"

    def setUp(self):
        super().setUp()
        self.session = desktop_session.session_for(self)
        # Reports of another kind than the one waited for.
        self.unexpected = []
        self.assets = self.folder("kelto-style-", {"style.html": STYLE_PAGE})

    def start(self, *args):
        app = self.launch_test_host(
            "--url", f"shell://localhost/style.html?port={self.service.port}",
            "--assets", self.assets, *args, extra_env=self.session.env)
        window = app.main_window()
        start = self.next_report("start")
        return app, window, start

    def next_report(self, kind, timeout=30):
        return self.service.report_of_kind(kind, timeout, passed_over=self.unexpected)

    def brightness(self, window, name):
        """The mean brightness (0 black to 1 white) of the window's menu bar and of its page, as
        the screen shows them."""
        width, height, x, y = self.display.client_geometry(window)
        path = self.display.screenshot(
            self.whole_screen, f"{self.display_type.__name__.lower()}-{name}")

        def mean(crop):
            return float(subprocess.run(
                ["convert", path, "-crop", crop, "-colorspace", "Gray", "-format", "%[fx:mean]",
                 "info:"], capture_output=True, text=True, check=True).stdout)
        return mean(f"{width}x20+{x}+{y + 2}"), mean(f"{width - 20}x100+{x}+{y + 100}")

    def wait_for_style(self, window, name, dark):
        def shown():
            menu_bar, page = self.brightness(window, name)
            return (menu_bar < 0.4 and page < 0.4) if dark else (menu_bar > 0.7 and page > 0.7)
        harness.wait_for(shown, 10, interval=0.2, what=f"{name}: the window's menu bar and page")

    def switch(self, value, scheme):
        self.session.set_color_scheme(value)
        self.session.wait_for_portal(scheme)

    def test_dark_at_start_then_live_switches_reach_page_theme_event_and_menu_bar(self):
        # The desktop has its style set and its portal running before the application starts.
        self.switch("prefer-dark", 1)
        app, window, start = self.start()
        self.assertEqual((start["darkAtFirst"], start["dark"], start["theme"]),
                         (True, True, "dark"))
        self.wait_for_style(window, "style-dark-at-start.png", dark=True)

        self.switch("prefer-light", 2)
        self.assertEqual(self.next_report("event")["payload"], "light")
        media = self.next_report("media")
        self.assertEqual((media["dark"], media["theme"]), (False, "light"))
        self.wait_for_style(window, "style-light.png", dark=False)

        # No preference: the toolkit's own style, light here, which is no change at all; the
        # next real change is the next event and the next media change.
        self.switch("default", 0)
        self.switch("prefer-dark", 1)
        self.assertEqual(self.next_report("event")["payload"], "dark")
        media = self.next_report("media")
        self.assertEqual((media["dark"], media["theme"]), (True, "dark"))
        self.assertEqual(self.unexpected, [])
        self.wait_for_style(window, "style-dark.png", dark=True)

    def prefer_dark_in_the_toolkits_own_settings(self):
        harness.write_files(self.profile.env["XDG_CONFIG_HOME"], {
            "gtk-3.0/settings.ini": "[Settings]\ngtk-application-prefer-dark-theme=1\n"})

    def test_no_preference_is_the_toolkits_own_style(self):
        self.prefer_dark_in_the_toolkits_own_settings()
        self.switch("default", 0)
        app, window, start = self.start()
        self.assertEqual((start["dark"], start["theme"]), (True, "dark"))
        self.switch("prefer-light", 2)
        self.assertEqual(self.next_report("event")["payload"], "light")
        self.assertEqual(self.next_report("media")["dark"], False)
        self.switch("default", 0)
        self.assertEqual(self.next_report("event")["payload"], "dark")
        self.assertEqual(self.next_report("media")["dark"], True)

    def test_without_a_portal_the_toolkits_own_settings_stand(self):
        self.session.close()
        self.session = desktop_session.session_for(self, services=False)
        self.prefer_dark_in_the_toolkits_own_settings()
        app, window, start = self.start()
        self.assertEqual((start["dark"], start["theme"]), (True, "dark"))
        self.close_through_window_manager(window)
        self.assertEqual(app.wait(10), 0)

    def test_a_late_answer_is_followed_when_it_comes(self):
        self.session.close()
        self.session = desktop_session.session_for(self, services=False)
        portal = subprocess.Popen(
            [desktop_session.SYSTEM_PYTHON, os.path.join(desktop_session.HERE, "slow_portal.py"),
             "4", "1"], env=self.session.tool_env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(harness.end_processes, portal)
        self.addCleanup(portal.stdout.close)
        self.assertEqual(portal.stdout.readline().strip(), "ready")
        # The window does not wait that long: it opens in the toolkit's style, and follows the
        # desktop once the portal has answered.
        app, window, start = self.start()
        self.assertEqual((start["dark"], start["theme"]), (False, "light"))
        self.assertEqual(self.next_report("event")["payload"], "dark")
        media = self.next_report("media")
        self.assertEqual((media["dark"], media["theme"]), (True, "dark"))
        self.wait_for_style(window, "style-late-answer.png", dark=True)

    def test_a_forced_theme_wins_over_the_desktop(self):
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
        self.wait_for_style(window, "style-forced-light.png", dark=False)
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)


class DesktopStyleOnWayland(DesktopStyle):
    """The same on Wayland, where GTK takes its settings another way."""

    display_type = harness.WaylandDisplay
    whole_screen = None

    # The rest is the toolkit's business alike on both.
    test_no_preference_is_the_toolkits_own_style = None
    test_without_a_portal_the_toolkits_own_settings_stand = None
    test_a_forced_theme_wins_over_the_desktop = None
    test_a_late_answer_is_followed_when_it_comes = None
