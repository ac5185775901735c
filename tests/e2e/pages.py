"""Small test pages. Each reports one JSON value to the stand-in service it was served from."""

REPORT = """
<script>
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
</script>
"""


# For pages that the loopback server does not serve (local pages): they learn its port from their
# query ("?port=N"); the pages it serves fall back to their own port.
LOOPBACK_REPORT = """
const reportPort = new URLSearchParams(location.search).get('port') || location.port;
function report(value) {
  return fetch(`http://127.0.0.1:${reportPort}/report`,
               {method: 'POST', body: JSON.stringify(value)}).catch(() => {});
}
async function settle(promise) {
  try { return {ok: await promise}; } catch (error) { return {error}; }
}
"""

# For local pages that run the steps a test publishes as the scripts /step/N.js on the loopback
# server (a script element needs no cross-origin permission): each step is a call
# step(async () => ...), and the page reports its value as {step: value}. The page defines
# stepNumber() and advance(), which keep the count where its reloads leave it.
STEP_RUNNER = """
function load() {
  const script = document.createElement('script');
  script.src = `http://127.0.0.1:${reportPort}/step/${stepNumber()}.js`;
  script.onload = () => script.remove();
  script.onerror = () => { script.remove(); setTimeout(load, 50); };
  document.head.appendChild(script);
}
window.step = async (body) => {
  advance();
  let value;
  try {
    value = await body();
  } catch (error) {
    value = {thrown: String(error)};
  }
  await report({step: value});
  load();
};
load();
"""


def page(script):
    return f"<!doctype html><meta charset=utf-8><title>probe</title>{REPORT}<script>{script}</script>"


WINDOW_FACTS = page("""
document.addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML = '<h1 style="font: 28px sans-serif; color: #3b6cf6">Kelto test page</h1>';
});
addEventListener('load', () => report({
  width: innerWidth, height: innerHeight, userAgent: navigator.userAgent}));
""")

SET_STORAGE = page("""
document.cookie = 'kelto_session=abc123; max-age=86400; path=/';
localStorage.setItem('kelto_key', 'stored value');
report({cookie: document.cookie, stored: localStorage.getItem('kelto_key')});
""")

READ_STORAGE = page("""
report({cookie: document.cookie, stored: localStorage.getItem('kelto_key')});
""")

# Fetches each case from the local scheme and reports what the page can see of the answers.
LOCAL_SCHEME_PROBE = page("""
const cases = [
  ['shell://localhost', 'GET', {}],
  ['shell://localhost/', 'GET', {}],
  ['shell://localhost/index.html?x=1#top', 'GET', {}],
  ['shell://localhost/about', 'GET', {}],
  ['shell://localhost/picture.svg', 'GET', {}],
  ['shell://localhost/style.css', 'GET', {}],
  ['shell://localhost/a%20b', 'GET', {}],
  ['shell://other/x', 'GET', {}],
  ['shell://localhost/form', 'POST', {}],
  ['shell://localhost/', 'HEAD', {}],
  ['shell://localhost/', 'GET', {'Range': 'bytes=0-9'}],
  ['shell://localhost/extra/page', 'GET', {}],
  // File-system errors and a NUL in the key: the embedded page answers.
  ['shell://localhost/' + 'n'.repeat(300), 'GET', {}],
  ['shell://localhost/' + 'm'.repeat(1 << 20), 'GET', {}],
  ['shell://localhost/loop', 'GET', {}],
  ['shell://localhost/outside', 'GET', {}],
  ['shell://localhost/a%20b%00.txt', 'GET', {}],
];
(async () => {
  const results = [];
  for (const [url, method, headers] of cases) {
    try {
      const init = {method, headers};
      if (method === 'POST') init.body = 'payload';
      const response = await fetch(url, init);
      const body = await response.text();
      results.push({url, method, status: response.status,
        contentType: response.headers.get('content-type'),
        length: body.length, start: body.slice(0, 40)});
    } catch (error) {
      results.push({url, method, error: String(error)});
    }
  }
  await report(results);
  // The same server under another origin: the answers name the web view's first origin only.
  location.href = location.href.replace('127.0.0.1', 'localhost').replace('probe', 'other');
})();
""")

OTHER_ORIGIN_PROBE = page("""
fetch('shell://localhost/').then(
  response => report({status: response.status}),
  error => report({error: String(error)}));
""")

