#pragma once
// Reads a message posted through the script message channel into an invocation request.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "host/bridge/invocation_request.hpp"

namespace kelto::host::bridge {

struct PostMessageFault {
    // What the page's console is told; nothing when the message is dropped without a word.
    std::optional<std::string> console_text;
};

// `frame_url` is the address of the document that posted the message; it becomes the origin.
std::expected<InvocationRequest, PostMessageFault> parse_post_message(std::string_view text,
                                                                      std::string_view frame_url);

}  // namespace kelto::host::bridge
