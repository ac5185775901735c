#!/usr/bin/env python3
"""Peak memory of the host process under a hostile page: many concurrent `shell://` requests with
large bodies, or with very long paths. The page is served from a loopback HTTP server, as any
remote page would be, and reports when every request has finished; the driver then reads the host
process's VmHWM (peak resident set). One run per load and binary, each with a fresh profile.

    python3 bench/e2e/hostile_load.py BINARY [BINARY...] [--requests 200]
"""

import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "e2e"))
sys.dont_write_bytecode = True
import harness  # noqa: E402

PAGE = """<!doctype html><meta charset=utf-8><script>
const count = __COUNT__;
const kind = new URLSearchParams(location.search).get('load');
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
addEventListener('load', async () => {
  const started = performance.now();
  let requests;
  if (kind === 'bodies') {
    const body = new Uint8Array(8 << 20);
    requests = Array.from({length: count}, () =>
        fetch('shell://localhost/upload', {method: 'POST', body}));
  } else {
    const path = 'shell://localhost/' + 'a'.repeat(1 << 20);
    requests = Array.from({length: count}, () => fetch(path));
  }
  const answers = await Promise.allSettled(requests.map(
      r => r.then(response => response.arrayBuffer())));
  report({kind, ok: answers.filter(a => a.status === 'fulfilled').length,
          ms: performance.now() - started});
});
</script>"""


def vm_hwm(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--requests", type=int, default=200)
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()

    display = harness.Display()
    service = harness.ServiceStandIn({"/hostile.html": PAGE.replace("__COUNT__",
                                                                     str(args.requests))})
    results = []
    try:
        for binary in args.binaries:
            for load in ("bodies", "paths"):
                profile = harness.Profile()
                app = harness.App(display, profile, binary,
                                  ["--url", service.url(f"/hostile.html?load={load}")])
                try:
                    report = service.report(timeout=args.timeout)
                    time.sleep(0.5)
                    peak = vm_hwm(app.pid)
                    results.append({"binary": binary, "load": load, "answered": report["ok"],
                                    "page_ms": round(report["ms"]), "host_vm_hwm_kib": peak})
                    print(f"{binary}: {load}: {report['ok']}/{args.requests} answered in "
                          f"{report['ms'] / 1000:.1f} s, host peak {peak / 1024:.0f} MiB",
                          flush=True)
                finally:
                    app.stop()
                    profile.close()
    finally:
        service.close()
        display.close()
    print(json.dumps(results, indent=2))


if __name__ == "__main__":
    main()
