#pragma once
// The program's compiled-in access list, built once and shared read-only by every test that
// judges or dispatches calls against it.
#include <expected>
#include <string>

#include "host/acl/access_types.hpp"
#include "src/access_list.hpp"

namespace kelto::test {

// Fails only as building the list does; each test asserts it built.
inline const std::expected<host::acl::AccessList, std::string>& built_access_list() {
    static const auto built = app::build_access_list();
    return built;
}

}  // namespace kelto::test
