// The labels of the window and web view this document is shown in.
Object.defineProperty(window[__TEMPLATE_internals__], 'metadata', {
  value: {
    currentWindow: { label: __TEMPLATE_window_label__ },
    currentWebview: { label: __TEMPLATE_webview_label__ },
  },
});
