#include "host/events/event_name.hpp"

#include "host/core/name_characters.hpp"

namespace kelto::host::events {

bool is_valid_event_name(std::string_view name) {
    return uses_only_name_characters(name);
}

std::string invalid_emitted_event_name(std::string_view name) {
    return "only alphanumeric, '-', '/', ':', '_' permitted for event names: " + std::string(name);
}

}  // namespace kelto::host::events
