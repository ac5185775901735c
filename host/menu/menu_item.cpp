#include "host/menu/menu_item.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace kelto::host::menu {
namespace {

std::atomic<std::uint64_t> next_handle{1};
std::atomic<std::uint64_t> next_generated_id{1};
std::atomic<std::uint64_t> revision{0};

void changed() {
    revision.fetch_add(1, std::memory_order_relaxed);
}

constexpr std::array<std::pair<ItemKind, std::string_view>, 6> kKindNames{{
    {ItemKind::menu, "Menu"},
    {ItemKind::submenu, "Submenu"},
    {ItemKind::native, "Predefined"},
    {ItemKind::normal, "MenuItem"},
    {ItemKind::check, "Check"},
    {ItemKind::icon, "Icon"},
}};

}  // namespace

std::string_view item_kind_name(ItemKind kind) {
    for (const auto& [value, name] : kKindNames) {
        if (value == kind) {
            return name;
        }
    }
    return {};
}

std::optional<ItemKind> item_kind_from_name(std::string_view name) {
    for (const auto& [value, known] : kKindNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string strip_mnemonics(std::string_view label) {
    std::string shown;
    shown.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] != '&') {
            shown += label[i];
        } else if (i + 1 < label.size() && label[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

std::string generate_item_id() {
    return "menu-item-" + std::to_string(next_generated_id.fetch_add(1));
}

std::uint64_t menu_revision() {
    return revision.load(std::memory_order_relaxed);
}

MenuItem::MenuItem(ItemKind kind, ItemOptions options)
    : kind_(kind),
      id_(options.id ? *std::move(options.id) : generate_item_id()),
      handle_(next_handle.fetch_add(1)),
      text_(strip_mnemonics(options.text)),
      enabled_(options.enabled),
      checked_(options.checked),
      accelerator_(std::move(options.accelerator)),
      icon_(std::move(options.icon)) {
    changed();
}

MenuItem::Ptr MenuItem::make_menu(std::optional<std::string> id) {
    return Ptr(new MenuItem(ItemKind::menu, ItemOptions{.id = std::move(id)}));
}

MenuItem::Ptr MenuItem::make_submenu(ItemOptions options) {
    return Ptr(new MenuItem(ItemKind::submenu, std::move(options)));
}

MenuItem::Ptr MenuItem::make_normal(ItemOptions options) {
    return Ptr(new MenuItem(ItemKind::normal, std::move(options)));
}

MenuItem::Ptr MenuItem::make_check(ItemOptions options) {
    return Ptr(new MenuItem(ItemKind::check, std::move(options)));
}

MenuItem::Ptr MenuItem::make_icon(ItemOptions options) {
    return Ptr(new MenuItem(ItemKind::icon, std::move(options)));
}

MenuItem::Ptr MenuItem::make_native(NativeItem item, std::string_view app_name,
                                    std::optional<std::string> text,
                                    std::optional<AboutMetadata> about) {
    auto made = Ptr(new MenuItem(
        ItemKind::native,
        ItemOptions{.text = text ? *std::move(text) : native_item_default_label(item, app_name),
                    .accelerator = native_item_accelerator(item)}));
    made->native_ = item;
    if (item == NativeItem::about) {
        made->about_ = std::move(about);
    }
    return made;
}

void MenuItem::set_text(std::string_view text) {
    text_ = strip_mnemonics(text);
    changed();
}

void MenuItem::set_enabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void MenuItem::set_checked(bool checked) {
    checked_ = checked;
    changed();
}

void MenuItem::set_accelerator(std::optional<Accelerator> accelerator) {
    accelerator_ = std::move(accelerator);
    changed();
}

void MenuItem::set_icon(std::optional<Icon> icon) {
    icon_ = std::move(icon);
    changed();
}

std::expected<void, std::string> MenuItem::check_insertable(const Ptr& item) const {
    if (!is_container()) {
        return std::unexpected(std::string("only menus and submenus hold items"));
    }
    if (!item) {
        return std::unexpected(std::string("no item given"));
    }
    if (item->kind() == ItemKind::menu) {
        return std::unexpected(std::string("a menu cannot be an item of another menu"));
    }
    if (item->contains(*this)) {
        return std::unexpected(std::string("a submenu cannot be put inside itself"));
    }
    return {};
}

std::expected<void, std::string> MenuItem::append(Ptr item) {
    return insert(std::move(item), items_.size());
}

std::expected<void, std::string> MenuItem::prepend(Ptr item) {
    return insert(std::move(item), 0);
}

std::expected<void, std::string> MenuItem::insert(Ptr item, std::size_t position) {
    if (auto allowed = check_insertable(item); !allowed) {
        return allowed;
    }
    if (position > items_.size()) {
        return std::unexpected("position " + std::to_string(position) +
                               " is past the end of the menu (" + std::to_string(items_.size()) +
                               " items)");
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    changed();
    return {};
}

bool MenuItem::remove(const MenuItem& item) {
    const auto removed =
        std::erase_if(items_, [&](const Ptr& held) { return held.get() == &item; });
    if (removed == 0) {
        return false;
    }
    changed();
    return true;
}

MenuItem::Ptr MenuItem::remove_at(std::size_t position) {
    if (position >= items_.size()) {
        return nullptr;
    }
    Ptr removed = std::move(items_[position]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    changed();
    return removed;
}

MenuItem::Ptr MenuItem::find(std::string_view id) const {
    std::vector<const MenuItem*> seen;
    auto search = [&](const MenuItem& container, auto& self) -> Ptr {
        if (std::ranges::find(seen, &container) != seen.end()) {
            return nullptr;
        }
        seen.push_back(&container);
        for (const auto& item : container.items_) {
            if (item->id() == id) {
                return item;
            }
            if (auto inner = self(*item, self)) {
                return inner;
            }
        }
        return nullptr;
    };
    return search(*this, search);
}

bool MenuItem::contains(const MenuItem& item) const {
    // Shared submenus make the tree a graph: visit each one once.
    std::vector<const MenuItem*> seen;
    std::vector<const MenuItem*> pending{this};
    while (!pending.empty()) {
        const MenuItem* current = pending.back();
        pending.pop_back();
        if (current == &item) {
            return true;
        }
        if (std::ranges::find(seen, current) != seen.end()) {
            continue;
        }
        seen.push_back(current);
        for (const auto& held : current->items_) {
            pending.push_back(held.get());
        }
    }
    return false;
}

}  // namespace kelto::host::menu
