#include "host/channels/channel_scripts.hpp"

#include <charconv>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "host/acl/command_identifier.hpp"
#include "host/core/bridge_protocol.hpp"
#include "host/scripts/page_scripts.hpp"
#include "host/scripts/script_template.hpp"

namespace kelto::host::channels {
namespace {

// Each split once, on first use; every message after that is appends into one buffer.
const scripts::ScriptTemplate& message_template() {
    static const auto split = scripts::ScriptTemplate::embedded(
        "channel_message.js", scripts::page_wire_names(), {"channel", "message", "index"});
    return split;
}

const scripts::ScriptTemplate& bytes_message_template() {
    static const auto split = scripts::ScriptTemplate::embedded(
        "channel_bytes_message.js", scripts::page_wire_names(), {"channel", "bytes", "index"});
    return split;
}

const scripts::ScriptTemplate& fetch_template() {
    // This script needs two fixed names beyond the shared ones, so the lambda extends the list as
    // part of the one-time initialisation.
    static const auto split = [] {
        auto names = scripts::page_wire_names();
        names.emplace_back("fetch_command", boost::json::string(acl::kChannelFetchCommand));
        names.emplace_back("channel_id_header", boost::json::string(bridge::kChannelIdHeader));
        return scripts::ScriptTemplate::embedded("channel_fetch.js", names,
                                                 {"data_id", "channel", "index"});
    }();
    return split;
}

const scripts::ScriptTemplate& end_template() {
    static const auto split = scripts::ScriptTemplate::embedded(
        "channel_end.js", scripts::page_wire_names(), {"channel", "index"});
    return split;
}

// A number as JSON text, in a buffer of its own.
template <class Number>
struct Decimal {
    // The error code of to_chars is not looked at, because the buffer fits every value of the
    // 32-bit and 64-bit types used here.
    explicit Decimal(Number value)
        : size(std::to_chars(digits, digits + sizeof digits, value).ptr - digits) {}
    // The view points into this object, so a Decimal must stay alive until fill has returned.
    std::string_view text() const { return {digits, static_cast<std::size_t>(size)}; }
    // The largest unsigned 64-bit value, 18446744073709551615, has exactly 20 digits. No
    // terminator is stored; size marks the end.
    char digits[20];
    std::ptrdiff_t size;
};

}  // namespace

std::string inline_json_message_script(std::uint32_t channel, std::string_view json,
                                       std::uint64_t index) {
    const Decimal id(channel);
    const Decimal at(index);
    return message_template().fill(id.text().size() + json.size() + at.text().size(), id.text(),
                                   json, at.text());
}

std::string inline_bytes_message_script(std::uint32_t channel, std::span<const std::uint8_t> bytes,
                                        std::uint64_t index) {
    const Decimal id(channel);
    const Decimal at(index);
    // Four characters per byte cover three digits and a comma, and two more cover the brackets.
    // The bytes 7 and 255 reserve 10 and write "[7,255]", which is 7; an empty span writes "[]".
    return bytes_message_template().fill(
        id.text().size() + bytes.size() * 4 + 2 + at.text().size(), id.text(),
        [bytes](std::string& script) {
            script += '[';
            char digits[4];
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i > 0) {
                    script += ',';
                }
                auto end = std::to_chars(digits, digits + sizeof digits, bytes[i]).ptr;
                script.append(digits, end);
            }
            script += ']';
        },
        at.text());
}

std::string fetch_message_script(std::uint32_t channel, std::uint32_t data_id,
                                 std::uint64_t index) {
    // The data id goes as a string: it is a header value.
    const Decimal data(data_id);
    // Serialising adds the quotes, so id 42 becomes four characters, and the length below counts
    // them.
    const auto data_text = boost::json::serialize(boost::json::string(data.text()));
    const Decimal id(channel);
    const Decimal at(index);
    return fetch_template().fill(data_text.size() + id.text().size() + at.text().size(),
                                 std::string_view(data_text), id.text(), at.text());
}

// The channel passes its next unused index: after messages 0, 1 and 2 the end script carries 3.
std::string end_message_script(std::uint32_t channel, std::uint64_t index) {
    const Decimal id(channel);
    const Decimal at(index);
    return end_template().fill(id.text().size() + at.text().size(), id.text(), at.text());
}

}  // namespace kelto::host::channels
