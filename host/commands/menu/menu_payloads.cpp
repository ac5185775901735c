#include "host/commands/menu/menu_payloads.hpp"

#include <boost/json/object.hpp>

#include "host/channels/channel_argument.hpp"
#include "host/menu/native_icon.hpp"
#include "host/plugins/command_arguments.hpp"

namespace kelto::host::commands {
namespace {

using boost::json::object;
using boost::json::value;

constexpr std::string_view kFoundPath = "expected RGBA image data, found a file path";
constexpr std::string_view kFoundBytes = "expected RGBA image data, found raw bytes";
constexpr std::string_view kNoIconVariant = "data did not match any variant of untagged enum Icon";
constexpr std::string_view kNoItemVariant =
    "data did not match any variant of untagged enum ItemPayload";

std::string missing_field(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

// The value under `key`; missing and null are both absent.
const value* field(const object& fields, std::string_view key) {
    const value* found = fields.if_contains(key);
    return found != nullptr && !found->is_null() ? found : nullptr;
}

// Reads an optional field into `out` with `read`; false with `error` set on a fault.
template <class T, class Read>
bool optional_field(const object& fields, std::string_view key, std::optional<T>& out,
                    std::string& error, Read read) {
    const value* found = field(fields, key);
    if (found == nullptr) {
        return true;
    }
    auto converted = read(*found);
    if (!converted) {
        error = std::move(converted).error();
        return false;
    }
    out = *std::move(converted);
    return true;
}

template <class T>
bool optional_field(const object& fields, std::string_view key, std::optional<T>& out,
                    std::string& error) {
    return optional_field(fields, key, out, error, ArgumentType<T>::read);
}

template <class T>
bool required_field(const object& fields, std::string_view key, T& out, std::string& error) {
    std::optional<T> read;
    if (!optional_field(fields, key, read, error)) {
        return false;
    }
    if (!read) {
        error = missing_field(key);
        return false;
    }
    out = *std::move(read);
    return true;
}

std::expected<const object*, std::string> as_object(const value& json, std::string_view what) {
    const auto* fields = json.if_object();
    if (fields == nullptr) {
        return std::unexpected(invalid_type(json, what));
    }
    return fields;
}

std::expected<AboutArgument, std::string> read_about(const value& json) {
    auto fields = as_object(json, "About metadata");
    if (!fields) {
        return std::unexpected(std::move(fields).error());
    }
    const object& about = **fields;
    AboutArgument read;
    auto& info = read.info;
    std::optional<std::vector<std::string>> authors;
    std::string error;
    const bool ok = optional_field(about, "name", info.name, error) &&
                    optional_field(about, "version", info.version, error) &&
                    optional_field(about, "shortVersion", info.short_version, error) &&
                    optional_field(about, "authors", authors, error) &&
                    optional_field(about, "comments", info.comments, error) &&
                    optional_field(about, "copyright", info.copyright, error) &&
                    optional_field(about, "license", info.license, error) &&
                    optional_field(about, "website", info.website, error) &&
                    optional_field(about, "websiteLabel", info.website_label, error) &&
                    optional_field(about, "credits", info.credits, error) &&
                    optional_field(about, "icon", read.icon, error, read_image);
    if (!ok) {
        return std::unexpected(std::move(error));
    }
    info.authors = authors.value_or(std::vector<std::string>{});
    return read;
}

// "enabled" defaults to true.
bool enabled_field(const object& fields, bool& out, std::string& error) {
    std::optional<bool> enabled;
    if (!optional_field(fields, "enabled", enabled, error)) {
        return false;
    }
    out = enabled.value_or(true);
    return true;
}

bool read_item_fields(const object& fields, ItemFields& out, std::string& error) {
    return optional_field(fields, "handler", out.handler, error,
                          channels::parse_channel_argument) &&
           optional_field(fields, "id", out.id, error) &&
           required_field(fields, "text", out.text, error) &&
           enabled_field(fields, out.enabled, error) &&
           optional_field(fields, "accelerator", out.accelerator, error, read_accelerator);
}

template <class Payload>
std::expected<ItemPayload, std::string> payload_or_error(bool ok, Payload payload,
                                                         std::string& error) {
    if (!ok) {
        return std::unexpected(std::move(error));
    }
    return ItemPayload{std::move(payload)};
}

}  // namespace

std::expected<ImageArgument, std::string> read_image(const value& json) {
    if (json.is_string()) {
        return std::unexpected(std::string(kFoundPath));
    }
    if (json.is_array()) {
        return std::unexpected(std::string(kFoundBytes));
    }
    if (json.is_number()) {
        auto rid = ArgumentType<std::uint32_t>::read(json);
        if (!rid) {
            return std::unexpected(std::move(rid).error());
        }
        return ImageResourceId{*rid};
    }
    auto fields = as_object(json, "RGBA image data");
    if (!fields) {
        return std::unexpected(std::move(fields).error());
    }
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string error;
    if (!required_field(**fields, "rgba", rgba, error) ||
        !required_field(**fields, "width", width, error) ||
        !required_field(**fields, "height", height, error)) {
        return std::unexpected(std::move(error));
    }
    auto image = runtime::RgbaImage::make(width, height, std::move(rgba));
    if (!image) {
        return std::unexpected(std::move(image).error());
    }
    return *std::move(image);
}

std::expected<IconArgument, std::string> read_icon(const value& json) {
    if (const auto* name = json.if_string()) {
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
    return std::unexpected(std::string(kNoIconVariant));
}

std::expected<menu::ItemKind, std::string> read_item_kind(const value& json) {
    const auto* name = json.if_string();
    if (name == nullptr) {
        return std::unexpected(invalid_type(json, "an item kind"));
    }
    if (auto kind = menu::item_kind_from_name(*name)) {
        return *kind;
    }
    return std::unexpected("unknown variant `" + std::string(*name) +
                           "`, expected one of `Menu`, `MenuItem`, `Predefined`, `Submenu`, "
                           "`Check`, `Icon`");
}

std::expected<ItemReference, std::string> read_item_reference(const value& json) {
    const auto* pair = json.if_array();
    if (pair == nullptr || pair->size() != 2) {
        return std::unexpected(pair == nullptr ? invalid_type(json, "[resource id, item kind]")
                                               : "invalid length " + std::to_string(pair->size()) +
                                                     ", expected [resource id, item kind]");
    }
    auto rid = ArgumentType<std::uint32_t>::read((*pair)[0]);
    if (!rid) {
        return std::unexpected(std::move(rid).error());
    }
    auto kind = read_item_kind((*pair)[1]);
    if (!kind) {
        return std::unexpected(std::move(kind).error());
    }
    return ItemReference{*rid, *kind};
}

std::expected<NativeItemArgument, std::string> read_native_item(const value& json) {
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
    if (!metadata.is_null()) {
        auto about = read_about(metadata);
        if (!about) {
            return std::unexpected(std::move(about).error());
        }
        read.about = *std::move(about);
    }
    return read;
}

std::expected<menu::Accelerator, std::string> read_accelerator(const value& json) {
    const auto* text = json.if_string();
    if (text == nullptr) {
        return std::unexpected(invalid_type(json, "an accelerator text"));
    }
    return menu::parse_accelerator(*text);
}

std::expected<ItemPayload, std::string> read_item_payload(const value& json) {
    if (json.is_array()) {
        auto reference = read_item_reference(json);
        if (!reference) {
            return std::unexpected(std::move(reference).error());
        }
        return ItemPayload{*reference};
    }
    const auto* fields = json.if_object();
    if (fields == nullptr) {
        return std::unexpected(std::string(kNoItemVariant));
    }
    // The first shape whose distinguishing field is present decides; its other fields must
    // then be right, so a mistyped field is reported instead of making an item of another kind.
    std::string error;
    if (field(*fields, "item") != nullptr) {
        NativePayload native;
        std::optional<NativeItemArgument> item;
        const bool ok = optional_field(*fields, "item", item, error, read_native_item) &&
                        optional_field(*fields, "text", native.text, error);
        if (item) {
            native.item = *std::move(item);
        }
        return payload_or_error(ok, std::move(native), error);
    }
    if (field(*fields, "checked") != nullptr) {
        CheckPayload check;
        const bool ok = read_item_fields(*fields, check.fields, error) &&
                        required_field(*fields, "checked", check.checked, error);
        return payload_or_error(ok, std::move(check), error);
    }
    if (field(*fields, "items") != nullptr) {
        SubmenuPayload submenu;
        std::optional<std::vector<ItemPayload>> items;
        const bool ok = optional_field(*fields, "id", submenu.id, error) &&
                        required_field(*fields, "text", submenu.text, error) &&
                        enabled_field(*fields, submenu.enabled, error) &&
                        optional_field(*fields, "items", items, error, read_item_payloads) &&
                        optional_field(*fields, "icon", submenu.icon, error, read_icon);
        if (items) {
            submenu.items = *std::move(items);
        }
        return payload_or_error(ok, std::move(submenu), error);
    }
    if (field(*fields, "icon") != nullptr) {
        IconPayload icon;
        std::optional<IconArgument> image;
        const bool ok = read_item_fields(*fields, icon.fields, error) &&
                        optional_field(*fields, "icon", image, error, read_icon);
        if (image) {
            icon.icon = *std::move(image);
        }
        return payload_or_error(ok, std::move(icon), error);
    }
    if (field(*fields, "text") != nullptr) {
        NormalPayload normal;
        const bool ok = read_item_fields(*fields, normal.fields, error);
        return payload_or_error(ok, std::move(normal), error);
    }
    return std::unexpected(std::string(kNoItemVariant));
}

std::expected<std::vector<ItemPayload>, std::string> read_item_payloads(const value& json) {
    const auto* array = json.if_array();
    if (array == nullptr) {
        return std::unexpected(invalid_type(json, "a sequence of menu items"));
    }
    std::vector<ItemPayload> items;
    items.reserve(array->size());
    for (const auto& element : *array) {
        auto item = read_item_payload(element);
        if (!item) {
            return std::unexpected(std::move(item).error());
        }
        items.push_back(*std::move(item));
    }
    return items;
}

std::expected<NewItemOptions, std::string> read_new_item_options(const value& json) {
    NewItemOptions options;
    if (json.is_null()) {
        return options;
    }
    auto fields = as_object(json, "new-item options");
    if (!fields) {
        return std::unexpected(std::move(fields).error());
    }
    const object& given = **fields;
    std::optional<std::vector<ItemPayload>> items;
    std::string error;
    const bool ok =
        optional_field(given, "id", options.id, error) &&
        optional_field(given, "text", options.text, error) &&
        optional_field(given, "enabled", options.enabled, error) &&
        optional_field(given, "checked", options.checked, error) &&
        optional_field(given, "accelerator", options.accelerator, error, read_accelerator) &&
        optional_field(given, "item", options.item, error, read_native_item) &&
        optional_field(given, "icon", options.icon, error, read_icon) &&
        optional_field(given, "items", items, error, read_item_payloads);
    if (!ok) {
        return std::unexpected(std::move(error));
    }
    if (items) {
        options.items = *std::move(items);
    }
    return options;
}

}  // namespace kelto::host::commands
