// Forgets the page side of a listener; the host side goes with the unlisten command.
Object.defineProperty(window, '__SHELL_EVENT_PLUGIN_INTERNALS__', {
  value: {
    unregisterListener: (event, eventId) => {
      const registry = window[__TEMPLATE_listeners_object__];
      const listeners = registry && registry[event];
      if (!listeners) {
        return;
      }
      const listener = listeners[eventId];
      if (listener) {
        window[__TEMPLATE_internals__].unregisterCallback(listener.handlerId);
      }
    },
  },
});
