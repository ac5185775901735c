#include "src/context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "runtime/fatal.hpp"
#include "runtime/url.hpp"
#include "src/access_list.hpp"
#include "src/app_config.hpp"
#include "src/embedded.hpp"

namespace kelto::app {
namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
// pthread names are at most 15 characters.
constexpr const char* kContextThreadName = "gen-app-context";

// Shared between the starting thread and the context thread without a lock: the starter does not
// touch it between creating the thread and joining it.
struct ContextJob {
    const AppConstants* constants;
    std::shared_ptr<const host::AssetSource> assets;
    std::optional<host::AppContext> context;
};

// The result goes into the job, not the return value, which is null either way. On failure
// `context` stays empty, and the joining thread tests for that.
void* context_thread_main(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    pthread_setname_np(pthread_self(), kContextThreadName);
    auto context = build_context(*job->constants, std::move(job->assets));
    if (!context) {
        runtime::report_fatal(context.error());
        return nullptr;
    }
    job->context = std::move(*context);
    return nullptr;
}

}  // namespace

std::expected<host::AppContext, std::string> build_context(
    const AppConstants& constants, std::shared_ptr<const host::AssetSource> assets) {
    auto config = make_config(constants);
    for (const auto& window : config.windows) {
        // Only the address form is checked here: a text that is no absolute URL names an
        // embedded page.
        if (window.url.find("://") != std::string::npos) {
            if (auto parsed = runtime::Url::parse(window.url); !parsed) {
                return std::unexpected("invalid window url `" + window.url +
                                       "`: " + parsed.error());
            }
        }
    }
    auto package_info = make_package_info(constants);
    if (!package_info) {
        return std::unexpected(package_info.error());
    }
    auto access_list = build_access_list();
    if (!access_list) {
        return std::unexpected(access_list.error());
    }
    return host::AppContext{
        .config = std::move(config),
        .assets = std::move(assets),
        .default_window_icon = default_window_icon(),
        .default_window_icon_sizes = default_window_icon_sizes(),
        .package_info = *std::move(package_info),
        .access_list = *std::move(access_list),
    };
}

host::AppContext build_context_on_thread(const AppConstants& constants,
                                         std::shared_ptr<const host::AssetSource> assets) {
    ContextJob job{.constants = &constants, .assets = std::move(assets), .context = std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextThreadStack);
    pthread_t thread;
    // The job can live on this stack because the thread is joined before the function returns.
    // pthread_create returns its error number instead of setting errno, so that value goes to
    // strerror.
    const int created = pthread_create(&thread, &attributes, context_thread_main, &job);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        runtime::fatal(std::string("unable to create thread with 8MiB stack: ") +
                       std::strerror(created));
    }
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::fputs("the generated application context failed during its creation\n", stderr);
        runtime::exit_process(runtime::kFatalExitStatus);
    }
    return *std::move(job.context);
}

}  // namespace kelto::app
