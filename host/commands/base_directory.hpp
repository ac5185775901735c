#pragma once
// The numbered base folders a page may ask for, mapped to this desktop's standard folders.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "host/commands/command_arguments.hpp"
#include "platform/desktop_queries.hpp"

namespace kelto::host::commands {

inline constexpr std::string_view kUnknownPathMessage = "unknown path";

// A number from 1 to 23.
struct BaseDirectory {
    std::uint16_t number = 0;
};

// The folder of a number, or "unknown path" when this desktop has none.
std::expected<std::string, std::string> base_directory_path(
    BaseDirectory directory, const platform::StandardFolders& folders, std::string_view identifier);

// The folder with `path` appended; below the resource folder `path` cannot climb out.
std::expected<std::string, std::string> resolve_directory(BaseDirectory directory,
                                                          const std::optional<std::string>& path,
                                                          const platform::StandardFolders& folders,
                                                          std::string_view identifier);

}  // namespace kelto::host::commands

namespace kelto::host {

// Numbers outside 1 to 23 are refused as invalid values.
template <>
struct ArgumentType<commands::BaseDirectory> {
    static std::expected<commands::BaseDirectory, std::string> read(
        const boost::json::value& value);
};

}  // namespace kelto::host
