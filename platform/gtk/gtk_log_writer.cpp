/*
 * Puts a writer in front of GLib's default one that ends the process on a lost display or a fatal
 * level and passes other messages on. install_log_writer stores the fatal levels in g_fatal_levels
 * before it sets the writer, because write_log reads them from its first message on.
 */
#include "platform/gtk/gtk_log_writer.hpp"

#include <glib.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/gtk/gtk_display_loss.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// Levels that end the process once written: errors always, and whatever else G_DEBUG or the
// program made fatal before the writer was installed.
GLogLevelFlags g_fatal_levels = G_LOG_LEVEL_ERROR;

// A negative length marks nul-terminated text; otherwise the length counts and there may be no
// terminator. The view borrows the field's memory and must not outlive the log call.
std::string_view field_text(const GLogField& field) {
    if (field.value == nullptr) {
        return {};
    }
    const auto* text = static_cast<const char*>(field.value);
    return field.length < 0 ? std::string_view(text)
                            : std::string_view(text, static_cast<std::size_t>(field.length));
}

GLogWriterOutput write_log(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    std::string_view domain;
    std::string_view message;
    for (gsize i = 0; i < count; ++i) {
        const std::string_view key = fields[i].key;
        if (key == "GLIB_DOMAIN") {
            domain = field_text(fields[i]);
        } else if (key == "MESSAGE") {
            message = field_text(fields[i]);
        }
    }
    // Tested before the level, so that a lost display is reported as such even if its message is
    // also fatal.
    if (is_display_loss_message(domain, message)) {
        end_for_lost_display(message);
    }
    if ((level & g_fatal_levels) != 0) {
        std::string report = "a library ended the program on an error";
        if (!domain.empty()) {
            report += " (" + std::string(domain) + ")";
        }
        runtime::fatal(report + ": " + std::string(message));
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void install_log_writer() {
    static bool installed = false;
    if (std::exchange(installed, true)) {
        return;
    }
    // Read back by setting it: GLib has no getter. Errors are always fatal.
    const GLogLevelFlags always_fatal =
        g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK));
    g_log_set_always_fatal(always_fatal);
    // The level mask strips GLib's recursion and fatal flag bits, which are not levels. A mask of
    // 21 (recursion 1, error 4, warning 16) becomes 20.
    g_fatal_levels =
        static_cast<GLogLevelFlags>((always_fatal | G_LOG_LEVEL_ERROR) & G_LOG_LEVEL_MASK);
    g_log_set_writer_func(write_log, nullptr, nullptr);
}

}  // namespace kelto::platform::gtk
