/*
 * Keeps the registered command families in a list guarded by a mutex and hands them out as shared
 * pointers. `register_family` sets a family up before listing it, and a newcomer replaces a listed
 * family of the same name. Set-up, visits and uses run on copied pointers with the lock released,
 * so they may call back into the registry; `name()` is also called while the lock is held.
 */
#include "host/commands/command_family_registry.hpp"

#include <algorithm>
#include <iterator>

namespace kelto::host {

std::expected<void, std::string> CommandFamilyRegistry::initialize(
    Entry& entry, const boost::json::value& settings) {
    // The flag is set only after a successful set-up, so a failed entry can be tried again. No
    // lock is taken here: callers pass an entry of their own, not one in the list.
    if (entry.initialized) {
        return {};
    }
    if (auto done = entry.family->setup(settings); !done) {
        return std::unexpected("failed to initialize plugin `" + std::string(entry.family->name()) +
                               "`: " + done.error());
    }
    entry.initialized = true;
    return {};
}

std::expected<void, std::string> CommandFamilyRegistry::register_family(
    std::unique_ptr<CommandFamily> family, const boost::json::value& settings) {
    Entry entry{.family = std::shared_ptr<CommandFamily>(std::move(family))};
    // Set-up runs outside the lock: a family's set-up may look at other families.
    if (auto done = initialize(entry, settings); !done) {
        // The new family is dropped here, and an earlier one of the same name stays listed.
        return done;
    }
    std::lock_guard lock(mutex_);
    // Removing and adding happen under one lock, so no reader finds the name absent or listed
    // twice in between. A replacement moves to the end of the order.
    std::erase_if(families_, [&](const Entry& existing) {
        return existing.family->name() == entry.family->name();
    });
    families_.push_back(std::move(entry));
    return {};
}

std::expected<void, std::string> CommandFamilyRegistry::initialize_all(
    const std::function<const boost::json::value&(std::string_view)>& settings_for) {
    // These are copies, so the flag set by `initialize` does not reach the list and has to be
    // written back below.
    std::vector<Entry> pending;
    {
        std::lock_guard lock(mutex_);
        std::ranges::copy_if(families_, std::back_inserter(pending),
                             [](const Entry& entry) { return !entry.initialized; });
    }
    for (auto& entry : pending) {
        // Set-up runs outside the lock, as in register_family.
        if (auto done = initialize(entry, settings_for(entry.family->name())); !done) {
            // The first failure ends the run: families already set up keep their flag, and the
            // later ones are not attempted.
            return done;
        }
        std::lock_guard lock(mutex_);
        // The list may have changed during set-up, so the entry is searched for again, by pointer:
        // another family now listed under the same name must not be marked.
        auto listed = std::ranges::find_if(
            families_, [&](const Entry& other) { return other.family == entry.family; });
        if (listed != families_.end()) {
            listed->initialized = true;
        }
    }
    return {};
}

std::vector<std::shared_ptr<CommandFamily>> CommandFamilyRegistry::snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<CommandFamily>> families;
    families.reserve(families_.size());
    for (const auto& entry : families_) {
        families.push_back(entry.family);
    }
    return families;
}

std::shared_ptr<CommandFamily> CommandFamilyRegistry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto found = std::ranges::find_if(
        families_, [&](const Entry& entry) { return entry.family->name() == name; });
    return found == families_.end() ? nullptr : found->family;
}

// Works on a snapshot: a family added during the visits is not visited, and one replaced meanwhile
// still is.
void CommandFamilyRegistry::for_each(const std::function<void(CommandFamily&)>& visit) {
    for (const auto& family : snapshot()) {
        visit(*family);
    }
}

bool CommandFamilyRegistry::with_family(std::string_view name,
                                        const std::function<void(CommandFamily&)>& use) {
    const auto family = find(name);
    if (!family) {
        return false;
    }
    // The local shared pointer keeps the family alive until `use` returns, even if it is replaced
    // in the meantime.
    use(*family);
    return true;
}

std::vector<std::string> CommandFamilyRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    result.reserve(families_.size());
    for (const auto& entry : families_) {
        // Copied into a string because `name()` returns a view, which could outlast its family
        // once the lock is released.
        result.emplace_back(entry.family->name());
    }
    return result;
}

}  // namespace kelto::host
