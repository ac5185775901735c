#pragma once
// The application builder's state: the run's invoke key. This program gives the builder no
// commands, plug-ins, hooks or menu of its own.
#include <string>

namespace kelto::host {

struct AppBuilder {
    std::string invoke_key;
};

// Makes the run's invoke key; an entropy failure is fatal before any window exists.
AppBuilder make_app_builder();

}  // namespace kelto::host
