#include "host/window/window_label.hpp"

#include "host/core/name_characters.hpp"

namespace kelto::host {

bool is_valid_window_label(std::string_view label) {
    return uses_only_name_characters(label);
}

}  // namespace kelto::host
