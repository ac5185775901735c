"""Small test pages. Each reports one JSON value to the stand-in service it was served from."""

REPORT = """
<script>
function report(value) {
  return fetch('/report', {method: 'POST', body: JSON.stringify(value)});
}
</script>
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
