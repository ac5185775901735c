#pragma once
// The two ways a call reaches the host: a request of the bridge scheme and a posted message. Each
// is read as far as judging needs, judged, read further only for a call that runs, and handed to
// the dispatcher; what either answers goes through its transport's responder. Both are entered on
// the main thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/bridge_dispatch.hpp"
#include "host/bridge/scheme_responder.hpp"
#include "host/bridge/script_responder.hpp"

namespace kelto::host::bridge {

// The largest request body read for one call; a larger one is refused unread.
inline constexpr std::size_t kBridgeBodyLimit =
    std::size_t{KELTO_BRIDGE_BODY_LIMIT_MIB} * 1024 * 1024;

// `caller` is empty when the web view the request belongs to is gone.
void route_scheme_request(SchemeResponder answer, const std::optional<Caller>& caller,
                          BridgeDispatcher& dispatcher);

// `text` is valid during the call only. A message longer than `size_limit` is refused once it is
// judged.
void route_posted_message(std::string_view text, const std::string& frame_url, const Caller& caller,
                          const ScriptResponder& answer, BridgeDispatcher& dispatcher,
                          std::size_t size_limit);

}  // namespace kelto::host::bridge
