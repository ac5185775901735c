#pragma once
// The built-in family through which a page fetches queued channel data.
#include <array>
#include <memory>

#include "host/core/bridge_protocol.hpp"

#include "host/channels/channel_data_queue.hpp"
#include "host/commands/command_list_family.hpp"

namespace kelto::host {

inline constexpr const char* kChannelFamilyName = "__SHELL_CHANNEL__";

}  // namespace kelto::host

namespace kelto::host::channels {

class ChannelFamily final : public CommandListFamily {
  public:
    explicit ChannelFamily(std::shared_ptr<ChannelDataQueue> queue)
        : CommandListFamily(kChannelFamilyName, {"fetch"}), queue_(std::move(queue)) {}

    // The data id travels in a header; the payload is never read.
    PayloadUse payload_use(std::string_view /*command*/) const override { return PayloadUse::none; }
    std::span<const std::string_view> headers_read(std::string_view /*command*/) const override {
        return kHeadersRead;
    }
    // Answers at once on the calling thread: taking one entry is cheaper than any thread hop.
    void invoke(Invocation call) override;

  private:
    static constexpr std::array<std::string_view, 1> kHeadersRead{bridge::kChannelIdHeader};
    std::shared_ptr<ChannelDataQueue> queue_;
};

}  // namespace kelto::host::channels
