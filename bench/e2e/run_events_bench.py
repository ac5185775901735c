#!/usr/bin/env python3
"""Event and channel benchmarks in the real engine: the test host (page events and channels
through the bridge) against a floor (kelto_events_floor: the same deliveries by bare script
evaluation and a bare custom-scheme fetch), run alternately in one X display, each run with a
fresh profile. Prints medians and product/floor ratios and writes them, with every run's raw
figures, as JSON.

What is measured, per run, by the page with performance.now() (1 ms resolution in WebKit, so
every figure is a batch's time divided by its size):
  call          one call and its answer with nothing delivered: the product's "echo" through the
                bridge, the floor's fetch of shell://localhost/ping; what an emission costs beyond
                it is the delivery.
  shaped call   the same call, but the floor's request has the bridge's shape: a POST of "{}" to
                the "ipc" scheme (another origin) with the bridge's four headers, answered by the
                floor with the host's answer headers and read as JSON; what the product takes
                beyond it is the host's and the page scripts' own work, not the protocol's.
  fan-out L     one emission of an event to L listeners (L = 1, 10, 100) of the page: from the
                emit call until the last listener has run. The product emits with
                "plugin:event|emit"; the floor fetches shell://localhost/emit, whose handler
                evaluates a delivery script as a bare program writes one (a statement calling the
                page's dispatch function with the event and the same ids; the host's own is one
                call with one JSON argument, which the engine runs without compiling it).
  shaped fan-out 10  the same emission to 10, but the floor's request has the bridge's shape (a
                POST of the arguments to ipc://localhost/emit with the four headers, delivering
                before it answers); the product's figure is its fan-out 10 again.
  awaited 10    the shaped emission to 10, timed to its answer as a call is (the listeners have
                run by then): beside the shaped call it gives what the delivery adds to a call,
                for each side.
  changing payload 10  the shaped emission to 10 with a payload that changes with each emission
                (a counter), so that no two deliveries have the same text: the floor evaluates
                its delivery script with the number in it.
  page dispatch the page's own share of an emission to 100 listeners: the dispatch function
                called directly (no host), with the listener registry each side built; the
                product's registry is made by the host's listen scripts.
  shaped dispatch the same, but the floor's registry entries are defined with the product's
                property attributes (neither writable nor enumerable, configurable), which the
                listen scripts must give them; the product's figure is its page dispatch again.
  small         channel messages of 16 bytes of JSON, sent inline: time per message from the call
                that starts a stream of N messages to the end message.
  large         1 MiB raw channel messages through the queue: the host parks each body and the
                page fetches it (product: plugin:__SHELL_CHANNEL__|fetch through the bridge;
                floor: a bare fetch of shell://localhost/data); time per MiB from the call to the
                last message.
Where the time goes: around the call and emission workloads the page posts a mark and pauses; on
each mark the driver reads the CPU time used so far by the subject and by each of the engine's
processes (/proc/PID/stat), which gives each of them CPU time per call or emission.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, ClientListSpy, alternating, check_subjects, cpu_cells,  # noqa: E402
                          cpu_delta, cpu_seconds, end_process, harness, next_report,
                          report_failures, write_output)

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>events bench</title><script>
const run = new URLSearchParams(location.search).get('run');
const config = __CONFIG__;
function report(kind, value) {
  return fetch('__REPORT__', {method: 'POST', mode: 'no-cors',
                              body: JSON.stringify(Object.assign({kind, run}, value))});
}
const shell = !!(window.__SHELL_INTERNALS__ && window.__SHELL_INTERNALS__.invoke);
if (!shell) {
  // The floor has no page scripts: the least of them that the deliveries use.
  const callbacks = new Map();
  window.__SHELL_INTERNALS__ = {
    transformCallback(callback, once = false) {
      const id = crypto.getRandomValues(new Uint32Array(1))[0];
      callbacks.set(id, (data) => { if (once) callbacks.delete(id); return callback && callback(data); });
      return id;
    },
    runCallback(id, data) { const callback = callbacks.get(id); if (callback) callback(data); },
  };
  window['__internal_unstable_listeners_function_id__'] = (eventData, ids) => {
    const registry = window['__internal_unstable_listeners_object_id__'];
    const listeners = (registry && registry[eventData.event]) || [];
    for (const id of ids) {
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        window.__SHELL_INTERNALS__.runCallback(listener.handlerId, eventData);
      }
    }
  };
}
const I = window.__SHELL_INTERNALS__;
let floorIds = 0;
async function listen(event, handler) {
  const handlerId = I.transformCallback(handler);
  if (shell) {
    return I.invoke('plugin:event|listen', {event, target: {kind: 'Any'}, handler: handlerId});
  }
  const id = floorIds++;
  const registry = window['__internal_unstable_listeners_object_id__'] ||
    (window['__internal_unstable_listeners_object_id__'] = Object.create(null));
  (registry[event] = registry[event] || Object.create(null))[id] = {target: {kind: 'Any'}, handlerId};
  return id;
}
function emit(event, ids) {
  return shell ? I.invoke('plugin:event|emit', {event})
               : fetch(`shell://localhost/emit?event=${event}&ids=${ids.join(',')}`);
}
function stream(count, size, raw) {
  return new Promise((resolve, reject) => {
    let arrived = 0, end = false;
    const channel = I.transformCallback((message) => {
      if (message.end) end = true; else arrived++;
      if (end && arrived === count) resolve();
    });
    const started = shell
      ? I.invoke('stream', {channel: '__CHANNEL__:' + channel, count, size, raw})
      : fetch(`shell://localhost/stream?channel=${channel}&count=${count}&size=${size}&raw=${raw ? 1 : 0}`);
    started.catch(reject);
  });
}
// The four headers of a bridge call, for the floor's calls shaped as the bridge's.
const bridgeHeaders = {'Content-Type': 'application/json', 'Shell-Callback': '1234567890',
                       'Shell-Error': '1234567891', 'Shell-Invoke-Key': 'k'.repeat(20)};
async function timed(times, step) {
  const start = performance.now();
  for (let i = 0; i < times; i++) await step();
  return (performance.now() - start) / times;
}
// The driver reads every process's CPU time when a mark arrives; the pause lets it do so before
// the workload starts or goes on.
async function mark(phase) {
  await report('mark', {phase});
  await new Promise((resolve) => setTimeout(resolve, 200));
}
// A workload's batches after its warm-up, between two marks.
async function batches(name, step) {
  await timed(config.warmups, step);
  await mark(name);
  const times = [];
  for (let b = 0; b < config.batches; b++) times.push(await timed(config.emissions, step));
  await mark(name + '-end');
  return times;
}
addEventListener('load', async () => {
  try {
    const result = {shell};
    const call = () => shell ? I.invoke('echo', {}) : fetch('shell://localhost/ping');
    result.call = await batches('call', call);
    const shapedCall = shell ? call : async () => (await fetch('ipc://localhost/echo', {
      method: 'POST', body: '{}', headers: bridgeHeaders})).json();
    result.shapedCall = await batches('shapedCall', shapedCall);
    for (const fan of config.fanouts) {
      const event = 'fan' + fan;
      let heard = 0, done = null;
      const ids = [];
      for (let i = 0; i < fan; i++) {
        ids.push(await listen(event, () => { if (++heard === fan) done(); }));
      }
      const once = () => new Promise((resolve) => { heard = 0; done = resolve; emit(event, ids); });
      result['fanout' + fan] = await batches('fanout' + fan, once);
      if (fan === 10) {
        // The floor's emission shaped as the bridge's call: a POST of the command's arguments
        // to the "ipc" scheme with the bridge's four headers, which delivers before it answers.
        const shapedEmit = shell ? once : () => new Promise((resolve) => {
          heard = 0; done = resolve;
          // Its answer is read as the bridge's page scripts read theirs.
          fetch(`ipc://localhost/emit?event=${event}&ids=${ids.join(',')}`, {
            method: 'POST', body: JSON.stringify({event}), headers: bridgeHeaders})
            .then((response) => response.json());
        });
        result.shapedFanout10 = await batches('shapedFanout10', shapedEmit);
        const awaitedEmit = async () => {
          heard = 0; done = () => {};
          if (shell) {
            await I.invoke('plugin:event|emit', {event});
          } else {
            await (await fetch(`ipc://localhost/emit?event=${event}&ids=${ids.join(',')}`, {
              method: 'POST', body: JSON.stringify({event}), headers: bridgeHeaders})).json();
          }
          if (heard !== fan) throw new Error('an emission was not heard before its answer');
        };
        result.awaitedFanout10 = await batches('awaitedFanout10', awaitedEmit);
        let counter = 0;
        const changingEmit = () => new Promise((resolve) => {
          heard = 0; done = resolve;
          const payload = counter++;
          if (shell) {
            I.invoke('plugin:event|emit', {event, payload});
          } else {
            fetch(`ipc://localhost/emit?event=${event}&ids=${ids.join(',')}&payload=${payload}`, {
              method: 'POST', body: JSON.stringify({event, payload}), headers: bridgeHeaders})
              .then((response) => response.json());
          }
        });
        result.changingFanout10 = await batches('changingFanout10', changingEmit);
      }
      if (fan === 100) {
        const dispatch = window['__internal_unstable_listeners_function_id__'];
        const direct = () => new Promise((resolve) => {
          heard = 0; done = resolve; dispatch({event, payload: null}, ids);
        });
        result.dispatch100 = [];
        for (let b = 0; b < config.batches; b++) {
          result.dispatch100.push(await timed(config.emissions * 10, direct));
        }
        // The floor's registry again, its entries defined as the listen scripts define theirs.
        let shapedDirect = direct;
        if (!shell) {
          const registry = window['__internal_unstable_listeners_object_id__'];
          const shaped = Object.create(null);
          for (const id of ids) {
            Object.defineProperty(shaped, id, {value: registry[event][id], configurable: true});
          }
          Object.defineProperty(registry, event + 'shaped', {value: shaped});
          shapedDirect = () => new Promise((resolve) => {
            heard = 0; done = resolve; dispatch({event: event + 'shaped', payload: null}, ids);
          });
        }
        result.shapedDispatch100 = [];
        for (let b = 0; b < config.batches; b++) {
          result.shapedDispatch100.push(await timed(config.emissions * 10, shapedDirect));
        }
      }
    }
    await stream(config.small, 16, false);
    result.small = [];
    for (let b = 0; b < config.batches; b++) {
      result.small.push(await timed(1, () => stream(config.small, 16, false)) / config.small);
    }
    await stream(2, config.largeSize, true);
    result.large = [];
    for (let b = 0; b < config.batches; b++) {
      result.large.push(await timed(1, () => stream(config.large, config.largeSize, true)) /
                        (config.large * config.largeSize / 1048576));
    }
    report('done', result);
  } catch (error) {
    report('done', {error: String(error)});
  }
});
</script></head><body><p>Events benchmark page.</p></body></html>
"""


