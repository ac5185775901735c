#pragma once
// Names on the wire between the page scripts and the host.
#include <string_view>

namespace kelto::host::bridge {

inline constexpr std::string_view kBridgeScheme = "ipc";
// The host's message handler, and the type of the event by which page scripts reach it.
inline constexpr std::string_view kMessageHandlerName = "__SHELL_IPC__";

inline constexpr std::string_view kInvokeKeyHeader = "Shell-Invoke-Key";
inline constexpr std::string_view kCallbackHeader = "Shell-Callback";
inline constexpr std::string_view kErrorHeader = "Shell-Error";
inline constexpr std::string_view kResponseHeader = "Shell-Response";
// The field of a posted message that carries the invoke key.
inline constexpr std::string_view kInvokeKeyField = "__SHELL_INVOKE_KEY__";

inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kBytesType = "application/octet-stream";

}  // namespace kelto::host::bridge
