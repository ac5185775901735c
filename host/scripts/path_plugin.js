Object.defineProperty(window.__SHELL_INTERNALS__.plugins, 'path', {
  value: { sep: __TEMPLATE_path_separator__, delimiter: __TEMPLATE_path_delimiter__ },
});
