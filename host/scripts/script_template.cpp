/*
 * Cuts a script text into fixed pieces at its holes, so that fill() has only to append. The
 * constructor walks the text once, writing the JSON of fixed values into the current piece and
 * closing that piece at each hole. Mistakes in a template surface here as std::logic_error, before
 * any fill.
 */
#include "host/scripts/script_template.hpp"

#include <algorithm>

#include <boost/json/serialize.hpp>

#include "host/scripts/embedded_scripts.hpp"

namespace kelto::host::scripts {
namespace {

constexpr std::string_view kTemplateOpen = "__TEMPLATE_";
constexpr std::string_view kTemplateClose = "__";

std::string_view without_leading_notes(std::string_view text) {
    while (text.starts_with("//")) {
        const auto end = text.find('\n');
        // A note without a newline is the last line, so nothing is left of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

ScriptTemplate::ScriptTemplate(std::string_view text, const TemplateValues& fixed,
                               std::initializer_list<std::string_view> holes) {
    std::string piece;
    piece.reserve(text.size());
    auto next_hole = holes.begin();
    while (true) {
        const auto open = text.find(kTemplateOpen);
        if (open == std::string_view::npos) {
            piece += text;
            break;
        }
        const auto name_start = open + kTemplateOpen.size();
        // The first "__" after the prefix ends the name, so a name may hold single underscores but
        // not two in a row: "__TEMPLATE_run_callback__" gives "run_callback".
        const auto close = text.find(kTemplateClose, name_start);
        if (close == std::string_view::npos) {
            throw std::logic_error("unterminated template name in a script");
        }
        const auto name = text.substr(name_start, close - name_start);
        piece += text.substr(0, open);
        text.remove_prefix(close + kTemplateClose.size());
        // Only the next expected hole is compared. One that turns up early or twice is looked up
        // among the fixed values instead, and throws if it isn't there.
        if (next_hole != holes.end() && *next_hole == name) {
            fixed_bytes_ += piece.size();
            pieces_.push_back(std::exchange(piece, {}));
            ++next_hole;
            continue;
        }
        const auto value =
            std::ranges::find_if(fixed, [&](const auto& entry) { return entry.first == name; });
        if (value == fixed.end()) {
            throw std::logic_error("no value for template name " + std::string(name));
        }
        // The inserted JSON is not searched again, since `text` has already moved past the name; a
        // value containing "__TEMPLATE_" stays as it is.
        piece += boost::json::serialize(value->second);
    }
    if (next_hole != holes.end()) {
        throw std::logic_error("no hole " + std::string(*next_hole) + " in a script template");
    }
    fixed_bytes_ += piece.size();
    // Pushed even when empty, which keeps one more piece than holes, the count fill() checks
    // against.
    pieces_.push_back(std::move(piece));
}

ScriptTemplate ScriptTemplate::embedded(std::string_view file_name, const TemplateValues& fixed,
                                        std::initializer_list<std::string_view> holes) {
    const auto text = embedded_script(file_name);
    if (!text) {
        throw std::logic_error("no embedded script " + std::string(file_name));
    }
    return ScriptTemplate(without_leading_notes(*text), fixed, holes);
}

}  // namespace kelto::host::scripts
