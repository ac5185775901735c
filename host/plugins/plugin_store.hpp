#pragma once
// The registered command families, in registration order, behind one lock.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "host/plugins/command_family.hpp"

namespace kelto::host {

class PluginStore {
  public:
    // Sets the family up first (once), then appends it, replacing a family of the same name. A
    // set-up failure names the family and leaves the list unchanged.
    std::expected<void, std::string> register_family(std::unique_ptr<CommandFamily> family,
                                                     const boost::json::value& settings);

    // Sets up, in list order, every family that has not been set up yet.
    std::expected<void, std::string> initialize_all(
        const std::function<const boost::json::value&(std::string_view)>& settings_for);

    // Calls `visit` for each family in registration order, under the lock.
    void for_each(const std::function<void(CommandFamily&)>& visit);

    // Runs `use` with the first family of that name, under the lock; false when there is none.
    bool with_family(std::string_view name, const std::function<void(CommandFamily&)>& use);

    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::unique_ptr<CommandFamily> family;
        bool initialized = false;
    };
    static std::expected<void, std::string> initialize(Entry& entry,
                                                       const boost::json::value& settings);

    mutable std::mutex mutex_;
    std::vector<Entry> families_;
};

}  // namespace kelto::host
