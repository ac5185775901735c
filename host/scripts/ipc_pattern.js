// Every call goes straight to the transport, which is fixed by now.
(function () {
  const postMessage = window[__TEMPLATE_internals__].postMessage;
  Object.defineProperty(window[__TEMPLATE_internals__], 'ipc', {
    value: Object.freeze((message) => postMessage(message)),
  });
})();
