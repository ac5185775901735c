#include "host/commands/menu/menu_item_maker.hpp"

#include "host/commands/image_resource.hpp"

namespace kelto::host::commands {
namespace {

using menu::ItemKind;
using menu::ItemOptions;
using menu::MenuItem;

ItemOptions options_of(const ItemFields& fields) {
    return ItemOptions{.id = fields.id,
                       .text = fields.text,
                       .enabled = fields.enabled,
                       .accelerator = fields.accelerator};
}

// "menu error: " and the model's refusal.
std::string menu_error(std::string_view text) {
    return "menu error: " + std::string(text);
}

}  // namespace

std::expected<MenuItem::Ptr, std::string> MenuItemMaker::find(std::uint32_t rid,
                                                              ItemKind kind) const {
    auto item = resources.get<MenuItem>(rid);
    if (!item) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    if (item->kind() != kind) {
        return std::unexpected(std::string(kUnexpectedKindMessage));
    }
    return item;
}

std::expected<runtime::RgbaImage, std::string> MenuItemMaker::image(
    const ImageArgument& image) const {
    if (const auto* pixels = std::get_if<runtime::RgbaImage>(&image)) {
        return *pixels;
    }
    const auto rid = std::get<ImageResourceId>(image).rid;
    auto held = resources.get<ImageResource>(rid);
    if (!held) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    return *held;
}

std::expected<menu::Icon, std::string> MenuItemMaker::icon(const IconArgument& icon) const {
    if (const auto* native = std::get_if<menu::NativeIcon>(&icon)) {
        return *native;
    }
    auto pixels = image(std::get<ImageArgument>(icon));
    if (!pixels) {
        return std::unexpected(std::move(pixels).error());
    }
    return *std::move(pixels);
}

std::expected<std::optional<menu::AboutMetadata>, std::string> MenuItemMaker::about_metadata(
    const NativeItemArgument& item) const {
    if (!item.about) {
        return std::nullopt;
    }
    menu::AboutMetadata about = item.about->info;
    if (item.about->icon) {
        auto pixels = image(*item.about->icon);
        if (!pixels) {
            return std::unexpected(std::move(pixels).error());
        }
        about.icon = *std::move(pixels);
    }
    return about;
}

std::expected<MenuItem::Ptr, std::string> MenuItemMaker::make(const ItemPayload& payload) const {
    auto registered = [this](MenuItem::Ptr item, const std::optional<std::uint32_t>& handler) {
        if (handler && on_handler) {
            on_handler(item, *handler);
        }
        return item;
    };
    return std::visit(
        [&](const auto& shape) -> std::expected<MenuItem::Ptr, std::string> {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, ItemReference>) {
                return find(shape.rid, shape.kind);
            } else if constexpr (std::is_same_v<Shape, NativePayload>) {
                auto about = about_metadata(shape.item);
                if (!about) {
                    return std::unexpected(std::move(about).error());
                }
                return MenuItem::make_native(shape.item.item, app_name, shape.text,
                                             *std::move(about));
            } else if constexpr (std::is_same_v<Shape, CheckPayload>) {
                auto options = options_of(shape.fields);
                options.checked = shape.checked;
                return registered(MenuItem::make_check(std::move(options)), shape.fields.handler);
            } else if constexpr (std::is_same_v<Shape, SubmenuPayload>) {
                ItemOptions options{.id = shape.id, .text = shape.text, .enabled = shape.enabled};
                if (shape.icon) {
                    auto shown = icon(*shape.icon);
                    if (!shown) {
                        return std::unexpected(std::move(shown).error());
                    }
                    options.icon = *std::move(shown);
                }
                auto items = make_all(shape.items);
                if (!items) {
                    return std::unexpected(std::move(items).error());
                }
                auto submenu = MenuItem::make_submenu(std::move(options));
                for (auto& item : *items) {
                    if (auto added = submenu->append(std::move(item)); !added) {
                        return std::unexpected(menu_error(added.error()));
                    }
                }
                return submenu;
            } else if constexpr (std::is_same_v<Shape, IconPayload>) {
                auto shown = icon(shape.icon);
                if (!shown) {
                    return std::unexpected(std::move(shown).error());
                }
                auto options = options_of(shape.fields);
                options.icon = *std::move(shown);
                return registered(MenuItem::make_icon(std::move(options)), shape.fields.handler);
            } else {
                return registered(MenuItem::make_normal(options_of(shape.fields)),
                                  shape.fields.handler);
            }
        },
        payload.value);
}

std::expected<std::vector<MenuItem::Ptr>, std::string> MenuItemMaker::make_all(
    const std::vector<ItemPayload>& payloads) const {
    std::vector<MenuItem::Ptr> items;
    items.reserve(payloads.size());
    for (const auto& payload : payloads) {
        auto item = make(payload);
        if (!item) {
            return std::unexpected(std::move(item).error());
        }
        items.push_back(*std::move(item));
    }
    return items;
}

std::expected<MenuItem::Ptr, std::string> MenuItemMaker::make_new(
    ItemKind kind, const NewItemOptions& options, std::optional<std::uint32_t> handler) const {
    ItemOptions made{.id = options.id,
                     .text = options.text.value_or(""),
                     .enabled = options.enabled.value_or(true),
                     .checked = options.checked.value_or(false),
                     .accelerator = options.accelerator};
    if (options.icon && (kind == ItemKind::icon || kind == ItemKind::submenu)) {
        auto shown = icon(*options.icon);
        if (!shown) {
            return std::unexpected(std::move(shown).error());
        }
        made.icon = *std::move(shown);
    }
    MenuItem::Ptr item;
    switch (kind) {
        case ItemKind::menu:
            item = MenuItem::make_menu(options.id);
            break;
        case ItemKind::submenu:
            made.accelerator.reset();
            item = MenuItem::make_submenu(std::move(made));
            break;
        case ItemKind::normal:
            item = MenuItem::make_normal(std::move(made));
            break;
        case ItemKind::check:
            item = MenuItem::make_check(std::move(made));
            break;
        case ItemKind::icon:
            item = MenuItem::make_icon(std::move(made));
            break;
        case ItemKind::native: {
            if (!options.item) {
                return std::unexpected(menu_error("a native item needs its \"item\""));
            }
            auto about = about_metadata(*options.item);
            if (!about) {
                return std::unexpected(std::move(about).error());
            }
            item = MenuItem::make_native(options.item->item, app_name, options.text,
                                         *std::move(about));
            break;
        }
    }
    if (item->is_container()) {
        auto items = make_all(options.items);
        if (!items) {
            return std::unexpected(std::move(items).error());
        }
        for (auto& child : *items) {
            if (auto added = item->append(std::move(child)); !added) {
                return std::unexpected(menu_error(added.error()));
            }
        }
    }
    if (handler && on_handler && kind != ItemKind::menu && kind != ItemKind::native) {
        on_handler(item, *handler);
    }
    return item;
}

}  // namespace kelto::host::commands
