"""Pages that drive the page bridge from inside the engine and report what they saw. Local pages
are served by the local scheme from a test folder; they learn the report server's port from their
query ("?port=N")."""

import json

import pages

# Reports to the loopback server whatever origin the page has.
REPORT = pages.LOOPBACK_REPORT + """
function bytesOf(buffer) { return Array.from(new Uint8Array(buffer)); }
"""


def page(script, head=""):
    return (f"<!doctype html><meta charset=utf-8>{head}<title>bridge</title>"
            f"<script>{REPORT}</script><script>{script}</script>")


# Raw requests carry the run's invoke key, which the runner serves at /key of the loopback server
# (no page script can learn it from the page scripts).
RAW_REQUESTS = """
let capturedKey = null;
const engineFetch = window.fetch;
async function runKey() {
  for (;;) {
    try {
      const response = await engineFetch(`http://127.0.0.1:${reportPort}/key`);
      if (response.ok) return await response.text();
    } catch (error) {}
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
async function raw({method = 'POST', path = 'echo', headers = {}, body} = {}) {
  try {
    const response = await engineFetch('ipc://localhost/' + path, {method, headers, body});
    const type = response.headers.get('content-type');
    const text = type === 'application/octet-stream'
      ? bytesOf(await response.arrayBuffer()) : await response.text();
    return {status: response.status, shellResponse: response.headers.get('Shell-Response'),
            type, body: text};
  } catch (error) {
    return {error: String(error)};
  }
}
function callHeaders(overrides) {
  const headers = {'Content-Type': 'application/json', 'Shell-Callback': '1',
                   'Shell-Error': '2', 'Shell-Invoke-Key': capturedKey};
  for (const [name, value] of Object.entries(overrides)) {
    if (value === undefined) delete headers[name]; else headers[name] = value;
  }
  return headers;
}
"""

