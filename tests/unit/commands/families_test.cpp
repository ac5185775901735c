// The built-in families against the fake platform: each table row is one call and its answer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <tuple>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "host/commands/families.hpp"
#include "platform/appearance.hpp"
#include "platform/desktop_queries.hpp"
#include "tests/unit/commands/command_harness.hpp"

namespace kelto::test {
namespace {

// The start of `expected` picks the comparison in expect_rows: "ok 2.0" is parsed as JSON after
// its three-character prefix, while "error window not found" is matched as a whole string against
// what describe makes of the answer.
struct Row {
    Call call;
    // "ok " and the JSON answer, or "error " and the message.
    std::string expected;
};

// Runs the rows in one loop and compares each answer; JSON is compared as parsed values.
void expect_rows(CommandHarness& harness, const std::vector<Row>& rows,
                 const std::function<void(FakeWindow&)>& prepare = {}) {
    std::vector<Call> calls;
    for (const auto& row : rows) {
        calls.push_back(row.call);
    }
    // A call that got no answer by the time the loop ends leaves its default Answer in place,
    // which describe shows as "error " with no message, so it fails both kinds of row.
    const auto answers = harness.run(calls, prepare);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& expected = rows[i].expected;
        const auto& call = rows[i].call;
        const std::string where = call.family + "|" + call.command + " " +
                                  call.payload.value_or("(bytes)") + " from " + call.label;
        if (expected.starts_with("ok ")) {
            // Needed beside the value check: a failed Answer holds a default JSON value, which is
            // null, so an "ok null" row would otherwise accept an error.
            EXPECT_TRUE(answers[i].ok) << where << ": " << describe(answers[i]);
            // Comparing parsed values makes key order and spacing irrelevant, but Boost.JSON does
            // not hold a double equal to an integer: "ok 2.0" needs a number written as a double
            // in the answer's text and would reject a bare 2.
            EXPECT_EQ(answers[i].value, boost::json::parse(expected.substr(3)))
                << where << ": " << describe(answers[i]);
        } else {
            EXPECT_EQ(describe(answers[i]), expected) << where;
        }
    }
}

// Monitors stand with their top at 0 and are 1000 high; 30 are taken off the top of the work area,
// which leaves 970. Callers vary what the lookups depend on: left edge, width and the primary
// flag, plus the name.
platform::Monitor monitor(std::string name, std::int32_t x, std::uint32_t width, bool primary) {
    return platform::Monitor{.name = std::move(name),
                             .position = {x, 0},
                             .size = {width, 1000},
                             .work_position = {x, 30},
                             .work_size = {width, 970},
                             .scale_factor = 2,
                             .primary = primary};
}

TEST(WindowFamily, AnswersFromTheWindowAndTheMonitors) {
    CommandHarness harness;
    // The two monitors touch: the first covers x from 0 up to 1000 and the second from 1000 up to
    // 1800. The empty name of the second is there to be answered as null, as `right` spells out.
    harness.platform.monitors_list = {monitor("left", 0, 1000, false),
                                      monitor("", 1000, 800, true)};
    harness.platform.cursor = platform::CursorPosition{1500.5, 20};
    const std::string left =
        R"({"name":"left","size":{"width":1000,"height":1000},"position":{"x":0,"y":0},)"
        R"("workArea":{"position":{"x":0,"y":30},"size":{"width":1000,"height":970}},)"
        R"("scaleFactor":2.0})";
    const std::string right =
        R"({"name":null,"size":{"width":800,"height":1000},"position":{"x":1000,"y":0},)"
        R"("workArea":{"position":{"x":1000,"y":30},"size":{"width":800,"height":970}},)"
        R"("scaleFactor":2.0})";
    auto window = [](std::string command, std::string payload = "{}") {
        return Call{"window", std::move(command), std::move(payload)};
    };
    const std::string missing_y =
        "error invalid args `y` for command `monitor_from_point`: command monitor_from_point "
        "missing required key y";
    // The point lookups check the edges: x 1000 is on the right monitor and 999.9 still on the
    // left, while 1800 (1000 + 800) and y -1 are on neither and give null. An empty, null or
    // absent label means the calling window, but a number or an unknown label is an error. A bytes
    // payload fails even though the label is optional. The last two commands are known to the
    // family, as invoke checks, and still answer that they were not found.
    expect_rows(
        harness,
        {
            {window("get_all_windows"), R"(ok ["main"])"},
            {window("scale_factor"), "ok 2.0"},
            {window("inner_position"), R"(ok {"x":10,"y":20})"},
            {window("outer_position"), R"(ok {"x":9,"y":-5})"},
            {window("inner_size"), R"(ok {"width":920,"height":1560})"},
            {window("outer_size"), R"(ok {"width":922,"height":1590})"},
            {window("is_fullscreen"), "ok false"},
            {window("is_minimized"), "ok true"},
            {window("is_maximized"), "ok false"},
            {window("is_focused"), "ok true"},
            {window("is_decorated"), "ok true"},
            {window("is_resizable"), "ok true"},
            {window("is_maximizable"), "ok false"},
            {window("is_minimizable"), "ok true"},
            {window("is_closable"), "ok true"},
            {window("is_visible"), "ok true"},
            {window("is_enabled"), "ok false"},
            {window("is_always_on_top"), "ok true"},
            {window("title"), R"(ok "Kelto")"},
            {window("title", R"({"label": ""})"), R"(ok "Kelto")"},
            {window("title", R"({"label": null})"), R"(ok "Kelto")"},
            {window("title", R"({"label": "main"})"), R"(ok "Kelto")"},
            {window("title", R"({"label": "other"})"), "error window not found"},
            {window("title", R"({"label": 5})"),
             "error invalid args `label` for command `title`: invalid type: integer `5`, "
             "expected a string"},
            {Call{"window", "title", std::nullopt},
             "error invalid args `label` for command `title`: command title expected a value "
             "for key label but the IPC call used a bytes payload"},
            {window("theme"), R"(ok "dark")"},
            {window("current_monitor"), "ok " + left},
            {window("primary_monitor"), "ok " + right},
            {window("available_monitors"), "ok [" + left + "," + right + "]"},
            {window("monitor_from_point", R"({"x": 1000, "y": 999.5})"), "ok " + right},
            {window("monitor_from_point", R"({"x": 999.9, "y": 0})"), "ok " + left},
            {window("monitor_from_point", R"({"x": 1800, "y": 0})"), "ok null"},
            {window("monitor_from_point", R"({"x": 5, "y": -1})"), "ok null"},
            {window("monitor_from_point", R"({"x": 5})"), missing_y},
            {window("monitor_from_point", R"({"x": 5, "y": 1, "label": "other"})"),
             "error window not found"},
            {window("cursor_position"), R"(ok {"x":1500.5,"y":20.0})"},
            {window("activity_name"), "error Command activity_name not found"},
            {window("scene_identifier"), "error Command scene_identifier not found"},
        },
        [&](FakeWindow& main) {
            // Set here and not before the run, because the window exists only once the loop has
            // started. Inner and outer values differ in every number, so a command that reads the
            // wrong one is caught.
            auto& state = main.state_now;
            state.scale_factor = 2;
            state.inner_position = {10, 20};
            state.outer_position = {9, -5};
            state.inner_size = {920, 1560};
            state.outer_size = {922, 1590};
            state.minimized = true;
            state.focused = true;
            state.maximizable = false;
            state.enabled = false;
            state.always_on_top = true;
            state.theme = platform::Theme::dark;
            // current_monitor answers from this field and not from the cursor or the primary flag,
            // both of which point at the other monitor.
            main.monitor = harness.platform.monitors_list[0];
        });
}

TEST(WindowFamily, ToggleMaximizeOnlyForAResizableWindow) {
    CommandHarness harness;
    const Call toggle{"window", "internal_toggle_maximize"};
    const Call maximized{"window", "is_maximized"};
    // Filled in by `prepare` and read after the run, so it counts on the fake platform in the
    // harness keeping its windows once the loop has ended.
    FakeWindow* window = nullptr;
    expect_rows(
        harness,
        {{toggle, "ok null"}, {maximized, "ok true"}, {toggle, "ok null"}, {maximized, "ok false"}},
        [&](FakeWindow& main) { window = &main; });
    EXPECT_EQ(window->maximize_requests, (std::vector<bool>{true, false}));

    CommandHarness fixed;
    expect_rows(fixed, {{toggle, "ok null"}, {maximized, "ok false"}}, [&](FakeWindow& main) {
        main.state_now.resizable = false;
        // Points at the new window; left on the first one, the check below would see its two
        // requests.
        window = &main;
    });
    EXPECT_TRUE(window->maximize_requests.empty());
}

TEST(WindowFamily, WindowWorkIsAnsweredFromTheLoopAndAppWorkAtOnce) {
    CommandHarness harness;
    std::atomic<int> window_answers = 0;
    std::atomic<int> app_answers = 0;
    // The whole body runs as one piece of work on the loop, so nothing queued by these calls can
    // run until it returns. That makes the two counts below a firm test of which family answered
    // inside invoke.
    harness.platform.after_start([&] {
        harness.invoke({"window", "title"}, [&](host::InvocationOutcome) { ++window_answers; });
        harness.invoke({"app", "name"}, [&](host::InvocationOutcome) { ++app_answers; });
        EXPECT_EQ(window_answers, 0);
        EXPECT_EQ(app_answers, 1);
        // Queued behind the window work, so that work is answered before the loop ends and the
        // count after the run is 1.
        harness.app().post_terminate();
    });
    harness.app().run([](host::Application&, const host::RunEvent&) {});
    EXPECT_EQ(window_answers, 1);
}

TEST(WebviewFamily, ListsWebViewsAndPlacesThem) {
    CommandHarness harness;
    // Leaving the label out and naming "main" reach the same web view; an unknown label gives its
    // own message, "webview not found". The devtools command is known to the family yet answered
    // as not found.
    expect_rows(
        harness,
        {
            {{"webview", "get_all_webviews"}, R"(ok [{"window_label":"main","label":"main"}])"},
            {{"webview", "webview_position"}, R"(ok {"x":0,"y":48})"},
            {{"webview", "webview_size", R"({"label":"main"})"},
             R"(ok {"width":460,"height":732})"},
            {{"webview", "webview_size", R"({"label":"nope"})"}, "error webview not found"},
            {{"webview", "internal_toggle_devtools"},
             "error Command internal_toggle_devtools not found"},
        },
        [](FakeWindow& main) {
            main.state_now.webview_position = {0, 48};
            main.state_now.webview_size = {460, 732};
        });
}

TEST(AppFamily, AnswersWhoTheApplicationIs) {
    CommandHarness harness;
    // Read from the context the application was built with, so its row follows the configuration,
    // while the name and the versions are literals that must match what the application reports.
    const auto& identifier = harness.app().context().config.identity.identifier;
    // The identifier call carries a bytes payload and still succeeds, since it reads no arguments;
    // the window family's `title` refuses the same payload because it looks for a label.
    expect_rows(harness,
                {
                    {{"app", "name"}, R"(ok "Kelto")"},
                    {{"app", "version"}, R"(ok "26.26.0")"},
                    {{"app", "identifier", std::nullopt}, "ok \"" + identifier + "\""},
                    {{"app", "shell_version"}, R"(ok "1.0.0")"},
                    {{"app", "bundle_type"}, "ok null"},
                    {{"app", "supports_multiple_windows"}, "ok true"},
                    {{"app", "register_listener"}, "error Command register_listener not found"},
                    {{"app", "remove_listener"}, "error Command remove_listener not found"},
                });
}

// A command that reads none of its payload says so, and the bridge then builds nothing of it;
// one that reads arguments (an optional label included) gets them as a value.
TEST(CommandFamilies, DeclareWhichCommandsReadTheirPayload) {
    CommandHarness harness;
    const auto none = host::PayloadUse::none;
    const auto arguments = host::PayloadUse::arguments;
    // Commands that the other tests see refused whatever they are sent, such as activity_name and
    // internal_toggle_devtools, are expected to declare that they read nothing.
    const std::vector<std::tuple<std::string, std::string, host::PayloadUse>> rows{
        {"app", "version", none},
        {"app", "register_listener", none},
        {"window", "get_all_windows", none},
        {"window", "activity_name", none},
        {"window", "title", arguments},
        {"window", "monitor_from_point", arguments},
        {"webview", "get_all_webviews", none},
        {"webview", "internal_toggle_devtools", none},
        {"webview", "webview_size", arguments},
        {"image", "from_bytes", none},
        {"image", "new", arguments},
        {"menu", "create_default", none},
        {"menu", "new", arguments},
        {"menu", "set_text", arguments},
        {"path", "join", arguments},
        {"resources", "close", arguments},
        {"event", "listen", arguments},
        {"__SHELL_CHANNEL__", "fetch", none},
    };
    for (const auto& [family, command, use] : rows) {
        SCOPED_TRACE(family + "|" + command);
        // Stays false when the family is not registered, because the callback is then not run, and
        // also when the family does not know the command. Either way the row fails instead of
        // being skipped.
        bool found = false;
        harness.app().families().with_family(family, [&](host::CommandFamily& registered) {
            found = registered.knows_command(command);
            EXPECT_EQ(registered.payload_use(command), use);
        });
        EXPECT_TRUE(found);
    }
}

TEST(PathFamily, AnswersFromTheStandardFoldersAndTheCurrentDirectory) {
    CommandHarness harness;
    // The harness has already registered a path family, made before these folders were set, so a
    // new one has to be registered with the same application for the rows to see them.
    harness.platform.folders.home = "/home/user";
    harness.platform.folders.resources = "/opt/app";
    // The family looks the folders up when it is made.
    ASSERT_TRUE(harness.app().families().register_family(
        host::commands::make_path_family(harness.app().poster(), harness.app().context(),
                                         harness.app()),
        nullptr));
    const auto cwd = std::filesystem::current_path().string();
    // Codes 1 and 19 are within the accepted range but have no folder here, so they give "unknown
    // path"; 24 is outside it and fails as an argument. A path is joined below its folder, and a
    // leading ".." becomes "_up_" instead of climbing out. normalize keeps the trailing slash of
    // "a/./b/../c/" and gives "a/c/", joining nothing gives ".", and basename drops the extension
    // only if it matches: "file.txt" stays whole for ".md".
    expect_rows(
        harness,
        {
            {{"path", "resolve_directory", R"({"directory": 21})"}, R"(ok "/home/user")"},
            {{"path", "resolve_directory", R"({"directory": 21, "path": "a/b"})"},
             R"(ok "/home/user/a/b")"},
            {{"path", "resolve_directory", R"({"directory": 11, "path": "../x"})"},
             R"(ok "/opt/app/kelto-desktop/_up_/x")"},
            {{"path", "resolve_directory", R"({"directory": 19})"}, "error unknown path"},
            {{"path", "resolve_directory", R"({"directory": 1})"}, "error unknown path"},
            {{"path", "resolve_directory", R"({"directory": 24})"},
             "error invalid args `directory` for command `resolve_directory`: invalid value: 24, "
             "expected one of: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
             "19, 20, 21, 22, 23"},
            {{"path", "resolve_directory", R"({"directory": 21, "path": 3})"},
             "error invalid args `path` for command `resolve_directory`: invalid type: integer "
             "`3`, expected a string"},
            {{"path", "resolve", R"({"paths": ["a", "..", "b"]})"}, "ok \"" + cwd + "/b\""},
            {{"path", "normalize", R"({"path": "a/./b/../c/"})"}, R"(ok "a/c/")"},
            {{"path", "join", R"({"paths": ["a", "b/", "../c"]})"}, R"(ok "a/c")"},
            {{"path", "join", R"({"paths": []})"}, R"(ok ".")"},
            {{"path", "dirname", R"({"path": "/"})"}, "error path does not have a parent"},
            {{"path", "extname", R"({"path": ".bashrc"})"},
             "error path does not have an extension"},
            {{"path", "basename", R"({"path": "/x/file.txt", "ext": ".txt"})"}, R"(ok "file")"},
            {{"path", "basename", R"({"path": "/x/file.txt", "ext": ".md"})"}, R"(ok "file.txt")"},
            {{"path", "is_absolute", R"({"path": "/x"})"}, "ok true"},
            {{"path", "is_absolute", std::nullopt},
             "error invalid args `path` for command `is_absolute`: command is_absolute expected "
             "a value for key path but the IPC call used a bytes payload"},
        });
}

TEST(ImageAndResourcesFamilies, ImagesLiveInTheCallingWebViewsTable) {
    CommandHarness harness;
    // Web views and their tables exist once the loop runs, so the whole test is one callback on
    // it. call_now suits it because these two families answer before invoke returns.
    harness.platform.after_start([&] {
        auto& app = harness.app();
        host::WindowConfig second = app.context().config.windows.front();
        second.label = "second";
        ASSERT_TRUE(app.create_window(second));
        // Compares text, unlike expect_rows, so the expected strings must match the serialized
        // JSON exactly, key order and missing spaces included.
        auto now = [&](std::string family, std::string command, std::string payload,
                       std::string label = "main") {
            return describe(harness.call_now(
                {std::move(family), std::move(command), std::move(payload), std::move(label)}));
        };
        auto invalid = [](std::uint32_t id) {
            return "error The resource id " + std::to_string(id) + " is invalid.";
        };
        auto rid_of = [](std::uint32_t id) { return R"({"rid":)" + std::to_string(id) + "}"; };

        const auto made = harness.call_now(
            {"image", "new", R"({"rgba":[1,2,3,4,5,6,7,8],"width":2,"height":1})"});
        ASSERT_TRUE(made.ok) << describe(made);
        const auto image = made.value.to_number<std::uint32_t>();
        EXPECT_EQ(now("image", "size", rid_of(image)), R"(ok {"width":2,"height":1})");
        EXPECT_EQ(now("image", "rgba", rid_of(image)), "ok [1,2,3,4,5,6,7,8]");
        // Another web view's table is never searched.
        EXPECT_EQ(now("image", "size", rid_of(image), "second"), invalid(image));
        // A refused close must leave the image alone: the same id is closed successfully from its
        // own web view next.
        EXPECT_EQ(now("resources", "close", rid_of(image), "second"), invalid(image));
        EXPECT_EQ(now("resources", "close", rid_of(image)), "ok null");
        EXPECT_EQ(now("resources", "close", rid_of(image)), invalid(image));
        EXPECT_EQ(now("image", "rgba", rid_of(image)), invalid(image));

        // An object of another kind under the id.
        const auto menu = *app.webview_resources("main")->add(std::make_shared<int>(1));
        // The id is present, but the object is an int and not an image; the type mismatch is
        // reported just like a missing id.
        EXPECT_EQ(now("image", "size", rid_of(menu)), invalid(menu));
        // Closing looks in the web view's table, then the window's, then the application's.
        const auto in_window = *app.window_resources("main")->add(std::make_shared<int>(2));
        // The application's table is shared by the web views, so "second" may close this one,
        // while the object in main's window table stays out of its reach.
        const auto in_app = *app.resources().add(std::make_shared<int>(3));
        EXPECT_EQ(now("resources", "close", rid_of(in_window), "second"), invalid(in_window));
        EXPECT_EQ(now("resources", "close", rid_of(in_window)), "ok null");
        EXPECT_EQ(now("resources", "close", rid_of(in_app), "second"), "ok null");
        EXPECT_EQ(now("resources", "close", rid_of(menu)), "ok null");
        // All three tables are back to empty, which shows that each successful close removed its
        // object from the table it was found in.
        EXPECT_EQ(app.webview_resources("main")->size() + app.window_resources("main")->size() +
                      app.resources().size(),
                  0u);

        EXPECT_EQ(now("image", "new", R"({"rgba":[1,2,3],"width":1,"height":1})"),
                  "error invalid RGBA image: expected 4 bytes for 1x1, got 3");
        EXPECT_EQ(now("image", "new", R"({"rgba":[1,2,3,4],"width":1})"),
                  "error invalid args `height` for command `new`: command new missing required "
                  "key height");
        EXPECT_EQ(now("image", "new", R"({"rgba":"AQID","width":1,"height":1})"),
                  "error invalid args `rgba` for command `new`: invalid type: string \"AQID\", "
                  "expected a sequence");
        EXPECT_EQ(now("resources", "close", R"({"rid":-1})"),
                  "error invalid args `rid` for command `close`: invalid value: integer `-1`, "
                  "expected u32");
        EXPECT_EQ(now("image", "from_bytes", R"({"bytes":[1]})"),
                  "error decoding images from bytes is supported only when ICO or PNG image "
                  "support is built in");
        EXPECT_EQ(now("image", "from_path", R"({"path":"/x.png"})"),
                  "error reading image files is supported only when ICO or PNG image support is "
                  "built in");
        app.post_terminate();
    });
    harness.app().run([](host::Application&, const host::RunEvent&) {});
}

TEST(ResourceTable, DrawsAgainWhileAnIdIsTakenAndChecksTheType) {
    // The first add takes 5; the second draws 5 twice, finds it taken, and settles on 9. That uses
    // all four draws, and a fifth would make `at` throw.
    std::vector<std::uint32_t> draws = {5, 5, 5, 9};
    std::size_t next = 0;
    host::ResourceTable table(
        [&]() -> std::expected<std::uint32_t, std::error_code> { return draws.at(next++); });
    EXPECT_EQ(table.add(std::make_shared<int>(1)), 5u);
    EXPECT_EQ(table.add(std::make_shared<std::string>("b")), 9u);
    EXPECT_EQ(next, 4u);
    const auto number = table.get<int>(5);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(*number, 1);
    // A lookup has to match both id and type: 5 is held, but by an int, so asking for a string
    // gives null.
    EXPECT_EQ(table.get<std::string>(5), nullptr);
    const auto text = table.get<std::string>(9);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "b");
    EXPECT_EQ(table.get<int>(7), nullptr);

    // When the id source fails, add returns an empty result and keeps no object, so nothing is
    // stored that no id could reach.
    host::ResourceTable failing([]() -> std::expected<std::uint32_t, std::error_code> {
        return std::unexpected(std::make_error_code(std::errc::io_error));
    });
    EXPECT_FALSE(failing.add(std::make_shared<int>(1)));
    EXPECT_EQ(failing.size(), 0u);
}

}  // namespace
}  // namespace kelto::test
