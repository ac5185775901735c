/*
 * Runs the application menu on a fake platform, first alone in a Harness with a hand-run queue and
 * clock, then inside a whole Application with its loop. A chosen entry comes in through the
 * observer by its handle, is posted, and reaches the families only when the queue runs. Changes to
 * items travel the other way and reach the platform's copy of the menu at a refresh. Handles are
 * read from that copy, so a menu has to be installed before an entry can be chosen. The tests that
 * call run() arrange the loop's end beforehand through after_start.
 */
#include "host/menu/application_menu.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "host/app/application.hpp"
#include "host/menu/default_menu.hpp"
#include "platform/shared_pixels.hpp"
#include "platform/window_events.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"
#include "tests/support/fake_platform.hpp"

namespace kelto::host::menu {
namespace {

// Routes with a hand-run queue, so that a test sees what is posted and when it runs.
struct Harness {
    test::FakePlatform platform;
    std::deque<std::function<void()>> posted;
    std::vector<std::string> to_families;
    int quits = 0;
    // Each reading of the clock moves it on by `tick`; still by default.
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds tick{0};
    // Declared last, because the menu is built from the platform and its callbacks use the members
    // above. They capture this, so a Harness has to stay where it was made.
    ApplicationMenu menu{
        platform,
        {.post =
             [this](std::function<void()> task) {
                 posted.push_back(std::move(task));
                 return true;
             },
         .to_families = [this](const std::string& id) { to_families.push_back(id); },
         .quit = [this] { ++quits; },
         .clock =
             [this] {
                 // Returns the time before the step: with a tick of 10 ms, two readings starting
                 // at t give t and t+10 and leave the clock at t+20.
                 const auto read = now;
                 now += tick;
                 return read;
             }}};

