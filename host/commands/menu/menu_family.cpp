// The "menu" family: menus and menu items as resources of the calling web view, installed as the
// application's or a window's menu, popped up, and heard through channels. Menus are main-thread
// objects, so every command runs there.
#include <algorithm>
#include <cstdint>

#include "host/app/application.hpp"
#include "host/channels/channel_argument.hpp"
#include "host/commands/command_table_family.hpp"
#include "host/commands/families.hpp"
#include "host/commands/menu/menu_click_channels.hpp"
#include "host/commands/menu/menu_item_maker.hpp"
#include "host/commands/position_argument.hpp"
#include "host/commands/window_target.hpp"
#include "host/menu/default_menu.hpp"

namespace kelto::host::commands {
namespace {

using menu::ItemKind;
using menu::MenuItem;

template <class T>
using Result = std::expected<T, std::string>;

// Kinds a command works on; any other is "unexpected menu item kind".
using Kinds = std::initializer_list<ItemKind>;
constexpr Kinds kContainers{ItemKind::menu, ItemKind::submenu};
constexpr Kinds kLabelled{ItemKind::submenu, ItemKind::native, ItemKind::normal, ItemKind::check,
                          ItemKind::icon};
constexpr Kinds kWithShortcut{ItemKind::normal, ItemKind::check, ItemKind::icon};

bool one_of(ItemKind kind, Kinds kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

std::string menu_error(std::string_view text) {
    return "menu error: " + std::string(text);
}

class MenuFamily final : public CommandTableFamily {
  public:
    explicit MenuFamily(Application& app)
        : CommandTableFamily("menu", RunOn::main_thread, app.loop().poster()),
          app_(app),
          app_name_(app.default_menu_facts().app_name) {
        add_making();
        add_containers();
        add_installing();
        add_item_state();
    }

    void on_run_event(const RunEvent& event) override {
        if (const auto* chosen = std::get_if<run_event::MenuEvent>(&event)) {
            clicks_.clicked(chosen->id);
        }
    }

  private:
    using Handler =
        std::function<CommandAnswer(const CommandArguments&, const Invocation&, ResourceTable&)>;

    // Every command works on the calling web view's table.
    void add_command(std::string name, Handler handler) {
        add(std::move(name), [this, handler = std::move(handler)](const CommandArguments& args,
                                                                  const Invocation& call) {
            auto table = app_.webview_resources(call.webview_label);
            if (!table) {
                return CommandAnswer(std::unexpected(std::string(kWebviewNotFoundMessage)));
            }
            return handler(args, call, *table);
        });
    }

    MenuItemMaker maker(const ResourceTable& table, const Invocation& call) {
        return MenuItemMaker{
            .resources = table,
            .app_name = app_name_,
            .on_handler = [this, label = call.webview_label](const MenuItem::Ptr& item,
                                                             std::uint32_t callback_id) {
                clicks_.add(item, app_.open_channel(label, callback_id));
            }};
    }

    // The item under "rid" of the kind "kind" names, which must be one of `kinds`.
    Result<MenuItem::Ptr> target(const CommandArguments& args, const ResourceTable& table,
                                 Kinds kinds) {
        auto rid = args.required<std::uint32_t>("rid");
        if (!rid) {
            return std::unexpected(std::move(rid).error());
        }
        auto kind = args.required_as("kind", read_item_kind);
        if (!kind) {
            return std::unexpected(std::move(kind).error());
        }
        auto item = MenuItemMaker{.resources = table}.find(*rid, *kind);
        if (item && !one_of(*kind, kinds)) {
            return std::unexpected(std::string(kUnexpectedKindMessage));
        }
        return item;
    }

    // The item under "rid" for commands without "kind": another kind is another type.
    static Result<MenuItem::Ptr> target_of(const CommandArguments& args, const ResourceTable& table,
                                           Kinds kinds) {
        auto rid = args.required<std::uint32_t>("rid");
        if (!rid) {
            return std::unexpected(std::move(rid).error());
        }
        auto item = table.get<MenuItem>(*rid);
        if (!item || !one_of(item->kind(), kinds)) {
            return std::unexpected(invalid_resource_id_message(*rid));
        }
        return item;
    }

    static CommandAnswer added(ResourceTable& table, const MenuItem::Ptr& item) {
        auto rid = table.add(item);
        if (!rid) {
            return std::unexpected("failed to draw a resource id: " + rid.error().message());
        }
        return json_answer(boost::json::array{*rid, boost::json::string(item->id())});
    }

    // [resource id, item id, item kind]; an item the table holds keeps its id.
    static Result<boost::json::value> reference(ResourceTable& table, const MenuItem::Ptr& item) {
        auto rid = table.find_or_add(item);
        if (!rid) {
            return std::unexpected("failed to draw a resource id: " + rid.error().message());
        }
        return boost::json::array{*rid, boost::json::string(item->id()),
                                  boost::json::string(menu::item_kind_name(item->kind()))};
    }

    // [resource id, item id] of a replaced menu, or null.
    static CommandAnswer previous_menu(ResourceTable& table, const MenuItem::Ptr& menu) {
        if (!menu) {
            return json_answer(nullptr);
        }
        auto rid = table.find_or_add(menu);
        if (!rid) {
            return std::unexpected("failed to draw a resource id: " + rid.error().message());
        }
        return json_answer(boost::json::array{*rid, boost::json::string(menu->id())});
    }

    // The window "window" names, or the caller's.
    Result<std::string> window_label(const CommandArguments& args, const Invocation& call) {
        auto label = args.optional<std::string>("window");
        if (!label) {
            return std::unexpected(std::move(label).error());
        }
        std::string chosen = label->value_or("");
        if (chosen.empty()) {
            chosen = call.window_label;
        }
        WindowRecord* record = app_.find_window(chosen);
        if (record == nullptr || record->native() == nullptr) {
            return std::unexpected(std::string(kWindowNotFoundMessage));
        }
        return chosen;
    }

    void add_making();
    void add_containers();
    void add_installing();
    void add_item_state();

    Application& app_;
    std::string app_name_;
    MenuClickChannels clicks_;
};

void MenuFamily::add_making() {
    add_command("new",
                [this](const CommandArguments& args, const Invocation& call,
                       ResourceTable& table) -> CommandAnswer {
                    auto kind = args.required_as("kind", read_item_kind);
                    if (!kind) {
                        return std::unexpected(std::move(kind).error());
                    }
                    NewItemOptions options;
                    auto given = args.optional("options");
                    if (!given) {
                        return std::unexpected(std::move(given).error());
                    }
                    if (*given != nullptr) {
                        auto read = read_new_item_options(**given);
                        if (!read) {
                            return std::unexpected(args.fault("options", read.error()));
                        }
                        options = *std::move(read);
                    }
                    std::optional<std::uint32_t> handler;
                    auto channel = args.optional("handler");
                    if (!channel) {
                        return std::unexpected(std::move(channel).error());
                    }
                    if (*channel != nullptr) {
                        auto id = channels::parse_channel_argument(**channel);
                        if (!id) {
                            return std::unexpected(args.fault("handler", id.error()));
                        }
                        handler = *id;
                    }
                    auto item = maker(table, call).make_new(*kind, options, handler);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    return added(table, *item);
                });
    add_command(
        "create_default",
        [this](const CommandArguments&, const Invocation&, ResourceTable& table) -> CommandAnswer {
            return added(table, menu::build_default_menu(app_.default_menu_facts()));
        });
}

void MenuFamily::add_containers() {
    // append, prepend and insert: every payload is made first, then put in, in order.
    auto inserting = [this](std::string name) {
        add_command(name,
                    [this, name](const CommandArguments& args, const Invocation& call,
                                 ResourceTable& table) -> CommandAnswer {
                        auto container = target(args, table, kContainers);
                        if (!container) {
                            return std::unexpected(std::move(container).error());
                        }
                        std::size_t position = 0;
                        if (name == "append") {
                            position = (*container)->items().size();
                        } else if (name == "insert") {
                            auto at = args.required<std::uint32_t>("position");
                            if (!at) {
                                return std::unexpected(std::move(at).error());
                            }
                            position = *at;
                        }
                        auto payloads = args.required_as("items", read_item_payloads);
                        if (!payloads) {
                            return std::unexpected(std::move(payloads).error());
                        }
                        auto items = maker(table, call).make_all(*payloads);
                        if (!items) {
                            return std::unexpected(std::move(items).error());
                        }
                        for (auto& item : *items) {
                            if (auto done = (*container)->insert(std::move(item), position++);
                                !done) {
                                return std::unexpected(menu_error(done.error()));
                            }
                        }
                        return json_answer(nullptr);
                    });
    };
    inserting("append");
    inserting("prepend");
    inserting("insert");

    add_command("remove",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto container = target(args, table, kContainers);
                    if (!container) {
                        return std::unexpected(std::move(container).error());
                    }
                    auto reference = args.required_as("item", read_item_reference);
                    if (!reference) {
                        return std::unexpected(std::move(reference).error());
                    }
                    auto item =
                        MenuItemMaker{.resources = table}.find(reference->rid, reference->kind);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    if (!(*container)->remove(**item)) {
                        return std::unexpected(menu_error("the item is not in this menu"));
                    }
                    return json_answer(nullptr);
                });
    add_command("remove_at",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto container = target(args, table, kContainers);
                    if (!container) {
                        return std::unexpected(std::move(container).error());
                    }
                    auto position = args.required<std::uint32_t>("position");
                    if (!position) {
                        return std::unexpected(std::move(position).error());
                    }
                    auto removed = (*container)->remove_at(*position);
                    if (!removed) {
                        return json_answer(nullptr);
                    }
                    auto answer = reference(table, removed);
                    if (!answer) {
                        return std::unexpected(std::move(answer).error());
                    }
                    return json_answer(*answer);
                });
    add_command("items",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto container = target(args, table, kContainers);
                    if (!container) {
                        return std::unexpected(std::move(container).error());
                    }
                    boost::json::array references;
                    for (const auto& item : (*container)->items()) {
                        auto answer = reference(table, item);
                        if (!answer) {
                            return std::unexpected(std::move(answer).error());
                        }
                        references.push_back(*std::move(answer));
                    }
                    return json_answer(references);
                });
    add_command("get",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto container = target(args, table, kContainers);
                    if (!container) {
                        return std::unexpected(std::move(container).error());
                    }
                    auto id = args.required<std::string>("id");
                    if (!id) {
                        return std::unexpected(std::move(id).error());
                    }
                    auto found = (*container)->find(*id);
                    if (!found) {
                        return json_answer(nullptr);
                    }
                    auto answer = reference(table, found);
                    if (!answer) {
                        return std::unexpected(std::move(answer).error());
                    }
                    return json_answer(*answer);
                });
}

