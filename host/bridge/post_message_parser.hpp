#pragma once
// Reads a message posted through the script message channel into an invocation request.
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/bridge/invocation_request.hpp"
#include "host/bridge/json_body.hpp"

namespace kelto::host::bridge {

struct PostMessageFault {
    // What the page's console is told; nothing when the message is dropped without a word.
    std::optional<std::string> console_text;
};

// A message read as far as judging needs: command, callback ids, invoke key and origin. The
// options and the payload stay text (views into the message) until the call is admitted.
struct PostedCallHead {
    InvocationRequest request;
    // Empty when the message has none.
    std::string_view options;
    std::string_view payload;
    // Set when the head holds its own copy of the payload, which `payload` then views: the call
    // takes the copy over instead of making another, unless a copy of the head shares it.
    std::shared_ptr<std::string> owned_payload;
};

// `frame_url` is the address of the document that posted the message; it becomes the origin.
// The whole text is checked as JSON, but only the small members are read.
std::expected<PostedCallHead, PostMessageFault> read_post_message_head(std::string_view text,
                                                                       std::string_view frame_url);

// The headers a call keeps: all of them, or only those of the given names (in any case). Every
// header is checked either way.
using KeptHeaders = std::optional<std::span<const std::string_view>>;

// Reads the options' headers and the payload, in the given form, into the call once it is
// admitted. With only some headers kept, the options are read member by member and no value is
// made of them: a page's thousands of headers cost no more than its message does. A header
// written twice is then checked each time it is written, not only as its last writing reads.
std::expected<InvocationRequest, PostMessageFault> read_post_message_rest(
    PostedCallHead head, JsonBodyForm form, KeptHeaders kept = std::nullopt);

}  // namespace kelto::host::bridge
