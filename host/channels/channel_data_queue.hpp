#pragma once
// Channel messages too large for a script, parked until the page fetches them. Host-wide, with a
// lock of its own held only while one entry goes in or out. Each body belongs to the web view it
// was queued for: only a fetch from that web view takes it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "host/core/invocation.hpp"

namespace kelto::host::channels {

// A message body: JSON text or raw bytes, answered to the fetch as it is.
using ChannelBody = std::variant<outcome::Json, outcome::Bytes>;

class ChannelDataQueue {
  public:
    // Ids count up from `first_id` and wrap.
    explicit ChannelDataQueue(std::uint32_t first_id = 0) : next_id_(first_id) {}

    // Queues the body for the web view `owner` under the next data id. After a wrap, ids still
    // queued are skipped, so an unfetched body is never overwritten.
    std::uint32_t push(std::string owner, ChannelBody body);
    // Removes and returns the body; nothing when the id is not queued for `caller`, whose fetch
    // then leaves another web view's body in place.
    std::optional<ChannelBody> take(std::uint32_t id, std::string_view caller);
    // Removes every body queued for `owner`, whose page has gone with the callbacks they were for
    // (a new document, or the web view closed); says how many.
    std::size_t drop_owner(std::string_view owner);
    std::size_t size() const;

  private:
    std::atomic<std::uint32_t> next_id_;
    mutable std::mutex mutex_;
    struct Entry {
        std::string owner;
        ChannelBody body;
    };
    std::unordered_map<std::uint32_t, Entry> entries_;
};

}  // namespace kelto::host::channels
