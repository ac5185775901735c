#pragma once
// The test host's application command "stream": {"channel", "count", "size", "raw"} sends
// `count` messages on the channel in order, answers null and drops the channel, which ends it.
// A JSON message is a string of size - 2 letters "x" (its JSON text is `size` bytes); a raw one
// is `size` bytes, each the message's index mod 256.
#include "host/app/application.hpp"
#include "host/core/invocation.hpp"

namespace kelto::test {

// Bounds what one call may make the host hold at once.
inline constexpr std::uint64_t kMaxStreamBytes = 512ull << 20;

void run_stream_command(host::Application& app, host::Invocation call);

}  // namespace kelto::test
