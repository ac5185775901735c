/*
 * Checks that address_as_uri percent-encodes only what a URI cannot hold, and that the result for
 * a full address can be parsed by runtime::Url.
 */
#include "tests/e2e/test_host/address_as_uri.hpp"

#include <gtest/gtest.h>

#include "runtime/url.hpp"

namespace kelto::test {
namespace {

TEST(AddressAsUri, EncodesWhatTheHostCouldNotReadAndKeepsTheRest) {
    struct Case {
        const char* address;
        const char* uri;
    };
    // The same character can be kept or encoded depending on its place. Brackets stay around the
    // IPv6 host but not in the query, and only the first # starts a fragment. A valid %25 stays,
    // while the percent sign of %zz and %4 turns into %25, as two hex digits do not follow it.
    const Case cases[] = {
        {"shell://localhost/page.html?port=8000", "shell://localhost/page.html?port=8000"},
        {"shell://localhost/p.html?command=plugin:app|version",
         "shell://localhost/p.html?command=plugin:app%7Cversion"},
        {"http://127.0.0.1:8000/a b?c d", "http://127.0.0.1:8000/a%20b?c%20d"},
        {"http://[::1]:9000/x?[y]", "http://[::1]:9000/x?%5By%5D"},
        {"https://host/p?q=1#a#b", "https://host/p?q=1#a%23b"},
        {"https://host/100%25?x=%zz&y=%4", "https://host/100%25?x=%25zz&y=%254"},
        {"https://host/\xC3\xA9", "https://host/%C3%A9"},
        {"https://host?a=\"<>\"^`{}\\", "https://host?a=%22%3C%3E%22%5E%60%7B%7D%5C"},
    };
    for (const auto& c : cases) {
        const std::string uri = address_as_uri(c.address);
        EXPECT_EQ(uri, c.uri) << c.address;
        EXPECT_TRUE(runtime::Url::parse(uri)) << uri;
    }
}

TEST(AddressAsUri, LeavesAPathOfTheLocalSchemeAPath) {
    EXPECT_EQ(address_as_uri("index.html"), "index.html");
    EXPECT_EQ(address_as_uri("/pages/a.html?x=1"), "/pages/a.html?x=1");
}

}  // namespace
}  // namespace kelto::test
