// The command families the application registers, held against the access list it judges with:
// a family that knows a command no page is granted, or a granted command no family knows, fails
// here rather than as "not allowed by ACL" in a real page.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/channel_family.hpp"
#include "host/commands/command_table_family.hpp"
#include "src/access_command_tables.hpp"
#include "tests/unit/commands/command_harness.hpp"

namespace kelto::test {
namespace {

const app::FamilyCommands* manifest_of(std::string_view family) {
    for (const auto& commands : app::core_command_families()) {
        if (commands.family == family) {
            return &commands;
        }
    }
    return nullptr;
}

TEST(RegisteredFamilies, KnowExactlyTheCommandsTheAccessListGrantsThem) {
    CommandHarness harness;
    const auto& allowed = harness.app().context().access_list.resolved.allowed;
    std::set<std::string, std::less<>> registered;
    harness.app().families().for_each([&](host::CommandFamily& family) {
        const std::string name(family.name());
        registered.insert(name);
        // Exempt from the check: it passes from every origin.
        if (name == host::kChannelFamilyName) {
            return;
        }
        const auto* manifest = manifest_of(name);
        ASSERT_NE(manifest, nullptr) << "the access list has no manifest for " << name;
        for (std::string_view command : manifest->default_allowed) {
            EXPECT_TRUE(family.knows_command(command)) << name << "|" << command;
            EXPECT_TRUE(allowed.contains("plugin:" + name + "|" + std::string(command)))
                << name << "|" << command;
        }
        for (std::string_view command : manifest->not_default) {
            EXPECT_FALSE(family.knows_command(command)) << name << "|" << command;
            EXPECT_FALSE(allowed.contains("plugin:" + name + "|" + std::string(command)))
                << name << "|" << command;
        }
    });

    // The one manifest whose family this program does not register.
    std::vector<std::string_view> unregistered;
    for (const auto& manifest : app::core_command_families()) {
        if (!registered.contains(manifest.family)) {
            unregistered.push_back(manifest.family);
        }
    }
    EXPECT_EQ(unregistered, std::vector<std::string_view>{"tray"});
    EXPECT_TRUE(registered.contains(host::kChannelFamilyName));
}

class CommandTableFamilyDeathTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CommandTableFamilyDeathTest, AHandlerItsCommandListDoesNotNameEndsTheProcess) {
    static constexpr std::array<std::string_view, 1> kNames = {"listed"};
    const auto make = [](std::string command) {
        host::commands::CommandTableFamily family(
            {.family = "sample", .commands = kNames}, host::commands::RunOn::calling_thread,
            host::TaskPoster(std::make_shared<host::TaskQueue>()));
        family.add(std::move(command), [](const host::CommandArguments&, const host::Invocation&) {
            return host::commands::json_answer(nullptr);
        });
        return family.knows_command("listed");
    };
    EXPECT_TRUE(make("listed"));
    EXPECT_EXIT(make("unlisted"), ::testing::ExitedWithCode(101),
                "the sample family has a handler for unlisted, which its command list does not "
                "name\n$");
}

}  // namespace
}  // namespace kelto::test
