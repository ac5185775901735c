/*
 * Runs BridgeEndpoint over both ways a page can call the host: ipc scheme requests, answered
 * through the request, and posted messages, answered by scripts evaluated in the page. The fixture
 * joins a real dispatcher, access list and channel family to an echoing application and a page
 * that records its scripts. Either way a call is judged before its body, options or payload can
 * cause a fault. Large JSON for the application is parsed on a worker and its result comes back
 * through the task queue, which a test has to drain itself because no main loop runs here.
 */
#include "host/bridge/bridge_endpoint.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "host/commands/channel_family.hpp"
#include "platform/main_loop.hpp"
#include "tests/support/built_access_list.hpp"
#include "tests/support/fake_scheme_request.hpp"

namespace kelto::host::bridge {
namespace {

constexpr std::string_view kKey = "0123456789abcdefghij";

// Answers in the form the body arrived in: bytes as bytes, checked text as that same text, a
// parsed value as JSON written anew. The answer therefore tells a test which form reached the
// application.
class ApplicationEcho final : public ApplicationCommands {
  public:
    bool knows_command(std::string_view command) const override {
        return command == "echo" || command == "ignore";
    }
    void invoke(Invocation call) override {
        ++calls;
        // Keeps the headers of the latest call; a test that sends several has to clear them in
        // between.
        headers = call.headers;
        if (call.command == "ignore") {
            // Dropped unanswered, as a faulty command might.
            return;
        }
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&call.body)) {
            call.responder->resolve_bytes(std::move(*bytes));
            return;
        }
        if (auto* text = std::get_if<JsonText>(&call.body)) {
            call.responder->resolve_json(std::move(text->text));
            return;
        }
        // Reached when the body is neither bytes nor checked text; std::get throws if it is not a
        // parsed value either.
        call.responder->resolve_json(
            boost::json::serialize(std::get<boost::json::value>(call.body)));
    }
    int calls = 0;
    runtime::HttpHeaders headers;
};

// The tests poll the queue themselves, so a posted task has nobody to wake.
class NoWake final : public platform::WakeSource {
  public:
    void signal() override {}
};

// The one web view, "main"; the scripts meant for its page are kept in order.
class MainPage final : public BridgePages {
  public:
    std::optional<Caller> bridge_caller(std::string_view webview_label) override {
        // An unknown label gives no caller, which is how a web view that has gone away looks to
        // the endpoint.
        if (webview_label != "main") {
            return std::nullopt;
        }
        return Caller{.window_label = "main", .webview_label = "main"};
    }
    bool evaluate_in_webview(std::string_view label, std::string script) override {
        EXPECT_EQ(label, "main");
        scripts.push_back(std::move(script));
        return true;
    }
    std::vector<std::string> scripts;
};

class BridgeTransportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& built = test::built_access_list();
        ASSERT_TRUE(built.has_value());
        access_ = built->resolved;
        // Set before the endpoint exists, so no task can be posted to a queue without a wake
        // source.
        queue_->set_wake_source(std::make_unique<NoWake>());
        // The real family, not a fixed list as elsewhere, because several tests depend on how its
        // fetch treats bodies and headers.
        ASSERT_TRUE(families_
                        .register_family(std::make_unique<channels::ChannelFamily>(
                                             std::make_shared<channels::ChannelDataQueue>()),
                                         {})
                        .has_value());
        dispatcher_.emplace(std::string(kKey), acl::OriginClassifier::for_bundled_front_end({}),
                            access_, families_, &echo_,
                            [this](std::string_view line) { lines_.emplace_back(line); });
        // Built last, since it works on the dispatcher, the page and the queue.
        endpoint_.emplace(*dispatcher_, page_, TaskPoster(queue_));
    }

    // The defaults describe a JSON call from the local page with the right key; a test overrides
    // the one part it is about.
    static runtime::HttpHeaders headers(std::string_view key = kKey,
                                        std::string_view origin = "shell://localhost",
                                        std::string_view type = "application/json") {
        return {{"Content-Type", std::string(type)},
                {"Shell-Invoke-Key", std::string(key)},
                {"Origin", std::string(origin)},
                {"Shell-Callback", "1"},
                {"Shell-Error", "2"}};
    }

    std::shared_ptr<test::FakeSchemeRequest> request(std::string command, runtime::HttpHeaders with,
                                                     std::string_view body) {
        // The command becomes the URL's path, so a caller has to percent-encode characters such as
        // the bar in a plugin command.
        return std::make_shared<test::FakeSchemeRequest>(
            "ipc://localhost/" + command, "POST", std::move(with),
            std::vector<std::uint8_t>(body.begin(), body.end()));
    }

    void send(const std::shared_ptr<test::FakeSchemeRequest>& request) {
        endpoint_->answer_scheme_request("main", "shell://localhost", request);
    }

    // Posts `text` as the main frame at `frame_url` would, to `endpoint` when given; returns
    // the scripts the page has been given so far.
    const std::vector<std::string>& post(std::string_view text, std::string_view frame_url,
                                         BridgeEndpoint* endpoint = nullptr) {
        (endpoint != nullptr ? *endpoint : *endpoint_)
            .take_posted_message("main", text, std::string(frame_url));
        // This is a reference to the live list and not a copy, so scripts added later, by drained
        // tasks for instance, show up in it too.
        return page_.scripts;
    }

    // Runs what other threads posted to the main thread until `done` holds, or 30 s have gone.
    void run_posted_until(const std::function<bool()>& done) {
        // The deadline turns an answer that never comes into a failed assertion in the caller
        // instead of a hang. The steady clock keeps it unaffected by changes to the system time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            // Tasks run on the calling thread, so the test's own thread acts as the main thread.
            for (auto& task : queue_->take()) {
                task();
            }
            // Leaves the worker time to finish instead of spinning on the queue.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void run_posted_until_answered(const test::FakeSchemeRequest& request) {
        run_posted_until([&] { return request.responses != 0; });
    }

    // Until the page has been given a script: an answer or fault made on a worker.
    void run_posted_until_scripted() {
        run_posted_until([this] { return !page_.scripts.empty(); });
    }

    static std::string body_text(const runtime::HttpResponse& response) {
        return {response.body.begin(), response.body.end()};
    }

    // Members are destroyed in reverse order: the endpoint goes before the page and the
    // dispatcher, and the dispatcher before the families, echo_ and lines_ it was built with.
    acl::ResolvedAccessList access_;
    CommandFamilyRegistry families_;
    ApplicationEcho echo_;
    std::vector<std::string> lines_;
    std::shared_ptr<TaskQueue> queue_ = std::make_shared<TaskQueue>();
    std::optional<BridgeDispatcher> dispatcher_;
    MainPage page_;
    std::optional<BridgeEndpoint> endpoint_;
};

TEST_F(BridgeTransportsTest, AWrongKeyIsDroppedBeforeItsBodyIsReadAndTheRequestIsLetGo) {
    // The body is not JSON, so reading it would show up as a fault and not go unnoticed.
    auto forged = request("echo", headers("AAAAAAAAAAAAAAAAAAAA"), "{not even json");
    std::weak_ptr<test::FakeSchemeRequest> held = forged;
    send(forged);
    EXPECT_EQ(forged->body_reads, 0);
    EXPECT_EQ(forged->responses, 0);
    EXPECT_EQ(lines_.size(), 1U);
    // Gives up the test's own reference; if the endpoint or the dispatcher still held one, the
    // weak pointer would not expire.
    forged.reset();
    // Nothing keeps the request: released unanswered, the engine ends it with an error.
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(echo_.calls, 0);
}

TEST_F(BridgeTransportsTest, ARefusedCallIsAnsweredWithoutReadingItsBody) {
    // The key is right and the origin is remote, so the call gets past the key check and fails on
    // the access rules.
    auto remote = request("echo", headers(kKey, "https://apps.kelto.example"), "{not even json");
    send(remote);
    EXPECT_EQ(remote->body_reads, 0);
    ASSERT_EQ(remote->responses, 1);
    // A refusal is a regular answer, with status 200 and the text as a JSON string. Status 500
    // with plain text is used when the head, the body or the web view is at fault.
    EXPECT_EQ(remote->response->status, 200);
    EXPECT_EQ(body_text(*remote->response), "\"Command echo not allowed by ACL\"");
}

