#pragma once
#include <string>
#include <string_view>

namespace kelto::test {

// An address as a browser's address bar takes it, with every character that RFC 3986 refuses
// outside the authority ("|", a space, a second "#", a "%" without two hex digits, "[" in a query,
// non-ASCII bytes, ...) percent-encoded. The host reads the window's address by RFC 3986 and takes
// one it cannot read for a path of the local scheme, so "?a=b|c" would load no page at all.
std::string address_as_uri(std::string_view address);

}  // namespace kelto::test
