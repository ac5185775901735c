/*
 * Lists the dictionary tags that Enchant reports and applies a choice of languages to a web
 * context.
 */
#include "platform/gtk/gtk_spelling.hpp"

#include <enchant.h>

#include <memory>

namespace kelto::platform::gtk {

std::vector<std::string> spelling_dictionaries() {
    std::vector<std::string> tags;
    // The pointer frees the broker on every way out; if none could be made, the list is empty.
    const std::unique_ptr<EnchantBroker, decltype(&enchant_broker_free)> broker(
        enchant_broker_init(), enchant_broker_free);
    if (!broker) {
        return tags;
    }
    enchant_broker_list_dicts(
        broker.get(),
        [](const char* tag, const char*, const char*, const char*, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(tag);
        },
        &tags);
    return tags;
}

void apply_spell_checking(WebKitWebContext* context, std::span<const std::string> languages) {
    if (languages.empty()) {
        webkit_web_context_set_spell_checking_enabled(context, FALSE);
        return;
    }
    std::vector<const gchar*> list;
    for (const auto& language : languages) {
        list.push_back(language.c_str());
    }
    // The engine reads the array up to this null. The entries borrow the text of `languages`,
    // which outlives the call.
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_languages(context, list.data());
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

}  // namespace kelto::platform::gtk
