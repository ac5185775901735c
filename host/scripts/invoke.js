// The transport: POST to the bridge scheme, and for good once that fails, post-message. The
// invoke key stays in this closure. It leaves only through built-ins taken here, before any page
// script ran, inside objects without a prototype: nothing a page can replace or define (globals,
// prototype methods, getters on Object.prototype) ever sees it. Sub-frames never run this.
(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  const bridgeUrl = __TEMPLATE_bridge_scheme__ + '://localhost/';
  const invokeKeyHeader = __TEMPLATE_invoke_key_header__;
  const callbackHeader = __TEMPLATE_callback_header__;
  const errorHeader = __TEMPLATE_error_header__;
  const responseHeader = __TEMPLATE_response_header__;
  const jsonType = __TEMPLATE_json_type__;
  const bytesType = __TEMPLATE_bytes_type__;
  // Closes a posted message's JSON text.
  const keyField = JSON.stringify(__TEMPLATE_invoke_key_field__) + ':' +
    JSON.stringify(invokeKey) + '}';

  const apply = Reflect.apply;
  const fetch = window.fetch;
  const stringify = JSON.stringify;
  const encodeURIComponent = window.encodeURIComponent;
  const isArray = Array.isArray;
  const isView = ArrayBuffer.isView;
  const fromEntries = Object.fromEntries;
  const ArrayBufferType = ArrayBuffer;
  const MapType = Map;
  const Uint8ArrayType = Uint8Array;
  const Uint32ArrayType = Uint32Array;
  const HeadersType = Headers;
  const mapEntries = Map.prototype.entries;
  const promiseThen = Promise.prototype.then;
  const headersGet = Headers.prototype.get;
  const headersDelete = Headers.prototype.delete;
  const headersForEach = Headers.prototype.forEach;
  const responseHeaders = Object.getOwnPropertyDescriptor(Response.prototype, 'headers').get;
  const responseJson = Response.prototype.json;
  const responseText = Response.prototype.text;
  const responseArrayBuffer = Response.prototype.arrayBuffer;
  const typedArrayPrototype = Object.getPrototypeOf(Uint8Array.prototype);
  const bytesJoin = typedArrayPrototype.join;
  const bytesLength = Object.getOwnPropertyDescriptor(typedArrayPrototype, 'length').get;
  const textDecode = TextDecoder.prototype.decode;
  const asciiDecoder = new TextDecoder();
  const numberToString = Number.prototype.toString;
  const stringIndexOf = String.prototype.indexOf;
  const stringSlice = String.prototype.slice;
  const stringPadStart = String.prototype.padStart;
  const crypto = window.crypto;
  const getRandomValues = Crypto.prototype.getRandomValues;
  const console = window.console;
  const warn = console.warn;
  const postMessage = window.ipc.postMessage;
  const internals = window[__TEMPLATE_internals__];
  const runCallbackName = __TEMPLATE_run_callback__;
  let customProtocolIpcFailed = false;

  // A unique string per call: a byte array first stands in the JSON text as this tag and its
  // index, then the tag is swapped for the bytes' numbers. Byte arrays so cost no call of the
  // replacer per byte.
  function bytesTag() {
    const words = new Uint32ArrayType(4);
    apply(getRandomValues, crypto, [words]);
    let tag = '__ipc_bytes_';
    for (let i = 0; i < 4; i++) {
      tag += apply(stringPadStart, apply(numberToString, words[i], [16]), [8, '0']);
    }
    return tag + '_';
  }

  // The byte arrays met while one value is encoded, by index and with their count; made only
  // when there is one. Without a prototype, so that an index accessor a page defines on
  // Array.prototype or Object.prototype neither takes nor replaces them. A page's
  // __SHELL_TO_IPC_KEY__ method may encode another value meanwhile, so each encoding keeps the
  // outer one's and puts it back.
  let byteArrays = null;
  let tag = null;

  function replacer(_key, item) {
    // Most values met are numbers and strings: leave them before the instanceof tests.
    if (item === null || (typeof item !== 'object' && typeof item !== 'function')) {
      return item;
    }
    if (item instanceof MapType) {
      return fromEntries(apply(mapEntries, item, []));
    }
    if (item instanceof Uint8ArrayType || item instanceof ArrayBufferType) {
      if (byteArrays === null) {
        byteArrays = { __proto__: null, count: 0 };
        tag = bytesTag();
      }
      const index = byteArrays.count;
      byteArrays[index] = item instanceof Uint8ArrayType ? item : new Uint8ArrayType(item);
      byteArrays.count = index + 1;
      return tag + index;
    }
    if (typeof item === 'object' && '__SHELL_TO_IPC_KEY__' in item) {
      return item['__SHELL_TO_IPC_KEY__']();
    }
    return item;
  }

  // JSON text of a value, with maps as objects and byte arrays as arrays of numbers.
  function encodeJson(value) {
    const outerArrays = byteArrays;
    const outerTag = tag;
    byteArrays = null;
    let data;
    let found;
    let foundTag;
    try {
      data = stringify(value, replacer);
    } finally {
      found = byteArrays;
      foundTag = tag;
      byteArrays = outerArrays;
      tag = outerTag;
    }
    if (found === null || data === undefined) {
      return data;
    }
    return placeBytes(data, found, foundTag);
  }

  // From this many bytes on, the numbers are written as the text's own characters into one
  // buffer, which one decoding makes a string: the built-in join makes a string of each number
  // and takes several times as long for a large array.
  const bytesWrittenDirectly = 512;

  // The bytes' numbers, separated by commas, as join(',') writes them.
  function numbersOf(bytes) {
    const count = apply(bytesLength, bytes, []);
    if (count < bytesWrittenDirectly) {
      return apply(bytesJoin, bytes, [',']);
    }
    // At most three digits and a comma each.
    const buffer = new ArrayBufferType(count * 4);
    const text = new Uint8ArrayType(buffer);
    let at = 0;
    for (let i = 0; i < count; i++) {
      const value = bytes[i];
      if (value >= 100) {
        const hundreds = (value / 100) | 0;
        const tens = ((value - hundreds * 100) / 10) | 0;
        text[at] = 48 + hundreds;
        text[at + 1] = 48 + tens;
        text[at + 2] = 48 + value - hundreds * 100 - tens * 10;
        at += 3;
      } else if (value >= 10) {
        const tens = (value / 10) | 0;
        text[at] = 48 + tens;
        text[at + 1] = 48 + value - tens * 10;
        at += 2;
      } else {
        text[at] = 48 + value;
        at += 1;
      }
      text[at] = 44;
      at += 1;
    }
    // Without the last comma.
    return apply(textDecode, asciiDecoder, [new Uint8ArrayType(buffer, 0, at - 1)]);
  }

  function placeBytes(data, byteArrays, tag) {
    // The tag holds only letters, digits and "_", so JSON.stringify wrote it as is, in quotes:
    // "<tag><index>".
    const opening = '"' + tag;
    let placed = '';
    let from = 0;
    for (;;) {
      const at = apply(stringIndexOf, data, [opening, from]);
      if (at < 0) {
        return placed + apply(stringSlice, data, [from]);
      }
      const digits = at + opening.length;
      const close = apply(stringIndexOf, data, ['"', digits]);
      placed += apply(stringSlice, data, [from, at]) + '[' +
        numbersOf(byteArrays[+apply(stringSlice, data, [digits, close])]) + ']';
      from = close + 1;
    }
  }

  function isBytes(value) {
    return value instanceof ArrayBufferType || isView(value) || isArray(value);
  }

  // The request headers, in an object without a prototype: the caller's, then ours over any of
  // the same name whatever its case.
  function requestHeaders(given, contentType, callback, error) {
    if (!given) {
      return {
        __proto__: null,
        'Content-Type': contentType,
        [callbackHeader]: callback,
        [errorHeader]: error,
        [invokeKeyHeader]: invokeKey,
      };
    }
    const headers = { __proto__: null };
    const merged = new HeadersType(given);
    apply(headersDelete, merged, ['Content-Type']);
    apply(headersDelete, merged, [callbackHeader]);
    apply(headersDelete, merged, [errorHeader]);
    apply(headersDelete, merged, [invokeKeyHeader]);
    apply(headersForEach, merged, [(value, name) => { headers[name] = value; }]);
    headers['Content-Type'] = contentType;
    headers[callbackHeader] = callback;
    headers[errorHeader] = error;
    headers[invokeKeyHeader] = invokeKey;
    return headers;
  }

  // Request URLs of the commands called so far, up to a bound: most pages call a few commands
  // many times.
  const commandUrls = { __proto__: null };
  let commandUrlCount = 0;

  function commandUrl(cmd) {
    if (typeof cmd !== 'string') {
      return bridgeUrl + encodeURIComponent(cmd);
    }
    let url = commandUrls[cmd];
    if (url === undefined) {
      url = bridgeUrl + encodeURIComponent(cmd);
      if (commandUrlCount < 256) {
        commandUrls[cmd] = url;
        commandUrlCount += 1;
      }
    }
    return url;
  }

  function sendIpcMessage(message) {
    const { cmd, callback, error, payload, options } = message;
    if (customProtocolIpcFailed) {
      postIpcMessage(cmd, callback, error, payload, options);
      return;
    }
    const bytes = isBytes(payload);
    const contentType = bytes ? bytesType : jsonType;
    const data = bytes ? payload : encodeJson(payload);
    const fallBack = (e) => {
      apply(warn, console, [
        'IPC custom protocol failed, Shell will now use the postMessage interface instead', e]);
      customProtocolIpcFailed = true;
      postIpcMessage(cmd, callback, error, payload, options);
    };
    const answered = (response) => {
      const headers = apply(responseHeaders, response, []);
      const ok = apply(headersGet, headers, [responseHeader]) === 'ok';
      let type = apply(headersGet, headers, ['content-type']) || '';
      if (type !== jsonType) {
        const comma = apply(stringIndexOf, type, [',']);
        if (comma >= 0) {
          type = apply(stringSlice, type, [0, comma]);
        }
      }
      const read = type === jsonType ? responseJson : type === 'text/plain' ? responseText
        : responseArrayBuffer;
      apply(promiseThen, apply(read, response, []), [
        (value) => internals[runCallbackName](ok ? callback : error, value), fallBack]);
    };
    const init = {
      __proto__: null,
      method: 'POST',
      body: data,
      headers: requestHeaders(options && options.headers, contentType, callback, error),
    };
    apply(promiseThen, fetch(commandUrl(cmd), init), [answered, fallBack]);
  }

  // A field of a posted message and the comma after it; none for a value JSON leaves out.
  // Strings and callback ids, what the fields mostly hold, skip the replacer.
  function messageField(name, value) {
    let json;
    if (typeof value === 'string') {
      json = stringify(value);
    } else if (typeof value === 'number' && value >>> 0 === value) {
      json = '' + value;
    } else {
      json = encodeJson(value);
    }
    return json === undefined ? '' : '"' + name + '":' + json + ',';
  }

  // The fields in the order the page writes them, the key's last: the key goes into the text by
  // concatenation only.
  function postIpcMessage(cmd, callback, error, payload, options) {
    const sent = options === undefined || options === null
      ? '"options":{"customProtocolIpcBlocked":' + customProtocolIpcFailed + '},'
      : messageField('options', { ...options, customProtocolIpcBlocked: customProtocolIpcFailed });
    postMessage('{' + messageField('cmd', cmd) + messageField('callback', callback) +
      messageField('error', error) + sent + messageField('payload', payload) + keyField);
  }

  Object.defineProperty(internals, 'postMessage', { value: sendIpcMessage });
})();
