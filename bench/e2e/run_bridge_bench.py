#!/usr/bin/env python3
"""Bridge benchmarks in the real engine: calls from a page to the host's "echo" command through the
test host (the product's page scripts and bridge), against the floor program doing the same round
trips with bare WebKitGTK (a custom-scheme handler that echoes a POST; a script message handler
that answers by evaluating script). The two run alternately in one X display, one process per run
with a fresh profile. Prints medians and product/floor ratios and writes every figure as JSON.

What is measured, per run (times by the page with performance.now(), which WebKit coarsens to
1 ms, hence batches):
  small calls      sequential round trips of a small JSON payload ({"i": n}), after warm-up
                   calls; a batch of --calls calls is timed as a whole and the per-call figure is
                   the batch time / calls. Median over the run's batches.
  1 MiB, 10 MiB    one ArrayBuffer of that size sent and echoed back (upload + answer + reading the
                   answer), --large-repeats round trips after one unmeasured, timed as one batch:
                   the figure is the batch time / round trips (each trip's own time, in whole
                   milliseconds, is kept in the JSON as `large`).
on two transports:
  custom scheme    product: __SHELL_INTERNALS__.invoke('echo', payload) over the "ipc" scheme;
                   floor: fetch('ipc://localhost/echo', POST) reading the echoed body.
  post-message     the page's content security policy blocks the "ipc" scheme, so after the first
                   call the product's invoke posts messages; floor: window.webkit.messageHandlers
                   .ipc.postMessage(JSON text), answered by evaluating a script with the same
                   value. ArrayBuffers travel as JSON arrays of numbers here, in both.
Where the time goes: before each workload and at the end the page posts a mark and pauses; on
each mark the driver reads the CPU time used so far by the host process and by each of the
engine's processes (/proc/PID/stat), so every workload gets its CPU seconds per process
(`cpu` in the JSON; per call for the small calls, per round trip for the large ones).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, alternating, check_subjects, cpu_cells, cpu_delta, cpu_seconds,  # noqa: E402
                          harness, next_report, report_failures, summarise, write_output)

MiB = 1024 * 1024

COMMON = """
const params = new URLSearchParams(location.search);
const run = params.get('run');
const reportUrl = params.get('report');
const product = Boolean(window.__SHELL_INTERNALS__);
function report(kind, value) {
  return fetch(reportUrl, {method: 'POST', mode: 'no-cors',
                           body: JSON.stringify(Object.assign({kind, run}, value))});
}
function filled(size) {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; i++) bytes[i] = i & 255;
  return bytes.buffer;
}
// The driver reads every process's CPU time when a mark arrives; the pause lets it do so before
// the next workload starts.
async function mark(phase) {
  await report('mark', {phase});
  await new Promise((resolve) => setTimeout(resolve, 200));
}
function sizeOf(answer) {
  return answer instanceof ArrayBuffer ? answer.byteLength : answer.length;
}
async function measure(call) {
  const calls = Number(params.get('calls'));
  const small = [];
  for (let i = 0; i < Number(params.get('warmups')); i++) await call({i});
  await mark('small');
  for (let b = 0; b < Number(params.get('batches')); b++) {
    const start = performance.now();
    for (let i = 0; i < calls; i++) await call({i});
    small.push((performance.now() - start) / calls);
  }
  await mark('small-end');
  const large = {};
  const largeMean = {};
  for (const size of [__SIZES__]) {
    const payload = filled(size);
    await call(payload);
    await mark('large' + size);
    const times = [];
    const batchStart = performance.now();
    for (let r = 1; r <= Number(params.get('largeRepeats')); r++) {
      const start = performance.now();
      const answer = await call(payload);
      const elapsed = performance.now() - start;
      if (sizeOf(answer) !== size) throw new Error(`echo of ${size} bytes gave ${sizeOf(answer)}`);
      times.push(elapsed);
    }
    largeMean[size] = (performance.now() - batchStart) / times.length;
    await mark('large' + size + '-end');
    large[size] = times;
  }
  return {small, large, largeMean};
}
"""

SCHEME_PAGE = """<!doctype html><meta charset=utf-8><title>bridge bench</title><script>
""" + COMMON + """
async function floorCall(payload) {
  const bytes = payload instanceof ArrayBuffer;
  const response = await fetch('ipc://localhost/echo', {
    method: 'POST', body: bytes ? payload : JSON.stringify(payload),
    headers: {'Content-Type': bytes ? 'application/octet-stream' : 'application/json'}});
  return response.headers.get('content-type') === 'application/json'
    ? response.json() : response.arrayBuffer();
}
addEventListener('load', async () => {
  try {
    const call = product ? (p) => window.__SHELL_INTERNALS__.invoke('echo', p) : floorCall;
    await report('scheme', await measure(call));
  } catch (error) {
    await report('scheme', {error: String(error)});
  }
  location.href = 'bridge_bench_post.html' + location.search;
});
</script>
"""

POST_PAGE = """<!doctype html><meta charset=utf-8>
<meta http-equiv="Content-Security-Policy" content="connect-src http://127.0.0.1:*">
<title>bridge bench</title><script>
""" + COMMON + """
const pending = new Map();
let nextId = 0;
window.__floorAnswer = (message) => {
  pending.get(message.id)(message.payload);
  pending.delete(message.id);
};
function floorCall(payload) {
  return new Promise((resolve) => {
    const id = nextId++;
    pending.set(id, resolve);
    const value = payload instanceof ArrayBuffer ? Array.from(new Uint8Array(payload)) : payload;
    window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({id, payload: value}));
  });
}
addEventListener('load', async () => {
  try {
    const call = product ? (p) => window.__SHELL_INTERNALS__.invoke('echo', p) : floorCall;
    // The product's first call tries the blocked scheme once and falls back for good.
    await call({i: -1});
    await report('post', await measure(call));
  } catch (error) {
    await report('post', {error: String(error)});
  }
});
</script>
"""

# (key, label) in table order; every figure is in milliseconds.
METRICS = [
    ("scheme_small", "custom scheme, small call"),
    ("scheme_1mib", "custom scheme, 1 MiB echo"),
    ("scheme_10mib", "custom scheme, 10 MiB echo"),
    ("post_small", "post-message, small call"),
    ("post_1mib", "post-message, 1 MiB echo"),
    ("post_10mib", "post-message, 10 MiB echo"),
]


def figures(prefix, report, result):
    if "error" in report:
        raise RuntimeError(f"{prefix} page failed: {report['error']}")
    result[f"{prefix}_small"] = statistics.median(report["small"])
    result[f"{prefix}_1mib"] = report["largeMean"][str(MiB)]
    result[f"{prefix}_10mib"] = report["largeMean"][str(10 * MiB)]
    result[f"{prefix}_raw"] = {"small": report["small"], "large": report["large"]}


def page_figures(service, token, kind, pid, trips, timeout):
    """Waits for the page's report of `kind`, reading the CPU time of every process at each mark
    on the way; gives the report and the CPU seconds per workload and process, divided by the
    workload's round trips (`trips`: workload -> count)."""
    marks = {}
    while True:
        report = next_report(service, token, (kind, "mark"), timeout)
        if report["kind"] == kind:
            break
        marks[report["phase"]] = cpu_seconds(pid)
    cpu = {}
    for phase, count in trips.items():
        if phase in marks and phase + "-end" in marks:
            cpu[phase] = {name: seconds / count for name, seconds in
                          cpu_delta(marks[phase], marks[phase + "-end"]).items()}
    return report, cpu


