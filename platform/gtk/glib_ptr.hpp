#pragma once
// The reference-counted GLib values the platform keeps beyond a scope (a scope uses g_autoptr).
// Unlike GTK and WebKit objects they may be released on any thread.
#include <glib.h>

#include <memory>

namespace kelto::platform::gtk {

struct GlibRelease {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
    void operator()(GSource* source) const { g_source_unref(source); }
};

template <typename T>
using GlibPtr = std::unique_ptr<T, GlibRelease>;

}  // namespace kelto::platform::gtk
