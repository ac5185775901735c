"""The product as the Debian package installs it: unpacked into a scratch root and started from
there by its desktop entry's command, with a home of its own."""

import os
import re
import shutil
import tempfile

import harness
import package_files as pf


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

        # The window carries its icon in the icon theme's sizes up to 256, each the installed
        # picture of that size, pixel for pixel: none is another scaled.
        sizes = [(32, 32), (16, 16), (48, 48), (128, 128), (256, 256)]
        icons = harness.window_icons_in_sizes(self.display, window, sizes)
        self.assertEqual([(width, height) for width, height, _ in icons], sizes)
        for width, height, argb in icons:
            installed = os.path.join(root, f"usr/share/icons/hicolor/{width}x{height}/apps",
                                     f"{keys['Icon']}.png")
            self.assertTrue(os.path.isfile(installed), installed)
            self.assertEqual(argb, harness.png_argb(installed), installed)
        self.display.screenshot(window, "installed-package-window.png")

        self.close_through_window_manager(window)
        self.assert_quiet_exit(app)
        # The run kept its data in its own home, under the identifier.
        self.assertTrue(os.path.isdir(os.path.join(self.profile.env["XDG_DATA_HOME"],
                                                   pf.IDENTIFIER)))


if __name__ == "__main__":
    import unittest
    unittest.main()
