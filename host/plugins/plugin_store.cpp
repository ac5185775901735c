/*
 * Keeps the command families in a vector guarded by one mutex, with one shared helper doing the
 * set-up and skipping entries already done. The visitors passed in run while the mutex is held,
 * and std::mutex is not recursive, so a visitor must not call back into the store.
 */
#include "host/plugins/plugin_store.hpp"

#include <algorithm>

namespace kelto::host {

std::expected<void, std::string> PluginStore::initialize(Entry& entry,
                                                         const boost::json::value& settings) {
    if (entry.initialized) {
        return {};
    }
    if (auto done = entry.family->setup(settings); !done) {
        return std::unexpected("failed to initialize plugin `" + std::string(entry.family->name()) +
                               "`: " + done.error());
    }
    // Set only after setup succeeds, so a failure never marks the entry as done.
    entry.initialized = true;
    return {};
}

std::expected<void, std::string> PluginStore::register_family(std::unique_ptr<CommandFamily> family,
                                                              const boost::json::value& settings) {
    Entry entry{.family = std::move(family)};
    // Set-up runs outside the lock: a family's set-up may look at other families.
    if (auto done = initialize(entry, settings); !done) {
        return done;
    }
    std::lock_guard lock(mutex_);
    // With a and b registered, registering a again gives b, a: the replacement moves to the end.
    // The names are compared before the move below empties the new entry.
    std::erase_if(families_, [&](const Entry& existing) {
        return existing.family->name() == entry.family->name();
    });
    families_.push_back(std::move(entry));
    return {};
}

std::expected<void, std::string> PluginStore::initialize_all(
    const std::function<const boost::json::value&(std::string_view)>& settings_for) {
    std::lock_guard lock(mutex_);
    for (auto& entry : families_) {
        // The first failure ends the loop: earlier families stay set up, later ones are not tried.
        if (auto done = initialize(entry, settings_for(entry.family->name())); !done) {
            return done;
        }
    }
    return {};
}

void PluginStore::for_each(const std::function<void(CommandFamily&)>& visit) {
    std::lock_guard lock(mutex_);
    for (auto& entry : families_) {
        visit(*entry.family);
    }
}

bool PluginStore::with_family(std::string_view name,
                              const std::function<void(CommandFamily&)>& use) {
    std::lock_guard lock(mutex_);
    auto found = std::ranges::find_if(
        families_, [&](const Entry& entry) { return entry.family->name() == name; });
    if (found == families_.end()) {
        return false;
    }
    // The reference must not be kept after the call, since a later registration of the same name
    // destroys the family.
    use(*found->family);
    return true;
}

std::vector<std::string> PluginStore::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& entry : families_) {
        result.emplace_back(entry.family->name());
    }
    return result;
}

}  // namespace kelto::host
