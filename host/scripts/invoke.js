// The transport: POST to the bridge scheme, and for good once that fails, post-message. The
// invoke key stays in this closure; sub-frames, which never run it, cannot present it.
(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  let customProtocolIpcFailed = false;

  // A unique string per call: a byte array first stands in the JSON text as this tag and its
  // index, then the tag is swapped for the bytes' numbers. Byte arrays so cost no call of the
  // replacer per byte.
  function bytesTag() {
    const words = window.crypto.getRandomValues(new Uint32Array(4));
    return '__ipc_bytes_' + Array.from(words, (w) => w.toString(16).padStart(8, '0')).join('') + '_';
  }

  function processIpcMessage(message) {
    if (message instanceof ArrayBuffer || ArrayBuffer.isView(message) || Array.isArray(message)) {
      return { contentType: 'application/octet-stream', data: message };
    }
    const byteArrays = [];
    let tag = null;
    const data = JSON.stringify(message, (_key, value) => {
      // Most values met are numbers and strings: leave them before the instanceof tests.
      if (value === null || (typeof value !== 'object' && typeof value !== 'function')) {
        return value;
      }
      if (value instanceof Map) {
        return Object.fromEntries(value.entries());
      }
      if (value instanceof Uint8Array || value instanceof ArrayBuffer) {
        tag = tag || bytesTag();
        byteArrays.push(value instanceof Uint8Array ? value : new Uint8Array(value));
        return tag + (byteArrays.length - 1);
      }
      if (typeof value === 'object' && '__SHELL_TO_IPC_KEY__' in value) {
        return value['__SHELL_TO_IPC_KEY__']();
      }
      return value;
    });
    if (byteArrays.length === 0) {
      return { contentType: 'application/json', data };
    }
    // The tag holds only letters, digits and "_", so JSON.stringify wrote it as is, in quotes.
    const placed = new RegExp('"' + tag + '(\\d+)"', 'g');
    return {
      contentType: 'application/json',
      data: data.replace(placed, (_match, index) => '[' + byteArrays[index].join(',') + ']'),
    };
  }

  function readAnswer(response) {
    const ok = response.headers.get('Shell-Response') === 'ok';
    const type = (response.headers.get('content-type') || '').split(',')[0];
    const body =
      type === 'application/json'
        ? response.json()
        : type === 'text/plain'
          ? response.text()
          : response.arrayBuffer();
    return body.then((value) => [ok, value]);
  }

  function sendIpcMessage(message) {
    const { cmd, callback, error, payload, options } = message;
    if (!customProtocolIpcFailed) {
      const { contentType, data } = processIpcMessage(payload);
      const headers = new Headers((options && options.headers) || {});
      headers.set('Content-Type', contentType);
      headers.set('Shell-Callback', callback);
      headers.set('Shell-Error', error);
      headers.set('Shell-Invoke-Key', invokeKey);
      fetch('ipc://localhost/' + encodeURIComponent(cmd), { method: 'POST', body: data, headers })
        .then(readAnswer)
        .then(
          ([ok, value]) => window.__SHELL_INTERNALS__.runCallback(ok ? callback : error, value),
          (e) => {
            console.warn(
              'IPC custom protocol failed, Shell will now use the postMessage interface instead',
              e,
            );
            customProtocolIpcFailed = true;
            sendIpcMessage(message);
          },
        );
      return;
    }
    const { data } = processIpcMessage({
      cmd,
      callback,
      error,
      options: { ...options, customProtocolIpcBlocked: customProtocolIpcFailed },
      payload,
      __SHELL_INVOKE_KEY__: invokeKey,
    });
    window.ipc.postMessage(data);
  }

  Object.defineProperty(window.__SHELL_INTERNALS__, 'postMessage', { value: sendIpcMessage });
})();
