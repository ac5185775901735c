/*
 * Turns plain text into values for desktop entries, XML, roff and CMake, copying it character by
 * character and escaping what each format treats specially. The functions keep no state but share
 * one check that throws on control characters. Three run it on the whole text first; the CMake one
 * runs it per character, so that newlines can pass.
 */
#include "tools/package/text_escapes.hpp"

#include <stdexcept>

namespace kelto::tools {
namespace {

// The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be negative there and
// count as below 0x20.
void reject_control_characters(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            throw std::invalid_argument("control character in package text: " + std::string(text));
        }
    }
}

}  // namespace

std::string desktop_entry_value(std::string_view text, bool in_list) {
    reject_control_characters(text);
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == ';' && in_list) {
            out += "\\;";
        } else {
            out += c;
        }
    }
    // A leading space would be taken for the separator's padding.
    if (!out.empty() && out.front() == ' ') {
        // Replaced after the loop, which would otherwise double this backslash.
        out.replace(0, 1, "\\s");
    }
    return out;
}

std::string xml_text(std::string_view text) {
    reject_control_characters(text);
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string roff_text(std::string_view text) {
    reject_control_characters(text);
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A line starting with "." or "'" would be read as a request.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) {
        // The \& prints nothing but takes the first column, so ".x" becomes "\&.x" and stays text.
        out.insert(0, "\\&");
    }
    return out;
}

std::string cmake_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // Tab and carriage return still throw here.
        reject_control_characters(std::string_view(&c, 1));
        // Escaping "$" keeps "${X}" literal instead of expanding it as a variable.
        if (c == '\\' || c == '"' || c == '$') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace kelto::tools
