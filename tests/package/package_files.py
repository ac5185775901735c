"""Finds the Debian package the build made and reads what is in it, for the package tests."""

import os
import subprocess

PACKAGE_DIR = os.environ.get("KELTO_PACKAGE_DIR", "")
SERVICE_HOST = os.environ.get("KELTO_SERVICE_HOST", "apps.kelto.example")
IDENTIFIER = ".".join(reversed(SERVICE_HOST.split("."))) + ".desktop"
PACKAGE_NAME = "kelto-desktop"
VERSION = "26.26.0"
# What the launcher, the software centre and the package manager say of the application.
SUMMARY = "Use the Kelto service in its own window"
ICON_SIZES = (16, 32, 48, 128, 256, 512)


def architecture():
    return subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()


def package_path():
    """The package cpack made: named package_version_architecture.deb."""
    return os.path.join(PACKAGE_DIR, f"{PACKAGE_NAME}_{VERSION}_{architecture()}.deb")


def unpack(deb, root):
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)


def installed_files():
    """Every file the package installs, as absolute paths."""
    files = [f"/usr/bin/{PACKAGE_NAME}",
             f"/usr/share/applications/{IDENTIFIER}.desktop",
             f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml",
             f"/usr/share/man/man1/{PACKAGE_NAME}.1.gz",
             f"/usr/share/doc/{PACKAGE_NAME}/copyright",
             f"/usr/share/doc/{PACKAGE_NAME}/changelog.gz"]
    files += [f"/usr/share/icons/hicolor/{size}x{size}/apps/{IDENTIFIER}.png"
              for size in ICON_SIZES]
    return sorted(files)
