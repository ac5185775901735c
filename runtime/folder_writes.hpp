#pragma once
// Whether a folder can take writes, asked before anything relies on it: the folder, or where it
// would be created, gets a small file written and removed again. Nothing is left behind, and a
// folder that does not exist yet is not created.
#include <cstdint>
#include <expected>
#include <string>

namespace kelto::runtime {

// The folder itself when it exists, else its nearest existing ancestor, where making it would
// start. An error names why there is none (a file in the way).
std::expected<std::string, std::string> nearest_existing_folder(const std::string& path);

// Empty when a file can be made and written there; else the system's reason ("Read-only file
// system", "No space left on device", ...).
std::expected<void, std::string> check_folder_takes_writes(const std::string& path);

// Bytes that an unprivileged writer may still use on the file system that holds `path` (or would
// hold it); none when that cannot be told.
std::expected<std::uint64_t, std::string> free_bytes_for(const std::string& path);

}  // namespace kelto::runtime