TEST_F(BridgeTransportsTest, AnAdmittedCallReadsItsBodyAndAnswersFaultsInIt) {
    struct Case {
        std::string body;
        std::string_view type;
        int status;
        std::string answer;
    };
    // An empty JSON body counts as an empty object, and an octet stream comes back byte for byte
    // without being parsed. The last body stops after the colon, so it is reported as incomplete
    // and not as a syntax error.
    for (const auto& c :
         std::vector<Case>{{R"({"a":[1,2]})", "application/json", 200, R"({"a":[1,2]})"},
                           {"", "application/json", 200, "{}"},
                           {"\x01\x02", "application/octet-stream", 200, "\x01\x02"},
                           {"{\"a\":", "application/json", 500, "incomplete JSON"}}) {
        SCOPED_TRACE(c.body);
        auto call = request("echo", headers(kKey, "shell://localhost", c.type), c.body);
        send(call);
        // One read is expected in the faulty case too: the fault lies in parsing, after the body
        // has been fetched.
        EXPECT_EQ(call->body_reads, 1);
        ASSERT_EQ(call->responses, 1);
        EXPECT_EQ(call->response->status, c.status);
        EXPECT_EQ(body_text(*call->response), c.answer);
    }
}

TEST_F(BridgeTransportsTest, AFaultInTheHeadOrInReadingTheBodyIsAnsweredWithItsText) {
    // An empty Origin is a fault in the head. It has to be found before the body is touched, so
    // the body's own fault text must not turn up in the answer.
    auto headless = request("echo", headers(kKey, ""), "{}");
    headless->body_fault = "not to be read";
    auto unreadable = request("echo", headers(), "{}");
    unreadable->body_fault = "body too large";
    struct Case {
        std::shared_ptr<test::FakeSchemeRequest> request;
        int body_reads;
        std::string answer;
    };
    for (const auto& c : std::vector<Case>{{headless, 0, "Origin header is not a valid URL"},
                                           {unreadable, 1, "body too large"}}) {
        SCOPED_TRACE(c.answer);
        send(c.request);
        EXPECT_EQ(c.request->body_reads, c.body_reads);
        ASSERT_EQ(c.request->responses, 1);
        EXPECT_EQ(c.request->response->status, 500);
        EXPECT_EQ(body_text(*c.request->response), c.answer);
    }
    EXPECT_EQ(echo_.calls, 0);
}

TEST_F(BridgeTransportsTest, AJsonBodyTooLargeToParseInPlaceIsParsedAwayAndThenRun) {
    std::string large = "[";
    // Each round adds nine characters and ends in a comma, so the closing "0]" supplies the last
    // element and keeps the JSON valid.
    while (large.size() < 1024 * 1024) {
        large += "12345678,";
    }
    large += "0]";
    auto call = request("echo", headers(), large);
    send(call);
    // No answer yet means that the parsing has left this thread; a body parsed in place would have
    // been answered before send returned.
    EXPECT_EQ(call->responses, 0);
    run_posted_until_answered(*call);
    ASSERT_EQ(call->responses, 1);
    EXPECT_EQ(call->response->status, 200);
    // The list holds plain integers without spaces, so the answer equals the body whether it comes
    // back as text or as a parsed value written out again.
    EXPECT_EQ(body_text(*call->response), large);
    // The answer has to be given on the main thread even though the parsing was done elsewhere.
    EXPECT_EQ(call->responded_on, std::this_thread::get_id());
}

// JSON text of at least `size` bytes; `tail` ends it.
std::string large_json(std::size_t size, std::string_view tail = "0]") {
    std::string text = "[";
    while (text.size() < size) {
        text += "12345678,";
    }
    // The tail follows a comma, so it has to start with a value. "0]" closes a valid list, while
    // "x]" is a syntax error found only after all the text before it has been read.
    return text += tail;
}

