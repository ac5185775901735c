/*
 * Takes over buttons 8 and 9 on a web view and gives the page script-made mouse events in their
 * place. Attaching stores a state object on the view and connects one handler to both presses and
 * releases, so the state has to be there before the first event. The handler updates the held
 * flags and click count, builds a script from them and starts it without waiting. A release also
 * asks for the script's result, and the history step is taken later, when that result arrives.
 */
#include "platform/gtk/gtk_side_buttons.hpp"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gtk/callback_data.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kStateKey = "kelto-side-buttons";
constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

// The page sees the numbers the other desktop gives these buttons.
constexpr int kPageBackButton = 3;
constexpr int kPageForwardButton = 4;

// Kept per view, so clicks in one view do not count towards those in another. The two flags are
// needed because GDK's modifier state has no masks for buttons 8 and 9.
struct SideButtonState {
    bool back_down = false;
    bool forward_down = false;
    // For the click count.
    guint last_button = 0;
    guint32 last_press_time = 0;
    double last_x = 0;
    double last_y = 0;
    int click_count = 0;
};

SideButtonState& state_of(WebKitWebView* view) {
    return *static_cast<SideButtonState*>(g_object_get_data(G_OBJECT(view), kStateKey));
}

int count_click(SideButtonState& state, const GdkEventButton* event) {
    GtkSettings* settings = gtk_settings_get_default();
    int double_click_time = 400;
    int double_click_distance = 5;
    g_object_get(settings, "gtk-double-click-time", &double_click_time, "gtk-double-click-distance",
                 &double_click_distance, nullptr);
    // Each press is compared with the one just before it, not with the first of the series. With a
    // limit of 400 ms, presses of one button in place at 1000, 1300 and 1800 count 1, 2, 1, since
    // the last gap is 500. The unsigned subtraction stays right when the 32-bit event time wraps
    // round.
    const bool repeated =
        state.click_count > 0 && state.last_button == event->button &&
        event->time - state.last_press_time <= static_cast<guint32>(double_click_time) &&
        std::abs(event->x - state.last_x) <= double_click_distance &&
        std::abs(event->y - state.last_y) <= double_click_distance;
    state.click_count = repeated ? state.click_count + 1 : 1;
    state.last_button = event->button;
    state.last_press_time = event->time;
    state.last_x = event->x;
    state.last_y = event->y;
    return state.click_count;
}

// The buttons held down, as the page's `buttons` mask counts them.
int buttons_mask(const SideButtonState& state, guint modifiers) {
    int mask = 0;
    if ((modifiers & GDK_BUTTON1_MASK) != 0) {
        mask |= 1;
    }
    // GDK numbers the right button 3 and the middle one 2, while the page's mask has right as 2
    // and middle as 4, so the two cross here. Left held while back goes down gives 1 + 8 = 9.
    if ((modifiers & GDK_BUTTON3_MASK) != 0) {
        mask |= 2;
    }
    if ((modifiers & GDK_BUTTON2_MASK) != 0) {
        mask |= 4;
    }
    if (state.back_down) {
        mask |= 8;
    }
    if (state.forward_down) {
        mask |= 16;
    }
    return mask;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

// Only numbers and fixed words go into the script. It answers whether the page let the event
// through (did not cancel it).
std::string dispatch_script(const char* type, int button, int buttons, int x, int y, int detail,
                            guint modifiers) {
    using std::to_string;
    // A document without a root element has nothing to receive the event, so the script answers
    // true, as if it was not cancelled. Otherwise the answer is that of dispatchEvent, which is
    // false once a listener has called preventDefault.
    return "(() => {"
           "const x = " +
           to_string(x) + ", y = " + to_string(y) +
           ";"
           "const target = document.elementFromPoint(x, y) || document.documentElement;"
           "if (!target) return true;"
           "const event = new MouseEvent('" +
           std::string(type) +
           "', {bubbles: true, "
           "cancelable: true, composed: true, view: window, detail: " +
           to_string(detail) + ", button: " + to_string(button) +
           ", buttons: " + to_string(buttons) +
           ", clientX: x, clientY: y, screenX: window.screenX + x, screenY: window.screenY + y"
           ", ctrlKey: " +
           flag((modifiers & GDK_CONTROL_MASK) != 0) +
           ", altKey: " + flag((modifiers & GDK_MOD1_MASK) != 0) +
           ", shiftKey: " + flag((modifiers & GDK_SHIFT_MASK) != 0) +
           ", metaKey: " + flag((modifiers & (GDK_SUPER_MASK | GDK_META_MASK)) != 0) +
           "});"
           "for (const name of ['x', 'pageX', 'layerX']) Object.defineProperty(event, name, "
           "{value: x});"
           "for (const name of ['y', 'pageY', 'layerY']) Object.defineProperty(event, name, "
           "{value: y});"
           "return target.dispatchEvent(event);"
           "})()";
}

// Runs when the mouseup script has finished. The page's button number travels inside the pointer
// itself, so there is nothing to free.
void after_mouseup(GObject* source, GAsyncResult* result, gpointer data) {
    auto* view = WEBKIT_WEB_VIEW(source);
    const bool back = GPOINTER_TO_INT(data) == kPageBackButton;
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(view, result, &error);
    // A page whose script could not run has not cancelled anything.
    const bool let_through = value == nullptr || jsc_value_to_boolean(value);
    if (!let_through) {
        return;
    }
    if (back) {
        webkit_web_view_go_back(view);
    } else {
        webkit_web_view_go_forward(view);
    }
}

gboolean on_button(GtkWidget* widget, GdkEventButton* event, gpointer) {
    if (event->button != kBackButton && event->button != kForwardButton) {
        return FALSE;
    }
    auto* view = WEBKIT_WEB_VIEW(widget);
    auto& state = state_of(view);
    const bool back = event->button == kBackButton;
    const int page_button = back ? kPageBackButton : kPageForwardButton;
    const bool press = event->type == GDK_BUTTON_PRESS;
    // GDK sends these in addition to the plain press. They must leave before the flags change:
    // `press` is false for them, so they would pass for a release and move through the history.
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
        return TRUE;  // already counted at its plain press
    }
    (back ? state.back_down : state.forward_down) = press;
    // A release repeats the count of the last press, so both events of a double click carry 2;
    // without an earlier press it reports 1.
    const int detail = press ? count_click(state, event) : std::max(state.click_count, 1);
    const std::string script = dispatch_script(
        press ? "mousedown" : "mouseup", page_button, buttons_mask(state, event->state),
        static_cast<int>(event->x), static_cast<int>(event->y), detail, event->state);
    // A mousedown has no callback, so cancelling it does not stop the history step; the answer to
    // the mouseup decides that.
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, press ? nullptr : after_mouseup,
                                        GINT_TO_POINTER(page_button));
    return TRUE;
}

}  // namespace

void attach_side_buttons(WebKitWebView* view) {
    g_object_set_data_full(G_OBJECT(view), kStateKey,
                           hand_over(std::make_unique<SideButtonState>()),
                           destroy_data<SideButtonState>);
    // Handlers connected this way run before the widget's own, so the TRUE they return ends the
    // event there.
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_button), nullptr);
    g_signal_connect(view, "button-release-event", G_CALLBACK(on_button), nullptr);
}

}  // namespace kelto::platform::gtk
