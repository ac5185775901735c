// The bridge pattern in use, frozen all the way down.
(function () {
  function deepFreeze(object) {
    for (const key of Reflect.ownKeys(object)) {
      const value = object[key];
      if (typeof value === 'object' && value !== null) {
        deepFreeze(value);
      }
    }
    return Object.freeze(object);
  }
  Object.defineProperty(window[__TEMPLATE_internals__], '__SHELL_PATTERN__', {
    value: deepFreeze(__TEMPLATE_pattern__),
  });
})();
