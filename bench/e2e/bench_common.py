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

    def wait_for_new_window(self, known, timeout):
        deadline = time.perf_counter() + timeout
        while True:
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                raise TimeoutError("no window appeared")
            try:
                seen, windows = self.events.get(timeout=remaining)
            except queue.Empty:
                continue
            new = windows - known
            if new:
                return seen, min(new)

    def wait_until_empty(self, timeout):
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            try:
                _, windows = self.events.get(timeout=max(0.0, deadline - time.perf_counter()))
            except queue.Empty:
                break
            if not windows:
                return True
        return False

    def close(self):
        self.process.terminate()
        self.process.wait(5)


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
