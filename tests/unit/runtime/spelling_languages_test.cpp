#include "runtime/spelling_languages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelto::runtime {
namespace {

using Tags = std::vector<std::string>;

struct LocaleCase {
    LocaleVariables variables;
    Tags languages;
};

TEST(LocaleLanguages, LanguageListFirstThenTheFirstLocaleSet) {
    const std::vector<LocaleCase> cases = {
        {{}, {}},
        {{.lang = "en_US.UTF-8"}, {"en_US"}},
        {{.lang = "de_DE@euro"}, {"de_DE"}},
        {{.lang = "sr_RS.UTF-8@latin"}, {"sr_RS"}},
        {{.lang = "C.UTF-8"}, {}},
        {{.lang = "POSIX"}, {}},
        {{.lc_messages = "fr_FR.UTF-8", .lang = "de_DE.UTF-8"}, {"fr_FR"}},
        {{.lc_all = "pt_BR.UTF-8", .lc_messages = "fr_FR", .lang = "de_DE"}, {"pt_BR"}},
        // A C locale set first still stands for the locale: the later variables are not asked.
        {{.lc_all = "C", .lang = "de_DE.UTF-8"}, {}},
        {{.language = "de_CH:de:en", .lang = "de_CH.UTF-8"}, {"de_CH", "de", "en"}},
        {{.language = "pt-BR::C:pt", .lang = "en_GB.UTF-8"}, {"pt_BR", "pt", "en_GB"}},
        {{.language = "nl", .lang = "nl.UTF-8"}, {"nl"}},
    };
    for (const auto& [variables, languages] : cases) {
        EXPECT_EQ(locale_languages(variables), languages)
            << "LANGUAGE=" << variables.language << " LC_ALL=" << variables.lc_all
            << " LC_MESSAGES=" << variables.lc_messages << " LANG=" << variables.lang;
    }
}

struct SpellingCase {
    Tags wanted;
    Tags dictionaries;
    Tags chosen;
};

TEST(SpellingLanguages, EachWantedLanguageItsDictionaryElseEnglish) {
    const std::vector<SpellingCase> cases = {
        {{"en_US"}, {"en_US", "de_DE"}, {"en_US"}},
        {{"de_DE", "en_US"}, {"en_US", "de_DE"}, {"de_DE", "en_US"}},
        // Its language alone, else the first dictionary of the language; each dictionary once.
        {{"de_CH"}, {"de", "de_DE"}, {"de"}},
        {{"de_CH", "de"}, {"en_US", "de_DE", "de_AT"}, {"de_AT"}},
        {{"fr"}, {"fr_FR", "fr_CA"}, {"fr_CA"}},
        // Nothing for the user's languages: English.
        {{"fi_FI"}, {"de_DE", "en_GB", "en_US"}, {"en_US"}},
        {{}, {"en", "en_GB"}, {"en"}},
        {{"ja_JP"}, {"en_GB", "en_AU"}, {"en_AU"}},
        {{"ja_JP"}, {"de_DE"}, {}},
        {{"en_US"}, {}, {}},
        // A wanted tag names its language only by the part before "_".
        {{"en"}, {"eo", "en_ZA"}, {"en_ZA"}},
    };
    for (const auto& [wanted, dictionaries, chosen] : cases) {
        EXPECT_EQ(spelling_languages(wanted, dictionaries), chosen)
            << testing::PrintToString(wanted) << " among " << testing::PrintToString(dictionaries);
    }
}

}  // namespace
}  // namespace kelto::runtime
