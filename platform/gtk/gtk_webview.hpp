#pragma once
#include <webkit2/webkit2.h>

#include <string>

#include "platform/gtk/main_thread_ref.hpp"
#include "platform/web_view.hpp"

namespace kelto::platform::gtk {

class WebContexts;

class GtkWebView final : public WebView {
  public:
    GtkWebView(const WebViewSpec& spec, WebContexts& contexts, WebViewObserver& observer);
    ~GtkWebView() override;
    GtkWebView(const GtkWebView&) = delete;
    GtkWebView& operator=(const GtkWebView&) = delete;

    // The host's web view behind an engine web view, if it is one of ours and still alive.
    static GtkWebView* from_engine(WebKitWebView* view);

    GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
    WebViewObserver& observer() { return observer_; }
    // The address of the main frame's current document (not of a load still in progress).
    const std::string& committed_url() const { return committed_url_; }
    void set_committed_url(std::string url) { committed_url_ = std::move(url); }

    // Ends the page's web process, which serves this view alone, before the view goes. The
    // application often ends right after, and so does the engine's network process: a web
    // process that outlived that one would report each load its page still had going, or
    // started, as an internal engine error on standard error.
    void end_web_process();

    void evaluate_script(std::string_view script, ScriptResultCallback on_done) override;
    void load_url(std::string_view url) override;
    std::string url() const override;

  private:
    MainThreadRef<WebKitWebView> view_;
    WebViewObserver& observer_;
    std::string committed_url_;
};

}  // namespace kelto::platform::gtk