def metrics(config):
    rows = [("call", "call and answer, no delivery", "ms/call"),
            ("shapedCall", "call, floor shaped as the bridge", "ms/call")]
    rows += [(f"fanout{fan}", f"emission to {fan} listener(s)", "ms/emission")
            for fan in config["fanouts"]]
    rows.append(("shapedFanout10", "emission to 10, shaped floor", "ms/emission"))
    rows.append(("awaitedFanout10", "emission to 10, answer awaited", "ms/emission"))
    rows.append(("changingFanout10", "emission to 10, changing payload", "ms/emission"))
    rows.append(("dispatch100", "page dispatch to 100, no host", "ms/emission"))
    rows.append(("shapedDispatch100", "page dispatch, shaped registry", "ms/emission"))
    rows.append(("small", f"channel, {config['small']} x 16 B inline", "ms/message"))
    rows.append(("large", f"channel, {config['large']} x 1 MiB queued", "ms/MiB"))
    return rows


def one_run(name, binary, token, display, service, spy, assets, config, timeout):
    profile = harness.Profile()
    env = dict(display.env)
    env.update(profile.env)
    result = {"subject": name, "run": token}
    process = None
    try:
        spy.drain()
        process = subprocess.Popen(
            [binary, "--url", f"shell://localhost/bench.html?run={token}", "--assets", assets],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, window = spy.wait_for_new_window(set(), timeout)
        marks = {}
        while True:
            done = next_report(service, token, ("done", "mark"), timeout)
            if done["kind"] == "done":
                break
            marks[done["phase"]] = cpu_seconds(process.pid)
        if "error" in done:
            raise RuntimeError(f"page failed: {done['error']}")
        if done["shell"] != (name == "product"):
            raise RuntimeError("the page ran on the wrong path")
        for key, values in done.items():
            if isinstance(values, list):
                result[key] = statistics.median(values)
                result[key + "_batches"] = values
        # CPU seconds per call or emission, by process.
        result["cpu"] = {
            phase: {process_name: seconds / (config["batches"] * config["emissions"])
                    for process_name, seconds in cpu_delta(marks[phase],
                                                           marks[phase + "-end"]).items()}
            for phase in marks if not phase.endswith("-end") and phase + "-end" in marks}
        display.run(["wmctrl", "-i", "-c", hex(window)])
        process.wait(timeout)
        spy.wait_until_empty(5)
    except (TimeoutError, RuntimeError, subprocess.TimeoutExpired, AssertionError) as error:
        result["error"] = str(error)
    finally:
        end_process(process, spy)
        profile.close()
    return result


def cpu_medians(runs):
    """Median CPU milliseconds per call or emission: workload -> process -> subject."""
    table = {}
    for run in runs:
        for phase, processes in run.get("cpu", {}).items():
            for process_name, seconds in processes.items():
                cell = table.setdefault(phase, {}).setdefault(
                    process_name, {"product": [], "floor": []})
                cell[run["subject"]].append(seconds * 1000)
    return {phase: {process_name: {subject: statistics.median(values) if values else None
                                   for subject, values in cell.items()}
                    for process_name, cell in processes.items()}
            for phase, processes in table.items()}


def print_cpu(cpu):
    print("\nCPU time per call or emission, ms (medians): where the time goes\n")
    print(f"{'workload':16} {'process':16} {'product':>10} {'floor':>10} {'extra':>10}")
    for phase, processes in cpu.items():
        for process_name, cell in sorted(processes.items()):
            print(f"{phase:16} {process_name:16} {cpu_cells(cell, 4)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--batches", type=int, default=5, help="batches per workload per run")
    parser.add_argument("--emissions", type=int, default=1000, help="emissions per batch")
    parser.add_argument("--warmups", type=int, default=1000,
                        help="untimed rounds before each workload (fewer leave the first one slow)")
    parser.add_argument("--small", type=int, default=2000, help="small messages per batch")
    parser.add_argument("--large", type=int, default=16, help="1 MiB messages per batch")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--output")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    subjects = {
        "product": os.path.join(build, "tests", "e2e", "kelto_test_host"),
        "floor": os.path.join(build, "bench", "floor", "kelto_events_floor"),
    }
    check_subjects("run_events_bench", subjects)
    config = {"fanouts": [1, 10, 100], "warmups": args.warmups, "batches": args.batches,
              "emissions": args.emissions, "small": args.small, "large": args.large,
              "largeSize": 1 << 20}
    rows = metrics(config)
    output = args.output or os.path.join(build, "events-bench.json")

    display = harness.Display()
    service = harness.ServiceStandIn()
    spy = ClientListSpy(display)
    assets = tempfile.mkdtemp(prefix="kelto-events-bench-")
    with open(os.path.join(assets, "bench.html"), "w") as out:
        out.write(PAGE.replace("__REPORT__", service.url("/report"))
                  .replace("__CONFIG__", json.dumps(config)))
    load_before = os.getloadavg()
    runs = []
    try:
        spy.wait_until_empty(5)
        for index, _, order in alternating(args.rounds):
            for name in order:
                result = one_run(name, subjects[name], f"{index}-{name}", display, service, spy,
                                 assets, config, args.timeout)
                result["load_average"] = os.getloadavg()
                runs.append(result)
                status = result.get("error") or ", ".join(
                    f"{key} {result[key]:.3f}" for key, _, _ in rows if key in result)
                print(f"round {index + 1}/{args.rounds} {name:8} {status}", flush=True)
    finally:
        spy.close()
        service.close()
        display.close()
        shutil.rmtree(assets, ignore_errors=True)

    summary = {}
    print(f"\nEvents and channels: medians of {args.rounds} rounds\n")
    print(f"{'workload':34} {'unit':12} {'product':>9} {'floor':>9} {'ratio':>6}")
    for key, label, unit in rows:
        medians = {}
        for subject in ("product", "floor"):
            values = [r[key] for r in runs if r["subject"] == subject and key in r]
            medians[subject] = statistics.median(values) if values else None
        product, floor = medians["product"], medians["floor"]
        ratio = product / floor if product is not None and floor else None
        summary[key] = {"label": label, "unit": unit, **medians, "ratio": ratio}
        cells = [f"{v:9.4f}" if v is not None else f"{'-':>9}" for v in (product, floor)]
        print(f"{label:34} {unit:12} {cells[0]} {cells[1]} "
              f"{ratio:6.2f}" if ratio is not None else f"{label:34} {unit:12} -")
    report_failures(runs)
    cpu = cpu_medians(runs)
    print_cpu(cpu)
    write_output(output, load_before, {"subjects": subjects, "config": config,
                                       "rounds": args.rounds, "summary": summary,
                                       "cpu_medians": cpu, "runs": runs})
    return 0


if __name__ == "__main__":
    sys.exit(main())
