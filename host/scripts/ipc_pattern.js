// Every call goes straight to the transport, which is fixed by now.
(function () {
  const postMessage = window.__SHELL_INTERNALS__.postMessage;
  Object.defineProperty(window.__SHELL_INTERNALS__, 'ipc', {
    value: Object.freeze((message) => postMessage(message)),
  });
})();
