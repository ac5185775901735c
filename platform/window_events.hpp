#pragma once
// Native window changes, already filtered to the ones the host cares about, and whom a window
// tells them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/appearance.hpp"
#include "platform/geometry.hpp"

namespace kelto::platform {

namespace window_event {
struct CloseRequested {};
struct Destroyed {};
struct Resized {
    PhysicalSize size;  // the web view's size
};
struct Moved {
    PhysicalPosition position;
};
struct Focused {
    bool focused = false;
};
struct ScaleFactorChanged {
    double scale_factor = 1.0;
    PhysicalSize size;
};
struct ThemeChanged {
    Theme theme = Theme::light;
};
}  // namespace window_event

// A drag over the web view, taken over before the page sees it. Positions are the pointer in
// whole points (truncated) from the web view's top-left corner; paths are absolute file-system
// paths, empty when the drag carries no files (for example a drag within the page). A drag ends
// with either Drop or Leave, never both.
namespace drag_drop {
struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Position&) const = default;
};
struct Enter {
    std::vector<std::string> paths{};
    Position position{};
    bool operator==(const Enter&) const = default;
};
struct Over {
    Position position{};
    bool operator==(const Over&) const = default;
};
struct Drop {
    std::vector<std::string> paths{};
    Position position{};
    bool operator==(const Drop&) const = default;
};
struct Leave {
    bool operator==(const Leave&) const = default;
};
}  // namespace drag_drop
using DragDropEvent =
    std::variant<drag_drop::Enter, drag_drop::Over, drag_drop::Drop, drag_drop::Leave>;

namespace window_event {
struct DragDrop {
    DragDropEvent stage{};
};
}  // namespace window_event

using WindowEvent =
    std::variant<window_event::CloseRequested, window_event::Destroyed, window_event::Resized,
                 window_event::Moved, window_event::Focused, window_event::ScaleFactorChanged,
                 window_event::ThemeChanged, window_event::DragDrop>;

class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    virtual void on_window_event(const WindowEvent& event) = 0;
};

}  // namespace kelto::platform
