"""The product's window, as the user and the page see it."""

import os
import time

import harness
import pages

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "icons")


class ProductWindow(harness.EngineTestCase):

    def test_opens_one_centred_window_that_keeps_its_minimum_and_closes_cleanly(self):
        app = self.launch(harness.DESKTOP)
        window = app.main_window()
        # A task bar has a picture for the window as soon as it is listed; the larger ones may
        # come a moment later.
        listed = harness.window_icons(self.display, window)
        self.assertEqual([(icon_width, icon_height) for icon_width, icon_height, _ in listed][:3],
                         [(32, 32), (16, 16), (48, 48)])
        time.sleep(1.0)  # let the first layout settle before measuring
        windows = self.display.windows_of(app.pid)
        self.assertEqual([title for _, title in windows], ["Kelto"])
        # Shown focused (by the window manager, which may take a moment on a busy machine), and
        # classed under the application's identifier.
        self.display.wait_for_focus(window)
        identifier = ".".join(reversed(harness.SERVICE_HOST.split("."))) + ".desktop"
        self.assertIn(f'"{identifier}"', self.display.run(["xprop", "-id", window, "WM_CLASS"]))

        width, height, x, y = self.display.client_geometry(window)
        # The client area holds the menu bar above a web view of 460 x 780.
        bar = height - 780
        self.assertEqual(width, 460)
        self.assertTrue(10 < bar < 60, bar)
        screen_width, screen_height = self.display.size
        # The window system centres it; the frame adds a little on each side.
        self.assertLessEqual(abs(x + width / 2 - screen_width / 2), 10)
        self.assertLessEqual(abs(y + height / 2 - screen_height / 2), 60)
        # Its icon in the icon theme's sizes, so that a task bar or window switcher draws one
        # made for its size; the packaging icons are those pictures.
        sizes = [(32, 32), (16, 16), (48, 48), (128, 128), (256, 256)]
        icons = harness.window_icons_in_sizes(self.display, window, sizes)
        self.assertEqual([(icon_width, icon_height) for icon_width, icon_height, _ in icons],
                         sizes)
        committed = {32: "32x32.png", 128: "128x128.png", 256: "128x128@2x.png"}
        for edge, _, argb in icons:
            if edge in committed:
                self.assertEqual(argb, harness.png_argb(os.path.join(ICONS, committed[edge])),
                                 committed[edge])
        shot = self.display.screenshot(window, "product-window.png")
        self.assertGreater(os.path.getsize(shot), 0)

        opened = self.display.client_geometry(window)[:2]
        self.display.run(["xdotool", "windowsize", window, "100", "100"])
        harness.wait_for(lambda: self.display.client_geometry(window)[:2] != opened, 10,
                         what="the window manager to shrink the window")
        width, height, _, _ = self.display.client_geometry(window)
        self.assertGreaterEqual(width, 360)
        self.assertGreaterEqual(height - bar, 520)
        self.display.run(["xdotool", "windowsize", window, "1000", "900"])
        harness.wait_for(lambda: self.display.client_geometry(window)[:2] == (1000, 900), 5,
                         what="the window to grow without a maximum")

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app, timeout=5)
        self.assertEqual(self.display.windows_of(app.pid), [])

    def test_page_sees_the_content_size_and_the_user_agent(self):
        self.service.pages["/facts.html"] = pages.WINDOW_FACTS
        app = self.launch_test_host("--url", self.service.url("/facts.html"))
        facts = self.service.report()
        time.sleep(1.0)  # the report leaves before the first paint
        self.display.screenshot(app.main_window(), "test-page-window.png")
        self.assertEqual((facts["width"], facts["height"]), (460, 780))
        self.assertEqual(facts["userAgent"], harness.USER_AGENT)
        self.assertEqual(len(facts["userAgent"]), 101)
        self.close_through_window_manager(app.main_window())
        self.assert_quiet_exit(app)


if __name__ == "__main__":
    import unittest
    unittest.main()
