#include "host/commands/menu/menu_item_maker.hpp"

#include <type_traits>
#include <variant>

#include "host/commands/image_resource.hpp"
#include "platform/shared_pixels.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using menu::ItemKind;
using menu::ItemOptions;
using menu::MenuItem;

// Copies what normal, check and icon items share. The check mark and the icon are set afterwards
// by make, and the handler id is left out because it goes to registered, not to the factory.
ItemOptions options_of(const ItemFields& fields) {
    return ItemOptions{.id = fields.id,
                       .text = fields.text,
                       .enabled = fields.enabled,
                       .accelerator = fields.accelerator};
}

// The item kinds made from one options record by "new".
MenuItem::Ptr make_plain(ItemKind kind, ItemOptions options) {
    switch (kind) {
        case ItemKind::submenu:
            // Submenus take no shortcut, just as set_accelerator refuses their kind. One given to
            // "new" is dropped without an error.
            options.accelerator.reset();
            return MenuItem::make_submenu(std::move(options));
        case ItemKind::check:
            return MenuItem::make_check(std::move(options));
        case ItemKind::icon:
            return MenuItem::make_icon(std::move(options));
        // Only normal items get here, since make_new deals with menus and native items before it
        // calls this function.
        default:
            return MenuItem::make_normal(std::move(options));
    }
}

}  // namespace

std::string menu_error(std::string_view text) {
    return "menu error: " + std::string(text);
}

std::expected<MenuItem::Ptr, std::string> MenuItemMaker::find(std::uint32_t rid,
                                                              ItemKind kind) const {
    auto item = resources.get<MenuItem>(rid);
    if (!item) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    // The page names the kind along with the id, and the two must agree. With a check item under
    // id 7, the pair [7, "Check"] finds it, while [7, "Icon"] gets the kind message.
    if (item->kind() != kind) {
        return std::unexpected(std::string(kUnexpectedKindMessage));
    }
    return item;
}

std::expected<platform::SharedPixels, std::string> MenuItemMaker::image(
    const ImageArgument& image) const {
    if (const auto* pixels = std::get_if<runtime::RgbaImage>(&image)) {
        // Inline pixels belong to the const argument, so they are copied into a shared object of
        // their own that can outlive the payload.
        return std::make_shared<const runtime::RgbaImage>(*pixels);
    }
    const auto rid = std::get<ImageResourceId>(image).rid;
    auto held = resources.get<ImageResource>(rid);
    if (!held) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    // The resource's own pixels: an image behind many items is held once.
    return held;
}

std::expected<menu::Icon, std::string> MenuItemMaker::icon(const IconArgument& icon) const {
    // A named system icon needs no table, so this path cannot fail. The other alternative goes
    // through image, where an unknown resource id is an error.
    if (const auto* native = std::get_if<menu::NativeIcon>(&icon)) {
        return *native;
    }
    KELTO_TRY(auto pixels, image(std::get<ImageArgument>(icon)));
    return pixels;
}

// An empty result is a success: it stands for a native item that came without metadata. When there
// is metadata, an icon that cannot be resolved fails the whole item instead of being left out.
std::expected<std::optional<menu::AboutMetadata>, std::string> MenuItemMaker::about_metadata(
    const NativeItemArgument& item) const {
    if (!item.about) {
        return std::nullopt;
    }
    menu::AboutMetadata about = item.about->info;
    if (item.about->icon) {
        KELTO_TRY(about.icon, image(*item.about->icon));
    }
    return about;
}

// Hands the item back so that a factory call can be wrapped in a return statement. Nothing is
// registered when the item has no handler or when the maker was built without on_handler, as the
// lookups by id do.
MenuItem::Ptr MenuItemMaker::registered(MenuItem::Ptr item,
                                        const std::optional<std::uint32_t>& handler) const {
    if (handler && on_handler) {
        on_handler(item, *handler);
    }
    return item;
}

// An ItemReference gives the existing item itself, not a copy, and registers nothing for it. The
// last branch serves NormalPayload, so an alternative added to ItemPayload needs its own branch
// before it. Native items and submenus carry no handler in their payloads, which is why those
// branches skip registered.
std::expected<MenuItem::Ptr, std::string> MenuItemMaker::make(const ItemPayload& payload) const {
    return std::visit(
        [&](const auto& shape) -> std::expected<MenuItem::Ptr, std::string> {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, ItemReference>) {
                return find(shape.rid, shape.kind);
            } else if constexpr (std::is_same_v<Shape, NativePayload>) {
                KELTO_TRY(auto about, about_metadata(shape.item));
                return MenuItem::make_native(shape.item.item, app_name, shape.text,
                                             std::move(about));
            } else if constexpr (std::is_same_v<Shape, CheckPayload>) {
                auto options = options_of(shape.fields);
                // options_of leaves the check mark at its default, so it has to be set before the
                // options are moved into the factory.
                options.checked = shape.checked;
                return registered(MenuItem::make_check(std::move(options)), shape.fields.handler);
            } else if constexpr (std::is_same_v<Shape, SubmenuPayload>) {
                return make_submenu(shape);
            } else if constexpr (std::is_same_v<Shape, IconPayload>) {
                auto options = options_of(shape.fields);
                KELTO_TRY(options.icon, icon(shape.icon));
                return registered(MenuItem::make_icon(std::move(options)), shape.fields.handler);
            } else {
                return registered(MenuItem::make_normal(options_of(shape.fields)),
                                  shape.fields.handler);
            }
        },
        payload.value);
}

