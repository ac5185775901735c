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
// Arguments: "__bytes__" sends a raw byte payload. Anywhere in the arguments, "$N" stands for
// the answer of call N of the same batch and "$N.K" for its element K; "#listener:NAME" for an
// event handler and "#channel:NAME" for a channel, each of which keeps what it hears under NAME
// until the pseudo-command "page:heard" hands it over.
let heard = [];
function keep(name) {
  return I.transformCallback((message) => heard.push([name, message]));
}
function resolveArgs(args, results) {
  if (args === '__bytes__') return new Uint8Array([1, 2, 3]);
  if (Array.isArray(args)) return args.map((value) => resolveArgs(value, results));
  if (typeof args === 'string') {
    const answer = /^[$]([0-9]+)(?:[.]([0-9]+))?$/.exec(args);
    if (answer) {
      const ok = results[Number(answer[1])].ok;
      return answer[2] === undefined ? ok : ok[Number(answer[2])];
    }
    const handler = /^#(listener|channel):(.+)$/.exec(args);
    if (handler) {
      const id = keep(handler[2]);
      return handler[1] === 'listener' ? id : '__CHANNEL__:' + id;
    }
    return args;
  }
  if (args === null || typeof args !== 'object') return args;
  const resolved = {};
  for (const [key, value] of Object.entries(args)) {
    resolved[key] = resolveArgs(value, results);
  }
  return resolved;
}
async function run(command, args) {
  if (command === 'page:heard') return heard.splice(0);
  return I.invoke(command, args);
}
window.runBatch = async (calls) => {
  next += 1;
  const results = [];
  for (const [command, args] of calls) {
    try {
      results.push({ok: await run(command, resolveArgs(args, results))});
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
