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

#include "host/scheme/scheme_endpoint.hpp"
#include "platform/scheme_request.hpp"
#include "platform/web_view.hpp"

namespace kelto::host {

// What takes the messages a web view's pages post to the host.
class MessageEndpoint {
  public:
    virtual ~MessageEndpoint() = default;
    // Main thread. `text` is valid during the call only; `frame_url` is the address of the
    // document that posted it.
    virtual void take_posted_message(std::string_view webview_label, std::string_view text,
                                     const std::string& frame_url) = 0;
};

// Hands what the engine reports of one web view to the endpoint that answers it.
class WebViewHost final : public platform::WebViewObserver {
  public:
    WebViewHost(std::string label, std::string origin);

    const std::string& label() const { return label_; }
    // Fixed from the initial address when the web view is made.
    const std::string& origin() const { return origin_; }

    // Before the web view is made; every endpoint outlives the web view.
    void add_scheme(std::string scheme, scheme::SchemeEndpoint& endpoint);
    std::vector<std::string> schemes() const;
    void set_message_endpoint(MessageEndpoint& endpoint) { message_endpoint_ = &endpoint; }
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
    std::map<std::string, scheme::SchemeEndpoint*, std::less<>> scheme_endpoints_;
    // Names in the order they were added: the order they are registered with the engine.
    std::vector<std::string> scheme_order_;
    MessageEndpoint* message_endpoint_ = nullptr;
    std::function<void()> document_handler_;
    platform::WebView* view_ = nullptr;

    std::mutex pending_mutex_;
    bool committed_ = false;
    std::vector<std::string> pending_scripts_;
};

}  // namespace kelto::host
