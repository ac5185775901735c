// The menu family against the fake platform: calls run one after another on the loop, each built
// from the answers before it (resource ids are random).
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "host/menu/native_icon.hpp"
#include "platform/geometry.hpp"
#include "platform/menu.hpp"
#include "tests/unit/commands/command_harness.hpp"

namespace kelto::test {
namespace {

using Answers = std::vector<Answer>;
// A step sends a call made from the answers so far, or (returning nothing) acts on the loop and
// lets the work it posted run before the next step.
using Step = std::function<std::optional<Call>(const Answers&)>;

// Drives the steps as a chain on the loop: a step runs, its answer is stored, and the next is
// posted. Answers are numbered by call and not by step, since a step that returns nothing stores
// none; "$n" and the checks in the tests use those numbers.
Answers run_steps(CommandHarness& harness, std::vector<Step> steps) {
    Answers answers;
    // A std::function so that the lambda can refer to itself by name. The posted work holds
    // references to this frame, which stay valid because run below does not return until the last
    // step has ended the loop.
    std::function<void(std::size_t)> next = [&](std::size_t i) {
        if (i == steps.size()) {
            harness.app().post_terminate();
            return;
        }
        auto call = steps[i](answers);
        if (!call) {
            harness.app().loop().post([&next, i] { next(i + 1); });
            return;
        }
        harness.invoke(*call, [&harness, &answers, &next, i](host::InvocationOutcome outcome) {
            // Both kinds of outcome handled here add one answer. A bytes outcome would add none
            // and shift the later numbers, which the size check in each test would reveal.
            if (auto* json = std::get_if<host::outcome::Json>(&outcome)) {
                answers.push_back(Answer{.ok = true, .value = boost::json::parse(json->text)});
            } else if (auto* failure = std::get_if<host::outcome::Failure>(&outcome)) {
                answers.push_back(Answer{.error = std::string(failure->error.as_string())});
            }
            // Posted: a family that answers at once would otherwise nest every later step.
            harness.app().loop().post([&next, i] { next(i + 1); });
        });
    };
    harness.platform.after_start([&] {
        // A page is showing: scripts sent to the web view run at once.
        harness.platform.windows.front()->webview_observer.on_load_committed();
        next(0);
    });
    harness.app().run([](host::Application&, const host::RunEvent&) {});
    return answers;
}

Step menu(std::string command, std::string payload) {
    return [command = std::move(command), payload = std::move(payload)](const Answers&) {
        return std::optional<Call>(Call{"menu", command, payload});
    };
}

// A call whose payload names the resource id answered by call `n` as "$n".
Step with_rids(std::string command, std::string payload) {
    // Returns a step that fills in the payload when it runs, because the ids are not known while
    // the list of steps is built. With [7,"root"] as answer 0, {"rid":$0} becomes {"rid":7}.
    return [command = std::move(command), payload = std::move(payload)](const Answers& answers) {
        std::string filled = payload;
        // Each pass starts again from the front and ends when no '$' is left, so the text put in
        // must not contain one itself; a resource id is a plain number.
        for (std::size_t at = filled.find('$'); at != std::string::npos; at = filled.find('$')) {
            std::size_t end = at + 1;
            // Takes all the digits, so "$10" means answer 10 and not answer 1 followed by a 0. An
            // answer that is not there yet makes `at` throw.
            while (end < filled.size() && std::isdigit(static_cast<unsigned char>(filled[end]))) {
                ++end;
            }
            const auto& answer = answers.at(std::stoul(filled.substr(at + 1, end - at - 1)));
            // Menu calls such as `new` answer an array with the id first, while the image family's
            // `new` answers the bare id.
            const auto& value =
                answer.value.is_array() ? answer.value.as_array().at(0) : answer.value;
            filled.replace(at, end - at, boost::json::serialize(value));
        }
        return std::optional<Call>(Call{"menu", command, filled});
    };
}

Step act(std::function<void()> action) {
    return [action = std::move(action)](const Answers&) -> std::optional<Call> {
        action();
        return std::nullopt;
    };
}

// Like describe but without the "ok " in front, so an answer can be compared with a plain "null"
// or with another answer.
std::string ok(const Answer& answer) {
    return answer.ok ? boost::json::serialize(answer.value) : "error " + answer.error;
}

// Searches depth first, an entry before its children, and gives the first match or null. The
// pointer is into the caller's vector and holds as long as that is not changed.
const platform::MenuEntry* entry_labelled(const std::vector<platform::MenuEntry>& entries,
                                          std::string_view label) {
    for (const auto& entry : entries) {
        if (entry.label == label) {
            return &entry;
        }
        if (const auto* inner = entry_labelled(entry.children, label)) {
            return inner;
        }
    }
    return nullptr;
}

TEST(MenuFamily, ItemPayloadsAreTriedInOrderAndMadeAsTheirKinds) {
    CommandHarness harness;
    // All seven steps are calls, so "$0" is the menu and "$1" the check item. The seven appended
    // items plus the two put in front make nine, so position 9 is the end and accepted; that makes
    // ten, and position 11 is refused.
    const auto answers = run_steps(
        harness,
        {
            menu("new", R"({"kind":"Menu","options":{"id":"root"}})"),
            menu("new", R"({"kind":"Check","options":{"text":"Old","checked":true}})"),
            // An existing item, a native item, then shapes that carry the distinguishing field
            // of each later kind; "text" alone makes a normal item.
            with_rids("append", R"({"rid":$0,"kind":"Menu","items":[
                [$1,"Check"],
                {"item":"Copy","checked":true},
                {"text":"&Dark","checked":false,"items":[]},
                {"text":"More","items":[{"item":"Separator"},{"text":"Inner"}],"icon":"Add"},
                {"text":"Pic","icon":{"rgba":[1,2,3,4],"width":1,"height":1}},
                {"text":"Plain","accelerator":"CmdOrCtrl+Shift+P","enabled":false},
                {"item":{"About":{"name":"Kelto","version":"1.2","authors":["a"]}}}]})"),
            with_rids("items", R"({"rid":$0,"kind":"Menu"})"),
            with_rids("prepend", R"({"rid":$0,"kind":"Menu","items":[{"text":"A"},{"text":"B"}]})"),
            with_rids("insert",
                      R"({"rid":$0,"kind":"Menu","position":9,"items":[{"text":"Last"}]})"),
            with_rids("insert",
                      R"({"rid":$0,"kind":"Menu","position":11,"items":[{"text":"Past"}]})"),
        });
    ASSERT_EQ(answers.size(), 7u);
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) {
        EXPECT_TRUE(answers[i].ok) << i << ": " << describe(answers[i]);
    }
    // Taken before the prepend, so it holds the seven appended items in order. Each is an array
    // with the id first and the kind third.
    const auto& items = answers[3].value.as_array();
    std::vector<std::string> kinds;
    for (const auto& item : items) {
        kinds.emplace_back(item.as_array().at(2).as_string());
    }
    // The order of the tries decides the mixed payloads: "item" wins over "checked" for Copy,
    // "checked" over "items" for Dark, and "items" over "icon" for More. Changing that order in
    // the family would change these kinds.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Check", "Predefined", "Check", "Submenu", "Icon",
                                               "MenuItem", "Predefined"}));
    // The existing item keeps its resource id.
    EXPECT_EQ(items[0].as_array().at(0), answers[1].value.as_array().at(0));
    EXPECT_EQ(answers[6].error, "menu error: position 11 is past the end of the menu (10 items)");
}

