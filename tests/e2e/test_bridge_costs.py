"""What a page can make the host spend, in the real engine: the channel fetch command, which every
origin may call, costs no more for a large body than a refused call does, over either transport;
and queued channel data does not outlive the document it was for."""

import time

import harness
import pages

MIB = 1024 * 1024
# {"a":[0,0,...]}: two bytes of JSON text per array element.
BODY_ELEMENTS = 32 * MIB
BODY_BYTES = 2 * BODY_ELEMENTS

# Each call waits for the runner's go (a page at /go/<step>), so that the runner can reset the
# host's peak before it, and reports its outcome. The first large call makes the engine take
# memory that the later ones reuse: the refused call that counts is the second. Both pages below
# run these steps.
STEPS = """
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function go(step) {
  while (!(await fetch('/go/' + step)).ok) await sleep(50);
}
const calls = [['warm-up', 'plugin:app|version'], ['refused', 'plugin:app|version'],
               ['fetch', 'plugin:__SHELL_CHANNEL__|fetch']];
"""

LARGE_BODIES = ("<!doctype html><meta charset=utf-8>%(head)s<title>costs</title>" + pages.REPORT
                + "<script>" + STEPS + """const I = window.__SHELL_INTERNALS__;
(async () => {
  await report({step: 'ready'});
  for (const [step, command] of calls) {
    await go(step);
    let outcome;
    try {
      outcome = {ok: await I.invoke(command, {a: new Uint8Array(%(elements)d)})};
    } catch (error) {
      outcome = {error: String(error)};
    }
    await report({step, outcome});
  }
})();
</script>""")

# The same steps for a message the page posts itself, as any page can, carrying no payload but
# options with a great many headers; the message is answered through the page's callbacks, which
# it never registered, so each step waits a moment instead.
MANY_HEADERS = ("<!doctype html><meta charset=utf-8><title>costs</title>" + pages.REPORT
                + "<script>" + STEPS + """(async () => {
  const key = await (await fetch('/key')).text();
  const names = [];
  for (let i = 0; i < %(headers)d; i++) names.push('"h' + i + '":"v"');
  const headers = '{' + names.join(',') + '}';
  await report({step: 'ready', size: headers.length});
  for (const [step, cmd] of calls) {
    await go(step);
    dispatchEvent(new CustomEvent('__SHELL_IPC__', {detail: JSON.stringify({
      cmd, callback: 1, error: 2, payload: null, __SHELL_INVOKE_KEY__: key,
    }).replace('"payload"', '"options":{"headers":' + headers + '},"payload"')}));
    await sleep(3000);
    await report({step});
  }
})();
</script>""")

# A policy that blocks the bridge scheme: the calls go as posted messages.
POSTED_HEAD = "<meta http-equiv='Content-Security-Policy' content=\"connect-src 'self'\">"


# Each load starts streams of 1 MiB messages and, as soon as the host has queued them, leaves for
# the next load, whatever it has fetched by then. At the round after the warm-up it reports and
# waits for the runner's go; at the last it reports and stays.
STREAM_ROUNDS = """<!doctype html><meta charset=utf-8><title>streams</title><script>
const params = new URLSearchParams(location.search);
const loopback = 'http://127.0.0.1:' + params.get('port');
const round = Number(params.get('round'));
const [warm, last] = [%(warm)d, %(last)d];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const I = window.__SHELL_INTERNALS__;
(async () => {
  if (round === warm || round === last) {
    // The answer is another origin's: the report arrives, but the page may not read it.
    await fetch(loopback + '/report', {method: 'POST', body: JSON.stringify({round})})
      .catch(() => {});
    if (round === last) return;
    while (!(await fetch(loopback + '/go').then((r) => r.ok, () => false))) await sleep(50);
  }
  const streams = [];
  for (let i = 0; i < %(streams)d; i++) {
    const channel = '__CHANNEL__:' + I.transformCallback(() => {});
    streams.push(I.invoke('stream', {channel, count: %(messages)d, size: 1 << 20, raw: true}));
  }
  await Promise.all(streams);
  location.href = `streams.html?port=${params.get('port')}&round=${round + 1}`;
})();
</script>"""


