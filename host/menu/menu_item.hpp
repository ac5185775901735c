#pragma once
// The platform-neutral menu tree. A menu holds items; a submenu is an item that holds items too.
// Items are shared: one item may sit in several menus, and a change to it shows in all of them.
// Main thread only.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "host/menu/about_metadata.hpp"
#include "host/menu/accelerator.hpp"
#include "host/menu/native_item.hpp"
#include "platform/shared_pixels.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::host::menu {

enum class ItemKind { menu, submenu, native, normal, check, icon };

// "Menu", "Submenu", "Predefined", "MenuItem", "Check", "Icon".
std::string_view item_kind_name(ItemKind kind);
std::optional<ItemKind> item_kind_from_name(std::string_view name);

// A system icon by name ("Add", "Folder", ...), or pixels. Pixels are shared, never copied: every
// item showing one image, and the image resource it came from, hold the same buffer.
struct NativeIcon {
    std::string name{};
    bool operator==(const NativeIcon&) const = default;
};
using Icon = std::variant<NativeIcon, platform::SharedPixels>;

// How deep menus nest: a menu of plain items is 1 deep, a submenu in it makes 2. Putting an item
// where a menu would nest deeper is refused, so that showing, searching and releasing a menu never
// go deeper than this.
inline constexpr std::size_t kMaxMenuDepth = 64;

// Removes "&" mnemonic marks; "&&" stands for one "&".
std::string strip_mnemonics(std::string_view label);

// Ids for items made without one; never repeated within a run.
std::string generate_item_id();

struct ItemOptions {
    std::optional<std::string> id{};  // generated when absent
    std::string text{};               // "&" marks are removed
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator{};
    std::optional<Icon> icon{};
};

class MenuItem {
  public:
    using Ptr = std::shared_ptr<MenuItem>;

    static Ptr make_menu(std::optional<std::string> id = std::nullopt);
    static Ptr make_submenu(ItemOptions options);
    static Ptr make_normal(ItemOptions options);
    static Ptr make_check(ItemOptions options);
    static Ptr make_icon(ItemOptions options);
    // `text` replaces the default label; About carries its metadata.
    static Ptr make_native(NativeItem item, std::string_view app_name,
                           std::optional<std::string> text = std::nullopt,
                           std::optional<AboutMetadata> about = std::nullopt);

    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;
    ~MenuItem();

    ItemKind kind() const { return kind_; }
    const std::string& id() const { return id_; }
    // Unique within the run; identifies this item to the platform.
    std::uint64_t handle() const { return handle_; }
    std::optional<NativeItem> native_item() const { return native_; }
    const std::optional<AboutMetadata>& about() const { return about_; }
    // The web view whose page made this menu; empty for the host's own.
    const std::string& maker() const { return maker_; }
    void set_maker(std::string webview_label) { maker_ = std::move(webview_label); }

    const std::string& text() const { return text_; }
    void set_text(std::string_view text);
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool checked() const { return checked_; }
    void set_checked(bool checked);
    const std::optional<Accelerator>& accelerator() const { return accelerator_; }
    void set_accelerator(std::optional<Accelerator> accelerator);
    const std::optional<Icon>& icon() const { return icon_; }
    void set_icon(std::optional<Icon> icon);

    // Moves whenever this item, or anything inside it, changes: a shown menu whose revision has
    // not moved needs no showing again.
    std::uint64_t revision() const { return revision_; }
    // 0 for an item that holds none; for a menu or submenu, 1 more than its deepest item.
    std::size_t depth() const { return depth_; }

    // Menus and submenus only; items of other kinds are refused. An item may not be put into
    // itself or into one of its own submenus, a menu is never an item of another, and no menu
    // may nest deeper than kMaxMenuDepth.
    bool is_container() const { return kind_ == ItemKind::menu || kind_ == ItemKind::submenu; }
    const std::vector<Ptr>& items() const { return items_; }
    std::expected<void, std::string> append(Ptr item);
    std::expected<void, std::string> prepend(Ptr item);
    std::expected<void, std::string> insert(Ptr item, std::size_t position);
    // Removes every occurrence of `item` from this container; false when it held none.
    bool remove(const MenuItem& item);
    // The removed item, or null when `position` is past the end.
    Ptr remove_at(std::size_t position);
    // The first item with this id, searching submenus depth first.
    Ptr find(std::string_view id) const;
    // Whether `item` is this container or sits anywhere inside it.
    bool contains(const MenuItem& item) const;

  private:
    // A container holding this item, and how many times it holds it.
    struct Holder {
        MenuItem* container;
        std::size_t count;
    };

    MenuItem(ItemKind kind, ItemOptions options);
    std::expected<void, std::string> check_insertable(const Ptr& item) const;
    // The new depths of this container and of those holding it once `item` is in it; refused
    // when `item` would end up inside itself or the menus would nest too deep.
    std::expected<std::unordered_map<MenuItem*, std::size_t>, std::string> deepened_by(
        const MenuItem& item);
    // Measures this container's depth again after a removal, and its holders' while they shrink.
    void shallowed_after_removing(const MenuItem& removed);
    void held_by(MenuItem& container);
    void released_by(MenuItem& container, std::size_t times);
    // Stamps this item and every container that holds it, however far up, with a new revision.
    void changed();

    ItemKind kind_;
    std::string id_{};
    std::uint64_t handle_;
    std::string text_{};
    bool enabled_ = true;
    bool checked_ = false;
    std::optional<Accelerator> accelerator_{};
    std::optional<Icon> icon_{};
    std::optional<NativeItem> native_{};
    std::optional<AboutMetadata> about_{};
    std::string maker_{};
    std::vector<Ptr> items_{};
    std::uint64_t revision_ = 0;
    std::size_t depth_ = 0;
    // Usually one container; a shared item has one entry per container.
    std::vector<Holder> holders_{};
};

}  // namespace kelto::host::menu
