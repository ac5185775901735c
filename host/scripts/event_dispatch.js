// Delivers one host event to the listeners of this document that the host named by id.
(function () {
  const runCallback = window.__SHELL_INTERNALS__.runCallback;
  Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
    value: (eventData, ids) => {
      const registry = window['__internal_unstable_listeners_object_id__'];
      const listeners = registry && registry[eventData.event];
      if (!listeners) {
        return;
      }
      for (let i = 0; i < ids.length; i++) {
        const id = ids[i];
        const listener = listeners[id];
        if (listener) {
          eventData.id = id;
          runCallback(listener.handlerId, eventData);
        }
      }
    },
  });
})();
