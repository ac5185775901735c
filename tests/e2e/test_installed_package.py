"""The product as the Debian package installs it: unpacked into a scratch root and started from
there by its desktop entry's command, with a home of its own."""

import os
import re
import shutil
import subprocess
import tempfile

import harness
import package_files as pf


def wm_icon_argb(display, window):
    """The window's first _NET_WM_ICON picture: (width, height, [ARGB values])."""
    out = display.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"])
    values = [int(value) for value in re.findall(r"\d+", out.split("=", 1)[1])]
    width, height = values[0], values[1]
    return width, height, values[2:2 + width * height]


def png_argb(display, path):
    """A PNG's pixels as ARGB values, decoded by ImageMagick."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                         check=True, timeout=30).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
            for i in range(0, len(raw), 4)]


class InstalledPackage(harness.EngineTestCase):

    def test_starts_from_the_desktop_entry_with_its_class_and_the_installed_icon(self):
        root = tempfile.mkdtemp(prefix="kelto-staged-")
        self.addCleanup(shutil.rmtree, root, True)
        pf.unpack(pf.package_path(), root)
        with open(os.path.join(root, f"usr/share/applications/{pf.IDENTIFIER}.desktop"),
                  encoding="utf-8") as entry:
            keys = dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)

        # The desktop starts the entry's command from PATH.
        path = os.path.join(root, "usr/bin") + os.pathsep + os.environ.get("PATH", "")
        binary = shutil.which(keys["Exec"], path=path)
        self.assertEqual(binary, os.path.join(root, "usr/bin", pf.PACKAGE_NAME))
        app = self.launch(binary, extra_env={"PATH": path})
        window = app.main_window()
        self.assertEqual(self.display.windows_of(app.pid)[0][1], keys["Name"])

        wm_class = self.display.run(["xprop", "-id", window, "WM_CLASS"])
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class),
                         [keys["StartupWMClass"], keys["StartupWMClass"]])
        self.assertEqual(keys["StartupWMClass"], pf.IDENTIFIER)

        width, height, argb = harness.wait_for(
            lambda: "_NET_WM_ICON" in self.display.run(["xprop", "-id", window]) and
            wm_icon_argb(self.display, window), 10, what="the window icon")
        installed = os.path.join(root, f"usr/share/icons/hicolor/{width}x{height}/apps",
                                 f"{keys['Icon']}.png")
        self.assertTrue(os.path.isfile(installed), installed)
        self.assertEqual(argb, png_argb(self.display, installed))
        self.display.screenshot(window, "installed-package-window.png")

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)
        # The run kept its data in its own home, under the identifier.
        self.assertTrue(os.path.isdir(os.path.join(self.profile.env["XDG_DATA_HOME"],
                                                   pf.IDENTIFIER)))


if __name__ == "__main__":
    import unittest
    unittest.main()
