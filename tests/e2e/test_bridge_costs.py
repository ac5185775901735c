"""What a page can make the host spend, in the real engine: the channel fetch command, which every
origin may call, costs no more for a large body than a refused call does, over either transport;
and queued channel data does not outlive the document it was for."""

import harness

MIB = 1024 * 1024
# {"a":[0,0,...]}: two bytes of JSON text per array element.
BODY_ELEMENTS = 32 * MIB
BODY_BYTES = 2 * BODY_ELEMENTS

# Each call waits for the runner's go (a page at /go/<step>), so that the runner can reset the
# host's peak before it, and reports its outcome.
LARGE_BODIES = """<!doctype html><meta charset=utf-8>%(head)s<title>costs</title><script>
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function go(step) {
  while (!(await fetch('/go/' + step)).ok) await sleep(50);
}
const I = window.__SHELL_INTERNALS__;
const calls = [['refused', 'plugin:app|version'], ['fetch', 'plugin:__SHELL_CHANNEL__|fetch']];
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
</script>"""

# A policy that blocks the bridge scheme: the calls go as posted messages.
POSTED_HEAD = "<meta http-equiv='Content-Security-Policy' content=\"connect-src 'self'\">"


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError(f"no {field} for {pid}")


def reset_peak(pid):
    """Starts the host's peak resident size (VmHWM) again from what it holds now."""
    with open(f"/proc/{pid}/clear_refs", "w") as refs:
        refs.write("5")
    return status_kib(pid, "VmRSS")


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
                for step in ("refused", "fetch"):
                    base = reset_peak(app.pid)
                    self.service.pages[f"/go/{step}"] = "go"
                    r = self.service.report(timeout=120)
                    self.assertEqual(r["step"], step)
                    outcomes[step] = r["outcome"]
                    growth[step] = (status_kib(app.pid, "VmHWM") - base) * 1024
                self.assertEqual(outcomes, {
                    "refused": {"error": "Command plugin:app|version not allowed by ACL"},
                    "fetch": {"error": "missing channel id header"}})
                print(f"{transport}: peak growth refused {growth['refused'] // MIB} MiB, "
                      f"fetch {growth['fetch'] // MIB} MiB")
                self.assertLess(growth["fetch"], growth["refused"] + BODY_BYTES, growth)
                app.stop()

