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
#include "platform/gtk/pending_source.hpp"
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
    // future at all: not at all), once its spell checking has started. They may still be being
    // found on another thread: the first context to start waits for them.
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

    // Spell checking on, once the main loop has nothing more urgent to do, in every context that
    // does not check yet. It only marks what the user types, so it may wait until a new web view
    // has asked for its page and its window is on the screen: the engine hands the setting to
    // the page's process long before the first key press.
    void start_spell_checking_when_idle();

  private:
    struct Entry {
        MainThreadRef<WebKitWebContext> context;
        std::set<std::string> schemes;
        bool spell_checking = false;
    };
    MainThreadRef<WebKitWebContext> make_context(const DataStore& store) const;
    void start_spell_checking();

    std::string application_id_;
    std::vector<std::string> spelling_languages_;
    std::future<std::vector<std::string>> pending_languages_;
    std::mutex mutex_;
    std::map<WebContextKey, Entry> contexts_;
    PendingSource spell_checking_source_;
};

}  // namespace kelto::platform::gtk
