#include "host/commands/base_directory.hpp"

#include "host/commands/path_algorithms.hpp"

namespace kelto::host::commands {
namespace {

constexpr std::uint16_t kFirstDirectory = 1;
constexpr std::uint16_t kLastDirectory = 23;
constexpr std::uint16_t kResourceFolder = 11;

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

std::optional<std::string> joined(const std::optional<std::string>& folder,
                                  std::initializer_list<std::string_view> parts) {
    if (!folder) {
        return std::nullopt;
    }
    std::string path = *folder;
    for (auto part : parts) {
        path = push_path(path, part);
    }
    return path;
}

}  // namespace

std::expected<std::string, std::string> base_directory_path(
    BaseDirectory directory, const platform::StandardFolders& folders,
    std::string_view identifier) {
    std::optional<std::string> folder;
    switch (directory.number) {
        case 1:
            folder = folders.music;
            break;
        case 2:
            folder = folders.cache;
            break;
        case 3:
            folder = folders.config;
            break;
        case 4:
        case 5:
            folder = folders.data;
            break;
        case 6:
            folder = folders.documents;
            break;
        case 7:
            folder = folders.downloads;
            break;
        case 8:
            folder = folders.pictures;
            break;
        case 9:
            folder = folders.public_share;
            break;
        case 10:
            folder = folders.videos;
            break;
        case 11:
            folder = folders.resources;
            break;
        case 12:
            folder = folders.temp;
            break;
        case 13:
            folder = joined(folders.config, {identifier});
            break;
        case 14:
        case 15:
            folder = joined(folders.data, {identifier});
            break;
        case 16:
            folder = joined(folders.cache, {identifier});
            break;
        case 17:
            folder = joined(folders.state, {identifier, "logs"});
            break;
        case 18:
            folder = folders.desktop;
            break;
        case 20:
            folder = joined(folders.data, {"fonts"});
            break;
        case 21:
            folder = folders.home;
            break;
        default:
            break;  // 19, 22 and 23 have no folder here
    }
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
    auto number = ArgumentType<std::uint16_t>::read(value);
    if (!number) {
        return std::unexpected(std::move(number).error());
    }
    if (*number < commands::kFirstDirectory || *number > commands::kLastDirectory) {
        return std::unexpected("invalid value: " + std::to_string(*number) + ", expected " +
                               commands::expected_directory_numbers());
    }
    return commands::BaseDirectory{*number};
}

}  // namespace kelto::host