// The channel fetch, which any page may call, reads no payload: its body is checked as it
// arrives, with the faults any other command's body gets, and none of it is kept or parsed
// away from this thread.
TEST_F(BridgeTransportsTest, ABodyItsCommandDoesNotReadIsCheckedAsItArrivesAndNotKept) {
    struct Case {
        std::string body;
        std::string_view type;
        int status;
        std::string answer;
    };
    // This is the fetch's own complaint, as no case sends a channel id. Getting it shows that the
    // body passed its check and the command ran.
    const std::string missing = "\"missing channel id header\"";
    for (const auto& c : std::vector<Case>{
             {large_json(1024 * 1024), "application/json", 200, missing},
             {"", "application/json", 200, missing},
             {"\x01\x02", "application/octet-stream", 200, missing},
             {"{\"a\":", "application/json", 500, "incomplete JSON"},
             {large_json(1024 * 1024, "x]"), "application/json", 500, "syntax error"}}) {
        SCOPED_TRACE(c.body.substr(0, 20));
        // %7C is the escaped bar between the family and the command. The remote origin is no
        // obstacle, as the fetch is open to it.
        auto call = request("plugin:__SHELL_CHANNEL__%7Cfetch",
                            headers(kKey, "https://apps.kelto.example", c.type), c.body);
        // Pieces of seven bytes cut through the nine-character "12345678," groups, so the check
        // has to carry its state from one piece to the next.
        call->piece_size = 7;
        send(call);
        // The body is scanned once and never read as a whole, even in the cases that end in a
        // fault.
        EXPECT_EQ(call->body_reads, 0);
        EXPECT_EQ(call->body_scans, 1);
        ASSERT_EQ(call->responses, 1);
        EXPECT_EQ(call->response->status, c.status);
        EXPECT_EQ(body_text(*call->response), c.answer);
    }
    // Nothing was posted for later, so even the bodies of 1 MiB were dealt with on this thread.
    EXPECT_TRUE(queue_->take().empty());
}

TEST_F(BridgeTransportsTest, APostedPayloadItsCommandDoesNotReadIsCheckedInPlace) {
    // The two outcomes take different routes: the command's own error goes to the page's error
    // callback, here 8, while a payload that is not JSON is reported on the console and calls
    // neither callback.
    for (const auto& [payload, script] : std::vector<std::pair<std::string, std::string>>{
             {large_json(1024 * 1024),
              R"(window.__SHELL_INTERNALS__.runCallbackPair([8,"missing channel id header"]))"},
             {large_json(1024 * 1024, "x]"), R"(console.error("syntax error"))"}}) {
        page_.scripts.clear();
        const auto& scripts =
            post(R"({"cmd":"plugin:__SHELL_CHANNEL__|fetch","callback":7,"error":8,"payload":)" +
                     payload + R"(,"__SHELL_INVOKE_KEY__":")" + std::string(kKey) + "\"}",
                 "https://apps.kelto.example/app");
        // The script is there without draining the queue, so the check was done before post
        // returned.
        EXPECT_EQ(scripts, std::vector<std::string>{script});
    }
    EXPECT_TRUE(queue_->take().empty());
}

// The fetch keeps of a posted call's headers only the one it reads, in any case; the others are
// still checked.
TEST_F(BridgeTransportsTest, APostedFetchKeepsOnlyTheHeaderItReads) {
    // "data not found" shows that id 77 was read and looked up among data that was never stored.
    // In the last case the id is just as good, but the bad name beside it stops the call before
    // the fetch can answer.
    for (const auto& [headers, script] : std::vector<std::pair<std::string, std::string>>{
             {R"({"X-A":"1","shell-channel-id":"77"})",
              R"(window.__SHELL_INTERNALS__.runCallbackPair([8,"data not found"]))"},
             {R"({"X-A":"1"})",
              R"(window.__SHELL_INTERNALS__.runCallbackPair([8,"missing channel id header"]))"},
             {R"({"shell-channel-id":"77","bad name":"v"})",
              R"(console.error("invalid header `bad name` `v`"))"}}) {
        page_.scripts.clear();
        const auto& scripts =
            post(R"({"cmd":"plugin:__SHELL_CHANNEL__|fetch","callback":7,"error":8,"payload":null,)"
                 R"("options":{"headers":)" +
                     headers + R"(},"__SHELL_INVOKE_KEY__":")" + std::string(kKey) + "\"}",
                 "https://apps.kelto.example/app");
        EXPECT_EQ(scripts, std::vector<std::string>{script});
    }
}

