#include "platform/gtk/gtk_process_setup.hpp"

#include "platform/gtk/gtk_data_folders.hpp"
#include "platform/gtk/gtk_log_writer.hpp"
#include "platform/gtk/gtk_session_bus.hpp"
#include "platform/gtk/gtk_signals.hpp"

namespace kelto::platform::gtk {

void prepare_process(const std::string& application_id) {
    install_log_writer();
    // Early, so that a signal during start-up ends it with status 0 as well.
    take_termination_signals();
    check_data_folders(application_id);
    // Before GTK and the engine look for the session bus, and before the engine's processes
    // inherit the environment.
    rule_out_hopeless_bus_autolaunch();
}

}  // namespace kelto::platform::gtk
