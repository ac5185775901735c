#pragma once
// The events the host itself emits to pages, and the payloads of the window's changes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_events.hpp"

namespace kelto::host::events {

inline constexpr std::string_view kResizeEvent = "shell://resize";
inline constexpr std::string_view kMoveEvent = "shell://move";
inline constexpr std::string_view kCloseRequestedEvent = "shell://close-requested";
inline constexpr std::string_view kDestroyedEvent = "shell://destroyed";
inline constexpr std::string_view kFocusEvent = "shell://focus";
inline constexpr std::string_view kBlurEvent = "shell://blur";
inline constexpr std::string_view kScaleChangeEvent = "shell://scale-change";
inline constexpr std::string_view kThemeChangedEvent = "shell://theme-changed";
inline constexpr std::string_view kDragEnterEvent = "shell://drag-enter";
inline constexpr std::string_view kDragOverEvent = "shell://drag-over";
inline constexpr std::string_view kDragDropEvent = "shell://drag-drop";
inline constexpr std::string_view kDragLeaveEvent = "shell://drag-leave";
inline constexpr std::string_view kWindowCreatedEvent = "shell://window-created";
inline constexpr std::string_view kWebviewCreatedEvent = "shell://webview-created";

struct BuiltinEmission {
    std::string_view event;
    // Serialised JSON.
    std::string payload;
    // Drag events of a window whose content is its own web view go to every listener of the
    // label (AnyLabel), not only the window's.
    bool to_any_label = false;
};

// The page event for a change of a window; nothing for changes pages do not hear of.
std::optional<BuiltinEmission> builtin_emission(const platform::WindowEvent& event);

// {"label": label}, for the created events.
std::string label_payload(std::string_view label);

}  // namespace kelto::host::events
