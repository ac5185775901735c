"""Brings up what the engine tests need: an X server (Xvfb) with openbox, or a headless Wayland
session (sway), a loopback HTTP server standing in for the service, and the application in a real
window, each run with its own HOME and XDG folders so that the user's real data stay out of reach."""

import glob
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

import pages

DESKTOP = os.environ.get("KELTO_DESKTOP", "")
TEST_HOST = os.environ.get("KELTO_TEST_HOST", "")
DRAG_SOURCE = os.environ.get("KELTO_DRAG_SOURCE", "")
WAYLAND_SEAT_DEVICES = os.environ.get("KELTO_WAYLAND_SEAT_DEVICES", "")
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


def end_processes(*processes):
    """Ends what a display started, in the order given; a process that ignores SIGTERM is killed."""
    for process in processes:
        if process is None:
            continue
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(5)


def status_kib(pid, field):
    """A size the kernel keeps for a process, in KiB ("VmRSS", "VmHWM", ...)."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError(f"no {field} for {pid}")


def mounts_under(folder):
    """Mount points inside `folder`, from the kernel's table."""
    prefix = os.path.realpath(folder) + os.sep
    with open("/proc/mounts") as table:
        points = [line.split()[1].replace("\\040", " ") for line in table]
    return [point for point in points if point.startswith(prefix)]


