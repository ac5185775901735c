"""A desktop portal that takes its time: owns org.freedesktop.portal.Desktop on the session bus
and answers the Settings interface's ReadOne for org.freedesktop.appearance color-scheme with
VALUE only DELAY seconds after each call. Prints "ready" once it owns the name. Run with the
system's interpreter (python3-gi) on the session bus to serve.

    python3 slow_portal.py DELAY VALUE"""

import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadOne">
    <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
    <arg type="v" name="value" direction="out"/>
  </method>
  <signal name="SettingChanged">
    <arg type="s" name="namespace"/><arg type="s" name="key"/><arg type="v" name="value"/>
  </signal>
  <property name="version" type="u" access="read"/>
</interface></node>"""


def main():
    delay, value = float(sys.argv[1]), int(sys.argv[2])
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if tuple(parameters.unpack()) != ("org.freedesktop.appearance", "color-scheme"):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such key")
            return

        def answer():
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("u", value),)))
            return GLib.SOURCE_REMOVE
        GLib.timeout_add(int(delay * 1000), answer)

    def on_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 2)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    bus.register_object("/org/freedesktop/portal/desktop", info, on_call, on_property, None)

    def on_name(*_):
        print("ready", flush=True)
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop",
                                   Gio.BusNameOwnerFlags.NONE, on_name, lambda *_: loop.quit())
    loop.run()


main()
