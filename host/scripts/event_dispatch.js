// Delivers one host event to the listeners of this document that the host named by id. A
// listener that throws is reported as an uncaught error would be, and the others still hear the
// event.
(function () {
  const internals = window[__TEMPLATE_internals__];
  const runCallback = internals[__TEMPLATE_run_callback__];
  const reportError = window.reportError;
  const dispatch = (eventData, ids) => {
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
        try {
          runCallback(listener.handlerId, eventData);
        } catch (error) {
          reportError(error);
        }
      }
    }
  };
  Object.defineProperty(window, __TEMPLATE_dispatch_function__, { value: dispatch });
  // The host's delivery script is one call of this with one JSON argument, a shape the engine
  // runs as data, without compiling a script for each emission's text.
  Object.defineProperty(internals, __TEMPLATE_deliver_event__, {
    value: (emission) =>
      dispatch({ event: emission.event, payload: emission.payload }, emission.ids),
  });
})();
