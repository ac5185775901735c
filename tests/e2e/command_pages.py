"""A local page that runs batches of host commands for the test runner. The runner publishes
batch N as the script /batch/N.js on the loopback server; the page loads it (a script element
needs no cross-origin permission), runs its calls in order and reports every answer."""

import pages

COMMANDS_PAGE = """<!doctype html><meta charset=utf-8><title>commands</title>
<script>""" + pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
let next = 0;
function load() {
  const script = document.createElement('script');
  script.src = `http://127.0.0.1:${reportPort}/batch/${next}.js`;
  script.onload = () => script.remove();
  script.onerror = () => { script.remove(); setTimeout(load, 50); };
  document.head.appendChild(script);
}
// Arguments: "__bytes__" sends a raw byte payload; a value "$N" stands for the answer of call N
// of the same batch.
function resolveArgs(args, results) {
  if (args === '__bytes__') return new Uint8Array([1, 2, 3]);
  if (args === null || typeof args !== 'object' || Array.isArray(args)) return args;
  const resolved = {};
  for (const [key, value] of Object.entries(args)) {
    const match = typeof value === 'string' && /^[$]([0-9]+)$/.exec(value);
    resolved[key] = match ? results[Number(match[1])].ok : value;
  }
  return resolved;
}
window.runBatch = async (calls) => {
  next += 1;
  const results = [];
  for (const [command, args] of calls) {
    try {
      results.push({ok: await I.invoke(command, resolveArgs(args, results))});
    } catch (error) {
      results.push({error});
    }
  }
  await report(results);
  load();
};
load();
</script>
"""
