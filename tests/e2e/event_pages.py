"""Local pages that use page events and channels from inside the engine and report what they saw
to the loopback server (its port comes in the query, "?port=N")."""

import pages

COMMON = pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
function listen(event, target, handler) {
  return I.invoke('plugin:event|listen',
                  {event, target, handler: I.transformCallback(handler)});
}
"""


def page(script):
    return (f"<!doctype html><meta charset=utf-8><title>events</title>"
            f"<script>{COMMON}</script><script>{script}</script>")


# The page's own events, then listeners for the window's built-in events that report each one.
EVENTS = page("""
// Deliveries are scripts evaluated in order, so once a later emission has arrived every earlier
// one has too.
const syncWaiters = new Map();
let syncCount = 0;
function sync() {
  const token = ++syncCount;
  return new Promise((resolve) => {
    syncWaiters.set(token, resolve);
    I.invoke('plugin:event|emit', {event: 'sync', payload: token});
  });
}
const TARGETS = {
  Any: {kind: 'Any'}, AnyLabel: {kind: 'AnyLabel', label: 'main'}, App: {kind: 'App'},
  Window: {kind: 'Window', label: 'main'}, Webview: {kind: 'Webview', label: 'main'},
  WebviewWindow: {kind: 'WebviewWindow', label: 'main'},
};
(async () => {
  const r = {};
  await listen('sync', {kind: 'Any'}, (e) => {
    const resolve = syncWaiters.get(e.payload);
    syncWaiters.delete(e.payload);
    if (resolve) resolve();
  });

  // Two listeners of one name: each hears the emission with its own id.
  const seen = [];
  const first = await listen('greet', {kind: 'Any'}, (e) => seen.push({who: 'first', ...e}));
  const second = await listen('greet', {kind: 'Any'}, (e) => seen.push({who: 'second', ...e}));
  r.ids = [first, second];
  r.emit = await settle(I.invoke('plugin:event|emit', {event: 'greet', payload: {n: 1, s: 'é'}}));
  await sync();
  r.roundTrip = seen.splice(0);

  // After unlisten (and the page's own unregister) only the second listener is left.
  window.__SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener('greet', first);
  r.unlisten = await settle(I.invoke('plugin:event|unlisten', {event: 'greet', eventId: first}));
  await I.invoke('plugin:event|emit', {event: 'greet'});
  await sync();
  r.afterUnlisten = seen.splice(0);

  // A listener that throws is reported as an uncaught error; the listeners after it still hear
  // the event, in order, and so do later emissions.
  const uncaught = [];
  addEventListener('error', (e) => uncaught.push(e.error && e.error.message));
  const order = [];
  await listen('oops', {kind: 'Any'}, (e) => order.push('first ' + e.payload));
  await listen('oops', {kind: 'Any'}, () => { throw new Error('listener failed'); });
  await listen('oops', {kind: 'Any'}, (e) => order.push('third ' + e.payload));
  for (const n of [1, 2]) {
    await I.invoke('plugin:event|emit', {event: 'oops', payload: n});
  }
  await sync();
  r.throwing = {order, uncaught};

  r.names = {};
  for (const name of ['a b', 'a.b']) {
    r.names[name] = await settle(listen(name, {kind: 'Any'}, () => {}));
  }
  r.names.emit = await settle(I.invoke('plugin:event|emit', {event: 'a.b'}));
  r.korean = [];
  const koreanId = await listen('이벤트', {kind: 'Any'}, (e) => r.korean.push({...e}));
  await I.invoke('plugin:event|emit_to', {target: {kind: 'AnyLabel', label: 'main'},
                                            event: '이벤트', payload: '안녕'});
  await sync();
  r.koreanId = koreanId;
  r.badTarget = await settle(I.invoke('plugin:event|emit_to',
                                       {target: {label: 'main'}, event: 'x'}));

  // One listener of each target kind; which of them hears an emission to each target.
  let heard = [];
  for (const [name, target] of Object.entries(TARGETS)) {
    await listen('tgt', target, () => heard.push(name));
  }
  r.targets = {};
  const emissions = Object.assign({OtherWindow: {kind: 'Window', label: 'other'}}, TARGETS);
  for (const [name, target] of Object.entries(emissions)) {
    heard = [];
    await I.invoke('plugin:event|emit_to', {target, event: 'tgt', payload: null});
    await sync();
    r.targets[name] = heard.slice().sort();
  }
  report({kind: 'api', ...r});

  // The window's own events, reported as they come.
  const builtins = ['shell://resize', 'shell://move', 'shell://focus', 'shell://blur',
                    'shell://close-requested', 'shell://scale-change', 'shell://theme-changed',
                    'shell://drag-enter', 'shell://drag-over', 'shell://drag-drop',
                    'shell://drag-leave'];
  for (const name of builtins) {
    const target = name.startsWith('shell://drag') ? TARGETS.AnyLabel : TARGETS.Window;
    await listen(name, target, (e) => report({kind: 'event', who: 'window', ...e}));
  }
  // Window events are not for AnyLabel listeners.
  await listen('shell://resize', TARGETS.AnyLabel,
               (e) => report({kind: 'event', who: 'anylabel', ...e}));
  report({kind: 'ready', inner: [innerWidth, innerHeight]});
})().catch((error) => report({kind: 'failed', error: String(error)}));
""")


# Streams through the test host's "stream" command, one after the other (the runner counts the
# channel fetches between them in the call log).
CHANNELS = page("""
function describe(message, raw) {
  if (raw) {
    const bytes = new Uint8Array(message);
    return {isBuffer: message instanceof ArrayBuffer, size: bytes.length,
            values: Array.from(new Set(bytes))};
  }
  return {type: typeof message, size: JSON.stringify(message).length,
          letters: Array.from(new Set(message)).join('')};
}
function stream(count, size, raw) {
  return new Promise((resolve) => {
    const arrived = [];
    let end = null;
    let answer = null;
    const finish = () => {
      if (end !== null && answer !== null && arrived.length >= end.index) {
        resolve({arrived, end, answer});
      }
    };
    const id = I.transformCallback((message) => {
      if (message.end) {
        end = {index: message.index, keys: Object.keys(message).sort()};
      } else {
        arrived.push({index: message.index, ...describe(message.message, raw)});
      }
      finish();
    });
    settle(I.invoke('stream', {channel: '__CHANNEL__:' + id, count, size, raw}))
      .then((settled) => { answer = settled; finish(); });
  });
}
(async () => {
  const r = {};
  r.json8191 = await stream(2, 8191, false);
  r.json8192 = await stream(2, 8192, false);
  r.raw1023 = await stream(3, 1023, true);
  r.raw1024 = await stream(3, 1024, true);
  r.many = await stream(300, 16, false);
  // Marks the end of the streams in the call log.
  await settle(I.invoke('echo', 'streams done'));
  // Data ids count from 0 in each run, and this page is the only one to queue any.
  const used = '0';
  const fetchAgain = (headers) => settle(I.invoke('plugin:__SHELL_CHANNEL__|fetch', null,
                                                  {headers}));
  r.again = await fetchAgain({'Shell-Channel-Id': used});
  r.noHeader = await fetchAgain({});
  r.badChannel = await settle(I.invoke('stream', {channel: '__CHANNEL__:-5', count: 1, size: 2,
                                                  raw: false}));
  report({kind: 'channels', ...r});
})().catch((error) => report({kind: 'failed', error: String(error)}));
""")
