#include "platform/gtk/gtk_process_setup.hpp"

#include "platform/gtk/gtk_data_folders.hpp"
#include "platform/gtk/gtk_log_writer.hpp"

namespace kelto::platform::gtk {

void prepare_process(const std::string& application_id) {
    install_log_writer();
    check_data_folders(application_id);
}

}  // namespace kelto::platform::gtk
