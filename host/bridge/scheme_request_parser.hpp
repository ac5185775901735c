#pragma once
// Reads a POST to the bridge scheme into an invocation request, checking its parts in a fixed
// order and stopping at the first fault with the text the page gets.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/invocation_request.hpp"
#include "host/bridge/json_body.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host::bridge {

// How the body is to be read; `unsupported` is refused once the headers have passed.
enum class BodyType { json, bytes, unsupported };

// A request read as far as its URL and headers: enough to judge the call. Its body is not set.
struct SchemeCallHead {
    InvocationRequest request;
    BodyType body_type = BodyType::bytes;
};

// `path` is the request's path as the engine gives it: percent-encoded, with its leading "/".
// Checks the headers in their fixed order, the content type being supported last.
std::expected<SchemeCallHead, std::string> parse_scheme_head(std::string_view path,
                                                             runtime::HttpHeaders headers);

// The body as the call gets it: the bytes, or JSON in the given form (an empty JSON body is the
// empty object); the parser's description of the fault otherwise.
std::expected<InvokeBody, std::string> decode_scheme_body(BodyType type,
                                                          std::vector<std::uint8_t> body,
                                                          JsonBodyForm form = JsonBodyForm::value);

}  // namespace kelto::host::bridge
