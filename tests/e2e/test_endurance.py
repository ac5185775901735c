"""What a long-lived page leans on, in the real engine: menus installed and closed over and over
keep the host's size, a flood of concurrent calls is answered once each, many emissions reach
every listener once and in order, and the bridge goes on working after the engine's network
process is killed. A local page runs steps that the runner publishes as scripts on the loopback
server."""

import json
import os
import signal
import time

import harness
import pages

NETWORK_PROCESS = "WebKitNetworkPr"  # the kernel keeps 15 characters of a command name

# The step counter lives in the address, which a reload keeps, whether the page or the engine
# reloads it (the engine's session storage goes with its network process).
STEP_PAGE = """<!doctype html><meta charset=utf-8><title>endurance</title>
<script>""" + pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
function stepNumber() {
  return Number(new URLSearchParams(location.search).get('step') || '0');
}
function advance() {
  const query = new URLSearchParams(location.search);
  query.set('step', String(stepNumber() + 1));
  history.replaceState(null, '', '?' + query);
}
""" + pages.STEP_RUNNER + """
</script>
"""

# Cycles of a menu made, installed (as the window's menu, or every other time as the
# application's), and its id closed, the install's answer unread: what a page that rebuilds its
# menu on every change does.
MENU_CYCLES = """
  for (let i = 0; i < %d; i++) {
    const menu = await I.invoke('plugin:menu|new', {kind: 'Menu', options: {items: [
      {text: 'File', items: [{text: 'Open ' + i, accelerator: 'CmdOrCtrl+O'}, {item: 'Separator'},
                             {item: 'CloseWindow'}]},
      {text: 'Edit', items: [{item: 'Copy'}, {item: 'Paste'}, {text: 'Wrap', checked: true}]}]}});
    await I.invoke(i %% 2 ? 'plugin:menu|set_as_app_menu' : 'plugin:menu|set_as_window_menu',
                   {rid: menu[0]});
    await I.invoke('plugin:resources|close', {rid: menu[0]});
  }
  return 'done';
"""

# `count` echo calls, `batch` at a time in flight, each with callbacks that stay registered and
# count how often they run: an answer given twice, lost or crossed shows.
CALL_FLOOD = """
  const count = %d, batch = %d;
  const runs = new Uint8Array(count);
  const wrong = [];
  let settled = 0;
  const ids = [];
  for (let from = 0; from < count; from += batch) {
    await new Promise((resolve) => {
      let left = Math.min(batch, count - from);
      for (let i = from; i < from + left; i++) {
        const answered = (value) => {
          runs[i]++;
          if (!value || value.i !== i || value.pad.length !== i %% 97) wrong.push([i, value]);
          if (++settled, --left === 0) resolve();
        };
        const callback = I.transformCallback(answered);
        const error = I.transformCallback((value) => answered({error: value}));
        ids.push(callback, error);
        I.ipc({cmd: 'echo', callback, error, payload: {i, pad: 'x'.repeat(i %% 97)}});
      }
    });
  }
  // An answer given twice would come right after the first.
  await new Promise((resolve) => setTimeout(resolve, 500));
  for (const id of ids) I.unregisterCallback(id);
  const counts = {};
  for (const n of runs) counts[n] = (counts[n] || 0) + 1;
  return {counts, wrong: wrong.slice(0, 5), settled};
"""

# `listeners` listeners of one event and `count` emissions of it; each listener notes the
# payloads it heard. The last emission of a second event marks the end, as deliveries are
# evaluated in the order they were sent.
EMISSIONS = """
  const listeners = %d, count = %d;
  const heard = Array.from({length: listeners}, () => []);
  const ids = [];
  for (let n = 0; n < listeners; n++) {
    ids.push(await I.invoke('plugin:event|listen', {event: 'tick', target: {kind: 'Any'},
      handler: I.transformCallback((e) => heard[n].push(e.payload))}));
  }
  const ended = new Promise((resolve) => {
    I.invoke('plugin:event|listen', {event: 'end', target: {kind: 'Any'},
                                     handler: I.transformCallback(resolve)});
  });
  const sent = [];
  for (let i = 0; i < count; i++) {
    sent.push(I.invoke('plugin:event|emit', {event: 'tick', payload: i}));
  }
  await Promise.all(sent);
  await I.invoke('plugin:event|emit', {event: 'end'});
  await ended;
  const faults = [];
  heard.forEach((payloads, n) => {
    if (payloads.length !== count || payloads.some((p, i) => p !== i)) {
      faults.push({listener: n, length: payloads.length, first: payloads.slice(0, 5)});
    }
  });
  for (const id of ids) {
    await I.invoke('plugin:event|unlisten', {event: 'tick', eventId: id});
  }
  return {faults, heard: heard.map((payloads) => payloads.length)};
