// The globals every other page script builds on.
Object.defineProperty(window, 'isShell', { value: true });
if (!(__TEMPLATE_internals__ in window)) {
  Object.defineProperty(window, __TEMPLATE_internals__, { value: { plugins: {} } });
}
