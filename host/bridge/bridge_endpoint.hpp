#pragma once
// Where every bridge call enters the host, whichever transport brought it: a request of the
// bridge scheme, or a message a page posted. The endpoint finds the calling web view, reads the
// call (bridge_transports), has the dispatcher judge and run it (bridge_dispatch), and answers
// through the transport's responder (scheme_responder, script_responder).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/bridge/bridge_dispatch.hpp"
#include "host/bridge/bridge_pages.hpp"
#include "host/bridge/bridge_transports.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "host/scheme/scheme_endpoint.hpp"
#include "host/window/webview_host.hpp"
#include "platform/scheme_request.hpp"

namespace kelto::host::bridge {

// One for all web views. Entered on the main thread; answers may come from any thread and go out
// on the main thread.
class BridgeEndpoint final : public scheme::SchemeEndpoint, public MessageEndpoint {
  public:
    // `dispatcher` and `pages` outlive every call. A posted message longer than `message_limit`
    // is refused once it is judged.
    BridgeEndpoint(BridgeDispatcher& dispatcher, BridgePages& pages, TaskPoster main_thread,
                   std::size_t message_limit = kBridgeBodyLimit)
        : dispatcher_(dispatcher),
          pages_(pages),
          main_thread_(std::move(main_thread)),
          message_limit_(message_limit) {}

    void answer_scheme_request(std::string_view webview_label, const std::string& webview_origin,
                               std::shared_ptr<platform::SchemeRequest> request) override;
    // A message from a web view that is gone is dropped.
    void take_posted_message(std::string_view webview_label, std::string_view text,
                             const std::string& frame_url) override;

  private:
    BridgeDispatcher& dispatcher_;
    BridgePages& pages_;
    TaskPoster main_thread_;
    std::size_t message_limit_;
};

}  // namespace kelto::host::bridge