    void run_posted() {
        while (!posted.empty()) {
            // A task may post further tasks; they join the end of the queue and run within this
            // same call.
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }
};

TEST(ApplicationMenu, ChosenItemsReachTheFamiliesThroughTheLoop) {
    Harness h;
    auto check = MenuItem::make_check(ItemOptions{.id = "dark", .text = "Dark"});
    auto plain = MenuItem::make_normal(ItemOptions{.id = "plain", .text = "Plain"});
    auto submenu = MenuItem::make_submenu(ItemOptions{.text = "Options"});
    ASSERT_TRUE(submenu->append(check));
    ASSERT_TRUE(submenu->append(plain));
    auto root = MenuItem::make_menu("root");
    ASSERT_TRUE(root->append(submenu));
    // set_menu() hands back the menu it replaces, and there was none yet.
    EXPECT_EQ(h.menu.set_menu(root), nullptr);
    EXPECT_EQ(h.menu.stored("root"), root);
    ASSERT_EQ(h.platform.menu.size(), 1u);
    ASSERT_EQ(h.platform.menu_observer, &h.menu);
    // Children appear in the order they were appended, so index 0 is the check item and index 1
    // the plain one.
    const auto check_handle = h.platform.menu[0].children[0].handle;
    const auto plain_handle = h.platform.menu[0].children[1].handle;
    EXPECT_FALSE(h.platform.menu[0].children[0].checked);

    h.menu.on_menu_activated(check_handle);
    EXPECT_TRUE(h.to_families.empty()) << "handled inside the menu's own callback";
    h.run_posted();
    EXPECT_EQ(h.to_families, (std::vector<std::string>{"dark"}));
    EXPECT_TRUE(check->checked());
    // The flipped mark is shown again.
    EXPECT_TRUE(h.platform.menu[0].children[0].checked);

    h.menu.on_menu_activated(plain_handle);
    h.menu.on_menu_activated(987654321);  // no such entry: ignored
    h.run_posted();
    EXPECT_EQ(h.to_families, (std::vector<std::string>{"dark", "plain"}));

    // Unlike a chosen item, quitting does not go through the queue: the count rises without
    // run_posted().
    h.menu.on_quit_requested();
    EXPECT_EQ(h.quits, 1);
}

TEST(ApplicationMenu, RefreshShowsChangesOnceAndRemovedItemsRaiseNothing) {
    Harness h;
    auto item = MenuItem::make_normal(ItemOptions{.id = "x", .text = "Before"});
    auto root = MenuItem::make_menu();
    ASSERT_TRUE(root->append(item));
    h.menu.set_menu(root);
    // Counted from here, since setting the menu has already installed it. A refresh with nothing
    // changed must add no install.
    const int installs = h.platform.menu_installs;
    h.menu.refresh();
    EXPECT_EQ(h.platform.menu_installs, installs);

    // The ampersand marks a mnemonic and is left out of the label shown. The two changes together
    // cost one install.
    item->set_text("&After");
    item->set_enabled(false);
    h.menu.refresh();
    EXPECT_EQ(h.platform.menu_installs, installs + 1);
    EXPECT_EQ(h.platform.menu[0].label, "After");
    EXPECT_FALSE(h.platform.menu[0].enabled);

    // Kept from the menu as shown before the removal, to play a late click on an entry that has
    // since gone.
    const auto handle = h.platform.menu[0].handle;
    ASSERT_TRUE(root->remove(*item));
    // Gives up the test's own hold on the item after the root has let go of it, so the late click
    // must cope without it.
    item.reset();
    h.menu.refresh();
    EXPECT_TRUE(h.platform.menu.empty());
    h.menu.on_menu_activated(handle);
    h.run_posted();
    EXPECT_TRUE(h.to_families.empty());
}

TEST(ApplicationMenu, RefreshBuildsTheBarAgainOnlyWhenAMenuItShowsChanged) {
    Harness h;
    auto shown = MenuItem::make_normal(ItemOptions{.text = "Shown"});
    auto submenu = MenuItem::make_submenu(ItemOptions{.text = "Sub"});
    ASSERT_TRUE(submenu->append(shown));
    auto root = MenuItem::make_menu();
    ASSERT_TRUE(root->append(submenu));
    h.menu.set_menu(root);
    const int installs = h.platform.menu_installs;

    // A page building a menu of its own, item by item, leaves the installed bar alone.
    auto elsewhere = MenuItem::make_menu();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(elsewhere->append(MenuItem::make_normal(ItemOptions{.text = "x"})));
        h.menu.refresh();
    }
    EXPECT_EQ(h.platform.menu_installs, installs);

    // The change sits one level down, so it has to be noticed through the submenu and not only on
    // the root. The clock stands still, so showings cost 0 ms and no rest delays the first
    // refresh; the second finds nothing new.
    shown->set_text("Changed");
    h.menu.refresh();
    h.menu.refresh();
    EXPECT_EQ(h.platform.menu_installs, installs + 1);
    EXPECT_EQ(h.platform.menu[0].children[0].label, "Changed");
}

TEST(ApplicationMenu, ASlowShowingIsFollowedByRestAndTheChangesMeanwhileShowOnceAfterIt) {
    Harness h;
    auto root = MenuItem::make_menu();
    h.menu.set_menu(root);
    const int installs = h.platform.menu_installs;
    // This showing takes 10 ms by the clock, read before and after it; the clock then stands.
    h.tick = std::chrono::milliseconds(10);
    ASSERT_TRUE(root->append(MenuItem::make_normal(ItemOptions{.text = "first"})));
    h.menu.refresh();
    // Stopping the clock here keeps all the refreshes of the loop below inside the rest period.
    h.tick = std::chrono::milliseconds(0);
    EXPECT_EQ(h.platform.menu_installs, installs + 1);
    EXPECT_TRUE(h.platform.started_timers().empty());

    // Shown again only once the main thread had three times the showing's 10 ms to itself.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(root->append(MenuItem::make_normal(ItemOptions{.text = "more"})));
        h.menu.refresh();
    }
    EXPECT_EQ(h.platform.menu_installs, installs + 1);
    // The rest is 3 x 10 = 30 ms from the end of the showing. The reading that ended it moved the
    // clock on by another 10 ms, so 20 ms remain. Fifty refreshes share this one timer.
    EXPECT_EQ(h.platform.started_timers(),
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(20)});
    EXPECT_EQ(h.platform.run_timers(), 1);
    EXPECT_EQ(h.platform.menu_installs, installs + 2);
    // The "first" item plus fifty "more", all brought in by a single install.
    EXPECT_EQ(h.platform.menu.size(), 51u);

