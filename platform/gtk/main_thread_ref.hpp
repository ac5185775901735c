#pragma once
// GObject references that may be dropped on any thread but are released on the main thread: GTK
// and WebKit objects must not be unreferenced elsewhere.
#include <glib-object.h>

#include <utility>

namespace kelto::platform::gtk {

// Unreferences now on the main thread; from another thread, hands the reference to the main loop.
// Once the main loop has ended such a reference is leaked on purpose, as the process is ending.
void unref_on_main_thread(gpointer object);

// Owns one reference to a GObject.
template <typename T>
class MainThreadRef {
  public:
    MainThreadRef() = default;
    // Takes over a reference the caller owns.
    static MainThreadRef adopt(T* object) { return MainThreadRef(object); }
    // Adds a reference of its own. Main thread.
    static MainThreadRef ref(T* object) {
        return MainThreadRef(static_cast<T*>(g_object_ref(object)));
    }
    // Takes over a new object's floating reference (a widget's), or adds one if it has none, so
    // that the object outlives whatever container it is put in. Main thread.
    static MainThreadRef sink(T* object) {
        return MainThreadRef(static_cast<T*>(g_object_ref_sink(object)));
    }

    MainThreadRef(MainThreadRef&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)) {}
    MainThreadRef& operator=(MainThreadRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    MainThreadRef(const MainThreadRef&) = delete;
    MainThreadRef& operator=(const MainThreadRef&) = delete;
    ~MainThreadRef() { reset(); }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() {
        if (object_ != nullptr) {
            unref_on_main_thread(std::exchange(object_, nullptr));
        }
    }

  private:
    explicit MainThreadRef(T* object) : object_(object) {}
    T* object_ = nullptr;
};

}  // namespace kelto::platform::gtk
