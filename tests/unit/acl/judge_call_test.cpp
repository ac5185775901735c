/*
 * Checks the access decision for a page's command call in three ways: the whole verdict against
 * the application's own list, the splitting of a command string, and the grant lookup on small
 * lists written by hand. The parameterized cases share one built list; each turns its caller
 * address into an origin, gives command, label and origin to judge_call, and compares the refusal
 * text or the target with its number of grants.
 */
#include "host/acl/judge_call.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "host/acl/command_identifier.hpp"
#include "host/acl/resolve_access.hpp"
#include "tests/support/built_access_list.hpp"
#include "tests/support/manifest_command_families.hpp"

namespace kelto::host::acl {
namespace {

// The parse result is unwrapped without a check, so only well-formed addresses belong in the
// cases.
runtime::Url url(std::string_view text) {
    return runtime::Url::parse(text).value();
}

constexpr std::string_view kServicePage = "https://apps.kelto.example/app";
// The classifier used below takes this address as local and the one above as remote; the cases
// depend on that difference.
constexpr std::string_view kLocalPage = "shell://localhost/index.html";

// Either the refusal text, or the family target and how many grants it carries (this program
// installs no application command handler, so no call routes to one).
struct JudgeCase {
    std::string command;
    std::string_view caller;
    std::string window_label;
    std::variant<std::string, FamilyTarget> expected;
    // Compared only when a FamilyTarget is expected. 0 is also a real expectation: the channel
    // fetch passes without any grant.
    std::size_t grants = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JudgeCase; without it a failing case would be shown as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.command << " from " << c.caller << " in " << c.window_label;
}

std::string not_allowed(const std::string& command) {
    return "Command " + command + " not allowed by ACL";
}

class JudgeCallTest : public ::testing::TestWithParam<JudgeCase> {
  protected:
    static void SetUpTestSuite() {
        const auto& built = test::built_access_list();
        ASSERT_TRUE(built.has_value());
        list_ = &*built;
    }
    static const AccessList* list_;
};
const AccessList* JudgeCallTest::list_ = nullptr;

TEST_P(JudgeCallTest, JudgesCall) {
    const auto& param = GetParam();
    const test::ManifestCommandFamilies families(list_->manifests);
    const Origin origin = OriginClassifier::for_bundled_front_end({}).classify(url(param.caller));
    // The label fills both label fields of the call, so a web view whose label differs from its
    // window's is left to the resolve_access tests.
    const auto result = judge_call(
        list_->resolved, {param.command, param.window_label, param.window_label}, origin, families);
    if (const auto* message = std::get_if<std::string>(&param.expected)) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, *message);
        return;
    }
    // Has to stop the case on failure, because the checks below dereference the result.
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->target, (decltype(result->target){std::get<FamilyTarget>(param.expected)}));
    EXPECT_EQ(result->grants.size(), param.grants);
}

// Labels match in full and by case: "Main", "main2", "mainx" and "" are refused where "main" is
// granted. The bare "version" is refused by the list from the service page, but passes it from the
// local page and ends as not found. The channel fetch passes from either origin and any label
// tried, yet not with a second bar added.
INSTANTIATE_TEST_SUITE_P(
    Calls, JudgeCallTest,
    ::testing::Values(
        JudgeCase{"plugin:app|version", kServicePage, "main", not_allowed("plugin:app|version")},
        JudgeCase{"version", kServicePage, "main", not_allowed("version")},
        JudgeCase{"plugin:window|title", kLocalPage, "main", FamilyTarget{"window", "title"}, 1},
        JudgeCase{"plugin:app|shell_version", kLocalPage, "main",
                  FamilyTarget{"app", "shell_version"}, 1},
        JudgeCase{"plugin:window|internal_toggle_maximize", kLocalPage, "main",
                  FamilyTarget{"window", "internal_toggle_maximize"}, 1},
        JudgeCase{"plugin:window|set_title", kLocalPage, "main",
                  not_allowed("plugin:window|set_title")},
        JudgeCase{"plugin:window|start_dragging", kLocalPage, "main",
                  not_allowed("plugin:window|start_dragging")},
        JudgeCase{"plugin:webview|print", kLocalPage, "main", not_allowed("plugin:webview|print")},
        JudgeCase{"plugin:window|title", kServicePage, "main", not_allowed("plugin:window|title")},
        JudgeCase{"plugin:tray|new", kLocalPage, "main", std::string("plugin tray not found")},
        JudgeCase{"plugin:app", kLocalPage, "main", not_allowed("plugin:app")},
        JudgeCase{"plugin:window|title|x", kLocalPage, "main",
                  not_allowed("plugin:window|title|x")},
        JudgeCase{"plugin:nothing|title", kLocalPage, "main", not_allowed("plugin:nothing|title")},
        JudgeCase{"plugin:window|title", kLocalPage, "Main", not_allowed("plugin:window|title")},
        JudgeCase{"plugin:window|title", kLocalPage, "main2", not_allowed("plugin:window|title")},
        JudgeCase{"plugin:window|title", kLocalPage, "mainx", not_allowed("plugin:window|title")},
        JudgeCase{"plugin:window|title", kLocalPage, "", not_allowed("plugin:window|title")},
        JudgeCase{"plugin:__SHELL_CHANNEL__|fetch", kServicePage, "main",
                  FamilyTarget{"__SHELL_CHANNEL__", "fetch"}, 0},
        JudgeCase{"plugin:__SHELL_CHANNEL__|fetch", kLocalPage, "other",
                  FamilyTarget{"__SHELL_CHANNEL__", "fetch"}, 0},
        JudgeCase{"plugin:__SHELL_CHANNEL__|fetch|x", kServicePage, "main",
                  not_allowed("plugin:__SHELL_CHANNEL__|fetch|x")},
        JudgeCase{"version", kLocalPage, "main", std::string("Command version not found")},
        JudgeCase{"version", kLocalPage, "other", std::string("Command version not found")}));