def remove_folder(folder):
    """Removes a folder that the desktop's services used. The document store (which the portal
    starts) mounts a FUSE folder in the runtime folder and unmounts it as it ends, a moment after
    its bus: until then the folder cannot be removed (shutil.rmtree meets ECONNABORTED even with
    ignore_errors), so wait for the unmount, detach what is still mounted, then remove."""
    deadline = time.monotonic() + 5
    while mounts_under(folder) and time.monotonic() < deadline:
        time.sleep(0.05)
    for point in mounts_under(folder):
        subprocess.run(["umount", "--lazy", point], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
    for _ in range(20):
        try:
            shutil.rmtree(folder)
            return
        except FileNotFoundError:
            return
        except OSError:
            time.sleep(0.05)
    shutil.rmtree(folder, ignore_errors=True)


class DisplayDidNotOpen(AssertionError):
    """openbox could not open the screen that Xvfb announced."""


class Display:
    """An Xvfb screen managed by openbox."""

    # On a machine that many test runs share, openbox at times cannot open a screen that Xvfb
    # has just announced (another run's server in the middle of its start or end): such a
    # display is started again, a few times.
    ATTEMPTS = 3

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        for attempt in range(1, self.ATTEMPTS + 1):
            try:
                self._start(width, height)
                return
            except DisplayDidNotOpen as error:
                # Only a screen openbox could not open is worth another try.
                if attempt == self.ATTEMPTS or "Failed to open the display" not in str(error):
                    raise

    def _start(self, width, height):
        read_end, write_end = os.pipe()
        # Auto-repeat off ("-r"): on a loaded machine the pause between xdotool's key press and
        # release can outlast the repeat delay, and the server would then type the key again.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-r"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.openbox = None
        self.openbox_log = None
        try:
            with os.fdopen(read_end) as reader:
                number = reader.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            self.name = f":{number}"
            self.env = dict(os.environ, DISPLAY=self.name)
            # What openbox says stays for the failure, should it never take over the screen.
            self.openbox_log = tempfile.TemporaryFile()
            self.openbox = subprocess.Popen(
                ["openbox", "--sm-disable"], env=self.env,
                stdout=self.openbox_log, stderr=subprocess.STDOUT)
            try:
                wait_for(self._wm_ready, 60, what="openbox")
            except DisplayDidNotOpen:
                raise
            except AssertionError as error:
                raise AssertionError(f"{error}: {self._servers_state()}") from None
        except BaseException:
            # No tearDown runs for a display that never came up: end what was started.
            self.close()
            raise

    def _wm_ready(self):
        if self.xvfb.poll() is not None or self.openbox.poll() is not None:
            state = self._servers_state()
            raise DisplayDidNotOpen(f"the display did not come up: {state}")
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def _servers_state(self):
        said = os.pread(self.openbox_log.fileno(), 4000, 0).decode(errors="replace").strip()
        return (f"Xvfb {self.name} status {self.xvfb.poll()}, openbox status "
                f"{self.openbox.poll()}, openbox said: {said or 'nothing'}")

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

    def close_window(self, window_id):
        # openbox asks the client to close (WM_DELETE_WINDOW), as its close button does.
        self.run(["wmctrl", "-i", "-c", window_id])

    def close(self):
        end_processes(self.openbox, self.xvfb)
        if self.openbox_log is not None:
            self.openbox_log.close()


# The session's configuration: one output, every window floating (so that it can be moved and
# keeps the size it asks for), placed and focused as the compositor does for a new window.
SWAY_CONFIG = """xwayland disable
output HEADLESS-1 resolution {width}x{height} position 0 0
for_window [app_id=".*"] floating enable
focus_follows_mouse no
"""


# Kernel key codes of the keys the tests press, by the names they use.
KEY_CODES = {
    "Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42, "alt": 56,
    "space": 57, "Home": 102, "Up": 103, "Left": 105, "Right": 106, "End": 107, "Down": 108,
    "Delete": 111, "F11": 87, "F12": 88,
    **{f"F{number}": 58 + number for number in range(1, 11)},
    **{str(digit): 2 + (digit - 1) % 10 for digit in range(10)},
}
KEY_ROWS = [("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)]


def key_code(name):
    for row, first in KEY_ROWS:
        if len(name) == 1 and name in row:
            return first + row.index(name)
    return KEY_CODES[name]


class WaylandDisplay:
    """A headless sway session with a keyboard and a pointer plugged into its seat, which the
    methods below type on, move and press. A window is named by its container id in the
    compositor's tree. wlroots refuses to run as root, so under root sway runs as the
    unprivileged user "nobody" in a runtime folder of its own; the application and the tools
    reach it through the socket's absolute path."""

    UNPRIVILEGED = 65534

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.sway = None
        self.devices = None
        self.root = tempfile.mkdtemp(prefix="kelto-sway-")
        self.log_path = os.path.join(self.root, "sway.log")
        try:
            self._start_sway(width, height)
            # GTK will not try Wayland without a runtime folder, even with the socket's path.
            client_runtime = os.path.join(self.root, "client-run")
            os.mkdir(client_runtime, 0o700)
            self.env = dict(os.environ, WAYLAND_DISPLAY=self.socket, GDK_BACKEND="wayland",
                            SWAYSOCK=self.ipc, XDG_RUNTIME_DIR=client_runtime)
            self.env.pop("DISPLAY", None)
            wait_for(lambda: self.run(["swaymsg", "-t", "get_outputs"], check=False).strip()
                     .startswith("["), 30, what="sway to answer")
            self._plug_in_devices()
        except BaseException:
            # No tearDown runs for a display that never came up: end what was started.
            self.close()
            raise

    def _start_sway(self, width, height):
        runtime = os.path.join(self.root, "run")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as out:
            out.write(SWAY_CONFIG.format(width=width, height=height))
        as_user = []
        if os.geteuid() == 0:
            as_user = ["setpriv", f"--reuid={self.UNPRIVILEGED}",
                       f"--regid={self.UNPRIVILEGED}", "--clear-groups"]
            os.chmod(self.root, 0o755)
            os.chmod(config, 0o644)
            os.chown(runtime, self.UNPRIVILEGED, self.UNPRIVILEGED)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.root,
               "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        with open(self.log_path, "w") as log:
            self.sway = subprocess.Popen([*as_user, "sway", "-c", config], env=env,
                                         stdout=log, stderr=log, stdin=subprocess.DEVNULL)

        def sockets():
            if self.sway.poll() is not None:
                raise AssertionError(f"sway ended at start: {self.log()}")
            displays = [path for path in glob.glob(os.path.join(runtime, "wayland-*"))
                        if not path.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (displays[0], ipc[0]) if displays and ipc else None
        self.socket, self.ipc = wait_for(sockets, 30, what="sway's sockets")

    def _plug_in_devices(self):
        if not WAYLAND_SEAT_DEVICES:
            raise AssertionError("run through ctest, which names the seat devices")
        self.devices = subprocess.Popen([WAYLAND_SEAT_DEVICES], env=self.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        ready = queue.Queue()
        threading.Thread(target=lambda: ready.put(self.devices.stdout.readline()),
                         daemon=True).start()
        try:
            line = ready.get(timeout=30)
        except queue.Empty:
            line = ""
        if line.strip() != "ready":
            self.devices.kill()
            raise AssertionError(f"no seat devices: {self.devices.communicate(timeout=5)[1]}")
        wait_for(lambda: json.loads(self.swaymsg("-t", "get_seats"))[0]["capabilities"] == 3,
                 10, what="the keyboard and the pointer on the seat")

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-2000:]

    def run(self, args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise AssertionError(f"{args} failed: {done.stderr}")
        return done.stdout

    def swaymsg(self, *args, check=True):
        return self.run(["swaymsg", *args], check=check)

    def views(self):
        """Every application window in the compositor's tree."""
        found = []
        pending = [json.loads(self.swaymsg("-t", "get_tree"))]
        while pending:
            node = pending.pop()
            if node.get("pid") is not None:
                found.append(node)
            pending.extend(node.get("nodes", []))
            pending.extend(node.get("floating_nodes", []))
        return found

    def view(self, window_id):
        for node in self.views():
            if str(node["id"]) == window_id:
                return node
        raise AssertionError(f"window {window_id} is gone")

    def windows_of(self, pid):
        """Mapped top-level windows of a process: [(id, title)]."""
        return [(str(node["id"]), node.get("name") or "") for node in self.views()
                if node["pid"] == pid]

    def wait_for_focus(self, window_id, timeout=20):
        wait_for(lambda: self.view(window_id)["focused"], timeout,
                 what=f"window {window_id} to get the focus")

    def client_geometry(self, window_id):
        """Size of the window's client area, and its position on the output."""
        node = self.view(window_id)
        rect, inner = node["rect"], node["window_rect"]
        return (inner["width"], inner["height"], rect["x"] + inner["x"], rect["y"] + inner["y"])

    def keys(self, *keys):
        """Key presses by name ("F10", "Return", "a"), one after the other; "ctrl+w" holds the
        modifiers down for the key."""
        for key in keys:
            *modifiers, name = key.split("+")
            codes = [KEY_CODES[modifier] for modifier in modifiers] + [key_code(name)]
            for code in codes:
                self._device(f"keydown {code}")
            for code in reversed(codes):
                self._device(f"keyup {code}")

    def type(self, text):
        """Types lower-case letters, digits and spaces."""
        self.keys(*("space" if character == " " else character for character in text))

    def _device(self, command):
        # The seat's own devices, rather than the compositor's "seat cursor" commands, which move
        # the cursor but not what it drags, or wtype, whose keyboard of the moment comes with a
        # keymap of its own that GTK's key bindings do not follow.
        self.devices.stdin.write(command + "\n")
        self.devices.stdin.flush()
        answer = self.devices.stdout.readline().strip()
        if answer != "ok":
            raise AssertionError(f"{command}: {answer or self.devices.stderr.read()}")

    def move_pointer(self, x, y):
        self._device(f"move {x} {y} {self.size[0]} {self.size[1]}")

    def press(self, button=1):
        self._device(f"press {button}")

    def release(self, button=1):
        self._device(f"release {button}")

    def click(self, button=1):
        self.press(button)
        self.release(button)

    def screenshot(self, window_id, name):
        """The output as the user sees it: with popups and the compositor's decorations."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name)
        if window_id is None:
            self.run(["grim", path])
        else:
            rect = self.view(window_id)["rect"]
            self.run(["grim", "-g", f"{rect['x']},{rect['y']} {rect['width']}x{rect['height']}",
                      path])
        return path

    def pixels(self, x, y, width, height):
        """What the output shows in a rectangle, as PNG bytes: equal for equal pixels."""
        return subprocess.run(["grim", "-g", f"{x},{y} {width}x{height}", "-"], env=self.env,
                              capture_output=True, check=True, timeout=30).stdout

    def close_window(self, window_id):
        # The compositor asks the client to close, as a close button does.
        self.swaymsg(f"[con_id={window_id}]", "kill")

    def close(self):
        end_processes(self.devices, self.sway)
        shutil.rmtree(self.root, ignore_errors=True)


class SessionBus:
    """A private session bus that lives while its dbus-run-session does. The services the bus
    starts on demand run in `env` (by default this process's environment); `config` names a
    bus configuration of its own instead of the standard session's."""

    def __init__(self, env=None, config=None):
        options = ["--config-file", config] if config else []
        # The services a bus starts keep their sockets in the runtime folder (the accessibility
        # bus falls back to ~/.cache/at-spi without one): a folder of the bus's own, so that two
        # buses, here or in another run on the machine, never take each other's.
        self.runtime = None
        env = dict(os.environ if env is None else env)
        if "XDG_RUNTIME_DIR" not in env:
            self.runtime = tempfile.mkdtemp(prefix="kelto-bus-")
            env["XDG_RUNTIME_DIR"] = self.runtime
        self.process = subprocess.Popen(
            ["dbus-run-session", *options, "--", "sh", "-c",
             'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat'],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.close()
            raise RuntimeError("dbus-run-session gave no bus address")
        self.env = {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def close(self):
        # The end of its child ends the bus.
        self.process.stdin.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)
        self.process.stdout.close()
        if self.runtime:
            remove_folder(self.runtime)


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

    def report_of_kind(self, kind, timeout=30, passed_over=None):
        """The next report whose "kind" is `kind`, within `timeout` in all; the reports before it
        are dropped, or added to the list `passed_over`."""
        deadline = time.monotonic() + timeout
        while True:
            got = self.report(max(0.1, deadline - time.monotonic()))
            if got["kind"] == kind:
                return got
            if passed_over is not None:
                passed_over.append(got)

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
        remove_folder(self.root)


# One console message as the engine writes it: "[URL:LINE:COLUMN: ]CONSOLE [KIND ]LEVEL TEXT",
# without a kind for what a script wrote (console.warn: "CONSOLE WARN TEXT"), with one for the
# engine's own messages ("CONSOLE SECURITY ERROR TEXT").
CONSOLE_LINE = re.compile(r"^(?:.*?:\d+:\d+: )?CONSOLE "
                          r"(?P<level>(?:[A-Z]+ )??(?:LOG|INFO|DEBUG|WARN|ERROR)) (?P<text>.*)$")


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

    @staticmethod
    def _written(file):
        # The application writes through the same open file: a seek here would move where its
        # next line lands, over what it wrote before. pread leaves the offset alone.
        fd = file.fileno()
        return os.pread(fd, os.fstat(fd).st_size, 0).decode(errors="replace")

    def stderr(self):
        return self._written(self.stderr_file)

    def console_messages(self):
        """With the test host's --console-messages yes: what the pages wrote to the engine's
        console, as (level, text) pairs in order: "WARN" for console.warn, "SECURITY ERROR" for
        the engine's own report of a refused load, ..."""
        found = []
        for line in self.stderr().splitlines():
            match = CONSOLE_LINE.match(line)
            if match:
                found.append((match["level"], match["text"]))
        return found

    def stderr_without_console(self):
        return [line for line in self.stderr().splitlines() if not CONSOLE_LINE.match(line)]

    def stdout_lines(self):
        return self._written(self.stdout_file).splitlines()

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


def window_icons(display, window):
    """Every picture of an X window's _NET_WM_ICON, in order: [(width, height, [ARGB values])].
    xprop reads all of the property only when told to: its default length cuts large icons."""
    out = display.run(["xprop", "-len", "100000000", "-id", window, "-notype", "32c",
                       "_NET_WM_ICON"])
    if "=" not in out:
        return []
    values = [int(value) for value in re.findall(r"\d+", out.split("=", 1)[1])]
    icons = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return icons


def window_icons_in_sizes(display, window, sizes, timeout=10):
    """The window's icon pictures once it carries one in each of `sizes` ([(width, height)]):
    the large ones are set a moment after the window is shown. Any other set of sizes at the
    end fails."""
    icons = []

    def complete():
        icons[:] = window_icons(display, window)
        return len(icons) >= len(sizes)

    try:
        wait_for(complete, timeout, what=f"the window icon in {len(sizes)} sizes")
    except AssertionError:
        pass  # the sizes it does carry are the better report
    return icons


def png_argb(path):
    """A PNG's pixels as ARGB values (as _NET_WM_ICON holds them), decoded by ImageMagick."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                         check=True, timeout=30).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
            for i in range(0, len(raw), 4)]


def write_files(folder, files):
    """Writes {path relative to folder: text} into folder, making the sub-folders the paths name."""
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)


def log_lines(path):
    """The lines of a log the application writes, none while it has not written one."""
    if not os.path.exists(path):
        return []
    with open(path) as log:
        return log.read().splitlines()


def first_stdout_line(app, timeout=60):
    return wait_for(lambda: (app.stdout_lines() or [None])[0], timeout,
                    what="the first line on standard output")


class EngineTestCase(unittest.TestCase):
    """One display per test class, of display_size; a fresh profile and service stand-in per
    test."""

    display_type = Display
    display_size = (1280, 1024)

    @classmethod
    def setUpClass(cls):
        if not DESKTOP or not TEST_HOST:
            raise unittest.SkipTest("run through ctest, which names the binaries")
        cls.display = cls.display_type(*cls.display_size)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.profile = Profile()
        self.addCleanup(self.profile.close)
        self.service = ServiceStandIn()
        self.addCleanup(self.service.close)

    def folder(self, prefix, files=None):
        """A fresh folder holding files ({relative path: text}), removed after the test: the test
        host's pages (--assets), its call log, files to drag."""
        path = tempfile.mkdtemp(prefix=prefix)
        self.addCleanup(shutil.rmtree, path, True)
        write_files(path, files or {})
        return path

    def launch(self, binary, args=(), extra_env=None, profile=None):
        app = App(self.display, profile or self.profile, binary, args, extra_env)
        self.addCleanup(app.stop)
        return app

    def launch_test_host(self, *args, **kwargs):
        return self.launch(TEST_HOST, args, **kwargs)

    def hand_invoke_key_to_pages(self, app):
        """Serves the run's invoke key (printed by a test host started with --print-invoke-key
        yes) at /key of the service stand-in, to any origin, and returns it: pages that play an
        attacker who has the key, or send raw requests, fetch it from there."""
        key = first_stdout_line(app)
        self.service.pages["/key"] = (key, "text/plain", [("Access-Control-Allow-Origin", "*")])
        return key

    def close_through_window_manager(self, window_id):
        self.display.close_window(window_id)

    def open_history_pages(self):
        """Serves the two history pages and opens the first, which goes on to the second;
        answers once the second has loaded."""
        self.service.pages["/first.html"] = pages.HISTORY_FIRST
        self.service.pages["/second.html"] = pages.HISTORY_SECOND
        app = self.launch_test_host("--url", self.service.url("/first.html"))
        self.assertEqual(self.service.report()["page"], "first")
        self.assertEqual(self.service.report()["type"], "load")
        return app

    def side_button_reports(self):
        """What a side button pressed in the second history page reports: its mousedown and
        mouseup, and the page the move reached, as (down, up, all three). They travel on separate
        connections, so they are sorted by what they tell."""
        reports = [self.service.report() for _ in range(3)]
        down = next(r for r in reports if r.get("type") == "mousedown")
        up = next(r for r in reports if r.get("type") == "mouseup")
        return down, up, reports

    def another_window(self, geometry, what="another window"):
        """Opens a window of another program (xmessage) at `geometry`, closed after the test,
        and answers its id once it is shown."""
        other = subprocess.Popen(["xmessage", "-geometry", geometry, what], env=self.display.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.kill)
        # xmessage does not say its process id: it is found by its title.
        return wait_for(lambda: self.display.run(["xdotool", "search", "--onlyvisible", "--name",
                                                  "^xmessage$"], check=False).split(), 10,
                        what=what)[0]

    def assert_quiet_exit(self, app, timeout=10):
        self.assertEqual(app.wait(timeout), 0)
        self.assertEqual(app.stderr(), "")
