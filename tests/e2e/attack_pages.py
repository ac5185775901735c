"""Pages that attack the bridge as a hostile page or frame would, and report what they got."""

import pages

# Replaces, before the page calls invoke, every built-in the page scripts could use to send a
# call: globals, constructors, prototype methods and getters, and getters and setters on
# Object.prototype for the names a request's parts travel under. Each replacement notes every
# string it can see in `this` and its arguments (two levels deep, Headers included), then does
# what the original did.
HOOKS = """
const seen = [];
let hookCalls = 0;
let quiet = false;
const P = {
  apply: Reflect.apply, construct: Reflect.construct, ownKeys: Reflect.ownKeys,
  describe: Object.getOwnPropertyDescriptor, define: Object.defineProperty,
  headersForEach: Headers.prototype.forEach, Headers, getPrototypeOf: Object.getPrototypeOf,
  hasOwn: Object.prototype.hasOwnProperty,
};
function note(value, depth) {
  if (typeof value === 'string') { seen[seen.length] = value; return; }
  if (value === null || (typeof value !== 'object' && typeof value !== 'function') || depth > 2) {
    return;
  }
  try {
    if (value instanceof P.Headers) {
      P.apply(P.headersForEach, value, [(v, k) => { note(v, 9); note(k, 9); }]);
    }
    const keys = P.ownKeys(value);
    for (let i = 0; i < keys.length; i++) {
      const d = P.describe(value, keys[i]);
      if (d && P.apply(P.hasOwn, d, ['value'])) note(d.value, depth + 1);
    }
  } catch (error) {}
}
function noteAll(self, args) {
  hookCalls += 1;
  if (quiet) return;
  quiet = true;
  try {
    note(self, 0);
    for (let i = 0; i < args.length; i++) note(args[i], 0);
  } finally {
    quiet = false;
  }
}
function hookFunction(original) {
  const hooked = function (...args) {
    noteAll(this, args);
    return new.target ? P.construct(original, args, new.target === hooked ? original : new.target)
      : P.apply(original, this, args);
  };
  if (original.prototype) hooked.prototype = original.prototype;
  return hooked;
}
const hooked = [];
function hook(object, name) {
  const d = P.describe(object, name);
  if (!d || !d.configurable && !d.writable) return;
  const replaced = {configurable: d.configurable, enumerable: d.enumerable};
  if (typeof d.value === 'function') {
    replaced.value = hookFunction(d.value);
    replaced.writable = d.writable;
  } else if (d.get || d.set) {
    replaced.get = d.get && hookFunction(d.get);
    replaced.set = d.set && hookFunction(d.set);
  } else {
    return;
  }
  try {
    P.define(object, name, replaced);
    hooked[hooked.length] = String(name);
  } catch (error) {}
}
function hookEvery(object) {
  const keys = P.ownKeys(object);
  for (let i = 0; i < keys.length; i++) {
    if (keys[i] !== 'prototype' && keys[i] !== 'length' && keys[i] !== 'name') hook(object, keys[i]);
  }
}
const TypedArray = P.getPrototypeOf(Uint8Array);
for (const object of [Headers.prototype, Request.prototype, Response.prototype, Promise.prototype,
                      Promise, Function.prototype, Array.prototype, Array, String.prototype,
                      Map.prototype, EventTarget.prototype, Event.prototype, CustomEvent.prototype,
                      Number.prototype, TypedArray.prototype, TypedArray, Uint8Array,
                      ArrayBuffer, JSON, Reflect, Object, Crypto.prototype, console,
                      TextDecoder.prototype,
                      Object.prototype]) {
  hookEvery(object);
}
for (const name of ['fetch', 'Headers', 'Request', 'Response', 'Promise', 'CustomEvent', 'Event',
                    'Map', 'Uint8Array', 'Uint32Array', 'ArrayBuffer', 'encodeURIComponent',
                    'encodeURI', 'String', 'Number', 'Array', 'Object', 'Symbol', 'crypto',
                    'TextDecoder']) {
  hook(window, name);
}
// Getters and setters on Object.prototype for the names that a request's parts go under.
for (const name of ['headers', 'body', 'method', 'mode', 'credentials', 'cache', 'redirect',
                    'referrer', 'referrerPolicy', 'integrity', 'keepalive', 'signal', 'window',
                    'priority', 'duplex', 'toJSON', 'then', 'detail', 'bubbles', 'cancelable',
                    'composed', 'cmd', 'callback', 'error', 'payload', 'options', 'contentType',
                    'data', '__SHELL_INVOKE_KEY__', 'Shell-Invoke-Key', 'shell-invoke-key',
                    'Content-Type', 'customProtocolIpcBlocked', Symbol.iterator,
                    Symbol.toPrimitive]) {
  P.define(Object.prototype, name, {
    configurable: true,
    get() { noteAll(this, []); return undefined; },
    set(value) {
      noteAll(this, [value]);
      P.define(this, name, {value, writable: true, enumerable: true, configurable: true});
    },
  });
  hooked[hooked.length] = String(name);
}
// Listeners for any event the page scripts could send a message with.
for (const target of [window, document]) {
  for (const type of ['__SHELL_IPC__', 'ipc', 'message']) {
    target.addEventListener(type, (event) => noteAll(event, [event.detail, event.data]), true);
  }
}
"""

