window.print = () => window.__SHELL_INTERNALS__.invoke('plugin:webview|print');
