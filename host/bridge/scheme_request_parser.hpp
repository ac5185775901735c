#pragma once
// Reads a POST to the bridge scheme into an invocation request, checking its parts in a fixed
// order and stopping at the first fault with the text the page gets.
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/invocation_request.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host::bridge {

// Reads the body, or says why it could not.
using BodyReader = std::function<std::expected<std::vector<std::uint8_t>, std::string>()>;

// `path` is the request's path as the engine gives it: percent-encoded, with its leading "/".
// The body is read only once every header has passed.
std::expected<InvocationRequest, std::string> parse_scheme_request(std::string_view path,
                                                                   runtime::HttpHeaders headers,
                                                                   const BodyReader& read_body);

}  // namespace kelto::host::bridge
