#!/usr/bin/env python3
"""Soak: a local page in the test host does for a set time what a long-lived web application does,
and the driver watches the processes' size. The page runs two workers that pick, at random, calls
of mixed sizes (JSON of 16 B to 1 MiB, bytes of 1 KiB to 1 MiB both ways, through the test host's
"echo"), bursts of 500 concurrent calls, listen / emit / unlisten rounds, channel streams (the
test host's "stream", small inline messages and 1 MiB queued ones), page-made menus installed as
the window's or the application's menu and closed, and DOM churn; every 3 to 5 seconds it reloads
or navigates to a new document of itself, half of the time in the middle of its work (calls and
streams in flight). Every 10 seconds the driver samples the resident size (VmRSS), its anonymous
part (RssAnon: heaps and the like, what a leak grows) and the proportional size (Pss,
/proc/PID/smaps_rollup) of the host, of the engine's web processes and of its network process,
their open file descriptors and their threads, and at the end prints the least-squares slope of
each after the warm-up (MiB or count per hour), with the page's activity. On a shared machine the
mapped files' pages in RSS come and go with the others' work, and PSS moves as other processes map
the same libraries; the anonymous part is the steadiest.

    python3 bench/e2e/run_soak_bench.py [--build build-bench] [--minutes 15] [--warmup 3]
        [--skip stream] ...

It is a benchmark, not a test: nothing is judged against a limit. A test build's test host serves
too (--build build).
"""

import argparse
import json
import os
import queue
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, descendants, harness, read_pss, read_status,  # noqa: E402
                          tear_down, write_output)

# Command names as the kernel keeps them (15 characters).
PROCESS_KINDS = {"WebKitWebProces": "web", "WebKitNetworkPr": "network"}
KINDS = ("host", "web", "network")
FIGURES = ("rss_mib", "anon_mib", "pss_mib", "fds", "threads")
LABELS = {"rss_mib": "RSS", "anon_mib": "RSS anon", "pss_mib": "PSS", "fds": "fds",
          "threads": "threads"}
ACTIVITIES = ("jsonCall", "bytesCall", "burst", "events", "stream", "menus", "dom")

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>soak</title><script>
const config = __CONFIG__;
const I = window.__SHELL_INTERNALS__;
const visit = Number(new URLSearchParams(location.search).get('visit') || '0');
function report(value, keepalive = false) {
  return fetch(config.report, {method: 'POST', mode: 'no-cors', keepalive,
                               body: JSON.stringify(value)}).catch(() => {});
}
const counts = {calls: 0, bytesOut: 0, bytesIn: 0, bursts: 0, emits: 0, deliveries: 0,
                menus: 0, streams: 0, streamMessages: 0, domRounds: 0, errors: 0};
