/*
 * Turns locale settings into language tags, then matches wanted tags against the available
 * dictionaries. The two public functions share no state: a list from the first has the form the
 * second expects, language and region joined by "_". Both build their results through add_once, so
 * order expresses preference and a later duplicate changes nothing.
 */
#include "runtime/spelling_languages.hpp"

#include <algorithm>
#include <optional>

namespace kelto::runtime {
namespace {

std::string_view language_part(std::string_view tag) {
    // Without a "_", find gives npos and the whole tag is the language.
    return tag.substr(0, tag.find('_'));
}

// "en_US.UTF-8@euro" -> "en_US"; none for the C and POSIX locales and for nothing at all.
std::optional<std::string> to_tag(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return std::nullopt;
    }
    std::string tag(locale);
    std::replace(tag.begin(), tag.end(), '-', '_');
    return tag;
}

void add_once(std::vector<std::string>& tags, std::string tag) {
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
        tags.push_back(std::move(tag));
    }
}

bool has(std::span<const std::string> dictionaries, std::string_view tag) {
    return std::find(dictionaries.begin(), dictionaries.end(), tag) != dictionaries.end();
}

std::optional<std::string> dictionary_for(std::string_view wanted,
                                          std::span<const std::string> dictionaries) {
    if (has(dictionaries, wanted)) {
        return std::string(wanted);
    }
    const std::string_view language = language_part(wanted);
    if (has(dictionaries, language)) {
        return std::string(language);
    }
    std::optional<std::string> first;
    for (const auto& dictionary : dictionaries) {
        // The smallest name in string order wins, so the choice does not depend on how the
        // dictionaries are listed: "de_CH" with "de_DE" and "de_AT" on offer gets "de_AT".
        if (language_part(dictionary) == language && (!first || dictionary < *first)) {
            first = dictionary;
        }
    }
    return first;
}

}  // namespace

std::vector<std::string> locale_languages(const LocaleVariables& variables) {
    std::vector<std::string> tags;
    std::string_view list = variables.language;
    while (!list.empty()) {
        const auto end = list.find(':');
        // An empty entry, as in "de::en", gives no tag and is skipped.
        if (auto tag = to_tag(list.substr(0, end))) {
            add_once(tags, std::move(*tag));
        }
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    for (const std::string* locale : {&variables.lc_all, &variables.lc_messages, &variables.lang}) {
        if (!locale->empty()) {
            if (auto tag = to_tag(*locale)) {
                add_once(tags, std::move(*tag));
            }
            // The first variable that is set decides, even when it yields no tag: with LC_ALL "C"
            // and LANG "de_DE.UTF-8", nothing is added here.
            break;
        }
    }
    return tags;
}

std::vector<std::string> spelling_languages(std::span<const std::string> wanted,
                                            std::span<const std::string> dictionaries) {
    std::vector<std::string> chosen;
    for (const auto& language : wanted) {
        if (auto dictionary = dictionary_for(language, dictionaries)) {
            // "de_CH" and "de_AT" may both fall back to "de", which must be listed only once.
            add_once(chosen, std::move(*dictionary));
        }
    }
    // English steps in only when no wanted language was served; it is not added beside others.
    if (chosen.empty()) {
        if (auto english = dictionary_for("en_US", dictionaries)) {
            chosen.push_back(std::move(*english));
        }
    }
    return chosen;
}

}  // namespace kelto::runtime
