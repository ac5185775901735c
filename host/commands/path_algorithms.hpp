#pragma once
// Text-only path operations for pages (Unix paths, "/" separated). Nothing here touches the file
// system.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelto::host::commands {

inline constexpr std::string_view kNoParentMessage = "path does not have a parent";
inline constexpr std::string_view kNoExtensionMessage = "path does not have an extension";
inline constexpr std::string_view kNoBasenameMessage = "path does not have a basename";

std::string normalize_path(std::string_view path);
std::string join_paths(std::span<const std::string> paths);
// Each element is appended to `current_dir` in turn (an absolute one replaces what came before);
// "." and ".." are then resolved.
std::string resolve_paths(std::string_view current_dir, std::span<const std::string> paths);
std::expected<std::string, std::string> path_dirname(std::string_view path);
std::expected<std::string, std::string> path_extname(std::string_view path);
std::expected<std::string, std::string> path_basename(std::string_view path,
                                                      const std::optional<std::string>& ext);
bool path_is_absolute(std::string_view path);

// `base` with `path` appended; an absolute `path` replaces it.
std::string push_path(std::string_view base, std::string_view path);
// `base` with `path` appended one component at a time, so that the result stays inside `base`:
// "." is dropped, ".." becomes "_up_" and a leading root "_root_".
std::string push_path_contained(std::string_view base, std::string_view path);

}  // namespace kelto::host::commands