TEST(MenuFamily, RefusalsNameTheFault) {
    CommandHarness harness;
    auto fault = [](std::string key, std::string command, std::string cause) {
        return "error invalid args `" + key + "` for command `" + command + "`: " + cause;
    };
    struct Case {
        Step step;
        std::string expected;
    };
    // The first three cases make what the rest refer to: "$0" an icon item, "$1" a menu and "$2"
    // an image, so a case added before them shifts those numbers. `text` tells two faults apart:
    // the image's id is invalid, while an icon item asked for as a MenuItem is of an unexpected
    // kind. set_icon takes the image's id but refuses the menu's.
    const std::vector<Case> cases{
        {menu("new", R"({"kind":"Icon","options":{"text":"i","icon":"Add"}})"), "ok"},
        {menu("new", R"({"kind":"Menu"})"), "ok"},
        {[](const Answers&) {
             return std::optional<Call>(
                 Call{"image", "new", R"({"rgba":[0,0,0,0],"width":1,"height":1})"});
         },
         "ok"},
        {with_rids("set_icon", R"({"rid":$0,"icon":"/tmp/icon.png"})"),
         fault("icon", "set_icon", "expected RGBA image data, found a file path")},
        {with_rids("set_icon", R"({"rid":$0,"icon":[1,2,3,4]})"),
         fault("icon", "set_icon", "expected RGBA image data, found raw bytes")},
        {with_rids("set_icon", R"({"rid":$0,"icon":true})"),
         fault("icon", "set_icon", "data did not match any variant of untagged enum Icon")},
        {with_rids("set_icon", R"({"rid":$0,"icon":$1})"), "error The resource id $1 is invalid."},
        {with_rids("set_icon", R"({"rid":$0,"icon":$2})"), "ok"},
        {with_rids("text", R"({"rid":$0,"kind":"MenuItem"})"), "error unexpected menu item kind"},
        {with_rids("text", R"({"rid":$2,"kind":"Icon"})"), "error The resource id $2 is invalid."},
        {with_rids("text", R"({"rid":$1,"kind":"Menu"})"), "error unexpected menu item kind"},
        {with_rids("is_checked", R"({"rid":$0})"), "error The resource id $0 is invalid."},
        {with_rids("append", R"({"rid":$1,"kind":"Menu","items":[{"enabled":true}]})"),
         fault("items", "append", "data did not match any variant of untagged enum ItemPayload")},
        {with_rids("append", R"({"rid":$1,"kind":"Menu","items":[{"text":"c","checked":1}]})"),
         fault("items", "append", "invalid type: integer `1`, expected a boolean")},
        {with_rids("append", R"({"rid":$1,"kind":"Menu","items":[[$1,"Menu"]]})"),
         "error menu error: a menu cannot be an item of another menu"},
        {with_rids("append", R"({"rid":$1,"kind":"Menu","items":[[$0,"Check"]]})"),
         "error unexpected menu item kind"},
        {menu("new", R"({"kind":"Thing"})"),
         fault("kind", "new",
               "unknown variant `Thing`, expected one of `Menu`, `MenuItem`, `Predefined`, "
               "`Submenu`, `Check`, `Icon`")},
        {menu("new", R"({"kind":"MenuItem","handler":"__CHANNEL__:x"})"),
         fault("handler", "new", "invalid channel ID")},
        {menu("set_text", R"({"rid":1,"kind":"Icon"})"), "error The resource id 1 is invalid."},
        {with_rids("set_text", R"({"rid":$0,"kind":"Icon"})"),
         fault("text", "set_text", "command set_text missing required key text")},
        {with_rids("popup", R"({"rid":$1,"kind":"Menu","window":"nope"})"),
         "error window not found"},
        {with_rids("popup", R"({"rid":$1,"kind":"Menu","at":{"Sideways":[1,2]}})"),
         fault("at", "popup", "unknown variant, expected `Physical` or `Logical`")},
    };
    std::vector<Step> steps;
    for (const auto& one : cases) {
        steps.push_back(one.step);
    }
    const auto answers = run_steps(harness, steps);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string expected = cases[i].expected;
        // The expected messages can name the first three answers, whose random ids are known after
        // the run. One replacement per number is enough, as no message names the same one twice.
        for (std::size_t n = 0; n < 3; ++n) {
            const std::string mark = "$" + std::to_string(n);
            if (auto at = expected.find(mark); at != std::string::npos) {
                const auto& value = answers[n].value;
                expected.replace(
                    at, mark.size(),
                    boost::json::serialize(value.is_array() ? value.as_array()[0] : value));
            }
        }
        if (expected == "ok") {
            EXPECT_TRUE(answers[i].ok) << "case " << i << ": " << describe(answers[i]);
        } else {
            EXPECT_EQ(describe(answers[i]), expected) << "case " << i;
        }
    }
}

