/*
 * Offers a set of scripts to a window again and again until each has given a result. A detached
 * thread keeps time and posts the work to the main loop, where scripts are evaluated and results
 * marked in a shared, never freed Probe.
 */
#include "tests/e2e/test_host/script_probe.hpp"
#include "platform/web_view.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace kelto::test {
namespace {

struct Probe {
    host::Application& app;
    std::string label;
    std::vector<std::string> scripts;
    // Main thread only.
    std::vector<bool> reported;
    // Atomic because the pacing thread reads it while result callbacks lower it.
    std::atomic<std::size_t> remaining;

    void offer_all() {
        host::WindowRecord* window = app.find_window(label);
        if (window == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            if (reported[i]) {
                continue;
            }
            window->webview().evaluate_script(scripts[i], [this, i](platform::ScriptResult result) {
                // A script slower than one round is offered twice, so two results can arrive.
                // Counting both would lower remaining twice, ending the rounds early or wrapping
                // the unsigned count below zero.
                if (reported[i]) {
                    return;
                }
                reported[i] = true;
                --remaining;
                if (result) {
                    std::printf("script %zu ok\n", i);
                } else {
                    std::printf("script %zu error %s\n", i, result.error().c_str());
                }
                std::fflush(stdout);
            });
        }
    }
};

}  // namespace

void start_script_probe(host::Application& app, std::string label,
                        std::vector<std::string> scripts) {
    // Lives until the process ends, as does the thread that paces it.
    auto* probe = new Probe{app, std::move(label), std::move(scripts), {}, {}};
    // Sized before the thread starts, since offer_all indexes it by script number.
    probe->reported.assign(probe->scripts.size(), false);
    probe->remaining = probe->scripts.size();
    std::thread([probe, poster = app.loop().poster()] {
        // Stops once nothing remains or the loop refuses a post.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (probe->remaining.load() > 0 && poster.post([probe] { probe->offer_all(); }));
    }).detach();
}

}  // namespace kelto::test
