#pragma once
// Objects that commands created for a page (images, menus), by random 32-bit id.
#include <any>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "runtime/entropy.hpp"

namespace kelto::host {

// "The resource id 7 is invalid.": no such id in the table, or an object of another type.
std::string invalid_resource_id_message(std::uint32_t id);

class ResourceTable {
  public:
    using IdSource = std::function<std::expected<std::uint32_t, std::error_code>()>;

    explicit ResourceTable(IdSource ids = runtime::random_u32) : ids_(std::move(ids)) {}

    // Adds under a fresh random id (drawn again while taken); fails only when the entropy source
    // does.
    template <class T>
    std::expected<std::uint32_t, std::error_code> add(std::shared_ptr<T> resource) {
        std::lock_guard lock(mutex_);
        for (;;) {
            auto id = ids_();
            if (!id) {
                return id;
            }
            if (resources_.try_emplace(*id, std::move(resource)).second) {
                return *id;
            }
        }
    }

    // The id under which the table already holds `resource`, or a fresh one it is added under:
    // answering the same object twice does not grow the table.
    template <class T>
    std::expected<std::uint32_t, std::error_code> find_or_add(const std::shared_ptr<T>& resource) {
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, held] : resources_) {
                const auto* same = std::any_cast<std::shared_ptr<T>>(&held);
                if (same != nullptr && *same == resource) {
                    return id;
                }
            }
        }
        return add(resource);
    }

    // The object of that id when it is a T; null otherwise.
    template <class T>
    std::shared_ptr<T> get(std::uint32_t id) const {
        std::lock_guard lock(mutex_);
        auto found = resources_.find(id);
        if (found == resources_.end()) {
            return nullptr;
        }
        const auto* resource = std::any_cast<std::shared_ptr<T>>(&found->second);
        return resource != nullptr ? *resource : nullptr;
    }

    // Drops the table's reference; the object goes once its last user lets go of it, outside
    // the lock.
    bool remove(std::uint32_t id) {
        std::any released;
        std::lock_guard lock(mutex_);
        auto found = resources_.find(id);
        if (found == resources_.end()) {
            return false;
        }
        released = std::move(found->second);
        resources_.erase(found);
        return true;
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
    IdSource ids_;
    std::map<std::uint32_t, std::any> resources_;
};

}  // namespace kelto::host