    // Nothing changed since: the timer, were it to run again, shows nothing.
    h.now += std::chrono::seconds(1);
    // A second later the rest is long over, so only the lack of changes keeps this refresh from
    // installing.
    h.menu.refresh();
    EXPECT_EQ(h.platform.run_timers(), 0);
    EXPECT_EQ(h.platform.menu_installs, installs + 2);
}

TEST(ApplicationMenu, IconItemsShareTheirImagesPixelsWithTheShownMenu) {
    Harness h;
    // SharedPixels is a shared pointer, so the comparisons below ask for the same image object,
    // not for equal pixels. One image is 256 x 256 x 4 = 262144 bytes; a copy for each of the
    // hundred items would take 25 MiB.
    const platform::SharedPixels image = std::make_shared<const runtime::RgbaImage>(
        runtime::RgbaImage::make(256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 7)).value());
    auto root = MenuItem::make_menu();
    auto submenu = MenuItem::make_submenu(ItemOptions{.text = "Icons", .icon = Icon{image}});
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(submenu->append(MenuItem::make_icon(ItemOptions{.text = "i", .icon = image})));
    }
    ASSERT_TRUE(root->append(submenu));
    h.menu.set_menu(root);
    // Forces the menu to be described and installed a second time, so the sharing is checked on a
    // rebuilt menu too.
    submenu->set_text("Refreshed");
    h.menu.refresh();

    ASSERT_EQ(h.platform.menu.size(), 1u);
    const auto& entries = h.platform.menu[0].children;
    ASSERT_EQ(entries.size(), 100u);
    // std::get throws if the icon holds another kind than pixels, which also fails the test.
    EXPECT_EQ(std::get<platform::SharedPixels>(*h.platform.menu[0].icon), image);
    for (const auto& entry : entries) {
        ASSERT_TRUE(entry.icon);
        EXPECT_EQ(std::get<platform::SharedPixels>(*entry.icon), image);
    }
}

TEST(ApplicationMenu, TheApplicationInstallsTheDefaultMenuAndQuitEndsTheLoop) {
    test::FakePlatform platform;
    auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
    ASSERT_TRUE(context);
    Application app(platform, *std::move(context), "k");
    app.install_default_menu();
    ASSERT_EQ(platform.menu.size(), 6u);
    EXPECT_EQ(platform.menu[0].label, "Kelto");
    EXPECT_EQ(platform.menu[0].children[0].about->version, "26.26.0");
    EXPECT_EQ(app.menu().menu()->items()[4]->id(), kWindowMenuId);

    std::vector<std::string> raised;
    // The quit is raised once the loop has started, through the observer the platform was given,
    // as a real menu entry would do it.
    platform.after_start([&] { platform.menu_observer->on_quit_requested(); });
    // Window events and exit requests are recorded only to show that none arrives: quitting from
    // the menu skips the questions that closing a window would raise.
    const int code = app.run([&](Application&, const RunEvent& event) {
        if (std::holds_alternative<run_event::WindowEvent>(event)) {
            raised.push_back("window-event");
        } else if (std::holds_alternative<run_event::ExitRequested>(event)) {
            raised.push_back("exit-requested");
        } else if (std::holds_alternative<run_event::Exit>(event)) {
            raised.push_back("exit");
        }
    });
    EXPECT_EQ(code, 0);
    // No close request, no exit request: the loop just ends.
    EXPECT_EQ(raised, (std::vector<std::string>{"exit"}));
}

