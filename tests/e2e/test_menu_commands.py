"""Menus made by a local page in the real window: installed as the window's menu bar, popped up,
clicked with the pointer, kept across a reload, released in bulk; and refused to the remote
page. One host process serves every step."""

import json
import os
import re
import time

import harness
import menu_pages


class MenuCommands(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-menus-", {"menu.html": menu_pages.MENU_PAGE})
        self.service.pages["/remote.html"] = menu_pages.REMOTE_PAGE
        self.steps = 0
        self.early = []

    def next_report(self, wanted, timeout=30):
        """The next report with the key `wanted`; others wait for their turn."""
        for index, report in enumerate(self.early):
            if wanted in report:
                return self.early.pop(index)[wanted] if wanted == "step" else self.early.pop(index)
        deadline = time.monotonic() + timeout
        while True:
            report = self.service.report(timeout=max(0.1, deadline - time.monotonic()))
            if wanted in report:
                return report[wanted] if wanted == "step" else report
            self.early.append(report)

    def step(self, body, timeout=30):
        """Runs the async function body `body` in the page and answers its value."""
        script = "step(async () => {" + body + "});"
        self.service.pages[f"/step/{self.steps}.js"] = (script, "application/javascript")
        self.steps += 1
        return self.next_report("step", timeout)

    def leave(self, navigation):
        """Reports, then runs `navigation`: a document that is going away may drop its fetches."""
        script = "advance(); report({step: 'leaving'}).then(() => { " + navigation + "; });"
        self.service.pages[f"/step/{self.steps}.js"] = (script, "application/javascript")
        self.steps += 1
        self.assertEqual(self.next_report("step"), "leaving")

    def ok(self, command, args):
        answer = self.step(f"return call({json.dumps(command)}, {json.dumps(args)});")
        self.assertIn("ok", answer, f"{command}: {answer}")
        return answer["ok"]

    def click(self, x, y):
        self.display.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def menu_windows(self, exclude=()):
        """Open menus: mapped override-redirect top-level windows, as (id, x, y, width, height)."""
        tree = self.display.run(["xwininfo", "-root", "-children"], check=False)
        found = []
        for window in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.MULTILINE):
            if window in exclude:
                continue
            info = self.display.run(["xwininfo", "-id", window], check=False)
            if "IsViewable" not in info or "Override Redirect State: yes" not in info:
                continue
            values = [int(re.search(rf"{key}:\s+(-?\d+)", info).group(1)) for key in
                      ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
            if values[2] > 20 and values[3] > 20:
                found.append((window, *values))
        return found

    def open_menu(self, rows, exclude=()):
        """The open menu (not one of `exclude`): its id, its centre x and the centre y of each of
        its `rows` rows."""
        menus = harness.wait_for(lambda: self.menu_windows(exclude), 10,
                                 what="a menu to open")
        menu, x, y, width, height = menus[0]
        # Adwaita pads a menu by 4 pixels at top and bottom; the rows share the rest.
        row = (height - 8) / rows
        return menu, x + width // 2, [round(y + 4 + row * (i + 0.5)) for i in range(rows)]

    def open_bar_menu(self, left, top):
        """Opens the bar's first menu (Actions) with the pointer, once no menu is open."""
        harness.wait_for(lambda: not self.menu_windows(), 10,
                         what="the last menu to close")
        self.click(left + 30, top + 12)
        return self.open_menu(3)

    def bar_strip(self, window, name):
        path = self.display.screenshot(window, name)
        out = self.display.run(["convert", path, "-crop", "460x24+0+0", "-format", "%#", "info:"])
        return path, out.strip()

    def test_page_made_menus_in_the_real_window(self):
        app = self.launch_test_host(
            "--url", f"shell://localhost/menu.html?port={self.service.port}",
            "--assets", self.assets)
        window = app.main_window()
        self.display.wait_for_focus(window)
        left, top = self.display.client_geometry(window)[2:]
        self.assertEqual(self.step("return 'ready';"), "ready")

        with self.subTest("a page-made menu replaces the window's menu bar"):
            _, default_bar = self.bar_strip(window, "menu-commands-default-bar.png")
            made = self.step("""
              const menu = await call('plugin:menu|new', {kind: 'Menu', options: {items: [
                {text: 'Actions', items: [
                  {id: 'ping', text: 'Ping', handler: handler('ping')},
                  {id: 'dark', text: 'Dark', checked: false, handler: handler('dark')},
                  {id: 'silent', text: 'Silent'}]},
                {text: 'Tools', items: [{item: 'Copy'}]}]}});
              const installed = await call('plugin:menu|set_as_window_menu', {rid: menu.ok[0]});
              const dark = await call('plugin:menu|get', {rid: menu.ok[0], kind: 'Menu', id: 'dark'});
              const ping = await call('plugin:menu|get', {rid: menu.ok[0], kind: 'Menu', id: 'ping'});
              return {menu, installed, dark, ping};""")
            self.assertIsNone(made["installed"].get("ok", "failed"), made)
            menu_rid = made["menu"]["ok"][0]
            dark_rid, ping_rid = made["dark"]["ok"][0], made["ping"]["ok"][0]
            self.assertEqual(made["dark"]["ok"][1:], ["dark", "Check"])
            path, page_bar = harness.wait_for(
                lambda: (lambda shot: shot if shot[1] != default_bar else None)(
                    self.bar_strip(window, "menu-commands-page-bar.png")),
                10, what="the menu bar to change")
            self.assertNotEqual(page_bar, default_bar)

        with self.subTest("clicks reach the item's channel; a check item flips first"):
            _, x, rows = self.open_bar_menu(left, top)
            self.display.screenshot("root", "menu-commands-open.png")
            self.click(x, rows[0])
            self.assertEqual(self.next_report("click"),
                             {"click": "ping", "message": "ping", "index": 0})
            _, x, rows = self.open_bar_menu(left, top)
            self.click(x, rows[1])
            self.assertEqual(self.next_report("click")["message"], "dark")
            self.assertTrue(self.ok("plugin:menu|is_checked", {"rid": dark_rid}))
            # An item without a handler sends nothing: the next click report is Ping's again.
            _, x, rows = self.open_bar_menu(left, top)
            self.click(x, rows[2])
            _, x, rows = self.open_bar_menu(left, top)
            self.click(x, rows[0])
            self.assertEqual(self.next_report("click"),
                             {"click": "ping", "message": "ping", "index": 1})

        with self.subTest("a popup at a position in the web view"):
            self.assertIsNone(self.ok("plugin:menu|popup", {
                "rid": menu_rid, "kind": "Menu", "at": {"Logical": {"x": 120, "y": 300}}}))
            popup, x, rows = self.open_menu(2)
            self.display.screenshot("root", "menu-commands-popup.png")
            _, menu_x, menu_y, _, _ = self.menu_windows()[0]
            # Below the menu bar: the web view is the client area's lowest 780 points.
            view_top = top + self.display.client_geometry(window)[1] - 780
            self.assertLess(abs(menu_x - (left + 120)), 8)
            self.assertLess(abs(menu_y - (view_top + 300)), 8)
            # Into Actions, then Ping in the submenu that opens beside it.
            self.click(x, rows[0])
            _, x, rows = self.open_menu(3, exclude=(popup,))
            self.click(x, rows[0])
            self.assertEqual(self.next_report("click"),
                             {"click": "ping", "message": "ping", "index": 2})

        with self.subTest("a popup without a position opens at the pointer"):
            harness.wait_for(lambda: not self.menu_windows(), 10, what="the last menu to close")
            self.display.run(["xdotool", "mousemove", str(left + 300), str(top + 500)])
            self.assertIsNone(self.ok("plugin:menu|popup", {"rid": menu_rid, "kind": "Menu"}))
            _, menu_x, menu_y, _, _ = harness.wait_for(self.menu_windows, 10,
                                                       what="the popup to open")[0]
            self.assertLess(abs(menu_x - (left + 300)), 8)
            self.assertLess(abs(menu_y - (top + 500)), 8)
            self.display.run(["xdotool", "key", "Escape"])
            harness.wait_for(lambda: not self.menu_windows(), 10, what="the popup to close")

        with self.subTest("menus and their channels survive a reload"):
            self.leave("location.reload()")
            self.assertEqual(self.ok("plugin:menu|text", {"rid": ping_rid, "kind": "MenuItem"}),
                             "Ping")
            _, x, rows = self.open_bar_menu(left, top)
            self.click(x, rows[1])
            # The new document does not know the old callback: nothing reaches it, the check
            # item still flips.
            harness.wait_for(lambda: self.ok("plugin:menu|is_checked", {"rid": dark_rid})
                             is False, 10, what="the check item to flip back")

        with self.subTest("thousands of menus made and closed"):
            samples = [harness.status_kib(app.pid, "VmRSS")]
            for _ in range(3):
                done = self.step("""
                  let made;
                  for (let i = 0; i < 1000; i++) {
                    made = await I.invoke('plugin:menu|new', {kind: 'Submenu',
                      handler: handler('loop'),
                      options: {text: 'loop', items: [{text: 'a', handler: handler('loop')},
                                                     {item: 'Separator'}, {text: 'c', checked: true}]}});
                    await I.invoke('plugin:resources|close', {rid: made[0]});
                  }
                  return call('plugin:menu|text', {rid: made[0], kind: 'Submenu'});""",
                                 timeout=120)
                self.assertRegex(done.get("error", ""), r"^The resource id \d+ is invalid\.$")
                samples.append(harness.status_kib(app.pid, "VmRSS"))
            print(f"\nhost RSS (KiB) before and after each 1000 menus: {samples}")
            with open(os.path.join(harness.ARTIFACTS, "menu-commands-rss.json"), "w") as out:
                json.dump(samples, out)

        with self.subTest("menus nest only so deep; a deep menu is still searched"):
            # One level per call, as deep as the host lets it go; then a search for an id that
            # is nowhere, which walks every level.
            nested = self.step("""
              const top = await call('plugin:menu|new', {kind: 'Menu'});
              let parent = [top.ok[0], 'Menu'];
              let levels = 0;
              let refusal = null;
              for (let i = 0; i < 100000 && refusal === null; i++) {
                const next = await I.invoke('plugin:menu|new', {kind: 'Submenu',
                                                                options: {text: 'level'}});
                try {
                  await I.invoke('plugin:menu|append', {rid: parent[0], kind: parent[1],
                                                        items: [[next[0], 'Submenu']]});
                  parent = [next[0], 'Submenu'];
                  levels++;
                } catch (error) {
                  refusal = error;
                }
              }
              const found = await call('plugin:menu|get', {rid: top.ok[0], kind: 'Menu',
                                                           id: 'nowhere'});
              return {levels, refusal, found};""", timeout=300)
            self.assertEqual(nested, {
                "levels": 63, "found": {"ok": None},
                "refusal": "menu error: menus nest at most 64 deep; this would make 65"})

        with self.subTest("one image behind a hundred icon items"):
            before = harness.status_kib(app.pid, "VmRSS")
            made = self.step("""
              const side = 512;
              const rgba = new Array(side * side * 4);
              for (let i = 0; i < rgba.length; i += 4) {
                rgba[i] = 200; rgba[i + 1] = 40; rgba[i + 2] = 40; rgba[i + 3] = 255;
              }
              const image = await call('plugin:image|new', {rgba, width: side, height: side});
              const items = [];
              for (let i = 0; i < 100; i++) {
                items.push({id: 'picture' + i, text: 'Picture ' + i, icon: image.ok});
              }
              const menu = await call('plugin:menu|new', {kind: 'Menu', options: {items: [
                {text: 'Pictures', items}]}});
              const installed = await call('plugin:menu|set_as_window_menu', {rid: menu.ok[0]});
              return {image, menu, installed};""", timeout=120)
            for answer in made.values():
                self.assertIn("ok", answer, made)
            harness.wait_for(lambda: not self.menu_windows(), 10, what="the last menu to close")
            self.click(left + 30, top + 12)
            harness.wait_for(self.menu_windows, 10, what="the pictures menu to open")
            shot = self.display.screenshot("root", "menu-commands-icons.png")
            red = self.display.run(["convert", shot, "-fill", "black", "+opaque", "rgb(200,40,40)",
                                    "-fill", "white", "-opaque", "rgb(200,40,40)", "-format",
                                    "%[fx:mean]", "info:"])
            self.assertGreater(float(red), 0.0005, "the icons are drawn in the open menu")
            self.display.run(["xdotool", "key", "Escape"])
            harness.wait_for(lambda: not self.menu_windows(), 10, what="the menu to close")
            print(f"\nhost RSS (KiB) before and after a 1 MiB image behind 100 icon items: "
                  f"{[before, harness.status_kib(app.pid, 'VmRSS')]}")

        with self.subTest("the remote page is refused every menu command"):
            self.leave(f"location.href = '{self.service.url('/remote.html')}'")
            refusals = self.next_report("remote")["remote"]
            self.assertEqual(refusals, [f"Command plugin:menu|{name} not allowed by ACL"
                                        for name in ("new", "set_as_app_menu", "popup")])

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)

    def test_a_right_click_pops_the_menu_up_at_its_point(self):
        # "at" is measured from the web view, where the event's clientX and clientY start:
        # the menu's corner is where the pointer was, below the menu bar.
        assets = self.folder("kelto-context-", {"context.html": menu_pages.CONTEXT_MENU_PAGE})
        for scale in (1, 2):
            with self.subTest(scale=scale):
                app = self.launch_test_host(
                    "--url", f"shell://localhost/context.html?port={self.service.port}",
                    "--assets", assets, extra_env={"GDK_SCALE": str(scale)})
                viewport_height = self.service.report()["ready"]
                window = app.main_window()
                self.display.wait_for_focus(window)
                width, height, left, top = self.display.client_geometry(window)
                view_top = top + height - viewport_height * scale
                for x, y in ((40, 30), (250, 410)):
                    point = (left + x * scale, view_top + y * scale)
                    self.display.run(["xdotool", "mousemove", *map(str, point), "click", "3"])
                    self.assertEqual(self.service.report(),
                                     {"popup": {"ok": None}, "x": x, "y": y})
                    _, menu_x, menu_y, _, _ = harness.wait_for(self.menu_windows, 10,
                                                               what="the popup to open")[0]
                    self.display.screenshot("root", f"menu-commands-context-{scale}.png")
                    # X works in physical pixels, GTK in whole units of the scale: a corner
                    # may be off by less than one unit.
                    self.assertLess(abs(menu_x - point[0]), scale, (menu_x, point))
                    self.assertLess(abs(menu_y - point[1]), scale, (menu_y, point))
                    self.display.run(["xdotool", "key", "Escape"])
                    harness.wait_for(lambda: not self.menu_windows(), 10,
                                     what="the popup to close")
                self.close_through_window_manager(window)
                self.assert_quiet_exit(app)


if __name__ == "__main__":
    import unittest
    unittest.main()
