/*
 * Matches a buffer's leading bytes against an ordered table of signatures and gives the content
 * type of the first entry that fits. Each entry pairs a type with a predicate built from the small
 * helpers above the table, which view the bytes as text and compare prefixes at given offsets.
 * Zip-based documents, EBML and markup need more than a fixed prefix, so they have helpers that
 * search or skip within the data. Nothing is kept between calls, and the returned names are string
 * literals that outlive the input.
 */
#include "runtime/content_sniff.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace kelto::runtime {
namespace {

using namespace std::string_view_literals;

using Bytes = std::span<const std::uint8_t>;

// Reinterprets the same memory without copying, so the view is valid only as long as the caller's
// bytes.
std::string_view as_text(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool has_at(Bytes bytes, std::size_t offset, std::string_view pattern) {
    // substr throws when the offset lies beyond the end, so it is clamped: a 10-byte input tested
    // at offset 257 yields an empty view, which no non-empty pattern matches. Short input
    // therefore fails the test instead of raising an exception.
    return as_text(bytes).substr(std::min(offset, bytes.size())).starts_with(pattern);
}

bool has_any_at(Bytes bytes, std::size_t offset, std::initializer_list<std::string_view> patterns) {
    return std::ranges::any_of(patterns,
                               [&](auto pattern) { return has_at(bytes, offset, pattern); });
}

// ISO base media files (MP4, QuickTime, HEIF, AVIF) name their major brand after "ftyp".
bool has_brand(Bytes bytes, std::initializer_list<std::string_view> brands) {
    // Bytes 0 to 3 hold the box size and are ignored. Only the major brand at bytes 8 to 11 is
    // compared, so shorter brands are padded with spaces to four characters, as in "qt  ".
    return has_at(bytes, 4, "ftyp") && has_any_at(bytes, 8, brands);
}

bool is_zip(Bytes bytes) {
    return has_at(bytes, 0, "PK\x03\x04");
}

// Matroska and WebM share the EBML header; the DocType element near its start tells them apart.
bool is_ebml(Bytes bytes) {
    return has_at(bytes, 0, "\x1A\x45\xDF\xA3");
}
bool ebml_doc_type_is_webm(Bytes bytes) {
    // A plain text search over at most 64 bytes, without parsing EBML elements. The WebM and
    // Matroska entries test opposite outcomes of it, so an EBML file fits exactly one of them.
    return as_text(bytes).substr(0, 64).find("webm") != std::string_view::npos;
}

// Office Open XML packages are zips whose entry names reveal the kind of document. Entries are
// found by their local headers within a bounded window (entries may be in any order).
std::string_view office_open_xml_folder(Bytes bytes) {
    constexpr std::string_view kLocalHeader = "PK\x03\x04";
    constexpr std::size_t kWindow = std::size_t{64} * 1024;
    // The fixed part of a local header takes 30 bytes; the entry name follows directly.
    constexpr std::size_t kNameOffset = 30;
    const std::string_view text = as_text(bytes).substr(0, kWindow);
    // The search resumes one byte after each hit rather than skipping by entry size, so the sizes
    // stored in the headers are never needed.
    for (std::size_t at = text.find(kLocalHeader); at != std::string_view::npos;
         at = text.find(kLocalHeader, at + 1)) {
        // Guarantees that the length bytes at 26 and 27 are inside the window and that substr
        // below gets a valid position. Later hits would lie even closer to the end, so the loop
        // stops.
        if (at + kNameOffset > text.size()) {
            break;
        }
        // The name length is a little-endian 16-bit field: bytes 0x11 0x00 give 17, the length of
        // "word/document.xml". The casts to unsigned keep bytes above 0x7F from being
        // sign-extended.
        const std::size_t name_length =
            static_cast<std::uint8_t>(text[at + 26]) |
            static_cast<std::size_t>(static_cast<std::uint8_t>(text[at + 27])) << 8;
        const std::string_view name = text.substr(at + kNameOffset, name_length);
        for (const std::string_view folder : {"word/"sv, "xl/"sv, "ppt/"sv}) {
            if (name.starts_with(folder)) {
                return folder;
            }
        }
    }
    // The empty result equals none of the folder names the table asks for, so such a zip falls
    // through to the later entries.
    return {};
}

bool is_office_open_xml(Bytes bytes, std::string_view folder) {
    // The zip check comes first so that other input is rejected without scanning the window.
    return is_zip(bytes) && office_open_xml_folder(bytes) == folder;
}

// OpenDocument and EPUB put an uncompressed "mimetype" entry first in the zip.
bool zip_declares_mimetype(Bytes bytes, std::string_view mimetype) {
    // The name starts right after the 30-byte header and "mimetype" is 8 characters long, so the
    // stored content is expected at 38, which holds when the header has no extra field. The
    // content is compared by prefix only.
    return is_zip(bytes) && has_at(bytes, 30, "mimetype") && has_at(bytes, 38, mimetype);
}

constexpr std::string_view kHtmlWhitespace = "\t\n\f\r ";

std::string_view skip_leading_whitespace(Bytes bytes) {
    std::string_view text = as_text(bytes);
    // For empty or all-whitespace input find_first_not_of returns npos; the minimum turns that
    // into the full length, leaving an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(kHtmlWhitespace), text.size()));
    return text;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The ranges must also have equal length, so a shorter text never equals a longer one.
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

bool is_html(Bytes bytes) {
    constexpr std::array kOpenings = {
        "<!DOCTYPE HTML"sv,
        "<HTML"sv,
        "<HEAD"sv,
        "<SCRIPT"sv,
        "<IFRAME"sv,
        "<H1"sv,
        "<DIV"sv,
        "<FONT"sv,
        "<TABLE"sv,
        "<A"sv,
        "<STYLE"sv,
        "<TITLE"sv,
        "<B"sv,
        "<BODY"sv,
        "<BR"sv,
        "<P"sv,
        "<!--"sv,
    };
    const std::string_view text = skip_leading_whitespace(bytes);
    return std::ranges::any_of(kOpenings, [text](std::string_view opening) {
        // The strict size comparison makes the character after the opening readable. That
        // character must end the tag name: for "\n<body class" the newline is skipped, "<B" fails
        // because "o" follows, and "<BODY" matches with its space.
        return text.size() > opening.size() &&
               equal_ignoring_ascii_case(text.substr(0, opening.size()), opening) &&
               (text[opening.size()] == '>' || text[opening.size()] == ' ');
    });
}

// The predicate is a plain function pointer, which lambdas without captures convert to; this lets
// the table be constexpr and also hold is_html directly.
struct Signature {
    std::string_view content_type;
    bool (*matches)(Bytes);
};

// First match wins, so specific formats precede the containers they are built on (EPUB and
// office documents before zip, Debian packages before ar), and text formats come last.
constexpr Signature kSignatures[] = {
    // Executables
    {"application/x-executable",
     [](Bytes b) {
         // The literal is split because a hex escape takes every hex digit that follows, and "E"
         // would be read as part of it.
         return has_at(b, 0,
                       "\x7F"
                       "ELF");
     }},
    {"application/vnd.microsoft.portable-executable", [](Bytes b) { return has_at(b, 0, "MZ"); }},
    {"application/x-mach-binary",
     [](Bytes b) {
         return has_any_at(
             b, 0,
             {"\xFE\xED\xFA\xCE", "\xFE\xED\xFA\xCF", "\xCE\xFA\xED\xFE", "\xCF\xFA\xED\xFE"});
     }},
    {"application/wasm", [](Bytes b) { return has_at(b, 0, "\0asm"sv); }},
    // E-books
    {"application/epub+zip",
     [](Bytes b) { return zip_declares_mimetype(b, "application/epub+zip"); }},
    {"application/x-mobipocket-ebook", [](Bytes b) { return has_at(b, 60, "BOOKMOBI"); }},
    // Images
    {"image/png", [](Bytes b) { return has_at(b, 0, "\x89PNG\r\n\x1A\n"); }},
    {"image/jpeg", [](Bytes b) { return has_at(b, 0, "\xFF\xD8\xFF"); }},
    {"image/gif",
     [](Bytes b) {
         return has_any_at(b, 0, {"GIF87a", "GIF89a"});
     }},
    {"image/webp", [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "WEBP"); }},
    {"image/bmp", [](Bytes b) { return has_at(b, 0, "BM"); }},
    {"image/vnd.microsoft.icon", [](Bytes b) { return has_at(b, 0, "\0\0\x01\0"sv); }},
    {"image/tiff",
     [](Bytes b) {
         // The sv suffix keeps embedded zero bytes. Without it the patterns would end at the first
         // zero, leaving "II*" and just "MM".
         return has_any_at(b, 0, {"II*\0"sv, "MM\0*"sv});
     }},
    {"image/avif",
     [](Bytes b) {
         return has_brand(b, {"avif", "avis"});
     }},
    {"image/heic",
     [](Bytes b) {
         return has_brand(b, {"heic", "heix", "hevc", "hevx"});
     }},
    {"image/heif",
     [](Bytes b) {
         return has_brand(b, {"mif1", "msf1"});
     }},
    {"image/jxl",
     [](Bytes b) {
         // The second pattern begins with zero bytes; without sv it would be empty and match every
         // input.
         return has_any_at(b, 0, {"\xFF\x0A", "\0\0\0\x0CJXL \r\n\x87\n"sv});
     }},
    {"image/vnd.adobe.photoshop", [](Bytes b) { return has_at(b, 0, "8BPS"); }},
    // Video
    {"video/x-m4v", [](Bytes b) { return has_brand(b, {"M4V "}); }},
    {"video/quicktime", [](Bytes b) { return has_brand(b, {"qt  "}); }},
    {"video/mp4",
     [](Bytes b) {
         // No brand appears in more than one entry's list, so the order among the brand-based
         // entries does not affect the result.
         return has_brand(b, {"isom", "iso2", "iso5", "iso6", "mp41", "mp42", "avc1", "dash",
                              "MSNV", "NDAS", "F4V "});
     }},
    {"video/webm", [](Bytes b) { return is_ebml(b) && ebml_doc_type_is_webm(b); }},
    {"video/x-matroska", [](Bytes b) { return is_ebml(b) && !ebml_doc_type_is_webm(b); }},
    {"video/x-msvideo", [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "AVI "); }},
    {"video/x-flv", [](Bytes b) { return has_at(b, 0, "FLV\x01"); }},
    // Audio
    {"audio/mp4", [](Bytes b) { return has_brand(b, {"M4A "}); }},
    {"audio/mpeg",
     [](Bytes b) {
         // Files with a leading ID3 tag match the first pattern; the others are frame headers, for
         // streams that start without a tag.
         return has_any_at(b, 0, {"ID3", "\xFF\xFB", "\xFF\xF3", "\xFF\xF2"});
     }},
    {"audio/flac", [](Bytes b) { return has_at(b, 0, "fLaC"); }},
    {"audio/ogg", [](Bytes b) { return has_at(b, 0, "OggS"); }},
    {"audio/wav", [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "WAVE"); }},
    {"audio/aac",
     [](Bytes b) {
         // These second bytes differ from those in the MP3 entry, so the two cannot claim the same
         // input.
         return has_any_at(b, 0, {"\xFF\xF1", "\xFF\xF9"});
     }},
    {"audio/midi", [](Bytes b) { return has_at(b, 0, "MThd"); }},
    {"audio/amr", [](Bytes b) { return has_at(b, 0, "#!AMR\n"); }},
    {"audio/aiff",
     [](Bytes b) {
         // FORM is a general container, so the form type after the 4-byte size decides.
         return has_at(b, 0, "FORM") && has_any_at(b, 8, {"AIFF", "AIFC"});
     }},
    // Fonts
    {"font/woff", [](Bytes b) { return has_at(b, 0, "wOFF"); }},
    {"font/woff2", [](Bytes b) { return has_at(b, 0, "wOF2"); }},
    {"font/ttf", [](Bytes b) { return has_at(b, 0, "\0\x01\0\0\0"sv); }},
    {"font/otf", [](Bytes b) { return has_at(b, 0, "OTTO"); }},
    // Office documents
    {"application/pdf", [](Bytes b) { return has_at(b, 0, "%PDF"); }},
    {"application/rtf", [](Bytes b) { return has_at(b, 0, "{\\rtf"); }},
    {"application/x-ole-storage",
     [](Bytes b) { return has_at(b, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
     [](Bytes b) { return is_office_open_xml(b, "word/"); }},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     [](Bytes b) { return is_office_open_xml(b, "xl/"); }},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation",
     [](Bytes b) { return is_office_open_xml(b, "ppt/"); }},
    {"application/vnd.oasis.opendocument.text",
     [](Bytes b) { return zip_declares_mimetype(b, "application/vnd.oasis.opendocument.text"); }},
    {"application/vnd.oasis.opendocument.spreadsheet",
     [](Bytes b) {
         return zip_declares_mimetype(b, "application/vnd.oasis.opendocument.spreadsheet");
     }},
    {"application/vnd.oasis.opendocument.presentation",
     [](Bytes b) {
         return zip_declares_mimetype(b, "application/vnd.oasis.opendocument.presentation");
     }},
    // Archives
    {"application/zip",
     [](Bytes b) {
         // Besides ordinary archives this accepts an empty one, which starts with its end record,
         // and a spanned one.
         return has_any_at(b, 0, {"PK\x03\x04", "PK\x05\x06", "PK\x07\x08"});
     }},
    {"application/gzip", [](Bytes b) { return has_at(b, 0, "\x1F\x8B"); }},
    {"application/x-bzip2", [](Bytes b) { return has_at(b, 0, "BZh"); }},
    {"application/x-xz",
     [](Bytes b) {
         // Split like the ELF pattern, since "7" is a hex digit; sv applies to the joined literal
         // and keeps the final zero.
         return has_at(b, 0,
                       "\xFD"
                       "7zXZ\0"sv);
     }},
    {"application/zstd", [](Bytes b) { return has_at(b, 0, "\x28\xB5\x2F\xFD"); }},
    {"application/x-7z-compressed", [](Bytes b) { return has_at(b, 0, "7z\xBC\xAF\x27\x1C"); }},
    {"application/vnd.rar", [](Bytes b) { return has_at(b, 0, "Rar!\x1A\x07"); }},
    {"application/x-tar", [](Bytes b) { return has_at(b, 257, "ustar"); }},
    {"application/vnd.debian.binary-package",
     [](Bytes b) { return has_at(b, 0, "!<arch>\n") && has_at(b, 8, "debian-binary"); }},
    {"application/x-archive", [](Bytes b) { return has_at(b, 0, "!<arch>\n"); }},
    {"application/x-rpm", [](Bytes b) { return has_at(b, 0, "\xED\xAB\xEE\xDB"); }},
    {"application/vnd.ms-cab-compressed", [](Bytes b) { return has_at(b, 0, "MSCF"); }},
    {"application/x-lz4", [](Bytes b) { return has_at(b, 0, "\x04\x22\x4D\x18"); }},
    {"application/vnd.sqlite3", [](Bytes b) { return has_at(b, 0, "SQLite format 3\0"sv); }},
    // Text
    {"text/html", is_html},
    {"text/xml", [](Bytes b) { return skip_leading_whitespace(b).starts_with("<?xml"); }},
    {"text/x-shellscript", [](Bytes b) { return has_at(b, 0, "#!"); }},
};

}  // namespace

std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> bytes) {
    // A .docx file starts like any zip: it fails the EPUB test, matches the "word/" entry and
    // never reaches application/zip. Empty input fits no entry and gives nothing.
    for (const auto& signature : kSignatures) {
        if (signature.matches(bytes)) {
            return signature.content_type;
        }
    }
    return std::nullopt;
}

}  // namespace kelto::runtime
