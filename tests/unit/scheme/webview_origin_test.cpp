/*
 * Checks the origin that webview_origin derives from the address a webview starts with, one table
 * row for each address.
 */
#include "host/scheme/webview_origin.hpp"

#include <gtest/gtest.h>

namespace kelto::host::scheme {
namespace {

// An address without a usable origin expects the text "null", not a null pointer or an empty
// string.
struct OriginCase {
    const char* address;
    const char* origin;
};

class WebviewOriginTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(WebviewOriginTest, FollowsTheInitialAddress) {
    EXPECT_EQ(webview_origin(GetParam().address), GetParam().origin);
}

// A port is dropped only if it is the default of its own scheme: 80 goes for http, while 443 stays
// there and goes for https. Scheme and host are lowercased and the path is cut off. A data address
// gives "null" even when it names a host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebviewOriginTest,
    ::testing::Values(
        OriginCase{"https://apps.kelto.example/app", "https://apps.kelto.example"},
        OriginCase{"https://apps.kelto.example:443/app", "https://apps.kelto.example"},
        OriginCase{"https://apps.kelto.example:8443/", "https://apps.kelto.example:8443"},
        OriginCase{"http://127.0.0.1:8080/index.html", "http://127.0.0.1:8080"},
        OriginCase{"http://localhost:80/", "http://localhost"},
        OriginCase{"http://localhost:443/", "http://localhost:443"},
        OriginCase{"HTTPS://Apps.Kelto.Example/App", "https://apps.kelto.example"},
        OriginCase{"shell://localhost/index.html", "shell://localhost"},
        // A scheme without a default port keeps any port it names.
        OriginCase{"shell://localhost:1234/", "shell://localhost:1234"},
        OriginCase{"data:text/html,<p>hi</p>", "null"}, OriginCase{"data://host/x", "null"},
        OriginCase{"file:///tmp/page.html", "null"}, OriginCase{"about:blank", "null"},
        OriginCase{"/app", "null"}, OriginCase{"not a url", "null"}, OriginCase{"", "null"}));

}  // namespace
}  // namespace kelto::host::scheme
