#pragma once
// Makes menu items from read payloads: looks up the resources they name in the calling web
// view's table and registers the click channels of the items made with a handler.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "host/commands/menu/menu_payloads.hpp"
#include "host/core/resource_table.hpp"
#include "host/menu/menu_item.hpp"
#include "platform/shared_pixels.hpp"

namespace kelto::host::commands {

inline constexpr std::string_view kUnexpectedKindMessage = "unexpected menu item kind";

// "menu error: " and the model's refusal.
std::string menu_error(std::string_view text);

struct MenuItemMaker {
    const ResourceTable& resources;
    // Ends the labels of Hide, Quit and About.
    std::string app_name{};
    // Called for every item made with a "handler" channel.
    std::function<void(const menu::MenuItem::Ptr& item, std::uint32_t callback_id)> on_handler{};

    // The item under `rid` when it is of `kind`; the resource-id text or the kind text otherwise.
    std::expected<menu::MenuItem::Ptr, std::string> find(std::uint32_t rid,
                                                         menu::ItemKind kind) const;
    std::expected<menu::Icon, std::string> icon(const IconArgument& icon) const;
    std::expected<platform::SharedPixels, std::string> image(const ImageArgument& image) const;
    std::expected<std::optional<menu::AboutMetadata>, std::string> about_metadata(
        const NativeItemArgument& item) const;
    std::expected<menu::MenuItem::Ptr, std::string> make(const ItemPayload& payload) const;
    std::expected<menu::MenuItem::Ptr, std::string> make_submenu(
        const SubmenuPayload& payload) const;
    // Makes `payloads` and appends them to `container`.
    std::expected<void, std::string> fill(menu::MenuItem& container,
                                          const std::vector<ItemPayload>& payloads) const;
    // Registers the click channel of an item made with a handler.
    menu::MenuItem::Ptr registered(menu::MenuItem::Ptr item,
                                   const std::optional<std::uint32_t>& handler) const;
    // Makes every payload first, so that a failure leaves the container unchanged.
    std::expected<std::vector<menu::MenuItem::Ptr>, std::string> make_all(
        const std::vector<ItemPayload>& payloads) const;
    // A new item of `kind` from the options of "new".
    std::expected<menu::MenuItem::Ptr, std::string> make_new(
        menu::ItemKind kind, const NewItemOptions& options,
        std::optional<std::uint32_t> handler) const;
};

}  // namespace kelto::host::commands
