"""One geometry: the sizes and positions a page can read from the host's commands, from the
window's resize and move events and from its own viewport describe the same window, checked
against the X server after the window manager has moved and resized the window, at scale 1 and
at scale 2."""

import json
import re
import time
import unittest

import command_pages
import harness

# Listens for the window's own resize and move events, keeping the last payload of each; on
# snapshot() reports them with the geometry commands' answers and the page's viewport.
GEOMETRY_PAGE = command_pages.COMMANDS_PAGE + """<script>
const last = {resize: null, move: null};
const listening = Promise.all(['resize', 'move'].map((name) => I.invoke('plugin:event|listen', {
  event: 'shell://' + name, target: {kind: 'Window', label: 'main'},
  handler: I.transformCallback((e) => { last[name] = e.payload; }),
})));
window.snapshot = async () => {
  next += 1;
  await listening;
  const ask = (command) => I.invoke(command, {});
  await report({
    scale: await ask('plugin:window|scale_factor'),
    innerSize: await ask('plugin:window|inner_size'),
    innerPosition: await ask('plugin:window|inner_position'),
    outerPosition: await ask('plugin:window|outer_position'),
    outerSize: await ask('plugin:window|outer_size'),
    webviewSize: await ask('plugin:webview|webview_size'),
    viewport: {width: innerWidth, height: innerHeight},
    resize: last.resize,
    move: last.move,
  });
  load();
};
</script>"""

MIN_SIZE = (360, 520)


class OneGeometry(harness.EngineTestCase):

    # Room for the window at twice its size.
    display_size = (2400, 1800)

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-geometry-", {"geometry.html": GEOMETRY_PAGE})
        self.snapshots = 0

    def snapshot(self):
        self.service.pages[f"/batch/{self.snapshots}.js"] = ("snapshot();",
                                                             "application/javascript")
        self.snapshots += 1
        return self.service.report(timeout=60)

    def x_geometry(self, window):
        """The client area (x, y, width, height) and the frame's top-left, in X pixels."""
        width, height, x, y = self.display.client_geometry(window)
        out = self.display.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        left, _right, top, _bottom = (int(v) for v in re.findall(r"\d+", out.split("=", 1)[1]))
        return (x, y, width, height), (x - left, y - top)

    def disagreements(self, shot, window, scale, heard):
        """Every pair that should agree and does not, as text; empty when all agree. The web
        view spans the client area's width and reaches its bottom; whatever is above it (the
        menu bar) belongs to the window, not to the content area. X works in physical pixels
        and GTK in whole units of the scale, so against X a position may be off by less than
        one unit."""
        (x, y, width, height), frame = self.x_geometry(window)
        size = (shot["innerSize"]["width"], shot["innerSize"]["height"])
        viewport = (round(shot["viewport"]["width"] * scale),
                    round(shot["viewport"]["height"] * scale))
        outer = (shot["outerPosition"]["x"], shot["outerPosition"]["y"])
        inner = (shot["innerPosition"]["x"], shot["innerPosition"]["y"])
        resize = shot["resize"] and (shot["resize"]["width"], shot["resize"]["height"])
        move = shot["move"] and (shot["move"]["x"], shot["move"]["y"])
        pairs = [
            ("scale_factor", shot["scale"], "the display's scale", scale),
            ("inner_size", size, "webview_size",
             (shot["webviewSize"]["width"], shot["webviewSize"]["height"])),
            ("inner_size", size, "the viewport times the scale", viewport),
            ("inner_size width", size[0], "the client area's width", width),
        ]
        # An event is compared once the window has done what raises it: those of the opening
        # may come before the page listens.
        if "resize" in heard:
            pairs.append(("inner_size", size, "the last shell://resize", resize))
        if "move" in heard:
            pairs.append(("the last shell://move", move, "outer_position", outer))
        near = [
            ("inner_position", inner, "the web view's top-left on screen",
             (x, y + height - size[1])),
            ("outer_position", outer, "the frame's top-left", frame),
        ]
        wrong = [f"{a}={va} but {b}={vb}" for a, va, b, vb in pairs if va != vb]
        wrong += [f"{a}={va} but {b}={vb}" for a, va, b, vb in near
                  if any(abs(p - q) >= scale for p, q in zip(va, vb))]
        return wrong

    def settle_and_check(self, window, scale, what, heard):
        """Waits until the window manager's work has reached the page, then every pair
        agrees."""
        seen = []

        def agreed():
            shot = self.snapshot()
            seen.append((shot, self.disagreements(shot, window, scale, heard)))
            return not seen[-1][1]

        try:
            harness.wait_for(agreed, 20, interval=0.2, what=what)
        except AssertionError:
            shot, wrong = seen[-1]
            self.fail(f"{what}: {wrong}\n{json.dumps(shot)}")
        return seen[-1][0]

    def check_at_scale(self, scale):
        app = self.launch_test_host(
            "--url", f"shell://localhost/geometry.html?port={self.service.port}",
            "--assets", self.assets, extra_env={"GDK_SCALE": str(scale)})
        window = app.main_window()
        first = self.settle_and_check(window, scale, "the window as it opened", set())
        self.assertEqual(first["viewport"], {"width": 460, "height": 780})
        self.assertEqual(first["innerSize"], {"width": 460 * scale, "height": 780 * scale})

        steps = [("move", "200", "100"), ("size", "800", "1000"), ("move", "340", "260"),
                 ("size", "100", "100"), ("move", "60", "40")]
        heard = set()
        for kind, a, b in steps:
            with self.subTest(step=f"{kind} {a} {b}", scale=scale):
                before = self.x_geometry(window)
                self.display.run(["xdotool", "window" + kind, window, a, b])
                harness.wait_for(lambda: self.x_geometry(window) != before, 10,
                                 what=f"the window manager to {kind} the window")
                heard.add("move" if kind == "move" else "resize")
                shot = self.settle_and_check(window, scale, f"after window{kind} {a} {b}",
                                             heard)
                if (a, b) == ("100", "100"):
                    # The minimum is the content area's: the menu bar comes on top of it.
                    self.assertEqual((shot["viewport"]["width"], shot["viewport"]["height"]),
                                     MIN_SIZE)

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_sizes_and_positions_agree_at_scale_1(self):
        self.check_at_scale(1)

    def test_sizes_and_positions_agree_at_scale_2(self):
        self.check_at_scale(2)


