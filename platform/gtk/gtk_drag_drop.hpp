#pragma once
// Takes drags over the web view away from the page: the four stages (enter with the dragged
// files, over, drop, leave) become DragDrop window events, the drag shows the copy operation and
// the drop is accepted.
#include <gtk/gtk.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gtk/pending_source.hpp"
#include "platform/window_events.hpp"

namespace kelto::platform::gtk {

class DragDropInterceptor {
  public:
    using Sink = std::function<void(const WindowEvent&)>;

    DragDropInterceptor(GtkWidget* webview, Sink sink);
    ~DragDropInterceptor();
    DragDropInterceptor(const DragDropInterceptor&) = delete;
    DragDropInterceptor& operator=(const DragDropInterceptor&) = delete;

  private:
    enum class Wanted { enter, drop };

    static gboolean on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                              gpointer self);
    static gboolean on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                            gpointer self);
    static void on_leave(GtkWidget*, GdkDragContext* context, guint time, gpointer self);
    static void on_data(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                        guint info, guint time, gpointer self);
    static gboolean report_leave(gpointer self);

    void begin(GdkDragContext* context, drag_drop::Position position, guint time);
    // Asks the source for its file list; false when the drag carries none.
    bool request_paths(GdkDragContext* context, Wanted wanted, guint time);
    void finish_drop(GdkDragContext* context, std::vector<std::string> paths, guint time);
    void reset();
    void emit(DragDropEvent stage) { sink_(window_event::DragDrop{std::move(stage)}); }

    // Borrowed: the web view, which outlives this interceptor.
    GtkWidget* widget_;
    Sink sink_;
    // The drag in progress; compared, never dereferenced.
    GdkDragContext* context_ = nullptr;
    bool entered_ = false;
    drag_drop::Position position_;
    // What each outstanding data request is for, oldest first.
    std::deque<Wanted> wanted_;
    // The leave waiting to be reported, unless a drop or motion comes first.
    PendingSource leave_source_;
};

}  // namespace kelto::platform::gtk
