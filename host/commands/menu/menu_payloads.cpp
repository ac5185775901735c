#include "host/commands/menu/menu_payloads.hpp"

#include "host/channels/channel_argument.hpp"
#include "host/commands/command_arguments.hpp"
#include "host/menu/native_icon.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using boost::json::value;

// read_icon compares errors with this text and the next one to tell which refusals to pass on, so
// both must stay distinct from the other errors of read_image.
constexpr std::string_view kFoundPath = "expected RGBA image data, found a file path";
constexpr std::string_view kFoundBytes = "expected RGBA image data, found raw bytes";
constexpr std::string_view kNoIconVariant = "data did not match any variant of untagged enum Icon";
constexpr std::string_view kNoItemVariant =
    "data did not match any variant of untagged enum ItemPayload";

// Every field may be missing. The icon is kept beside info rather than in it, because it may still
// be a resource id that needs the table.
Read<AboutArgument> read_about(const value& json) {
    KELTO_TRY(const auto about, PayloadFields::of(json, "About metadata"));
    AboutArgument read;
    auto& info = read.info;
    KELTO_TRY(info.name, about.optional<std::string>("name"));
    KELTO_TRY(info.version, about.optional<std::string>("version"));
    KELTO_TRY(info.short_version, about.optional<std::string>("shortVersion"));
    KELTO_TRY(const auto authors, about.optional<std::vector<std::string>>("authors"));
    KELTO_TRY(info.comments, about.optional<std::string>("comments"));
    KELTO_TRY(info.copyright, about.optional<std::string>("copyright"));
    KELTO_TRY(info.license, about.optional<std::string>("license"));
    KELTO_TRY(info.website, about.optional<std::string>("website"));
    KELTO_TRY(info.website_label, about.optional<std::string>("websiteLabel"));
    KELTO_TRY(info.credits, about.optional<std::string>("credits"));
    KELTO_TRY(read.icon, about.optional_as("icon", read_image));
    // A missing list of authors and an empty one end up the same.
    info.authors = authors.value_or(std::vector<std::string>{});
    return read;
}

// "enabled" defaults to true.
Read<bool> enabled_field(const PayloadFields& fields) {
    KELTO_TRY(const auto enabled, fields.optional<bool>("enabled"));
    return enabled.value_or(true);
}

// The fields are read in a fixed order, which decides the fault reported when several are wrong. A
// text is required here, so {"icon": 5} is taken for an icon item and then refused for its missing
// "text".
Read<ItemFields> read_item_fields(const PayloadFields& fields) {
    ItemFields read;
    KELTO_TRY(read.handler, fields.optional_as("handler", channels::parse_channel_argument));
    KELTO_TRY(read.id, fields.optional<std::string>("id"));
    KELTO_TRY(read.text, fields.required<std::string>("text"));
    KELTO_TRY(read.enabled, enabled_field(fields));
    KELTO_TRY(read.accelerator, fields.optional_as("accelerator", read_accelerator));
    return read;
}

Read<ItemPayload> read_native_payload(const PayloadFields& fields) {
    NativePayload native;
    KELTO_TRY(native.item, fields.required_as("item", read_native_item));
    // Optional here, unlike the text of the other new items, and kept apart from an empty text.
    KELTO_TRY(native.text, fields.optional<std::string>("text"));
    return ItemPayload{std::move(native)};
}

Read<ItemPayload> read_check_payload(const PayloadFields& fields) {
    CheckPayload check;
    KELTO_TRY(check.fields, read_item_fields(fields));
    // A value that is not a boolean is a fault; it does not count as unchecked.
    KELTO_TRY(check.checked, fields.required<bool>("checked"));
    return ItemPayload{std::move(check)};
}

// Does not use read_item_fields, since a submenu has no handler or shortcut: those fields are not
// read when an entry carries them.
Read<ItemPayload> read_submenu_payload(const PayloadFields& fields) {
    SubmenuPayload submenu;
    KELTO_TRY(submenu.id, fields.optional<std::string>("id"));
    KELTO_TRY(submenu.text, fields.required<std::string>("text"));
    KELTO_TRY(submenu.enabled, enabled_field(fields));
    // The recursion closes here: each child goes through read_item_payload and may be a submenu
    // again, as deep as the JSON is nested.
    KELTO_TRY(submenu.items, fields.required_as("items", read_item_payloads));
    KELTO_TRY(submenu.icon, fields.optional_as("icon", read_icon));
    return ItemPayload{std::move(submenu)};
}

