"""A desktop session on a private bus (dbus-run-session) with the desktop's own services, started
by the bus on first use as on a real desktop: dconf for settings, the desktop portal
(xdg-desktop-portal) with its GTK back end, which publishes org.freedesktop.appearance
color-scheme from dconf, and the accessibility bus (AT-SPI) that screen readers read."""

import json
import os
import re
import shutil
import subprocess

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
# python3-pyatspi installs into the system's interpreter.
SYSTEM_PYTHON = "/usr/bin/python3"
PORTAL_READ = ["gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
               "--object-path", "/org/freedesktop/portal/desktop",
               "--method", "org.freedesktop.portal.Settings.Read",
               "org.freedesktop.appearance", "color-scheme"]
TOOLS = ["dbus-run-session", "gdbus", "gsettings", "/usr/libexec/xdg-desktop-portal",
         "/usr/libexec/xdg-desktop-portal-gtk", "/usr/libexec/dconf-service"]


BARE_SESSION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def session_for(test, services=True):
    """A session for an engine test, closed after it; on a machine without the services'
    tools the test is skipped."""
    missing = missing_tools()
    if missing:
        test.skipTest(f"missing {missing}: scripts/install-deps.sh --tests")
    session = DesktopSession(test.display, test.profile, services)
    test.addCleanup(session.close)
    return session


class DesktopSession:
    """The bus lives while its dbus-run-session does; the services it starts inherit the
    session's environment: the display, and the profile's folders, where dconf keeps the
    settings. The portal picks its GTK back end for a GNOME desktop."""

    def __init__(self, display, profile, services=True):
        env = {**display.env, **profile.env, "XDG_CURRENT_DESKTOP": "GNOME"}
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("GSETTINGS_BACKEND", None)
        config = None
        if not services:
            # A session bus that starts nothing: no portal, no settings service.
            config = os.path.join(profile.root, "bare-session.conf")
            with open(config, "w") as out:
                out.write(BARE_SESSION)
        self.bus = harness.SessionBus(env, config)
        # What the application and the tools run with.
        self.env = dict(self.bus.env, XDG_CURRENT_DESKTOP="GNOME")
        self.tool_env = dict(env, **self.env)

    def run(self, args, timeout=30):
        done = subprocess.run(args, env=self.tool_env, capture_output=True, text=True,
                              timeout=timeout)
        if done.returncode != 0:
            raise AssertionError(f"{args} failed: {done.stderr}")
        return done.stdout

    def set_color_scheme(self, value):
        """As the desktop's style switch does: "prefer-dark", "prefer-light" or "default"."""
        self.run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", value])

    def portal_color_scheme(self):
        """What the portal answers for org.freedesktop.appearance color-scheme (starting it
        first if need be): 0 no preference, 1 dark, 2 light."""
        out = self.run(PORTAL_READ, timeout=60)
        return int(re.search(r"uint32 (\d+)", out).group(1))

    def wait_for_portal(self, value, timeout=60):
        harness.wait_for(lambda: self.portal_color_scheme() == value, timeout,
                         interval=0.1, what=f"the portal to publish color-scheme {value}")

    def open_menus(self, pid):
        """The popup menus the process shows, as AT-SPI sees them: a list of menus, each a list
        of items {name, role, showing, x, y, width, height}."""
        out = self.run([SYSTEM_PYTHON, os.path.join(HERE, "atspi_menus.py"), str(pid)],
                       timeout=60)
        return json.loads(out)

    def menu_bar(self, pid):
        """The process's window menu bar as AT-SPI sees it: {role, name, enabled, checked,
        showing, shortcut, x, y, width, height, children}, or None."""
        out = self.run([SYSTEM_PYTHON, os.path.join(HERE, "atspi_menu_bar.py"), str(pid)],
                       timeout=60)
        return json.loads(out)

    def close(self):
        self.bus.close()
