// The invoke script's encoding of byte arrays: on either transport, the JSON text a page's
// payload becomes holds each Uint8Array or ArrayBuffer as the array of its numbers, exactly as
// JSON.stringify writes such an array, whatever the array's size (small ones are joined, large
// ones written directly) and whatever the page changes of the built-ins after the scripts ran.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const vm = require('node:vm');

const KEY = 'k'.repeat(20);

function loadInvoke() {
  const names = {
    invoke_key: KEY, bridge_scheme: 'ipc', invoke_key_header: 'Shell-Invoke-Key',
    callback_header: 'Shell-Callback', error_header: 'Shell-Error',
    response_header: 'Shell-Response', json_type: 'application/json',
    bytes_type: 'application/octet-stream', invoke_key_field: '__SHELL_INVOKE_KEY__',
    internals: '__TEST_INTERNALS__', run_callback: 'runCallback',
  };
  const source = fs.readFileSync(process.argv[2], 'utf8').replace(/__TEMPLATE_(\w+)__/g, (_, key) => {
    assert.ok(key in names, `invoke.js asks for a value the test does not give: ${key}`);
    return JSON.stringify(names[key]);
  });
  const sent = { bodies: [], posted: [] };
  const context = vm.createContext({ TextDecoder, sent });
  vm.runInContext(
    `globalThis.window = globalThis;
     globalThis.Crypto = class Crypto {
       getRandomValues(array) { for (let i = 0; i < array.length; i++) array[i] = 0x1234abcd + i; return array; }
     };
     globalThis.crypto = new Crypto();
     globalThis.Headers = class Headers {
       get() { return null; } delete() {} forEach() {}
     };
     globalThis.Response = class Response {
       get headers() { return new Headers(); } json() {} text() {} arrayBuffer() {}
     };
     globalThis.console = { warn() {} };
     globalThis.transportFails = false;
     globalThis.fetch = (url, init) => {
       sent.bodies.push(init.body);
       return transportFails ? Promise.reject(new Error('blocked')) : new Promise(() => {});
     };
     globalThis.ipc = { postMessage: (text) => sent.posted.push(text) };
     globalThis.__TEST_INTERNALS__ = {};`,
    context);
  vm.runInContext(source, context);
  // The context's own built-ins, as the page's values are made of them.
  const realm = vm.runInContext('({ Uint8Array, ArrayBuffer })', context);
  return { context, realm, internals: context.__TEST_INTERNALS__, sent };
}

// Every byte value, in sizes on both sides of where the writing changes, in views that start
// inside their buffer.
function payloads(realm) {
  const bytes = (size, seed) => {
    const array = new realm.Uint8Array(size);
    for (let i = 0; i < size; i++) array[i] = (i * seed + (i >> 8)) & 255;
    return array;
  };
  const cases = [];
  for (const size of [0, 1, 9, 10, 99, 100, 255, 256, 511, 512, 513, 1000, 4096, 100003]) {
    cases.push(bytes(size, 7));
  }
  cases.push(bytes(3000, 13).buffer);
  cases.push(bytes(3000, 13).subarray(17, 2900));
  cases.push({ a: bytes(600, 3), b: [bytes(2, 5), 'x', bytes(700, 11).buffer], c: bytes(5, 1) });
  return cases;
}

// What the page would get from JSON.stringify with every byte array as an array of numbers.
function expected(payload, realm) {
  return JSON.stringify(payload, (_key, value) => {
    if (value instanceof realm.Uint8Array) return Array.from(value);
    if (value instanceof realm.ArrayBuffer) return Array.from(new realm.Uint8Array(value));
    return value;
  });
}

async function bytesBecomeTheirNumbersOnBothTransports() {
  const { context, realm, internals, sent } = loadInvoke();
  // The page changes the built-ins the encoding could use once the scripts have run.
  vm.runInContext(
    `const typed = Object.getPrototypeOf(Uint8Array.prototype);
     Object.defineProperty(typed, 'length', { get() { return 1; } });
     typed.join = () => 'joined';
     TextDecoder.prototype.decode = () => 'decoded';`,
    context);
  const cases = payloads(realm);
  for (const payload of cases) {
    // A JSON payload, as the scheme request's body: byte arrays inside a value.
    internals.postMessage({ cmd: 'echo', callback: 1, error: 2, payload: { payload } });
    assert.equal(sent.bodies.pop(), expected({ payload }, realm));
  }
  // Once the scheme has failed, posted messages, whose payload may be bytes itself.
  context.transportFails = true;
  internals.postMessage({ cmd: 'echo', callback: 1, error: 2, payload: {} });
  await new Promise((resolve) => setImmediate(resolve));
  sent.posted.length = 0;
  for (const payload of cases) {
    internals.postMessage({ cmd: 'echo', callback: 1, error: 2, payload });
    const message = JSON.parse(sent.posted.pop());
    assert.equal(JSON.stringify(message.payload), expected(payload, realm));
    assert.equal(message.__SHELL_INVOKE_KEY__, KEY);
  }
}

bytesBecomeTheirNumbersOnBothTransports().then(
  () => console.log('invoke byte encoding: ok'),
  (error) => { console.error(error); process.exit(1); });