Read<ItemPayload> read_icon_payload(const PayloadFields& fields) {
    IconPayload icon;
    KELTO_TRY(icon.fields, read_item_fields(fields));
    KELTO_TRY(icon.icon, fields.required_as("icon", read_icon));
    return ItemPayload{std::move(icon)};
}

Read<ItemPayload> read_normal_payload(const PayloadFields& fields) {
    KELTO_TRY(auto normal, read_item_fields(fields));
    return ItemPayload{NormalPayload{std::move(normal)}};
}

}  // namespace

// The JSON type decides: a number is a resource id, and anything that is not a number, string or
// array must be an object with "rgba", "width" and "height". Strings and arrays are refused with
// texts of their own.
Read<ImageArgument> read_image(const value& json) {
    if (json.is_string()) {
        return std::unexpected(std::string(kFoundPath));
    }
    if (json.is_array()) {
        return std::unexpected(std::string(kFoundBytes));
    }
    if (json.is_number()) {
        KELTO_TRY(const auto rid, read_value<std::uint32_t>(json));
        return ImageResourceId{rid};
    }
    KELTO_TRY(const auto fields, PayloadFields::of(json, "RGBA image data"));
    KELTO_TRY(auto rgba, fields.required<std::vector<std::uint8_t>>("rgba"));
    KELTO_TRY(const auto width, fields.required<std::uint32_t>("width"));
    KELTO_TRY(const auto height, fields.required<std::uint32_t>("height"));
    // Bytes and dimensions are put together last, and a refusal by make is passed on as the error
    // of this read.
    KELTO_TRY(auto image, runtime::RgbaImage::make(width, height, std::move(rgba)));
    return image;
}

Read<IconArgument> read_icon(const value& json) {
    if (const auto* name = json.if_string()) {
        // A string that names no system icon falls through to read_image, which refuses every
        // string. A misspelt name is therefore reported as a file path.
        if (menu::themed_icon_name(*name)) {
            return menu::NativeIcon{std::string(*name)};
        }
    }
    auto image = read_image(json);
    if (image) {
        return *std::move(image);
    }
    // A path or plain bytes get their own refusal; anything else matched no kind of icon.
    if (image.error() == kFoundPath || image.error() == kFoundBytes) {
        return std::unexpected(std::move(image).error());
    }
    // More exact faults are replaced here: an image object without its "width" gets this general
    // text, not the one about the missing field.
    return std::unexpected(std::string(kNoIconVariant));
}

Read<menu::ItemKind> read_item_kind(const value& json) {
    const auto* name = json.if_string();
    if (name == nullptr) {
        return std::unexpected(invalid_type(json, "an item kind"));
    }
    if (auto kind = menu::item_kind_from_name(*name)) {
        return *kind;
    }
    // The list of names is written out by hand, so it has to be changed together with the names
    // item_kind_from_name accepts.
    return std::unexpected("unknown variant `" + std::string(*name) +
                           "`, expected one of `Menu`, `MenuItem`, `Predefined`, `Submenu`, "
                           "`Check`, `Icon`");
}

Read<ItemReference> read_item_reference(const value& json) {
    const auto* pair = json.if_array();
    // The length is checked before the elements are used. The array [4, "Check"] gives id 4 and
    // the check kind, while [4] fails with "invalid length 1".
    if (pair == nullptr || pair->size() != 2) {
        return std::unexpected(pair == nullptr ? invalid_type(json, "[resource id, item kind]")
                                               : "invalid length " + std::to_string(pair->size()) +
                                                     ", expected [resource id, item kind]");
    }
    KELTO_TRY(const auto rid, read_value<std::uint32_t>((*pair)[0]));
    KELTO_TRY(const auto kind, read_item_kind((*pair)[1]));
    return ItemReference{rid, kind};
}

