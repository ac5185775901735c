#pragma once
// The registered command families, in registration order, behind one lock. The lock only guards
// the list: families are called outside it, so a family may raise events or call into the store
// from inside a call, and one replaced mid-call lives until that call returns.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "host/commands/command_family.hpp"

namespace kelto::host {

class CommandFamilyRegistry {
  public:
    // Sets the family up first (once), then appends it, replacing a family of the same name. A
    // set-up failure names the family and leaves the list unchanged.
    std::expected<void, std::string> register_family(std::unique_ptr<CommandFamily> family,
                                                     const boost::json::value& settings);

    // Sets up, in list order, every family that has not been set up yet.
    std::expected<void, std::string> initialize_all(
        const std::function<const boost::json::value&(std::string_view)>& settings_for);

    // Calls `visit` for each family registered when the call began, in registration order.
    void for_each(const std::function<void(CommandFamily&)>& visit);

    // Runs `use` with the first family of that name; false when there is none.
    bool with_family(std::string_view name, const std::function<void(CommandFamily&)>& use);

    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::shared_ptr<CommandFamily> family;
        bool initialized = false;
    };
    static std::expected<void, std::string> initialize(Entry& entry,
                                                       const boost::json::value& settings);
    std::vector<std::shared_ptr<CommandFamily>> snapshot() const;
    std::shared_ptr<CommandFamily> find(std::string_view name) const;

    mutable std::mutex mutex_;
    std::vector<Entry> families_;
};

}  // namespace kelto::host
