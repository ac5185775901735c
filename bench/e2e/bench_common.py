"""What the end-to-end bench drivers share: the engine-test harness, the window manager's client
list, figures read from /proc (memory, CPU time per process), the order of alternating rounds,
medians and ratios, and the JSON output with the machine's load."""

import json
import os
import shutil
import queue
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

sys.dont_write_bytecode = True  # keep the test folder free of caches
import harness  # noqa: E402,F401  (re-exported for the drivers)

SUBJECTS = ("product", "floor")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class ClientListSpy:
    """Follows the window manager's client list through X property-change events."""

    def __init__(self, display):
        self.events = queue.Queue()
        self.process = subprocess.Popen(
            ["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=display.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.process.stdout:
            seen = time.perf_counter()
            _, _, ids = line.partition("#")
            windows = {int(part.strip(), 16) for part in ids.split(",") if part.strip()}
            self.events.put((seen, windows))

    def drain(self):
        latest = None
        while True:
            try:
                latest = self.events.get_nowait()
            except queue.Empty:
                return latest

    def _wait_for_list(self, wanted, timeout, failure):
        """The first list seen after the last drain that wanted() accepts, and when it was seen."""
        deadline = time.perf_counter() + timeout
        while True:
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise TimeoutError(failure)
            try:
                seen, windows = self.events.get(timeout=remaining)
            except queue.Empty:
                continue
            if wanted(windows):
                return seen, windows

    def wait_for_new_window(self, known, timeout):
        seen, windows = self._wait_for_list(lambda windows: windows - known, timeout,
                                            "no window appeared")
        return seen, min(windows - known)

    def wait_until_gone(self, window, timeout):
        """When a list without the window was seen; only changes seen after the last drain."""
        seen, _ = self._wait_for_list(lambda windows: window not in windows, timeout,
                                      "the window did not go")
        return seen

    def wait_until_empty(self, timeout):
        try:
            self._wait_for_list(lambda windows: not windows, timeout, "windows are left")
        except TimeoutError:
            return False
        return True

    def close(self):
        self.process.terminate()
        self.process.wait(5)


def wait_for_exit(process, timeout):
    """Waits for the process to end; returns its status and when it ended (perf_counter). Seen
    through a pidfd at the moment the kernel has ended it: Popen.wait with a timeout polls at
    doubling intervals (1, 2, 4 ... 50 ms), which rounds an exit up to the next poll."""
    import select

    descriptor = os.pidfd_open(process.pid)
    try:
        poller = select.poll()
        poller.register(descriptor, select.POLLIN)
        if not poller.poll(timeout * 1000):
            raise subprocess.TimeoutExpired(process.args, timeout)
        ended = time.perf_counter()
    finally:
        os.close(descriptor)
    return process.wait(timeout), ended


class ProcessEnds:
    """Watches processes that may not be ours (the engine's, whose parent ends first) through
    pidfds, from now on; wait() gives when the last of them ended (perf_counter)."""

    def __init__(self, pids):
        self.descriptors = []
        for pid in pids:
            try:
                self.descriptors.append(os.pidfd_open(pid))
            except ProcessLookupError:
                continue

    def wait(self, timeout):
        import select

        poller = select.poll()
        for descriptor in self.descriptors:
            poller.register(descriptor, select.POLLIN)
        pending = set(self.descriptors)
        last = time.perf_counter()
        deadline = last + timeout
        while pending:
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise TimeoutError(f"{len(pending)} processes did not end")
            for descriptor, _ in poller.poll(remaining * 1000):
                last = time.perf_counter()
                poller.unregister(descriptor)
                pending.discard(descriptor)
        return last

    def close(self):
        for descriptor in self.descriptors:
            os.close(descriptor)
        self.descriptors = []


def end_process(process, spy):
    """Ends a subject that a failed run left running, and waits for its windows to go."""
    if process is not None and process.poll() is None:
        process.kill()
        process.wait(10)
        spy.wait_until_empty(5)


def next_report(service, run_token, kind, timeout):
    """The next report of that kind (or of any kind of a tuple) from the page of this run; others
    are skipped."""
    kinds = (kind,) if isinstance(kind, str) else tuple(kind)
    deadline = time.monotonic() + timeout
    while True:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError(f"no '{kind}' report from the page")
        try:
            report = service.reports.get(timeout=remaining)
        except queue.Empty:
            continue
        if report.get("run") == run_token and report.get("kind") in kinds:
            return report


def read_status(pid, field):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def read_pss(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as stat:
        text = stat.read()
    # The command name may hold spaces; the other fields follow the closing bracket.
    head, _, rest = text.rpartition(")")
    return head.partition("(")[2], rest.split()


def descendants(root):
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            _, fields = _stat_fields(entry)
            parents.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    found = []
    pending = [root]
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(parents.get(pid, []))
    return found


def measure_memory(pid):
    tree = descendants(pid)
    rss = [read_status(p, "VmRSS") for p in tree]
    pss = [read_pss(p) for p in tree]
    return {
        "host_peak_rss_kib": read_status(pid, "VmHWM"),
        "tree_rss_kib": sum(v for v in rss if v is not None),
        "tree_pss_kib": sum(v for v in pss if v is not None) if all(
            v is not None for v in pss) else None,
        "tree_processes": len(tree),
    }


def cpu_seconds(root):
    """User + system CPU seconds so far of the process and of each descendant, by command name
    (the engine's web and network processes are children of the host)."""
    times = {}
    for pid in descendants(root):
        try:
            name, fields = _stat_fields(pid)
        except (OSError, IndexError, ValueError):
            continue
        # utime and stime are fields 14 and 15 of stat, i.e. 11 and 12 after the bracket.
        seconds = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
        key = "host" if pid == root else name
        times[key] = times.get(key, 0.0) + seconds
    return times


def cpu_delta(before, after):
    return {name: after[name] - before.get(name, 0.0) for name in after}


def cpu_cells(cell, digits):
    """A CPU table's product, floor and extra columns; a side with no figure shows a dash."""
    product, floor = cell["product"], cell["floor"]
    extra = product - floor if product is not None and floor is not None else None
    return " ".join(f"{v:10.{digits}f}" if v is not None else f"{'-':>10}"
                    for v in (product, floor, extra))


def check_subjects(driver, subjects):
    for name, binary in subjects.items():
        if not os.access(binary, os.X_OK):
            sys.exit(f"{driver}: no {name} executable at {binary}")


def alternating(rounds, warmup_rounds=0):
    """(index, warm-up?, order) per round; each round swaps who goes first, so drift in the
    machine's load falls on both."""
    for index in range(warmup_rounds + rounds):
        order = list(SUBJECTS) if index % 2 == 0 else list(reversed(SUBJECTS))
        yield index, index < warmup_rounds, order


def summarise(runs, keys):
    """Median, min, max and count per subject of each figure, and the product / floor ratio of
    the medians. Failed runs and missing figures are left out."""
    summary = {}
    for key in keys:
        entry = {}
        for subject in SUBJECTS:
            values = [r[key] for r in runs
                      if r["subject"] == subject and "error" not in r and r.get(key) is not None]
            entry[subject] = {
                "median": statistics.median(values) if values else None,
                "min": min(values) if values else None,
                "max": max(values) if values else None,
                "n": len(values),
            }
        product, floor = entry["product"]["median"], entry["floor"]["median"]
        entry["ratio"] = product / floor if product is not None and floor else None
        summary[key] = entry
    return summary


def report_failures(runs):
    failures = [r for r in runs if "error" in r]
    if failures:
        print(f"\n{len(failures)} run(s) failed and are left out: "
              + "; ".join(f"{r['run']}: {r['error']}" for r in failures))


def write_output(output, load_before, fields):
    """Every figure as JSON, with the machine's size and load around the runs."""
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w") as out:
        json.dump({"cpus": os.cpu_count(), "load_average_before": load_before,
                   "load_average_after": os.getloadavg(), **fields}, out, indent=2)
    print(f"\nwritten to {output}")


def tear_down(app, profile, service, display, folder):
    """Ends one bench's run: its app (if it started), profile, loopback server, display and
    folder of pages."""
    if app is not None:
        app.stop()
    profile.close()
    service.close()
    display.close()
    shutil.rmtree(folder, ignore_errors=True)


class DelayedService:
    """Loopback HTTP server standing in for the remote service: each GET is answered only after
    `delay` seconds (a distant server's round trip and work), from a table of pages."""

    def __init__(self, pages, delay):
        import http.server

        self.delay = delay
        self.requests = queue.Queue()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                outer.requests.put((time.perf_counter(), self.path))
                time.sleep(outer.delay)
                body = pages.get(self.path.split("?", 1)[0])
                status = 200 if body is not None else 404
                data = (body or "not found").encode()
                self.send_response(status)
                self.send_header("Content-Type", "text/html; charset=utf-8" if body is not None
                                 else "text/plain")
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(data)

        class Server(http.server.ThreadingHTTPServer):
            def verify_request(self, request, client_address):
                outer.connections.put(time.perf_counter())
                return True

        self.connections = queue.Queue()
        self.server = Server(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return self.origin + path

    def next_request(self, run_token, timeout):
        """When the next request of that run arrived (time.perf_counter); others are skipped."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                seen, path = self.requests.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise TimeoutError("the page was never requested") from None
            if f"run={run_token}" in path:
                return seen

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class PixelWatch:
    """Polls one pixel of the X screen (the root window's contents, which hold every mapped
    window's pixels: no compositor runs) every `interval` seconds on a thread of its own, and
    records the first time it shows `rgb`. Reading one pixel is one GetImage round trip to the
    local X server, a few tens of microseconds; the resolution is the interval plus that."""

    def __init__(self, display_name, x, y, rgb, interval=0.0005):
        import ctypes
        import ctypes.util

        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetSubImage.restype = ctypes.c_void_p
        self.x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p,
                                          ctypes.c_int, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.ctypes = ctypes
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.x, self.y, self.rgb, self.interval = x, y, rgb, interval
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        self.image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        # XImage begins with width, height, xoffset, format (four ints), then the data pointer.
        self.data = ctypes.c_void_p.from_address(self.image + 16).value
        self.thread = None
        self.seen_at = None
        self.stop = threading.Event()

    def pixel(self):
        self.x11.XGetSubImage(self.display, self.root, self.x, self.y, 1, 1, 0xFFFFFFFF, 2,
                              self.image, 0, 0)
        return self.ctypes.c_uint32.from_address(self.data).value & 0xFFFFFF

    def start(self):
        """Starts watching; the pixel must not show the colour yet."""
        if self.pixel() == self.rgb:
            raise RuntimeError("the watched pixel already shows the colour")
        self.seen_at = None
        self.stop.clear()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        while not self.stop.is_set():
            if self.pixel() == self.rgb:
                self.seen_at = time.perf_counter()
                return
            time.sleep(self.interval)

    def wait(self, timeout):
        self.thread.join(timeout)
        if self.seen_at is None:
            self.stop.set()
            self.thread.join()
            raise TimeoutError("the page's colour never reached the screen")
        return self.seen_at

    def cancel(self):
        self.stop.set()
        if self.thread is not None:
            self.thread.join()

    def close(self):
        self.cancel()
        self.x11.XCloseDisplay(self.display)


class DelayedResolver:
    """A DNS server on a loopback address standing in for the machine's resolver: a query is
    answered only after `delay` seconds (a lookup that leaves the machine), the names in `names`
    with an A record of 127.0.0.1 and no other records, any other name with NXDOMAIN. With
    `caching` it is a caching resolver, as most desktops run (systemd-resolved): a query that
    repeats one already asked is answered when the first one is (at once, once that is done),
    until `forget()`.
    `wrap(argv)` runs a program in a mount namespace of its own where /etc/resolv.conf names this
    server and /etc/hosts holds only localhost, so only that program's lookups come here."""

    ADDRESS = "127.53.0.1"

    def __init__(self, names, delay, caching=True):
        import socket
        import struct
        import tempfile

        self.names = {name.lower().rstrip(".") for name in names}
        self.delay = delay
        self.caching = caching
        self.ready_at = {}
        self.lock = threading.Lock()
        self.struct = struct
        self.queries = queue.Queue()
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind((self.ADDRESS, 53))
        self.folder = tempfile.mkdtemp(prefix="kelto-bench-resolver-")
        self.resolv_conf = os.path.join(self.folder, "resolv.conf")
        self.hosts = os.path.join(self.folder, "hosts")
        with open(self.resolv_conf, "w") as out:
            out.write(f"nameserver {self.ADDRESS}\noptions timeout:5 attempts:1\n")
        with open(self.hosts, "w") as out:
            out.write("127.0.0.1 localhost\n")
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def wrap(self, argv):
        script = ('mount --bind "$1" /etc/resolv.conf && mount --bind "$2" /etc/hosts && '
                  'shift 2 && exec "$@"')
        return ["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                self.resolv_conf, self.hosts, *argv]

    def _serve(self):
        while True:
            try:
                query, peer = self.socket.recvfrom(4096)
            except OSError:
                return
            now = time.perf_counter()
            self.queries.put(now)
            # Keyed by the question (name, type and class), after the 12-byte header.
            delay = self.delay
            if self.caching:
                with self.lock:
                    ready = self.ready_at.setdefault(query[12:].lower(), now + self.delay)
                delay = max(0.0, ready - now)
            timer = threading.Timer(delay, self._answer, (query, peer))
            timer.daemon = True
            timer.start()

    def _answer(self, query, peer):
        pack = self.struct.pack
        try:
            labels, offset = [], 12
            while query[offset]:
                length = query[offset]
                labels.append(query[offset + 1:offset + 1 + length].decode("ascii").lower())
                offset += 1 + length
            qtype = self.struct.unpack("!H", query[offset + 1:offset + 3])[0]
            question = query[12:offset + 5]
        except (IndexError, UnicodeDecodeError, self.struct.error):
            return
        known = ".".join(labels) in self.names
        answers = b""
        if known and qtype == 1:
            answers = pack("!HHHIH", 0xC00C, 1, 1, 60, 4) + bytes([127, 0, 0, 1])
        flags = 0x8180 if known else 0x8183  # a response, recursion available; NXDOMAIN
        header = query[:2] + pack("!HHHHH", flags, 1, 1 if answers else 0, 0, 0)
        try:
            self.socket.sendto(header + question + answers, peer)
        except OSError:
            pass

    def forget(self):
        with self.lock:
            self.ready_at.clear()

    def close(self):
        self.socket.close()
        shutil.rmtree(self.folder, ignore_errors=True)
