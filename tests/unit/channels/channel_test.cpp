/*
 * Checks how messages sent on a channel reach the page. A small message is written straight into a
 * script; a large one is put in the shared ChannelDataQueue and the script tells the page to fetch
 * it by data id. The fixture plays both sides: it collects the scripts, and its fetch runs a
 * ChannelFamily over the same queue. Further tests use the queue alone to check ownership, the id
 * counter with its wrap, and pushes from several threads.
 */
#include "host/channels/channel.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "host/channels/channel_scripts.hpp"
#include "host/commands/channel_family.hpp"
#include "tests/support/captured_responder.hpp"

namespace kelto::host::channels {
namespace {

// A JSON string whose text is exactly `size` bytes.
std::string json_of_size(std::size_t size) {
    // The two quotes count towards the size, so size must be at least 2; below that the unsigned
    // subtraction would wrap to a huge number.
    return "\"" + std::string(size - 2, 'x') + "\"";
}

class ChannelTest : public ::testing::Test {
  protected:
    // The script callback holds a pointer to the fixture, and releasing a channel sends one more
    // script, so the channel must be gone before the fixture is.
    std::shared_ptr<Channel> open(std::uint32_t id) {
        return std::make_shared<Channel>("main", id, queue,
                                         [this](std::string script) { scripts.push_back(script); });
    }
    // Fetches `data_id` as the page would.
    std::string fetch(std::string_view header_value, const char* header = "Shell-Channel-Id",
                      const char* webview = "main") {
        // A new family is made for each fetch; what lasts from one fetch to the next is the shared
        // queue.
        ChannelFamily family(queue);
        auto answer = test::capture_answer();
        family.invoke(Invocation{.command = "fetch",
                                 .body = boost::json::value(nullptr),
                                 .headers = {{header, std::string(header_value)}},
                                 .window_label = "main",
                                 .webview_label = webview,
                                 .origin = {},
                                 .responder = answer.responder});
        // Kept because the description of a bytes answer gives just its length. The outcome is
        // read as soon as invoke returns, so the family has to answer within the call.
        last_fetched = *answer.outcome;
        return test::describe_outcome(*answer.outcome);
    }

