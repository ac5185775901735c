#include "host/core/resource_table.hpp"

namespace kelto::host {

std::string invalid_resource_id_message(std::uint32_t id) {
    return "The resource id " + std::to_string(id) + " is invalid.";
}

}  // namespace kelto::host
