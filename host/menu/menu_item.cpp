/*
 * Builds and edits the shared menu tree. Containers own their items through shared pointers, while
 * items point back at their containers through counted raw pointers, so that a change can climb to
 * the menus around it. Insertion checks kind, cycles and depth before it alters anything;
 * insertion and removal then keep the item list, the back pointers and the stored depths in step.
 * Both end by stamping a new revision, as the setters here do, which is how a shown menu is found
 * to be out of date.
 */
#include "host/menu/menu_item.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "runtime/try.hpp"

namespace kelto::host::menu {
namespace {

std::atomic<std::uint64_t> next_handle{1};
std::atomic<std::uint64_t> next_generated_id{1};
// Revisions start at 1, so a recorded revision of 0 stands for a menu not shown yet.
std::atomic<std::uint64_t> next_revision{1};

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

// "&File" becomes "File" and "Save && Quit" becomes "Save & Quit". Pairs are taken from the left,
// so "&&&A" gives "&A"; a single mark at the end is dropped.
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

// An id that is given is kept even when empty; only an absent one is generated. A container starts
// at depth 1 although it is empty, since depth counts the container itself.
MenuItem::MenuItem(ItemKind kind, ItemOptions options)
    : kind_(kind),
      id_(options.id ? *std::move(options.id) : generate_item_id()),
      handle_(next_handle.fetch_add(1)),
      text_(strip_mnemonics(options.text)),
      enabled_(options.enabled),
      checked_(options.checked),
      accelerator_(std::move(options.accelerator)),
      icon_(std::move(options.icon)),
      revision_(next_revision.fetch_add(1)),
      depth_(kind == ItemKind::menu || kind == ItemKind::submenu ? 1 : 0) {}

// items_ lists a repeated item once per occurrence, so releasing one count for each brings the
// total to zero and no item keeps a raw pointer to this container.
MenuItem::~MenuItem() {
    // Items that others hold too outlive this container.
    for (const auto& item : items_) {
        item->released_by(*this, 1);
    }
}

// The constructor is private, where std::make_shared cannot reach it, hence the plain new here and
// in the other factories.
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
    // Metadata passed with another native item is dropped.
    if (item == NativeItem::about) {
        made->about_ = std::move(about);
    }
    return made;
}

// Like the other setters, stamps a new revision even when the value stays the same.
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
    return {};
}

std::expected<std::unordered_map<MenuItem*, std::size_t>, std::string> MenuItem::deepened_by(
    const MenuItem& item) {
    // Walks up from this container through every container that holds it, as far as the depths
    // grow. An item that holds this container is met on the way: its depth exceeds that of each
    // container between, so each of them would grow.
    std::unordered_map<MenuItem*, std::size_t> grown;
    // A plain item has depth 0 and so asks for depth 1, which a container already has: the walk
    // ends at once and nothing grows. A submenu of depth 2 put into a menu of depth 1 asks for 3
    // there, then 4 from each of its holders.
    std::vector<std::pair<MenuItem*, std::size_t>> pending{{this, item.depth_ + 1}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [container, depth] = pending.back();
        pending.pop_back();
        if (container == &item) {
            return std::unexpected(std::string("a submenu cannot be put inside itself"));
        }
        if (depth <= container->depth_) {
            continue;
        }
        auto [known, added] = grown.try_emplace(container, depth);
        // Two paths can reach one container with different depths; the larger counts, and its
        // holders are queued again only when it rises.
        if (!added) {
            if (known->second >= depth) {
                continue;
            }
            known->second = depth;
        }
        deepest = std::max(deepest, depth);
        for (const auto& holder : container->holders_) {
            pending.emplace_back(holder.container, depth + 1);
        }
    }
    // Tested after the walk, so a submenu put inside itself is reported as such and not as excess
    // depth. A result of 64 passes, 65 is refused.
    if (deepest > kMaxMenuDepth) {
        return std::unexpected("menus nest at most " + std::to_string(kMaxMenuDepth) +
                               " deep; this would make " + std::to_string(deepest));
    }
    return grown;
}

std::expected<void, std::string> MenuItem::append(Ptr item) {
    return insert(std::move(item), items_.size());
}

std::expected<void, std::string> MenuItem::prepend(Ptr item) {
    return insert(std::move(item), 0);
}

// The refusals come before the first write, so a refused insert leaves the tree as it was. A
// position equal to the item count appends.
std::expected<void, std::string> MenuItem::insert(Ptr item, std::size_t position) {
    if (auto allowed = check_insertable(item); !allowed) {
        return allowed;
    }
    KELTO_TRY(const auto grown, deepened_by(*item));
    if (position > items_.size()) {
        return std::unexpected("position " + std::to_string(position) +
                               " is past the end of the menu (" + std::to_string(items_.size()) +
                               " items)");
    }
    for (const auto& [container, depth] : grown) {
        container->depth_ = depth;
    }
    // Has to precede the move below, which leaves `item` null.
    item->held_by(*this);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    changed();
    return {};
}

