#pragma once
// The key every page call must present: made once per run, before any window exists.
#include <expected>
#include <string>
#include <system_error>

namespace kelto::host {

inline constexpr std::size_t kInvokeKeyBytes = 16;

// 16 bytes from the entropy source, Z85-encoded (20 characters).
std::expected<std::string, std::error_code> make_invoke_key();

// The run's invoke key; an entropy failure is fatal before any window exists.
std::string make_invoke_key_or_exit();

}  // namespace kelto::host
