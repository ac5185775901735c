#include "host/window/webview_host.hpp"

namespace kelto::host {

WebViewHost::WebViewHost(std::string label, std::string origin)
    : label_(std::move(label)), origin_(std::move(origin)) {}

void WebViewHost::add_scheme(std::string scheme, scheme::SchemeEndpoint& endpoint) {
    // A scheme registered once keeps its first endpoint.
    if (scheme_endpoints_.try_emplace(scheme, &endpoint).second) {
        scheme_order_.push_back(std::move(scheme));
    }
}

std::vector<std::string> WebViewHost::schemes() const {
    return scheme_order_;
}

void WebViewHost::evaluate_script(std::string script, platform::ScriptResultCallback on_done) {
    {
        // Test and queueing share one lock; otherwise a script could enter the queue just after
        // the commit had emptied it, and never run.
        std::lock_guard lock(pending_mutex_);
        if (!committed_ || view_ == nullptr) {
            // Nobody could tell a queued script's result from the commit's own work: dropped.
            pending_scripts_.push_back(std::move(script));
            return;
        }
    }
    // Called with the lock released, so a callback that comes back into evaluate_script() cannot
    // deadlock.
    view_->evaluate_script(script, std::move(on_done));
}

void WebViewHost::on_scheme_request(std::string_view scheme,
                                    std::shared_ptr<platform::SchemeRequest> request) {
    auto endpoint = scheme_endpoints_.find(scheme);
    if (endpoint != scheme_endpoints_.end()) {
        endpoint->second->answer_scheme_request(label_, origin_, std::move(request));
    }
}

void WebViewHost::on_load_committed() {
    if (document_handler_) {
        document_handler_();
    }
    std::vector<std::string> scripts;
    {
        std::lock_guard lock(pending_mutex_);
        if (committed_) {
            return;
        }
        committed_ = true;
        scripts.swap(pending_scripts_);
    }
    if (view_ == nullptr) {
        return;
    }
    for (const auto& script : scripts) {
        view_->evaluate_script(script);
    }
}

void WebViewHost::on_script_message(std::string_view text, std::string frame_url) {
    if (message_endpoint_ != nullptr) {
        message_endpoint_->take_posted_message(label_, text, frame_url);
    }
}

}  // namespace kelto::host