bool MenuItem::remove(const MenuItem& item) {
    auto is_item = [&](const Ptr& held) { return held.get() == &item; };
    auto first = std::ranges::find_if(items_, is_item);
    if (first == items_.end()) {
        return false;
    }
    // Alive until the bookkeeping is done, even when this container held the last reference.
    const Ptr removed = *first;
    const auto times = std::erase_if(items_, is_item);
    removed->released_by(*this, times);
    shallowed_after_removing(*removed);
    changed();
    return true;
}

// Takes out a single occurrence: if the item sits here twice, its count falls to 1 and this
// container remains one of its holders.
MenuItem::Ptr MenuItem::remove_at(std::size_t position) {
    if (position >= items_.size()) {
        return nullptr;
    }
    Ptr removed = std::move(items_[position]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    removed->released_by(*this, 1);
    shallowed_after_removing(*removed);
    changed();
    return removed;
}

// Removing a plain item (depth 0) from a container of depth 3 changes no depth, as 0 + 1 is not 3.
// Depth 1 is already the minimum, that of an empty container.
void MenuItem::shallowed_after_removing(const MenuItem& removed) {
    // Only an item as deep as the rest of the container allows can have set its depth.
    if (removed.depth_ + 1 != depth_ || depth_ == 1) {
        return;
    }
    std::vector<MenuItem*> pending{this};
    while (!pending.empty()) {
        MenuItem* container = pending.back();
        pending.pop_back();
        std::size_t measured = 1;
        for (const auto& held : container->items_) {
            measured = std::max(measured, held->depth_ + 1);
        }
        // An unchanged depth ends the climb here. A container above two shrinking ones may be
        // measured while one still has its old depth; it is queued again when that one shrinks.
        if (measured == container->depth_) {
            continue;
        }
        container->depth_ = measured;
        for (const auto& holder : container->holders_) {
            pending.push_back(holder.container);
        }
    }
}

// Repeats in one container raise a count instead of adding entries, so a walk upwards follows one
// link per container.
void MenuItem::held_by(MenuItem& container) {
    auto known = std::ranges::find(holders_, &container, &Holder::container);
    if (known != holders_.end()) {
        ++known->count;
    } else {
        holders_.push_back(Holder{&container, 1});
    }
}

void MenuItem::released_by(MenuItem& container, std::size_t times) {
    auto known = std::ranges::find(holders_, &container, &Holder::container);
    if (known == holders_.end()) {
        return;
    }
    // Capped at the present count, as the unsigned subtraction would otherwise wrap round.
    known->count -= std::min(known->count, times);
    if (known->count == 0) {
        holders_.erase(known);
    }
}

// Climbs but does not descend: disabling a submenu moves its revision and that of the menus around
// it, not that of the items in it.
void MenuItem::changed() {
    // Each container is stamped once, however many paths lead up to it.
    const std::uint64_t stamp = next_revision.fetch_add(1);
    std::vector<MenuItem*> pending{this};
    while (!pending.empty()) {
        MenuItem* item = pending.back();
        pending.pop_back();
        if (item->revision_ == stamp) {
            continue;
        }
        item->revision_ = stamp;
        for (const auto& holder : item->holders_) {
            pending.push_back(holder.container);
        }
    }
}

// Items are tested before their contents: a menu with File (holding Open) and Edit is searched as
// File, Open, Edit. This container's own id is not tested.
MenuItem::Ptr MenuItem::find(std::string_view id) const {
    // Depth first without recursion; a submenu shared by several menus is searched once.
    struct Level {
        const MenuItem* container;
        std::size_t next;
    };
    std::unordered_set<const MenuItem*> searched{this};
    std::vector<Level> path{{this, 0}};
    while (!path.empty()) {
        auto& level = path.back();
        if (level.next == level.container->items_.size()) {
            path.pop_back();
            continue;
        }
        // The index moves on before any descent, so the search resumes at the next sibling.
        // `level` must not be used after the push below, which may reallocate `path`.
        const Ptr& item = level.container->items_[level.next++];
        if (item->id() == id) {
            return item;
        }
        if (item->is_container() && searched.insert(item.get()).second) {
            path.push_back(Level{item.get(), 0});
        }
    }
    return nullptr;
}

bool MenuItem::contains(const MenuItem& item) const {
    // Up from `item` through the containers that hold it: far fewer than the items below this.
    std::unordered_set<const MenuItem*> seen;
    std::vector<const MenuItem*> pending{&item};
    while (!pending.empty()) {
        const MenuItem* current = pending.back();
        pending.pop_back();
        if (current == this) {
            return true;
        }
        // Shared items can lead to the same container by several paths; its holders are queued the
        // first time only.
        if (!seen.insert(current).second) {
            continue;
        }
        for (const auto& holder : current->holders_) {
            pending.push_back(holder.container);
        }
    }
    return false;
}

}  // namespace kelto::host::menu
