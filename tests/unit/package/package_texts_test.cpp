/*
 * Checks the texts written into the program's packages: desktop entry, metainfo, CMake packaging
 * settings, changelog and dates. They are generated from one PackageFacts value built from the
 * program's own configuration. The escape functions are tested alone first and then through the
 * generators, which are searched for fragments instead of being compared whole. The last tests
 * cover the compressed changelog and the icon sizes.
 */
#include "tools/package/package_texts.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "src/app_config.hpp"
#include "src/app_constants.hpp"
#include "tools/package/gzip.hpp"
#include "tools/package/package_facts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {
namespace {

// Builds a new value on each call, so a test can alter its copy, as the one with the odd product
// name does, without affecting others.
PackageFacts this_programs_facts() {
    const auto& constants = app::app_constants();
    return make_package_facts(app::make_config(constants), *app::make_package_info(constants),
                              std::string(constants.service_host));
}

// One table row. The function pointer lets a single loop drive all the escapers, so each must have
// exactly this signature.
struct EscapeCase {
    std::string (*escape)(std::string_view);
    std::string_view text;
    std::string_view escaped;
};

// A function pointer cannot carry a default argument, so this wrapper gives the plain form the
// signature the table needs.
std::string desktop_value(std::string_view text) {
    return desktop_entry_value(text);
}
std::string desktop_list_item(std::string_view text) {
    return desktop_entry_value(text, true);
}

TEST(PackageTextEscapes, EachFormatQuotesWhatItWouldOtherwiseMisread) {
    // A semicolon separates the items of a desktop entry list, so it is escaped in a list item and
    // left alone in a plain value. In roff a line that starts with a dot is a request, so \& goes
    // in front to make it text.
    const EscapeCase cases[] = {
        {desktop_value, R"(a\b;c)", R"(a\\b;c)"},
        {desktop_list_item, "a;b", R"(a\;b)"},
        {desktop_value, " lead", R"(\slead)"},
        {xml_text, R"(<a href="x">&'</a>)", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
        {roff_text, R"(-x \y)", R"(\-x \ey)"},
        {roff_text, ".TH", R"(\&.TH)"},
        {cmake_string, "a\"$\\\nb", R"("a\"\$\\\nb")"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].escape(cases[i].text), cases[i].escaped) << "case " << i;
    }
}

TEST(PackageTextEscapes, ControlCharactersAreRefused) {
    for (const auto escape : {desktop_value, xml_text, roff_text}) {
        EXPECT_THROW(escape("a\nb"), std::invalid_argument);
    }
    // Tested with a tab because cmake_string accepts a line break and writes it as \n, as the
    // table above shows.
    EXPECT_THROW(cmake_string("a\tb"), std::invalid_argument);
}

TEST(PackageTexts, ReleaseTimeIsWrittenInEachFormatsDateForm) {
    const ReleaseTime time{1797382623};  // 2026-12-16 00:57:03 UTC
    EXPECT_EQ(iso_date(time), "2026-12-16");
    EXPECT_EQ(year(time), "2026");
    EXPECT_EQ(rfc2822_date(time), "Wed, 16 Dec 2026 00:57:03 +0000");
}

TEST(PackageTexts, HostileNamesStayInsideTheirFields) {
    PackageFacts facts = this_programs_facts();
    // Holds a character special to each format. The desktop entry doubles just the backslash, the
    // XML replaces &, < and the quote, and CMake escapes the quote and the backslash.
    facts.product_name = R"(K&<"el\to;)";
    const std::string entry = desktop_entry(facts);
    // The line breaks on both sides make the match cover the whole line, so the name can neither
    // end early nor run on.
    EXPECT_NE(entry.find("\nName=K&<\"el\\\\to;\n"), std::string::npos) << entry;
    const std::string xml = metainfo(facts, {});
    EXPECT_NE(xml.find("<name>K&amp;&lt;&quot;el\\to;</name>"), std::string::npos) << xml;
    const std::string settings = package_settings_cmake(facts, {});
    EXPECT_NE(settings.find(R"(set(CPACK_PACKAGE_VENDOR "K&<\"el\\to;"))"), std::string::npos)
        << settings;
}

TEST(PackageTexts, LauncherAndSoftwareCentreReadThisDesktopsOwnSummary) {
    const PackageFacts facts = this_programs_facts();
    // The package information's description speaks of another desktop.
    EXPECT_EQ(facts.summary.find("macOS"), std::string::npos) << facts.summary;
    EXPECT_NE(facts.summary.find("Kelto"), std::string::npos) << facts.summary;
    const std::string entry = desktop_entry(facts);
    EXPECT_NE(entry.find("\nComment=" + facts.summary + "\n"), std::string::npos) << entry;
    const std::string xml = metainfo(facts, {});
    EXPECT_NE(xml.find("<summary>" + facts.summary + "</summary>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("macOS"), std::string::npos) << xml;
}

TEST(PackageTexts, DebianDescriptionIsTheSummaryThenLinesShortEnoughForDpkg) {
    const std::string settings = package_settings_cmake(this_programs_facts(), {});
    const auto start = settings.find("CPACK_DEBIAN_PACKAGE_DESCRIPTION \"");
    ASSERT_NE(start, std::string::npos);
    // The value starts after the opening quote and runs to the next quote followed by a bracket.
    const auto value_start = start + std::string_view("CPACK_DEBIAN_PACKAGE_DESCRIPTION \"").size();
    const std::string value =
        settings.substr(value_start, settings.find("\")", value_start) - value_start);
    // The break is two characters here, a backslash and an n, because this is CMake source text.
    EXPECT_TRUE(value.starts_with(this_programs_facts().summary + "\\n")) << value;
    std::size_t lines = 0;
    for (std::size_t at = 0; at != std::string::npos;) {
        const auto next = value.find("\\n", at);
        // The last line has no break after it, so it is measured to the end of the value.
        const auto length = (next == std::string::npos ? value.size() : next) - at;
        EXPECT_LT(length, 80u);
        ++lines;
        at = next == std::string::npos ? next : next + 2;
    }
    EXPECT_GE(lines, 3u);
}

TEST(PackageTexts, GzipIsTheSameBytesEveryTimeAndDecompressesToTheText) {
    const std::string text = debian_changelog(this_programs_facts(), {1797382623});
    const auto once = gzip(text);
    EXPECT_EQ(once, gzip(text));
    ASSERT_GT(once.size(), 10u);
    // Bytes 4 to 7 of a gzip header hold the modification time, which would make the output differ
    // between builds.
    EXPECT_EQ(once[4] | once[5] | once[6] | once[7], 0) << "a time in the gzip header";
    // The spare 16 bytes let a result that is too long show up as a mismatch.
    std::string back(text.size() + 16, '\0');
    z_stream stream{};
    // 15 is the largest window, and adding 16 tells zlib to expect a gzip header and trailer.
    ASSERT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    stream.next_in = const_cast<Bytef*>(once.data());
    stream.avail_in = static_cast<uInt>(once.size());
    stream.next_out = reinterpret_cast<Bytef*>(back.data());
    stream.avail_out = static_cast<uInt>(back.size());
    // All input and enough room are given at once, so one call must reach the end of the stream.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    back.resize(stream.total_out);
    inflateEnd(&stream);
    EXPECT_EQ(back, text);
}

TEST(PackageFacts, IconThemeGetsEverySizeThePackagingIconsHoldUpTo512) {
    EXPECT_EQ(this_programs_facts().icon_sizes,
              (std::vector<std::uint32_t>{16, 32, 48, 128, 256, 512}));
}

}  // namespace
}  // namespace kelto::tools