TEST(MenuFamily, InstalledMenusReplaceWhatTheWindowShowsAndAnswerThePreviousOne) {
    CommandHarness harness;
    // Installed before the loop starts, so that the page's set_as_app_menu has a menu to replace;
    // its id is read now because that menu is no longer the current one afterwards.
    harness.app().install_default_menu();
    const std::string default_id = harness.app().menu().menu()->id();
    FakeWindow* window = nullptr;
    // The first step stores no answer, so "$0" is the `new` call in the second step and "$5" the
    // `get` that finds the Help submenu. The second act is skipped in the same way, which makes
    // the last popup answer 10.
    const auto answers = run_steps(
        harness,
        {
            act([&] {
                window = harness.platform.windows.front();
                window->state_now.scale_factor = 2;
            }),
            menu("new", R"({"kind":"Menu","options":{"id":"mine","items":[
                {"text":"File","items":[{"text":"Open","icon":"Folder"}]},
                {"id":"helpme","text":"Help","items":[]}]}})"),
            with_rids("set_as_app_menu", R"({"rid":$0})"),
            with_rids("set_as_window_menu", R"({"rid":$0})"),
            with_rids("set_as_window_menu", R"({"rid":$0})"),
            menu("create_default", "{}"),
            with_rids("get", R"({"rid":$0,"kind":"Menu","id":"helpme"})"),
            with_rids("set_as_help_menu_for_nsapp", R"({"rid":$5})"),
            with_rids("popup", R"({"rid":$0,"kind":"Menu","at":{"Physical":{"x":40,"y":60}}})"),
            with_rids("popup", R"({"rid":$0,"kind":"Menu","at":{"Logical":[5.5,7]}})"),
            with_rids("popup", R"({"rid":$0,"kind":"Menu"})"),
            act([&] { window->fail_popup = "no pointer"; }),
            with_rids("popup", R"({"rid":$0,"kind":"Menu"})"),
        });
    ASSERT_EQ(answers.size(), 11u);
    // The default menu was not the page's: it gets a resource id in the caller's table.
    EXPECT_EQ(answers[1].value.as_array().at(1), boost::json::value(default_id)) << ok(answers[1]);
    // The window had no menu of its own yet, although the app menu was already installed; the
    // second install then answers the menu it replaces, which is the same one under the id it
    // already had.
    EXPECT_EQ(ok(answers[2]), "null");
    EXPECT_EQ(ok(answers[3]), ok(answers[0]));
    EXPECT_TRUE(answers[4].ok) << ok(answers[4]);
    EXPECT_EQ(answers[5].value.as_array().at(2), boost::json::value("Submenu"));
    EXPECT_EQ(ok(answers[10]), "error menu error: no pointer");

    // Two top entries, File and Help: the page's menu took the default's place, and create_default
    // made a menu without installing it.
    ASSERT_EQ(harness.platform.menu.size(), 2u);
    EXPECT_EQ(harness.platform.menu[0].label, "File");
    const auto* open = entry_labelled(harness.platform.menu, "Open");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->icon.has_value());
    EXPECT_EQ(std::get<platform::NamedIcon>(*open->icon).name, "folder");
    EXPECT_EQ(harness.platform.menu[1].role, platform::MenuEntry::Role::help);
    ASSERT_TRUE(window->window_menu.has_value());
    EXPECT_EQ(window->window_menu->size(), 2u);

    ASSERT_EQ(window->popups.size(), 3u);
    // Physical positions are divided by the window's scale factor, which the first step set to 2:
    // 40 and 60 become 20 and 30. Logical ones pass through unchanged, and with no `at` the
    // position stays empty.
    EXPECT_EQ(window->popups[0].position, (platform::LogicalPosition{20, 30}));
    EXPECT_EQ(window->popups[1].position, (platform::LogicalPosition{5.5, 7}));
    EXPECT_EQ(window->popups[2].position, std::nullopt);
}

