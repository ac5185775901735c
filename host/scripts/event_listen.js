// Evaluated by the host for each listen: records listener `event_id` of `event` in the page's
// registry, with the callback that hears it. The registry and each event's object are made the
// first time, neither writable nor enumerable nor configurable.
(function () {
  const name = __TEMPLATE_listeners_object__;
  if (window[name] === undefined) {
    Object.defineProperty(window, name, { value: Object.create(null) });
  }
  const registry = window[name];
  const event = __TEMPLATE_event__;
  if (registry[event] === undefined) {
    Object.defineProperty(registry, event, { value: Object.create(null) });
  }
  Object.defineProperty(registry[event], __TEMPLATE_event_id__, {
    value: { target: __TEMPLATE_target__, handlerId: __TEMPLATE_handler__ },
    configurable: true,
  });
})()
