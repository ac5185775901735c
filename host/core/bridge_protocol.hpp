#pragma once
// Names on the wire between the page scripts and the host: their one definition. The page
// scripts get theirs filled in from here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kelto::host::bridge {
namespace wire_detail {

// The texts of `Parts` one after another, made at compile time, so that a name that is part of a
// longer text is still written once.
template <const std::string_view&... Parts>
struct Joined {
    static constexpr std::array<char, (Parts.size() + ...)> kChars = [] {
        std::array<char, (Parts.size() + ...)> chars{};
        auto* out = chars.data();
        ((out = std::ranges::copy(Parts, out).out), ...);
        return chars;
    }();
    static constexpr std::string_view kText{kChars.data(), kChars.size()};
};

inline constexpr std::string_view kWindowDot = "window.";
inline constexpr std::string_view kDot = ".";
inline constexpr std::string_view kOpenCall = "(";
inline constexpr std::string_view kOpenCallOfArray = "([";

}  // namespace wire_detail

inline constexpr std::string_view kBridgeScheme = "ipc";
// The host's message handler, and the type of the event by which page scripts reach it.
inline constexpr std::string_view kMessageHandlerName = "__SHELL_IPC__";

inline constexpr std::string_view kInvokeKeyHeader = "Shell-Invoke-Key";
inline constexpr std::string_view kCallbackHeader = "Shell-Callback";
inline constexpr std::string_view kErrorHeader = "Shell-Error";
inline constexpr std::string_view kResponseHeader = "Shell-Response";
// The field of a posted message that carries the invoke key.
inline constexpr std::string_view kInvokeKeyField = "__SHELL_INVOKE_KEY__";

// Sent with the channel fetch command: the id of the queued data to answer.
inline constexpr std::string_view kChannelIdHeader = "Shell-Channel-Id";

// The page's object of bridge internals, and its function that runs a callback by id.
inline constexpr std::string_view kInternalsObject = "__SHELL_INTERNALS__";
inline constexpr std::string_view kRunCallbackFunction = "runCallback";
// "window.__SHELL_INTERNALS__.runCallback(": how the host's answer scripts begin.
inline constexpr std::string_view kRunCallbackCall =
    wire_detail::Joined<wire_detail::kWindowDot, kInternalsObject, wire_detail::kDot,
                        kRunCallbackFunction, wire_detail::kOpenCall>::kText;
// The same run for a callback whose value is JSON text: one argument, [id, value]. A script that
// is a call with one JSON argument is read by the engine as data, with no script compiled for it,
// so that a page's many answers do not each cost a compilation and a place in the engine's cache
// of compiled scripts.
inline constexpr std::string_view kRunCallbackPairFunction = "runCallbackPair";
// "window.__SHELL_INTERNALS__.runCallbackPair([": how the host's answers with JSON text begin.
inline constexpr std::string_view kRunCallbackPairCall =
    wire_detail::Joined<wire_detail::kWindowDot, kInternalsObject, wire_detail::kDot,
                        kRunCallbackPairFunction, wire_detail::kOpenCallOfArray>::kText;
// Its function that hands one host event, a single JSON object, to the page's dispatch.
inline constexpr std::string_view kDeliverEventFunction = "deliverEvent";
// "window.__SHELL_INTERNALS__.deliverEvent(": how the host's delivery scripts begin.
inline constexpr std::string_view kDeliverEventCall =
    wire_detail::Joined<wire_detail::kWindowDot, kInternalsObject, wire_detail::kDot,
                        kDeliverEventFunction, wire_detail::kOpenCall>::kText;

inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kBytesType = "application/octet-stream";

}  // namespace kelto::host::bridge
