/*
 * Runs a table of raw request paths through normalise_requested_path and compares each result with
 * the exact bytes expected, covering slashes, escapes, invalid UTF-8 and the default page.
 */
#include "host/scheme/requested_path.hpp"

#include <gtest/gtest.h>

namespace kelto::host::scheme {
namespace {

struct PathCase {
    const char* raw;
    const char* normalised;
};

class NormaliseRequestedPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormaliseRequestedPathTest, Normalises) {
    EXPECT_EQ(normalise_requested_path(GetParam().raw), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NormaliseRequestedPathTest,
    ::testing::Values(PathCase{"", "index.html"}, PathCase{"/", "index.html"},
                      PathCase{"/index.html", "index.html"}, PathCase{"/about", "about"},
                      PathCase{"/about/", "about"}, PathCase{"/a/b/", "a/b"},
                      // Only one slash is removed at either end.
                      PathCase{"/a//", "a/"}, PathCase{"//x", "/x"}, PathCase{"//", ""},
                      PathCase{"about", "about"}, PathCase{"/a%20b", "a b"},
                      // Decoding happens after the slashes at the end are looked at.
                      PathCase{"/a%2F", "a/"}, PathCase{"/%2Fx", "/x"}, PathCase{"%2F", ""},
                      PathCase{"/caf%C3%A9", "caf\xC3\xA9"},
                      PathCase{"/%FF.html", "\xEF\xBF\xBD.html"},
                      PathCase{"/caf%E9", "caf\xEF\xBF\xBD"}, PathCase{"/100%", "100%"},
                      PathCase{"/a+b", "a+b"}));

}  // namespace
}  // namespace kelto::host::scheme
