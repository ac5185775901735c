#pragma once
#include <optional>
#include <string>

#include "host/core/config.hpp"

namespace kelto::host {

// The host name whose lookup the first page load will wait for, so that start-up can ask the
// system's resolver for it while the toolkit and the engine start: the host of the first window
// made at start, when its address is http(s) with a host name (not an address literal) and no
// proxy (a proxy looks names up itself). None otherwise.
std::optional<std::string> host_to_resolve_ahead(const Config& config);

}  // namespace kelto::host
