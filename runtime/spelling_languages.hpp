#pragma once
// Which languages to check spelling in: the user's, as the locale names them, among the
// dictionaries the desktop has, with English as the fallback.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::runtime {

// The locale variables that name the user's languages, each empty when unset.
struct LocaleVariables {
    std::string language{};     // LANGUAGE: a list of languages, ":"-separated, best first
    std::string lc_all{};       // LC_ALL
    std::string lc_messages{};  // LC_MESSAGES
    std::string lang{};         // LANG
};

// The user's languages, best first, as dictionary tags ("de_AT", "pt"): LANGUAGE's list, then
// the locale of the first of LC_ALL, LC_MESSAGES and LANG that is set. Codesets (".UTF-8") and
// modifiers ("@euro") are dropped, "-" becomes "_", the C and POSIX locales name no language,
// and each tag comes once.
std::vector<std::string> locale_languages(const LocaleVariables& variables);

// For each wanted language the dictionary that serves it, in the order wanted and each once: the
// dictionary of that very tag, else of its language alone ("de" for "de_CH"), else the first of
// the same language ("de_DE" for "de"). When none is served, English: "en_US", "en", or the first
// English dictionary. Empty when there is no English dictionary either.
std::vector<std::string> spelling_languages(std::span<const std::string> wanted,
                                            std::span<const std::string> dictionaries);

}  // namespace kelto::runtime
