// window.ipc: the way to the host's script message handler, for the post-message transport.
Object.defineProperty(window, 'ipc', {
  value: Object.freeze({
    postMessage: (message) =>
      window.webkit.messageHandlers[__TEMPLATE_handler_name__].postMessage(message),
  }),
});
