#pragma once
// The scripts that carry channel messages to the page callback.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelto::host::channels {

// Message bodies below these sizes travel inside the script; larger ones through the queue.
inline constexpr std::size_t kInlineJsonLimit = 8192;
inline constexpr std::size_t kInlineBytesLimit = 1024;

std::string inline_json_message_script(std::uint32_t channel, std::string_view json,
                                       std::uint64_t index);
std::string inline_bytes_message_script(std::uint32_t channel, std::span<const std::uint8_t> bytes,
                                        std::uint64_t index);
// Makes the page fetch data `data_id` and hand the answer to the channel's callback.
std::string fetch_message_script(std::uint32_t channel, std::uint32_t data_id, std::uint64_t index);
std::string end_message_script(std::uint32_t channel, std::uint64_t index);

}  // namespace kelto::host::channels
