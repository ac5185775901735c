// Callbacks by random id, and invoke: a call whose answer settles a Promise.
// Built-ins are taken once, before any page script can replace them.
(function () {
  const internals = window[__TEMPLATE_internals__];
  const ipc = internals.ipc;
  const apply = Reflect.apply;
  const PromiseType = Promise;
  const Uint32ArrayType = Uint32Array;
  const crypto = window.crypto;
  const getRandomValues = Crypto.prototype.getRandomValues;
  const console = window.console;
  const warn = console.warn;
  // The registry's own methods are pinned on it, where a page cannot replace them, and called as
  // plain methods, which costs less than going through Reflect.apply on every call.
  const callbacks = new Map();
  for (const name of ['get', 'set', 'delete', 'has']) {
    Object.defineProperty(callbacks, name, { value: Map.prototype[name] });
  }

  // Random values are drawn a batch at a time; each id is still one fresh random value.
  const randomPool = new Uint32ArrayType(64);
  let randomNext = randomPool.length;

  function randomId() {
    if (randomNext === randomPool.length) {
      apply(getRandomValues, crypto, [randomPool]);
      randomNext = 0;
    }
    const id = randomPool[randomNext];
    randomNext += 1;
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  // A fresh id is one no live callback holds: with thousands of calls in flight a repeat of a
  // 32-bit draw is likely enough to answer a call to another's callback.
  function freshId() {
    let id = randomId();
    while (callbacks.has(id)) {
      id = randomId();
    }
    return id;
  }

  function transformCallback(callback, once = false) {
    const id = freshId();
    callbacks.set(id, (data) => {
      if (once) {
        callbacks.delete(id);
      }
      return callback && callback(data);
    });
    return id;
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (callback) {
      callback(data);
    } else {
      apply(warn, console, [
        `[SHELL] Couldn't find callback id ${id}. This might happen when the app is reloaded while the host is running an asynchronous operation.`,
      ]);
    }
  }

  // The host's answers with JSON text: [id, value] in one argument, so that each answer is a
  // script the engine reads as data instead of one it compiles. Read from an array literal's own
  // elements, which nothing a page defines can intercept.
  function runCallbackPair(pair) {
    runCallback(pair[0], pair[1]);
  }

  function convertFileSrc(filePath, protocol = 'asset') {
    return protocol + '://localhost/' + encodeURIComponent(filePath);
  }

  // Two one-shot callbacks: whichever runs first settles the Promise and removes both. The error's
  // id is drawn once the success callback holds its own, so the two always differ.
  function invoke(cmd, payload = {}, options) {
    return new PromiseType((resolve, reject) => {
      const callback = freshId();
      let error;
      callbacks.set(callback, (value) => {
        callbacks.delete(callback);
        callbacks.delete(error);
        resolve(value);
      });
      error = freshId();
      callbacks.set(error, (value) => {
        callbacks.delete(callback);
        callbacks.delete(error);
        reject(value);
      });
      ipc({ cmd, callback, error, payload, options });
    });
  }

  const functions = {
    transformCallback,
    unregisterCallback,
    [__TEMPLATE_run_callback__]: runCallback,
    [__TEMPLATE_run_callback_pair__]: runCallbackPair,
    callbacks,
    convertFileSrc,
    invoke,
  };
  for (const [name, value] of Object.entries(functions)) {
    Object.defineProperty(internals, name, { value });
  }
})();
