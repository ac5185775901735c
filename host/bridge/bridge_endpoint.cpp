/*
 * Looks up who is calling by web view label, then hands the caller and a fresh responder to the
 * routing function of the transport that brought the call.
 */
#include "host/bridge/bridge_endpoint.hpp"

namespace kelto::host::bridge {

void BridgeEndpoint::answer_scheme_request(std::string_view webview_label,
                                           const std::string& /*webview_origin*/,
                                           std::shared_ptr<platform::SchemeRequest> request) {
    // A missing caller is passed on as it is, because the request still needs an answer.
    route_scheme_request(SchemeResponder(std::move(request), main_thread_),
                         pages_.bridge_caller(webview_label), dispatcher_);
}

void BridgeEndpoint::take_posted_message(std::string_view webview_label, std::string_view text,
                                         const std::string& frame_url) {
    const auto caller = pages_.bridge_caller(webview_label);
    // Without a caller there is no page left to evaluate an answer in.
    if (!caller) {
        return;
    }
    route_posted_message(text, frame_url, *caller,
                         ScriptResponder(pages_, caller->webview_label, main_thread_), dispatcher_,
                         message_limit_);
}

}  // namespace kelto::host::bridge
