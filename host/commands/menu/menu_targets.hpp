#pragma once
// What the menu commands share: finding the item a call names in the caller's table, answering
// items as references, and the commands on one item's state.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

#include "host/commands/command_arguments.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/core/resource_table.hpp"
#include "host/menu/menu_item.hpp"

namespace kelto::host::commands {

// Kinds a command works on; any other is "unexpected menu item kind".
using MenuKinds = std::initializer_list<menu::ItemKind>;
inline constexpr MenuKinds kContainers{menu::ItemKind::menu, menu::ItemKind::submenu};

// The item under "rid" of the kind "kind" names, which must be one of `kinds`.
Read<menu::MenuItem::Ptr> item_by_rid_and_kind(const CommandArguments& args,
                                               const ResourceTable& table, MenuKinds kinds);
// The item under "rid" for commands without "kind": another kind is another type.
Read<menu::MenuItem::Ptr> item_by_rid(const CommandArguments& args, const ResourceTable& table,
                                      MenuKinds kinds);

// [resource id, item id] of an item the table now holds.
CommandAnswer added(ResourceTable& table, const menu::MenuItem::Ptr& item);
// [resource id, item id, item kind]; an item the table holds keeps its id.
Read<boost::json::value> reference(ResourceTable& table, const menu::MenuItem::Ptr& item);
// That reference as a command's answer, or null when there is no item.
CommandAnswer reference_answer(ResourceTable& table, const menu::MenuItem::Ptr& item);
// [resource id, item id] of a replaced menu, or null. The caller's page gets back a menu it made
// only while it still holds an id for it: closing that id said it was done with the menu, and a
// new id each time would keep every replaced menu of a page that ignores these answers.
CommandAnswer previous_menu(ResourceTable& table, const menu::MenuItem::Ptr& menu,
                            std::string_view caller_webview);

// The commands on one item's state (text, enabled, accelerator, checked, icon), by name.
using ItemStateCommand = std::function<CommandAnswer(const CommandArguments&, ResourceTable&)>;
std::vector<std::pair<std::string, ItemStateCommand>> item_state_commands();

}  // namespace kelto::host::commands
