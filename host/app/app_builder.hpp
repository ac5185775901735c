#pragma once
// The application builder's state. This program leaves every option at its default: no commands
// of its own, no extra plug-ins, no hooks, no menu of its own (the default menu is installed).
#include <string>

namespace kelto::host {

struct AppBuilder {
    std::string invoke_key;
    bool use_default_menu = true;
};

// Makes the run's invoke key; an entropy failure is fatal before any window exists.
AppBuilder make_app_builder();

}  // namespace kelto::host
