/*
 * Edits the menu that WebKit has built, in place, before it is shown. The signal handler passes
 * the whole tree to prune, which drops entries by their stock action and tidies what is left, one
 * submenu at a time. The number of entries remaining then becomes the handler's answer to WebKit.
 * Nothing is remembered from one menu to the next.
 */
#include "platform/gtk/gtk_context_menu.hpp"

#include <algorithm>
#include <array>

namespace kelto::platform::gtk {
namespace {

constexpr std::array kDeadActions = {
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
};

bool is_dead(WebKitContextMenuItem* item) {
    // An item not made from a stock action reports WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, which is not
    // in the list, so it is kept.
    const auto action = webkit_context_menu_item_get_stock_action(item);
    return std::find(kDeadActions.begin(), kDeadActions.end(), action) != kDeadActions.end();
}

// Removes the dead entries, at every depth, and then the separators left at an end or beside
// another; a submenu left empty goes too.
void prune(WebKitContextMenu* menu) {
    GList* items = webkit_context_menu_get_items(menu);
    for (GList* node = items; node != nullptr;) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        // Step on before any removal: removing the item frees its list node, and node->next could
        // not be read afterwards.
        node = node->next;
        WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item);
        if (submenu != nullptr) {
            // Submenus go first, so that the count tested below is the one after pruning and a
            // submenu of dead entries goes in the same pass.
            prune(submenu);
        }
        if (is_dead(item) ||
            (submenu != nullptr && webkit_context_menu_get_n_items(submenu) == 0)) {
            webkit_context_menu_remove(menu, item);
        }
    }
    // A separator stays only between two entries.
    bool after_entry = false;
    // The list is fetched again because its old head may be gone. With S for a separator, S A S S
    // B S becomes A S B S here.
    for (GList* node = webkit_context_menu_get_items(menu); node != nullptr;) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        node = node->next;
        const bool separator = webkit_context_menu_item_is_separator(item);
        if (separator && !after_entry) {
            webkit_context_menu_remove(menu, item);
            continue;
        }
        after_entry = !separator;
    }
    // The loop can leave one separator at the end, since it cannot tell that no entry follows. The
    // test for zero keeps count - 1 from wrapping round.
    if (const guint count = webkit_context_menu_get_n_items(menu); count > 0) {
        WebKitContextMenuItem* last = webkit_context_menu_get_item_at_position(menu, count - 1);
        if (webkit_context_menu_item_is_separator(last)) {
            webkit_context_menu_remove(menu, last);
        }
    }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
    prune(menu);
    // An empty menu is not shown at all.
    return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace

void attach_context_menu_filter(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace kelto::platform::gtk
