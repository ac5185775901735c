#pragma once
// Objects that commands created for a page (images, menus), by random 32-bit id.
#include <any>
#include <cstdint>
#include <map>
#include <mutex>

namespace kelto::host {

class ResourceTable {
  public:
    void insert(std::uint32_t id, std::any resource) {
        std::lock_guard lock(mutex_);
        resources_.insert_or_assign(id, std::move(resource));
    }
    bool remove(std::uint32_t id) {
        std::lock_guard lock(mutex_);
        return resources_.erase(id) > 0;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return resources_.size();
    }
    // Releases every object; they are destroyed outside the lock.
    void clear() {
        std::map<std::uint32_t, std::any> released;
        {
            std::lock_guard lock(mutex_);
            released.swap(resources_);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::any> resources_;
};

}  // namespace kelto::host