LOCAL = page(RAW_REQUESTS + """
const I = window.__SHELL_INTERNALS__;
(async () => {
  const results = {};
  results.json = await settle(I.invoke('echo', {text: 'héllo', list: [1, 2.5, null], nested: {a: true}}));
  results.defaultPayload = await settle(I.invoke('echo'));
  results.arrayBuffer = await settle(I.invoke('echo', new Uint8Array([0, 1, 254, 255]).buffer)
    .then(bytesOf));
  results.typedArray = await settle(I.invoke('echo', new Uint16Array([1, 65535]))
    .then(bytesOf));
  results.map = await settle(I.invoke('echo', {m: new Map([['k', 1]]), u: new Uint8Array([7, 8])}));
  // An index accessor that a page defines on Array.prototype meets none of the invoke script's
  // own arrays: byte arrays, small and large, still travel as their numbers.
  Object.defineProperty(Array.prototype, '0', {configurable: true, get() {}, set() {}});
  const indexed = I.invoke('echo', {u: new Uint8Array([7, 8]), v: new Uint8Array(600).fill(9)});
  delete Array.prototype[0];
  results.indexAccessor = await settle(indexed.then((value) => [value.u, value.v.length,
                                                                value.v[599]]));
  // A JSON body large enough to be parsed away from the main thread.
  const long = Array.from({length: 100000}, (_, i) => i);
  results.long = await settle(I.invoke('echo', {long}).then(
      (answer) => [answer.long.length, answer.long.every((n, i) => n === i)]));
  // A body larger than several of the pieces it is read in, every byte in its place.
  const big = new Uint8Array(3 * 1024 * 1024 + 5).map((_, i) => (i * 7) & 255);
  results.bigBody = await settle(I.invoke('echo', big.buffer).then((answer) => {
    const bytes = new Uint8Array(answer);
    return [bytes.length, bytes.every((b, i) => b === ((i * 7) & 255))];
  }));
  for (const command of ['plugin:window|set_title', 'plugin:tray|new', 'plugin:app', 'nope']) {
    results[command] = await settle(I.invoke(command, {title: 'x'}));
  }
  results.print = await settle(window.print());
  results.metadata = I.metadata;
  results.convert = I.convertFileSrc('a b/c', 'ipc');
  results.convertDefault = I.convertFileSrc('x');
  results.pattern = I.__SHELL_PATTERN__;
  results.isShell = window.isShell;
  results.attributes = {};
  for (const [object, names] of [[window, ['ipc', 'isShell', '__SHELL_INTERNALS__',
                                           '__SHELL_EVENT_PLUGIN_INTERNALS__',
                                           '__internal_unstable_listeners_function_id__']],
                                 [I, ['postMessage', 'metadata', '__SHELL_PATTERN__', 'ipc',
                                      'convertFileSrc', 'transformCallback', 'unregisterCallback',
                                      'runCallback', 'runCallbackPair', 'callbacks', 'invoke']]]) {
    for (const name of names) {
      const d = Object.getOwnPropertyDescriptor(object, name);
      results.attributes[name] = d ? [d.writable, d.enumerable, d.configurable] : null;
    }
  }
  results.frozen = [Object.isFrozen(window.ipc), Object.isFrozen(I.ipc),
                    Object.isFrozen(I.__SHELL_PATTERN__)];
  results.pathPlugin = I.plugins.path;
  const frame = document.createElement('iframe');
  await new Promise((resolve) => {
    frame.addEventListener('load', resolve, {once: true});
    frame.src = 'frame.html';
    document.documentElement.appendChild(frame);
  });
  results.frameInternals = typeof frame.contentWindow.__SHELL_INTERNALS__;
  results.frameIsShell = typeof frame.contentWindow.isShell;

  // Raw requests, with the run's key.
  capturedKey = await runKey();
  const r = {};
  r.emptyJson = await raw({headers: callHeaders({})});
  r.plusSeven = await raw({headers: callHeaders({'Shell-Callback': '+7'}), body: '[1]'});
  r.minusSeven = await raw({headers: callHeaders({'Shell-Callback': '-7'}), body: '{}'});
  r.overflow = await raw({headers: callHeaders({'Shell-Error': '4294967296'}), body: '{}'});
  r.charset = await raw({headers: callHeaders({'Content-Type': 'application/json; charset=utf-8'}),
                         body: '{}'});
  r.highByte = await raw({headers: callHeaders({'Content-Type': 'application/json\\u00e9'}),
                          body: '{"not": "json"'});
  r.badJson = await raw({headers: callHeaders({}), body: '{"a":'});
  r.noKey = await raw({headers: callHeaders({'Shell-Invoke-Key': undefined}), body: '{}'});
  r.get = await raw({method: 'GET', headers: {}});
  r.options = await raw({method: 'OPTIONS', headers: {}});
  r.plainCommand = await raw({path: 'plugin%3Awindow%7Cset_title', headers: callHeaders({}),
                              body: '{}'});
  // A forged key: the call is dropped and its request ends as a failed load, so the fetch
  // rejects and no answer reaches the page.
  r.forged = await raw({headers: callHeaders({'Shell-Invoke-Key': 'AAAAAAAAAAAAAAAAAAAA'}),
                        body: '{}'});
  r.after = await raw({headers: callHeaders({}), body: '"after"'});
  // An opaque origin ("null"): a sandboxed frame sends the request with the key it is given.
  r.nullOrigin = await new Promise((resolve) => {
    addEventListener('message', (event) => resolve(event.data), {once: true});
    const sandboxed = document.createElement('iframe');
    sandboxed.sandbox = 'allow-scripts';
    sandboxed.srcdoc = `<script>addEventListener('message', async (event) => {
      try {
        const response = await fetch('ipc://localhost/echo', {method: 'POST', body: '{}',
          headers: event.data});
        parent.postMessage({status: response.status, body: await response.text()}, '*');
      } catch (error) { parent.postMessage({error: String(error)}, '*'); }
    });<\\/script>`;
    sandboxed.onload = () => sandboxed.contentWindow.postMessage(callHeaders({}), '*');
    document.body.appendChild(sandboxed);
  });
  results.raw = r;
  results.key = capturedKey;
  await report(results);
  location.href = 'csp.html?port=' + reportPort;
})();
""", head="")

