#pragma once
// Command families as this program registers them, each knowing the commands its manifest names:
// a stand-in for the command registry when judging calls.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "host/acl/access_types.hpp"
#include "host/acl/command_families.hpp"

namespace kelto::test {

using host::acl::CommandFamilies;
using host::acl::ManifestMap;

// The families this program registers, knowing the commands of their manifests: every core
// family except tray, then the channel family with its fetch command.
class ManifestCommandFamilies : public CommandFamilies {
  public:
    explicit ManifestCommandFamilies(const ManifestMap& manifests) {
        for (const auto& [name, manifest] : manifests) {
            if (!name.starts_with("core:") || name == "core:tray") {
                continue;
            }
            auto& commands = families_[name.substr(5)];
            for (const auto& [id, permission] : manifest.permissions) {
                commands.insert(permission.allow.begin(), permission.allow.end());
            }
        }
        families_["__SHELL_CHANNEL__"] = {"fetch"};
    }
    bool has_family(std::string_view family) const override {
        return families_.find(family) != families_.end();
    }
    bool family_knows(std::string_view family, std::string_view command) const override {
        const auto found = families_.find(family);
        return found != families_.end() && found->second.contains(std::string(command));
    }
    bool application_knows(std::string_view) const override { return false; }

  private:
    std::map<std::string, std::set<std::string>, std::less<>> families_;
};

}  // namespace kelto::test
