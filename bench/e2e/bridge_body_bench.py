#!/usr/bin/env python3
"""What large bridge bodies cost the host: the test host's memory after wrong-key POSTs of large
bodies from a loopback page (each must end, not be held), and the longest main-loop wait while a
large JSON body with a wrong key, then with the right key over the bridge scheme and as a posted
message, goes through (the test host's --loop-probe: a stamped task posted every millisecond);
then a remote page's large call to the channel fetch beside the same call refused.

    python3 bench/e2e/bridge_body_bench.py [--binary build-bench/tests/e2e/kelto_test_host]
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.dont_write_bytecode = True
import harness  # noqa: E402

MB = 1000 * 1000

# Raw wrong-key POSTs, as any page that reaches the scheme can send them. `json` sends a JSON
# array of that many bytes.
WRONG_KEY = """<!doctype html><meta charset=utf-8><script>
const params = new URLSearchParams(location.search);
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
function jsonOf(size) {
  return '[' + '1234567,'.repeat(Math.floor((size - 2) / 8)) + '0]';
}
addEventListener('load', async () => {
  const size = Number(params.get('size'));
  const body = params.get('kind') === 'json' ? jsonOf(size) : new Uint8Array(size);
  await report({phase: 'ready'});
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const started = Date.now();
  const outcomes = [];
  for (let i = 0; i < Number(params.get('count')); i++) {
    try {
      const response = await fetch('ipc://localhost/echo', {method: 'POST', body, headers: {
        'Content-Type': 'application/json', 'Shell-Callback': '1', 'Shell-Error': '2',
        'Shell-Invoke-Key': 'AAAAAAAAAAAAAAAAAAAA'}});
      outcomes.push('answered ' + response.status);
    } catch (error) {
      outcomes.push('rejected');
    }
  }
  report({phase: 'done', outcomes, started, ended: Date.now()});
});
</script>"""

# A call through the page scripts with a large JSON payload, answered by the echo command.
RIGHT_KEY = """<!doctype html><meta charset=utf-8><script>
const params = new URLSearchParams(location.search);
function report(value) {
  // Cross-origin from the local scheme: the report arrives, but the page may not read the answer.
  return fetch(`http://127.0.0.1:${params.get('port')}/report`,
               {method: 'POST', body: JSON.stringify(value)}).catch(() => {});
}
addEventListener('load', async () => {
  const count = Math.floor(Number(params.get('size')) / 8);
  // In an object: a bare Array would travel as bytes, not JSON.
  const payload = {numbers: Array.from({length: count}, () => 1234567)};
  await report({phase: 'ready'});
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const started = Date.now();
  let outcome;
  try {
    const answer = await window.__SHELL_INTERNALS__.invoke('echo', payload);
    outcome = 'answered ' + answer.numbers.length;
  } catch (error) {
    outcome = 'failed ' + String(error).slice(0, 200);
  }
  report({phase: 'done', outcomes: [outcome], started, ended: Date.now()});
});
</script>"""


# The same large JSON call from a remote page to the channel fetch, which every origin may call
# and which reads no payload (answered "missing channel id header"), and to a command the page may
# not call (refused), each after a warm-up call that lets the engine take its memory.
REMOTE_FETCH = """<!doctype html><meta charset=utf-8>%s<script>
const params = new URLSearchParams(location.search);
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
addEventListener('load', async () => {
  const payload = {a: new Uint8Array(Math.floor(Number(params.get('size')) / 2))};
  const command = params.get('command');
  const call = () => window.__SHELL_INTERNALS__.invoke(command, payload).then(
    () => 'answered', (error) => 'failed ' + String(error).slice(0, 200));
  await call();
  await report({phase: 'ready'});
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const started = Date.now();
  const outcome = await call();
  report({phase: 'done', outcomes: [outcome], started, ended: Date.now()});
});
</script>"""
POSTED_POLICY = "<meta http-equiv=\"Content-Security-Policy\" content=\"connect-src 'self'\">"


def rss_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def longest_wait(probe, start_ms, end_ms):
    longest = 0.0
    with open(probe) as lines:
        for line in lines:
            stamp, wait = line.split()
            # A line covers the 100 ms before its stamp.
            if start_ms <= int(stamp) <= end_ms + 100:
                longest = max(longest, float(wait))
    return longest


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build-bench", "tests", "e2e",
                                                         "kelto_test_host"))
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()

    display = harness.Display()
    service = harness.ServiceStandIn({"/wrong-key.html": WRONG_KEY,
                                      "/remote.html": REMOTE_FETCH % "",
                                      "/remote-posted.html": REMOTE_FETCH % POSTED_POLICY})
    assets = tempfile.mkdtemp(prefix="kelto-body-bench-")
    with open(os.path.join(assets, "right-key.html"), "w") as out:
        out.write(RIGHT_KEY)
    # The same call where the page's policy blocks the bridge scheme: it goes as a posted message.
    with open(os.path.join(assets, "right-key-posted.html"), "w") as out:
        out.write(RIGHT_KEY.replace(
            "<meta charset=utf-8>", "<meta charset=utf-8><meta http-equiv=\"Content-Security-Policy\" "
            "content=\"connect-src http://127.0.0.1:*\">", 1))
    runs = [
        ("5 wrong-key POSTs of 50 MB bytes", service.url("/wrong-key.html?kind=bytes&count=5&size=" +
                                                        str(50 * MB))),
        ("1 wrong-key POST of 64 MB JSON", service.url("/wrong-key.html?kind=json&count=1&size=" +
                                                      str(64 * MB))),
        ("1 call of 64 MB JSON, echoed",
         f"shell://localhost/right-key.html?port={service.port}&size={64 * MB}"),
        ("1 posted call of 64 MB JSON, echoed",
         f"shell://localhost/right-key-posted.html?port={service.port}&size={64 * MB}"),
    ]
    for page, how in (("remote", "over the bridge scheme"), ("remote-posted", "posted")):
        for command, outcome in (("plugin:app|version", "refused"),
                                 ("plugin:__SHELL_CHANNEL__|fetch", "fetch")):
            runs.append((f"remote call of 64 MB JSON {how}, {outcome}",
                         service.url(f"/{page}.html?size={64 * MB}&command={command}")))
    results = []
    try:
        for name, url in runs:
            profile = harness.Profile()
            probe = os.path.join(assets, "probe.txt")
            if os.path.exists(probe):
                os.remove(probe)
            app = harness.App(display, profile, args.binary,
                              ["--url", url, "--assets", assets, "--loop-probe", probe])
            try:
                service.report(timeout=args.timeout)
                before = rss_kib(app.pid, "VmRSS")
                # The peak so far, then the peak of the measured work alone (clear_refs 5 starts
                # VmHWM again from what the process holds now).
                peak_before = rss_kib(app.pid, "VmHWM")
                with open(f"/proc/{app.pid}/clear_refs", "w") as refs:
                    refs.write("5")
                done = service.report(timeout=args.timeout)
                time.sleep(2)
                after = rss_kib(app.pid, "VmRSS")
                measured_peak = rss_kib(app.pid, "VmHWM")
                peak = max(peak_before, measured_peak)
                wait = longest_wait(probe, done["started"], done["ended"])
                result = {"run": name, "outcomes": done["outcomes"],
                          "page_ms": done["ended"] - done["started"],
                          "host_rss_before_mib": round(before / 1024),
                          "host_rss_after_mib": round(after / 1024),
                          "host_peak_mib": round(peak / 1024),
                          "host_peak_growth_mib": round((measured_peak - before) / 1024),
                          "longest_main_loop_wait_ms": wait}
                results.append(result)
                print(json.dumps(result), flush=True)
            finally:
                app.stop()
                profile.close()
    finally:
        service.close()
        display.close()
        shutil.rmtree(assets, True)


if __name__ == "__main__":
    main()
