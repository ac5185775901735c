// The commands on one item's state: its label, whether it is enabled, its shortcut, its check
// mark and its icon.
#include "host/commands/menu/menu_item_maker.hpp"
#include "host/commands/menu/menu_targets.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using menu::ItemKind;

// Kinds whose text and enabled state can be read and set. A menu is left out, so these commands
// answer it with the kind message.
constexpr MenuKinds kLabelled{ItemKind::submenu, ItemKind::native, ItemKind::normal,
                              ItemKind::check, ItemKind::icon};
// Kinds that accept a shortcut; submenus and native items are refused.
constexpr MenuKinds kWithShortcut{ItemKind::normal, ItemKind::check, ItemKind::icon};

CommandAnswer text(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid_and_kind(args, table, kLabelled));
    return json_answer(boost::json::string(item->text()));
}

// Both the item and the new text must be read before anything changes, so a faulty argument leaves
// the label as it was. The item comes first, and its fault is the one reported when both are
// wrong.
CommandAnswer set_text(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid_and_kind(args, table, kLabelled));
    KELTO_TRY(const auto text, args.required<std::string>("text"));
    item->set_text(text);
    return json_answer(nullptr);
}

CommandAnswer is_enabled(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid_and_kind(args, table, kLabelled));
    return json_answer(item->enabled());
}

CommandAnswer set_enabled(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid_and_kind(args, table, kLabelled));
    KELTO_TRY(const auto enabled, args.required<bool>("enabled"));
    item->set_enabled(enabled);
    return json_answer(nullptr);
}

CommandAnswer set_accelerator(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid_and_kind(args, table, kWithShortcut));
    // A missing "accelerator" is no fault: the empty optional is passed on to the item in place of
    // a shortcut.
    KELTO_TRY(auto accelerator, args.optional_as("accelerator", read_accelerator));
    item->set_accelerator(std::move(accelerator));
    return json_answer(nullptr);
}

CommandAnswer is_checked(const CommandArguments& args, ResourceTable& table) {
    // The check commands take no "kind" argument. An item of another kind is reported as an
    // invalid resource id, not with the kind message.
    KELTO_TRY(const auto item, item_by_rid(args, table, {ItemKind::check}));
    return json_answer(item->checked());
}

CommandAnswer set_checked(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid(args, table, {ItemKind::check}));
    KELTO_TRY(const auto checked, args.required<bool>("checked"));
    item->set_checked(checked);
    return json_answer(nullptr);
}

CommandAnswer set_icon(const CommandArguments& args, ResourceTable& table) {
    KELTO_TRY(const auto item, item_by_rid(args, table, {ItemKind::icon, ItemKind::submenu}));
    KELTO_TRY(const auto given, args.optional_as("icon", read_icon));
    // Stays empty when no icon is given, and set_icon is still called with it.
    std::optional<menu::Icon> icon;
    if (given) {
        // A temporary maker with just the table is enough, since resolving an icon uses neither
        // app_name nor on_handler.
        KELTO_TRY(icon, MenuItemMaker{.resources = table}.icon(*given));
    }
    item->set_icon(std::move(icon));
    return json_answer(nullptr);
}

}  // namespace

// The functions above are local to this file and are reached through this list alone, so a new
// command has to be added here too.
std::vector<std::pair<std::string, ItemStateCommand>> item_state_commands() {
    return {
        {"text", text},
        {"set_text", set_text},
        {"is_enabled", is_enabled},
        {"set_enabled", set_enabled},
        {"set_accelerator", set_accelerator},
        {"is_checked", is_checked},
        {"set_checked", set_checked},
        {"set_icon", set_icon},
    };
}

}  // namespace kelto::host::commands
