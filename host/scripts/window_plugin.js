// Drag regions: a press on an element marked data-shell-drag-region moves the window, a double
// click on one without moving the pointer toggles maximisation.
(function () {
  const attribute = 'data-shell-drag-region';
  const clickableTags = ['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY'];
  const clickableRoles = ['button', 'link', 'menuitem', 'tab', 'checkbox', 'radio', 'switch',
    'option'];

  function isClickable(element) {
    if (clickableTags.includes(element.tagName)) {
      return true;
    }
    const editable = element.getAttribute('contenteditable');
    if (editable !== null && editable !== 'false') {
      return true;
    }
    const tabindex = element.getAttribute('tabindex');
    if (tabindex !== null && tabindex !== '-1') {
      return true;
    }
    return clickableRoles.includes(element.getAttribute('role'));
  }

  function isDragRegion(event) {
    for (const entry of event.composedPath()) {
      if (!(entry instanceof HTMLElement)) {
        continue;
      }
      const value = entry.getAttribute(attribute);
      if (value === null) {
        if (isClickable(entry)) {
          return false;
        }
        continue;
      }
      if (value === 'false') {
        return false;
      }
      if (value === 'deep') {
        return true;
      }
      if (value === '' || value === 'true') {
        return entry === event.target;
      }
    }
    return false;
  }

  let pressX = 0;
  let pressY = 0;

  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2) ||
        !isDragRegion(event)) {
      return;
    }
    if (event.detail === 2) {
      pressX = event.clientX;
      pressY = event.clientY;
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    window[__TEMPLATE_internals__].invoke('plugin:window|' + 'start_dragging');
  });

  document.addEventListener('mouseup', (event) => {
    if (event.button === 0 && event.detail === 2 && event.clientX === pressX &&
        event.clientY === pressY && isDragRegion(event)) {
      window[__TEMPLATE_internals__].invoke('plugin:window|internal_toggle_maximize');
    }
  });
})();