FRAME = "<!doctype html><title>frame</title><p>frame</p>"

# Calls the command its query names ("?port=N&command=ID"), as the page saw the query.
QUERY_COMMAND = page("""
const command = new URLSearchParams(location.search).get('command');
(async () => {
  await report({command, answer: await settle(window.__SHELL_INTERNALS__.invoke(command, {}))});
})();
""")

# A policy that blocks the bridge scheme: calls fall back to post-message for good.
UNKNOWN_CALLBACK = 4242

CSP = page("""
const I = window.__SHELL_INTERNALS__;
const UNKNOWN_CALLBACK = CALLBACK_ID;
let violations = 0;
document.addEventListener('securitypolicyviolation', () => { violations += 1; });
const warnings = [];
const consoleWarn = console.warn;
console.warn = (...args) => { warnings.push(String(args[0])); consoleWarn(...args); };
(async () => {
  const results = {};
  results.first = await settle(I.invoke('echo', {n: 1}));
  results.second = await settle(I.invoke('echo', {n: 2}));
  results.bytes = await settle(I.invoke('echo', new Uint8Array([5, 6, 7])));
  // Byte arrays at any depth of a JSON payload become arrays of numbers.
  results.encoded = await settle(I.invoke('echo', {
    u: new Uint8Array([7, 8]), empty: new Uint8Array(0), buffer: new Uint8Array([1, 2, 3]).buffer,
    view: new Uint8Array([9, 8, 7, 6]).subarray(1, 3), map: new Map([['k', new Uint8Array([3])]]),
    own: {__SHELL_TO_IPC_KEY__() { return {x: new Uint8Array([4])}; }},
    list: [new Uint8Array([1]), 2, 'x'], lookalike: '__ipc_bytes_0', wide: new Uint16Array([1]),
  }));
  results.large = await settle(I.invoke('echo', {list: Array.from({length: 3000}, (_, i) => i)})
    .then((value) => value.list.length));
  // The answer's text is read as a script's literal would be: "__proto__" sets the prototype,
  // inside an array of the answer too, and a nested null prototype stays null.
  results.literal = await settle(I.invoke('echo', JSON.parse(
      '{"__proto__": {"p": 1}, "a": [{"__proto__": null, "b": 2}], "s": "\\u2028"}'))
    .then((value) => [Object.keys(value), value.p, Object.getPrototypeOf(value.a[0]) === null,
                      value.a[0].b, value.s === '\u2028']));
  // Bytes enough to be read on a worker: long runs of numbers in the message's text.
  results.bigBytes = await settle(I.invoke('echo', new Uint8Array(300000).map((_, i) => i & 255))
    .then((value) => [value.length, value.every((n, i) => n === (i & 255))]));
  results.refused = await settle(I.invoke('plugin:window|set_title', {title: 'x'}));
  // The host streams to a callback this page never made, as after a reload.
  results.unknownCallback = await settle(I.invoke('stream', {
    channel: '__CHANNEL__:' + UNKNOWN_CALLBACK, count: 1, size: 2, raw: false}));
  results.violations = violations;
  results.warnings = warnings;
  await report(results);
  location.href = `http://127.0.0.1:${reportPort}/remote.html`;
})();
""".replace("CALLBACK_ID", str(UNKNOWN_CALLBACK)),
            head="<meta http-equiv='Content-Security-Policy' content=\"connect-src http://127.0.0.1:*\">")

# What the remote page calls: every one refused by the access list, which grants a remote origin
# nothing.
REMOTE_REFUSED = [
    "plugin:app|version",
    "echo",
    "plugin:window|title",
    "plugin:event|listen",
    "plugin:window|internal_toggle_maximize",
]
# Passes the access check from any origin.
CHANNEL_FETCH = "plugin:__SHELL_CHANNEL__|fetch"

