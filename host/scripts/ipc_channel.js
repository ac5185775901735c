// window.ipc: the way to the host's message handler, for the post-message transport. A text goes
// out as the detail of an event at this document, which only the host's listener in this frame
// hears; everything used is taken now, before any page script can replace it.
(function () {
  const apply = Reflect.apply;
  const dispatchEvent = EventTarget.prototype.dispatchEvent;
  const PostEvent = CustomEvent;
  const target = document;
  const type = __TEMPLATE_handler_name__;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: (message) => {
        apply(dispatchEvent, target, [new PostEvent(type, { __proto__: null, detail: message })]);
      },
    }),
  });
})();
