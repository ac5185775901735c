#!/usr/bin/env python3
"""Appending to a menu shown in the menu bar, in the real engine: a local page installs an
application menu with one submenu, then appends items to that submenu one "plugin:menu|append"
call at a time, each awaited, as a page building a long menu does. Prints the time at every
thousandth append and in all, waits until the host has shown the last change (its CPU time stands
still), then opens the submenu with the pointer and takes screenshots of the screen with its
first items and, after the End key, its last.

    python3 bench/e2e/run_menu_append_bench.py [--build build-bench] [--count 20000]
        [--limit 600] [--screenshot menu-append.png]

--limit ends the appending early (seconds, measured by the page), for builds on which the full
count would take hours; the figures then cover the appends made.
"""

import argparse
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import ROOT, cpu_seconds, harness, tear_down, write_output  # noqa: E402

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>menu append bench</title>
<script>
const config = __CONFIG__;
function report(value) {
  return fetch('__REPORT__', {method: 'POST', mode: 'no-cors', body: JSON.stringify(value)});
}
addEventListener('load', async () => {
  const I = window.__SHELL_INTERNALS__;
  try {
    const menu = await I.invoke('plugin:menu|new', {kind: 'Menu', options: {items: [
      {id: 'bench', text: 'Bench', items: []}]}});
    const submenu = await I.invoke('plugin:menu|get', {rid: menu[0], kind: 'Menu', id: 'bench'});
    await I.invoke('plugin:menu|set_as_app_menu', {rid: menu[0]});
    const marks = [];
    const started = performance.now();
    let made = 0;
    while (made < config.count) {
      await I.invoke('plugin:menu|append', {rid: submenu[0], kind: 'Submenu',
                                            items: [{text: 'Item ' + (made + 1)}]});
      made++;
      if (made % config.every === 0 || made === config.count) {
        const ms = performance.now() - started;
        marks.push([made, ms]);
        report({kind: 'mark', made, ms});
        if (ms > config.limitMs) break;
      }
    }
    report({kind: 'done', made, ms: performance.now() - started, marks});
  } catch (error) {
    report({kind: 'done', error: String(error)});
  }
});
</script></head><body><p>Menu append benchmark page.</p></body></html>
"""


def wait_until_idle(pid, quiet, timeout=600):
    """Waits until the host process used no CPU time for `quiet` seconds; answers how long after
    the call it last worked. The host shows a large menu again only after a rest of a few times
    the last showing, so `quiet` must outlast that rest."""
    started = time.monotonic()
    last = cpu_seconds(pid).get("host", 0.0)
    still_since = time.monotonic()
    while time.monotonic() - started < timeout:
        time.sleep(0.2)
        now = cpu_seconds(pid).get("host", 0.0)
        if now - last > 0.02:
            still_since = time.monotonic()
            last = now
        elif time.monotonic() - still_since >= quiet:
            return still_since - started
    raise TimeoutError("the host never went idle")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--count", type=int, default=20000)
    parser.add_argument("--every", type=int, default=1000, help="appends between marks")
    parser.add_argument("--limit", type=float, default=1800, help="seconds of appending at most")
    parser.add_argument("--quiet", type=float, default=10,
                        help="seconds without host CPU time that count as settled")
    parser.add_argument("--screenshot", default="menu-append.png")
    parser.add_argument("--output")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    binary = os.path.join(build, "tests", "e2e", "kelto_test_host")
    if not os.access(binary, os.X_OK):
        sys.exit(f"run_menu_append_bench: no test host at {binary}")
    output = args.output or os.path.join(build, "menu-append-bench.json")
    config = {"count": args.count, "every": args.every, "limitMs": args.limit * 1000}

    display = harness.Display()
    service = harness.ServiceStandIn()
    profile = harness.Profile()
    assets = tempfile.mkdtemp(prefix="kelto-menu-append-bench-")
    with open(os.path.join(assets, "bench.html"), "w") as out:
        out.write(PAGE.replace("__REPORT__", service.url("/report"))
                  .replace("__CONFIG__", json.dumps(config)))
    load_before = os.getloadavg()
    app = None
    try:
        app = harness.App(display, profile, binary,
                          ["--url", "shell://localhost/bench.html", "--assets", assets])
        window = app.main_window()
        while True:
            report = service.report(timeout=args.limit + 600)
            if report["kind"] == "mark":
                print(f"{report['made']:6} appends: {report['ms'] / 1000:8.1f} s", flush=True)
                continue
            break
        if "error" in report:
            sys.exit(f"run_menu_append_bench: the page failed: {report['error']}")
        made, seconds = report["made"], report["ms"] / 1000
        print(f"\n{made} appends in {seconds:.1f} s ({seconds / made * 1000:.2f} ms each)")
        settle = wait_until_idle(app.pid, args.quiet)
        print(f"host last busy {settle:.1f} s after the last append's answer")

        # The submenu, opened from the bar with the pointer, shows the items.
        display.wait_for_focus(window)
        left, top = display.client_geometry(window)[2:]
        display.run(["xdotool", "mousemove", str(left + 25), str(top + 12), "click", "1"])
        time.sleep(3)
        shot = os.path.abspath(args.screenshot)
        display.run(["import", "-window", "root", shot])
        # End moves to the last item, which the menu scrolls into view.
        display.run(["xdotool", "key", "End"])
        time.sleep(3)
        end_shot = os.path.splitext(shot)[0] + "-end.png"
        display.run(["import", "-window", "root", end_shot])
        print(f"screenshots: {shot}, {end_shot}")
        write_output(output, load_before, {"binary": binary, "config": config, "made": made,
                                           "seconds": seconds, "settle_seconds": settle,
                                           "marks": report["marks"]})
    finally:
        tear_down(app, profile, service, display, assets)
    return 0


if __name__ == "__main__":
    sys.exit(main())