TEST_F(BridgeTransportsTest, ACallItsCommandDropsLetsGoOfTheRequest) {
    auto call = request("ignore", headers(), "{}");
    std::weak_ptr<test::FakeSchemeRequest> held = call;
    send(call);
    // The command did run, so the request below is let go because its responder was dropped, not
    // because the call was refused.
    EXPECT_EQ(echo_.calls, 1);
    call.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(BridgeTransportsTest, APostedCallIsJudgedBeforeItsOptionsAndPayloadAreRead) {
    const auto& scripts = page_.scripts;
    const auto post_with = [&](std::string_view key, std::string_view frame) {
        // Options no header may carry: read only for a call that runs.
        post(R"({"cmd":"echo","callback":7,"error":8,)"
             R"("options":{"headers":{"bad name":"v"}},"payload":[1],)"
             R"("__SHELL_INVOKE_KEY__":")" +
                 std::string(key) + "\"}",
             frame);
    };
    // The three posts get one check further each time: a wrong key is dropped in silence, a remote
    // frame is refused through callback 8, and the local frame gets as far as the bad header. The
    // list is not cleared in between, so its size grows from 0 to 1 to 2.
    post_with("AAAAAAAAAAAAAAAAAAAA", "shell://localhost/");
    EXPECT_TRUE(scripts.empty());
    post_with(kKey, "https://apps.kelto.example/app");
    ASSERT_EQ(scripts.size(), 1U);
    EXPECT_EQ(
        scripts[0],
        "window.__SHELL_INTERNALS__.runCallbackPair([8,\"Command echo not allowed by ACL\"])");
    post_with(kKey, "shell://localhost/");
    ASSERT_EQ(scripts.size(), 2U);
    EXPECT_EQ(scripts[1], "console.error(\"invalid header `bad name` `v`\")");
    // Even the admitted call never reached the application, as its options failed first.
    EXPECT_EQ(echo_.calls, 0);
}

// Posts a message carrying `payload` to the echo command, as the main frame of a local page.
std::string posted_echo(std::string_view payload) {
    // The payload is inserted as it stands, so a malformed one makes the whole message malformed.
    // The key comes after it and still has to be found, or a syntax error could not be reported
    // for an admitted call.
    return R"({"cmd":"echo","callback":7,"error":8,"payload":)" + std::string(payload) +
           R"(,"__SHELL_INVOKE_KEY__":")" + std::string(kKey) + "\"}";
}

TEST_F(BridgeTransportsTest, APostedPayloadReachesTheApplicationAsCheckedText) {
    std::string large = "[";
    while (large.size() < 1024 * 1024) {
        // The trailing zero and the space would be lost if the number were parsed and written
        // again, so an exact match proves that the text itself was passed along.
        large += "1.50, ";
    }
    large += "0]";
    struct Case {
        std::string payload;
        std::string script;
    };
    // A small answer is written straight into the script, a large one is wrapped in JSON.parse as
    // a quoted string. The large text has no quotes or backslashes, so the expected script needs
    // no escaping. The last case swaps the closing bracket for "x]", which puts the error at the
    // very end of the text.
    for (const auto& c : std::vector<Case>{
             // As it came: a value made and written again would read [1.5E0,{"a":null}].
             {R"([1.50, {"a" : null}])",
              R"(window.__SHELL_INTERNALS__.runCallbackPair([7,[1.50, {"a" : null}]]))"},
             {"[1,]", R"(console.error("syntax error"))"},
             {large, "window.__SHELL_INTERNALS__.runCallback(7, JSON.parse('" + large + "'))"},
             {large.substr(0, large.size() - 1) + "x]", R"(console.error("syntax error"))"},
         }) {
        SCOPED_TRACE(c.payload.substr(0, 40));
        page_.scripts.clear();
        const auto& scripts = post(posted_echo(c.payload), "shell://localhost/");
        // A large payload is read on a worker; its answer or fault comes back to this thread.
        EXPECT_EQ(scripts.empty(), c.payload.size() > 128 * 1024);
        // Returns at once for a small payload, whose script is already there.
        run_posted_until_scripted();
        ASSERT_EQ(scripts.size(), 1U);
        EXPECT_EQ(scripts[0], c.script);
    }
}

