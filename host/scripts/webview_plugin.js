window.print = () => window[__TEMPLATE_internals__].invoke('plugin:webview|print');
