// Delivers one host event to the listeners of this document that the host named by id.
(function () {
  const runCallback = window[__TEMPLATE_internals__][__TEMPLATE_run_callback__];
  Object.defineProperty(window, __TEMPLATE_dispatch_function__, {
    value: (eventData, ids) => {
      const registry = window[__TEMPLATE_listeners_object__];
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
