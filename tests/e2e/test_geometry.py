"""One geometry: the sizes and positions a page can read from the host's commands, from the
window's resize and move events and from its own viewport describe the same window, checked
against the X server after the window manager has moved and resized the window, at scale 1 and
at scale 2."""

import json
import re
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


if __name__ == "__main__":
    unittest.main()
