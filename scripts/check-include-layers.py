#!/usr/bin/env python3
"""Checks that the host's folders include each other one way only.

Every folder of host/ has a place in LAYERS, bottom first. A file may include headers of its own
folder and of the folders below it; an include of a folder above, or of a folder with no place,
is reported, and so is any include of host/ from runtime/ or platform/, which lie below the host.
A sub-folder (host/commands/menu) belongs to its top folder. Exits 1 when anything is reported.
"""
import pathlib
import re
import sys

# Bottom to top; the design document states the same order.
LAYERS = [
    "acl",
    "core",
    "lifecycle",
    "menu",
    "scripts",
    "scheme",
    "window",
    "channels",
    "commands",
    "events",
    "bridge",
    "app",
]
# Trees below the host: they include nothing of it.
BELOW_HOST = ["runtime", "platform"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"host/([^"/]+)/[^"]*"')
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inc"}


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)


def host_includes(path):
    with path.open(encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), line.strip()


def check(root):
    rank = {name: place for place, name in enumerate(LAYERS)}
    faults = []
    host = root / "host"
    for folder in sorted(p.name for p in host.iterdir() if p.is_dir()):
        if folder not in rank:
            faults.append(f"host/{folder}/: a folder with no place in the layer order")
    for path in sources(host):
        folder = path.relative_to(host).parts[0]
        if len(path.relative_to(host).parts) == 1 or folder not in rank:
            continue
        for number, target, line in host_includes(path):
            if target not in rank:
                faults.append(f"{path.relative_to(root)}:{number}: {line}: host/{target}/ has no place")
            elif rank[target] > rank[folder]:
                faults.append(
                    f"{path.relative_to(root)}:{number}: {line}: host/{folder}/ is below host/{target}/")
    for below in BELOW_HOST:
        for path in sources(root / below):
            for number, _, line in host_includes(path):
                faults.append(f"{path.relative_to(root)}:{number}: {line}: {below}/ is below host/")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layer order, bottom to top: "
              + " < ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
