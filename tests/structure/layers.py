#!/usr/bin/env python3
"""Includes follow the layer order the README's folder layout names.

Usage: layers.py SOURCE_ROOT

The README's folder layout has one line `layers: a < b + c < d ...`, lowest first; folders joined
by `+` are one layer and may include each other. A file under src/X
may include headers of X and of any layer below X, never of a layer above it (a lower layer that
must reach up calls an interface it owns, or an event of the hub). Every folder under src/ must
have its place in the order.
"""
import os
import re
import sys


def layer_of(path_in_src):
    parts = path_in_src.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] == "shell" and len(parts) > 2 and parts[1] == "home":
        return "shell/home"
    return parts[0]


def main():
    root = sys.argv[1]
    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    m = re.search(r"^\s*layers:\s*(.+)$", readme, re.M)
    if not m:
        print("layers: the README's folder layout has no 'layers: a < b < ...' line")
        return 1
    order = [layer.strip() for layer in m.group(1).split("<")]
    rank = {name.strip(): i for i, layer in enumerate(order) for name in layer.split("+")}
    rank.setdefault("main", len(order))

    src = os.path.join(root, "src")
    problems = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
            here = layer_of(path)
            if here not in rank:
                problems.append(f"src/{path}: the folder '{here}' has no place in the README's layers line")
                continue
            for n, line in enumerate(open(os.path.join(folder, name), encoding="utf-8"), 1):
                inc = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not inc or "/" not in inc.group(1):
                    continue
                header = inc.group(1)
                there = layer_of(header)
                if there not in rank or rank[there] <= rank[here]:
                    continue
                problems.append(f"src/{path}:{n}: includes {header}: '{here}' is below '{there}'")
    if problems:
        print("layers: includes against the order " + " < ".join(order) + ":")
        for p in problems:
            print("  " + p)
        return 1
    print(f"layers: every include follows {' < '.join(order)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
