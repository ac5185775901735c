#pragma once
// A channel as a command argument: "__CHANNEL__:" followed by the page callback's decimal id.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace kelto::host::channels {

inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

// Decimal unsigned 32-bit with an optional leading "+"; nothing for a lone sign, any other
// character or overflow.
std::optional<std::uint32_t> parse_channel_number(std::string_view text);

// The callback id the string names, or the refusal text.
std::expected<std::uint32_t, std::string> parse_channel_string(std::string_view text);

// As above, for an argument value of any JSON type.
std::expected<std::uint32_t, std::string> parse_channel_argument(const boost::json::value& value);

}  // namespace kelto::host::channels
