/*
 * Reads typed arguments from a command's payload through CommandArguments and compares each
 * result, value or fault, as one line of text. The table pairs a payload with a Read, a closure
 * that fixes the type and the key, so reads of different types fit in one list. The loop runs each
 * JSON row twice, once on the parsed value and once on the raw text, and expects the same answer.
 */
#include "host/commands/command_arguments.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "host/commands/base_directory.hpp"

namespace kelto::host::commands {
namespace {

// What a read gave: "= " and the value as JSON, "absent", or the error text.
using Read = std::function<std::string(const CommandArguments&)>;

// Brings a value of each tested type to JSON text, so that the table can compare strings. The
// branches are chosen at compile time because their code does not compile for every type: only
// BaseDirectory has a number here.
template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, BaseDirectory>) {
        return std::to_string(value.number);
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>> ||
                         std::is_same_v<T, std::vector<std::string>>) {
        boost::json::array array;
        for (const auto& item : value) {
            // Each item becomes a JSON element of its own, so the bytes 0 and 255 show as [0,255].
            array.emplace_back(item);
        }
        return boost::json::serialize(array);
    } else {
        return boost::json::serialize(boost::json::value(value));
    }
}

template <class T>
Read required(std::string key) {
    // The key is captured by value because the closure is stored in the table and runs after this
    // function has returned.
    return [key](const CommandArguments& args) -> std::string {
        auto value = args.required<T>(key);
        return value ? "= " + shown(*value) : value.error();
    };
}

template <class T>
Read optional(std::string key) {
    return [key](const CommandArguments& args) -> std::string {
        auto value = args.optional<T>(key);
        if (!value) {
            return value.error();
        }
        // There are two layers: the outer one holds a fault or a result, and the inner one tells
        // whether the key had a value. Both have to be unwrapped to reach the value.
        return *value ? "= " + shown(**value) : "absent";
    };
}

struct Case {
    const char* payload;  // JSON text, or nullptr for a bytes payload
    Read read;
    std::string expected;
};

TEST(CommandArguments, ReadsTypedValuesAndDescribesEveryFault) {
    const std::string one_to_23 =
        "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23";
    // Each fault starts with this prefix, which names the key and the command, even when the
    // payload is bytes and has no keys at all.
    const std::string fault = "invalid args `k` for command `cmd`: ";
    // A value of the wrong kind is an "invalid type", and one of the right kind but out of range
    // is an "invalid value". For u32, 7.0 is therefore a type fault although it is whole, while
    // 4294967296 and -1 are value faults; a double does accept the integer 3. BaseDirectory is
    // read in two steps: 70000 does not fit u16 and fails there, while 24 fits but lies outside 1
    // to 23, so it gets the list of allowed numbers.
    const Case cases[] = {
        {R"({"k": "text"})", required<std::string>("k"), R"(= "text")"},
        {R"({"k": "x", "K": 1})", required<std::string>("k"), R"(= "x")"},
        {R"({"K": "x"})", required<std::string>("k"), fault + "command cmd missing required key k"},
        // Present but null is the wrong type, not a missing key.
        {R"({"k": null})", required<std::string>("k"),
         fault + "invalid type: null, expected a string"},
        {R"(["k"])", required<std::string>("k"), fault + "command cmd missing required key k"},
        {"{}", optional<std::string>("k"), "absent"},
        {R"({"k": null})", optional<std::string>("k"), "absent"},
        {R"({"k": ""})", optional<std::string>("k"), R"(= "")"},
        {nullptr, required<std::string>("k"),
         fault + "command cmd expected a value for key k but the IPC call used a bytes payload"},
        {nullptr, optional<std::string>("k"),
         fault + "command cmd expected a value for key k but the IPC call used a bytes payload"},
        {R"({"k": 7})", required<std::string>("k"),
         fault + "invalid type: integer `7`, expected a string"},
        {R"({"k": "7"})", required<std::uint32_t>("k"),
         fault + R"(invalid type: string "7", expected u32)"},
        {R"({"k": 4294967295})", required<std::uint32_t>("k"), "= 4294967295"},
        {R"({"k": 4294967296})", required<std::uint32_t>("k"),
         fault + "invalid value: integer `4294967296`, expected u32"},
        {R"({"k": 18446744073709551615})", required<std::uint32_t>("k"),
         fault + "invalid value: integer `18446744073709551615`, expected u32"},
        {R"({"k": -1})", required<std::uint32_t>("k"),
         fault + "invalid value: integer `-1`, expected u32"},
        {R"({"k": 1.5})", required<std::uint32_t>("k"),
         fault + "invalid type: floating point `1.5`, expected u32"},
        {R"({"k": 7.0})", required<std::uint32_t>("k"),
         fault + "invalid type: floating point `7.0`, expected u32"},
        {R"({"k": -2147483648})", required<std::int32_t>("k"), "= -2147483648"},
        {R"({"k": 2147483648})", required<std::int32_t>("k"),
         fault + "invalid value: integer `2147483648`, expected i32"},
        {R"({"k": 3})", required<double>("k"), "= 3E0"},
        {R"({"k": true})", required<double>("k"),
         fault + "invalid type: boolean `true`, expected f64"},
        {R"({"k": {}})", required<bool>("k"), fault + "invalid type: map, expected a boolean"},
        {R"({"k": ["a", "b"]})", required<std::vector<std::string>>("k"), R"(= ["a","b"])"},
        {R"({"k": ["a", 1]})", required<std::vector<std::string>>("k"),
         fault + "invalid type: integer `1`, expected a string"},
        {R"({"k": "ab"})", required<std::vector<std::string>>("k"),
         fault + R"(invalid type: string "ab", expected a sequence)"},
        {R"({"k": [0, 255]})", required<std::vector<std::uint8_t>>("k"), "= [0,255]"},
        {R"({"k": [0, 256]})", required<std::vector<std::uint8_t>>("k"),
         fault + "invalid value: integer `256`, expected u8"},
        {R"({"k": 23})", required<BaseDirectory>("k"), "= 23"},
        {R"({"k": 24})", required<BaseDirectory>("k"),
         fault + "invalid value: 24, expected one of: " + one_to_23},
        {R"({"k": 0})", required<BaseDirectory>("k"),
         fault + "invalid value: 0, expected one of: " + one_to_23},
        {R"({"k": 70000})", required<BaseDirectory>("k"),
         fault + "invalid value: integer `70000`, expected u16"},
        {R"({"k": "a\"b"})", required<BaseDirectory>("k"),
         fault + R"(invalid type: string "a\"b", expected u16)"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Null is allowed for a required key only in the sense of being present: an optional read
        // takes it as absent, a required read reports the wrong type.
        const auto& c = cases[i];
        const InvokeBody body = c.payload != nullptr ? InvokeBody(boost::json::parse(c.payload))
                                                     : InvokeBody(std::vector<std::uint8_t>{1, 2});
        const CommandArguments args("cmd", body);
        // EXPECT lets the loop go on after a mismatch, so the message carries the index and the
        // payload to identify the row.
        EXPECT_EQ(c.read(args), c.expected)
            << "case " << i << ": " << (c.payload ? c.payload : "bytes");
        if (c.payload != nullptr) {
            // The application's own commands get the same JSON as text, and read it alike.
            const InvokeBody text = JsonText{c.payload};
            // Faults quote the value, so reading from text has to keep details such as 7.0 against
            // 7. Bytes rows have no text form and skip this.
            EXPECT_EQ(c.read(CommandArguments("cmd", text)), c.expected)
                << "case " << i << " as text";
        }
    }
}

}  // namespace
}  // namespace kelto::host::commands