let errorTexts = [];
function flush(keepalive = false) {
  const delta = Object.assign({}, counts);
  for (const key of Object.keys(counts)) counts[key] = 0;
  const errors = errorTexts;
  errorTexts = [];
  return report({kind: 'counts', delta, errors}, keepalive);
}
function pick(weighted) {
  let total = 0;
  for (const [weight] of weighted) total += weight;
  let at = Math.random() * total;
  for (const [weight, value] of weighted) {
    if ((at -= weight) < 0) return value;
  }
  return weighted[weighted.length - 1][1];
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function jsonCall() {
  const size = pick([[60, 16], [25, 256], [10, 4096], [4, 65536], [1, 1 << 20]]);
  const text = 'x'.repeat(size);
  const answer = await I.invoke('echo', {text, n: size});
  counts.calls++;
  counts.bytesOut += size;
  counts.bytesIn += answer.text.length;
  if (answer.n !== size || answer.text.length !== size) throw new Error('echo changed a call');
}
async function bytesCall() {
  const size = pick([[70, 1024], [25, 65536], [5, 1 << 20]]);
  const bytes = new Uint8Array(size);
  bytes[size - 1] = 7;
  const answer = new Uint8Array(await I.invoke('echo', bytes));
  counts.calls++;
  counts.bytesOut += size;
  counts.bytesIn += answer.length;
  if (answer.length !== size || answer[size - 1] !== 7) throw new Error('echo changed bytes');
}
async function burst() {
  const calls = [];
  for (let i = 0; i < 500; i++) calls.push(I.invoke('echo', {i}));
  const answers = await Promise.all(calls);
  counts.calls += 500;
  counts.bursts++;
  if (answers.some((answer, i) => answer.i !== i)) throw new Error('a burst crossed answers');
}
async function events() {
  const name = 'soak-' + Math.floor(Math.random() * 4);
  const emissions = 10;
  const handlers = [];
  const ids = [];
  let heard = 0;
  let done;
  const all = new Promise((resolve) => { done = resolve; });
  for (let n = 0; n < 3; n++) {
    const handler = I.transformCallback(() => {
      counts.deliveries++;
      if (++heard === 3 * emissions) done();
    });
    handlers.push(handler);
    ids.push(await I.invoke('plugin:event|listen', {event: name, target: {kind: 'Any'}, handler}));
    counts.calls++;
  }
  for (let i = 0; i < emissions; i++) {
    await I.invoke('plugin:event|emit', {event: name, payload: {i, text: 'tick'}});
    counts.calls++;
    counts.emits++;
  }
  await Promise.race([all, sleep(5000)]);
  for (const id of ids) {
    await I.invoke('plugin:event|unlisten', {event: name, eventId: id});
    counts.calls++;
  }
  for (const handler of handlers) I.unregisterCallback(handler);
}
async function stream() {
  const [count, size, raw] = pick([[60, [50, 64, false]], [25, [10, 8192, true]],
                                   [15, [3, 1 << 20, true]]]);
  // The end may come before queued messages are fetched: done once it and all of them are in.
  let arrived = 0;
  let endIndex = null;
  let ended;
  const end = new Promise((resolve) => { ended = resolve; });
  const id = I.transformCallback((message) => {
    if (message.end) endIndex = message.index;
    else arrived++;
    if (endIndex !== null && arrived >= endIndex) ended();
  });
  await I.invoke('stream', {channel: '__CHANNEL__:' + id, count, size, raw});
  counts.calls++;
  await Promise.race([end, sleep(5000)]);
  I.unregisterCallback(id);
  counts.streams++;
  counts.streamMessages += arrived;
  if (arrived !== count) throw new Error(`a stream brought ${arrived} of ${count} messages`);
}
let menuRound = 0;
async function menus() {
  const handler = I.transformCallback(() => {});
  const open = {text: 'Open', accelerator: 'CmdOrCtrl+O', handler: '__CHANNEL__:' + handler};
  const menu = await I.invoke('plugin:menu|new', {kind: 'Menu', options: {items: [
    {text: 'File', items: [open,
                           {item: 'Separator'}, {text: 'Visit ' + visit, checked: true},
                           {item: 'CloseWindow'}]},
    {text: 'Edit', items: [{item: 'Undo'}, {item: 'Copy'}, {item: 'Paste'},
                           {text: 'Find', accelerator: 'CmdOrCtrl+F'}]}]}});
  const install = menuRound++ % 2 ? 'plugin:menu|set_as_app_menu'
    : 'plugin:menu|set_as_window_menu';
  await I.invoke(install, {rid: menu[0]});
  await I.invoke('plugin:resources|close', {rid: menu[0]});
  counts.calls += 3;
  counts.menus++;
  I.unregisterCallback(handler);
}
function dom() {
  const list = document.getElementById('churn');
  const items = [];
  for (let i = 0; i < 300; i++) {
    const colour = `hsl(${(i * 7) % 360}, 60%, 40%)`;
    items.push(`<li style="color: ${colour}">row ${i} of visit ${visit}</li>`);
  }
  list.innerHTML = items.join('');
  for (let i = 0; i < 100; i++) {
    const node = document.createElement('span');
    node.textContent = String(Math.random());
    list.appendChild(node);
    if (i % 2) node.remove();
  }
  counts.domRounds++;
  return sleep(20);
}
const activities = [[40, jsonCall], [20, bytesCall], [3, burst], [8, events], [8, stream],
                    [8, menus], [13, dom]]
  .filter(([, activity]) => !config.skip.includes(activity.name));

let leaving = false;
async function worker() {
  while (!leaving && Date.now() < config.endAt) {
    try {
      await pick(activities)();
    } catch (error) {
      counts.errors++;
      if (errorTexts.length < 3) errorTexts.push(String(error));
    }
  }
}
addEventListener('load', async () => {
  report({kind: 'loaded', visit});
  const flusher = setInterval(() => flush(), 2000);
  const workers = [worker(), worker()];
  const stay = 3000 + Math.random() * 2000;
  await Promise.race([sleep(stay), Promise.all(workers)]);
  if (Date.now() >= config.endAt) {
    await Promise.all(workers);
    clearInterval(flusher);
    await flush();
    report({kind: 'finished'});
    return;
  }
  const abrupt = Math.random() < 0.5;
  if (!abrupt) {
    leaving = true;
    await Promise.race([Promise.all(workers), sleep(2000)]);
  }
  clearInterval(flusher);
  const reload = Math.random() < 0.5;
  flush(true);
  report({kind: 'leaving', how: reload ? 'reload' : 'navigation', abrupt}, true);
  if (reload) {
    location.reload();
  } else {
    location.href = 'soak.html?visit=' + (visit + 1);
  }
});
</script></head><body><h1>Soak</h1><ul id="churn"></ul></body></html>
"""


def sample(host_pid, started):
    """The figures of each kind of process now: sums over the processes of that kind."""
    figures = {kind: {name: 0.0 for name in FIGURES} | {"processes": 0} for kind in KINDS}
    for pid in descendants(host_pid):
        if pid == host_pid:
            kind = "host"
        else:
            try:
                with open(f"/proc/{pid}/comm") as comm:
                    kind = PROCESS_KINDS.get(comm.read().strip())
            except OSError:
                continue
        if kind is None:
            continue
        rss = read_status(pid, "VmRSS")
        anon = read_status(pid, "RssAnon")
        pss = read_pss(pid)
        threads = read_status(pid, "Threads")
        try:
            fds = len(os.listdir(f"/proc/{pid}/fd"))
        except OSError:
            continue
        if rss is None or anon is None or pss is None or threads is None:
            continue
        entry = figures[kind]
        entry["rss_mib"] += rss / 1024
        entry["anon_mib"] += anon / 1024
        entry["pss_mib"] += pss / 1024
        entry["fds"] += fds
        entry["threads"] += threads
        entry["processes"] += 1
    return {"t": time.monotonic() - started, **figures}


def slope_per_hour(points):
    """Least-squares slope of (seconds, value) points, per hour; None for fewer than 3."""
    if len(points) < 3:
        return None
    n = len(points)
    mean_t = sum(t for t, _ in points) / n
    mean_v = sum(v for _, v in points) / n
    spread = sum((t - mean_t) ** 2 for t, _ in points)
    if spread == 0:
        return None
    slope = sum((t - mean_t) * (v - mean_v) for t, v in points) / spread
    return slope * 3600


def summarise(samples, warmup_seconds):
    """Per kind and figure: value at the end of the warm-up, at the end, and the slope after it."""
    steady = [s for s in samples if s["t"] >= warmup_seconds]
    summary = {}
    for kind in KINDS:
        for name in FIGURES:
            points = [(s["t"], s[kind][name]) for s in steady if s[kind]["processes"]]
            summary[f"{kind}.{name}"] = {
                "after_warmup": points[0][1] if points else None,
                "end": points[-1][1] if points else None,
                "slope_per_hour": slope_per_hour(points),
                "samples": len(points),
            }
    return summary


def print_table(summary, warmup_minutes):
    print(f"\nafter a {warmup_minutes:g}-minute warm-up (least squares over the samples after it):")
    print(f"{'':18}{'after warm-up':>15}{'end':>10}{'slope per hour':>17}")
    for key, entry in summary.items():
        kind, name = key.split(".")
        unit = "MiB" if name.endswith("mib") else ""
        label = f"{kind} {LABELS[name]}"
        if entry["slope_per_hour"] is None:
            print(f"{label:18}{'-':>15}{'-':>10}{'-':>17}")
            continue
        print(f"{label:18}{entry['after_warmup']:15.1f}{entry['end']:10.1f}"
              f"{entry['slope_per_hour']:+14.1f} {unit or '/h':3}".rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--minutes", type=float, default=15)
    parser.add_argument("--warmup", type=float, default=3, help="minutes left out of the slopes")
    parser.add_argument("--every", type=float, default=10, help="seconds between samples")
    parser.add_argument("--skip", action="append", default=[], choices=ACTIVITIES,
                        help="leaves an activity out (may repeat), to tell whose growth is whose")
    parser.add_argument("--output")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    binary = os.path.join(build, "tests", "e2e", "kelto_test_host")
    if not os.access(binary, os.X_OK):
        sys.exit(f"run_soak_bench: no test host at {binary}")
    output = args.output or os.path.join(build, "soak-bench.json")

    display = harness.Display()
    service = harness.ServiceStandIn()
    profile = harness.Profile()
    assets = tempfile.mkdtemp(prefix="kelto-soak-bench-")
    seconds = args.minutes * 60
    config = {"report": service.url("/report"), "endAt": int((time.time() + seconds) * 1000),
              "skip": args.skip}
    with open(os.path.join(assets, "soak.html"), "w") as out:
        out.write(PAGE.replace("__CONFIG__", json.dumps(config)))
    load_before = os.getloadavg()
    totals = {}
    navigations = {"reload": 0, "navigation": 0, "abrupt": 0, "loaded": 0}
    errors = []
    samples = []
    app = None

    def take_reports(until):
        while True:
            remaining = until - time.monotonic()
            if remaining <= 0:
                return
            try:
                report = service.reports.get(timeout=remaining)
            except queue.Empty:
                return
            kind = report.get("kind")
            if kind == "counts":
                for key, value in report["delta"].items():
                    totals[key] = totals.get(key, 0) + value
                errors.extend(report["errors"][:max(0, 10 - len(errors))])
            elif kind == "leaving":
                navigations[report["how"]] += 1
                navigations["abrupt"] += 1 if report["abrupt"] else 0
            elif kind == "loaded":
                navigations["loaded"] += 1

    try:
        app = harness.App(display, profile, binary,
                          ["--url", "shell://localhost/soak.html", "--assets", assets])
        app.main_window()
        started = time.monotonic()
        print(f"soaking for {args.minutes:g} minutes; load average {load_before}", flush=True)
        while True:
            samples.append(sample(app.pid, started))
            last = samples[-1]
            print(f"{last['t']:7.0f} s  host {last['host']['rss_mib']:6.1f} MiB RSS "
                  f"{last['host']['anon_mib']:6.1f} anon {last['host']['pss_mib']:6.1f} PSS "
                  f"{last['host']['fds']:4.0f} fds "
                  f"{last['host']['threads']:3.0f} threads | web {last['web']['rss_mib']:6.1f} "
                  f"| network {last['network']['rss_mib']:6.1f} | calls {totals.get('calls', 0)}",
                  flush=True)
            if app.process.poll() is not None:
                sys.exit(f"run_soak_bench: the host ended with status {app.process.returncode}: "
                         f"{app.stderr()[-2000:]}")
            if last["t"] >= seconds:
                break
            take_reports(started + len(samples) * args.every)
        take_reports(time.monotonic() + 3)
        summary = summarise(samples, args.warmup * 60)
        print_table(summary, args.warmup)
        print("\npage activity: " + ", ".join(f"{key} {value}" for key, value in totals.items()))
        print("documents: " + ", ".join(f"{key} {value}" for key, value in navigations.items()))
        if errors:
            print("first errors the page saw: " + "; ".join(errors))
        print(f"load average before {load_before}, after {os.getloadavg()}")
        write_output(output, load_before, {"binary": binary, "minutes": args.minutes,
                                           "skipped": args.skip,
                                           "warmup_minutes": args.warmup, "summary": summary,
                                           "activity": totals, "documents": navigations,
                                           "errors": errors, "samples": samples})
    finally:
        tear_down(app, profile, service, display, assets)
    return 0


if __name__ == "__main__":
    sys.exit(main())
