#pragma once
// The channels of items made with a "handler": a click on such an item sends its id there.
// Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "host/channels/channel.hpp"
#include "host/menu/menu_item.hpp"

namespace kelto::host::commands {

class MenuClickChannels {
  public:
    // A later item of the same id takes the id over.
    void add(const menu::MenuItem::Ptr& item, std::shared_ptr<channels::Channel> channel);
    // Sends `id` as a JSON string on the channel of the item with that id, while it lives.
    void clicked(const std::string& id);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<menu::MenuItem> item;
        std::shared_ptr<channels::Channel> channel;
    };
    void drop_released_items();

    std::map<std::string, Entry, std::less<>> entries_;
    // Entries of released items are swept when the map has doubled since the last sweep, so the
    // map stays within twice the number of live items and a sweep costs O(1) per addition.
    std::size_t sweep_at_ = 64;
};

}  // namespace kelto::host::commands
