#!/usr/bin/env bash
# Installs the Debian packages the build and the application need, with --tests those the tests
# need too, with --fuzz the clang that builds the libFuzzer targets (the fuzz preset), and with
# --tidy the clang-tidy of scripts/run-clang-tidy.sh.
# Idempotent: apt-get runs only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libgtk-3-dev libwebkit2gtk-4.1-dev libenchant-2-dev libx11-dev
    libboost1.81-dev libboost-json1.81-dev libboost-url1.81-dev
    libbrotli-dev libicu-dev zlib1g-dev
    dpkg-dev file
)
for option in "$@"; do
    case "$option" in
        --tests)
            packages+=(libgtest-dev libgmock-dev xvfb openbox xdotool wmctrl x11-utils imagemagick
                python3 nodejs desktop-file-utils appstream lintian dbus-daemon dbus-bin clang-format
                sway grim libwayland-dev libxkbcommon-dev
                libglib2.0-bin xdg-desktop-portal xdg-desktop-portal-gtk dconf-cli
                dconf-gsettings-backend gsettings-desktop-schemas at-spi2-core python3-pyatspi
                python3-gi gir1.2-gtk-3.0 hunspell-en-us strace) ;;
        --fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
        --tidy) packages+=(clang-tidy-16) ;;
        *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
        "${missing[@]}"
fi
