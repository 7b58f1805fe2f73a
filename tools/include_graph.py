#!/usr/bin/python3
"""The folder include graph of src/: which folder includes headers of which, and how often.

    include_graph.py            every edge between folders, then the pairs that include each other
    include_graph.py --pairs    only the two-way pairs, heaviest first, and their number
    include_graph.py --files A B    the include lines of folder A that name folder B
    include_graph.py --check DOC    fails unless every include between folders keeps the folder
                                    order written in DOC (docs/architecture.md, "Layers")

An edge counts include lines (`#include "folder/..."` or `<folder/...>`), one per line, in the
.h/.hpp/.c/.cpp/.inc/.S files of a folder and its sub-folders.
"""
import os
import re
import signal
import sys
from collections import defaultdict

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(TOP, "src")
SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inc", ".S")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<](?:\.\./)*([A-Za-z0-9_]+)/')


def folders():
    return sorted(d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d)))


def include_lines():
    """Yields (folder, path relative to the top, line number, included folder, line)."""
    names = set(folders())
    for folder in sorted(names):
        for root, _, files in os.walk(os.path.join(SRC, folder)):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) in names and m.group(1) != folder:
                            yield folder, os.path.relpath(path, TOP), number, m.group(1), line.strip()


def graph():
    edges = defaultdict(int)
    for folder, _, _, other, _ in include_lines():
        edges[(folder, other)] += 1
    return edges


def two_way(edges):
    pairs = []
    for (a, b), n in edges.items():
        if a < b and (b, a) in edges:
            pairs.append((a, b, n, edges[(b, a)]))
    pairs.sort(key=lambda p: (-min(p[2], p[3]), -(p[2] + p[3]), p[0], p[1]))
    return pairs


ORDER_MARK = "<!-- folder order -->"
UPWARD = re.compile(r"^- `([a-z0-9_]+)` includes `([a-z0-9_]+)`: \S")


def read_order(doc):
    """The folder order of DOC: the folders above the foundation from the top down, the foundation's
    folders (one level: they use each other freely), and the upward includes allowed, each a pair
    (lower, upper). The order is the fenced block after ORDER_MARK: one folder a line, its name first;
    the line starting with dashes divides the upper folders from the foundation below it. An allowed
    upward include is a line `- `lower` includes `upper`: reason`."""
    upper, foundation, allowed = [], [], set()
    with open(doc, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index(ORDER_MARK) + 2
    except ValueError:
        raise SystemExit(f"{doc}: no line {ORDER_MARK}")
    below = False
    for line in lines[start:]:
        if line.startswith("```"):
            break
        words = line.split()
        if not words:
            continue
        if words[0].startswith("--"):
            below = True
        else:
            (foundation if below else upper).append(words[0])
    for line in lines:
        m = UPWARD.match(line)
        if m:
            allowed.add((m.group(1), m.group(2)))
    return upper, foundation, allowed


def check(doc):
    upper, foundation, allowed = read_order(doc)
    level = {name: i for i, name in enumerate(upper)}
    level.update({name: len(upper) for name in foundation})
    problems = []
    missing = [name for name in folders() if name not in level]
    if missing:
        problems.append(f"folders of src/ not in the order: {' '.join(missing)}")
    used = set()
    for folder, path, number, other, line in include_lines():
        if folder not in level or other not in level or level[folder] < level[other]:
            continue
        if folder in foundation and other in foundation:
            continue
        if (folder, other) in allowed:
            used.add((folder, other))
            continue
        problems.append(f"{path}:{number}: {folder} includes {other}, above it: {line}")
    for lower, higher in sorted(allowed - used):
        problems.append(f"{doc}: `{lower}` includes `{higher}` is allowed, but no include needs it now")
    rel = os.path.relpath(doc, TOP)
    if problems:
        print(f"check_layers: includes against the folder order of {rel}:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    pairs = two_way(graph())
    print(f"check_layers: includes keep the folder order ({len(allowed)} upward includes allowed, "
          f"{len(pairs)} two-way pairs)")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(os.path.abspath(argv[2]))
    if len(argv) == 4 and argv[1] == "--files":
        for folder, path, number, other, line in include_lines():
            if folder == argv[2] and other == argv[3]:
                print(f"{path}:{number}: {line}")
        return 0
    edges = graph()
    if len(argv) == 1:
        for (a, b), n in sorted(edges.items()):
            print(f"{a} -> {b} {n}")
        print()
    elif argv[1:] != ["--pairs"]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    pairs = two_way(edges)
    for a, b, ab, ba in pairs:
        print(f"{a}/{b} {ab}/{ba}")
    print(f"{len(pairs)} two-way pairs, {len(edges)} edges between {len(folders())} folders")
    return 0


if __name__ == "__main__":
    # Read through a pipe that closes early (head): end quietly.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv))
