#pragma once
// The small value rules of bridge headers.
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/decimal.hpp"
#include "runtime/http_message.hpp"

namespace kelto::host::bridge {

// Tab, space and the printable ASCII characters: what a header value may hold to be read as text.
bool is_visible_ascii(std::string_view value);

using runtime::parse_decimal_u32;

// The first value of the header, names compared without regard to ASCII case.
std::optional<std::string_view> find_header(const runtime::HttpHeaders& headers,
                                            std::string_view name);

// Whether the text parses as a MIME type: type "/" subtype, then optional "; name=value"
// parameters (tokens, values also quoted strings).
bool parses_as_mime_type(std::string_view text);

// A valid HTTP header name (a token) and value (no control character but tab, no DEL).
bool is_valid_header_name(std::string_view name);
bool is_valid_header_value(std::string_view value);

}  // namespace kelto::host::bridge
