#pragma once
// Data that travels with a GLib callback: built in a unique_ptr, handed over to GLib with the
// callback, and freed by GLib through the matching notify (or taken back by a one-shot callback).
#include <glib-object.h>

#include <memory>

namespace kelto::platform::gtk {

template <typename T>
gpointer hand_over(std::unique_ptr<T> data) {
    return data.release();
}

// For a callback that runs once and owns its data from then on.
template <typename T>
std::unique_ptr<T> take_back(gpointer data) {
    return std::unique_ptr<T>(static_cast<T*>(data));
}

// A GDestroyNotify for data handed over as a T.
template <typename T>
void destroy_data(gpointer data) {
    take_back<T>(data);
}

// A GClosureNotify for data handed over as a T.
template <typename T>
void destroy_closure_data(gpointer data, GClosure*) {
    take_back<T>(data);
}

}  // namespace kelto::platform::gtk