// A payload read on a worker keeps its message's options, whose headers are checked there too.
TEST_F(BridgeTransportsTest, APostedPayloadReadAwayKeepsItsOptions) {
    std::string large = "[";
    // 512 KiB is well above the 128 KiB at which the previous test expects a payload to go to a
    // worker.
    while (large.size() < 512 * 1024) {
        large += "255,";
    }
    large += "0]";
    const auto message = [&](std::string_view headers) {
        // The options come before the payload here, so they have to be kept while the payload is
        // away on the worker.
        return R"({"cmd":"echo","callback":7,"error":8,"options":{"headers":)" +
               std::string(headers) + R"(},"payload":)" + large + R"(,"__SHELL_INVOKE_KEY__":")" +
               std::string(kKey) + "\"}";
    };
    struct Case {
        std::string headers;
        std::string script;
        runtime::HttpHeaders seen;
    };
    for (const auto& c : std::vector<Case>{
             {R"({"X-A":"1","X-B":"two"})",
              "window.__SHELL_INTERNALS__.runCallback(7, JSON.parse('" + large + "'))",
              {{"X-A", "1"}, {"X-B", "two"}}},
             {R"({"bad name":"v"})", "console.error(\"invalid header `bad name` `v`\")", {}},
         }) {
        SCOPED_TRACE(c.headers);
        page_.scripts.clear();
        // The second case never reaches the application, so without this the headers of the first
        // would still be there and the comparison with an empty list would fail.
        echo_.headers.clear();
        const auto& scripts = post(message(c.headers), "shell://localhost/");
        // Even the bad header name is not reported yet: for a large payload the options are
        // checked on the worker as well.
        EXPECT_TRUE(scripts.empty());
        run_posted_until_scripted();
        ASSERT_EQ(scripts.size(), 1U);
        EXPECT_EQ(scripts[0], c.script);
        EXPECT_EQ(echo_.headers, c.seen);
    }
}

TEST_F(BridgeTransportsTest, APostedMessageOverTheLimitIsRefusedOnceJudged) {
    // A second endpoint on the same dispatcher, page and queue, with a limit of 64 bytes on a
    // message.
    BridgeEndpoint small(*dispatcher_, page_, TaskPoster(queue_), 64);
    const auto& scripts = page_.scripts;
    const auto post_with = [&](std::string_view key) {
        // The payload is just 19 characters long, so it is the length of the whole message that
        // goes over the limit.
        post(R"({"cmd":"echo","callback":7,"error":8,"payload":[1,2,3,4,5,6,7,8,9],)"
             R"("__SHELL_INVOKE_KEY__":")" +
                 std::string(key) + "\"}",
             "shell://localhost/", &small);
    };
    // With a wrong key not even the size is reported; the message is dropped like any other forged
    // one.
    post_with("AAAAAAAAAAAAAAAAAAAA");
    EXPECT_TRUE(scripts.empty());
    post_with(kKey);
    ASSERT_EQ(scripts.size(), 1U);
    EXPECT_EQ(scripts[0],
              "window.__SHELL_INTERNALS__.runCallbackPair([8,\"request body larger than "
              "the limit of 64 bytes\"])");
    EXPECT_EQ(echo_.calls, 0);
}

// A call may arrive while its web view goes away: the request is answered without being read,
// the message dropped.
TEST_F(BridgeTransportsTest, CallsFromAWebViewThatIsGoneAreNotRun) {
    auto call = request("echo", headers(), "{}");
    // Key and origin are in order, so the unknown label is the one thing that stops the call. The
    // request can still be answered, because the answer does not go through the page.
    endpoint_->answer_scheme_request("closed", "shell://localhost", call);
    EXPECT_EQ(call->body_reads, 0);
    ASSERT_EQ(call->responses, 1);
    EXPECT_EQ(call->response->status, 500);
    EXPECT_EQ(body_text(*call->response), "failed to acquire webview reference");
    // A posted message is answered by a script in its page, and with the page gone there is
    // nowhere to send even an error.
    endpoint_->take_posted_message("closed", posted_echo("[1]"), "shell://localhost/");
    EXPECT_TRUE(page_.scripts.empty());
    EXPECT_EQ(echo_.calls, 0);
}

}  // namespace
}  // namespace kelto::host::bridge
