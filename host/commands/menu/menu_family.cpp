// The "menu" family: menus and menu items as resources of the calling web view, installed as the
// application's or a window's menu, popped up, and heard through channels. Menus are main-thread
// objects, so every command runs there.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "host/channels/channel_argument.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "host/commands/menu/menu_click_channels.hpp"
#include "host/commands/menu/menu_command_names.hpp"
#include "host/commands/menu/menu_item_maker.hpp"
#include "host/commands/menu/menu_targets.hpp"
#include "host/commands/position_argument.hpp"
#include "host/commands/window_target.hpp"
#include "host/menu/application_menu.hpp"
#include "host/menu/default_menu.hpp"
#include "platform/geometry.hpp"
#include "runtime/try.hpp"

namespace kelto::host::commands {
namespace {

using menu::ItemKind;
using menu::MenuItem;

// Where append, prepend and insert put the items they make.
enum class Placement { end, start, at_position };

// The handlers capture `this`, so the object must stay at one address while they can run. Each
// command finds the caller's resource table first, then works on items named by their ids in that
// table. Items made with a handler are also filed in `clicks_`, which links a later menu event
// back to the page.
class MenuFamily final : public CommandTableFamily {
  public:
    MenuFamily(TaskPoster poster, WindowDirectory& windows, ResourceTables& tables,
               MenuAccess& menu, ChannelOpener& channels)
        : CommandTableFamily(kMenuCommands, RunOn::main_thread, std::move(poster)),
          windows_(windows),
          tables_(tables),
          menu_(menu),
          channels_(channels),
          app_name_(menu.default_menu_facts().app_name) {
        // Runs in the constructor's body, after all members are set, because the handlers entered
        // here reach them through `this`.
        add_commands();
    }

    // The other half of `maker`: that one files an item's channel under the item's id, and this
    // one sends a chosen id to it. Other run events are ignored. It must be called on the main
    // thread, as `clicks_` has no lock.
    void on_run_event(const RunEvent& event) override {
        if (const auto* chosen = std::get_if<run_event::MenuEvent>(&event)) {
            clicks_.clicked(chosen->id);
        }
    }

  private:
    using Handler = CommandAnswer (MenuFamily::*)(const CommandArguments&, const Invocation&,
                                                  ResourceTable&);

    void add_commands();
    // Every command works on the calling web view's table.
    void add_command(std::string name, Handler handler);
    MenuItemMaker maker(const ResourceTable& table, const Invocation& call);
    // The window "window" names, or the caller's.
    Read<std::string> window_label(const CommandArguments& args, const Invocation& call);