void MenuFamily::add_installing() {
    add_command("popup",
                [this](const CommandArguments& args, const Invocation& call,
                       ResourceTable& table) -> CommandAnswer {
                    auto menu = target(args, table, kContainers);
                    if (!menu) {
                        return std::unexpected(std::move(menu).error());
                    }
                    auto label = window_label(args, call);
                    if (!label) {
                        return std::unexpected(std::move(label).error());
                    }
                    std::optional<platform::LogicalPosition> at;
                    auto position = args.optional("at");
                    if (!position) {
                        return std::unexpected(std::move(position).error());
                    }
                    if (*position != nullptr) {
                        auto read = read_position(**position);
                        if (!read) {
                            return std::unexpected(args.fault("at", read.error()));
                        }
                        at = to_logical(*read, app_.find_window(*label)->native()->scale_factor());
                    }
                    if (auto shown = app_.menu().popup(*label, **menu, at); !shown) {
                        return std::unexpected(menu_error(shown.error()));
                    }
                    return json_answer(nullptr);
                });
    add_command("set_as_app_menu",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto menu = target_of(args, table, {ItemKind::menu});
                    if (!menu) {
                        return std::unexpected(std::move(menu).error());
                    }
                    return previous_menu(table, app_.menu().set_menu(*menu));
                });
    add_command("set_as_window_menu",
                [this](const CommandArguments& args, const Invocation& call,
                       ResourceTable& table) -> CommandAnswer {
                    auto menu = target_of(args, table, {ItemKind::menu});
                    if (!menu) {
                        return std::unexpected(std::move(menu).error());
                    }
                    auto label = window_label(args, call);
                    if (!label) {
                        return std::unexpected(std::move(label).error());
                    }
                    auto previous = app_.menu().set_window_menu(*label, *menu);
                    if (!previous) {
                        return std::unexpected(std::move(previous).error());
                    }
                    return previous_menu(table, *previous);
                });
    add_command("set_as_windows_menu_for_nsapp",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto submenu = target_of(args, table, {ItemKind::submenu});
                    if (!submenu) {
                        return std::unexpected(std::move(submenu).error());
                    }
                    app_.menu().set_windows_menu(*submenu);
                    return json_answer(nullptr);
                });
    add_command("set_as_help_menu_for_nsapp",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto submenu = target_of(args, table, {ItemKind::submenu});
                    if (!submenu) {
                        return std::unexpected(std::move(submenu).error());
                    }
                    app_.menu().set_help_menu(*submenu);
                    return json_answer(nullptr);
                });
}

