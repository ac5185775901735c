#!/usr/bin/env python3
"""End-to-end benchmarks in the real engine: the test host (the product with a test page folder)
against the floor (a bare WebKitGTK program doing the same work), run alternately in one X
display, each run with a fresh profile. Prints medians and product/floor ratios and writes them,
with every run's raw figures, as JSON.

What is measured, per run:
  window mapped    exec -> the window manager lists the window in _NET_CLIENT_LIST, i.e. it has
                   taken the window under management at the client's map request. Seen by a
                   `xprop -root -spy` that reports every change of the list as an X event (no
                   polling); resolution is the pipe read plus scheduling, well under a millisecond
                   on an idle machine.
  page script      exec -> the first script at the top of <head> of shell://localhost/bench.html
                   runs; the page reads performance.timeOrigin + performance.now() (wall clock,
                   1 ms resolution in WebKit) and POSTs it to the loopback report server; the
                   driver subtracts its own wall clock taken just before Popen. An upper bound on
                   the first commit of the page.
  shell fetch      after warm-ups, N sequential fetch('shell://localhost/ping.txt') (default
                   1000) timed as one batch by the page with performance.now(); the figure is the
                   batch's time / N. WebKit coarsens that clock to 1 ms, about one request's cost,
                   so only a long batch can tell a few percent apart.
  large answer     one fetch('shell://localhost/big.bin') of 50 MiB read to an ArrayBuffer, timed
                   by the page (after the batch, so that the host's peak memory below includes
                   it).
  memory           VmHWM (peak resident set) of the host process itself, read after the page has
                   finished, so it includes the large answer; also the summed VmRSS and PSS of the process and its descendants
                   (the engine's web and network processes).
  close            wmctrl -i -c (as the window's close button) -> the window manager's client
                   list no longer holds the window (what the user sees), and -> process exit
                   (seen through a pidfd when the kernel has ended it, so after the heap's
                   teardown), and -> the last of its engine processes (web, network) ended: a
                   process that leaves its web process to end after it still has that work.

A second run per subject and round opens the service's stand-in instead: a page over loopback HTTP
from a server that answers every request only after --service-delay (50 ms by default, as a
remote service does), with a fresh profile, so nothing is cached. Measured from exec:
  service request  the request for the page reaches the server (stamped by the server).
  service script   the first script at the top of the page's <head> runs (as above).
  service frame    the first animation frame that script asked for runs: the page's first
                   rendering update, stamped by the page.
  service paint    the page's background colour is on the screen: a thread polls the pixel at the
                   screen's centre (inside both subjects' web views, whose windows are centred)
                   through X GetImage every 0.5 ms; what the user would see first.
The page is one document with nothing to fetch after it, so one server delay is on the path.
The same page is then opened by name (http://service.kelto.test:PORT/...), each subject in a mount
namespace of its own whose /etc/resolv.conf names a loopback DNS server that answers a name only
after --resolver-delay (50 ms by default, a lookup that leaves the machine) and then from its cache,
as a desktop's caching resolver does (--resolver-no-cache: every query waits), emptied before every
run: the "named service" rows.

With --desktop-session both subjects run on one desktop session bus, started once for the whole run
with the desktop's services (dconf, the portal with its GTK back end, the accessibility bus), as
on a desktop where they are already up; without it there is no session bus, as in CI, and each
subject's toolkit and engine find none.

The page is served from the secure `shell` scheme and reports to http://127.0.0.1:PORT/report.
The engine does not block this as mixed content (a loopback address counts as potentially
trustworthy), so the POST arrives. The report server sends no CORS headers, so the page posts
with mode 'no-cors' (a text/plain body needs no preflight) to avoid a rejected promise.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, ClientListSpy, DelayedResolver, DelayedService,  # noqa: E402
                          PixelWatch, ProcessEnds, alternating, check_subjects, descendants,
                          cpu_delta, cpu_seconds, end_process, harness,
                          measure_memory, next_report, report_failures, summarise, wait_for_exit,
                          write_output)

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop_session  # noqa: E402

PAGE_URL = "shell://localhost/bench.html"
LARGE_SIZE = 50 * 1024 * 1024

# Both pages' first lines: when the page started, and how it reports to the driver.
REPORT_PRELUDE = """const startedAt = performance.timeOrigin + performance.now();
const run = new URLSearchParams(location.search).get('run');
function report(kind, value) {
  return fetch('__REPORT__', {method: 'POST', mode: 'no-cors',
                              body: JSON.stringify(Object.assign({kind, run}, value))});
}
"""

# The first script of <head> reports when it runs; after load the page times the local scheme.
PAGE = """<!doctype html><html><head><script>
""" + REPORT_PRELUDE + """report('started', {wallMs: startedAt});
async function ping() {
  const response = await fetch('shell://localhost/ping.txt');
  await response.text();
}
addEventListener('load', async () => {
  try {
    for (let i = 0; i < __WARMUPS__; i++) await ping();
    const batchStart = performance.now();
    for (let i = 0; i < __BATCH__; i++) await ping();
    const batchMs = performance.now() - batchStart;
    const largeStart = performance.now();
    const large = await (await fetch('shell://localhost/big.bin')).arrayBuffer();
    const largeMs = performance.now() - largeStart;
    report('latency', {batchMs, requests: __BATCH__, largeMs, largeBytes: large.byteLength});
  } catch (error) {
    report('latency', {error: String(error)});
  }
});
</script><meta charset="utf-8"><title>bench</title></head>
<body><p>Kelto end-to-end benchmark page.</p></body></html>
"""

# The service's page: a colour the screen shows nowhere else, and the page's first script and
# first animation frame reporting when they run.
SERVICE_COLOUR = 0x2A6F97
SERVICE_PAGE = """<!doctype html><html><head><script>
""" + REPORT_PRELUDE + """report('service-started', {wallMs: startedAt});
requestAnimationFrame(() => report('service-frame',
                                   {wallMs: performance.timeOrigin + performance.now()}));
