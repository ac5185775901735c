/*
 * Checks sniff_content_type, which names a media type from the opening bytes of some data, against
 * small hand-built samples. Helpers assemble the samples whose signature lies at an offset or
 * inside a structure, and the others are plain literals. One table has a sample for each format
 * and another works through the HTML tag rule. The remaining tests settle which type wins when two
 * could apply, and which inputs give no type.
 */
#include "runtime/content_sniff.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelto::runtime {
namespace {

using namespace std::string_literals;

// The length is passed along with the pointer, so zero bytes inside a sample count as data and do
// not end it.
std::optional<std::string_view> sniff(std::string_view bytes) {
    return sniff_content_type({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// `pattern` placed at `offset`, after zero bytes, followed by a little padding.
std::string placed_at(std::size_t offset, std::string_view pattern) {
    // For example, BOOKMOBI at offset 60 fills bytes 60 to 67 of an 84-byte sample.
    return std::string(offset, '\0') + std::string(pattern) + std::string(16, '\0');
}

// Lowest byte first: 20 in two bytes becomes 0x14 0x00.
std::string little_endian(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// One stored zip entry: local file header, name, data.
std::string zip_entry(std::string_view name, std::string_view data) {
    // The fields in order are signature, version, flags, method, time and date, checksum, packed
    // size, full size, name length and extra length: 30 bytes before the name. Method 0 means
    // stored, so both sizes are the same. They must be right, since they lead to the next entry: a
    // mimetype entry with 20 bytes of data puts it at 30 + 8 + 20 = 58. The checksum stays zero,
    // so recognition cannot depend on it.
    return "PK\x03\x04"s + little_endian(20, 2) + little_endian(0, 2) + little_endian(0, 2) +
           little_endian(0, 4) + little_endian(0, 4) +
           little_endian(static_cast<std::uint32_t>(data.size()), 4) +
           little_endian(static_cast<std::uint32_t>(data.size()), 4) +
           little_endian(static_cast<std::uint32_t>(name.size()), 2) + little_endian(0, 2) +
           std::string(name) + std::string(data);
}

// The brand fills bytes 8 to 11. Each sample also lists isom as a compatible brand, so the type
// has to follow from the main one: heic gives image/heic even with isom present. The pieces are
// joined at run time because an f straight after \x18 would be read as another hex digit.
std::string ftyp(std::string_view brand) {
    return "\0\0\0\x18"s + "ftyp" + std::string(brand) + "\0\0\0\0"s + "isom";
}

// Several formats share a container and differ only further in. RIFF files are told apart by the
// word at byte 8, the ftyp family by brand, WebM and Matroska by the name inside the header, and
// ar archives by their first member. In the docx sample the telling name is in the third zip
// entry, so the search has to go past the first. The same words inside the data of a.txt must not
// count.
TEST(ContentSniff, RecognisesEachFamily) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string_view type;
    };
    // The s suffix keeps embedded zero bytes, where a plain literal would be cut at the first one.
    // Some literals are split after a hex escape: written in one piece, \x7F followed by ELF would
    // take the E as a third hex digit.
    const Case cases[] = {
        // Executables
        {"ELF",
         "\x7F"
         "ELF\x02\x01\x01"s,
         "application/x-executable"},
        {"PE", "MZ\x90\0\x03"s, "application/vnd.microsoft.portable-executable"},
        {"Mach-O 64", "\xCF\xFA\xED\xFE\x07\0\0\x01"s, "application/x-mach-binary"},
        {"Mach-O big-endian", "\xFE\xED\xFA\xCE"s, "application/x-mach-binary"},
        {"wasm", "\0asm\x01\0\0\0"s, "application/wasm"},
        // E-books
        {"epub", zip_entry("mimetype", "application/epub+zip") + zip_entry("META-INF/", ""),
         "application/epub+zip"},
        {"mobi", placed_at(60, "BOOKMOBI"), "application/x-mobipocket-ebook"},
        // Images
        {"png", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, "image/png"},
        {"jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
        {"gif87", "GIF87a\x01\0"s, "image/gif"},
        {"gif89", "GIF89a\x01\0"s, "image/gif"},
        {"webp", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
        {"bmp", "BM\x36\0\0\0"s, "image/bmp"},
        {"ico", "\0\0\x01\0\x01\0"s, "image/vnd.microsoft.icon"},
        {"tiff little-endian", "II*\0\x08\0\0\0"s, "image/tiff"},
        {"tiff big-endian", "MM\0*\0\0\0\x08"s, "image/tiff"},
        {"avif", ftyp("avif"), "image/avif"},
        {"heic", ftyp("heic"), "image/heic"},
        {"heif", ftyp("mif1"), "image/heif"},
        {"jxl codestream", "\xFF\x0A\xFA\x7F"s, "image/jxl"},
        {"jxl container", "\0\0\0\x0CJXL \r\n\x87\n"s, "image/jxl"},
        {"psd", "8BPS\0\x01"s, "image/vnd.adobe.photoshop"},
        // Video
        {"mp4", ftyp("isom"), "video/mp4"},
        {"mp4 v2", ftyp("mp42"), "video/mp4"},
        {"m4v", ftyp("M4V "), "video/x-m4v"},
        {"mov", ftyp("qt  "), "video/quicktime"},
        {"webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "video/webm"},
        {"mkv", "\x1A\x45\xDF\xA3\xA3\x42\x86\x81\x01\x42\x82\x88matroska"s, "video/x-matroska"},
        {"avi", "RIFF\0\0\0\0AVI LIST"s, "video/x-msvideo"},
        {"flv", "FLV\x01\x05"s, "video/x-flv"},
        // Audio
        {"mp3 with ID3", "ID3\x04\0\0"s, "audio/mpeg"},
        {"mp3 frame", "\xFF\xFB\x90\x64"s, "audio/mpeg"},
        {"m4a", ftyp("M4A "), "audio/mp4"},
        {"flac", "fLaC\0\0\0\x22"s, "audio/flac"},
        {"ogg", "OggS\0\x02"s, "audio/ogg"},
        {"wav", "RIFF\x24\0\0\0WAVEfmt "s, "audio/wav"},
        {"aac", "\xFF\xF1\x50\x80"s, "audio/aac"},
        {"midi", "MThd\0\0\0\x06"s, "audio/midi"},
        {"amr", "#!AMR\n\x3C"s, "audio/amr"},
        {"aiff",
         "FORM\0\0\0\x20"
         "AIFFCOMM"s,
         "audio/aiff"},
        // Fonts
        {"woff", "wOFF\0\x01\0\0"s, "font/woff"},
        {"woff2", "wOF2\0\x01\0\0"s, "font/woff2"},
        {"ttf", "\0\x01\0\0\0\x0E\0\x80"s, "font/ttf"},
        {"otf", "OTTO\0\x0B"s, "font/otf"},
        // Office documents
        {"pdf", "%PDF-1.7\n"s, "application/pdf"},
        {"rtf", "{\\rtf1\\ansi"s, "application/rtf"},
        {"ole", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, "application/x-ole-storage"},
        {"docx",
         zip_entry("[Content_Types].xml", "<Types/>") + zip_entry("_rels/.rels", "<R/>") +
             zip_entry("word/document.xml", "<w:document/>"),
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xlsx",
         zip_entry("[Content_Types].xml", "<Types/>") + zip_entry("xl/workbook.xml", "<w/>"),
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"pptx", zip_entry("ppt/presentation.xml", "<p/>"),
         "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"odt", zip_entry("mimetype", "application/vnd.oasis.opendocument.text"),
         "application/vnd.oasis.opendocument.text"},
        {"ods", zip_entry("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
         "application/vnd.oasis.opendocument.spreadsheet"},
        {"odp", zip_entry("mimetype", "application/vnd.oasis.opendocument.presentation"),
         "application/vnd.oasis.opendocument.presentation"},
        // Archives
        {"zip", zip_entry("notes.txt", "hello"), "application/zip"},
        {"empty zip", "PK\x05\x06"s + std::string(18, '\0'), "application/zip"},
        {"zip naming word only in data", zip_entry("a.txt", "word/ xl/ ppt/"), "application/zip"},
        {"gzip", "\x1F\x8B\x08\0"s, "application/gzip"},
        {"bzip2", "BZh91AY&SY"s, "application/x-bzip2"},
        {"xz",
         "\xFD"
         "7zXZ\0\0\x04"s,
         "application/x-xz"},
        {"zstd", "\x28\xB5\x2F\xFD\x04\0"s, "application/zstd"},
        {"7z", "7z\xBC\xAF\x27\x1C\0\x04"s, "application/x-7z-compressed"},
        {"rar4", "Rar!\x1A\x07\0"s, "application/vnd.rar"},
        {"rar5", "Rar!\x1A\x07\x01\0"s, "application/vnd.rar"},
        {"tar", placed_at(257, "ustar\0"s + "00"), "application/x-tar"},
        {"deb", "!<arch>\ndebian-binary   "s, "application/vnd.debian.binary-package"},
        {"ar", "!<arch>\nlibfoo.o/       "s, "application/x-archive"},
        {"rpm", "\xED\xAB\xEE\xDB\x03\0"s, "application/x-rpm"},
        {"cab", "MSCF\0\0\0\0"s, "application/vnd.ms-cab-compressed"},
        {"lz4", "\x04\x22\x4D\x18\x64\x40"s, "application/x-lz4"},
        {"sqlite", "SQLite format 3\0\x10\0"s, "application/vnd.sqlite3"},
        // Text
        {"xml", "<?xml version=\"1.0\"?><a/>"s, "text/xml"},
        {"xml after whitespace", "\r\n <?xml version=\"1.0\"?>"s, "text/xml"},
        {"shell script", "#!/bin/sh\necho hi\n"s, "text/x-shellscript"},
    };
    for (const auto& c : cases) {
        // The name is printed on failure to show which row it was, as the bytes may not be
        // readable.
        EXPECT_EQ(sniff(c.bytes), c.type) << c.name;
    }
}

// A tag counts when it starts the data, after optional whitespace, and is followed by a space or a
// closing bracket. Letter case is ignored.
TEST(ContentSniff, HtmlRule) {
    struct Case {
        std::string bytes;
        bool html;
    };
    // Many rows come in pairs that differ in one detail. <a> matches, but <abbr> does not, because
    // the byte after <a is a b and not a terminator; <p> and <pre> differ in the same way. <h1> is
    // a known tag and <h2> is not. No row contains a zero byte, so plain literals are enough.
    const Case cases[] = {
        {"<!doctype html>", true},
        {"<!DOCTYPE HTML PUBLIC", true},
        {"<!doctype htmlx>", false},
        {"<html>", true},
        {"<HtMl lang=en>", true},
        {"<head>", true},
        {"<script src=x>", true},
        {"<iframe>", true},
        {"<h1>", true},
        {"<h2>", false},
        {"<div class=a>", true},
        {"<font>", true},
        {"<table>", true},
        {"<a href=x>", true},
        {"<a>", true},
        {"<abbr>", false},
        {"<style>", true},
        {"<title>", true},
        {"<b>", true},
        {"<body>", true},
        {"<br>", true},
        {"<bx", false},
        {"<p>", true},
        {"<pre>", false},
        {"<!-- comment -->", true},
        {"<!---->", false},   // the comment opener needs a space or ">" right after it
        {"<html", false},     // ends before the terminating character
        {"<html\t>", false},  // only a space or ">" terminates
        {"<html/>", false},
        {" \t\n\f\r<html>", true},
        {"\v<html>", false},  // vertical tab is not skipped
        {"x<html>", false},
        {"\xEF\xBB\xBF<html>", false},  // a byte order mark is not skipped
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        const auto type = sniff(c.bytes);
        if (c.html) {
            EXPECT_EQ(type, "text/html") << c.bytes;
        } else {
            // Such a row may give another type or none; it only must not be HTML.
            EXPECT_NE(type, "text/html") << c.bytes;
        }
    }
}

// The AMR signature starts with the same #! as a script, so the order of the checks decides that
// case.
TEST(ContentSniff, BinarySignaturesComeBeforeText) {
    // Text signatures appearing where a binary one also matches.
    EXPECT_EQ(sniff("#!AMR\n"), "audio/amr");
    EXPECT_EQ(sniff("MZ<html> "), "application/vnd.microsoft.portable-executable");
    std::string html_in_a_tar = "<html> ";
    // Pads with spaces to exactly 257 bytes, so that the ustar appended below lands at the offset
    // where tar keeps its mark. The data also opens with a complete html tag, so a text check made
    // first would call it HTML.
    html_in_a_tar.resize(257, ' ');
    EXPECT_EQ(sniff(html_in_a_tar + "ustar"), "application/x-tar");
}

TEST(ContentSniff, TextFormatsInOrder) {
    // The signature at the start decides, and the other one further in is ignored.
    EXPECT_EQ(sniff("<!DOCTYPE html><?xml"), "text/html");
    EXPECT_EQ(sniff("<?xml version='1.0'?><html> "), "text/xml");
}

TEST(ContentSniff, UnknownOrTooShortGivesNothing) {
    // Three kinds of input: text with no signature, signatures cut short such as the first three
    // bytes of a PNG, and containers with an unknown inner name. A RIFF header with nothing or
    // XXXX at byte 8, or an ftyp box with the brand zzzz, is not enough for a type.
    for (const std::string& bytes : {""s, "plain text"s, "\x89PN"s, "PK\x03"s,
                                     "\x7F"
                                     "EL"s,
                                     "RIFF\0\0\0\0"s, "RIFF\0\0\0\0XXXX"s,
                                     "\0\0\0\x18"
                                     "ftypzzzz"s,
                                     "{\"json\": true}"s, "#"s}) {
        EXPECT_EQ(sniff(bytes), std::nullopt) << bytes;
    }
}

}  // namespace
}  // namespace kelto::runtime
