// The page's callback ids: every id a live callback holds is drawn again, so no answer reaches
// another call's callback. The random source is scripted to repeat itself, which the browser's
// does rarely but does, and core.js runs as the page gets it, in a context of its own.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const vm = require('node:vm');

function loadCore(randomStream) {
  const names = {
    internals: '__TEST_INTERNALS__', run_callback: 'runCallback', run_callback_pair: 'runCallbackPair',
  };
  const source = fs.readFileSync(process.argv[2], 'utf8').replace(/__TEMPLATE_(\w+)__/g, (_, key) => {
    assert.ok(key in names, `core.js asks for a value the test does not give: ${key}`);
    return JSON.stringify(names[key]);
  });
  const sent = [];
  const warnings = [];
  const context = vm.createContext({});
  context.nextRandom = () => {
    assert.ok(randomStream.length > 0, 'the scripted random source ran out');
    return randomStream.shift();
  };
  vm.runInContext(
    `globalThis.window = globalThis;
     globalThis.Crypto = class Crypto {
       getRandomValues(array) { for (let i = 0; i < array.length; i++) array[i] = nextRandom(); return array; }
     };
     globalThis.crypto = new Crypto();`,
    context);
  context.console = { warn: (text) => warnings.push(String(text)) };
  context.__TEST_INTERNALS__ = { ipc: (message) => sent.push(message) };
  vm.runInContext(source, context);
  return { internals: context.__TEST_INTERNALS__, sent, warnings };
}

// The page draws 64 values at a time; the stream repeats what live callbacks hold.
function stream(...head) {
  const values = [...head];
  for (let next = 1000; values.length < 256; next++) values.push(next);
  return values;
}

async function invokeIdsDifferFromLiveOnes() {
  const { internals, sent, warnings } = loadCore(stream(5, 5, 6, 5, 6, 7, 6, 8, 5, 9));
  const first = internals.invoke('first');
  const second = internals.invoke('second');
  const listener = internals.transformCallback(() => 'heard');
  assert.deepEqual(sent.map((m) => [m.cmd, m.callback, m.error]),
                   [['first', 5, 6], ['second', 7, 8]]);
  assert.equal(listener, 9);

  internals.runCallback(7, 'second answer');
  internals.runCallback(6, 'first failed');
  assert.equal(await second, 'second answer');
  await assert.rejects(first, (value) => value === 'first failed');
  assert.deepEqual(warnings, []);
  // Settled calls gave their ids back; the listener keeps its own.
  assert.equal(internals.callbacks.has(5), false);
  assert.equal(internals.callbacks.has(8), false);
  assert.equal(internals.callbacks.get(9)(), 'heard');
}

async function freedIdsAreDrawnAgain() {
  const { internals, sent } = loadCore(stream(5, 6, 5, 6));
  const first = internals.invoke('first');
  internals.runCallback(5, 'done');
  assert.equal(await first, 'done');
  internals.invoke('again');
  assert.deepEqual(sent.map((m) => [m.callback, m.error]), [[5, 6], [5, 6]]);
}

async function transformCallbackSkipsHeldIds() {
  const { internals } = loadCore(stream(3, 3, 3, 4, 3, 4, 5));
  const once = internals.transformCallback((data) => data + 1, true);
  const kept = internals.transformCallback(() => 'kept');
  const third = internals.transformCallback();
  assert.deepEqual([once, kept, third], [3, 4, 5]);
  assert.equal(internals.callbacks.get(once)(1), 2);
  assert.equal(internals.callbacks.has(once), false);
  assert.equal(internals.callbacks.get(kept)(), 'kept');
}

// The host's answers with JSON text come as [id, value] in one argument: the same run, and the
// same warning for an id nobody holds.
async function aPairRunsTheCallbackOfItsId() {
  const { internals, warnings } = loadCore(stream(5, 6, 7, 8));
  const first = internals.invoke('first');
  const second = internals.invoke('second');
  internals.runCallbackPair([6, 'first failed']);
  internals.runCallbackPair([7, { answer: [1, 2] }]);
  await assert.rejects(first, (value) => value === 'first failed');
  assert.deepEqual(await second, { answer: [1, 2] });
  assert.deepEqual(warnings, []);
  internals.runCallbackPair([7, 'late']);
  assert.equal(warnings.length, 1);
  assert.match(warnings[0], /Couldn't find callback id 7\./);
  assert.equal(internals.callbacks.size, 0);
}

(async () => {
  for (const test of [invokeIdsDifferFromLiveOnes, freedIdsAreDrawnAgain, transformCallbackSkipsHeldIds,
                      aPairRunsTheCallbackOfItsId]) {
    await test();
    console.log(`ok ${test.name}`);
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