</script><meta charset="utf-8"><title>service</title>
<style>html, body { margin: 0; height: 100%; background: #2a6f97; }</style></head>
<body></body></html>
"""

# (key, label, unit) in table order.
METRICS = [
    ("window_mapped_ms", "exec -> window mapped", "ms"),
    ("page_script_ms", "exec -> shell page first script", "ms"),
    ("fetch_mean_ms", "shell fetch (batch mean)", "ms"),
    ("large_fetch_ms", "shell fetch of 50 MiB", "ms"),
    ("fetch_cpu_host_us", "shell fetch CPU, host", "us"),
    ("fetch_cpu_web_us", "shell fetch CPU, web process", "us"),
    ("host_peak_rss_kib", "host peak RSS (VmHWM)", "KiB"),
    ("tree_rss_kib", "process tree RSS", "KiB"),
    ("tree_pss_kib", "process tree PSS", "KiB"),
    ("close_to_gone_ms", "close -> window gone", "ms"),
    ("close_to_exit_ms", "close -> exit", "ms"),
    ("close_to_tree_end_ms", "close -> engine processes ended", "ms"),
    ("service_request_ms", "exec -> service page requested", "ms"),
    ("service_script_ms", "exec -> service page first script", "ms"),
    ("service_frame_ms", "exec -> service page first frame", "ms"),
    ("service_paint_ms", "exec -> service page on screen", "ms"),
    ("named_request_ms", "exec -> named service page requested", "ms"),
    ("named_script_ms", "exec -> named service first script", "ms"),
    ("named_frame_ms", "exec -> named service first frame", "ms"),
    ("named_paint_ms", "exec -> named service on screen", "ms"),
]
SERVICE_NAME = "service.kelto.test"


def one_run(name, binary, run_token, display, service, spy, assets, timeout, session_env):
    profile = harness.Profile()
    env = dict(display.env)
    env.update(profile.env)
    env.update(session_env)
    stderr = tempfile.TemporaryFile()
    result = {"subject": name, "run": run_token}
    process = None
    try:
        spy.drain()
        exec_wall = time.time()
        exec_mono = time.perf_counter()
        process = subprocess.Popen(
            [binary, "--url", f"{PAGE_URL}?run={run_token}", "--assets", assets],
            env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        mapped_at, window = spy.wait_for_new_window(set(), timeout)
        result["window_mapped_ms"] = (mapped_at - exec_mono) * 1000
        owner = display.run(["xprop", "-id", hex(window), "_NET_WM_PID"], check=False)
        if not owner.strip().endswith(f"= {process.pid}"):
            raise RuntimeError(f"window {hex(window)} is not the process's: {owner.strip()}")

        started = next_report(service, run_token, "started", timeout)
        result["page_script_ms"] = started["wallMs"] - exec_wall * 1000
        cpu_at_start = cpu_seconds(process.pid)

        latency = next_report(service, run_token, "latency", timeout)
        if "error" in latency:
            raise RuntimeError(f"page failed: {latency['error']}")
        if latency["largeBytes"] != LARGE_SIZE:
            raise RuntimeError(f"large answer of {latency['largeBytes']} bytes")
        result["fetch_batch_ms"] = latency["batchMs"]
        result["fetch_requests"] = latency["requests"]
        result["fetch_mean_ms"] = latency["batchMs"] / latency["requests"]
        result["large_fetch_ms"] = latency["largeMs"]
        # CPU from the first script to the page's report, per fetch of the batch: with a long
        # batch (--batch 20000) the fetches dominate it, and CPU time moves less with the
        # machine's load than the page's clock does.
        cpu = cpu_delta(cpu_at_start, cpu_seconds(process.pid))
        result["fetch_cpu_host_us"] = cpu.get("host", 0.0) * 1e6 / latency["requests"]
        result["fetch_cpu_web_us"] = cpu.get("WebKitWebProces", 0.0) * 1e6 / latency["requests"]

        result.update(measure_memory(process.pid))

        engine = ProcessEnds(pid for pid in descendants(process.pid) if pid != process.pid)
        try:
            spy.drain()
            closing = time.perf_counter()
            display.run(["wmctrl", "-i", "-c", hex(window)])
            result["exit_status"], ended = wait_for_exit(process, timeout)
            result["close_to_exit_ms"] = (ended - closing) * 1000
            result["close_to_gone_ms"] = (spy.wait_until_gone(window, timeout) - closing) * 1000
            result["close_to_tree_end_ms"] = (max(ended, engine.wait(timeout)) - closing) * 1000
        finally:
            engine.close()
        spy.wait_until_empty(5)
    except (TimeoutError, RuntimeError, subprocess.TimeoutExpired, AssertionError) as error:
        result["error"] = str(error)
    finally:
        end_process(process, spy)
        stderr.seek(0)
        text = stderr.read().decode(errors="replace")
        if text:
            result["stderr"] = text[-2000:]
        stderr.close()
        profile.close()
    return result


def one_service_run(name, binary, run_token, display, service, remote, spy, watch, timeout,
                    session_env, resolver=None):
    """The service rows; with a resolver, the "named" rows: the page by name, looked up there."""
    prefix = "named" if resolver else "service"
    profile = harness.Profile()
    env = dict(display.env)
    env.update(profile.env)
    env.update(session_env)
    stderr = tempfile.TemporaryFile()
    result = {"subject": name, "run": run_token, "kind": prefix}
    process = None
    try:
        spy.drain()
        watch.start()
        exec_wall = time.time()
        exec_mono = time.perf_counter()
        url = remote.url(f"/service.html?run={run_token}")
        if resolver:
            resolver.forget()
        argv = [binary, "--url", url]
        if resolver:
            argv = resolver.wrap([binary, "--url", url.replace("127.0.0.1", SERVICE_NAME, 1)])
        process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        _, window = spy.wait_for_new_window(set(), timeout)
        result[f"{prefix}_request_ms"] = (remote.next_request(run_token, timeout) - exec_mono) * 1000
        started = next_report(service, run_token, "service-started", timeout)
        result[f"{prefix}_script_ms"] = started["wallMs"] - exec_wall * 1000
        frame = next_report(service, run_token, "service-frame", timeout)
        result[f"{prefix}_frame_ms"] = frame["wallMs"] - exec_wall * 1000
        result[f"{prefix}_paint_ms"] = (watch.wait(timeout) - exec_mono) * 1000
        display.run(["wmctrl", "-i", "-c", hex(window)])
        result["exit_status"] = process.wait(timeout)
        spy.wait_until_empty(5)
    except (TimeoutError, RuntimeError, subprocess.TimeoutExpired, AssertionError) as error:
        result["error"] = str(error)
    finally:
        watch.cancel()
        end_process(process, spy)
        stderr.seek(0)
        text = stderr.read().decode(errors="replace")
        if text:
            result["stderr"] = text[-2000:]
        stderr.close()
        profile.close()
    return result


def format_value(value, unit):
    if value is None:
        return "-"
    if unit == "KiB":
        return f"{value / 1024:.1f} MiB"
    if unit == "us":
        return f"{value:.1f} us"
    return f"{value:.2f} ms" if value < 10 else f"{value:.0f} ms"


def print_table(summary, rounds):
    print(f"\nEnd-to-end benchmark: medians of {rounds} rounds (min..max in brackets)\n")
    header = f"{'metric':34} {'product':>28} {'floor':>28} {'ratio':>7}"
    print(header)
    print("-" * len(header))
    for key, label, unit in METRICS:
        cells = []
        for subject in ("product", "floor"):
            s = summary[key][subject]
            cells.append(f"{format_value(s['median'], unit)} "
                         f"[{format_value(s['min'], unit)}..{format_value(s['max'], unit)}]")
        ratio = summary[key]["ratio"]
        ratio_text = f"{ratio:.2f}" if ratio is not None else "-"
        print(f"{label:34} {cells[0]:>28} {cells[1]:>28} {ratio_text:>7}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build folder of the bench preset (default: build-bench)")
    parser.add_argument("--test-host", help="the test host (default: BUILD/tests/e2e/kelto_test_host)")
    parser.add_argument("--floor", help="the floor (default: BUILD/bench/floor/kelto_bench_floor)")
    parser.add_argument("--rounds", type=int, default=15, help="measured rounds (default 15)")
    parser.add_argument("--warmup-rounds", type=int, default=1,
                        help="unmeasured rounds first, to warm the disk cache (default 1)")
    parser.add_argument("--batch", type=int, default=1000,
                        help="sequential fetches timed as one batch per run (default 1000)")
    parser.add_argument("--warmup-fetches", type=int, default=20, help="(default 20)")
    parser.add_argument("--timeout", type=float, default=60, help="per step, seconds (default 60)")
    parser.add_argument("--service-delay", type=float, default=0.05,
                        help="seconds the service's stand-in waits before each answer (default 0.05)")
    parser.add_argument("--resolver-delay", type=float, default=0.05,
                        help="seconds the stand-in resolver waits before each answer (default 0.05)")
    parser.add_argument("--resolver-no-cache", action="store_true",
                        help="the stand-in resolver caches nothing")
    parser.add_argument("--only-service", action="store_true",
                        help="measure only the service page's rows")
    parser.add_argument("--no-service", action="store_true",
                        help="skip the service page runs (only the shell page's rows)")
    parser.add_argument("--desktop-session", action="store_true",
                        help="both subjects on one desktop session bus with its services running")
    parser.add_argument("--output", help="JSON file (default: BUILD/e2e-bench.json)")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    subjects = {
        "product": args.test_host or os.path.join(build, "tests", "e2e", "kelto_test_host"),
        "floor": args.floor or os.path.join(build, "bench", "floor", "kelto_bench_floor"),
    }
    check_subjects("run_e2e_bench", subjects)
    output = args.output or os.path.join(build, "e2e-bench.json")

    if args.desktop_session and desktop_session.missing_tools():
        sys.exit(f"run_e2e_bench: missing {desktop_session.missing_tools()}")

    display = harness.Display()
    session = session_profile = None
    session_env = {}
    if args.desktop_session:
        session_profile = harness.Profile()
        session = desktop_session.DesktopSession(display, session_profile)
        # Up before the first run, as on a desktop.
        session.wait_for_portal(0)
        session_env = session.env
    service = harness.ServiceStandIn()
    remote = DelayedService({"/service.html": SERVICE_PAGE.replace(
        "__REPORT__", service.url("/report"))}, args.service_delay)
    try:
        resolver = DelayedResolver([SERVICE_NAME], args.resolver_delay,
                                   not args.resolver_no_cache)
    except OSError as error:
        # Port 53 and the mount namespaces need root.
        print(f"run_e2e_bench: no stand-in resolver ({error}); no named service rows")
        resolver = None
    spy = ClientListSpy(display)
    width, height = display.size
    watch = PixelWatch(display.name, width // 2, height // 2, SERVICE_COLOUR)
    assets = tempfile.mkdtemp(prefix="kelto-bench-assets-")
    page = (PAGE.replace("__REPORT__", service.url("/report"))
            .replace("__WARMUPS__", str(args.warmup_fetches))
            .replace("__BATCH__", str(args.batch)))
    with open(os.path.join(assets, "bench.html"), "w") as out:
        out.write(page)
    with open(os.path.join(assets, "ping.txt"), "w") as out:
        out.write("pong\n")
    with open(os.path.join(assets, "big.bin"), "wb") as out:
        out.write(os.urandom(LARGE_SIZE))

    load_before = os.getloadavg()
    runs = []
    try:
        spy.wait_until_empty(5)
        for index, warmup, order in alternating(args.rounds, args.warmup_rounds):
            tag = "warm-up" if warmup else f"round {index - args.warmup_rounds + 1}/{args.rounds}"
            for name in order if not args.only_service else ():
                token = f"{index}-{name}"
                result = one_run(name, subjects[name], token, display, service, spy, assets,
                                 args.timeout, session_env)
                result["warmup"] = warmup
                result["load_average"] = os.getloadavg()
                runs.append(result)
                status = result.get("error") or (
                    f"mapped {result['window_mapped_ms']:.0f} ms, "
                    f"script {result['page_script_ms']:.0f} ms, "
                    f"fetch {result['fetch_mean_ms']:.3f} ms, "
                    f"50 MiB {result['large_fetch_ms']:.0f} ms, "
                    f"VmHWM {result['host_peak_rss_kib'] / 1024:.1f} MiB")
                print(f"{tag:12} {name:8} {status}", flush=True)
            kinds = [] if args.no_service else (
                [("service", None)] + ([("named", resolver)] if resolver else []))
            for kind, by_name in kinds:
                for name in order:
                    token = f"{index}-{name}-{kind}"
                    result = one_service_run(name, subjects[name], token, display, service,
                                             remote, spy, watch, args.timeout, session_env,
                                             by_name)
                    result["warmup"] = warmup
                    result["load_average"] = os.getloadavg()
                    runs.append(result)
                    status = result.get("error") or (
                        f"{kind} requested {result[f'{kind}_request_ms']:.0f} ms, "
                        f"script {result[f'{kind}_script_ms']:.0f} ms, "
                        f"frame {result[f'{kind}_frame_ms']:.0f} ms, "
                        f"on screen {result[f'{kind}_paint_ms']:.0f} ms")
                    print(f"{tag:12} {name:8} {status}", flush=True)
    finally:
        watch.close()
        spy.close()
        remote.close()
        if resolver:
            resolver.close()
        service.close()
        if session:
            session.close()
            session_profile.close()
        display.close()
        shutil.rmtree(assets, ignore_errors=True)

    measured = [r for r in runs if not r["warmup"]]
    summary = summarise(measured, [key for key, _, _ in METRICS])
    print_table(summary, args.rounds)
    report_failures(measured)

    write_output(output, load_before, {
        "subjects": subjects,
        "rounds": args.rounds,
        "warmup_rounds": args.warmup_rounds,
        "fetches_per_run": args.batch,
        "large_answer_bytes": LARGE_SIZE,
        "service_delay_s": args.service_delay,
        "resolver_delay_s": args.resolver_delay,
        "resolver_caches": not args.resolver_no_cache,
        "desktop_session": args.desktop_session,
        "metrics": {key: {"label": label, "unit": unit} for key, label, unit in METRICS},
        "summary": summary,
        "runs": runs,
    })
    return 0


if __name__ == "__main__":
    sys.exit(main())