REMOTE = page("""
const I = window.__SHELL_INTERNALS__;
(async () => {
  const results = {};
  for (const command of COMMANDS) {
    results[command] = await settle(I.invoke(command, {}));
  }
  results.print = await settle(window.print());
  // A frame of another origin posts to the message handler itself.
  results.frame = await new Promise((resolve) => {
    addEventListener('message', (event) => resolve(event.data), {once: true});
    const frame = document.createElement('iframe');
    frame.src = `http://localhost:${location.port}/intruder.html`;
    document.body.appendChild(frame);
  });
  await report(results);
})();
""".replace("COMMANDS", json.dumps(REMOTE_REFUSED + [CHANNEL_FETCH])))

INTRUDER = page("""
const handlers = window.webkit && window.webkit.messageHandlers;
const reachable = Boolean(handlers && (handlers.ipc || handlers.__SHELL_IPC__));
if (reachable) {
  (handlers.ipc || handlers.__SHELL_IPC__).postMessage(JSON.stringify({cmd: 'intruder_command',
    callback: 1, error: 2, payload: {}, __SHELL_INVOKE_KEY__: 'AAAAAAAAAAAAAAAAAAAA'}));
}
parent.postMessage({reachable, internals: typeof window.__SHELL_INTERNALS__}, '*');
""")

# Drag regions, each case at a fixed place. The page tells the runner where each target is and
# where it saw the pointer first; a press on the marker invokes echo, so that the runner can tell
# which commands each action produced.
DRAG = page("""
addEventListener('DOMContentLoaded', () => {
  const rects = {};
  for (const element of document.querySelectorAll('[id]')) {
    const r = element.getBoundingClientRect();
    // Near the lower right corner, which no child of these elements covers.
    rects[element.id] = [Math.round(r.right - 5), Math.round(r.bottom - 5)];
  }
  // A right click would open the engine's context menu, which takes the pointer.
  addEventListener('contextmenu', (event) => event.preventDefault());
  document.getElementById('marker').addEventListener('mousedown', () => {
    window.__SHELL_INTERNALS__.invoke('echo', 'marker');
  });
  addEventListener('mousemove', (event) => {
    report({rects, client: [event.clientX, event.clientY]});
  }, {once: true});
  report('ready');
});
""", head="""<style>
body { margin: 0; font: 14px sans-serif; }
div, button, span { position: absolute; box-sizing: border-box; }
#bare { left: 10px; top: 10px; width: 200px; height: 80px; background: #cde; }
#bareButton { left: 120px; top: 20px; width: 70px; height: 40px; }
#markedButton { left: 230px; top: 10px; width: 100px; height: 80px; }
#trueParent { left: 10px; top: 110px; width: 200px; height: 80px; background: #dec; }
#trueChild { left: 20px; top: 20px; width: 100px; height: 40px; background: #aca; }
#deepParent { left: 230px; top: 110px; width: 200px; height: 200px; background: #edc; }
#deepChild { left: 10px; top: 10px; width: 80px; height: 40px; background: #caa; }
#falseInDeep { left: 10px; top: 70px; width: 180px; height: 60px; background: #fff; }
#falseChild { left: 10px; top: 10px; width: 80px; height: 40px; background: #ccc; }
#buttonInDeep { left: 10px; top: 140px; width: 80px; height: 40px; }
#marker { left: 10px; top: 330px; width: 100px; height: 40px; background: #eee; }
</style>""") + """
<div id=bare data-shell-drag-region><button id=bareButton>b</button></div>
<button id=markedButton data-shell-drag-region>marked</button>
<div id=trueParent data-shell-drag-region=true><span id=trueChild>child</span></div>
<div id=deepParent data-shell-drag-region=deep>
  <span id=deepChild>child</span>
  <div id=falseInDeep data-shell-drag-region=false><span id=falseChild>child</span></div>
  <button id=buttonInDeep>b</button>
</div>
<div id=marker>marker</div>
"""
