#include "host/commands/menu/menu_targets.hpp"

#include <algorithm>

#include "host/commands/menu/menu_item_maker.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using menu::MenuItem;

bool one_of(menu::ItemKind kind, MenuKinds kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

std::string resource_id_failure(const std::error_code& error) {
    return "failed to draw a resource id: " + error.message();
}

}  // namespace

Read<MenuItem::Ptr> item_by_rid_and_kind(const CommandArguments& args, const ResourceTable& table,
                                         MenuKinds kinds) {
    KELTO_TRY(const auto rid, args.required<std::uint32_t>("rid"));
    KELTO_TRY(const auto kind, args.required_as("kind", read_item_kind));
    auto item = MenuItemMaker{.resources = table}.find(rid, kind);
    // Testing the given kind is enough, since find has already matched it with the item's own.
    // When find fails, its error is returned unchanged.
    if (item && !one_of(kind, kinds)) {
        return std::unexpected(std::string(kUnexpectedKindMessage));
    }
    return item;
}

Read<MenuItem::Ptr> item_by_rid(const CommandArguments& args, const ResourceTable& table,
                                MenuKinds kinds) {
    KELTO_TRY(const auto rid, args.required<std::uint32_t>("rid"));
    auto item = table.get<MenuItem>(rid);
    // A wrong kind gets the same message as an unknown id, as the page named no kind that could be
    // called unexpected.
    if (!item || !one_of(item->kind(), kinds)) {
        return std::unexpected(invalid_resource_id_message(rid));
    }
    return item;
}

// Calls add, where the functions below use find_or_add to reuse the id of an item already in the
// table. The answer is [resource id, item id].
CommandAnswer added(ResourceTable& table, const MenuItem::Ptr& item) {
    auto rid = table.add(item);
    if (!rid) {
        return std::unexpected(resource_id_failure(rid.error()));
    }
    return json_answer(boost::json::array{*rid, boost::json::string(item->id())});
}

// Gives [resource id, item id, kind name], so the page learns what sort of item it received.
Read<boost::json::value> reference(ResourceTable& table, const MenuItem::Ptr& item) {
    auto rid = table.find_or_add(item);
    if (!rid) {
        return std::unexpected(resource_id_failure(rid.error()));
    }
    return boost::json::array{*rid, boost::json::string(item->id()),
                              boost::json::string(menu::item_kind_name(item->kind()))};
}

CommandAnswer reference_answer(ResourceTable& table, const MenuItem::Ptr& item) {
    // No item is a valid answer, sent as null and not as an error.
    if (!item) {
        return json_answer(nullptr);
    }
    KELTO_TRY(const auto answer, reference(table, item));
    return json_answer(answer);
}

CommandAnswer previous_menu(ResourceTable& table, const MenuItem::Ptr& menu,
                            std::string_view caller_webview) {
    if (!menu || (menu->maker() == caller_webview && !table.find(menu))) {
        return json_answer(nullptr);
    }
    auto rid = table.find_or_add(menu);
    if (!rid) {
        return std::unexpected(resource_id_failure(rid.error()));
    }
    return json_answer(boost::json::array{*rid, boost::json::string(menu->id())});
}

}  // namespace kelto::host::commands
