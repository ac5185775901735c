/*
 * Builds the application's starting state, treating a failure to generate the invoke key as fatal.
 */
#include "host/app/app_builder.hpp"

#include "host/app/invoke_key.hpp"
#include "runtime/fatal.hpp"

namespace kelto::host {

AppBuilder make_app_builder() {
    auto key = make_invoke_key();
    if (!key) {
        runtime::fatal("failed to generate the invoke key: " + key.error().message());
    }
    return AppBuilder{.invoke_key = *std::move(key)};
}

}  // namespace kelto::host