TEST(MenuFamily, ClicksSendTheItemIdOnItsChannelAfterCheckItemsFlip) {
    CommandHarness harness;
    FakeWindow* window = nullptr;
    // Makes a step that clicks an entry of the popup shown last. The label is copied into a string
    // because the step runs after this call has returned, and the window is looked up then too,
    // since it does not exist while the steps are built.
    auto choose = [&](std::string_view label) {
        return act([&harness, &window, label = std::string(label)] {
            window = harness.platform.windows.front();
            const auto* entry = entry_labelled(window->popups.back().entries, label);
            ASSERT_NE(entry, nullptr) << label;
            window->menu_observer->on_menu_activated(entry->handle);
        });
    };
    // The clicks store no answers, so the two is_checked calls are answers 4 and 5. The check item
    // starts unchecked, as no "checked" is given: the first click on Dark makes it true and the
    // second false.
    const auto answers = run_steps(
        harness, {
                     menu("new", R"({"kind":"Check","handler":"__CHANNEL__:77",
                           "options":{"id":"dark","text":"Dark"}})"),
                     menu("new", R"({"kind":"Menu","options":{"items":[
                {"id":"loud","text":"Loud","handler":"__CHANNEL__:78"},
                {"id":"quiet","text":"Quiet"}]}})"),
                     with_rids("append", R"({"rid":$1,"kind":"Menu","items":[[$0,"Check"]]})"),
                     with_rids("popup", R"({"rid":$1,"kind":"Menu"})"),
                     choose("Dark"),
                     choose("Loud"),
                     choose("Quiet"),
                     with_rids("is_checked", R"({"rid":$0})"),
                     choose("Dark"),
                     with_rids("is_checked", R"({"rid":$0})"),
                 });
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(ok(answers[4]), "true");
    EXPECT_EQ(ok(answers[5]), "false");
    std::vector<std::string> sent;
    for (const auto& script : window->view.evaluated) {
        if (script.find(R"(["runCallback"]()") != std::string::npos) {
            sent.push_back(script);
        }
    }
    // Four clicks give three messages, because Quiet has no handler.
    ASSERT_EQ(sent.size(), 3u);
    // Each channel counts its own messages from 0: Dark's second click is index 1 on channel 77,
    // though Loud's message on 78 came between.
    EXPECT_NE(sent[0].find("(77, { message: \"dark\", index: 0 })"), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("(78, { message: \"loud\", index: 0 })"), std::string::npos) << sent[1];
    EXPECT_NE(sent[2].find("(77, { message: \"dark\", index: 1 })"), std::string::npos) << sent[2];
}

