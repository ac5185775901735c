/*
 * Turns shortcut text into the platform's accelerator value and back. The parser cuts the text at
 * each "+": every part before the last must name a modifier and sets a flag, and the last part
 * must name a key, which is brought to one canonical spelling. Matching ignores ASCII case, and
 * failures come back as messages that quote the whole input. Writing the text puts the modifiers
 * in a fixed order, so different spellings of one shortcut give the same result.
 */
#include "host/menu/accelerator.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "runtime/ascii.hpp"

namespace kelto::host::menu {
namespace {

enum class Modifier { control, shift, alt, super };

// The names must be lower case, because the parser folds each part before comparing it.
constexpr std::array<std::pair<std::string_view, Modifier>, 14> kModifiers{{
    {"control", Modifier::control},
    {"ctrl", Modifier::control},
    {"command", Modifier::control},
    {"cmd", Modifier::control},
    {"cmdorctrl", Modifier::control},
    {"commandorcontrol", Modifier::control},
    {"cmdorcontrol", Modifier::control},
    {"commandorctrl", Modifier::control},
    {"shift", Modifier::shift},
    {"alt", Modifier::alt},
    {"option", Modifier::alt},
    {"super", Modifier::super},
    {"meta", Modifier::super},
    {"win", Modifier::super},
}};

// Named keys, the first spelling of each being the canonical one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kNamedKeys{{
    {"space", "Space"},
    {"tab", "Tab"},
    {"enter", "Enter"},
    {"return", "Enter"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"backspace", "Backspace"},
    {"delete", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "PageUp"},
    {"pagedown", "PageDown"},
    {"up", "Up"},
    {"arrowup", "Up"},
    {"down", "Down"},
    {"arrowdown", "Down"},
    {"left", "Left"},
    {"arrowleft", "Left"},
    {"right", "Right"},
    {"arrowright", "Right"},
    {"plus", "Plus"},
    {"minus", "Minus"},
    {"equal", "="},
    {"comma", ","},
    {"period", "."},
    {"slash", "/"},
    {"backquote", "`"},
}};

// Characters that stand for themselves as keys. "+" is absent because it separates the parts and
// gets the name "Plus" instead.
constexpr std::string_view kPunctuation = ",./;'[]\\`=-";

std::string lower(std::string_view text) {
    return runtime::to_lower_ascii(text);
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Tries single characters first, then the named keys, then the function keys. A lone "f" is
// therefore the letter F and never reaches the function key test.
std::expected<std::string, std::string> canonical_key(std::string_view token) {
    if (token.size() == 1) {
        const char c = token.front();
        if (is_letter(c)) {
            // Clearing bit 0x20 makes upper case: 'a' is 0x61 and becomes 0x41, 'A', while 'A'
            // stays as it is. This holds only for letters, hence the test before it.
            return std::string(1, static_cast<char>(c & ~0x20));
        }
        if (c == '+') {
            return std::string("Plus");
        }
        if (is_digit(c) || kPunctuation.find(c) != std::string_view::npos) {
            return std::string(token);
        }
    }
    const std::string folded = lower(token);
    for (const auto& [name, canonical] : kNamedKeys) {
        if (folded == name) {
            return std::string(canonical);
        }
    }
    if (folded.size() >= 2 && folded.size() <= 3 && folded.front() == 'f') {
        int number = 0;
        const auto* end = folded.data() + folded.size();
        const auto parsed = std::from_chars(folded.data() + 1, end, number);
        // The number must fill the rest of the token and lie in 1 to 24: "f12" passes, "f1x"
        // leaves a character over, "f25" is out of range, and "f05" falls to the test for a
        // leading zero.
        if (parsed.ec == std::errc{} && parsed.ptr == end && number >= 1 && number <= 24 &&
            folded[1] != '0') {
            return "F" + std::to_string(number);
        }
    }
    return std::unexpected("unknown key `" + std::string(token) + "`");
}

}  // namespace

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
    auto fail = [&](const std::string& why) {
        return std::unexpected("invalid accelerator `" + std::string(text) + "`: " + why);
    };
    Accelerator accelerator;
    std::string_view rest = text;
    while (true) {
        // Searching from the second character lets "+" be a key after modifiers too: "Ctrl++"
        // splits into "Ctrl" and "+", which becomes "Plus".
        const auto plus = rest.find('+', 1);  // a leading "+" is the key itself
        const std::string_view token = rest.substr(0, plus);
        // Only an empty text gets here, since the search above leaves at least one character in
        // front of a separator.
        if (token.empty()) {
            return fail("empty part");
        }
        // No separator is left, so this part is the key. A modifier alone, such as "Shift", fails
        // here as an unknown key.
        if (plus == std::string_view::npos) {
            auto key = canonical_key(token);
            if (!key) {
                return fail(key.error());
            }
            accelerator.key = *std::move(key);
            return accelerator;
        }
        const std::string folded = lower(token);
        bool known = false;
        for (const auto& [name, modifier] : kModifiers) {
            if (folded != name) {
                continue;
            }
            known = true;
            switch (modifier) {
                case Modifier::control:
                    // Naming a modifier twice, as in "Ctrl+Cmd+A", just sets the same flag again.
                    accelerator.control = true;
                    break;
                case Modifier::shift:
                    accelerator.shift = true;
                    break;
                case Modifier::alt:
                    accelerator.alt = true;
                    break;
                case Modifier::super:
                    accelerator.super = true;
                    break;
            }
        }
        if (!known) {
            return fail("unknown modifier `" + std::string(token) + "`");
        }
        rest.remove_prefix(plus + 1);
        if (rest.empty()) {
            return fail("no key after the modifiers");
        }
    }
}

// The order is Control, Alt, Shift, Super, whatever the input had: "shift+ctrl+z" parses and comes
// back as "Control+Shift+Z".
std::string accelerator_text(const Accelerator& accelerator) {
    std::string text;
    if (accelerator.control) {
        text += "Control+";
    }
    if (accelerator.alt) {
        text += "Alt+";
    }
    if (accelerator.shift) {
        text += "Shift+";
    }
    if (accelerator.super) {
        text += "Super+";
    }
    return text + accelerator.key;
}

}  // namespace kelto::host::menu
