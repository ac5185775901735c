// The host's own share of an event emission and of a channel message: collecting the listener ids
// and rendering the delivery script (against formatting the same script alone as the floor), and
// rendering or parking one channel message.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/channels/channel.hpp"
#include "host/events/event_hub.hpp"
#include "host/events/event_scripts.hpp"

namespace {

using namespace kelto::host;

// Takes every script and drops it, as a web view that has nothing else to do.
class DroppingTargets final : public ScriptTargets {
  public:
    std::vector<std::string> webview_labels() const override { return {"main"}; }
    bool evaluate_in_webview(std::string_view, std::string script) override {
        benchmark::DoNotOptimize(script.data());
        return true;
    }
};

void BM_FloorDeliveryScriptOnly(benchmark::State& state) {
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<std::uint32_t>(i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(events::delivery_script("fan", "null", ids));
    }
}
BENCHMARK(BM_FloorDeliveryScriptOnly)->Arg(1)->Arg(10)->Arg(100);

void BM_EmitToListeners(benchmark::State& state) {
    DroppingTargets targets;
    events::EventHub hub(targets);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        (void)hub.listen("main", "fan", events::EventTarget::any(), 1);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(hub.emit("fan", "null"));
    }
}
BENCHMARK(BM_EmitToListeners)->Arg(1)->Arg(10)->Arg(100);

void BM_ChannelSmallJsonMessage(benchmark::State& state) {
    auto queue = std::make_shared<channels::ChannelDataQueue>();
    channels::Channel channel("main", 7, queue,
                              [](std::string script) { benchmark::DoNotOptimize(script.data()); });
    const std::string message = "\"" + std::string(14, 'x') + "\"";
    for (auto _ : state) {
        channel.send_json(message);
    }
}
BENCHMARK(BM_ChannelSmallJsonMessage);

// Parking a 1 MiB body and taking it back, as the fetch does.
void BM_ChannelQueuedMiB(benchmark::State& state) {
    auto queue = std::make_shared<channels::ChannelDataQueue>();
    channels::Channel channel("main", 7, queue,
                              [](std::string script) { benchmark::DoNotOptimize(script.data()); });
    std::uint32_t next_id = 0;
    for (auto _ : state) {
        channel.send_bytes(std::vector<std::uint8_t>(1 << 20, 1));
        benchmark::DoNotOptimize(queue->take(next_id++, "main"));
    }
}
BENCHMARK(BM_ChannelQueuedMiB);

}  // namespace
