/*
 * Reads a channel argument in stages: the value must be a string, the string must start with the
 * prefix, and the rest must be a decimal id. "__CHANNEL__:7" gives 7, "__CHANNEL__:x" passes the
 * prefix check and fails as an invalid channel ID, and the JSON number 7 is refused with its own
 * text quoted in the message.
 */
#include "host/channels/channel_argument.hpp"

#include <limits>

#include <boost/json/serialize.hpp>

#include "runtime/decimal.hpp"

namespace kelto::host::channels {

std::optional<std::uint32_t> parse_channel_number(std::string_view text) {
    return runtime::parse_decimal_u32(text);
}

std::expected<std::uint32_t, std::string> parse_channel_string(std::string_view text) {
    // The prefix is 12 characters; anything of 11 or fewer cannot carry it.
    if (!text.starts_with(kChannelPrefix) || text.size() <= 11) {
        return std::unexpected("invalid channel string");
    }
    auto id = parse_channel_number(text.substr(kChannelPrefix.size()));
    if (!id) {
        return std::unexpected("invalid channel ID");
    }
    return *id;
}

std::expected<std::uint32_t, std::string> parse_channel_argument(const boost::json::value& value) {
    if (!value.is_string()) {
        return std::unexpected("invalid channel value `" + boost::json::serialize(value) +
                               "`, expected a string in the `" + std::string(kChannelPrefix) +
                               "ID` format");
    }
    return parse_channel_string(value.get_string());
}

}  // namespace kelto::host::channels
