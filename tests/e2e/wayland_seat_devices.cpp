// Plugs a keyboard and a pointer into a wlroots compositor's seat, for as long as its standard
// input stays open, and drives them from there. A headless compositor has no input devices, so
// its seat offers clients neither keyboard nor pointer; a device that lives only as long as one
// command (as wtype's keyboard does) comes and goes around the client binding it, and comes with
// a keymap of its own. Commands, one a line, each answered "ok" once the compositor has taken it:
// "move X Y WIDTH HEIGHT" (a point of the WIDTH x HEIGHT output layout), "press N" and
// "release N" (N: X button number 1, 2, 3, 8 or 9), "keydown CODE" and "keyup CODE" (kernel key
// codes, on a US keymap).
//
// The two protocols are wlroots' own (virtual keyboard, virtual pointer); the few requests used
// are spelled out here rather than generated from protocol files that no Debian package ships.
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

// Objects made by the requests below: nothing is sent on them but the keymap.
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes}, {"key", "uuu", kNoTypes}, {"modifiers", "uuuu", kNoTypes}};
const wl_interface kVirtualKeyboard = {"zwp_virtual_keyboard_v1", 1, 3,
                                       kKeyboardRequests,         0, nullptr};
// The pointer's requests up to frame, in protocol order.
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes}, {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes}, {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 5,
                                      kPointerRequests,          0, nullptr};
enum KeyboardRequest : uint32_t { kKey = 1, kModifiers = 2 };
enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };

const wl_interface* kKeyboardCreateTypes[] = {&wl_seat_interface, &kVirtualKeyboard};
const wl_message kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kKeyboardCreateTypes}};
const wl_interface kKeyboardManager = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                       kKeyboardManagerRequests,          0, nullptr};

const wl_interface* kPointerCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", kPointerCreateTypes}};
const wl_interface kPointerManager = {"zwlr_virtual_pointer_manager_v1", 1, 1,
                                      kPointerManagerRequests,           0, nullptr};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* keyboard_manager = nullptr;
    wl_proxy* pointer_manager = nullptr;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view kind = interface;
    if (kind == wl_seat_interface.name && globals.seat == nullptr) {
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (kind == kKeyboardManager.name) {
        globals.keyboard_manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kKeyboardManager, 1));
    } else if (kind == kPointerManager.name) {
        globals.pointer_manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kPointerManager, 1));
    }
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {on_global, on_global_remove};

// The default keymap of the xkb rules (a US layout), and the state of its modifiers as the keys
// go down and up: a virtual keyboard's client tells the compositor its modifiers itself.
struct Keymap {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = context != nullptr ? xkb_keymap_new_from_names(context, nullptr,
                                                                        XKB_KEYMAP_COMPILE_NO_FLAGS)
                                            : nullptr;
    xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;

    Keymap() = default;
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;
    ~Keymap() {
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }

    // The keymap's text in a file the compositor can map; -1 when there is none.
    int file(uint32_t& size) const {
        char* text = keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)
                                       : nullptr;
        int fd = -1;
        if (text != nullptr) {
            size = static_cast<uint32_t>(std::strlen(text) + 1);
            fd = memfd_create("keymap", MFD_CLOEXEC);
            if (fd >= 0 && write(fd, text, size) != static_cast<ssize_t>(size)) {
                close(fd);
                fd = -1;
            }
        }
        std::free(text);
        return fd;
    }
};

// X buttons as the kernel numbers them: left, middle, right, then back and forward (8, 9).
uint32_t evdev_button(unsigned button) {
    switch (button) {
        case 1:
            return 0x110;
        case 2:
            return 0x112;
        case 3:
            return 0x111;
        case 8:
            return 0x113;
        case 9:
            return 0x114;
        default:
            return 0;
    }
}

uint32_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_seat_devices: cannot connect to the compositor\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.keyboard_manager == nullptr ||
        globals.pointer_manager == nullptr) {
        std::fprintf(stderr,
                     "wayland_seat_devices: the compositor lacks a seat or the virtual "
                     "keyboard and pointer protocols\n");
        return 1;
    }
    Keymap keys;
    uint32_t size = 0;
    const int keymap = keys.state != nullptr ? keys.file(size) : -1;
    if (keymap < 0) {
        std::fprintf(stderr, "wayland_seat_devices: no keymap\n");
        return 1;
    }
    wl_proxy* keyboard = wl_proxy_marshal_constructor(globals.keyboard_manager, 0,
                                                      &kVirtualKeyboard, globals.seat, nullptr);
    wl_proxy_marshal(keyboard, 0, uint32_t{WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1}, keymap, size);
    close(keymap);
    wl_proxy* pointer = wl_proxy_marshal_constructor(globals.pointer_manager, 0, &kVirtualPointer,
                                                     globals.seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_seat_devices: the compositor refused the devices\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    // One command a line, answered "ok" once the compositor has seen it.
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned x = 0;
        unsigned y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned button = 0;  // or key
        char action[16] = {};
        if (std::sscanf(line, "move %u %u %u %u", &x, &y, &width, &height) == 4) {
            wl_proxy_marshal(pointer, kMotionAbsolute, now_ms(), x, y, width, height);
        } else if (std::sscanf(line, "%15s %u", action, &button) == 2 &&
                   (std::strcmp(action, "press") == 0 || std::strcmp(action, "release") == 0) &&
                   evdev_button(button) != 0) {
            wl_proxy_marshal(pointer, kButton, now_ms(), evdev_button(button),
                             uint32_t{std::strcmp(action, "press") == 0 ? 1U : 0U});
        } else if (std::sscanf(line, "%15s %u", action, &button) == 2 &&
                   (std::strcmp(action, "keydown") == 0 || std::strcmp(action, "keyup") == 0)) {
            const bool down = std::strcmp(action, "keydown") == 0;
            wl_proxy_marshal(keyboard, kKey, now_ms(), button, uint32_t{down ? 1U : 0U});
            // xkb numbers keys 8 above the kernel.
            xkb_state_update_key(keys.state, button + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
            wl_proxy_marshal(keyboard, kModifiers,
                             xkb_state_serialize_mods(keys.state, XKB_STATE_MODS_DEPRESSED),
                             xkb_state_serialize_mods(keys.state, XKB_STATE_MODS_LATCHED),
                             xkb_state_serialize_mods(keys.state, XKB_STATE_MODS_LOCKED),
                             xkb_state_serialize_layout(keys.state, XKB_STATE_LAYOUT_EFFECTIVE));
        } else {
            std::printf("unknown command: %s", line);
            std::fflush(stdout);
            continue;
        }
        if (std::strncmp(line, "key", 3) != 0) {
            wl_proxy_marshal(pointer, kFrame);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wayland_seat_devices: the compositor went away\n");
            return 1;
        }
        std::puts("ok");
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
