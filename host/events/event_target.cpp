#include "host/events/event_target.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "host/commands/command_arguments.hpp"
#include "runtime/try.hpp"

namespace kelto::host::events {
namespace {

// A new kind needs a row here: without one it cannot be parsed, and event_target_to_json leaves
// out "kind". The names in the unknown-variant message are written by hand and must follow.
constexpr std::array<std::pair<std::string_view, TargetKind>, 6> kKinds{{
    {"Any", TargetKind::any},
    {"AnyLabel", TargetKind::any_label},
    {"App", TargetKind::app},
    {"Window", TargetKind::window},
    {"Webview", TargetKind::webview},
    {"WebviewWindow", TargetKind::webview_window},
}};

constexpr std::string_view kEnumName = "internally tagged enum EventTarget";

bool has_label(TargetKind kind) {
    return kind != TargetKind::any && kind != TargetKind::app;
}

}  // namespace

std::expected<EventTarget, std::string> parse_event_target(const boost::json::value& value) {
    const auto* object = value.if_object();
    if (object == nullptr) {
        return std::unexpected(invalid_type(value, kEnumName));
    }
    // Every fault of the tag names the enum: the page learns what kind of value was expected,
    // not only which field was wrong.
    const auto* kind = object->if_contains("kind");
    if (kind == nullptr) {
        return std::unexpected("missing field `kind`, expected " + std::string(kEnumName));
    }
    if (!kind->is_string()) {
        return std::unexpected(
            invalid_type(*kind, "the variant identifier of " + std::string(kEnumName)));
    }
    EventTarget target;
    bool known = false;
    for (const auto& [name, parsed] : kKinds) {
        if (kind->get_string() == name) {
            target.kind = parsed;
            known = true;
        }
    }
    if (!known) {
        return std::unexpected("unknown variant `" + std::string(kind->get_string()) + "` of " +
                               std::string(kEnumName) +
                               ", expected one of `Any`, `AnyLabel`, `App`, `Window`, "
                               "`Webview`, `WebviewWindow`");
    }
    if (has_label(target.kind)) {
        const auto* label = object->if_contains("label");
        if (label == nullptr) {
            return std::unexpected("missing field `label`");
        }
        KELTO_TRY(target.label, json_to_string(*label));
    }
    return target;
}

boost::json::value event_target_to_json(const EventTarget& target) {
    boost::json::object object;
    for (const auto& [name, kind] : kKinds) {
        if (kind == target.kind) {
            object["kind"] = name;
        }
    }
    if (has_label(target.kind)) {
        object["label"] = target.label;
    }
    return object;
}

bool listener_hears(const EventTarget& listener, const EventTarget& emission) {
    if (listener.kind == TargetKind::any || emission.kind == TargetKind::any) {
        return true;
    }
    // Any is already dealt with, so App meets only App here, and labels are not looked at.
    if (emission.kind == TargetKind::app || listener.kind == TargetKind::app) {
        return listener.kind == emission.kind;
    }
    // A Window listener labelled main hears AnyLabel main and Window main, but not Webview main or
    // Window other.
    if (listener.label != emission.label) {
        return false;
    }
    // AnyLabel on either side meets every labelled kind; otherwise the kinds must agree.
    return listener.kind == TargetKind::any_label || emission.kind == TargetKind::any_label ||
           listener.kind == emission.kind;
}

// Differs from listener_hears with a Window target in two ways: AnyLabel listeners do not hear it,
// and WebviewWindow listeners of the same label do.
bool listener_hears_window(const EventTarget& listener, std::string_view window_label) {
    return listener.kind == TargetKind::any ||
           ((listener.kind == TargetKind::window || listener.kind == TargetKind::webview_window) &&
            listener.label == window_label);
}

bool listener_hears_webview(const EventTarget& listener, std::string_view webview_label) {
    return listener.kind == TargetKind::any ||
           ((listener.kind == TargetKind::webview || listener.kind == TargetKind::webview_window) &&
            listener.label == webview_label);
}

}  // namespace kelto::host::events
