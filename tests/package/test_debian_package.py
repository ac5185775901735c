"""The Debian package as the build makes it: control fields, files, the desktop's validators and
lintian, and dpkg installing, upgrading and removing it in a scratch root."""

import os
import plistlib
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

import package_files as pf


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=240, **kwargs)


def control_fields(deb):
    fields = {}
    name = None
    for line in run(["dpkg-deb", "--field", deb], check=True).stdout.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def depends_names(depends):
    return {re.match(r"\s*([^\s(]+)", item).group(1) for item in depends.split(",")}


def owning_packages(paths):
    """{path: package} in one dpkg query, which reads the whole package database. dpkg may know a
    library by its path from before /lib became a link to /usr/lib."""
    candidates = {}
    for path in paths:
        candidates[path] = path
        candidates[re.sub(r"^/usr/lib/", "/lib/", path)] = path
    found = run(["dpkg", "-S", *candidates]).stdout
    owners = {}
    for line in found.splitlines():
        package, _, owned = line.rpartition(": ")
        if owned in candidates:
            owners[candidates[owned]] = package.split(":")[0]
    return owners


class PackageContents(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not pf.PACKAGE_DIR:
            raise unittest.SkipTest("run through ctest, which makes the package first")
        cls.deb = pf.package_path()
        if not os.path.isfile(cls.deb):
            raise AssertionError(f"no package at {cls.deb}: " + str(os.listdir(pf.PACKAGE_DIR)))
        cls.root = tempfile.mkdtemp(prefix="kelto-package-")
        pf.unpack(cls.deb, cls.root)
        cls.fields = control_fields(cls.deb)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def staged(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def test_control_fields_name_the_application_and_its_maker(self):
        fields = self.fields
        self.assertEqual(fields["Package"], pf.PACKAGE_NAME)
        self.assertEqual(fields["Version"], pf.VERSION)
        self.assertEqual(fields["Architecture"], pf.architecture())
        self.assertEqual(fields["Section"], "web")
        self.assertEqual(fields["Priority"], "optional")
        self.assertEqual(fields["Homepage"], f"https://{pf.SERVICE_HOST}/")
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        synopsis, *extended = fields["Description"].split("\n")
        self.assertEqual(synopsis, pf.SUMMARY)
        self.assertTrue(extended and all(line.startswith(" ") for line in extended))

    def test_depends_names_the_package_of_every_library_the_executable_links(self):
        binary = self.staged(f"/usr/bin/{pf.PACKAGE_NAME}")
        dynamic = run(["objdump", "-p", binary], check=True).stdout
        needed = re.findall(r"^\s*NEEDED\s+(\S+)$", dynamic, re.MULTILINE)
        self.assertIn("libwebkit2gtk-4.1.so.0", needed)
        resolved = dict(re.findall(r"^\s*(\S+) => (\S+)", run(["ldd", binary]).stdout,
                                   re.MULTILINE))
        depends = depends_names(self.fields["Depends"])
        paths = {library: os.path.realpath(resolved[library]) for library in needed}
        owners = owning_packages(paths.values())
        for library, path in paths.items():
            with self.subTest(library=library):
                self.assertIn(owners.get(path), depends)
        # With the least version the executable's symbols need, where the library says.
        self.assertRegex(self.fields["Depends"], r"libwebkit2gtk-4\.1-0 \(>= [^)]+\)")

    def test_depends_on_the_spell_checking_back_end_and_a_dictionary(self):
        alternatives = [{name.strip().split(" ")[0] for name in item.split("|")}
                        for item in self.fields["Depends"].split(",")]
        self.assertIn({"libenchant-2-2"}, alternatives)
        self.assertIn({"hunspell-en-us", "hunspell-dictionary"}, alternatives)

    def test_installs_exactly_the_application_files_owned_by_root(self):
        listing = run(["dpkg-deb", "--contents", self.deb], check=True).stdout.splitlines()
        files = {}
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            path = path[1:] if path.startswith(".") else path
            self.assertEqual(owner, "root/root", line)
            if mode.startswith("d"):
                self.assertEqual(mode, "drwxr-xr-x", line)
            else:
                files[path] = mode
        self.assertEqual(sorted(files), pf.installed_files())
        for path, mode in files.items():
            expected = "-rwxr-xr-x" if path.startswith("/usr/bin/") else "-rw-r--r--"
            self.assertEqual(mode, expected, path)

    def test_desktop_entry_starts_the_executable_under_the_window_class(self):
        path = self.staged(f"/usr/share/applications/{pf.IDENTIFIER}.desktop")
        checked = run(["desktop-file-validate", path])
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        with open(path, encoding="utf-8") as entry:
            keys = dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)
        self.assertEqual(keys["Name"], "Kelto")
        self.assertEqual(keys["Comment"], pf.SUMMARY)
        self.assertEqual(keys["Exec"], pf.PACKAGE_NAME)
        self.assertEqual(keys["Icon"], pf.IDENTIFIER)
        self.assertEqual(keys["StartupWMClass"], pf.IDENTIFIER)
        self.assertEqual(keys["StartupNotify"], "true")
        self.assertTrue(shutil.which(keys["Exec"], path=self.staged("/usr/bin")))

    def test_metainfo_passes_the_validator_without_errors_or_warnings(self):
        path = self.staged(f"/usr/share/metainfo/{pf.IDENTIFIER}.metainfo.xml")
        checked = run(["appstreamcli", "validate", "--no-net", "--no-color", path])
        report = checked.stdout + checked.stderr
        self.assertEqual(checked.returncode, 0, report)
        self.assertNotRegex(report, r"(?m)^[EW]: ", report)
        with open(path, encoding="utf-8") as metainfo:
            text = metainfo.read()
        self.assertIn(f"<id>{pf.IDENTIFIER}</id>", text)
        self.assertIn(f"<summary>{pf.SUMMARY}</summary>", text)
        self.assertIn(f'<launchable type="desktop-id">{pf.IDENTIFIER}.desktop</launchable>', text)
        self.assertRegex(text, rf'<release version="{re.escape(pf.VERSION)}" date="\d{{4}}-')

    def test_icons_are_square_pictures_of_their_folder_size(self):
        for size in pf.ICON_SIZES:
            path = self.staged(f"/usr/share/icons/hicolor/{size}x{size}/apps/{pf.IDENTIFIER}.png")
            with open(path, "rb") as png:
                head = png.read(33)
            width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
            with self.subTest(size=size):
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual((width, height, depth, colour), (size, size, 8, 6))

    def test_lintian_reports_no_errors(self):
        checked = run(["lintian", "--no-cfg", "--display-info", self.deb])
        report = checked.stdout
        print(report, end="")  # the warnings and notes stay visible in the test log
        self.assertNotRegex(report, r"(?m)^E: ", report)
        self.assertNotIn(checked.returncode, (2,), checked.stderr)


class BundlePropertyList(unittest.TestCase):
    """The application bundle's settings for the other desktop system, written by the same
    generator: present, well-formed and naming an icon the repository has."""

    def test_names_the_identifier_version_and_icns_icon(self):
        path = os.environ.get("KELTO_BUNDLE_PLIST", "")
        if not path:
            raise unittest.SkipTest("run through ctest, which names the property list")
        with open(path, "rb") as plist:
            properties = plistlib.load(plist)
        self.assertEqual(properties["CFBundleIdentifier"], pf.IDENTIFIER)
        self.assertEqual(properties["CFBundleShortVersionString"], pf.VERSION)
        self.assertEqual(properties["CFBundleName"], "Kelto")
        icons = os.path.join(os.path.dirname(__file__), "..", "..", "icons")
        self.assertTrue(os.path.isfile(os.path.join(icons, properties["CFBundleIconFile"])))


class DpkgInScratchRoot(unittest.TestCase):
    """dpkg with its own root and database: the machine's own package set is left alone."""

    def setUp(self):
        if not pf.PACKAGE_DIR:
            raise unittest.SkipTest("run through ctest, which makes the package first")
        self.work = tempfile.mkdtemp(prefix="kelto-dpkg-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.root = os.path.join(self.work, "root")
        self.admin = os.path.join(self.root, "var/lib/dpkg")
        os.makedirs(os.path.join(self.admin, "updates"))
        os.makedirs(os.path.join(self.admin, "info"))
        open(os.path.join(self.admin, "status"), "w").close()

    def dpkg(self, *args):
        done = run(["dpkg", f"--root={self.root}", "--force-depends", "--force-not-root",
                    "--force-script-chrootless", f"--log={self.work}/dpkg.log", *args])
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def files_on_disk(self):
        found = set()
        for folder, _dirs, names in os.walk(self.root):
            for name in names:
                path = "/" + os.path.relpath(os.path.join(folder, name), self.root)
                if not path.startswith("/var/lib/dpkg/"):
                    found.add(path)
        return found

    def files_dpkg_lists(self):
        listed = self.dpkg("-L", pf.PACKAGE_NAME).splitlines()
        return {path for path in listed if os.path.isfile(os.path.join(self.root, path[1:]))}

    def older_package(self, deb):
        """The package as an earlier version: one icon size more than today's."""
        tree = os.path.join(self.work, "older")
        subprocess.run(["dpkg-deb", "--raw-extract", deb, tree], check=True)
        control_path = os.path.join(tree, "DEBIAN/control")
        with open(control_path, encoding="utf-8") as control:
            text = control.read()
        with open(control_path, "w", encoding="utf-8") as control:
            control.write(text.replace(f"Version: {pf.VERSION}", "Version: 26.25.0"))
        icons = os.path.join(tree, "usr/share/icons/hicolor")
        os.makedirs(os.path.join(icons, "64x64/apps"))
        shutil.copy(os.path.join(icons, f"48x48/apps/{pf.IDENTIFIER}.png"),
                    os.path.join(icons, f"64x64/apps/{pf.IDENTIFIER}.png"))
        os.remove(os.path.join(tree, "DEBIAN/md5sums"))
        older = os.path.join(self.work, "older.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zgzip", "--build", tree, older],
                       check=True, capture_output=True)
        return older

    def test_upgrade_over_an_older_version_and_removal_leave_no_stray_files(self):
        deb = pf.package_path()
        self.dpkg("--install", self.older_package(deb))
        self.assertEqual(self.files_on_disk(), self.files_dpkg_lists())
        self.assertEqual(len(self.files_on_disk()), len(pf.installed_files()) + 1)

        self.dpkg("--install", deb)
        status = self.dpkg("--status", pf.PACKAGE_NAME)
        self.assertIn(f"Version: {pf.VERSION}", status)
        self.assertIn("Status: install ok installed", status)
        self.assertEqual(self.files_on_disk(), set(pf.installed_files()))
        self.assertEqual(self.files_dpkg_lists(), set(pf.installed_files()))
        # Found on the installed root's PATH, as a user's shell would.
        self.assertTrue(shutil.which(pf.PACKAGE_NAME, path=os.path.join(self.root, "usr/bin")))

        self.dpkg("--purge", pf.PACKAGE_NAME)
        self.assertEqual(self.files_on_disk(), set())
        left = [folder for folder, _, _ in os.walk(self.root)
                if not os.path.relpath(folder, self.root).startswith(("var", "."))]
        self.assertEqual(left, [])


if __name__ == "__main__":
    unittest.main()
