/*
 * Checks all the arguments of a "stream" call before opening the channel, so a rejected call sends
 * nothing. After that it sends the messages in a plain loop, resolves the call and lets go of the
 * channel.
 */
#include "tests/e2e/test_host/stream_command.hpp"

#include "host/channels/channel_argument.hpp"
#include "host/commands/command_arguments.hpp"

namespace kelto::test {

void run_stream_command(host::Application& app, host::Invocation call) {
    const host::CommandArguments args(call);
    auto fail = [&](std::string error) { call.responder->reject(boost::json::value(error)); };
    auto channel_id = args.required_as("channel", host::channels::parse_channel_argument);
    if (!channel_id) {
        return fail(channel_id.error());
    }
    auto count = args.required_as("count", host::json_to_u32);
    if (!count) {
        return fail(count.error());
    }
    auto size = args.required_as("size", host::json_to_u32);
    if (!size) {
        return fail(size.error());
    }
    auto raw = args.required_as("raw", host::json_to_bool);
    if (!raw) {
        return fail(raw.error());
    }
    // The two quotes alone take 2 bytes, and size - 2 below would wrap for a smaller unsigned
    // size.
    if (!*raw && *size < 2) {
        return fail(args.fault("size", "a JSON message needs at least 2 bytes"));
    }
    // Widened to 64 bits before multiplying: 65536 messages of 65536 bytes would be 0 in 32 bits
    // and pass. A total equal to the limit is accepted.
    if (std::uint64_t{*count} * *size > kMaxStreamBytes) {
        return fail(args.fault(
            "count", "the stream would exceed " + std::to_string(kMaxStreamBytes) + " bytes"));
    }

    auto channel = app.open_channel(call.webview_label, *channel_id);
    for (std::uint32_t index = 0; index < *count; ++index) {
        if (*raw) {
            // The byte wraps, so message 257 is filled with 1.
            channel->send_bytes(
                std::vector<std::uint8_t>(*size, static_cast<std::uint8_t>(index % 256)));
        } else {
            channel->send_json("\"" + std::string(*size - 2, 'x') + "\"");
        }
    }
    call.responder->resolve_json("null");
    // The last reference: the end message follows the answer.
    channel.reset();
}

}  // namespace kelto::test
