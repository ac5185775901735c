#pragma once
// The engine contexts shared by web views: one per data store, each remembering which custom
// schemes it already answers.
#include <webkit2/webkit2.h>

#include <compare>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gtk/main_thread_ref.hpp"
#include "platform/web_view.hpp"

namespace kelto::platform::gtk {

// What tells engine contexts apart: web views that agree on all of it share one context. A
// setting the engine keeps per context, not per web view, belongs here.
struct WebContextKey {
    DataStore store = data_store::Default{};
    std::optional<std::string> proxy_url;
    auto operator<=>(const WebContextKey&) const = default;
};

class WebContexts {
  public:
    // Every context checks spelling in the languages `spelling_languages` gives (none, or no
    // future at all: not at all). They may still be being found on another thread: the first
    // context waits for them.
    WebContexts(std::string application_id,
                std::future<std::vector<std::string>> spelling_languages)
        : application_id_(std::move(application_id)),
          pending_languages_(std::move(spelling_languages)) {}
    WebContexts(const WebContexts&) = delete;
    WebContexts& operator=(const WebContexts&) = delete;

    // The context of this key, made on first use, with every scheme registered (once) and marked
    // secure and CORS-enabled so that https pages may fetch from it.
    WebKitWebContext* context_for(const WebContextKey& key,
                                  const std::vector<std::string>& schemes);

  private:
    struct Entry {
        MainThreadRef<WebKitWebContext> context;
        std::set<std::string> schemes;
    };
    MainThreadRef<WebKitWebContext> make_context(const DataStore& store) const;

    std::string application_id_;
    std::vector<std::string> spelling_languages_;
    std::future<std::vector<std::string>> pending_languages_;
    std::mutex mutex_;
    std::map<WebContextKey, Entry> contexts_;
};

}  // namespace kelto::platform::gtk