"""


class Endurance(harness.EngineTestCase):

    def setUp(self):
        super().setUp()
        self.assets = self.folder("kelto-endurance-", {"steps.html": STEP_PAGE})
        self.steps = 0

    def start(self, *args):
        app = self.launch_test_host(
            "--url", f"shell://localhost/steps.html?port={self.service.port}",
            "--assets", self.assets, *args)
        app.main_window()
        return app

    def step(self, body, timeout=60):
        """Runs the async function body `body` in the page and answers its value."""
        script = "step(async () => {" + body + "});"
        self.service.pages[f"/step/{self.steps}.js"] = (script, "application/javascript")
        self.steps += 1
        while True:
            report = self.service.report(timeout=timeout)
            if "step" in report:
                return report["step"]

    def test_menus_installed_and_closed_again_and_again_keep_the_hosts_size(self):
        app = self.start()
        self.assertEqual(self.step(MENU_CYCLES % 500, timeout=120), "done")
        time.sleep(0.5)
        before = harness.status_kib(app.pid, "VmRSS")
        self.assertEqual(self.step(MENU_CYCLES % 5000, timeout=240), "done")
        time.sleep(0.5)
        grown = harness.status_kib(app.pid, "VmRSS") - before
        print(f"\nhost RSS grew by {grown} KiB over 5000 menus installed and closed")
        # A replaced menu that stayed would cost kilobytes each: 5000 of them, tens of MiB.
        self.assertLess(grown, 4 * 1024)

    def test_a_hundred_thousand_concurrent_calls_are_each_answered_once(self):
        log = os.path.join(self.folder("kelto-endurance-log-"), "calls.log")
        app = self.start("--call-log", log)
        started = time.monotonic()
        result = self.step(CALL_FLOOD % (100000, 2000), timeout=240)
        took = time.monotonic() - started
        self.assertEqual(result, {"counts": {"1": 100000}, "wrong": [], "settled": 100000},
                         result)
        self.assertEqual(harness.log_lines(log).count("echo"), 100000)
        print(f"\n100000 calls answered in {took:.1f} s")
        self.assertIsNone(app.process.poll())

    def test_a_thousand_emissions_reach_ten_listeners_once_each_and_in_order(self):
        self.start()
        result = self.step(EMISSIONS % (10, 1000), timeout=120)
        self.assertEqual(result, {"faults": [], "heard": [1000] * 10}, result)

    def test_the_bridge_works_after_the_network_process_is_killed(self):
        app = self.start()
        echo = "return await I.invoke('echo', {n: 1, text: 'é'});"
        self.assertEqual(self.step(echo), {"n": 1, "text": "é"})
        for attempt in range(2):
            killed = harness.wait_for(lambda: app.child_pids(NETWORK_PROCESS), 10,
                                      what="the network process")
            self.assertEqual(len(killed), 1)
            os.kill(killed[0], signal.SIGKILL)
            harness.wait_for(lambda: not os.path.exists(f"/proc/{killed[0]}/stat")
                             or app.child_pids(NETWORK_PROCESS) != killed, 10,
                             what="the killed network process to go")
            # Calls from the page, a fetch from the loopback server, and a reload all work again.
            self.assertEqual(self.step(echo, timeout=30), {"n": 1, "text": "é"},
                             f"after kill {attempt + 1}")
            self.service.pages["/data.json"] = (json.dumps({"fetched": attempt}),
                                                "application/json",
                                                [("Access-Control-Allow-Origin", "*")])
            fetched = self.step(f"return await (await fetch("
                                f"'{self.service.url('/data.json')}')).json();")
            self.assertEqual(fetched, {"fetched": attempt})
            self.service.pages[f"/step/{self.steps}.js"] = ("advance(); location.reload();",
                                                            "application/javascript")
            self.steps += 1
            self.assertEqual(self.step(echo, timeout=30), {"n": 1, "text": "é"},
                             f"after the reload {attempt + 1}")
        self.assertIsNone(app.process.poll())


if __name__ == "__main__":
    import unittest
    unittest.main()
