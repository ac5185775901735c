// The page's side of an emission: the host's delivery call reaches the listeners it names, in
// the order it names them, and one listener that throws neither stops the others nor escapes.
// core.js, event_dispatch.js and the listen template run as the page gets them, in a context of
// their own.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const scripts = process.argv[2];
const NAMES = {
  internals: '__TEST_INTERNALS__', run_callback: 'runCallback', run_callback_pair: 'runCallbackPair',
  deliver_event: 'deliverEvent', listeners_object: '__TEST_LISTENERS__', dispatch_function: '__TEST_DISPATCH__',
};

function fill(file, values = {}) {
  const all = { ...NAMES, ...values };
  return fs.readFileSync(path.join(scripts, file), 'utf8').replace(/__TEMPLATE_(\w+)__/g, (_, key) => {
    assert.ok(key in all, `${file} asks for a value the test does not give: ${key}`);
    return JSON.stringify(all[key]);
  });
}

function loadPage() {
  const context = vm.createContext({});
  const reported = [];
  const warnings = [];
  vm.runInContext(
    `globalThis.window = globalThis;
     globalThis.Crypto = class Crypto {
       getRandomValues(array) { for (let i = 0; i < array.length; i++) array[i] = 100 + i; return array; }
     };
     globalThis.crypto = new Crypto();`,
    context);
  context.console = { warn: (text) => warnings.push(String(text)) };
  context.reportError = (error) => reported.push(error);
  context.__TEST_INTERNALS__ = { ipc: () => {} };
  vm.runInContext(fill('core.js'), context);
  vm.runInContext(fill('event_dispatch.js'), context);
  const internals = context.__TEST_INTERNALS__;
  return {
    reported,
    warnings,
    // As the host does: the listen script with the listener's id and the callback that hears it.
    listen(event, eventId, handler) {
      const handlerId = internals.transformCallback(handler);
      vm.runInContext(fill('event_listen.js', {
        event, event_id: eventId, target: { kind: 'Any' }, handler: handlerId,
      }), context);
    },
    // The host's delivery script, written as the host writes it.
    deliver(event, payload, ids) {
      vm.runInContext(`window.${NAMES.internals}.${NAMES.deliver_event}(` +
                      JSON.stringify({ event, payload, ids }) + ')', context);
    },
  };
}

function listenersHearInTheHostsOrderWithTheirOwnIds() {
  const page = loadPage();
  const heard = [];
  const objects = new Set();
  for (const id of [4, 9, 2]) {
    page.listen('greet', id, (e) => { heard.push([id, e.id, e.event, e.payload.n]); objects.add(e); });
  }
  page.deliver('greet', { n: 1 }, [9, 2, 7, 4]);
  // 7 is not this document's: skipped. One event object for all of them.
  assert.deepEqual(heard, [[9, 9, 'greet', 1], [2, 2, 'greet', 1], [4, 4, 'greet', 1]]);
  assert.equal(objects.size, 1);
  // No listener of that name in this document: nothing runs, nothing fails.
  page.deliver('other', null, [4]);
  assert.deepEqual(page.reported, []);
  assert.deepEqual(page.warnings, []);
}

function aThrowingListenerIsReportedAndTheOthersStillHear() {
  const page = loadPage();
  const heard = [];
  const failure = new Error('listener failed');
  page.listen('oops', 1, (e) => heard.push('first ' + e.payload));
  page.listen('oops', 2, () => { throw failure; });
  page.listen('oops', 3, (e) => heard.push('third ' + e.payload));
  page.deliver('oops', 1, [1, 2, 3]);
  page.deliver('oops', 2, [1, 2, 3]);
  assert.deepEqual(heard, ['first 1', 'third 1', 'first 2', 'third 2']);
  assert.deepEqual(page.reported, [failure, failure]);
}

for (const test of [listenersHearInTheHostsOrderWithTheirOwnIds,
                    aThrowingListenerIsReportedAndTheOthersStillHear]) {
  test();
  console.log(`ok ${test.name}`);
}
