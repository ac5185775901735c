/*
 * Pins down which caller addresses count as local and which stay remote. The table runs the
 * bundled front end's classifier with different custom schemes, and the last test builds a
 * classifier from an explicit base address. A remote origin is compared together with the address
 * it carries, so a lost or altered address fails too.
 */
#include "host/acl/origin.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelto::host::acl {
namespace {

runtime::Url url(std::string_view text) {
    auto parsed = runtime::Url::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return *parsed;
}

struct OriginCase {
    std::string caller;
    // Extra schemes to treat as local for this row, matched without regard to case.
    std::vector<std::string> custom_schemes;
    bool local;
};

class OriginClassificationTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OriginClassificationTest, ClassifiesCaller) {
    const auto& param = GetParam();
    const auto classifier = OriginClassifier::for_bundled_front_end(param.custom_schemes);
    const Origin origin = classifier.classify(url(param.caller));
    if (param.local) {
        EXPECT_EQ(origin, Origin{LocalOrigin{}}) << param.caller;
    } else {
        EXPECT_EQ(origin, Origin{RemoteOrigin{url(param.caller)}}) << param.caller;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Callers, OriginClassificationTest,
    ::testing::Values(
        OriginCase{"shell://localhost", {}, true}, OriginCase{"shell://localhost/x?y", {}, true},
        OriginCase{"shell://localhost:8080/index.html", {}, true},
        OriginCase{"SHELL://LocalHost/", {}, true}, OriginCase{"shell://other", {}, false},
        OriginCase{"https://apps.kelto.example/app", {}, false},
        OriginCase{"http://localhost", {}, false}, OriginCase{"ipc://localhost/", {}, false},
        OriginCase{"kelto-asset://localhost/a.png", {"kelto-asset"}, true},
        OriginCase{"kelto-asset://localhost/a.png", {"Kelto-Asset"}, true},
        OriginCase{"kelto-asset://localhost/a.png", {"other"}, false},
        OriginCase{"kelto-asset://localhost/a.png", {}, false}));

// With a base address that has a path, only callers below its directory are local.
TEST(OriginClassifierTest, BaseAddressCoversItsDirectoryOnly) {
    // The base's directory is /desk/, so /desk/a/b.html is local and /app is not. Unlike the shell
    // address, this one is also bound to its port: 8443 makes a path inside the directory remote.
    const OriginClassifier classifier(url("shell://localhost"),
                                      url("https://apps.kelto.example/desk/index.html"), {});
    EXPECT_EQ(classifier.classify(url("https://apps.kelto.example/desk/a/b.html")),
              Origin{LocalOrigin{}});
    const auto outside = url("https://apps.kelto.example/app");
    EXPECT_EQ(classifier.classify(outside), Origin{RemoteOrigin{outside}});
    const auto other_port = url("https://apps.kelto.example:8443/desk/a.html");
    EXPECT_EQ(classifier.classify(other_port), Origin{RemoteOrigin{other_port}});
}

}  // namespace
}  // namespace kelto::host::acl
