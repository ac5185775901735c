#!/usr/bin/env python3
"""Start-up with the desktop's dark style: what following the desktop portal costs and whether the
window's first paint is already dark. One X display; per round, in alternating order, three
starts of the test host, each with a fresh profile:
  no portal        no session bus at all: the toolkit's own style (light), nothing to ask;
  portal running   a private session bus (dbus-run-session) whose desktop portal, with its GTK
                   back end and dconf, already runs and publishes prefer-dark, as on a desktop;
  portal started   a fresh bus where dconf holds prefer-dark but the portal is not running yet:
                   the application's question makes the bus start it.

What is measured, per run:
  window mapped    exec -> the window manager lists the window (_NET_CLIENT_LIST), seen through
                   `xprop -root -spy` as in run_e2e_bench.py.
  menu bar paint   exec -> the first time a pixel of the menu bar (an empty stretch of it, where
                   the window is placed, centred, on the screen) shows anything other than the
                   root window's black, polled through X GetImage every 0.5 ms.
  first dark       whether that first colour is dark (grey level below 128), and whether the
                   pixel is dark 1 s later.
The driver's clock is time.perf_counter(), taken just before Popen.
"""

import argparse
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, ClientListSpy, PixelWatch, harness,  # noqa: E402
                          write_output)

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop_session  # noqa: E402

CONDITIONS = ("no portal", "portal running", "portal started")
# The window (460 x 805 with its menu bar) is centred on the 1280 x 1024 screen; this point is in
# its menu bar, between the last menu on the left and Help.
MENU_BAR_POINT = (410 + 330, 110 + 20 + 6)


def grey(rgb):
    return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) // 3


class FirstColour:
    """Records the first time the pixel leaves black, and the colour it shows then."""

    def __init__(self, display):
        self.watch = PixelWatch(display.name, *MENU_BAR_POINT, rgb=-1)
        self.seen = None

    def start(self):
        self.seen = None
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        deadline = time.perf_counter() + 20
        while time.perf_counter() < deadline:
            pixel = self.watch.pixel()
            if pixel != 0:
                self.seen = (time.perf_counter(), pixel)
                return
            time.sleep(0.0005)

    def wait(self):
        self.thread.join(25)
        return self.seen


def one_run(display, spy, colour, host, condition):
    profile = harness.Profile()
    session = None
    app = None
    try:
        env = {}
        if condition != "no portal":
            session = desktop_session.DesktopSession(display, profile)
            session.set_color_scheme("prefer-dark")
            if condition == "portal running":
                session.wait_for_portal(1)
            env = session.env
        spy.drain()
        colour.start()
        started = time.perf_counter()
        app = harness.App(display, profile, host, ["--url", "about:blank"], env)
        mapped, _ = spy.wait_for_new_window(set(), 30)
        seen = colour.wait()
        if seen is None:
            raise RuntimeError("the menu bar was never painted")
        time.sleep(1)
        later = colour.watch.pixel()
        return {"window mapped ms": (mapped - started) * 1000,
                "menu bar paint ms": (seen[0] - started) * 1000,
                "first dark": grey(seen[1]) < 128, "dark after 1 s": grey(later) < 128}
    finally:
        if app is not None:
            app.stop()
            spy.wait_until_empty(5)
        if session is not None:
            session.close()
        profile.close()


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--output")
    options = parser.parse_args()
    host = os.path.join(options.build, "tests", "e2e", "kelto_test_host")
    if not os.access(host, os.X_OK):
        sys.exit(f"run_desktop_style_bench: no test host at {host}")
    missing = desktop_session.missing_tools()
    if missing:
        sys.exit(f"run_desktop_style_bench: missing {missing}")
    output = options.output or os.path.join(options.build, "desktop-style-bench.json")
    load_before = os.getloadavg()

    display = harness.Display()
    spy = ClientListSpy(display)
    colour = FirstColour(display)
    runs = []
    try:
        for index in range(options.rounds + 1):
            order = CONDITIONS[index % 3:] + CONDITIONS[:index % 3]
            for condition in order:
                run = {"run": index, "condition": condition}
                try:
                    run.update(one_run(display, spy, colour, host, condition))
                except (RuntimeError, TimeoutError, AssertionError) as error:
                    run["error"] = str(error)
                if index > 0:  # the first round warms the caches
                    runs.append(run)
    finally:
        spy.close()
        display.close()

    summary = {}
    for condition in CONDITIONS:
        done = [r for r in runs if r["condition"] == condition and "error" not in r]
        summary[condition] = {
            "n": len(done),
            "window mapped ms": median([r["window mapped ms"] for r in done]),
            "menu bar paint ms": median([r["menu bar paint ms"] for r in done]),
            "first dark": sum(r["first dark"] for r in done),
            "dark after 1 s": sum(r["dark after 1 s"] for r in done),
        }
        entry = summary[condition]
        if not entry["n"]:  # no figures to print; the failures are listed below
            print(f"{condition:15} n= 0")
            continue
        print(f"{condition:15} n={entry['n']:2}  window mapped {entry['window mapped ms']:.0f} ms"
              f"  menu bar painted {entry['menu bar paint ms']:.0f} ms"
              f"  first paint dark {entry['first dark']}/{entry['n']}"
              f"  dark after 1 s {entry['dark after 1 s']}/{entry['n']}")
    failures = [r for r in runs if "error" in r]
    if failures:
        print(f"{len(failures)} run(s) failed: " + "; ".join(r["error"] for r in failures))
    write_output(output, load_before, {"summary": summary, "runs": runs})


if __name__ == "__main__":
    main()
