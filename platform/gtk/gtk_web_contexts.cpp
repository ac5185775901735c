/*
 * Creates and keeps the engine contexts that web views share, one for each distinct key.
 * context_for() looks the key up, builds the context on first use and adds the schemes it lacks.
 * Spell checking is switched on later, by an idle source that walks every context made so far. One
 * mutex guards the map on both paths.
 */
#include "platform/gtk/gtk_web_contexts.hpp"

#include "platform/gtk/gtk_scheme_request.hpp"
#include "platform/gtk/gtk_spelling.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// Two digits a byte, high half first, with leading zeros kept: 0x0A gives "0a". Every id thus
// yields 32 characters, and different ids give different folder names.
std::string hex(const std::array<std::uint8_t, 16>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace

MainThreadRef<WebKitWebContext> WebContexts::make_context(const DataStore& store) const {
    // An ephemeral store returns here, before any folder or cookie file is named.
    if (std::holds_alternative<data_store::Ephemeral>(store)) {
        g_autoptr(WebKitWebsiteDataManager) manager = webkit_website_data_manager_new_ephemeral();
        return MainThreadRef<WebKitWebContext>::adopt(
            webkit_web_context_new_with_website_data_manager(manager));
    }
    // The application's own folders under the user's XDG data and cache homes; a store with an
    // identifier of its own lives in a subfolder named after it.
    std::string sub;
    if (const auto* identified = std::get_if<data_store::Identified>(&store)) {
        sub = "stores/" + hex(identified->id);
    }
    g_autofree gchar* data_dir =
        g_build_filename(g_get_user_data_dir(), application_id_.c_str(), sub.c_str(), nullptr);
    g_autofree gchar* cache_dir =
        g_build_filename(g_get_user_cache_dir(), application_id_.c_str(), sub.c_str(), nullptr);
    g_autoptr(WebKitWebsiteDataManager) manager = webkit_website_data_manager_new(
        "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
    auto context = MainThreadRef<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager));
    // Without this the engine keeps cookies in memory only.
    g_autofree gchar* cookie_file = g_build_filename(data_dir, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(
        webkit_web_context_get_cookie_manager(context.get()), cookie_file,
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return context;
}

WebKitWebContext* WebContexts::context_for(const WebContextKey& key,
                                           const std::vector<std::string>& schemes) {
    // Held from lookup through creation, so two callers with the same new key cannot each build a
    // context.
    std::lock_guard lock(mutex_);
    // Inserts an empty entry for a new key; its null context is what marks it as still to be
    // built. The map keeps the reference, and callers get a borrowed pointer.
    auto& entry = contexts_[key];
    if (!entry.context) {
        entry.context = make_context(key.store);
        // Set only at creation. The proxy is part of the key, so another proxy means another entry
        // and this one never has to change.
        if (key.proxy_url) {
            g_autoptr(WebKitNetworkProxySettings) proxy =
                webkit_network_proxy_settings_new(key.proxy_url->c_str(), nullptr);
            webkit_website_data_manager_set_network_proxy_settings(
                webkit_web_context_get_website_data_manager(entry.context.get()),
                WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        }
    }
    WebKitWebContext* context = entry.context.get();
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const auto& scheme : schemes) {
        // insert() reports false for a scheme this context already answers, whether from an
        // earlier web view or from a duplicate in the same list.
        if (!entry.schemes.insert(scheme).second) {
            continue;
        }
        webkit_web_context_register_uri_scheme(context, scheme.c_str(), deliver_scheme_request,
                                               nullptr, nullptr);
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
    return context;
}

void WebContexts::start_spell_checking_when_idle() {
    // One queued pass is enough for several requests, because it visits every context in the map
    // when it runs.
    if (spell_checking_source_.pending()) {
        return;
    }
    spell_checking_source_.hold(g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer self) -> gboolean {
            auto* contexts = static_cast<WebContexts*>(self);
            contexts->spell_checking_source_.ran();
            runtime::call_or_die([contexts] { contexts->start_spell_checking(); });
            return G_SOURCE_REMOVE;
        },
        this, nullptr));
}

void WebContexts::start_spell_checking() {
    std::lock_guard lock(mutex_);
    for (auto& [key, entry] : contexts_) {
        if (entry.spell_checking || !entry.context) {
            continue;
        }
        // The engine starts its own spell checker here, once the dictionaries' thread is done.
        if (pending_languages_.valid()) {
            spelling_languages_ = pending_languages_.get();
        }
        apply_spell_checking(entry.context.get(), spelling_languages_);
        entry.spell_checking = true;
    }
}

}  // namespace kelto::platform::gtk
