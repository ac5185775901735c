#include "host/commands/base_directory.hpp"

#include <algorithm>

#include "host/commands/path_algorithms.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

constexpr std::uint16_t kFirstDirectory = 1;
constexpr std::uint16_t kLastDirectory = 23;
// Must stay equal to the table row for `resources`: `resolve_directory` picks the contained way of
// appending by this number, not by the row.
constexpr std::uint16_t kResourceFolder = 11;

// Built from the two bounds, so the message follows them when they change: "one of: 1, 2, 3" and
// so on up to 23.
std::string expected_directory_numbers() {
    std::string text = "one of: ";
    for (std::uint16_t number = kFirstDirectory; number <= kLastDirectory; ++number) {
        if (number != kFirstDirectory) {
            text += ", ";
        }
        text += std::to_string(number);
    }
    return text;
}

using platform::StandardFolders;

// Where a number's folder is: a standard folder, then the application's identifier and one more
// part below it where the rule says so.
struct FolderRule {
    std::uint16_t number;
    // A pointer to member names the field without needing an object, which lets the table be a
    // constant; it is applied to the folders handed in with each call.
    std::optional<std::string> StandardFolders::*folder;
    bool below_identifier = false;
    std::string_view then{};
};

// 19, 22 and 23 have no folder here.
constexpr FolderRule kFolderRules[] = {
    {1, &StandardFolders::music},
    {2, &StandardFolders::cache},
    {3, &StandardFolders::config},
    {4, &StandardFolders::data},
    {5, &StandardFolders::data},
    {6, &StandardFolders::documents},
    {7, &StandardFolders::downloads},
    {8, &StandardFolders::pictures},
    {9, &StandardFolders::public_share},
    {10, &StandardFolders::videos},
    {11, &StandardFolders::resources},
    {12, &StandardFolders::temp},
    {13, &StandardFolders::config, true},
    {14, &StandardFolders::data, true},
    {15, &StandardFolders::data, true},
    {16, &StandardFolders::cache, true},
    {17, &StandardFolders::state, true, "logs"},
    {18, &StandardFolders::desktop},
    {20, &StandardFolders::data, false, "fonts"},
    {21, &StandardFolders::home},
};

}  // namespace

std::expected<std::string, std::string> base_directory_path(BaseDirectory directory,
                                                            const StandardFolders& folders,
                                                            std::string_view identifier) {
    // A number without a row, such as 19, gives the end iterator, and `folder` then stays empty
    // through the steps below.
    const auto rule = std::ranges::find(kFolderRules, directory.number, &FolderRule::number);
    std::optional<std::string> folder;
    if (rule != std::ranges::end(kFolderRules)) {
        folder = folders.*(rule->folder);
    }
    // The identifier has to go on before `then`: number 17 takes the state folder, adds the
    // identifier and adds "logs" last.
    if (folder && rule->below_identifier) {
        folder = push_path(*folder, identifier);
    }
    if (folder && !rule->then.empty()) {
        folder = push_path(*folder, rule->then);
    }
    // One message covers a number without a row, a standard folder that is not set, and an empty
    // result.
    if (!folder || folder->empty()) {
        return std::unexpected(std::string(kUnknownPathMessage));
    }
    return *std::move(folder);
}

std::expected<std::string, std::string> resolve_directory(BaseDirectory directory,
                                                          const std::optional<std::string>& path,
                                                          const platform::StandardFolders& folders,
                                                          std::string_view identifier) {
    auto folder = base_directory_path(directory, folders, identifier);
    // Without a path the folder itself, or its error, is the answer. A path that is present but
    // empty still goes on to be appended.
    if (!folder || !path) {
        return folder;
    }
    if (directory.number == kResourceFolder) {
        return push_path_contained(*folder, *path);
    }
    return push_path(*folder, *path);
}

}  // namespace kelto::host::commands

namespace kelto::host {

std::expected<commands::BaseDirectory, std::string> ArgumentType<commands::BaseDirectory>::read(
    const boost::json::value& value) {
    KELTO_TRY(const std::uint16_t number, ArgumentType<std::uint16_t>::read(value));
    if (number < commands::kFirstDirectory || number > commands::kLastDirectory) {
        return std::unexpected("invalid value: " + std::to_string(number) + ", expected " +
                               commands::expected_directory_numbers());
    }
    return commands::BaseDirectory{number};
}

}  // namespace kelto::host
