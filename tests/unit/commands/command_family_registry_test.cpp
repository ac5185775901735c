/*
 * Checks the store that holds the command families: registering sets a family up and appends it,
 * and a family of the same name replaces the earlier one. CountingFamily records set-ups in a
 * counter owned by the test, and ReentrantFamily calls back into the store from inside its own
 * call. Together they show that set-up runs once, that a failed one adds nothing, and that a
 * family being replaced lives until its running call ends.
 */
#include "host/commands/command_family_registry.hpp"

#include <gtest/gtest.h>

#include "host/app/application.hpp"
#include "host/commands/channel_family.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"
#include "tests/support/fake_platform.hpp"

namespace kelto::host {
namespace {

// The counter is a reference to the test's own int, so it can still be read after the store has
// released the family.
class CountingFamily final : public CommandFamily {
  public:
    CountingFamily(std::string name, int& setups, bool fail = false)
        : name_(std::move(name)), setups_(setups), fail_(fail) {}
    std::string_view name() const override { return name_; }
    std::expected<void, std::string> setup(const boost::json::value& settings) override {
        // Counted before the failure is returned, so a failed set-up counts too.
        ++setups_;
        last_settings = settings;
        if (fail_) {
            // The store puts its own words and the family's name in front of this text.
            return std::unexpected("no room");
        }
        return {};
    }
    bool knows_command(std::string_view) const override { return false; }
    boost::json::value last_settings;

  private:
    std::string name_;
    int& setups_;
    bool fail_;
};

TEST(CommandFamilyRegistry, SetsUpOnceAppendsInOrderAndReplacesSameName) {
    CommandFamilyRegistry store;
    int a = 0, b = 0, a2 = 0;
    ASSERT_TRUE(store.register_family(std::make_unique<CountingFamily>("a", a), nullptr));
    ASSERT_TRUE(store.register_family(std::make_unique<CountingFamily>("b", b), nullptr));
    // Replacing takes the old `a` out and appends the new one at the end, so the order goes from
    // a, b to b, a.
    ASSERT_TRUE(store.register_family(std::make_unique<CountingFamily>("a", a2), nullptr));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"b", "a"}));

    const boost::json::value none;
    // The callback returns a reference to none, which must therefore outlive the call.
    ASSERT_TRUE(
        store.initialize_all([&](std::string_view) -> const boost::json::value& { return none; }));
    // Registering had already set the families up, so initialize_all must not do it again. The
    // replaced `a` still shows the one set-up it had on registering.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a2, 1);
}

TEST(CommandFamilyRegistry, AFailedSetUpNamesTheFamilyAndLeavesTheListAlone) {
    CommandFamilyRegistry store;
    int setups = 0;
    auto failed =
        store.register_family(std::make_unique<CountingFamily>("menu", setups, true), nullptr);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "failed to initialize plugin `menu`: no room");
    // Set-up has to succeed before the family joins the list.
    EXPECT_TRUE(store.names().empty());
}

TEST(CommandFamilyRegistry, BuiltinFamiliesAreRegisteredInTheirFixedOrder) {
    // Declared before the application, so it is destroyed after it.
    test::FakePlatform platform;
    auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
    ASSERT_TRUE(context);
    Application app(platform, *std::move(context), "k");
    ASSERT_TRUE(app.register_builtin_families());
    CommandFamilyRegistry& store = app.families();
    EXPECT_EQ(store.names(),
              (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources",
                                        "image", "menu", "__SHELL_CHANNEL__"}));
    // Settings of the wrong shape are a set-up failure.
    EXPECT_FALSE(store.register_family(
        std::make_unique<channels::ChannelFamily>(std::make_shared<channels::ChannelDataQueue>()),
        boost::json::value(3)));
}

}  // namespace
// A family whose call reaches back into the store: it looks up a family, visits them all and
// registers a replacement of itself, as a family raising a run event from a call would.
class ReentrantFamily final : public CommandFamily {
  public:
    // The flag belongs to the test and is cleared by the destructor, which makes the moment of
    // release visible from outside.
    ReentrantFamily(CommandFamilyRegistry& store, bool& alive) : store_(store), alive_(alive) {
        alive_ = true;
    }
    ~ReentrantFamily() override { alive_ = false; }
    std::string_view name() const override { return "re"; }
    std::expected<void, std::string> setup(const boost::json::value&) override {
        // Set-up may look at the other families.
        store_.with_family("other", [](CommandFamily&) {});
        return {};
    }
    bool knows_command(std::string_view) const override { return true; }
    void on_run_event(const RunEvent&) override {
        seen_other = store_.with_family("other", [](CommandFamily&) {});
        // Run before the replacement is registered, so it visits `other` and this object: two in
        // all.
        store_.for_each([&](CommandFamily&) { ++visited; });
        // A failed ASSERT leaves just this method. alive_after_replace then stays false, and the
        // test notices through that.
        ASSERT_TRUE(store_.register_family(
            std::make_unique<CountingFamily>("re", replacement_setups), nullptr));
        // Replaced, but still running: this object must live until the call returns.
        alive_after_replace = alive_;
    }
    bool seen_other = false;
    int visited = 0;
    int replacement_setups = 0;
    bool alive_after_replace = false;

  private:
    CommandFamilyRegistry& store_;
    bool& alive_;
};

TEST(CommandFamilyRegistry, FamiliesAreCalledOutsideTheLockAndOutliveTheirReplacementCall) {
    CommandFamilyRegistry store;
    int other_setups = 0;
    bool alive = false;
    ASSERT_TRUE(
        store.register_family(std::make_unique<CountingFamily>("other", other_setups), nullptr));
    auto family = std::make_unique<ReentrantFamily>(store, alive);
    // Taken before ownership moves to the store. It is valid only while the family lives, so the
    // test may not use it once with_family has returned.
    ReentrantFamily* reentrant = family.get();
    ASSERT_TRUE(store.register_family(std::move(family), nullptr));
    const boost::json::value none;
    ASSERT_TRUE(
        store.initialize_all([&](std::string_view) -> const boost::json::value& { return none; }));

    bool alive_after = false;
    int visited = 0;
    int replacement_setups = 0;
    ASSERT_TRUE(store.with_family("re", [&](CommandFamily& found) {
        found.on_run_event(RunEvent{run_event::Ready{}});
        // Results are copied out while the call is still running, because the replaced family is
        // destroyed when it ends.
        visited = reentrant->visited;
        alive_after = reentrant->alive_after_replace;
        replacement_setups = reentrant->replacement_setups;
        EXPECT_TRUE(reentrant->seen_other);
    }));
    EXPECT_EQ(visited, 2);
    EXPECT_TRUE(alive_after);
    // The replacement was set up when it was registered, in the middle of the call.
    EXPECT_EQ(replacement_setups, 1);
    // The replaced family is released once its call has returned.
    EXPECT_FALSE(alive);
    EXPECT_EQ(store.names(), (std::vector<std::string>{"other", "re"}));
}

}  // namespace kelto::host