def one_run(name, binary, token, display, service, query, trips, timeout):
    profile = harness.Profile()
    result = {"subject": name, "run": token}
    app = None
    try:
        app = harness.App(display, profile, binary,
                          ["--url", f"shell://localhost/bridge_bench.html?run={token}&{query}",
                           "--assets", service.assets])
        for prefix in ("scheme", "post"):
            report, cpu = page_figures(service, token, prefix, app.pid, trips, timeout)
            figures(prefix, report, result)
            result[f"{prefix}_cpu"] = cpu
        window = app.main_window()
        display.run(["wmctrl", "-i", "-c", window])
        result["exit_status"] = app.wait(timeout)
    except (RuntimeError, AssertionError, TimeoutError, subprocess.TimeoutExpired) as error:
        result["error"] = str(error)
    finally:
        if app is not None:
            text = app.stderr()
            if text:
                result["stderr"] = text[-2000:]
            app.stop()
        profile.close()
    result["load_average"] = os.getloadavg()
    return result


def cpu_medians(runs):
    """Median CPU milliseconds per round trip: transport -> workload -> process -> subject."""
    table = {}
    for prefix in ("scheme", "post"):
        for run in runs:
            for phase, processes in run.get(f"{prefix}_cpu", {}).items():
                for process, seconds in processes.items():
                    cell = table.setdefault(prefix, {}).setdefault(phase, {}).setdefault(
                        process, {"product": [], "floor": []})
                    cell[run["subject"]].append(seconds * 1000)
    return {prefix: {phase: {process: {subject: statistics.median(values) if values else None
                                       for subject, values in cell.items()}
                             for process, cell in processes.items()}
                     for phase, processes in phases.items()}
            for prefix, phases in table.items()}


