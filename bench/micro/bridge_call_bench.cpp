// The host's whole handling of one bridge call, as the engine hands it over: read the request,
// judge it, route it to an echo command, encode the answer and give it back (an HTTP response
// for the bridge scheme, a callback script for a posted message). The floor is the least a
// handler does for the same answer: copy the body into the response, or write the callback
// script around the posted text, as the end-to-end floor program does.
#include <benchmark/benchmark.h>

#include <boost/json/serialize.hpp>
#include <memory>
#include <string>
#include <thread>

#include "host/bridge/bridge_endpoint.hpp"
#include "host/bridge/callback_script.hpp"
#include "platform/main_loop.hpp"
#include "src/access_list.hpp"
#include "tests/support/fake_scheme_request.hpp"

namespace {

using namespace kelto;
using namespace kelto::host;

constexpr std::string_view kKey = "0123456789abcdefghij";

class Echo final : public ApplicationCommands {
  public:
    bool knows_command(std::string_view command) const override { return command == "echo"; }
    void invoke(Invocation call) override {
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&call.body)) {
            call.responder->resolve_bytes(std::move(*bytes));
            return;
        }
        if (auto* text = std::get_if<JsonText>(&call.body)) {
            call.responder->resolve_json(std::move(text->text));
            return;
        }
        call.responder->resolve_json(
            boost::json::serialize(std::get<boost::json::value>(call.body)));
    }
};

class NoWake final : public platform::WakeSource {
  public:
    void signal() override {}
};

// The one web view, "main"; its page keeps the last script it was given.
class MainPage final : public bridge::BridgePages {
  public:
    std::optional<bridge::Caller> bridge_caller(std::string_view) override {
        return bridge::Caller{.window_label = "main", .webview_label = "main"};
    }
    bool evaluate_in_webview(std::string_view, std::string made) override {
        script = std::move(made);
        return true;
    }
    std::string script;
};

// The bridge's endpoint over this program's access list, with the families a call here never
// reaches.
struct Bridge {
    Bridge()
        : access(app::build_access_list().value().resolved),
          dispatcher(std::string(kKey), acl::OriginClassifier::for_bundled_front_end({}), access,
                     families, &echo, [](std::string_view) {}) {
        queue->set_wake_source(std::make_unique<NoWake>());
    }
    acl::ResolvedAccessList access;
    CommandFamilyRegistry families;
    Echo echo;
    std::shared_ptr<TaskQueue> queue = std::make_shared<TaskQueue>();
    bridge::BridgeDispatcher dispatcher;
    MainPage page;
    bridge::BridgeEndpoint endpoint{dispatcher, page, TaskPoster(queue)};
    const std::string origin = "shell://localhost";
};

runtime::HttpHeaders call_headers() {
    return {{"Content-Type", "application/json"},
            {"Shell-Invoke-Key", std::string(kKey)},
            {"Origin", "shell://localhost"},
            {"Shell-Callback", "3061378411"},
            {"Shell-Error", "1170954388"},
            {"Accept", "*/*"},
            {"User-Agent", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 KeltoDesktop"}};
}

// The page's JSON text for a payload: what a posted message carries.
std::string posted_message(std::string_view payload) {
    return R"({"cmd":"echo","callback":3061378411,"error":1170954388,"options":{},"payload":)" +
           std::string(payload) + R"(,"__SHELL_INVOKE_KEY__":")" + std::string(kKey) + "\"}";
}

std::string number_array(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(i & 255U);
        text += ',';
    }
    text.back() = ']';
    return text;
}

void BM_SchemeSmallCall(benchmark::State& state) {
    Bridge bridge;
    const std::string body = R"({"i":12345})";
    for (auto _ : state) {
        auto request = std::make_shared<test::FakeSchemeRequest>(
            "ipc://localhost/echo", "POST", call_headers(),
            std::vector<std::uint8_t>(body.begin(), body.end()));
        bridge.endpoint.answer_scheme_request("main", bridge.origin, request);
        benchmark::DoNotOptimize(request->response);
    }
}
BENCHMARK(BM_SchemeSmallCall);

void BM_FloorSchemeSmallCall(benchmark::State& state) {
    const std::string body = R"({"i":12345})";
    for (auto _ : state) {
        auto request = std::make_shared<test::FakeSchemeRequest>(
            "ipc://localhost/echo", "POST", call_headers(),
            std::vector<std::uint8_t>(body.begin(), body.end()));
        // A bare handler takes the method, the headers and the body, and answers with the body.
        benchmark::DoNotOptimize(request->method());
        benchmark::DoNotOptimize(request->headers());
        runtime::HttpResponse response;
        response.status = 200;
        response.headers = {{"content-type", "application/json"}};
        response.body.assign(body.begin(), body.end());
        request->respond(std::move(response));
        benchmark::DoNotOptimize(request->response);
    }
}
BENCHMARK(BM_FloorSchemeSmallCall);

void posted_call(benchmark::State& state, const std::string& text) {
    Bridge bridge;
    auto& script = bridge.page.script;
    for (auto _ : state) {
        script.clear();
        bridge.endpoint.take_posted_message("main", text, "shell://localhost/index.html");
        // A large payload is read on a worker: the call ends when its answer is back here.
        while (script.empty()) {
            for (auto& task : bridge.queue->take()) {
                task();
            }
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(script);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void floor_posted_call(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // As the end-to-end floor does: the message goes back whole, unparsed, in one buffer.
        std::string script = "window.__floorAnswer(";
        if (text.size() > bridge::kInlineJsonLimit) {
            script.reserve(text.size() * 2);
            script += "JSON.parse('";
            for (const char c : text) {
                if (c == '\\' || c == '\'') {
                    script += '\\';
                }
                script += c;
            }
            script += "')";
        } else {
            script += text;
        }
        script += ')';
        benchmark::DoNotOptimize(script);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_PostedSmallCall(benchmark::State& state) {
    posted_call(state, posted_message(R"({"i":12345})"));
}
BENCHMARK(BM_PostedSmallCall);

void BM_FloorPostedSmallCall(benchmark::State& state) {
    floor_posted_call(state, posted_message(R"({"i":12345})"));
}
BENCHMARK(BM_FloorPostedSmallCall);

// An ArrayBuffer of 1 MiB travels as a JSON array of a million numbers.
void BM_PostedMiBOfNumbers(benchmark::State& state) {
    posted_call(state, posted_message(number_array(1024 * 1024)));
}
BENCHMARK(BM_PostedMiBOfNumbers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FloorPostedMiBOfNumbers(benchmark::State& state) {
    floor_posted_call(state, posted_message(number_array(1024 * 1024)));
}
BENCHMARK(BM_FloorPostedMiBOfNumbers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The end-to-end driver's largest posted echo: 10 MiB of bytes, about 35 MB of JSON text.
void BM_PostedTenMiBOfNumbers(benchmark::State& state) {
    posted_call(state, posted_message(number_array(10 * 1024 * 1024)));
}
BENCHMARK(BM_PostedTenMiBOfNumbers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FloorPostedTenMiBOfNumbers(benchmark::State& state) {
    floor_posted_call(state, posted_message(number_array(10 * 1024 * 1024)));
}
BENCHMARK(BM_FloorPostedTenMiBOfNumbers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
