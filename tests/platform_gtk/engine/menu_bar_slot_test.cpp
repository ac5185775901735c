// Needs a display: run by the engine tests (tests/e2e/test_platform_engine.py) under Xvfb.
#include "platform/gtk/gtk_menu_bar_slot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelto::platform::gtk {
namespace {

class NoObserver final : public MenuObserver {
  public:
    void on_menu_activated(std::uint64_t) override {}
    void on_quit_requested() override {}
};

void run_pending_events() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

SharedPixels pixels(std::uint8_t shade) {
    return std::make_shared<const runtime::RgbaImage>(
        runtime::RgbaImage::make(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, shade)).value());
}

MenuEntry item(std::string label, std::uint64_t handle) {
    return MenuEntry{.handle = handle, .label = std::move(label)};
}

// A bar with what each kind of entry brings: shortcuts, a check mark, icons of both kinds, a
// nested submenu, the About action with its metadata, a separator.
std::vector<MenuEntry> entries(const SharedPixels& picture) {
    auto open = item("Open", 1);
    open.accelerator = MenuAccelerator{.control = true, .key = "O"};
    auto wrap = item("Wrap", 2);
    wrap.type = MenuEntry::Type::check;
    wrap.checked = true;
    wrap.accelerator = MenuAccelerator{.control = true, .shift = true, .key = "W"};
    auto folder = item("Folder", 3);
    folder.type = MenuEntry::Type::icon;
    folder.icon = NamedIcon{"folder"};
    auto painted = item("Painted", 4);
    painted.type = MenuEntry::Type::icon;
    painted.icon = picture;
    auto about = item("About", 5);
    about.action = MenuAction::about;
    about.about = AboutInfo{.name = "Kelto", .version = "1.0", .icon = picture};
    auto recent = MenuEntry{.type = MenuEntry::Type::submenu,
                            .label = "Recent",
                            .children = {item("One", 6), item("Two", 7)}};
    auto file = MenuEntry{.type = MenuEntry::Type::submenu,
                          .label = "File",
                          .children = {open, wrap, MenuEntry{.type = MenuEntry::Type::separator},
                                       folder, painted, recent, about}};
    auto quit = item("Quit", 8);
    quit.action = MenuAction::quit;
    quit.accelerator = MenuAccelerator{.control = true, .key = "Q"};
    auto help = MenuEntry{.type = MenuEntry::Type::submenu,
                          .role = MenuEntry::Role::help,
                          .label = "Help",
                          .children = {quit}};
    return {file, help};
}

// Every object that makes up a shown bar: its widgets, internal ones too, its menus and their
// toplevels, and its accelerator group. Each gets a weak reference that counts its finalization.
class Watched {
  public:
    ~Watched() {
        for (GObject* object : alive_) {
            g_object_weak_unref(object, &Watched::finalized, this);
        }
    }

    void watch(GObject* object) {
        if (object == nullptr || std::find(alive_.begin(), alive_.end(), object) != alive_.end()) {
            return;
        }
        alive_.push_back(object);
        ++watched_;
        g_object_weak_ref(object, &Watched::finalized, this);
    }

    void watch_tree(GtkWidget* widget) {
        std::vector<GtkWidget*> pending{widget};
        while (!pending.empty()) {
            GtkWidget* next = pending.back();
            pending.pop_back();
            watch(G_OBJECT(next));
            if (GTK_IS_MENU_ITEM(next)) {
                if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(next))) {
                    pending.push_back(submenu);
                    pending.push_back(gtk_widget_get_toplevel(submenu));
                }
            }
            if (GTK_IS_CONTAINER(next)) {
                gtk_container_forall(
                    GTK_CONTAINER(next),
                    [](GtkWidget* child, gpointer list) {
                        static_cast<std::vector<GtkWidget*>*>(list)->push_back(child);
                    },
                    &pending);
            }
        }
    }

    std::size_t watched() const { return watched_; }
    std::size_t alive() const { return alive_.size(); }

  private:
    static void finalized(gpointer self, GObject* gone) {
        auto& alive = static_cast<Watched*>(self)->alive_;
        alive.erase(std::find(alive.begin(), alive.end(), gone));
    }

    std::vector<GObject*> alive_;
    std::size_t watched_ = 0;
};

TEST(MenuBarSlot, AReplacedBarLeavesNothingBehind) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    NoObserver observer;
    auto slot = std::make_unique<MenuBarSlot>(GTK_WINDOW(window), GTK_BOX(box));
    auto picture = pixels(90);
    std::weak_ptr<const runtime::RgbaImage> picture_left = picture;

    Watched first;
    {
        auto shown = entries(picture);
        EXPECT_GT(slot->show(shown, observer), 0);
    }
    gtk_widget_show_all(window);
    run_pending_events();
    ASSERT_NE(slot->bar(), nullptr);
    first.watch_tree(slot->bar());
    first.watch(G_OBJECT(slot->accelerators()));
    // Some 35: the bar, its items with their labels, boxes and images, 3 menus and their
    // toplevels, the accelerator group.
    EXPECT_GT(first.watched(), 30u);
    g_autoptr(GSList) groups = g_slist_copy(gtk_accel_groups_from_object(G_OBJECT(window)));
    EXPECT_EQ(g_slist_length(groups), 1u);

    Watched second;
    EXPECT_GT(slot->show(entries(pixels(30)), observer), 0);
    run_pending_events();
    second.watch_tree(slot->bar());
    second.watch(G_OBJECT(slot->accelerators()));
    EXPECT_EQ(first.alive(), 0u) << "of " << first.watched() << " objects of the replaced bar";
    EXPECT_EQ(g_slist_length(gtk_accel_groups_from_object(G_OBJECT(window))), 1u);
    // The closures of the replaced bar's items held the About metadata's pixels.
    picture.reset();
    EXPECT_TRUE(picture_left.expired());

    // No entries: no bar, no shortcuts.
    EXPECT_EQ(slot->show({}, observer), 0);
    run_pending_events();
    EXPECT_EQ(slot->bar(), nullptr);
    EXPECT_EQ(second.alive(), 0u) << "of " << second.watched() << " objects of the second bar";
    EXPECT_EQ(gtk_accel_groups_from_object(G_OBJECT(window)), nullptr);

    // A bar the window's end takes is not touched again by the slot.
    slot->show(entries(pixels(60)), observer);
    gtk_widget_destroy(window);
    run_pending_events();
    EXPECT_EQ(slot->bar(), nullptr);
    slot.reset();
}

}  // namespace
}  // namespace kelto::platform::gtk
