#include "host/channels/channel_data_queue.hpp"

#include <vector>

namespace kelto::host::channels {

// clang-tidy 16 takes a move into try_emplace for a const use.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
std::uint32_t ChannelDataQueue::push(std::string owner, ChannelBody body) {
    for (;;) {
        const std::uint32_t id = next_id_.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard lock(mutex_);
        // try_emplace leaves its arguments alone when the id is taken.
        if (entries_.try_emplace(id, std::move(owner), std::move(body)).second) {
            return id;
        }
    }
}

std::optional<ChannelBody> ChannelDataQueue::take(std::uint32_t id, std::string_view caller) {
    std::optional<ChannelBody> body;
    std::lock_guard lock(mutex_);
    auto found = entries_.find(id);
    if (found == entries_.end() || found->second.owner != caller) {
        return body;
    }
    body = std::move(found->second.body);
    entries_.erase(found);
    return body;
}

std::size_t ChannelDataQueue::drop_owner(std::string_view owner) {
    // Freed outside the lock: the bodies may be large.
    std::vector<ChannelBody> dropped;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](auto& entry) {
            if (entry.second.owner != owner) {
                return false;
            }
            dropped.push_back(std::move(entry.second.body));
            return true;
        });
    }
    return dropped.size();
}

std::size_t ChannelDataQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace kelto::host::channels