TEST(MenuFamily, ClosedMenusAreReleasedWithTheirChannels) {
    CommandHarness harness;
    std::vector<Step> steps;
    constexpr int kRounds = 300;
    for (int i = 0; i < kRounds; ++i) {
        // The index of the step is also the number of its answer, as long as the steps before it
        // are all calls; the one step without an answer is added last.
        const auto made = steps.size();
        // Two channels per round, one on the submenu and one on the item inside it. Closing the
        // submenu's id has to release both.
        steps.push_back(menu("new", R"({"kind":"Submenu","handler":"__CHANNEL__:5",
            "options":{"text":"s","items":[{"text":"t","handler":"__CHANNEL__:6"}]}})"));
        steps.push_back([made](const Answers& answers) {
            return std::optional<Call>(Call{
                "resources", "close",
                R"({"rid":)" + boost::json::serialize(answers[made].value.as_array()[0]) + "}"});
        });
    }
    std::size_t table_size = 99;
    steps.push_back(act([&] { table_size = harness.app().webview_resources("main")->size(); }));
    const auto answers = run_steps(harness, steps);
    ASSERT_EQ(answers.size(), 2u * kRounds);
    EXPECT_EQ(table_size, 0u);
    // Channels of released items end once they are swept, so at most a bounded number stays.
    std::size_t ended = 0;
    for (const auto& script : harness.platform.windows.front()->view.evaluated) {
        ended += script.find("end: true") != std::string::npos ? 1u : 0u;
    }
    // 600 channels were opened, so at least 472 end messages must have been sent; up to 128 may
    // still wait for a sweep.
    EXPECT_GE(ended, 2u * kRounds - 128u);
}

// A page that installs menu after menu and closes each one's id, never reading what the install
// answers, leaves nothing behind: its own closed menus are not handed back under new ids. The
// default menu, which was never the page's, still is.
TEST(MenuFamily, MenusThePageClosedAreNotHandedBackWhenReplaced) {
    CommandHarness harness;
    harness.app().install_default_menu();
    std::vector<Step> steps;
    constexpr int kRounds = 50;
    std::vector<std::size_t> installs;
    // A call of `command` on the resource id that step `made` answered.
    auto on_made = [](std::string family, std::string command, std::size_t made) -> Step {
        return [family, command, made](const Answers& answers) {
            const auto rid = boost::json::serialize(answers[made].value.as_array()[0]);
            return std::optional<Call>(Call{family, command, R"({"rid":)" + rid + "}"});
        };
    };
    // The window rounds come first, so installs[kRounds] is the first set_as_app_menu, the one
    // install that finds the default menu in place.
    for (const char* install : {"set_as_window_menu", "set_as_app_menu"}) {
        for (int i = 0; i < kRounds; ++i) {
            const auto made = steps.size();
            steps.push_back(menu("new", R"({"kind":"Menu","options":{"items":[
                {"text":"File","items":[{"text":"Open","accelerator":"Ctrl+O"}]}]}})"));
            installs.push_back(steps.size());
            steps.push_back(on_made("menu", install, made));
            // Closes the id while the menu is still installed, so by the time the next round
            // replaces it the page no longer holds it.
            steps.push_back(on_made("resources", "close", made));
        }
    }
    std::size_t table_size = 99;
    steps.push_back(act([&] { table_size = harness.app().webview_resources("main")->size(); }));
    const auto answers = run_steps(harness, steps);
    ASSERT_EQ(answers.size(), 2u * 3u * kRounds);
    // With three steps a round, this is step 3 x 50 + 1 = 151.
    const auto default_at = installs[kRounds];
    for (const auto at : installs) {
        if (at == default_at) {
            ASSERT_TRUE(answers[at].value.is_array()) << ok(answers[at]);
        } else {
            // The first window install had nothing to replace; the others replaced a menu whose id
            // the page had closed. Both answer null.
            EXPECT_EQ(ok(answers[at]), "null") << "install " << at;
        }
    }
    // Only the default menu, answered to the page once, holds an id.
    EXPECT_EQ(table_size, 1u);
}

}  // namespace
}  // namespace kelto::test