def reset_peak(pid):
    """Starts the host's peak resident size (VmHWM) again from what it holds now."""
    with open(f"/proc/{pid}/clear_refs", "w") as refs:
        refs.write("5")
    return harness.status_kib(pid, "VmRSS")


class BridgeCosts(harness.EngineTestCase):

    def test_a_remote_fetch_with_a_large_body_costs_no_more_than_a_refused_call(self):
        for transport, head in (("scheme", ""), ("posted", POSTED_HEAD)):
            with self.subTest(transport):
                page = f"/large-{transport}.html"
                self.service.pages[page] = LARGE_BODIES % {"head": head,
                                                           "elements": BODY_ELEMENTS}
                app = self.launch_test_host("--url", self.service.url(page))
                self.assertEqual(self.service.report(timeout=60)["step"], "ready")
                growth = {}
                outcomes = {}
                for step in ("warm-up", "refused", "fetch"):
                    base = reset_peak(app.pid)
                    self.service.pages[f"/go/{step}"] = "go"
                    r = self.service.report(timeout=120)
                    self.assertEqual(r["step"], step)
                    outcomes[step] = r["outcome"]
                    growth[step] = (harness.status_kib(app.pid, "VmHWM") - base) * 1024
                self.assertEqual(outcomes, {
                    "warm-up": {"error": "Command plugin:app|version not allowed by ACL"},
                    "refused": {"error": "Command plugin:app|version not allowed by ACL"},
                    "fetch": {"error": "missing channel id header"}})
                print(f"{transport}: peak growth first refused {growth['warm-up'] // MIB} MiB, "
                      f"second {growth['refused'] // MIB} MiB, fetch {growth['fetch'] // MIB} MiB")
                self.assertLess(growth["fetch"], growth["refused"] + BODY_BYTES, growth)
                app.stop()

    def test_a_remote_fetch_with_many_headers_costs_no_more_than_a_refused_call(self):
        self.service.pages["/headers.html"] = MANY_HEADERS % {"headers": 4_000_000}
        app = self.launch_test_host("--url", self.service.url("/headers.html"),
                                    "--print-invoke-key", "yes")
        self.service.pages["/key"] = (harness.first_stdout_line(app), "text/plain", [])
        size = self.service.report(timeout=120)["size"]
        growth = {}
        for step in ("warm-up", "refused", "fetch"):
            base = reset_peak(app.pid)
            self.service.pages[f"/go/{step}"] = "go"
            self.assertEqual(self.service.report(timeout=120), {"step": step})
            growth[step] = (harness.status_kib(app.pid, "VmHWM") - base) * 1024
        print(f"posted, {size // MIB} MiB of headers: peak growth first refused "
              f"{growth['warm-up'] // MIB} MiB, second {growth['refused'] // MIB} MiB, "
              f"fetch {growth['fetch'] // MIB} MiB")
        self.assertLess(growth["fetch"], growth["refused"] + size, growth)

    def test_channel_data_a_document_left_unfetched_goes_with_it(self):
        warm, rounds, streams, messages = 3, 20, 2, 8
        assets = self.folder("kelto-streams-", {"streams.html": STREAM_ROUNDS % {
            "warm": warm, "last": warm + rounds, "streams": streams, "messages": messages}})
        app = self.launch_test_host(
            "--url", f"shell://localhost/streams.html?port={self.service.port}&round=0",
            "--assets", assets)
        self.assertEqual(self.service.report(timeout=60), {"round": warm})
        time.sleep(1)
        before = harness.status_kib(app.pid, "VmRSS")
        self.service.pages["/go"] = ("go", "text/plain", [("Access-Control-Allow-Origin", "*")])
        self.assertEqual(self.service.report(timeout=120), {"round": warm + rounds})
        time.sleep(1)
        grown = (harness.status_kib(app.pid, "VmRSS") - before) * 1024
        queued = rounds * streams * messages * MIB
        print(f"host RSS grew by {grown // MIB} MiB over {rounds} loads that queued "
              f"{queued // MIB} MiB of channel data")
        # Far less than what was queued: what a document leaves unfetched goes with it.
        self.assertLess(grown, queued // 8)
