/*
 * Translates native window events into the events pages receive: a name with a payload that is
 * already JSON text. builtin_emission picks the branch by the event's type at compile time and
 * hands drag events to drag_emission, which does the same for the stages of a drag. The small
 * helpers build the JSON parts that several events share. Nothing is sent from here; the caller
 * gets the emission back.
 */
#include "host/events/builtin_events.hpp"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace kelto::host::events {
namespace {

using boost::json::object;
using boost::json::serialize;

object size_json(const platform::PhysicalSize& size) {
    return object{{"width", size.width}, {"height", size.height}};
}

// Named only in a static_assert that is never instantiated, which clang counts as unused.
template <typename>
[[maybe_unused]] inline constexpr bool kUnhandled = false;

object position_json(const platform::drag_drop::Position& position) {
    return object{{"x", position.x}, {"y", position.y}};
}

// No paths give an empty array, so "paths" is present in the payload either way.
boost::json::array paths_json(const std::vector<std::string>& paths) {
    boost::json::array array;
    for (const auto& path : paths) {
        array.emplace_back(path);
    }
    return array;
}

BuiltinEmission drag_emission(const platform::DragDropEvent& stage) {
    namespace dd = platform::drag_drop;
    // The lambda names its return type because std::visit needs the same one from each
    // alternative.
    return std::visit(
        [](const auto& s) -> BuiltinEmission {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, dd::Enter>) {
                return {kDragEnterEvent,
                        serialize(object{{"paths", paths_json(s.paths)},
                                         {"position", position_json(s.position)}}),
                        true};
            } else if constexpr (std::is_same_v<S, dd::Over>) {
                // Moving over the window sends only the position; the paths come with the enter
                // and drop stages.
                return {kDragOverEvent, serialize(object{{"position", position_json(s.position)}}),
                        true};
            } else if constexpr (std::is_same_v<S, dd::Drop>) {
                return {kDragDropEvent,
                        serialize(object{{"paths", paths_json(s.paths)},
                                         {"position", position_json(s.position)}}),
                        true};
            } else {
                // Takes whatever stage has no branch above, so a stage added to the variant needs
                // its own branch or it is sent as a leave.
                return {kDragLeaveEvent, "null", true};
            }
        },
        stage);
}

}  // namespace

std::optional<BuiltinEmission> builtin_emission(const platform::WindowEvent& event) {
    namespace we = platform::window_event;
    return std::visit(
        [](const auto& e) -> std::optional<BuiltinEmission> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, we::CloseRequested>) {
                // "null" is JSON text, so an event without data still has a payload that parses.
                return BuiltinEmission{kCloseRequestedEvent, "null"};
            } else if constexpr (std::is_same_v<E, we::Destroyed>) {
                return BuiltinEmission{kDestroyedEvent, "null"};
            } else if constexpr (std::is_same_v<E, we::Resized>) {
                return BuiltinEmission{kResizeEvent, serialize(size_json(e.size))};
            } else if constexpr (std::is_same_v<E, we::Moved>) {
                return BuiltinEmission{kMoveEvent,
                                       serialize(object{{"x", e.position.x}, {"y", e.position.y}})};
            } else if constexpr (std::is_same_v<E, we::Focused>) {
                // One native event becomes two page events, told apart by the name alone.
                return BuiltinEmission{e.focused ? kFocusEvent : kBlurEvent, "null"};
            } else if constexpr (std::is_same_v<E, we::ScaleFactorChanged>) {
                return BuiltinEmission{kScaleChangeEvent,
                                       serialize(object{{"scaleFactor", e.scale_factor},
                                                        {"size", size_json(e.size)}})};
            } else if constexpr (std::is_same_v<E, we::ThemeChanged>) {
                // The quotes are part of the payload, as it must be a JSON string and does not
                // pass through serialize. Any theme other than dark is sent as light.
                return BuiltinEmission{kThemeChangedEvent,
                                       e.theme == platform::Theme::dark ? "\"dark\"" : "\"light\""};
            } else if constexpr (std::is_same_v<E, we::DragDrop>) {
                return drag_emission(e.stage);
            } else {
                // The condition depends on E, so it is checked only if this branch is
                // instantiated: an event type without a branch above stops the build.
                static_assert(kUnhandled<E>, "every window change has a page event");
            }
        },
        event);
}

// Serializing escapes the label, so one with a quote in it, such as a"b, still gives valid JSON.
std::string label_payload(std::string_view label) {
    return serialize(object{{"label", label}});
}

}  // namespace kelto::host::events
