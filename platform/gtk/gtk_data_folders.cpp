#include "platform/gtk/gtk_data_folders.hpp"

#include <glib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "runtime/folder_writes.hpp"

namespace kelto::platform::gtk {
namespace {

// Mesa's multi-file shader cache: an index of this many bytes, mapped and written in place.
constexpr std::uint64_t kMesaIndexBytes = 1310728;

void report_unwritable(const char* what, const std::string& folder, const char* consequence) {
    auto writable = runtime::check_folder_takes_writes(folder);
    if (!writable) {
        std::fprintf(stderr, "Kelto desktop cannot write to its %s folder %s (%s); %s\n", what,
                     folder.c_str(), writable.error().c_str(), consequence);
    }
}

std::string mesa_cache_folder() {
    if (const char* dir = g_getenv("MESA_SHADER_CACHE_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    g_autofree gchar* dir = g_build_filename(g_get_user_cache_dir(), "mesa_shader_cache", nullptr);
    return dir;
}

// Room still needed for the index to be fully backed: none when it exists with all its blocks.
std::uint64_t mesa_index_bytes_missing(const std::string& folder) {
    g_autofree gchar* index = g_build_filename(folder.c_str(), "index", nullptr);
    struct stat info {};
    if (::stat(index, &info) != 0) {
        return kMesaIndexBytes;
    }
    const auto backed = static_cast<std::uint64_t>(info.st_blocks) * 512;
    return backed >= kMesaIndexBytes ? 0 : kMesaIndexBytes - backed;
}

void keep_mesa_cache_off_unless_it_fits() {
    if (g_getenv("MESA_SHADER_CACHE_DISABLE") != nullptr) {
        return;
    }
    const std::string folder = mesa_cache_folder();
    const std::uint64_t missing = mesa_index_bytes_missing(folder);
    if (missing == 0) {
        return;
    }
    const auto free_bytes = runtime::free_bytes_for(folder);
    if (!free_bytes || *free_bytes < missing || !runtime::check_folder_takes_writes(folder)) {
        // Shaders are then compiled again in every run, which costs time, not the page.
        g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
    }
}

}  // namespace

void check_data_folders(const std::string& application_id) {
    g_autofree gchar* data =
        g_build_filename(g_get_user_data_dir(), application_id.c_str(), nullptr);
    g_autofree gchar* cache =
        g_build_filename(g_get_user_cache_dir(), application_id.c_str(), nullptr);
    report_unwritable("data", data, "cookies and storage of this run will not be kept");
    report_unwritable("cache", cache, "the web engine's caches will not be kept");
    keep_mesa_cache_off_unless_it_fits();
}

}  // namespace kelto::platform::gtk