TEST(ApplicationMenu, MenuEventsReachTheFamiliesAsRunEvents) {
    test::FakePlatform platform;
    auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
    ASSERT_TRUE(context);
    Application app(platform, *std::move(context), "k");
    app.install_default_menu();
    auto custom = MenuItem::make_normal(ItemOptions{.id = "custom", .text = "Custom"});
    // Index 5 is the Help submenu, empty by default. The item is added after the install, so the
    // platform's copy does not have it yet.
    ASSERT_TRUE(app.menu().menu()->items()[5]->append(custom));

    std::vector<std::string> menu_events;
    platform.after_start([&] {
        // A change made outside the loop's tasks is shown once a batch of tasks has run.
        app.loop().post([&] {
            // The inner task falls into a later batch than the outer one. The menu has been shown
            // again by then, so the new item has a handle to choose.
            app.loop().post([&] {
                const auto& help = platform.menu[5];
                ASSERT_EQ(help.children.size(), 1u);
                platform.menu_observer->on_menu_activated(help.children[0].handle);
                // Posted behind the chosen item's own task, so the menu event is raised before the
                // loop ends.
                app.post_terminate();
            });
        });
    });
    app.run([&](Application&, const RunEvent& event) {
        if (const auto* menu_event = std::get_if<run_event::MenuEvent>(&event)) {
            menu_events.push_back(menu_event->id);
        }
    });
    EXPECT_EQ(menu_events, (std::vector<std::string>{"custom"}));
}

TEST(DragAndDrop, StagesAreHandledAsPostedMessagesInOrder) {
    test::FakePlatform platform;
    auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
    ASSERT_TRUE(context);
    Application app(platform, *std::move(context), "k");
    namespace dd = platform::drag_drop;
    std::vector<std::string> seen;
    platform.after_start([&] {
        auto& window = platform.windows[0]->window_observer;
        // The stages are sent back to back from one callback, so their order in the result comes
        // from the queue alone.
        window.on_window_event(platform::window_event::DragDrop{dd::Enter{{"/a b"}, {1, 2}}});
        window.on_window_event(platform::window_event::DragDrop{dd::Over{{3, 4}}});
        window.on_window_event(platform::window_event::DragDrop{dd::Drop{{"/a b"}, {3, 4}}});
        // Raised inside the drag handling, nothing has been handled yet.
        seen.push_back("returned");
        // Queued after the three stages, which are therefore handled before the loop ends.
        app.post_terminate();
    });
    app.run([&](Application&, const RunEvent& event) {
        const auto* window_event = std::get_if<run_event::WindowEvent>(&event);
        if (window_event == nullptr) {
            return;
        }
        if (const auto* drag =
                std::get_if<platform::window_event::DragDrop>(&window_event->event)) {
            // The index is the stage's place in its variant: 0 for Enter, 1 for Over and 2 for
            // Drop.
            seen.push_back(window_event->label + ":" + std::to_string(drag->stage.index()));
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"returned", "main:0", "main:1", "main:2"}));
}

}  // namespace
TEST(ApplicationMenu, KeepsOnlyTheInstalledMenuSoSwappingMenusDoesNotGrow) {
    Harness h;
    // A weak pointer watches the first menu without keeping it alive. Once the block below ends,
    // the test holds no owning pointer to it.
    std::weak_ptr<MenuItem> first_alive;
    {
        auto first = MenuItem::make_menu("first");
        first_alive = first;
        EXPECT_EQ(h.menu.set_menu(first), nullptr);
    }
    for (int round = 0; round < 3; ++round) {
        auto next = MenuItem::make_menu("menu-" + std::to_string(round));
        // Round 0 gets "first" back, round 1 "menu-0" and round 2 "menu-1". The returned pointer
        // is dropped at the end of its round.
        auto previous = h.menu.set_menu(next);
        ASSERT_NE(previous, nullptr);
        // The replaced menu can no longer be looked up by id, even though the caller still holds
        // it here.
        EXPECT_EQ(h.menu.stored(previous->id()), nullptr);
        EXPECT_EQ(h.menu.stored(next->id()), next);
    }
    // Nothing but the caller that got it back held the first menu.
    EXPECT_TRUE(first_alive.expired());
}

}  // namespace kelto::host::menu
