"""Brings up what the engine tests need: an X server (Xvfb) with openbox, a loopback HTTP server
standing in for the service, and the application in a real window, each run with its own HOME and
XDG folders so that the user's real data stay out of reach."""

import http.server
import json
import os
import queue
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

DESKTOP = os.environ.get("KELTO_DESKTOP", "")
TEST_HOST = os.environ.get("KELTO_TEST_HOST", "")
DRAG_SOURCE = os.environ.get("KELTO_DRAG_SOURCE", "")
ARTIFACTS = os.environ.get("KELTO_ARTIFACTS", os.path.join(tempfile.gettempdir(), "kelto-e2e"))
SERVICE_HOST = os.environ.get("KELTO_SERVICE_HOST", "apps.kelto.example")
USER_AGENT = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
              "(KHTML, like Gecko) KeltoDesktop")


def wait_for(predicate, timeout, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out after {timeout}s waiting for {what}")


class Display:
    """An Xvfb screen managed by openbox."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        read_end, write_end = os.pipe()
        # Auto-repeat off ("-r"): on a loaded machine the pause between xdotool's key press and
        # release can outlast the repeat delay, and the server would then type the key again.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-r"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.openbox = None
        try:
            with os.fdopen(read_end) as reader:
                number = reader.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.name = f":{number}"
            self.env = dict(os.environ, DISPLAY=self.name)
            self.openbox = subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(self._wm_ready, 60, what="openbox")
        except BaseException:
            # No tearDown runs for a display that never came up: end what was started.
            self.close()
            raise

    def _wm_ready(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def run(self, args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise AssertionError(f"{args} failed: {done.stderr}")
        return done.stdout

    def wait_for_focus(self, window_id, timeout=20):
        """Waits until the window manager has given `window_id` the focus, where XTEST input
        goes. Before any window is active the root has no active window and xdotool fails."""
        wait_for(lambda: self.run(["xdotool", "getactivewindow"], check=False).strip()
                 == str(int(window_id, 16)), timeout, what=f"window {window_id} to get the focus")

    def windows_of(self, pid):
        """Managed, mapped top-level windows of a process: [(id, title)]."""
        out = self.run(["wmctrl", "-l", "-p"], check=False)
        found = []
        for line in out.splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 4 and parts[2] == str(pid):
                found.append((parts[0], parts[4] if len(parts) > 4 else ""))
        return found

    def client_geometry(self, window_id):
        """Size of the window's client area (what the application draws), and its position."""
        out = self.run(["xwininfo", "-id", window_id])
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            values[key] = int(re.search(rf"{key}:\s+(-?\d+)", out).group(1))
        return (values["Width"], values["Height"],
                values["Absolute upper-left X"], values["Absolute upper-left Y"])

    def screenshot(self, window_id, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name)
        self.run(["import", "-window", window_id, path])
        return path

    def close(self):
        for process in (self.openbox, self.xvfb):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


class ServiceStandIn:
    """Loopback HTTP server: serves test pages, collects the reports they POST to /report, and
    records CONNECT requests (where a page was sent through it as a proxy)."""

    def __init__(self, pages=None):
        self.pages = dict(pages or {})
        self.reports = queue.Queue()
        self.connects = queue.Queue()
        self.requests = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _send(self, status, body=b"", content_type="text/plain", headers=()):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                for name, value in headers:
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                outer.requests.append(self.path)
                path = self.path.split("?", 1)[0]
                page = outer.pages.get(path)
                if page is None:
                    self._send(404, b"not found")
                    return
                # A page is its text, or (text, content type[, extra headers]).
                body, content_type, *extra = page if isinstance(page, tuple) else (page, "text/html")
                headers = extra[0] if extra else ()
                self._send(200, body.encode(), content_type + "; charset=utf-8", headers)

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                if self.path.startswith("/report"):
                    outer.reports.put(json.loads(body))
                self._send(204)

            def do_CONNECT(self):
                outer.connects.put(self.path)
                self._send(502, b"no upstream here")
                self.close_connection = True

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return self.origin + path

    def report(self, timeout=20):
        try:
            return self.reports.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"no report from the page within {timeout}s") from None

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Profile:
    """A user's home for one or more runs: HOME and the XDG folders."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="kelto-profile-")
        self.env = {"HOME": self.root}
        for name, sub in (("XDG_DATA_HOME", ".local/share"), ("XDG_CACHE_HOME", ".cache"),
                          ("XDG_CONFIG_HOME", ".config"), ("XDG_RUNTIME_DIR", "run")):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[name] = path

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class App:
    """One run of the product or the test host in the display."""

    def __init__(self, display, profile, binary, args=(), extra_env=None):
        self.display = display
        env = dict(display.env)
        # No session bus unless a test brings its own: a start that found another test's
        # instance on a shared bus would hand over to it.
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update(profile.env)
        env.update(extra_env or {})
        self.stdout_file = tempfile.TemporaryFile()
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary, *args], env=env, stdout=self.stdout_file,
                                        stderr=self.stderr_file)

    @property
    def pid(self):
        return self.process.pid

    def main_window(self, timeout=20):
        windows = wait_for(lambda: self.display.windows_of(self.pid), timeout,
                           what="the application's window")
        return windows[0][0]

    def wait(self, timeout):
        return self.process.wait(timeout)

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode(errors="replace")

    def stdout_lines(self):
        self.stdout_file.seek(0)
        return self.stdout_file.read().decode(errors="replace").splitlines()

    def child_pids(self, name):
        """Processes started by the application whose command name is `name`."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)
                    command = fields[0].split("(", 1)[1]
                    parent = int(fields[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            if parent == self.pid and command == name:
                found.append(int(entry))
        return found

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)
        self.stderr_file.close()
        self.stdout_file.close()


class EngineTestCase(unittest.TestCase):
    """One display per test class; a fresh profile and service stand-in per test."""

    @classmethod
    def setUpClass(cls):
        if not DESKTOP or not TEST_HOST:
            raise unittest.SkipTest("run through ctest, which names the binaries")
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.profile = Profile()
        self.addCleanup(self.profile.close)
        self.service = ServiceStandIn()
        self.addCleanup(self.service.close)

    def launch(self, binary, args=(), extra_env=None, profile=None):
        app = App(self.display, profile or self.profile, binary, args, extra_env)
        self.addCleanup(app.stop)
        return app

    def launch_test_host(self, *args, **kwargs):
        return self.launch(TEST_HOST, args, **kwargs)

    def close_through_window_manager(self, window_id):
        # openbox asks the client to close (WM_DELETE_WINDOW), as its close button does.
        self.display.run(["wmctrl", "-i", "-c", window_id])

    def assert_quiet_exit(self, app, timeout=10):
        self.assertEqual(app.wait(timeout), 0)
        self.assertEqual(app.stderr(), "")
