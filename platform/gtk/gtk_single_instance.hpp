#pragma once
// The application's one instance on the desktop: its name on the session bus.
#include <functional>
#include <string>

#include <gtk/gtk.h>

#include "platform/platform.hpp"

namespace kelto::platform::gtk {

class SingleInstance {
  public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Main thread, after GTK has started; at most once. See Platform::claim_instance.
    InstanceClaim claim(const std::string& id, std::function<void()> on_reopen);

  private:
    // Registered on the bus, so kept until the process ends (see the destructor).
    GtkApplication* application_ = nullptr;
    std::function<void()> on_reopen_;
};

}  // namespace kelto::platform::gtk
