#pragma once
// Objects that commands created for a page (images, menus), by random 32-bit id.
#include <any>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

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
        return add_locked(std::move(resource));
    }

    // The id under which the table already holds `resource`, or a fresh one it is added under:
    // answering the same object twice does not grow the table. Constant time, as pages answer
    // every item of a large menu this way.
    template <class T>
    std::expected<std::uint32_t, std::error_code> find_or_add(const std::shared_ptr<T>& resource) {
        std::lock_guard lock(mutex_);
        if (auto held = find_locked(resource)) {
            return *held;
        }
        return add_locked(resource);
    }

    // The id under which the table holds `resource`, if it does. Constant time.
    template <class T>
    std::optional<std::uint32_t> find(const std::shared_ptr<T>& resource) const {
        std::lock_guard lock(mutex_);
        return find_locked(resource);
    }

    // The object of that id when it is a T; null otherwise.
    template <class T>
    std::shared_ptr<T> get(std::uint32_t id) const {
        std::lock_guard lock(mutex_);
        auto found = resources_.find(id);
        if (found == resources_.end()) {
            return nullptr;
        }
        const auto* resource = std::any_cast<std::shared_ptr<T>>(&found->second.object);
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
        auto [first, last] = ids_by_object_.equal_range(found->second.address);
        for (auto it = first; it != last; ++it) {
            if (it->second == id) {
                ids_by_object_.erase(it);
                break;
            }
        }
        released = std::move(found->second.object);
        resources_.erase(found);
        return true;
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return resources_.size();
    }

    // Releases every object; they are destroyed outside the lock.
    void clear() {
        std::unordered_map<std::uint32_t, Entry> released;
        {
            std::lock_guard lock(mutex_);
            released.swap(resources_);
            ids_by_object_.clear();
        }
    }

  private:
    template <class T>
    std::optional<std::uint32_t> find_locked(const std::shared_ptr<T>& resource) const {
        auto [first, last] = ids_by_object_.equal_range(resource.get());
        for (auto it = first; it != last; ++it) {
            const auto* same =
                std::any_cast<std::shared_ptr<T>>(&resources_.find(it->second)->second.object);
            if (same != nullptr && *same == resource) {
                return it->second;
            }
        }
        return std::nullopt;
    }

    struct Entry {
        std::any object;
        // The object's address, to find its id by.
        const void* address;
    };

    template <class T>
    std::expected<std::uint32_t, std::error_code> add_locked(std::shared_ptr<T> resource) {
        for (;;) {
            auto id = ids_();
            if (!id) {
                return id;
            }
            if (resources_.contains(*id)) {
                continue;
            }
            const void* address = resource.get();
            resources_.emplace(*id, Entry{.object = std::move(resource), .address = address});
            ids_by_object_.emplace(address, *id);
            return *id;
        }
    }

    mutable std::mutex mutex_;
    IdSource ids_;
    std::unordered_map<std::uint32_t, Entry> resources_;
    // Every id of resources_ under its object's address; one object may be held under several.
    std::unordered_multimap<const void*, std::uint32_t> ids_by_object_;
};

}  // namespace kelto::host