// Expected values read as prefix found, family, command. The prefix is case-sensitive, so
// "Plugin:app|version" stays whole as a command. A second bar ends the command: "window||x" gives
// "window" and an empty command.
TEST(SplitCommandIdentifierTest, SplitsAtPrefixAndFirstBar) {
    struct Case {
        std::string_view identifier;
        CommandIdentifier expected;
    };
    const Case cases[] = {
        {"plugin:window|title", {true, "window", "title"}},
        {"plugin:window|title|x", {true, "window", "title"}},
        {"plugin:window||x", {true, "window", ""}},
        {"plugin:app", {true, "app", ""}},
        {"plugin:", {true, "", ""}},
        {"version", {false, "", "version"}},
        {"Plugin:app|version", {false, "", "Plugin:app|version"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_command_identifier(c.identifier), c.expected) << c.identifier;
    }
}

// Lists unlike this program's: routing ignores text after a second "|", an application manifest
// makes local application commands checked, and denials win over grants for matching contexts.
TEST(JudgeCallCustomListTest, RoutingAndChecksFollowTheList) {
    // The two lists are window patterns, then webview patterns; with the second empty, this grant
    // matches by window label alone.
    const Grant local_main{LocalContext{}, {"main"}, {}, std::nullopt};
    const Grant remote_service{
        RemoteContext{"https://apps.kelto.example/*"}, {"*"}, {}, std::nullopt};
    ResolvedAccessList list;
    // The list is searched by the full command string, while the target comes from the split one.
    // This entry therefore admits the call, which then goes to "title" in "window".
    list.allowed["plugin:window|title|x"] = {local_main};
    list.allowed["plugin:window|theme"] = {remote_service, local_main};
    list.denied["plugin:window|theme"] = {Grant{LocalContext{}, {"nobody"}, {}, std::nullopt}};
    list.has_app_manifest = true;
    const test::ManifestCommandFamilies families(test::built_access_list().value().manifests);
    const Origin local = LocalOrigin{};
    const Origin service = RemoteOrigin{url("https://apps.kelto.example/app")};
    const Origin elsewhere = RemoteOrigin{url("https://elsewhere.example/app")};

    const auto routed =
        judge_call(list, {"plugin:window|title|x", "main", "main"}, local, families);
    ASSERT_TRUE(routed.has_value());
    EXPECT_EQ(routed->target, (decltype(routed->target){FamilyTarget{"window", "title"}}));
    EXPECT_EQ(routed->grants, std::vector<Grant>{local_main});

    // The same local call ends as not found in the cases above; with has_app_manifest set, the
    // list refuses it first.
    EXPECT_EQ(judge_call(list, {"version", "main", "main"}, local, families).error().message,
              "Command version not allowed by ACL");

    // The denial names a local context, so it applies to every local caller whatever the label.
    EXPECT_FALSE(resolve_access(list, "plugin:window|theme", "main", "main", local));
    // The local denial leaves a remote caller alone, and only the grant whose address pattern fits
    // comes back. A page on another host fits neither grant.
    EXPECT_EQ(resolve_access(list, "plugin:window|theme", "any", "any", service),
              std::vector<Grant>{remote_service});
    EXPECT_FALSE(resolve_access(list, "plugin:window|theme", "any", "any", elsewhere));
}

// One matching side is enough: "side-panel" passes by its webview label, "main" by its window
// label. "side" fails because the pattern demands the dash.
TEST(ResolveAccessTest, WebviewPatternsAdmitWhateverTheWindow) {
    ResolvedAccessList list;
    const Grant grant{LocalContext{}, {"main"}, {"side-*"}, std::nullopt};
    list.allowed["plugin:window|title"] = {grant};
    const Origin local = LocalOrigin{};
    EXPECT_TRUE(resolve_access(list, "plugin:window|title", "other", "side-panel", local));
    EXPECT_TRUE(resolve_access(list, "plugin:window|title", "main", "other", local));
    EXPECT_FALSE(resolve_access(list, "plugin:window|title", "other", "side", local));
    // The length 6 keeps the zero byte and the "x" behind it; without it the label would be cut to
    // "main" and match.
    EXPECT_FALSE(resolve_access(list, "plugin:window|title", std::string_view("main\0x", 6),
                                "other", local));
}

}  // namespace
}  // namespace kelto::host::acl
