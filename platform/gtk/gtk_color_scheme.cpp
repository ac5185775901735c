#include "platform/gtk/gtk_color_scheme.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/gtk_session_bus.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

// Read answers with the value wrapped in one variant more than ReadOne does; either way the
// value sits inside variants.
GVariant* unwrap(GVariant* value) {
    g_autoptr(GVariant) current = g_variant_ref(value);
    while (g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(current);
        g_autoptr(GVariant) outer = std::exchange(current, inner);
    }
    return static_cast<GVariant*>(g_steal_pointer(&current));
}

// The portal's value as a dark preference: 1 prefers dark, 2 prefers light; 0 (no preference)
// and values the portal does not define leave it to the toolkit.
std::optional<bool> dark_from_color_scheme(guint32 scheme) {
    switch (scheme) {
        case 1:
            return true;
        case 2:
            return false;
        default:
            return std::nullopt;
    }
}

}  // namespace

DesktopColorScheme::DesktopColorScheme()
    : cancellable_(MainThreadRef<GCancellable>::adopt(g_cancellable_new())) {
    gboolean prefers_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefers_dark,
                 nullptr);
    toolkit_prefers_dark_ = prefers_dark;
    if (!session_bus_known()) {
        return;
    }
    // The process's shared connection, which the single-instance claim uses next anyway.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return;  // no bus after all: the toolkit's settings stand
    }
    bus_ = MainThreadRef<GDBusConnection>::adopt(bus);
    // Subscribed before the first read, so that no switch falls between the two.
    auto link = std::make_unique<Link>(Link{this});
    link_ = link.get();
    subscription_ =
        g_dbus_connection_signal_subscribe(bus, kPortal, kSettings, "SettingChanged", kPortalPath,
                                           kNamespace, G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed,
                                           hand_over(std::move(link)), destroy_data<Link>);
    first_read_context_ = GlibPtr<GMainContext>(g_main_context_new());
    g_main_context_push_thread_default(first_read_context_.get());
    read();
    g_main_context_pop_thread_default(first_read_context_.get());
}

DesktopColorScheme::~DesktopColorScheme() {
    // Answers still to come find the cancellation, and signals still queued find no object.
    g_cancellable_cancel(cancellable_.get());
    if (first_read_context_ != nullptr) {
        while (g_main_context_iteration(first_read_context_.get(), FALSE)) {
        }
        first_read_context_.reset();
    }
    if (subscription_ != 0) {
        link_->scheme = nullptr;
        g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
    }
}

void DesktopColorScheme::settle(std::chrono::milliseconds bound) {
    if (first_read_context_ == nullptr) {
        return;
    }
    GMainContext* context = first_read_context_.get();
    g_main_context_push_thread_default(context);
    if (answer_pending_ && !forced_) {
        bool waited = false;
        g_autoptr(GSource) timeout = g_timeout_source_new(static_cast<guint>(bound.count()));
        g_source_set_callback(
            timeout,
            [](gpointer flag) {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &waited, nullptr);
        g_source_attach(timeout, context);
        while (answer_pending_ && !waited) {
            g_main_context_iteration(context, TRUE);
        }
        g_source_destroy(timeout);
    }
    const bool unanswered = answer_pending_;
    if (unanswered || reads_pending_ > 0) {
        // Given up, or answered while the other method's question is still out: its reply would
        // go to this context, which nobody runs again. Cancelled here, it ends in the loop below.
        g_cancellable_cancel(cancellable_.get());
    }
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    first_read_context_.reset();
    if (unanswered && !forced_) {
        // The late answer is asked for again on the program's own loop, to be followed there.
        cancellable_ = MainThreadRef<GCancellable>::adopt(g_cancellable_new());
        read();
    }
}

void DesktopColorScheme::force(Theme theme) {
    forced_ = true;
    set_prefer_dark(theme == Theme::dark);
}

void DesktopColorScheme::read() {
    answer_pending_ = true;
    // Portals before version 2 know only Read, later ones may drop it: both are asked at once,
    // since the first answer is handled only when the first window is about to be made, and a
    // second question asked only then would keep that window waiting for its round trip.
    reads_pending_ = 0;
    for (const char* method : {"ReadOne", "Read"}) {
        ++reads_pending_;
        g_dbus_connection_call(bus_.get(), kPortal, kPortalPath, kSettings, method,
                               g_variant_new("(ss)", kNamespace, kKey), G_VARIANT_TYPE("(v)"),
                               G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), on_read, this);
    }
}

void DesktopColorScheme::on_read(GObject* bus, GAsyncResult* result, gpointer self) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return;
    }
    auto* scheme = static_cast<DesktopColorScheme*>(self);
    --scheme->reads_pending_;
    if (reply == nullptr) {
        // The method this portal does not know, or a fault (no portal, no such setting): when
        // neither answers, the toolkit's settings stay as they are.
        if (scheme->reads_pending_ == 0) {
            scheme->answer_pending_ = false;
        }
        return;
    }
    // The first value is the answer; the other method's reads the same setting.
    if (!std::exchange(scheme->answer_pending_, false) || scheme->changed_) {
        return;
    }
    g_autoptr(GVariant) value = g_variant_get_child_value(reply, 0);
    scheme->follow(value);
}

void DesktopColorScheme::on_setting_changed(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar*, GVariant* parameters,
                                            gpointer link) {
    auto* scheme = static_cast<Link*>(link)->scheme;
    if (scheme == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) {
        return;
    }
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    if (g_strcmp0(space, kNamespace) != 0 || g_strcmp0(key, kKey) != 0) {
        return;
    }
    scheme->changed_ = true;
    scheme->follow(value);
}

void DesktopColorScheme::follow(GVariant* value) {
    g_autoptr(GVariant) inner = unwrap(value);
    if (forced_ || !g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
        return;
    }
    set_prefer_dark(
        dark_from_color_scheme(g_variant_get_uint32(inner)).value_or(toolkit_prefers_dark_));
}

void DesktopColorScheme::set_prefer_dark(bool dark) {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean current = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
    // Only a real change: every notification makes the windows and the engine look again.
    if (static_cast<bool>(current) != dark) {
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
    }
}

}  // namespace kelto::platform::gtk
