/*
 * Turns GTK's drag signals on the web view into enter, over, drop and leave events for the sink.
 * File names come asynchronously: a new drag or a drop asks the source for its list, and on_data
 * matches the answer to the oldest entry of wanted_. A leave waits for an idle callback, which a
 * following motion or drop cancels. context_ ties these steps to one drag, and reset clears the
 * state when it ends.
 */
#include "platform/gtk/gtk_drag_drop.hpp"

#include <utility>

namespace kelto::platform::gtk {
namespace {

constexpr const char* kUriList = "text/uri-list";

bool offers_uri_list(GdkDragContext* context) {
    // Atoms are interned, so equal names give the same atom and comparing the values is enough.
    const GdkAtom uri_list = gdk_atom_intern_static_string(kUriList);
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
         target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list) {
            return true;
        }
    }
    return false;
}

// Local files of the list; other addresses (a dragged link, for example) are no paths.
std::vector<std::string> file_paths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    // Null means that the answer held no URI list. The caller gets an empty vector and still
    // reports its enter or drop.
    if (uris == nullptr) {
        return paths;
    }
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
        g_autofree gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (path != nullptr) {
            paths.emplace_back(path);
        }
    }
    return paths;
}

}  // namespace

DragDropInterceptor::DragDropInterceptor(GtkWidget* webview, Sink sink)
    : widget_(webview), sink_(std::move(sink)) {
    // Connected ahead of the engine's own handlers, which never run for these signals.
    g_signal_connect(widget_, "drag-motion", G_CALLBACK(on_motion), this);
    g_signal_connect(widget_, "drag-drop", G_CALLBACK(on_drop), this);
    g_signal_connect(widget_, "drag-leave", G_CALLBACK(on_leave), this);
    g_signal_connect(widget_, "drag-data-received", G_CALLBACK(on_data), this);
}

DragDropInterceptor::~DragDropInterceptor() {
    // The idle callback and the signal handlers all hold a bare pointer to this object, so both
    // must be gone before it is.
    leave_source_.cancel();
    g_signal_handlers_disconnect_by_data(widget_, this);
}

// Clearing wanted_ also disowns requests still under way: on_data drops an answer that finds the
// queue empty or another drag in context_.
void DragDropInterceptor::reset() {
    context_ = nullptr;
    entered_ = false;
    wanted_.clear();
}

bool DragDropInterceptor::request_paths(GdkDragContext* context, Wanted wanted, guint time) {
    if (!offers_uri_list(context)) {
        return false;
    }
    // Queued before the request goes out, so the entry is there whenever the answer comes. A quick
    // drop leaves enter and drop queued in that order.
    wanted_.push_back(wanted);
    gtk_drag_get_data(widget_, context, gdk_atom_intern_static_string(kUriList), time);
    return true;
}

void DragDropInterceptor::begin(GdkDragContext* context, drag_drop::Position position, guint time) {
    reset();
    context_ = context;
    position_ = position;
    if (!request_paths(context, Wanted::enter, time)) {
        // Without a file list no answer will come, so the enter is reported at once with no paths.
        // Otherwise entered_ stays false until on_data has them.
        entered_ = true;
        emit(drag_drop::Enter{{}, position_});
    }
}

gboolean DragDropInterceptor::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y,
                                        guint time, gpointer self) {
    auto* interceptor = static_cast<DragDropInterceptor*>(self);
    // Back over the web view before the leave was reported: the drag goes on.
    interceptor->leave_source_.cancel();
    const drag_drop::Position position{x, y};
    if (interceptor->context_ != context) {
        interceptor->begin(context, position, time);
    } else {
        // The position is kept even while the enter is outstanding, but no Over is sent ahead of
        // it. If the drag starts at 10,10 and moves to 14,12 before the files arrive, the Enter
        // carries 14,12.
        interceptor->position_ = position;
        if (interceptor->entered_) {
            interceptor->emit(drag_drop::Over{position});
        }
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

gboolean DragDropInterceptor::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y,
                                      guint time, gpointer self) {
    auto* interceptor = static_cast<DragDropInterceptor*>(self);
    // The leave that GTK sends just before every drop.
    interceptor->leave_source_.cancel();
    // A drop from a drag not being followed starts with entered_ false, so that finish_drop puts
    // an Enter ahead of the Drop.
    if (interceptor->context_ != context) {
        interceptor->reset();
        interceptor->context_ = context;
    }
    interceptor->position_ = {x, y};
    if (!interceptor->request_paths(context, Wanted::drop, time)) {
        interceptor->finish_drop(context, {}, time);
    }
    return TRUE;
}

void DragDropInterceptor::finish_drop(GdkDragContext* context, std::vector<std::string> paths,
                                      guint time) {
    // The sink gets an Enter before any Drop. The paths are copied here because the Drop below
    // takes the originals.
    if (!entered_) {
        emit(drag_drop::Enter{paths, position_});
    }
    emit(drag_drop::Drop{std::move(paths), position_});
    // Success is TRUE and delete is FALSE: the source is told that the drop worked and is not
    // asked to remove its files.
    gtk_drag_finish(context, TRUE, FALSE, time);
    reset();
}

void DragDropInterceptor::on_leave(GtkWidget* widget, GdkDragContext* context, guint,
                                   gpointer self) {
    // Unlike drag-motion and drag-drop, this signal has no return value that could end the
    // emission, so it is stopped by name, even for a drag that is then ignored.
    g_signal_stop_emission_by_name(widget, "drag-leave");
    auto* interceptor = static_cast<DragDropInterceptor*>(self);
    if (interceptor->context_ != context || interceptor->leave_source_.pending()) {
        return;
    }
    // A drop may follow at once; only a leave without one is reported.
    interceptor->leave_source_.hold(g_idle_add(report_leave, interceptor));
}

gboolean DragDropInterceptor::report_leave(gpointer self) {
    auto* interceptor = static_cast<DragDropInterceptor*>(self);
    interceptor->leave_source_.ran();
    // A drag that left before its Enter was sent ends silently, so the sink gets no Leave without
    // an Enter.
    if (interceptor->entered_) {
        interceptor->emit(drag_drop::Leave{});
    }
    interceptor->reset();
    return G_SOURCE_REMOVE;
}

void DragDropInterceptor::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint,
                                  GtkSelectionData* data, guint, guint time, gpointer self) {
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    auto* interceptor = static_cast<DragDropInterceptor*>(self);
    if (interceptor->context_ != context || interceptor->wanted_.empty()) {
        return;  // for a drag that has ended
    }
    // Answers are matched to requests by order alone, so one entry is taken for each answer, even
    // when the answer holds no files.
    const Wanted wanted = interceptor->wanted_.front();
    interceptor->wanted_.pop_front();
    auto paths = file_paths(data);
    if (wanted == Wanted::drop) {
        interceptor->finish_drop(context, std::move(paths), time);
        return;
    }
    if (!interceptor->entered_) {
        interceptor->entered_ = true;
        interceptor->emit(drag_drop::Enter{std::move(paths), interceptor->position_});
    }
}

}  // namespace kelto::platform::gtk
