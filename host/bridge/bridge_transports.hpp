#pragma once
// The two ways a call reaches the host: a request of the bridge scheme, answered with an HTTP
// response, and a posted message, answered by evaluating script in the page. Both are entered
// on the main thread; their answers may come from any thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/bridge_dispatch.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "platform/scheme_request.hpp"

namespace kelto::host::bridge {

// The largest request body read for one call; a larger one is refused unread.
inline constexpr std::size_t kBridgeBodyLimit =
    std::size_t{KELTO_BRIDGE_BODY_LIMIT_MIB} * 1024 * 1024;

// Runs a script in the page of a web view by label, on the main thread; dropped when the web
// view is gone.
using ScriptRunner = std::function<void(const std::string& webview_label, std::string script)>;

// `caller` is empty when the web view the request belongs to is gone.
void handle_scheme_request(std::shared_ptr<platform::SchemeRequest> request,
                           const std::optional<Caller>& caller, BridgeDispatcher& dispatcher,
                           TaskPoster main_thread);

// A message longer than `size_limit` is refused once it is judged.
void handle_posted_message(std::string_view text, const std::string& frame_url,
                           const std::optional<Caller>& caller, BridgeDispatcher& dispatcher,
                           ScriptRunner run_script, TaskPoster main_thread,
                           std::size_t size_limit = kBridgeBodyLimit);

}  // namespace kelto::host::bridge