// Takes two forms: a plain name, or an object whose single key is "About" and whose value is the
// metadata. With a second key beside "About" the object is refused.
Read<NativeItemArgument> read_native_item(const value& json) {
    if (const auto* name = json.if_string()) {
        if (auto item = menu::native_item_from_name(*name)) {
            return NativeItemArgument{.item = *item};
        }
        return std::unexpected("unknown variant `" + std::string(*name) +
                               "`, expected a native menu item");
    }
    const auto* fields = json.if_object();
    if (fields == nullptr || fields->size() != 1 || !fields->contains("About")) {
        return std::unexpected(invalid_type(json, "a native menu item"));
    }
    const value& metadata = fields->at("About");
    NativeItemArgument read{.item = menu::NativeItem::about};
    // Null means an About item without metadata, which about_metadata later turns into an empty
    // optional. An object gives metadata even when none of its fields is set.
    if (!metadata.is_null()) {
        KELTO_TRY(read.about, read_about(metadata));
    }
    return read;
}

Read<menu::Accelerator> read_accelerator(const value& json) {
    const auto* text = json.if_string();
    if (text == nullptr) {
        return std::unexpected(invalid_type(json, "an accelerator text"));
    }
    // A text that cannot be parsed fails with the parser's own error.
    return menu::parse_accelerator(*text);
}

Read<ItemPayload> read_item_payload(const value& json) {
    // An array can only be a reference to an existing item; the shapes that make a new one are
    // objects.
    if (json.is_array()) {
        KELTO_TRY(const auto reference, read_item_reference(json));
        return ItemPayload{reference};
    }
    const auto* object = json.if_object();
    if (object == nullptr) {
        return std::unexpected(std::string(kNoItemVariant));
    }
    // The first shape whose distinguishing field is present decides; its other fields must
    // then be right, so a mistyped field is reported instead of making an item of another kind.
    const PayloadFields fields(*object);
    // The order of these tests settles entries that fit several shapes. An entry with "items",
    // "icon" and "text" is a submenu with an icon, because "items" is tried before "icon"; one
    // with "checked" and "icon" is a check item, and its icon is not read.
    if (fields.find("item") != nullptr) {
        return read_native_payload(fields);
    }
    if (fields.find("checked") != nullptr) {
        return read_check_payload(fields);
    }
    if (fields.find("items") != nullptr) {
        return read_submenu_payload(fields);
    }
    if (fields.find("icon") != nullptr) {
        return read_icon_payload(fields);
    }
    // Tried last because the check, submenu and icon shapes have a "text" too; earlier, it would
    // turn them into normal items.
    if (fields.find("text") != nullptr) {
        return read_normal_payload(fields);
    }
    return std::unexpected(std::string(kNoItemVariant));
}

Read<std::vector<ItemPayload>> read_item_payloads(const value& json) {
    return read_sequence(json, "a sequence of menu items", read_item_payload);
}

Read<NewItemOptions> read_new_item_options(const value& json) {
    NewItemOptions options;
    // Null stands for no options at all and is a success with every field empty.
    if (json.is_null()) {
        return options;
    }
    KELTO_TRY(const auto given, PayloadFields::of(json, "new-item options"));
    KELTO_TRY(options.id, given.optional<std::string>("id"));
    KELTO_TRY(options.text, given.optional<std::string>("text"));
    KELTO_TRY(options.enabled, given.optional<bool>("enabled"));
    KELTO_TRY(options.checked, given.optional<bool>("checked"));
    // The kind to be made is not known here, so each field is checked even if make_new will ignore
    // it: a malformed shortcut is a fault for a submenu too.
    KELTO_TRY(options.accelerator, given.optional_as("accelerator", read_accelerator));
    KELTO_TRY(options.item, given.optional_as("item", read_native_item));
    KELTO_TRY(options.icon, given.optional_as("icon", read_icon));
    KELTO_TRY(auto items, given.optional_as("items", read_item_payloads));
    // A missing "items" leaves the list empty, so later code need not tell the two apart.
    if (items) {
        options.items = *std::move(items);
    }
    return options;
}

}  // namespace kelto::host::commands
