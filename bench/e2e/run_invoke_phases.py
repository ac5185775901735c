#!/usr/bin/env python3
"""Where the page's share of one bridge call goes, in the real engine: the test host opens a local
page that times, over 10,000 calls each, every step the page side of a call takes (the Promise,
the two registered callbacks, the request headers, the payload's JSON, the request URL, the
answer's runCallback), each as the page scripts do it now and as they did it before (a Headers
object filled by set, one getRandomValues call per id, a wrapper per callback), and the whole
round trip: the product's invoke, against a bare fetch of the same request with the run's key
(the floor, through the same host). Times are microseconds per call, medians of --rounds rounds
inside one run; the machine's load is printed with them.

Run from a build that has the test host (the default build with tests, or the bench build)."""

import argparse
import json
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import ROOT, harness, tear_down  # noqa: E402

PAGE = """<!doctype html><meta charset=utf-8><title>invoke phases</title><script>
const params = new URLSearchParams(location.search);
const port = params.get('port');
const N = Number(params.get('calls'));
const ROUNDS = Number(params.get('rounds'));
const I = window.__SHELL_INTERNALS__;
function report(value) {
  return fetch(`http://127.0.0.1:${port}/report`, {method: 'POST', mode: 'no-cors',
                                                   body: JSON.stringify(value)});
}
async function runKey() {
  for (;;) {
    const response = await fetch(`http://127.0.0.1:${port}/key`).catch(() => null);
    if (response && response.ok) return response.text();
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
function perCall(step) {
  const start = performance.now();
  for (let i = 0; i < N; i++) step(i);
  return (performance.now() - start) * 1000 / N;
}
async function perCallAsync(step) {
  const start = performance.now();
  for (let i = 0; i < N; i++) await step(i);
  return (performance.now() - start) * 1000 / N;
}

// The steps as the page scripts took them before.
const before = new Map();
function beforeRandomId() { return crypto.getRandomValues(new Uint32Array(1))[0]; }
function beforeTransform(callback, once) {
  const id = beforeRandomId();
  before.set(id, (data) => { if (once) before.delete(id); return callback && callback(data); });
  return id;
}
function beforeHeaders(key, i) {
  const headers = new Headers({});
  headers.set('Content-Type', 'application/json');
  headers.set('Shell-Callback', i);
  headers.set('Shell-Error', i + 1);
  headers.set('Shell-Invoke-Key', key);
  return headers;
}
function replacer(_key, value) {
  if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return value;
  if (value instanceof Map) return Object.fromEntries(value.entries());
  return value;
}
const pool = new Uint32Array(64);
let poolNext = 64;
function pooledId() {
  if (poolNext === 64) { crypto.getRandomValues(pool); poolNext = 0; }
  return pool[poolNext++];
}

addEventListener('load', async () => {
  const key = await runKey();
  const url = 'ipc://localhost/echo';
  const floor = async (i, headers) => {
    const response = await fetch(url, {method: 'POST', body: JSON.stringify({i}), headers});
    response.headers.get('Shell-Response');
    response.headers.get('content-type');
    return response.json();
  };
  const recordHeaders = (i) => ({__proto__: null, 'Content-Type': 'application/json',
                                 'Shell-Callback': i, 'Shell-Error': i + 1,
                                 'Shell-Invoke-Key': key});
  const steps = {
    'promise': () => new Promise((resolve, reject) => {}),
    'callbacks before (two wrappers, one runs)': () => {
      let error;
      const callback = beforeTransform(() => { before.delete(error); }, true);
      error = beforeTransform(() => { before.delete(callback); }, true);
      before.get(callback)(1);
    },
    'callbacks now (two ids, one runs)': () => {
      const id = I.transformCallback(() => {}, true);
      I.runCallback(id, 1);
    },
    'random id before': () => beforeRandomId(),
    'random id now (pooled)': () => pooledId(),
    'headers before (Headers, 4 set)': (i) => beforeHeaders(key, i),
    'headers now (record)': (i) => recordHeaders(i),
    'payload JSON': (i) => JSON.stringify({i}, replacer),
    'request URL': () => 'ipc://localhost/' + encodeURIComponent('echo'),
    'runCallback of a registered id': () => {
      I.runCallback(I.transformCallback(() => {}, true), 1);
    },
  };
  const trips = {
    'invoke round trip (product)': (i) => I.invoke('echo', {i}),
    'fetch round trip (floor), record headers': (i) => floor(i, recordHeaders(i)),
    'fetch round trip, Headers object': (i) => floor(i, beforeHeaders(key, i)),
  };
  for (let i = 0; i < 200; i++) await I.invoke('echo', {i});
  const rounds = [];
  for (let r = 0; r < ROUNDS; r++) {
    const round = {};
    for (const [name, step] of Object.entries(steps)) round[name] = perCall(step);
    for (const [name, trip] of Object.entries(trips)) round[name] = await perCallAsync(trip);
    rounds.push(round);
  }
  await report({rounds});
});
</script>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--test-host", help="default: BUILD/tests/e2e/kelto_test_host")
    parser.add_argument("--calls", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=900)
    args = parser.parse_args()
    test_host = args.test_host or os.path.join(args.build, "tests", "e2e", "kelto_test_host")

    assets = tempfile.mkdtemp(prefix="kelto-phases-")
    with open(os.path.join(assets, "phases.html"), "w") as out:
        out.write(PAGE)
    display = harness.Display()
    service = harness.ServiceStandIn()
    profile = harness.Profile()
    app = None
    try:
        load_before = os.getloadavg()
        app = harness.App(display, profile, test_host, [
            "--url", f"shell://localhost/phases.html?port={service.port}&calls={args.calls}"
                     f"&rounds={args.rounds}",
            "--assets", assets, "--print-invoke-key", "yes"])
        key = harness.first_stdout_line(app)
        service.pages["/key"] = (key, "text/plain", [("Access-Control-Allow-Origin", "*")])
        rounds = service.report(timeout=args.timeout)["rounds"]
        load_after = os.getloadavg()
    finally:
        tear_down(app, profile, service, display, assets)

    print(f"\nPage side of one call, µs per call (median of {args.rounds} rounds of "
          f"{args.calls} calls)\n")
    medians = {name: statistics.median(r[name] for r in rounds) for name in rounds[0]}
    for name, value in medians.items():
        print(f"{name:45} {value:9.2f}")
    product = medians["invoke round trip (product)"]
    floor = medians["fetch round trip (floor), record headers"]
    print(f"\nround trip ratio product / floor: {product / floor:.3f}")
    print(f"load average before: {load_before}, after: {load_after}")
    print(json.dumps({"medians": medians, "rounds": rounds, "load": [load_before, load_after]}))


if __name__ == "__main__":
    main()
