"""The bridge tried as an attacker would, in the real engine: a page that replaces every built-in
before it calls invoke never sees the invoke key, and a frame of another origin that has the key
cannot act as the local page that frames it."""

import os
import time

import attack_pages
import harness

NOT_ALLOWED = "Command {} not allowed by ACL"
ATTACK_COMMANDS = ["echo", "plugin:app|version", "plugin:window|internal_toggle_maximize"]


class BridgeAttacks(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-attacks-")
        self.call_log = os.path.join(self.assets, "calls.log")

    def calls(self):
        return harness.log_lines(self.call_log)

    def test_a_page_that_replaces_every_built_in_never_sees_the_key(self):
        self.service.pages["/hostile.html"] = attack_pages.HOSTILE
        # Its policy blocks the bridge scheme: the same calls then go by post-message.
        self.service.pages["/hostile-csp.html"] = (
            attack_pages.HOSTILE, "text/html", [("Content-Security-Policy", "connect-src 'self'")])
        app = self.launch_test_host("--url", self.service.url("/hostile.html"),
                                    "--call-log", self.call_log, "--print-invoke-key", "yes")
        key = harness.first_stdout_line(app)
        self.assertEqual(len(key), 20)
        for transport in ("/hostile.html", "/hostile-csp.html"):
            r = self.service.report(timeout=90)
            with self.subTest(transport):
                self.assertEqual(r["transport"], transport)
                leaks = [text for text in r["seen"] if key in text]
                self.assertEqual(leaks, [])
                # The hooks were in place and ran, and the calls still reached the host, which
                # refuses a remote page every command.
                for name in ("fetch", "Headers", "stringify", "then", "call", "apply",
                             "getRandomValues", "dispatchEvent", "set", "headers", "body",
                             "toJSON", "__SHELL_INVOKE_KEY__", "decode"):
                    self.assertIn(name, r["hooked"])
                self.assertGreater(r["hookCalls"], 50)
                self.assertGreater(len(r["seen"]), 20)
                for name in ("echo", "bytes", "largeBytes", "largeBuffer", "headers",
                             "headersObject", "direct"):
                    self.assertEqual(r[name], {"error": NOT_ALLOWED.format("echo")}, name)
                self.assertEqual(r["print"], {"error": NOT_ALLOWED.format("plugin:webview|print")})
                self.assertEqual(r["channel"], {"error": "data not found"})
        # Every call presented the right key, over both transports.
        self.assertEqual(self.calls().count("echo"), 14)
        self.assertNotIn("did not match", app.stderr())

    def test_a_framed_origin_with_the_key_cannot_act_as_the_local_page(self):
        harness.write_files(self.assets, {"framer.html": attack_pages.FRAMER})
        self.service.pages["/attacker.html"] = attack_pages.ATTACKER
        app = self.launch_test_host(
            "--url", f"shell://localhost/framer.html?port={self.service.port}",
            "--assets", self.assets, "--call-log", self.call_log, "--print-invoke-key", "yes")
        key = self.hand_invoke_key_to_pages(app)
        window = app.main_window()
        size = self.display.client_geometry(window)[:2]

        posted = self.service.report(timeout=90)
        self.assertEqual(posted["step"], "posted")
        attempts = posted["attempts"]
        # The frame has no message handler, no window.ipc, and no way into the top document.
        self.assertIn(attempts["handlers"], (None, []))
        for name in ("ipc", "__SHELL_IPC__"):
            self.assertEqual(attempts[name], "TypeError")
        self.assertEqual(attempts["top"], "SecurityError")
        self.assertEqual(attempts["parent"], "SecurityError")
        # Whatever reached the host would have run by now.
        time.sleep(2)
        self.assertEqual(self.calls(), [])
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED", self.window_state(window))
        self.service.pages["/go"] = "go"

        fetched = self.service.report(timeout=60)
        self.assertEqual(fetched["step"], "fetched")
        # On the bridge scheme the engine names the frame's own origin: a remote caller.
        for command in ATTACK_COMMANDS:
            self.assertEqual(fetched["fetched"][command], {
                "status": 200, "shellResponse": "error",
                "body": '"' + NOT_ALLOWED.format(command) + '"'}, command)

        control = self.service.report(timeout=60)
        self.assertEqual(control, {"control": "control"})
        self.assertEqual(self.calls(), ATTACK_COMMANDS + ["echo"])
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED", self.window_state(window))
        self.assertEqual(self.display.client_geometry(window)[:2], size)
        self.display.screenshot(window, "framed-attacker.png")
        self.assertNotIn(key, app.stderr())
        self.close_through_window_manager(window)
        self.assertEqual(app.wait(10), 0)

    def window_state(self, window):
        return self.display.run(["xprop", "-id", window, "_NET_WM_STATE"], check=False)