class OpensWithinTheWorkArea:
    """At a scale of 2 the window's 460 x 780 points need 920 x 1560 pixels and more: on a
    screen too small for that it opens as large as the screen's work area (openbox reserves
    none of it here) allows, frame and menu bar included. Its minimum gives way only where the
    work area cannot hold it."""

    scale = 2

    def frame(self, window):
        """The frame's rectangle (x, y, width, height) and the client area's, in X pixels."""
        width, height, x, y = self.display.client_geometry(window)
        out = self.display.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        if "=" not in out:
            return None, (x, y, width, height)
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", out.split("=", 1)[1]))
        return (x - left, y - top, width + left + right, height + top + bottom), (x, y, width,
                                                                                   height)

    def viewport(self):
        self.service.pages[f"/batch/{self.snapshots}.js"] = ("snapshot();",
                                                             "application/javascript")
        self.snapshots += 1
        shot = self.service.report(timeout=60)
        return shot["viewport"]["width"], shot["viewport"]["height"]

    def check_opening(self):
        self.snapshots = 0
        assets = self.folder("kelto-geometry-", {"geometry.html": GEOMETRY_PAGE})
        app = self.launch_test_host(
            "--url", f"shell://localhost/geometry.html?port={self.service.port}",
            "--assets", assets, extra_env={"GDK_SCALE": str(self.scale)})
        window = app.main_window()
        screen_width, screen_height = self.display.size

        def inside(frame):
            x, y, width, height = frame
            return x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height

        seen = []

        def settled():
            # The frame is fitted once the window manager has framed the window: it may be
            # seen a moment before that.
            frame, client = self.frame(window)
            viewport = self.viewport()
            bar = client[3] - viewport[1] * self.scale
            seen.append((frame, client, viewport))
            return frame and inside(frame) and 0 < bar < 60 * self.scale and seen[-1]
        try:
            frame, client, viewport = harness.wait_for(settled, 20, interval=0.2,
                                                       what="the framed window inside the screen")
        except AssertionError:
            self.fail(f"the window does not fit {self.display.size}: {seen[-1:]}")
        # And it stays so.
        time.sleep(0.5)
        self.assertEqual(self.frame(window), (frame, client))
        x, y, width, height = frame
        # No smaller than the work area needs, and as wide as the page asked for.
        self.assertLess(screen_height - height, 2 * self.scale, frame)
        self.assertEqual(viewport[0], 460)

        self.display.run(["xdotool", "windowsize", window, "100", "100"])
        harness.wait_for(lambda: self.display.client_geometry(window)[:2] != client[2:], 10,
                         what="the window manager to shrink the window")
        smallest = harness.wait_for(
            lambda: (lambda seen: seen if seen[0] == 360 else None)(self.viewport()), 20,
            interval=0.2, what="the smallest window")
        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)
        return viewport, smallest


class ShrinksBelowItsMinimumOnAShortScreen(OpensWithinTheWorkArea, harness.EngineTestCase):

    display_size = (1280, 1024)

    def test_the_window_fits_a_screen_shorter_than_its_minimum(self):
        opened, smallest = self.check_opening()
        # 520 points of page need 1040 of the 1024 pixels, before the menu bar and frame: the
        # minimum is what fits.
        self.assertLess(opened[1], MIN_SIZE[1])
        self.assertEqual(smallest, (MIN_SIZE[0], opened[1]))


class ShrinksToItsScreenKeepingItsMinimum(OpensWithinTheWorkArea, harness.EngineTestCase):

    display_size = (1280, 1400)

    def test_the_window_fits_a_screen_that_holds_its_minimum(self):
        opened, smallest = self.check_opening()
        self.assertTrue(MIN_SIZE[1] < opened[1] < 780, opened)
        self.assertEqual(smallest, MIN_SIZE)


if __name__ == "__main__":
    unittest.main()
