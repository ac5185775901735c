#pragma once
// The JSON shapes the menu commands take, read into values before anything is looked up or made.
// Read faults are the causes of argument faults.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "host/commands/command_arguments.hpp"
#include "host/menu/menu_item.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::host::commands {

// An image: the id of an image resource, or pixels.
struct ImageResourceId {
    std::uint32_t rid = 0;
};
using ImageArgument = std::variant<ImageResourceId, runtime::RgbaImage>;

// A system icon by name, or an image.
using IconArgument = std::variant<menu::NativeIcon, ImageArgument>;

// An item the page made before: [resource id, item kind].
struct ItemReference {
    std::uint32_t rid = 0;
    menu::ItemKind kind = menu::ItemKind::normal;
};

struct AboutArgument {
    menu::AboutMetadata info{};  // without its icon, which is resolved later
    std::optional<ImageArgument> icon{};
};

struct NativeItemArgument {
    menu::NativeItem item = menu::NativeItem::separator;
    std::optional<AboutArgument> about{};
};

// Fields shared by normal, check and icon items.
struct ItemFields {
    std::optional<std::uint32_t> handler{};  // channel callback id
    std::optional<std::string> id{};
    std::string text{};
    bool enabled = true;
    std::optional<menu::Accelerator> accelerator{};
};

struct ItemPayload;

struct NativePayload {
    NativeItemArgument item{};
    std::optional<std::string> text{};
};
struct CheckPayload {
    ItemFields fields{};
    bool checked = false;
};
struct SubmenuPayload {
    std::optional<std::string> id{};
    std::string text{};
    bool enabled = true;
    // No default member initializer: ItemPayload is still incomplete here, and one would make
    // some compilers instantiate the vector's constructor too early.
    std::vector<ItemPayload> items;
    std::optional<IconArgument> icon{};
};
struct IconPayload {
    ItemFields fields{};
    IconArgument icon{};
};
struct NormalPayload {
    ItemFields fields{};
};

// One entry of an "items" array, in the order its shapes are tried.
struct ItemPayload {
    std::variant<ItemReference, NativePayload, CheckPayload, SubmenuPayload, IconPayload,
                 NormalPayload>
        value;
};

// The options of a new item; which of them count depends on the kind made.
struct NewItemOptions {
    std::optional<std::string> id{};
    std::optional<std::string> text{};
    std::optional<bool> enabled{};
    std::optional<bool> checked{};
    std::optional<menu::Accelerator> accelerator{};
    std::optional<NativeItemArgument> item{};
    std::optional<IconArgument> icon{};
    std::vector<ItemPayload> items{};
};

Read<ImageArgument> read_image(const boost::json::value& value);
Read<IconArgument> read_icon(const boost::json::value& value);
Read<menu::ItemKind> read_item_kind(const boost::json::value& value);
Read<ItemReference> read_item_reference(const boost::json::value& value);
Read<NativeItemArgument> read_native_item(const boost::json::value& value);
Read<menu::Accelerator> read_accelerator(const boost::json::value& value);
Read<ItemPayload> read_item_payload(const boost::json::value& value);
Read<std::vector<ItemPayload>> read_item_payloads(const boost::json::value& value);
Read<NewItemOptions> read_new_item_options(const boost::json::value& value);

}  // namespace kelto::host::commands
