"""The page bridge in the real engine: local and remote pages call the host through the page
scripts, over the bridge scheme and the post-message fallback, and raw requests meet the
transport's checks."""

import os
import time

import bridge_pages
import harness

NOT_ALLOWED = "Command {} not allowed by ACL"
START_DRAGGING = "plugin:window|start_dragging"
TOGGLE_MAXIMIZE = "plugin:window|internal_toggle_maximize"
DROPPED_LINE = "the invoke key of a bridge call did not match; the call was dropped"
FALLBACK_WARNING = ("IPC custom protocol failed, Shell will now use the postMessage interface "
                    "instead")
UNKNOWN_CALLBACK_WARNING = ("[SHELL] Couldn't find callback id {}. This might happen when the app "
                            "is reloaded while the host is running an asynchronous operation.")


class Bridge(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-bridge-", {
            "bridge.html": bridge_pages.LOCAL, "frame.html": bridge_pages.FRAME,
            "csp.html": bridge_pages.CSP})
        self.call_log = os.path.join(self.assets, "calls.log")
        self.service.pages["/remote.html"] = bridge_pages.REMOTE
        self.service.pages["/intruder.html"] = bridge_pages.INTRUDER

    def calls(self):
        return harness.log_lines(self.call_log)

    def test_local_csp_blocked_and_remote_pages(self):
        app = self.launch_test_host(
            "--url", f"shell://localhost/bridge.html?port={self.service.port}",
            "--assets", self.assets, "--call-log", self.call_log, "--print-invoke-key", "yes",
            "--console-messages", "yes")
        key = self.hand_invoke_key_to_pages(app)
        local = self.service.report(timeout=60)
        with self.subTest("local page"):
            self.check_local_page(local)
        csp = self.service.report(timeout=60)
        with self.subTest("page whose policy blocks the bridge scheme"):
            self.check_csp_page(csp)
            self.check_console_warnings(app)
        remote = self.service.report(timeout=60)
        with self.subTest("remote page"):
            self.check_remote_page(remote)

        self.assertEqual(local["key"], key)
        # The forged raw fetch: one line, never the key. The intruding frame cannot reach the
        # message handler at all.
        harness.wait_for(lambda: len(app.stderr_without_console()) >= 1, 20,
                         what="the dropped call")
        stderr = app.stderr()
        self.assertEqual(app.stderr_without_console(), [DROPPED_LINE], stderr)
        self.assertNotIn(key, stderr)
        self.assertNotIn("intruder_command", self.calls())
        self.close_through_window_manager(app.main_window())
        self.assertEqual(app.wait(10), 0)

    def check_local_page(self, r):
        self.assertEqual(r["json"], {"ok": {"text": "héllo", "list": [1, 2.5, None],
                                            "nested": {"a": True}}})
        self.assertEqual(r["defaultPayload"], {"ok": {}})
        self.assertEqual(r["arrayBuffer"], {"ok": [0, 1, 254, 255]})
        # A typed array travels as its bytes (little-endian here).
        self.assertEqual(r["typedArray"], {"ok": [1, 0, 255, 255]})
        self.assertEqual(r["map"], {"ok": {"m": {"k": 1}, "u": [7, 8]}})
        self.assertEqual(r["indexAccessor"], {"ok": [[7, 8], 600, 9]})
        self.assertEqual(r["long"], {"ok": [100000, True]})
        self.assertEqual(r["bigBody"], {"ok": [3 * 1024 * 1024 + 5, True]})
        self.assertEqual(r["plugin:window|set_title"],
                         {"error": NOT_ALLOWED.format("plugin:window|set_title")})
        self.assertEqual(r["plugin:tray|new"], {"error": "plugin tray not found"})
        self.assertEqual(r["plugin:app"], {"error": NOT_ALLOWED.format("plugin:app")})
        self.assertEqual(r["nope"], {"error": "Command nope not found"})
        self.assertEqual(r["print"], {"error": NOT_ALLOWED.format("plugin:webview|print")})
        self.assertEqual(r["metadata"], {"currentWindow": {"label": "main"},
                                         "currentWebview": {"label": "main"}})
        self.assertEqual(r["convert"], "ipc://localhost/a%20b%2Fc")
        self.assertEqual(r["convertDefault"], "asset://localhost/x")
        self.assertEqual(r["pattern"], {"pattern": "brownfield"})
        self.assertIs(r["isShell"], True)
        for name, attributes in r["attributes"].items():
            self.assertIn(attributes, ([False, False, False], [None, False, False]), name)
        self.assertEqual(r["frozen"], [True, True, True])
        self.assertEqual(r["pathPlugin"], {"sep": "/", "delimiter": ":"})
        self.assertEqual(r["frameInternals"], "undefined")
        self.assertEqual(r["frameIsShell"], "undefined")
        self.assertEqual(len(r["key"]), 20)

        raw = r["raw"]
        echo_ok = {"status": 200, "shellResponse": "ok", "type": "application/json"}
        self.assertEqual(raw["emptyJson"], {**echo_ok, "body": "{}"})
        self.assertEqual(raw["plusSeven"], {**echo_ok, "body": "[1]"})
        self.assertEqual(raw["after"], {**echo_ok, "body": '"after"'})

        def fault(text):
            return {"status": 500, "shellResponse": None, "type": "text/plain", "body": text}
        self.assertEqual(raw["minusSeven"],
                         fault("Shell callback header value must be a numeric string"))
        self.assertEqual(raw["overflow"],
                         fault("Shell error header value must be a numeric string"))
        self.assertEqual(raw["charset"], fault(
            "content type application/json; charset=utf-8 is not implemented"))
        self.assertEqual(raw["noKey"], fault("missing Shell-Invoke-Key header"))
        self.assertEqual(raw["badJson"]["status"], 500)
        self.assertEqual(raw["nullOrigin"],
                         {"status": 500, "body": "Origin header is not a valid URL"})
        # A content type the transport cannot read as text counts as raw bytes.
        self.assertEqual(raw["highByte"], {"status": 200, "shellResponse": "ok",
                                           "type": "application/octet-stream",
                                           "body": list(b'{"not": "json"')})
        self.assertEqual(raw["get"], {"status": 405, "shellResponse": None, "type": "text/plain",
                                      "body": "only POST and OPTIONS are allowed"})
        self.assertEqual(raw["plainCommand"]["body"],
                         '"' + NOT_ALLOWED.format("plugin:window|set_title") + '"')
        self.assertEqual(raw["plainCommand"]["shellResponse"], "error")
        self.assertEqual(list(raw["forged"]), ["error"])

    def check_csp_page(self, r):
        self.assertEqual(r["first"], {"ok": {"n": 1}})
        self.assertEqual(r["second"], {"ok": {"n": 2}})
        # Bytes come back by script as an array of numbers.
        self.assertEqual(r["bytes"], {"ok": [5, 6, 7]})
        self.assertEqual(r["encoded"], {"ok": {
            "u": [7, 8], "empty": [], "buffer": [1, 2, 3], "view": [8, 7], "map": {"k": [3]},
            "own": {"x": [4]}, "list": [[1], 2, "x"], "lookalike": "__ipc_bytes_0",
            "wide": {"0": 1}}})
        self.assertEqual(r["large"], {"ok": 3000})
        self.assertEqual(r["literal"], {"ok": [["a", "s"], 1, True, 2, True]})
        self.assertEqual(r["bigBytes"], {"ok": [300000, True]})
        self.assertEqual(r["refused"], {"error": NOT_ALLOWED.format("plugin:window|set_title")})
        # Only the first call tried the scheme; it fell back once, for good.
        self.assertEqual(r["violations"], 1)
        self.assertEqual(r["unknownCallback"], {"ok": None})
        # The page scripts' warnings go to the engine's console through the console.warn they
        # took at document start: the page's own replacement never sees them.
        self.assertEqual(r["warnings"], [])

    def check_console_warnings(self, app):
        def warnings():
            return [text for level, text in app.console_messages() if level == "WARN"]
        unknown = UNKNOWN_CALLBACK_WARNING.format(bridge_pages.UNKNOWN_CALLBACK)
        harness.wait_for(lambda: unknown in warnings(), 10, what="the unknown-callback warning")
        fallback = [text for text in warnings() if text.startswith(FALLBACK_WARNING)]
        self.assertEqual(len(fallback), 1, app.console_messages())

    def check_remote_page(self, r):
        for command in bridge_pages.REMOTE_REFUSED:
            self.assertEqual(r[command], {"error": NOT_ALLOWED.format(command)})
        self.assertEqual(r["print"], {"error": NOT_ALLOWED.format("plugin:webview|print")})
        # The channel fetch passes the access check from any origin.
        fetch = r[bridge_pages.CHANNEL_FETCH]
        self.assertIn("error", fetch)
        self.assertNotIn("not allowed by ACL", fetch["error"])
        self.assertEqual(r["frame"], {"reachable": False, "internals": "undefined"})

    def test_an_address_whose_query_holds_a_pipe_loads(self):
        # Command identifiers hold "|", which RFC 3986 refuses in a query and browsers accept.
        assets = self.folder("kelto-query-", {"query.html": bridge_pages.QUERY_COMMAND})
        app = self.launch_test_host(
            "--url", f"shell://localhost/query.html?port={self.service.port}"
                     "&command=plugin:app|version",
            "--assets", assets)
        self.assertEqual(self.service.report(), {"command": "plugin:app|version",
                                                 "answer": {"ok": "26.26.0"}})
        self.close_through_window_manager(app.main_window())
        self.assert_quiet_exit(app)

    def test_presses_on_marked_regions_reach_the_host(self):
        assets = self.folder("kelto-drag-", {"drag.html": bridge_pages.DRAG})
        call_log = os.path.join(assets, "calls.log")
        app = self.launch_test_host(
            "--url", f"shell://localhost/drag.html?port={self.service.port}",
            "--assets", assets, "--call-log", call_log)
        window = app.main_window()
        self.assertEqual(self.service.report(), "ready")
        width, height, left, top = self.display.client_geometry(window)
        self.xdotool("mousemove", str(left + width - 20), str(top + height - 20))
        layout = self.service.report()
        # Where the pointer is on the screen and where the page saw it give the page's origin,
        # whatever sits above the web view in the window.
        origin = [left + width - 20 - layout["client"][0], top + height - 20 - layout["client"][1]]
        markers = 0

        def at(name):
            x, y = layout["rects"][name]
            return [str(origin[0] + x), str(origin[1] + y)]

        def commands_of(*actions):
            nonlocal markers
            before = harness.log_lines(call_log)
            for action in actions:
                self.xdotool(*action)
            self.xdotool("mousemove", *at("marker"), "click", "1")
            markers += 1
            lines = harness.wait_for(
                lambda: (lambda log: log if log.count("echo") == markers else None)(
                    harness.log_lines(call_log)), 20, what="the marker call")
            return [line for line in lines[len(before):] if line != "echo"]

        def press(name, button="1"):
            return [("mousemove", *at(name)), ("click", button)]

        cases = [
            ("bareButton", press("bareButton"), []),
            ("bare", press("bare"), [START_DRAGGING]),
            ("markedButton", press("markedButton"), [START_DRAGGING]),
            ("trueChild", press("trueChild"), []),
            ("trueParent", press("trueParent"), [START_DRAGGING]),
            ("deepChild", press("deepChild"), [START_DRAGGING]),
            ("falseChild", press("falseChild"), []),
            ("buttonInDeep", press("buttonInDeep"), []),
            ("right button on bare", press("bare", "3"), []),
            # The first press of a double click starts a drag; the second only remembers where it
            # was, and the release in the same place toggles maximisation.
            ("double click that moves", [("mousemove", *at("bare")), ("click", "1"),
                                         ("mousedown", "1"),
                                         ("mousemove_relative", "--", "6", "0"),
                                         ("mouseup", "1")],
             [START_DRAGGING]),
        ]
        for name, actions, expected in cases:
            with self.subTest(name):
                self.assertEqual(commands_of(*actions), expected)
        # Last, since it really maximises the window and moves everything the marker relies on.
        with self.subTest("double click"):
            # On a loaded machine the two clicks can land further apart than the double-click
            # time and arrive as two single presses (two drags, nothing maximised): try again.
            for _ in range(3):
                before = len(harness.log_lines(call_log))
                self.xdotool("mousemove", *at("bare"), "click", "--repeat", "2", "--delay", "80",
                             "1")
                lines = harness.wait_for(
                    lambda: (lambda log: log if len(log) >= before + 2 else None)(
                        harness.log_lines(call_log)), 20, what="the double click's calls")
                if lines[before:] != [START_DRAGGING, START_DRAGGING]:
                    break
                time.sleep(1)
            self.assertEqual(lines[before:], [START_DRAGGING, TOGGLE_MAXIMIZE])
        self.close_through_window_manager(window)
        self.assertEqual(app.wait(10), 0)

    def xdotool(self, *args):
        self.display.run(["xdotool", *args])
