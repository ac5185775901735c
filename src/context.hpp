#pragma once
// Builds the application context from the compiled-in constants.
#include <expected>
#include <memory>
#include <string>

#include "host/core/context.hpp"
#include "src/app_constants.hpp"

namespace kelto::app {

// In order: configuration (the window address must parse as an absolute URL), package
// information (the version must parse), access list, then the context itself.
std::expected<host::AppContext, std::string> build_context(
    const AppConstants& constants, std::shared_ptr<const host::AssetSource> assets);

// Builds the context on its own thread with an 8 MiB stack. A failure there is reported by that
// thread and ends the process with status 101.
host::AppContext build_context_on_thread(const AppConstants& constants,
                                         std::shared_ptr<const host::AssetSource> assets);

}  // namespace kelto::app
