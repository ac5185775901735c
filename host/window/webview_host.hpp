#pragma once
// The host's side of one web view: its custom schemes, the scripts waiting for the first
// committed page, and the page's messages.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scheme_request.hpp"
#include "platform/web_view.hpp"

namespace kelto::host {

class WebViewHost final : public platform::WebViewObserver {
  public:
    using SchemeHandler = std::function<void(std::shared_ptr<platform::SchemeRequest>)>;
    using MessageHandler = std::function<void(std::string_view text, std::string frame_url)>;

    WebViewHost(std::string label, std::string origin);

    const std::string& label() const { return label_; }
    // Fixed from the initial address when the web view is made.
    const std::string& origin() const { return origin_; }

    void add_scheme(std::string scheme, SchemeHandler handler);
    std::vector<std::string> schemes() const;
    void set_message_handler(MessageHandler handler) { message_handler_ = std::move(handler); }
    // Main thread: told of every new document of the main frame, before the scripts waiting for
    // the first one run. What the host kept for the old document's callbacks goes here.
    void set_document_handler(std::function<void()> handler) {
        document_handler_ = std::move(handler);
    }

    void attach(platform::WebView& view) { view_ = &view; }
    void detach() { view_ = nullptr; }

    // Main thread. Before the first navigation has committed, scripts wait and then run in order
    // at that commit, and `on_done` is dropped unrun; afterwards they run at once and `on_done`
    // (when given) learns on the main thread whether the script succeeded.
    void evaluate_script(std::string script, platform::ScriptResultCallback on_done = {});

    void on_scheme_request(std::string_view scheme,
                           std::shared_ptr<platform::SchemeRequest> request) override;
    void on_load_committed() override;
    void on_script_message(std::string_view text, std::string frame_url) override;

  private:
    std::string label_;
    std::string origin_;
    std::map<std::string, SchemeHandler, std::less<>> scheme_handlers_;
    // Names in the order they were added: the order they are registered with the engine.
    std::vector<std::string> scheme_order_;
    MessageHandler message_handler_;
    std::function<void()> document_handler_;
    platform::WebView* view_ = nullptr;

    std::mutex pending_mutex_;
    bool committed_ = false;
    std::vector<std::string> pending_scripts_;
};

}  // namespace kelto::host