    std::shared_ptr<ChannelDataQueue> queue = std::make_shared<ChannelDataQueue>();
    std::vector<std::string> scripts;
    std::optional<InvocationOutcome> last_fetched;
};

// JSON moves to the queue at 8192 bytes and raw bytes at 1024, hence the pairs one below and
// exactly at each limit. Two counters run here: the index counts all messages, the data id just
// the queued ones. The second message therefore has data id 0 and index 1, the fourth data id 1
// and index 3.
TEST_F(ChannelTest, SmallMessagesGoInlineAndLargeOnesThroughTheQueueEachWithItsIndex) {
    auto channel = open(42);
    channel->send_json(json_of_size(8191));
    channel->send_json(json_of_size(8192));
    channel->send_bytes(std::vector<std::uint8_t>(1023, 7));
    channel->send_bytes(std::vector<std::uint8_t>(1024, 9));
    channel->send_json("[1,\"a\"]");
    channel->send_bytes({0, 255});
    ASSERT_EQ(scripts.size(), 6u);

    EXPECT_EQ(scripts[0], inline_json_message_script(42, json_of_size(8191), 0));
    EXPECT_EQ(scripts[1], fetch_message_script(42, 0, 1));
    EXPECT_EQ(scripts[2], inline_bytes_message_script(42, std::vector<std::uint8_t>(1023, 7), 2));
    EXPECT_EQ(scripts[3], fetch_message_script(42, 1, 3));
    // Spelled out in full, unlike the comparisons above: those use the script builders themselves
    // and would follow a mistake made there.
    EXPECT_EQ(
        scripts[4],
        R"(window["__SHELL_INTERNALS__"]["runCallback"](42, { message: [1,"a"], index: 4 }))");
    EXPECT_EQ(scripts[5], R"(window["__SHELL_INTERNALS__"]["runCallback"](42, { message: new )"
                          R"(Uint8Array([0,255]).buffer, index: 5 }))");
    EXPECT_EQ(
        scripts[1],
        R"(window["__SHELL_INTERNALS__"].invoke("plugin:__SHELL_CHANNEL__|fetch", null, { )"
        R"(headers: { ["Shell-Channel-Id"]: "0" } }).then((response) => )"
        R"(window["__SHELL_INTERNALS__"]["runCallback"](42, { message: response, index: 1 })))"
        R"(.catch((error) => console.error(error)))");
    EXPECT_EQ(queue->size(), 2u);

    // The queued bodies come back as they went in, once.
    EXPECT_EQ(fetch("0"), "ok:" + json_of_size(8192));
    EXPECT_EQ(fetch("+1"), "bytes:1024");
    EXPECT_EQ(std::get<outcome::Bytes>(*last_fetched).bytes, std::vector<std::uint8_t>(1024, 9));
    // Taking a body removes it, so a second fetch of the same id finds nothing.
    EXPECT_EQ(fetch("0"), "error:\"data not found\"");
    EXPECT_EQ(queue->size(), 0u);

    // Cleared so that the comparison below sees just the script sent on release. Its index is 6
    // because the six messages used 0 to 5, which tells the page how many to expect before the
    // end.
    scripts.clear();
    channel.reset();
    EXPECT_EQ(scripts,
              std::vector<std::string>{
                  R"(window["__SHELL_INTERNALS__"]["runCallback"](42, { end: true, index: 6 }))"});
}

TEST_F(ChannelTest, FetchNeedsANumericChannelIdHeader) {
    // The first id is 0, so the failed fetches below must leave this body for the last one. `-0`
    // is refused although its value would be 0, while 7 is a proper id that was never queued and
    // so gets the other error.
    queue->push("main", outcome::Json{"1"});
    EXPECT_EQ(fetch("abc"), "error:\"missing channel id header\"");
    EXPECT_EQ(fetch("-0"), "error:\"missing channel id header\"");
    EXPECT_EQ(fetch("0", "Other"), "error:\"missing channel id header\"");
    EXPECT_EQ(fetch("7"), "error:\"data not found\"");
    // Header names are compared without regard to case.
    EXPECT_EQ(fetch("0", "shell-channel-id"), "ok:1");
}

// Any page holding the key may fetch, and data ids are easy to guess: a body is for its own web
// view only, and another's attempt leaves it there for the owner.
TEST_F(ChannelTest, QueuedDataGoesOnlyToTheWebViewItWasQueuedFor) {
    auto channel = open(42);
    // 9000 bytes is over the inline limit, so the body is queued.
    channel->send_json(json_of_size(9000));
    EXPECT_EQ(fetch("0", "Shell-Channel-Id", "other"), "error:\"data not found\"");
    // Web view labels are compared exactly: `Main` is not `main`.
    EXPECT_EQ(fetch("0", "Shell-Channel-Id", "Main"), "error:\"data not found\"");
    EXPECT_EQ(fetch("0"), "ok:" + json_of_size(9000));
    EXPECT_EQ(queue->size(), 0u);
}

TEST(ChannelDataQueue, DroppingAWebViewsBodiesLeavesEveryOtherInPlace) {
    ChannelDataQueue queue;
    const auto first = queue.push("main", outcome::Json{"1"});
    const auto other = queue.push("other", outcome::Bytes{{1, 2}});
    const auto second = queue.push("main", outcome::Bytes{{3}});
    // The return value is the number of bodies dropped.
    EXPECT_EQ(queue.drop_owner("Main"), 0u);
    EXPECT_EQ(queue.drop_owner("main"), 2u);
    EXPECT_FALSE(queue.take(first, "main"));
    EXPECT_FALSE(queue.take(second, "main"));
    EXPECT_EQ(queue.drop_owner("main"), 0u);
    // Ids go on from the same counter.
    EXPECT_EQ(queue.push("main", outcome::Json{"4"}), 3u);
    EXPECT_EQ(std::get<outcome::Bytes>(*queue.take(other, "other")).bytes,
              (std::vector<std::uint8_t>{1, 2}));
    // What remains is the body pushed last, with id 3; dropping did not make ids 0 and 2 available
    // again.
    EXPECT_EQ(queue.size(), 1u);
}

TEST(ChannelDataQueue, IdsCountUpFromOneCounterAndWrap) {
    // The constructor argument is the first id handed out. Two pushes use up the top of the u32
    // range and the third wraps to 0.
    ChannelDataQueue queue(0xFFFFFFFEu);
    EXPECT_EQ(queue.push("main", outcome::Json{"1"}), 0xFFFFFFFEu);
    EXPECT_EQ(queue.push("main", outcome::Json{"2"}), 0xFFFFFFFFu);
    EXPECT_EQ(queue.push("main", outcome::Json{"3"}), 0u);
    EXPECT_EQ(std::get<outcome::Json>(*queue.take(0xFFFFFFFFu, "main")).text, "2");
    EXPECT_FALSE(queue.take(0xFFFFFFFFu, "main"));
    EXPECT_EQ(queue.size(), 2u);
}

TEST(ChannelDataQueue, ConcurrentSendersGetDistinctIds) {
    ChannelDataQueue queue;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                queue.push("main", outcome::Bytes{{1}});
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(queue.size(), 4000u);
    // Four threads with 1000 pushes each must have used exactly the ids 0 to 3999. A repeated or
    // skipped id would leave a gap that fails here.
    for (std::uint32_t id = 0; id < 4000; ++id) {
        ASSERT_TRUE(queue.take(id, "main")) << id;
    }
}

}  // namespace
}  // namespace kelto::host::channels
