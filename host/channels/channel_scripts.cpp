#include "host/channels/channel_scripts.hpp"

#include <charconv>

namespace kelto::host::channels {
namespace {

constexpr std::string_view kRunCallback = "window.__SHELL_INTERNALS__.runCallback(";

std::string run_callback_opening(std::uint32_t channel) {
    return std::string(kRunCallback) + std::to_string(channel) + ", ";
}

}  // namespace

std::string inline_json_message_script(std::uint32_t channel, std::string_view json,
                                       std::uint64_t index) {
    std::string script = run_callback_opening(channel);
    script.reserve(script.size() + json.size() + 48);
    script += "{ message: ";
    script += json;
    script += ", index: " + std::to_string(index) + " })";
    return script;
}

std::string inline_bytes_message_script(std::uint32_t channel, std::span<const std::uint8_t> bytes,
                                        std::uint64_t index) {
    std::string script = run_callback_opening(channel);
    script.reserve(script.size() + bytes.size() * 4 + 64);
    script += "{ message: new Uint8Array([";
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            script += ',';
        }
        auto end = std::to_chars(digits, digits + sizeof digits, bytes[i]).ptr;
        script.append(digits, end);
    }
    script += "]).buffer, index: " + std::to_string(index) + " })";
    return script;
}

std::string fetch_message_script(std::uint32_t channel, std::uint32_t data_id,
                                 std::uint64_t index) {
    return "window.__SHELL_INTERNALS__.invoke('" + std::string(kFetchCommand) + "', null, { " +
           "headers: { '" + std::string(kChannelIdHeader) + "': '" + std::to_string(data_id) +
           "' } }).then((response) => " + run_callback_opening(channel) +
           "{ message: response, index: " + std::to_string(index) +
           " })).catch((error) => console.error(error))";
}

std::string end_message_script(std::uint32_t channel, std::uint64_t index) {
    return run_callback_opening(channel) + "{ end: true, index: " + std::to_string(index) + " })";
}

}  // namespace kelto::host::channels
