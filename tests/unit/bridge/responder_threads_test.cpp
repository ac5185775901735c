// A call's responder raced by several threads, as a command answering from a worker can be while
// the host gives up on the call: exactly one answer goes out.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "host/core/invocation.hpp"
#include "tests/support/run_together.hpp"

namespace kelto::host {
namespace {

TEST(ResponderThreads, RacingAnswersDeliverExactlyOne) {
    constexpr int kRounds = 200;
    constexpr int kThreads = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> deliveries{0};
        std::string delivered;
        auto responder = std::make_shared<Responder>([&](InvocationOutcome outcome) {
            deliveries.fetch_add(1);
            // Written by the one delivery only, read after the threads are joined.
            delivered = std::get<outcome::Json>(outcome).text;
        });
        test::run_together(kThreads, [&](int t) {
            responder->resolve_json(std::to_string(t));
            EXPECT_TRUE(responder->answered());
        });
        ASSERT_EQ(deliveries.load(), 1) << "round " << round;
        EXPECT_EQ(delivered.size(), 1u);
    }
}

}  // namespace
}  // namespace kelto::host
