"""Pages for the menu command tests. The local page runs the steps that the runner publishes
(pages.STEP_RUNNER). Menu clicks that reach a handler channel are reported as {"click": ...}. The
step counter lives in session storage, so the page carries on after a reload."""

import pages

MENU_PAGE = """<!doctype html><meta charset=utf-8><title>menus</title>
<body style="margin:0;background:#ffffff">
<script>""" + pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
async function call(command, args) {
  try {
    return {ok: await I.invoke(command, args)};
  } catch (error) {
    return {error};
  }
}
// A channel that reports every message it carries, named for the test.
function handler(name) {
  const id = I.transformCallback((message) => {
    report({click: name, message: message.message, index: message.index});
  });
  return '__CHANNEL__:' + id;
}
function stepNumber() {
  return Number(sessionStorage.getItem('step') || '0');
}
function advance() {
  sessionStorage.setItem('step', String(stepNumber() + 1));
}
""" + pages.STEP_RUNNER + """
</script>
"""

# The service's own page: remote, so the access list refuses it every menu command.
REMOTE_PAGE = """<!doctype html><meta charset=utf-8><title>remote</title>
<script>
(async () => {
  const I = window.__SHELL_INTERNALS__;
  const refusals = [];
  for (const [command, args] of [['plugin:menu|new', {kind: 'Menu'}],
                                 ['plugin:menu|set_as_app_menu', {rid: 1}],
                                 ['plugin:menu|popup', {rid: 1, kind: 'Menu'}]]) {
    try {
      await I.invoke(command, args);
      refusals.push('answered');
    } catch (error) {
      refusals.push(error);
    }
  }
  await fetch('/report', {method: 'POST', body: JSON.stringify({remote: refusals})});
})();
</script>
"""

# A local page whose right-click pops up a page-made menu at the event's own point, as a page's
# context menu does. Once the menu is made it reports {ready: the viewport's height}, then each
# popup's answer with the point it was given.
CONTEXT_MENU_PAGE = """<!doctype html><meta charset=utf-8><title>context menu</title>
<body style="margin:0;background:#3b6cf6">
<script>""" + pages.LOOPBACK_REPORT + """
const I = window.__SHELL_INTERNALS__;
const made = I.invoke('plugin:menu|new', {kind: 'Menu', options: {items: [
  {id: 'one', text: 'One'}, {id: 'two', text: 'Two'}]}});
made.then(() => report({ready: innerHeight}));
addEventListener('contextmenu', async (event) => {
  event.preventDefault();
  const at = {Logical: {x: event.clientX, y: event.clientY}};
  const answer = await settle(made.then((menu) => I.invoke('plugin:menu|popup',
                                                            {rid: menu[0], kind: 'Menu', at})));
  report({popup: answer, x: event.clientX, y: event.clientY});
});
</script>
"""