void MenuFamily::add_item_state() {
    add_command("text",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto item = target(args, table, kLabelled);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    return json_answer(boost::json::string((*item)->text()));
                });
    add_command("set_text",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto item = target(args, table, kLabelled);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    auto text = args.required<std::string>("text");
                    if (!text) {
                        return std::unexpected(std::move(text).error());
                    }
                    (*item)->set_text(*text);
                    return json_answer(nullptr);
                });
    add_command("is_enabled",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto item = target(args, table, kLabelled);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    return json_answer((*item)->enabled());
                });
    add_command("set_enabled",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto item = target(args, table, kLabelled);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    auto enabled = args.required<bool>("enabled");
                    if (!enabled) {
                        return std::unexpected(std::move(enabled).error());
                    }
                    (*item)->set_enabled(*enabled);
                    return json_answer(nullptr);
                });
    add_command("set_accelerator",
                [this](const CommandArguments& args, const Invocation&,
                       ResourceTable& table) -> CommandAnswer {
                    auto item = target(args, table, kWithShortcut);
                    if (!item) {
                        return std::unexpected(std::move(item).error());
                    }
                    auto given = args.optional("accelerator");
                    if (!given) {
                        return std::unexpected(std::move(given).error());
                    }
                    std::optional<menu::Accelerator> accelerator;
                    if (*given != nullptr) {
                        auto read = read_accelerator(**given);
                        if (!read) {
                            return std::unexpected(args.fault("accelerator", read.error()));
                        }
                        accelerator = *std::move(read);
                    }
                    (*item)->set_accelerator(std::move(accelerator));
                    return json_answer(nullptr);
                });
    add_command(
        "is_checked",
        [](const CommandArguments& args, const Invocation&, ResourceTable& table) -> CommandAnswer {
            auto item = target_of(args, table, {ItemKind::check});
            if (!item) {
                return std::unexpected(std::move(item).error());
            }
            return json_answer((*item)->checked());
        });
    add_command(
        "set_checked",
        [](const CommandArguments& args, const Invocation&, ResourceTable& table) -> CommandAnswer {
            auto item = target_of(args, table, {ItemKind::check});
            if (!item) {
                return std::unexpected(std::move(item).error());
            }
            auto checked = args.required<bool>("checked");
            if (!checked) {
                return std::unexpected(std::move(checked).error());
            }
            (*item)->set_checked(*checked);
            return json_answer(nullptr);
        });
    add_command(
        "set_icon",
        [](const CommandArguments& args, const Invocation&, ResourceTable& table) -> CommandAnswer {
            auto item = target_of(args, table, {ItemKind::icon, ItemKind::submenu});
            if (!item) {
                return std::unexpected(std::move(item).error());
            }
            auto given = args.optional("icon");
            if (!given) {
                return std::unexpected(std::move(given).error());
            }
            std::optional<menu::Icon> icon;
            if (*given != nullptr) {
                auto read = read_icon(**given);
                if (!read) {
                    return std::unexpected(args.fault("icon", read.error()));
                }
                auto resolved = MenuItemMaker{.resources = table}.icon(*read);
                if (!resolved) {
                    return std::unexpected(std::move(resolved).error());
                }
                icon = *std::move(resolved);
            }
            (*item)->set_icon(std::move(icon));
            return json_answer(nullptr);
        });
}

}  // namespace

std::unique_ptr<CommandFamily> make_menu_family(Application& app) {
    return std::make_unique<MenuFamily>(app);
}

}  // namespace kelto::host::commands