// Nested submenus come back here through make_all and make, one round for each level of the
// payload. The icon is resolved first, so a bad one ends the call before any child is made.
std::expected<MenuItem::Ptr, std::string> MenuItemMaker::make_submenu(
    const SubmenuPayload& payload) const {
    ItemOptions options{.id = payload.id, .text = payload.text, .enabled = payload.enabled};
    if (payload.icon) {
        KELTO_TRY(options.icon, icon(*payload.icon));
    }
    // Its items are made first, and so take their generated ids first.
    KELTO_TRY(auto items, make_all(payload.items));
    auto submenu = MenuItem::make_submenu(std::move(options));
    // Children go in one by one in payload order. A refusal ends the call, and the partly filled
    // submenu is not returned.
    for (auto& item : items) {
        if (auto added = submenu->append(std::move(item)); !added) {
            return std::unexpected(menu_error(added.error()));
        }
    }
    return submenu;
}

// Keeps the order of the payloads and stops at the first failure: if the second of three cannot be
// made, the third is not tried and no list is returned. An empty input gives an empty list.
std::expected<std::vector<MenuItem::Ptr>, std::string> MenuItemMaker::make_all(
    const std::vector<ItemPayload>& payloads) const {
    std::vector<MenuItem::Ptr> items;
    items.reserve(payloads.size());
    for (const auto& payload : payloads) {
        KELTO_TRY(auto item, make(payload));
        items.push_back(std::move(item));
    }
    return items;
}

// A payload that cannot be made ends the call before the container is touched. A refusal by append
// ends it midway, with the earlier items already in the container.
std::expected<void, std::string> MenuItemMaker::fill(
    MenuItem& container, const std::vector<ItemPayload>& payloads) const {
    KELTO_TRY(auto items, make_all(payloads));
    for (auto& item : items) {
        if (auto added = container.append(std::move(item)); !added) {
            return std::unexpected(menu_error(added.error()));
        }
    }
    return {};
}

std::expected<MenuItem::Ptr, std::string> MenuItemMaker::make_new(
    ItemKind kind, const NewItemOptions& options, std::optional<std::uint32_t> handler) const {
    // Used by the kinds that go to make_plain. Missing options become an empty text, enabled and
    // unchecked; menus and native items read the original options instead.
    ItemOptions made{.id = options.id,
                     .text = options.text.value_or(""),
                     .enabled = options.enabled.value_or(true),
                     .checked = options.checked.value_or(false),
                     .accelerator = options.accelerator};
    // The icon is looked up just for the two kinds that take one. For a normal item even an
    // unknown image id passes without an error, because it is never resolved.
    if (options.icon && (kind == ItemKind::icon || kind == ItemKind::submenu)) {
        KELTO_TRY(made.icon, icon(*options.icon));
    }
    MenuItem::Ptr item;
    if (kind == ItemKind::menu) {
        item = MenuItem::make_menu(options.id);
    } else if (kind == ItemKind::native) {
        if (!options.item) {
            return std::unexpected(menu_error("a native item needs its \"item\""));
        }
        KELTO_TRY(auto about, about_metadata(*options.item));
        // The text is passed as an optional, so a missing text stays distinct from an empty one.
        item = MenuItem::make_native(options.item->item, app_name, options.text, std::move(about));
    } else {
        item = make_plain(kind, std::move(made));
    }
    // The container exists before its children here, so it takes a generated id before they do;
    // make_submenu works the other way round.
    if (item->is_container()) {
        if (auto filled = fill(*item, options.items); !filled) {
            return std::unexpected(std::move(filled).error());
        }
    }
    // A handler given for a menu or a native item is ignored. A submenu made by "new" does
    // register one, unlike a submenu nested in a payload. The returned pointer is not needed, as
    // item already holds it.
    if (kind != ItemKind::menu && kind != ItemKind::native) {
        registered(item, handler);
    }
    return item;
}

}  // namespace kelto::host::commands
