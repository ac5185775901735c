/*
 * Answers two questions about the desktop through GDK and GLib: where the pointer is, and where
 * the user's standard folders and the program's resources lie. A missing pointer is reported as an
 * error text, while a folder that cannot be determined is just an empty optional, so one gap
 * doesn't spoil the rest.
 */
#include "platform/gtk/gtk_desktop_queries.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <system_error>

namespace kelto::platform::gtk {
namespace {

// Copies the text, as the strings passed in belong to GLib. Null and empty both count as "no
// folder"; g_get_user_special_dir() returns null for a folder that isn't set up.
std::optional<std::string> text_of(const char* path) {
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return std::string(path);
}

std::optional<std::string> special(GUserDirectory directory) {
    return text_of(g_get_user_special_dir(directory));
}

// An installed program lives in PREFIX/bin and its read-only files in PREFIX/share/NAME; a
// program started from elsewhere (a build folder) keeps them beside itself.
std::optional<std::string> resource_folder(std::string_view package_name) {
    std::error_code error;
    // On Linux this link names the running executable. The error_code overload makes a failed read
    // an empty result instead of an exception.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) {
        return std::nullopt;
    }
    const auto folder = executable.parent_path();
    // /usr/bin/app with package name "notes" gives /usr/share/notes, while /work/build/app gives
    // /work/build. Whether the folder exists is not checked.
    if (folder.filename() == "bin" && folder.has_parent_path()) {
        return (folder.parent_path() / "share" / package_name).string();
    }
    return folder.string();
}

}  // namespace

std::expected<CursorPosition, std::string> query_cursor_position() {
    GdkDisplay* display = gdk_display_get_default();
    // Each step passes a null on, so a missing display, seat or pointer all end in the one check
    // below.
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return std::unexpected(std::string("the display has no pointer"));
    }
    double x = 0;
    double y = 0;
    gdk_device_get_position_double(pointer, nullptr, &x, &y);
    // GDK gives application pixels; the monitor under the pointer says how large they are.
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_point(display, static_cast<int>(x), static_cast<int>(y));
    // A pointer at 400.5 on a monitor of scale 2 is reported as 801; with no monitor found, the
    // coordinates stay unscaled.
    const double scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
    return CursorPosition{x * scale, y * scale};
}

StandardFolders query_standard_folders(std::string_view package_name) {
    return StandardFolders{
        .home = text_of(g_get_home_dir()),
        .cache = text_of(g_get_user_cache_dir()),
        .config = text_of(g_get_user_config_dir()),
        .data = text_of(g_get_user_data_dir()),
        .state = text_of(g_get_user_state_dir()),
        .temp = text_of(g_get_tmp_dir()),
        .music = special(G_USER_DIRECTORY_MUSIC),
        .documents = special(G_USER_DIRECTORY_DOCUMENTS),
        .downloads = special(G_USER_DIRECTORY_DOWNLOAD),
        .pictures = special(G_USER_DIRECTORY_PICTURES),
        .public_share = special(G_USER_DIRECTORY_PUBLIC_SHARE),
        .videos = special(G_USER_DIRECTORY_VIDEOS),
        .desktop = special(G_USER_DIRECTORY_DESKTOP),
        .resources = resource_folder(package_name),
    };
}

}  // namespace kelto::platform::gtk
