// Control with -, = or + and 0, and Control with the mouse wheel, zoom the page.
(function () {
  const MIN_ZOOM_LEVEL = 0.2;
  const MAX_ZOOM_LEVEL = 10;
  const STEP = 0.2;
  let level = 1;

  function apply(next) {
    level = Math.min(Math.max(next, MIN_ZOOM_LEVEL), MAX_ZOOM_LEVEL);
    window[__TEMPLATE_internals__].invoke('plugin:webview|set_webview_zoom', { value: level });
  }

  window.addEventListener('keydown', (event) => {
    if (!event.ctrlKey) {
      return;
    }
    if (event.key === '-') {
      apply(level - STEP);
    } else if (event.key === '=' || event.key === '+') {
      apply(level + STEP);
    } else if (event.key === '0') {
      apply(1);
    }
  });

  window.addEventListener(
    'mousewheel',
    (event) => {
      if (!event.ctrlKey) {
        return;
      }
      event.preventDefault();
      apply(event.deltaY < 0 ? level + STEP : level - STEP);
    },
    { passive: false },
  );
})();