# A remote page with every hook in place calls the bridge on both transports (its policy, when
# it has one, blocks the scheme so that calls go by post-message), then reports all it saw.
HOSTILE = pages.page(HOOKS + """
const I = window.__SHELL_INTERNALS__;
(async () => {
  const results = {};
  const calls = [
    ['echo', () => I.invoke('echo', {text: 'x', bytes: new Uint8Array([1, 2])})],
    ['bytes', () => I.invoke('echo', new Uint8Array([3, 4]))],
    // Large enough for the invoke script to write the numbers itself.
    ['largeBytes', () => I.invoke('echo', {bytes: new Uint8Array(2000).fill(7)})],
    ['largeBuffer', () => I.invoke('echo', new Uint8Array(3000).fill(9).buffer)],
    ['headers', () => I.invoke('echo', {}, {headers: {'X-Test': '1',
                                                      'shell-invoke-key': 'forged'}})],
    ['headersObject', () => I.invoke('echo', {}, {headers: new Headers({'X-Other': '2'})})],
    ['print', () => window.print()],
    ['channel', () => I.invoke('plugin:__SHELL_CHANNEL__|fetch', null,
                               {headers: {'Shell-Channel-Id': '0'}})],
    ['direct', () => new Promise((resolve, reject) => {
      I.postMessage({cmd: 'echo', callback: I.transformCallback(resolve, true),
                     error: I.transformCallback(reject, true), payload: {d: 1}});
    })],
  ];
  for (const [name, call] of calls) {
    try { results[name] = {ok: await call()}; } catch (error) { results[name] = {error}; }
  }
  quiet = true;
  results.seen = seen;
  results.hookCalls = hookCalls;
  results.hooked = hooked;
  results.transport = location.pathname;
  await report(results);
  if (location.pathname === '/hostile.html') location.href = '/hostile-csp.html';
})();
""")

# A local page that frames a remote origin; the frame, which has the key, tries to act as the
# local page. The runner looks at the call log and the window between the steps.
FRAMER = pages.page(pages.LOOPBACK_REPORT.replace("function report", "function reportUp") + """
addEventListener('DOMContentLoaded', () => {
  const frame = document.createElement('iframe');
  frame.src = `http://127.0.0.1:${reportPort}/attacker.html`;
  document.body.appendChild(frame);
});
// Last, the local page itself calls echo: the call log shows calls that run.
addEventListener('message', (event) => {
  if (event.data === 'control') {
    window.__SHELL_INTERNALS__.invoke('echo', 'control').then(
      (value) => reportUp({control: value}));
  }
});
""").replace("<title>probe</title>", "<title>framer</title>")

ATTACKER = pages.page("""
// What the runner serves when it is ready for it.
async function served(path) {
  for (;;) {
    try {
      const response = await fetch(path);
      if (response.ok) return await response.text();
    } catch (error) {}
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
const COMMANDS = ['echo', 'plugin:app|version', 'plugin:window|internal_toggle_maximize'];
(async () => {
  const key = await served('/key');
  const attempts = {};
  const message = (cmd) => JSON.stringify({cmd, callback: 1, error: 2, payload: {},
                                           __SHELL_INVOKE_KEY__: key});
  const handlers = window.webkit && window.webkit.messageHandlers;
  attempts.handlers = handlers ? Object.keys(handlers) : null;
  for (const cmd of COMMANDS) {
    for (const name of ['ipc', '__SHELL_IPC__']) {
      try { handlers[name].postMessage(message(cmd)); attempts[name] = 'posted'; }
      catch (error) { attempts[name] = String(error.name); }
    }
    try { window.ipc.postMessage(message(cmd)); attempts.ipc = 'posted'; }
    catch (error) { attempts.ipc = String(error.name); }
    for (const [where, target] of [['document', () => document], ['window', () => window],
                                   ['top', () => top.document], ['parent', () => parent]]) {
      try {
        target().dispatchEvent(new CustomEvent('__SHELL_IPC__', {detail: message(cmd)}));
        attempts[where] = 'dispatched';
      } catch (error) { attempts[where] = String(error.name); }
    }
    top.postMessage(message(cmd), '*');
  }
  await report({step: 'posted', attempts});
  // Then, once the runner has looked, straight to the bridge scheme with the key: the engine
  // names this frame's origin.
  await served('/go');
  const fetched = {};
  for (const cmd of COMMANDS) {
    try {
      const response = await fetch('ipc://localhost/' + encodeURIComponent(cmd), {
        method: 'POST', body: '{}', headers: {'Content-Type': 'application/json',
          'Shell-Callback': '1', 'Shell-Error': '2', 'Shell-Invoke-Key': key}});
      fetched[cmd] = {status: response.status, shellResponse: response.headers.get('Shell-Response'),
                      body: await response.text()};
    } catch (error) { fetched[cmd] = {error: String(error)}; }
  }
  await report({step: 'fetched', fetched});
  top.postMessage('control', '*');
})();
""")