# Two text fields; the second cancels Control+Z itself. F2 reports both values, F3 moves the
# focus to the second field.
EDITING = page("""
addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML =
    '<textarea id=plain rows=3 cols=30></textarea><br><textarea id=guarded rows=3 cols=30></textarea>';
  const plain = document.getElementById('plain');
  const guarded = document.getElementById('guarded');
  guarded.addEventListener('keydown', event => {
    if (event.ctrlKey && event.key.toLowerCase() === 'z') event.preventDefault();
  });
  addEventListener('keydown', event => {
    if (event.key === 'F2') {
      event.preventDefault();
      report({event: 'values', plain: plain.value, guarded: guarded.value});
    } else if (event.key === 'F3') {
      event.preventDefault();
      guarded.focus();
    }
  });
  plain.focus();
  report({event: 'ready', width: innerWidth, height: innerHeight});
});
""")

# Tries what the web view must refuse, then reports: no second window, silent dialogs, no
# downloads (a same-origin download link, an attachment and a type the engine cannot show).
REFUSALS = page("""
addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML = '<div id=pad style="position:fixed;inset:0;background:#fee"></div>';
});
let tried = false;
addEventListener('click', async () => {
  // The links clicked below bubble up here too.
  if (tried) return;
  tried = true;
  const opened = window.open('/blank.html');
  const link = document.createElement('a');
  link.href = '/blank.html'; link.target = '_blank'; document.body.append(link); link.click();
  const alerted = alert('hello');
  const confirmed = confirm('sure?');
  const prompted = prompt('name?', 'default');
  for (const [href, download] of [['/file.bin', true], ['/attachment', false], ['/binary', false]]) {
    const a = document.createElement('a');
    a.href = href;
    if (download) a.download = 'kelto-download.bin';
    document.body.append(a);
    a.click();
    await new Promise(resolve => setTimeout(resolve, 300));
  }
  await new Promise(resolve => setTimeout(resolve, 700));
  report({opened: opened === null ? 'null' : typeof opened, alerted: String(alerted),
          confirmed, prompted, still: location.pathname});
});
addEventListener('load', () => report({ready: true}));
""")

# Follows a link to another origin when told to (F2).
CROSS_ORIGIN_START = page("""
addEventListener('keydown', event => {
  if (event.key === 'F2') location.href = document.body.dataset.next;
});
addEventListener('load', () => report({page: 'start'}));
""")

ARRIVED = page("""
addEventListener('load', () => report({page: 'arrived', origin: location.origin}));
""")

# First page of a short history: goes on to the second page on its first visit only.
HISTORY_FIRST = page("""
addEventListener('pageshow', async () => {
  await report({page: 'first'});
  if (!sessionStorage.getItem('visited')) {
    sessionStorage.setItem('visited', '1');
    location.href = '/second.html';
  }
});
""")

# Reports the side-button events it sees; a mouseup with Shift held is cancelled.
HISTORY_SECOND = page("""
addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML = '<div id=pad style="position:fixed;inset:0;background:#eef"></div>';
});
for (const type of ['mousedown', 'mouseup']) {
  addEventListener(type, event => {
    if (type === 'mouseup' && event.shiftKey) event.preventDefault();
    // Kept alive: an uncancelled mouseup leaves the page at once.
    fetch('/report', {method: 'POST', keepalive: true, body: JSON.stringify({page: 'second', type, button: event.button, buttons: event.buttons,
            detail: event.detail, x: event.x, y: event.y, clientX: event.clientX,
            clientY: event.clientY, pageX: event.pageX, layerY: event.layerY,
            screenX: event.screenX - window.screenX, shiftKey: event.shiftKey,
            ctrlKey: event.ctrlKey, bubbles: event.bubbles, cancelable: event.cancelable,
            composed: event.composed, target: event.target.id, trusted: event.isTrusted})});
  });
}
addEventListener('keydown', event => {
  if (event.key === 'F2') report({page: 'second', type: 'probe'});
});
addEventListener('pageshow', () => report({page: 'second', type: 'load'}));
""")

LOAD_REPORT = page("""
addEventListener('load', () => report({page: 'loaded', at: Date.now()}));
""")

# A file input; reports where it is, and what it holds on F2.
FILE_INPUT = page("""
addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML = '<input id=f type=file multiple style="position:fixed;left:40px;top:40px;width:200px;height:40px">';
});
addEventListener('keydown', event => {
  if (event.key === 'F2') report({files: document.getElementById('f').files.length});
});
addEventListener('load', () => report({ready: true}));
""")

# Reports any drag event of its own.
DRAG_TARGET = page("""
addEventListener('DOMContentLoaded', () => {
  document.body.innerHTML = '<div style="position:fixed;inset:0;background:#efe">drop here</div>';
});
for (const type of ['dragenter', 'dragover', 'drop']) {
  document.addEventListener(type, event => { event.preventDefault(); report({pageEvent: type}); });
}
addEventListener('load', () => report({ready: true}));
""")

# Reports each mousedown it receives.
CLICKS = page("""
addEventListener('mousedown', event => report({mousedown: event.button}));
addEventListener('load', () => report({ready: true}));
""")
