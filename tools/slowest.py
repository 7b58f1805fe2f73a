#!/usr/bin/env python3
"""Prints where a build and a test run spent their time: the slowest compilation units of one or
more build trees (from ninja's .ninja_log) and the slowest tests (CTest runs each test suite as one
test) of their last ctest run (from Testing/Temporary/LastTest.log). Last, the tests of that run that
did not pass, each with the lines of its output that say why: a CI log keeps only its end.

    tools/slowest.py [--units N] [--suites N] [--since FILE] BUILD_DIR...

--since FILE counts only what was built or run after FILE was last modified (scripts/test touches
one when it starts, so that it reports its own run).
"""

import argparse
import os
import re
import sys


def units(build_dir, since):
    """(seconds, output) of each compilation whose output is still there, the latest first."""
    log = os.path.join(build_dir, ".ninja_log")
    if not os.path.exists(log):
        return []
    latest = {}
    with open(log) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4 or line.startswith("#"):
                continue
            start, end, output = int(fields[0]), int(fields[1]), fields[3]
            # Compilations only: objects, and precompiled headers.
            if output.endswith((".o", ".gch")):
                latest[output] = (end - start) / 1000.0
    result = []
    for output, seconds in latest.items():
        path = os.path.join(build_dir, output)
        try:
            if since is not None and os.path.getmtime(path) < since:
                continue
        except OSError:
            continue
        result.append((seconds, output))
    return result


def suites(build_dir, since):
    """(seconds, test) of each test of the tree's last ctest run."""
    log = os.path.join(build_dir, "Testing", "Temporary", "LastTest.log")
    if not os.path.exists(log) or (since is not None and os.path.getmtime(log) < since):
        return []
    result, name = [], None
    with open(log, errors="replace") as f:
        for line in f:
            m = re.match(r"^\d+/\d+ Test: (.+)$", line)
            if m:
                name = m.group(1).strip()
                continue
            m = re.match(r"^Test time =\s*([0-9.]+) sec", line)
            if m and name:
                result.append((float(m.group(1)), name))
                name = None
    return result


# Lines of a failing test's output that say why it failed.
WHY = re.compile(r"Failure|FAILED|Expected|Which is|Value of|Actual|error:|ERROR: |runtime error|"
                 r"WARNING: ThreadSanitizer|SUMMARY: |Timeout|Exception|Killed|Segmentation")


def failures(build_dir, since, most=15):
    """(test, [lines]) of each test of the tree's last ctest run that did not pass."""
    log = os.path.join(build_dir, "Testing", "Temporary", "LastTest.log")
    if not os.path.exists(log) or (since is not None and os.path.getmtime(log) < since):
        return []
    result, name, why = [], None, []
    with open(log, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"^\d+/\d+ Test: (.+)$", line)
            if m:
                name, why = m.group(1).strip(), []
                continue
            if name is None:
                continue
            if line.startswith("Test Passed."):
                name = None
            elif re.match(r"^Test (Failed|Not Run)|^\*\*\*", line) or line.startswith("Test time") and "Timeout" in line:
                result.append((name, why[:most] + [line]))
                name = None
            elif WHY.search(line) and not line.startswith(("Note: Google Test filter", "Command: ")):
                why.append(line[:300])
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build_dirs", nargs="+")
    ap.add_argument("--units", type=int, default=5)
    ap.add_argument("--suites", type=int, default=10)
    ap.add_argument("--since")
    opt = ap.parse_args()
    since = os.path.getmtime(opt.since) if opt.since else None
    all_units, all_suites = [], []
    for d in opt.build_dirs:
        tree = os.path.basename(os.path.normpath(d))
        all_units += [(s, f"{tree}: {o}") for s, o in units(d, since)]
        all_suites += [(s, f"{tree}: {n}") for s, n in suites(d, since)]
    if all_units and opt.units > 0:
        print(f"slowest compilation units ({len(all_units)} compiled):")
        for s, what in sorted(all_units, reverse=True)[:opt.units]:
            print(f"  {s:7.1f}s  {what}")
    if all_suites and opt.suites > 0:
        print(f"slowest test suites ({len(all_suites)} run):")
        for s, what in sorted(all_suites, reverse=True)[:opt.suites]:
            print(f"  {s:7.1f}s  {what}")
    failed = [(f"{os.path.basename(os.path.normpath(d))}: {n}", w)
              for d in opt.build_dirs for n, w in failures(d, since)]
    if failed:
        print(f"tests that failed ({len(failed)}):")
        for what, why in failed:
            print(f"  {what}")
            for line in why:
                print(f"      {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
