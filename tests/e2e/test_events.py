"""Page events and channels in the real engine: a local page listens, emits and streams through
the host, and hears the window's own events as the window manager and xdotool change it."""

import os
import queue
import subprocess
import time

import event_pages
import harness

BAD_NAME = ("invalid args `event` for command `{}`: Event name must include only alphanumeric "
            "characters, `-`, `/`, `:` and `_`.")

# Emission target -> the listener targets that hear it (listeners of all six kinds, label "main").
HEARD = {
    "Any": ["Any", "AnyLabel", "App", "Webview", "WebviewWindow", "Window"],
    "AnyLabel": ["Any", "AnyLabel", "Webview", "WebviewWindow", "Window"],
    "App": ["Any", "App"],
    "Window": ["Any", "AnyLabel", "Window"],
    "Webview": ["Any", "AnyLabel", "Webview"],
    "WebviewWindow": ["Any", "AnyLabel", "WebviewWindow"],
    "OtherWindow": ["Any"],
}


class Events(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-events-", {"events.html": event_pages.EVENTS,
                                                    "channels.html": event_pages.CHANNELS})
        self.seen = []

    def open_page(self, name):
        self.call_log = os.path.join(self.assets, "calls.log")
        return self.launch_test_host(
            "--url", f"shell://localhost/{name}?port={self.service.port}", "--assets", self.assets,
            "--call-log", self.call_log)

    def next_report(self, predicate, timeout=30, what="a report"):
        """Reads reports until one matches; every report read is kept in self.seen."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out waiting for {what}; seen: {self.seen[-10:]}")
            try:
                got = self.service.reports.get(timeout=left)
            except queue.Empty:
                continue
            self.seen.append(got)
            self.assertNotEqual(got.get("kind"), "failed", got)
            if predicate(got):
                return got

    def window_event(self, name, payload=None, timeout=20):
        return self.next_report(
            lambda r: r.get("kind") == "event" and r["event"] == name and r["who"] == "window"
            and (payload is None or r["payload"] == payload),
            timeout, what=f"{name} {payload}")

    def test_page_events_targets_and_window_events(self):
        app = self.open_page("events.html")
        api = self.next_report(lambda r: r["kind"] == "api", timeout=60, what="the page's events")
        first, second = api["ids"]
        self.assertNotEqual(first, second)
        self.assertEqual(api["emit"], {"ok": None})
        self.assertEqual(sorted(api["roundTrip"], key=lambda e: e["who"]), [
            {"who": "first", "event": "greet", "payload": {"n": 1, "s": "é"}, "id": first},
            {"who": "second", "event": "greet", "payload": {"n": 1, "s": "é"}, "id": second},
        ])
        self.assertEqual(api["unlisten"], {"ok": None})
        self.assertEqual(api["afterUnlisten"],
                         [{"who": "second", "event": "greet", "payload": None, "id": second}])
        self.assertEqual(api["throwing"], {
            "order": ["first 1", "third 1", "first 2", "third 2"],
            "uncaught": ["listener failed", "listener failed"]})
        self.assertEqual(api["names"], {"a b": {"error": BAD_NAME.format("listen")},
                                        "a.b": {"error": BAD_NAME.format("listen")},
                                        "emit": {"error": BAD_NAME.format("emit")}})
        self.assertEqual(api["korean"],
                         [{"event": "이벤트", "payload": "안녕", "id": api["koreanId"]}])
        self.assertEqual(api["badTarget"], {"error": "invalid args `target` for command "
                                                     "`emit_to`: missing field `kind`, expected "
                                                     "internally tagged enum EventTarget"})
        self.assertEqual(api["targets"], HEARD)

        ready = self.next_report(lambda r: r["kind"] == "ready", what="the window listeners")
        window = app.main_window()
        with self.subTest("resize, in physical pixels"):
            # The payload is the web view's size: the window's less the menu bar above it.
            width, height, _, _ = self.display.client_geometry(window)
            chrome = (width - ready["inner"][0], height - ready["inner"][1])
            self.display.run(["xdotool", "windowsize", window, "600", "700"])
            self.window_event("shell://resize",
                              {"width": 600 - chrome[0], "height": 700 - chrome[1]})
        with self.subTest("move"):
            self.display.run(["xdotool", "windowmove", window, "40", "60"])
            moved = self.window_event("shell://move")
            harness.wait_for(lambda: self.display.client_geometry(window)[2:] != (0, 0), 5)
            _, _, x, y = self.display.client_geometry(window)
            # Where the window's content landed, frame or not.
            self.assertLessEqual(abs(moved["payload"]["x"] - x), 40, moved)
            self.assertLessEqual(abs(moved["payload"]["y"] - y), 60, moved)
        with self.subTest("blur and focus"):
            other_window = self.another_window("+500+500")
            self.display.run(["xdotool", "windowactivate", other_window])
            self.window_event("shell://blur", None)
            self.display.run(["xdotool", "windowactivate", window])
            self.window_event("shell://focus", None)
        with self.subTest("a dragged file reaches the AnyLabel listeners"):
            self.drag_a_file_onto(window)
        with self.subTest("a close-requested listener keeps the window open"):
            self.close_through_window_manager(window)
            heard = self.window_event("shell://close-requested", None)
            self.assertIsNone(heard["payload"])
            time.sleep(1.0)  # a close would have happened by now
            self.assertIsNone(app.process.poll())
            self.assertEqual([w for w, _ in self.display.windows_of(app.pid)], [window])
        self.assertFalse([r for r in self.seen if r.get("who") == "anylabel"],
                         "window events are not delivered to AnyLabel listeners")

    def drag_a_file_onto(self, window):
        if not harness.DRAG_SOURCE:
            self.skipTest("run through ctest, which names the drag source")
        path = os.path.join(self.folder("kelto-drag-", {"dragged file.txt": "dragged"}),
                            "dragged file.txt")
        source = subprocess.Popen([harness.DRAG_SOURCE, "20", "20", path], env=self.display.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(source.kill)
        source_window = harness.wait_for(lambda: self.display.windows_of(source.pid), 15,
                                         what="the drag source")[0][0]
        _, _, sx, sy = self.display.client_geometry(source_window)
        _, _, wx, wy = self.display.client_geometry(window)
        start, end = (sx + 100, sy + 50), (wx + 150, wy + 200)
        self.display.run(["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1"])
        for step in range(1, 11):
            self.display.run(["xdotool", "mousemove",
                              str(start[0] + (end[0] - start[0]) * step // 10),
                              str(start[1] + (end[1] - start[1]) * step // 10)])
            time.sleep(0.1)
        for nudge in (3, 6):
            self.display.run(["xdotool", "mousemove", str(end[0] + nudge), str(end[1])])
            time.sleep(0.2)
        self.display.run(["xdotool", "mouseup", "1"])
        enter = self.window_event("shell://drag-enter")
        self.assertEqual(enter["payload"]["paths"], [path])
        self.assertEqual(set(enter["payload"]["position"]), {"x", "y"})
        over = self.window_event("shell://drag-over")
        self.assertEqual(set(over["payload"]), {"position"})
        drop = self.window_event("shell://drag-drop")
        self.assertEqual(drop["payload"]["paths"], [path])

    def test_channel_messages_inline_and_fetched_then_a_normal_close(self):
        app = self.open_page("channels.html")
        r = self.next_report(lambda r: r["kind"] == "channels", timeout=90, what="the streams")
        # The channel fetches each stream made: the call log's fetches after its "stream" call,
        # up to the page's "echo" after the last stream.
        with open(self.call_log) as log:
            calls = log.read().splitlines()
        fetches = []
        for command in calls[:calls.index("echo")]:
            if command == "stream":
                fetches.append(0)
            elif command == "plugin:__SHELL_CHANNEL__|fetch":
                fetches[-1] += 1
        self.assertEqual(len(fetches), 5, calls)
        streams = (("json8191", 2, 8191, False, 0), ("json8192", 2, 8192, False, 2),
                   ("raw1023", 3, 1023, True, 0), ("raw1024", 3, 1024, True, 3),
                   ("many", 300, 16, False, 0))
        for index, (name, count, size, raw, fetched) in enumerate(streams):
            with self.subTest(name):
                stream = r[name]
                self.assertEqual(stream["answer"], {"ok": None})
                self.assertEqual(stream["end"], {"index": count, "keys": ["end", "index"]})
                self.assertEqual(fetches[index], fetched)
                indexes = [m["index"] for m in stream["arrived"]]
                if not fetched:
                    # Inline messages are scripts evaluated in sending order.
                    self.assertEqual(indexes, list(range(count)))
                self.assertEqual(sorted(indexes), list(range(count)))
                for message in stream["arrived"]:
                    if raw:
                        self.assertEqual(message, {"index": message["index"], "isBuffer": True,
                                                   "size": size,
                                                   "values": [message["index"] % 256]})
                    else:
                        self.assertEqual(message, {"index": message["index"], "type": "string",
                                                   "size": size, "letters": "x"})
        self.assertEqual(r["again"], {"error": "data not found"})
        self.assertEqual(r["noHeader"], {"error": "missing channel id header"})
        self.assertEqual(r["badChannel"],
                         {"error": "invalid args `channel` for command `stream`: invalid channel ID"})
        # Without a close-requested listener the window closes as usual.
        self.close_through_window_manager(app.main_window())
        self.assert_quiet_exit(app)


if __name__ == "__main__":
    import unittest
    unittest.main()