    // Making menus and items.
    CommandAnswer make_item(const CommandArguments&, const Invocation&, ResourceTable&);
    // Takes no arguments object because "create_default" is registered without a payload.
    CommandAnswer make_default_menu(const Invocation& call, ResourceTable& table);
    // What a menu holds.
    CommandAnswer append(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer prepend(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer insert(const CommandArguments&, const Invocation&, ResourceTable&);
    // The shared body of append, prepend and insert, which differ only in where the first item
    // goes.
    CommandAnswer put_items(const CommandArguments& args, const Invocation& call,
                            ResourceTable& table, Placement placement);
    CommandAnswer remove(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer remove_at(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer items(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer get(const CommandArguments&, const Invocation&, ResourceTable&);
    // Showing menus.
    CommandAnswer popup(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer set_as_app_menu(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer set_as_window_menu(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer set_as_windows_menu(const CommandArguments&, const Invocation&, ResourceTable&);
    CommandAnswer set_as_help_menu(const CommandArguments&, const Invocation&, ResourceTable&);

    WindowDirectory& windows_;
    ResourceTables& tables_;
    MenuAccess& menu_;
    ChannelOpener& channels_;
    // Read once when the family is made and handed to each maker. The default menu does not use it
    // but asks for fresh facts on each call.
    std::string app_name_;
    MenuClickChannels clicks_;
};

// Enters the commands in three groups: those that need arguments, call and table, then
// "create_default" without a payload, then the item state commands, whose handlers take no call.
// Each name must also stand in `kMenuCommandNames`, or `put` ends the process at start-up.
void MenuFamily::add_commands() {
    // The 13 must match the rows. An extra row does not compile, and a missing one leaves an entry
    // with an empty name, which `put` refuses because the command list has no such name.
    const std::array<std::pair<std::string_view, Handler>, 13> commands{{
        {"new", &MenuFamily::make_item},
        {"append", &MenuFamily::append},
        {"prepend", &MenuFamily::prepend},
        {"insert", &MenuFamily::insert},
        {"remove", &MenuFamily::remove},
        {"remove_at", &MenuFamily::remove_at},
        {"items", &MenuFamily::items},
        {"get", &MenuFamily::get},
        {"popup", &MenuFamily::popup},
        {"set_as_app_menu", &MenuFamily::set_as_app_menu},
        {"set_as_window_menu", &MenuFamily::set_as_window_menu},
        {"set_as_windows_menu_for_nsapp", &MenuFamily::set_as_windows_menu},
        {"set_as_help_menu_for_nsapp", &MenuFamily::set_as_help_menu},
    }};
    for (const auto& [name, handler] : commands) {
        add_command(std::string(name), handler);
    }
    add_without_payload("create_default", [this](const Invocation& call) {
        auto table = tables_.webview_resources(call.webview_label);
        if (!table) {
            return CommandAnswer(std::unexpected(std::string(kWebviewNotFoundMessage)));
        }
        return make_default_menu(call, *table);
    });
    for (auto& [name, handler] : item_state_commands()) {
        // Name and handler are moved out of the list, which this loop uses up. The handler then
        // lives in the lambda for as long as the table keeps the command.
        add(std::move(name), [this, handler = std::move(handler)](const CommandArguments& args,
                                                                  const Invocation& call) {
            auto table = tables_.webview_resources(call.webview_label);
            if (!table) {
                return CommandAnswer(std::unexpected(std::string(kWebviewNotFoundMessage)));
            }
            return handler(args, *table);
        });
    }
}

void MenuFamily::add_command(std::string name, Handler handler) {
    add(std::move(name), [this, handler](const CommandArguments& args, const Invocation& call) {
        // Looked up when the command runs, not when it is registered: the call has waited in the
        // main loop's queue, and its web view may have closed meanwhile. The shared pointer keeps
        // the table alive until the handler returns, so handlers can take it by reference.
        auto table = tables_.webview_resources(call.webview_label);
        if (!table) {
            return CommandAnswer(std::unexpected(std::string(kWebviewNotFoundMessage)));
        }
        return (this->*handler)(args, call, *table);
    });
}

// Builds the maker for one call. Its callback opens a channel to the calling web view for an item
// that has a handler and files it in `clicks_`. The label is captured by value, so the callback
// does not depend on the call staying alive.
MenuItemMaker MenuFamily::maker(const ResourceTable& table, const Invocation& call) {
    return MenuItemMaker{.resources = table,
                         .app_name = app_name_,
                         .on_handler = [this, label = call.webview_label](
                                           const MenuItem::Ptr& item, std::uint32_t callback_id) {
                             clicks_.add(item, channels_.open_channel(label, callback_id));
                         }};
}

Read<std::string> MenuFamily::window_label(const CommandArguments& args, const Invocation& call) {
    KELTO_TRY(const auto label, args.optional<std::string>("window"));
    std::string chosen = label.value_or("");
    // A missing "window" and an empty one mean the same: a call from window "main" with "window"
    // set to "" gets "main".
    if (chosen.empty()) {
        chosen = call.window_label;
    }
    WindowRecord* record = windows_.find_window(chosen);
    // The caller's own window is checked too, since it can close before the queued command runs.
    // Callers may therefore look the returned label up again within the same task and use its
    // native window without another check.
    if (record == nullptr || record->native() == nullptr) {
        return std::unexpected(std::string(kWindowNotFoundMessage));
    }
    return chosen;
}

CommandAnswer MenuFamily::make_item(const CommandArguments& args, const Invocation& call,
                                    ResourceTable& table) {
    KELTO_TRY(const auto kind, args.required_as("kind", read_item_kind));
    KELTO_TRY(const auto options, args.optional_as("options", read_new_item_options));
    KELTO_TRY(const auto handler, args.optional_as("handler", channels::parse_channel_argument));
    // All arguments are read before anything is made, and the table gains its entry only in the
    // last step, so a bad argument leaves the table as it was. Without "options" the item is made
    // from default ones.
    KELTO_TRY(const auto item,
              maker(table, call).make_new(kind, options.value_or(NewItemOptions{}), handler));
    // Only a whole menu is marked with the web view that made it; submenus and single items are
    // not marked here.
    if (kind == ItemKind::menu) {
        item->set_maker(call.webview_label);
    }
    return added(table, item);
}

CommandAnswer MenuFamily::make_default_menu(const Invocation& call, ResourceTable& table) {
    auto made = menu::build_default_menu(menu_.default_menu_facts());
    made->set_maker(call.webview_label);
    return added(table, made);
}

CommandAnswer MenuFamily::append(const CommandArguments& args, const Invocation& call,
                                 ResourceTable& table) {
    return put_items(args, call, table, Placement::end);
}

CommandAnswer MenuFamily::prepend(const CommandArguments& args, const Invocation& call,
                                  ResourceTable& table) {
    return put_items(args, call, table, Placement::start);
}

CommandAnswer MenuFamily::insert(const CommandArguments& args, const Invocation& call,
                                 ResourceTable& table) {
    return put_items(args, call, table, Placement::at_position);
}

CommandAnswer MenuFamily::put_items(const CommandArguments& args, const Invocation& call,
                                    ResourceTable& table, Placement placement) {
    // Every payload is made first, then put in, in order.
    KELTO_TRY(const auto container, item_by_rid_and_kind(args, table, kContainers));
    // Appending starts at the current item count and prepending at 0. With three items in the
    // menu, two appended ones go to positions 3 and 4.
    std::size_t position = placement == Placement::end ? container->items().size() : 0;
    if (placement == Placement::at_position) {
        KELTO_TRY(position, args.required<std::uint32_t>("position"));
    }
    KELTO_TRY(const auto payloads, args.required_as("items", read_item_payloads));
    // Making all items before the first insertion means that a payload that cannot be made ends
    // the call with the menu unchanged.
    KELTO_TRY(auto items, maker(table, call).make_all(payloads));
    for (auto& item : items) {
        // The position moves on with each item, which keeps the payload's order: prepending a and
        // b puts a at 0 and b at 1, not b before a. The first refused insertion ends the call, and
        // items already put in stay.
        if (auto done = container->insert(std::move(item), position++); !done) {
            return std::unexpected(menu_error(done.error()));
        }
    }
    return json_answer(nullptr);
}

CommandAnswer MenuFamily::remove(const CommandArguments& args, const Invocation&,
                                 ResourceTable& table) {
    KELTO_TRY(const auto container, item_by_rid_and_kind(args, table, kContainers));
    KELTO_TRY(const auto reference, args.required_as("item", read_item_reference));
    KELTO_TRY(const auto item,
              MenuItemMaker{.resources = table}.find(reference.rid, reference.kind));
    // Takes the item out of the container only; its entry in the resource table is not touched
    // here, so the page's id for it is not given up by this command.
    if (!container->remove(*item)) {
        return std::unexpected(menu_error("the item is not in this menu"));
    }
    return json_answer(nullptr);
}

CommandAnswer MenuFamily::remove_at(const CommandArguments& args, const Invocation&,
                                    ResourceTable& table) {
    KELTO_TRY(const auto container, item_by_rid_and_kind(args, table, kContainers));
    KELTO_TRY(const auto position, args.required<std::uint32_t>("position"));
    // The result of the removal takes the same way to the page as an item found by `get`, so both
    // commands answer in the same form.
    return reference_answer(table, container->remove_at(position));
}

CommandAnswer MenuFamily::items(const CommandArguments& args, const Invocation&,
                                ResourceTable& table) {
    KELTO_TRY(const auto container, item_by_rid_and_kind(args, table, kContainers));
    boost::json::array references;
    for (const auto& item : container->items()) {
        // One item whose reference cannot be made fails the whole call, so the page gets a full
        // list or an error. An empty menu answers [].
        KELTO_TRY(auto answer, reference(table, item));
        references.push_back(std::move(answer));
    }
    return json_answer(references);
}

CommandAnswer MenuFamily::get(const CommandArguments& args, const Invocation&,
                              ResourceTable& table) {
    KELTO_TRY(const auto container, item_by_rid_and_kind(args, table, kContainers));
    KELTO_TRY(const auto id, args.required<std::string>("id"));
    return reference_answer(table, container->find(id));
}

CommandAnswer MenuFamily::popup(const CommandArguments& args, const Invocation& call,
                                ResourceTable& table) {
    KELTO_TRY(const auto menu, item_by_rid_and_kind(args, table, kContainers));
    KELTO_TRY(const auto label, window_label(args, call));
    KELTO_TRY(const auto position, args.optional_as("at", read_position));
    std::optional<platform::LogicalPosition> at;
    if (position) {
        // `window_label` has just proved in this same task that the window and its native part
        // exist, so neither is checked again. The scale factor is that of the window the menu
        // opens in, which need not be the caller's: at factor 2 a physical (300, 200) is the
        // logical (150, 100).
        at = to_logical(*position, windows_.find_window(label)->native()->scale_factor());
    }
    if (auto shown = menu_.menu().popup(label, *menu, at); !shown) {
        return std::unexpected(menu_error(shown.error()));
    }
    return json_answer(nullptr);
}

CommandAnswer MenuFamily::set_as_app_menu(const CommandArguments& args, const Invocation& call,
                                          ResourceTable& table) {
    KELTO_TRY(const auto menu, item_by_rid(args, table, {ItemKind::menu}));
    // Only a whole menu is accepted, not a submenu. The new menu is in place before the answer
    // about the previous one is built, so a failure in that answer does not put the old menu back.
    return previous_menu(table, menu_.menu().set_menu(menu), call.webview_label);
}

CommandAnswer MenuFamily::set_as_window_menu(const CommandArguments& args, const Invocation& call,
                                             ResourceTable& table) {
    KELTO_TRY(const auto menu, item_by_rid(args, table, {ItemKind::menu}));
    KELTO_TRY(const auto label, window_label(args, call));
    // Unlike the application's menu, a window's can be refused; the call then ends here and no
    // previous menu is reported.
    KELTO_TRY(const auto previous, menu_.menu().set_window_menu(label, menu));
    return previous_menu(table, previous, call.webview_label);
}

// Differs by one letter from `set_as_window_menu` but does another job: it gives the application a
// submenu as its windows menu, reads no "window" argument and reports no previous menu.
CommandAnswer MenuFamily::set_as_windows_menu(const CommandArguments& args, const Invocation&,
                                              ResourceTable& table) {
    KELTO_TRY(const auto submenu, item_by_rid(args, table, {ItemKind::submenu}));
    menu_.menu().set_windows_menu(submenu);
    return json_answer(nullptr);
}

CommandAnswer MenuFamily::set_as_help_menu(const CommandArguments& args, const Invocation&,
                                           ResourceTable& table) {
    // A whole menu is refused here, the reverse of `set_as_app_menu`: the help menu has to be a
    // submenu.
    KELTO_TRY(const auto submenu, item_by_rid(args, table, {ItemKind::submenu}));
    menu_.menu().set_help_menu(submenu);
    return json_answer(nullptr);
}

}  // namespace

// Call this on the main thread: the constructor already reads the default menu's facts through
// `menu`, which belongs to that thread.
std::unique_ptr<CommandFamily> make_menu_family(TaskPoster poster, WindowDirectory& windows,
                                                ResourceTables& tables, MenuAccess& menu,
                                                ChannelOpener& channels) {
    return std::make_unique<MenuFamily>(std::move(poster), windows, tables, menu, channels);
}

}  // namespace kelto::host::commands