def print_cpu(runs):
    print("\nCPU time per round trip, ms (medians): where the time goes\n")
    print(f"{'transport':10} {'workload':16} {'process':16} {'product':>10} {'floor':>10} "
          f"{'extra':>10}")
    for prefix, phases in cpu_medians(runs).items():
        for phase, processes in phases.items():
            for process, cell in sorted(processes.items()):
                print(f"{prefix:10} {phase:16} {process:16} {cpu_cells(cell, 3)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"),
                        help="build folder of the bench preset (default: build-bench)")
    parser.add_argument("--test-host", help="default: BUILD/tests/e2e/kelto_test_host")
    parser.add_argument("--floor", help="default: BUILD/bench/floor/kelto_bench_floor")
    parser.add_argument("--rounds", type=int, default=5, help="measured rounds (default 5)")
    parser.add_argument("--calls", type=int, default=1000, help="calls per batch (default 1000)")
    parser.add_argument("--batches", type=int, default=3, help="batches per run (default 3)")
    parser.add_argument("--warmups", type=int, default=100, help="warm-up calls (default 100)")
    parser.add_argument("--large-repeats", type=int, default=9,
                        help="measured round trips per large size (default 9)")
    parser.add_argument("--timeout", type=float, default=300, help="per page, seconds")
    parser.add_argument("--output", help="JSON file (default: BUILD/bridge-bench.json)")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    subjects = {
        "product": args.test_host or os.path.join(build, "tests", "e2e", "kelto_test_host"),
        "floor": args.floor or os.path.join(build, "bench", "floor", "kelto_bench_floor"),
    }
    check_subjects("run_bridge_bench", subjects)
    output = args.output or os.path.join(build, "bridge-bench.json")

    display = harness.Display()
    service = harness.ServiceStandIn()
    service.assets = tempfile.mkdtemp(prefix="kelto-bridge-bench-")
    sizes = f"{MiB}, {10 * MiB}"
    for name, text in (("bridge_bench.html", SCHEME_PAGE), ("bridge_bench_post.html", POST_PAGE)):
        with open(os.path.join(service.assets, name), "w") as out:
            out.write(text.replace("__SIZES__", sizes))
    query = (f"report={service.url('/report')}&calls={args.calls}&batches={args.batches}"
             f"&warmups={args.warmups}&largeRepeats={args.large_repeats}")

    trips = {"small": args.calls * args.batches, f"large{MiB}": args.large_repeats,
             f"large{10 * MiB}": args.large_repeats}
    load_before = os.getloadavg()
    runs = []
    try:
        for index, _, order in alternating(args.rounds):
            for name in order:
                result = one_run(name, subjects[name], f"{index}-{name}", display, service, query,
                                 trips, args.timeout)
                runs.append(result)
                status = result.get("error") or ", ".join(
                    f"{key} {result[key]:.3f}" for key, _ in METRICS)
                print(f"round {index + 1}/{args.rounds} {name:8} {status}", flush=True)
    finally:
        service.close()
        display.close()
        shutil.rmtree(service.assets, ignore_errors=True)

    summary = summarise(runs, [key for key, _ in METRICS])
    print(f"\nBridge benchmark: medians of {args.rounds} rounds, ms (min..max)\n")
    header = f"{'metric':30} {'product':>26} {'floor':>26} {'ratio':>6}"
    print(header)
    print("-" * len(header))
    for key, label in METRICS:
        cells = []
        for subject in ("product", "floor"):
            s = summary[key][subject]
            cells.append("-" if s["median"] is None else
                         f"{s['median']:.3f} [{s['min']:.3f}..{s['max']:.3f}]")
        ratio = summary[key]["ratio"]
        print(f"{label:30} {cells[0]:>26} {cells[1]:>26} "
              f"{'-' if ratio is None else f'{ratio:.3f}':>6}")
    report_failures(runs)
    print_cpu(runs)
    write_output(output, load_before, {
        "subjects": subjects, "rounds": args.rounds, "calls_per_batch": args.calls,
        "batches": args.batches, "large_repeats": args.large_repeats, "summary": summary,
        "cpu_medians": cpu_medians(runs), "runs": runs})
    return 0


if __name__ == "__main__":
    sys.exit(main())
