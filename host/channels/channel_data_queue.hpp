#pragma once
// Channel messages too large for a script, parked until the page fetches them. Host-wide, with a
// lock of its own held only while one entry goes in or out.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "host/plugins/invocation.hpp"

namespace kelto::host::channels {

// A message body: JSON text or raw bytes, answered to the fetch as it is.
using ChannelBody = std::variant<outcome::Json, outcome::Bytes>;

class ChannelDataQueue {
  public:
    // Ids count up from `first_id` and wrap.
    explicit ChannelDataQueue(std::uint32_t first_id = 0) : next_id_(first_id) {}

    // Queues the body under the next data id. After a wrap, ids still queued are skipped, so an
    // unfetched body is never overwritten.
    std::uint32_t push(ChannelBody body);
    // Removes and returns the body; nothing when the id is not queued.
    std::optional<ChannelBody> take(std::uint32_t id);
    std::size_t size() const;

  private:
    std::atomic<std::uint32_t> next_id_;
    mutable std::mutex mutex_;
    std::unordered_map<std::uint32_t, ChannelBody> entries_;
};

}  // namespace kelto::host::channels
