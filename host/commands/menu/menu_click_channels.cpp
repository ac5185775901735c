/*
 * Routes menu clicks to pages by item id. Entries hold their items weakly, so being listed here
 * keeps no item alive, and dead entries are erased on a click or in a sweep during add.
 */
#include "host/commands/menu/menu_click_channels.hpp"

#include <algorithm>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

namespace kelto::host::commands {

void MenuClickChannels::add(const menu::MenuItem::Ptr& item,
                            std::shared_ptr<channels::Channel> channel) {
    // If 40 entries survive a sweep at 64, the next comes at 80; with 10 left it stays at 64.
    if (entries_.size() >= sweep_at_) {
        drop_released_items();
        sweep_at_ = std::max<std::size_t>(64, entries_.size() * 2);
    }
    entries_.insert_or_assign(item->id(), Entry{item, std::move(channel)});
}

void MenuClickChannels::clicked(const std::string& id) {
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        return;
    }
    if (found->second.item.expired()) {
        entries_.erase(found);
        return;
    }
    found->second.channel->send_json(boost::json::serialize(boost::json::string(id)));
}

void MenuClickChannels::drop_released_items() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.item.expired(); });
}

}  // namespace kelto::host::commands
