#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include <boost/json/parse.hpp>

#include "host/commands/menu/menu_payloads.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Input: any JSON text, as a page may send it in a menu command's arguments. Every reader either
// gives a value or a non-empty fault text; an "items" array read whole keeps one entry per
// element, and a shape read from an entry is the shape read from the list.
namespace {

using namespace kelto::host::commands;

template <typename Value>
void check_fault(const std::expected<Value, std::string>& read) {
    if (!read) {
        KELTO_FUZZ_CHECK(!read.error().empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    boost::system::error_code error;
    const boost::json::value value = boost::json::parse(text, error);
    if (error) {
        return 0;
    }
    check_fault(read_image(value));
    check_fault(read_icon(value));
    check_fault(read_item_kind(value));
    check_fault(read_item_reference(value));
    check_fault(read_native_item(value));
    check_fault(read_accelerator(value));
    check_fault(read_new_item_options(value));
    const auto one = read_item_payload(value);
    check_fault(one);

    const auto list = read_item_payloads(value);
    check_fault(list);
    if (list) {
        KELTO_FUZZ_CHECK(value.is_array());
        KELTO_FUZZ_CHECK(list->size() == value.as_array().size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto alone = read_item_payload(value.as_array()[i]);
            KELTO_FUZZ_CHECK(alone.has_value());
            KELTO_FUZZ_CHECK(alone->value.index() == (*list)[i].value.index());
        }
    }
    return 0;
}
