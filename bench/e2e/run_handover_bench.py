#!/usr/bin/env python3
"""A second start of the application while it runs: how long the start that hands over lives.
One X display and one private session bus (dbus-run-session) hold a running test host that is the
instance under a bus name; then, alternately, the product subject (the test host started again
under that name: it hands over and ends) and the floor (the same executable started with an
option it refuses, so that it ends right after loading: what any start of it costs at least).

What is measured, per run:
  hand-over    exec -> exit of the second start (status 0), the driver's monotonic clock around
               Popen and wait. Includes loading the executable and its libraries, building the
               compiled-in context, opening the display and the bus round trips.
  floor        exec -> exit of the same executable refusing its arguments (status 2).
Each hand-over raises reopen in the running instance, which brings its window to the front; the
driver checks that the running instance saw exactly one reopen per hand-over.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_common import (ROOT, alternating, harness, report_failures, summarise,  # noqa: E402
                          write_output)

sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from test_single_instance import SessionBus  # noqa: E402

INSTANCE = "org.kelto.bench.Handover"


def timed_run(args, env, expected_status):
    started = time.monotonic()
    done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=60)
    elapsed = time.monotonic() - started
    if done.returncode != expected_status:
        raise RuntimeError(f"status {done.returncode}: {done.stderr.decode(errors='replace')}")
    return elapsed * 1000


def reopens_seen(path):
    with open(path) as lines:
        return sum(1 for line in lines if line.startswith('{"reopen"'))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--output")
    options = parser.parse_args()
    host = os.path.join(options.build, "tests", "e2e", "kelto_test_host")
    if not os.access(host, os.X_OK):
        sys.exit(f"run_handover_bench: no test host at {host}")
    output = options.output or os.path.join(options.build, "handover-bench.json")

    load_before = os.getloadavg()
    display = harness.Display()
    bus = SessionBus()
    profile = harness.Profile()
    env = dict(display.env)
    env.update(profile.env)
    env.update(bus.env)
    args = [host, "--url", "about:blank", "--instance-id", INSTANCE]
    out_path = os.path.join(profile.root, "running.out")
    runs = []
    with open(out_path, "w") as running_out:
        running = subprocess.Popen(args, env=env, stdout=running_out,
                                   stderr=subprocess.DEVNULL)
    try:
        harness.wait_for(lambda: display.windows_of(running.pid), 60, what="the running window")
        handovers = 0
        for index, warmup, order in alternating(options.rounds, warmup_rounds=1):
            for subject in order:
                run = {"run": index, "subject": subject}
                try:
                    if subject == "product":
                        run["hand-over ms"] = timed_run(args, env, 0)
                        handovers += 1
                    else:
                        run["hand-over ms"] = timed_run([host, "--refused-option"], env, 2)
                except (RuntimeError, subprocess.TimeoutExpired) as error:
                    run["error"] = str(error)
                if not warmup:
                    runs.append(run)
        harness.wait_for(lambda: reopens_seen(out_path) == handovers, 10,
                         what="one reopen per hand-over")
    finally:
        running.terminate()
        running.wait(10)
        bus.close()
        display.close()
        profile.close()

    summary = summarise(runs, ["hand-over ms"])
    entry = summary["hand-over ms"]
    print(f"second start, exec -> exit, median of {entry['product']['n']}: "
          f"{entry['product']['median']:.0f} ms (floor {entry['floor']['median']:.0f} ms, "
          f"ratio {entry['ratio']:.2f}); one reopen per hand-over")
    report_failures(runs)
    write_output(output, load_before, {"summary": summary, "runs": runs})


if __name__ == "__main__":
    main()
