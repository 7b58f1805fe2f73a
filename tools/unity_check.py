#!/usr/bin/env python3
"""Looks for what could make a unity group (cmake/unity.cmake) compile differently from its files
compiled one by one, where the compiler might not say so.

    tools/unity_check.py BUILD_DIR [-j JOBS] [--objects DIR] [--write] [SUBSTRING...]

BUILD_DIR is a configured tree with unity groups (a sanitizer tree). Groups change as files come
and go, so any two files that a target groups from one folder are checked as if they met in one
group; SUBSTRINGs pick the folders (as "<target> <folder>") or files that contain one of them.
Each file is compiled by itself (without optimisation or sanitizers, into a temporary folder) and
its symbols read with nm. Reported:

- a function with internal linkage (static, or in an unnamed namespace) in one file whose name
  another file of the folder also gives a function: in one translation unit the two may overload
  each other without a word (or are defined twice);
- a macro one file defines (and does not undefine) that another uses as a word without defining
  it first, or asks about with #if;
- a file-level `using namespace X` in one file, while another names a function that X also holds:
  following it, the other may reach X's;
- #pragma pack or diagnostic changes, which last past the end of the file;
- one external function or variable defined in two files;
- what the compiler refuses when the files of a folder that are left are compiled as one, in
  the order of their names and the other way round (a constant or type defined twice, a macro
  that breaks a header another file reads).

Variables and types of one name that meet are errors or ambiguities the compiler reports.

It ends with files whose leaving out ends every finding; --write adds them to
cmake/unity_apart.cmake (see docs/architecture.md, "Build"). Exits 1 when it reports something.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SKIP_PREFIXES = ("vtable for", "typeinfo", "guard variable", "VTT for", "construction vtable",
                 "non-virtual thunk", "virtual thunk", "covariant return thunk", "_GLOBAL__",
                 "__static_initialization", "__asan", "__ubsan", "__sanitizer", "__cxx_global",
                 "transaction clone", "reference temporary", "TLS ", "__odr_asan")
ANON = "@anon"


def components(name):
    """The scope components of a demangled name without its parameters, or None for names that
    cannot clash (operators, lambdas, function-local statics)."""
    if name.startswith(SKIP_PREFIXES) or "operator" in name or "{lambda" in name or "._" in name:
        return None
    name = name.replace("(anonymous namespace)", ANON)
    parts, depth, cur, i = [], 0, "", 0
    while i < len(name):
        c = name[i]
        if c in "<[{":
            depth += 1
        elif c in ">]}":
            depth -= 1
        elif c == "(" and depth == 0:
            rest = name[i:]
            close = _matching(rest)
            if close < 0:
                return None
            # A function-local entity: "f(int)::s".
            if rest[close + 1:].startswith("::"):
                return None
            break
        elif c == ":" and depth == 0 and name.startswith("::", i):
            parts.append(cur)
            cur = ""
            i += 2
            continue
        cur += c
        i += 1
    parts.append(cur)
    parts = [re.sub(r"<.*$", "", p).strip() for p in parts]
    if not parts[-1] or not re.match(r"^[A-Za-z_]\w*$", parts[-1]):
        return None
    return parts


def _matching(s):
    depth = 0
    for i, c in enumerate(s):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def symbols(obj):
    """(kind, demangled, file) of every symbol of an object: kind 'local', 'global', 'weak' or
    'undefined'; file where a defined one is, from the debug information."""
    out = subprocess.run(["nm", "-C", "-l", obj], capture_output=True, text=True, check=True).stdout
    result = []
    for line in out.splitlines():
        m = re.match(r"^(?:[0-9a-f]+)?\s+([A-Za-z])\s+([^\t]*)(?:\t(.*):\d+)?$", line)
        if not m:
            continue
        t, name, where = m.groups()
        if t == "U":
            kind = "undefined"
        elif t.islower() and t not in "uvw":
            kind = "local"
        elif t in "TDBRGS":
            kind = "global"
        else:
            kind = "weak"
        result.append((kind, name, os.path.normpath(where) if where else ""))
    return result


def namespaces(source_dir):
    names = {"std", "testing", "__gnu_cxx", "__cxx11", ANON, ""}
    pattern = re.compile(r"\bnamespace\s+([A-Za-z_][\w:]*)\s*\{")
    for top in ("src", "tests", "tools", "bench"):
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            for f in files:
                if f.endswith((".h", ".cpp", ".hpp")):
                    with open(os.path.join(root, f), errors="replace") as fh:
                        for n in pattern.findall(fh.read()):
                            names.update(n.split("::"))
    return names


def free(parts, spaces):
    """Whether a name is a function or variable of a namespace, not a member of a class."""
    return parts is not None and all(p in spaces for p in parts[:-1])


def without_anon(parts):
    return [p for p in parts if p != ANON]


def compiler_args(command):
    """The compile command without the launcher, the output and the source."""
    args = shlex.split(command)
    while args and (os.path.basename(args[0]) in ("env", "ccache") or "=" in args[0]):
        args.pop(0)
    cleaned, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = True
            continue
        cleaned.append(a)
    return cleaned


def compile_member(command, member, out):
    args = [a for a in compiler_args(command) if not a.startswith(("-fsanitize", "-O", "-g", "-W"))]
    args += ["-O0", "-g", "-w", "-fkeep-static-functions", "-MD", "-MF", out + ".d", "-c", member, "-o", out]
    r = subprocess.run(args, capture_output=True, text=True)
    return r.returncode, r.stderr


def depend_member(command, member, out):
    args = [a for a in compiler_args(command) if not a.startswith(("-fsanitize", "-O", "-g", "-W"))]
    r = subprocess.run(args + ["-w", "-M", "-MF", out + ".d", member], capture_output=True, text=True)
    return r.returncode, r.stderr


def compile_all(command, members, out, source_dir, tmp, label):
    """Compiles the members not yet left out as one translation unit, in the order of their names
    and the other way round; at each refusal finds the earlier member it needs (by halving) and
    leaves one of the two out. The members left out, and a message for each refusal."""
    out = set(out)
    here = tempfile.mkdtemp(dir=tmp)
    pairs, messages = [], []
    for reverse in (False, True):
        while True:
            rest = sorted((m for m in members if m not in out), reverse=reverse)
            failed = compile_together(command, rest, source_dir, here)
            if not failed:
                break
            if None in failed:
                messages.append(f"the folder does not compile as one: {failed[None]}")
                return out, messages
            x = next(m for m in rest if m in failed)
            before = rest[:rest.index(x)]
            lo, hi = 0, len(before)
            if compile_together(command, [x], source_dir, here):
                hi = 0
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if x in compile_together(command, before[:mid] + [x], source_dir, here):
                    hi = mid
                else:
                    lo = mid
            culprit = before[hi - 1] if hi > 0 else None
            messages.append(f"{x} does not compile after {culprit or 'itself'}: {failed[x]}")
            pairs.append((culprit, x))
            count = lambda m: sum(m in p for p in pairs)
            out.add(culprit if culprit and count(culprit) > count(x) else x)
    return out, messages


def headers(out, source_dir):
    """The project's headers a member read, from its dependency file."""
    try:
        text = open(out + ".d").read().replace("\\\n", " ")
    except OSError:
        return []
    deps = text.split(":", 1)[1].split() if ":" in text else []
    root = os.path.join(source_dir, "")
    return [d for d in deps if d.startswith(root) and d.endswith((".h", ".hpp"))]


def compile_together(command, members, source_dir, tmp):
    """Compiles the members as one translation unit, in this order; the members whose text the
    compiler stopped at, with its first message for each."""
    unity = os.path.join(tmp, "together.cpp")
    with open(unity, "w") as f:
        f.writelines(f'#include "{m}"\n' for m in members)
    args = compiler_args(command) + ["-fsyntax-only", "-iquote", source_dir, "-c", unity]
    r = subprocess.run(args, capture_output=True, text=True, cwd=tmp)
    failed, chain, last = {}, [], None
    paths = {os.path.normpath(os.path.join(source_dir, m)): m for m in members}
    for line in r.stderr.splitlines():
        m = re.match(r"^(?:In file included from|\s+from) (.+?):\d+[:,]", line)
        if m:
            chain.append(os.path.normpath(os.path.join(tmp, m.group(1))))
            continue
        m = re.match(r"^(.+?):\d+:\d+: (?:fatal )?error: (.*)$", line)
        if m:
            where = os.path.normpath(os.path.join(tmp, m.group(1)))
            last = (paths.get(where) or next((paths[c] for c in chain if c in paths), None), m.group(2), bool(paths.get(where)))
            if last[0] and last[0] not in failed:
                failed[last[0]] = last[1]
        # An error inside a header's macro belongs to the member that expanded the macro.
        m = re.match(r"^(.+?):\d+:\d+: note: in expansion of macro", line)
        if m and last and not last[2]:
            member = paths.get(os.path.normpath(os.path.join(tmp, m.group(1))))
            if member:
                if failed.get(last[0]) == last[1]:
                    del failed[last[0]]
                failed.setdefault(member, last[1])
                last = (member, last[1], True)
        if not line.startswith((" ", "In file")):
            chain = []
    if r.returncode != 0 and not failed:
        failed[None] = r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "failed"
    return failed


_header_words = {}


def header_words(path):
    if path not in _header_words:
        _header_words[path] = words(open(path, errors="replace").read())
    return _header_words[path]


def words(text):
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    return set(re.findall(r"\b[A-Za-z_]\w*\b", text))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build_dir")
    ap.add_argument("patterns", nargs="*")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--objects", help="keeps the objects in this folder for the next run")
    ap.add_argument("--write", action="store_true", help="adds the files to leave out to cmake/unity_apart.cmake")
    opt = ap.parse_intermixed_args()
    build = os.path.abspath(opt.build_dir)
    cache = open(os.path.join(build, "CMakeCache.txt")).read()
    source_dir = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache, re.M).group(1)
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    unity_root = os.path.join(build, "unity") + os.sep
    # The members of a target's groups, by folder: groups change as files come and go, so that
    # any two members of a folder may meet in one group.
    folders, alone = {}, {}
    for e in entries:
        f = e["file"]
        if not f.startswith(unity_root):
            target = re.search(r"CMakeFiles/([^/]+)\.dir/", e["command"])
            rel = os.path.relpath(f, source_dir)
            if target and f.endswith(".cpp") and not rel.startswith(".."):
                alone.setdefault(f"{target.group(1)} {os.path.dirname(rel)}", []).append((e["command"], rel))
            continue
        target = os.path.relpath(f, unity_root).split(os.sep)[0]
        for m in re.findall(r'^#include "([^"]+)"', open(f).read(), re.M):
            label = f"{target} {os.path.dirname(m)}"
            folders.setdefault(label, (e["command"], []))[1].append(m)
    chosen = sorted(label for label, (_, members) in folders.items()
                    if not opt.patterns or any(p in label or any(p in m for m in members)
                                               for p in opt.patterns))
    spaces = namespaces(source_dir)
    found = 0
    apart = []
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(opt.jobs) as pool:
        objects = opt.objects or tmp
        jobs = {}
        for gi, label in enumerate(chosen):
            command, members = folders[label]
            for ai, (acommand, a) in enumerate(alone.get(label, [])):
                out = os.path.join(objects, label.split()[0], a + ".o")
                os.makedirs(os.path.dirname(out), exist_ok=True)
                source = os.path.join(source_dir, a)
                if opt.objects and os.path.exists(out) and os.path.getmtime(out) > os.path.getmtime(source):
                    jobs[(gi, "alone", ai)] = (out, pool.submit(lambda: (0, "")))
                else:
                    jobs[(gi, "alone", ai)] = (out, pool.submit(compile_member, acommand, source, out))
            for mi, m in enumerate(members):
                source = os.path.join(source_dir, m)
                out = os.path.join(objects, label.split()[0], m + ".o")
                os.makedirs(os.path.dirname(out), exist_ok=True)
                if opt.objects and os.path.exists(out) and os.path.getmtime(out) > os.path.getmtime(source):
                    jobs[(gi, mi)] = (out, pool.submit(lambda: (0, "")) if os.path.exists(out + ".d") else
                                      pool.submit(depend_member, command, source, out))
                else:
                    jobs[(gi, mi)] = (out, pool.submit(compile_member, command, source, out))
        for gi, label in enumerate(chosen):
            command, members = folders[label]
            syms, texts, hdrs = [], [], []
            for mi, m in enumerate(members):
                out, fut = jobs[(gi, mi)]
                rc, err = fut.result()
                if rc != 0:
                    print(f"{label}: {m} does not compile by itself:\n{err}")
                    found += 1
                    syms.append([])
                else:
                    syms.append(symbols(out))
                texts.append(open(os.path.join(source_dir, m), errors="replace").read())
                hdrs.append(set(headers(out, source_dir)))
            findings = report(members, syms, texts, hdrs, spaces)
            # A file compiled by itself may define what a member defines too.
            for ai, (_, a) in enumerate(alone.get(label, [])):
                out, fut = jobs[(gi, "alone", ai)]
                if fut.result()[0] != 0:
                    continue
                theirs = {name for kind, name, _ in symbols(out) if kind == "global"}
                for mi, member_syms in enumerate(syms):
                    for name in sorted(theirs & {n for k, n, _ in member_syms if k == "global"}):
                        findings.append((mi, None, f"{members[mi]} and {a} (by itself) both define {name}"))
            for _, _, text in findings:
                print(f"{label}: {text}")
            found += len(findings)
            out_ = {members[i] for i in leave_out(len(members), findings)} if findings else set()
            jobs[label] = pool.submit(compile_all, command, members, out_, source_dir, tmp, label)
        for label in chosen:
            out_, messages = jobs[label].result()
            for text in messages:
                print(f"{label}: {text}")
            found += len(messages)
            apart.extend(out_)
    if found == 0:
        print(f"{len(chosen)} folders of targets: nothing found")
        return 0
    print("Left out, these files would end every finding:")
    for m in sorted(set(apart)):
        print(f"  {m}")
    if opt.write:
        write_apart(source_dir, apart)
        print("They are now in cmake/unity_apart.cmake: configure again.")
    return 1


def write_apart(source_dir, more):
    """Adds files to the list of cmake/unity_apart.cmake, which stays sorted."""
    path = os.path.join(source_dir, "cmake", "unity_apart.cmake")
    text = open(path).read()
    m = re.search(r"set\(TESSIX_UNITY_APART\n(.*?)\)", text, re.S)
    files = sorted(set(m.group(1).split()) | set(more))
    body = "".join(f"    {f}\n" for f in files)
    open(path, "w").write(text[:m.start(1)] + body + text[m.end(1):])


def report(members, syms, texts, hdrs, spaces):
    """Findings as (file, other file or None, text)."""
    findings = []
    # Free names of each member: internal ones it defines, and every one it names.
    internal, named = [], []
    for member, member_syms in zip(members, syms):
        inside, every = {}, {}
        for kind, name, where in member_syms:
            parts = components(name)
            # Functions only: a variable or type met twice is an error or an ambiguity the
            # compiler reports, while functions of one name overload each other without a word.
            if not free(parts, spaces) or "(" not in name.replace("(anonymous namespace)", ""):
                continue
            last = parts[-1]
            every.setdefault(last, set()).add("::".join(without_anon(parts)))
            # Internal names of a shared header are one entity in one translation unit.
            if kind == "local" and where.endswith(os.sep + member):
                inside.setdefault(last, set()).add(name)
        internal.append(inside)
        named.append(every)
    for a, inside in enumerate(internal):
        for last, names in sorted(inside.items()):
            for b, every in enumerate(named):
                if a != b and last in every:
                    findings.append((a, b, f"{members[a]} has {sorted(names)[0]} internally; "
                                           f"{members[b]} names {sorted(every[last])[0]}"))
    # One external definition in two files: which of them a program gets depends on which
    # archive member the linker pulls in first, so both stay objects of their own.
    defined = [{name for kind, name, _ in member_syms if kind == "global"} for member_syms in syms]
    for a in range(len(members)):
        for b in range(a + 1, len(members)):
            for name in sorted(defined[a] & defined[b]):
                text = f"{members[a]} and {members[b]} both define {name}"
                findings.append((a, None, text))
                findings.append((b, None, text))
    spaces_used = [set(re.findall(r"^using\s+namespace\s+([\w:]+)\s*;", t, re.M)) for t in texts]
    defines = [set(re.findall(r"^\s*#\s*define\s+(\w+)", t, re.M)) for t in texts]
    for a, text in enumerate(texts):
        left = defines[a] - set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, re.M))
        for b in range(len(texts)):
            if b == a:
                continue
            # A file that defines the macro itself before it uses it is not changed by another's;
            # one that asks whether it is defined is.
            asked = set(re.findall(r"^\s*#\s*if(?:n?def\s+(\w+)|.*\bdefined\s*\(?\s*(\w+))", texts[b],
                                   re.M))
            asked = {x for pair in asked for x in pair if x}
            # A header the other reads and this one does not may come after the definition.
            seen = words(texts[b])
            for h in sorted(hdrs[b] - hdrs[a]):
                seen |= header_words(h)
            for macro in sorted(left & seen):
                if macro not in defines[b] or macro in asked:
                    findings.append((a, b, f"{members[a]} defines the macro {macro}, which "
                                           f"{members[b]} uses"))
        for pragma in re.findall(r"^\s*#\s*pragma\s+(pack|GCC\s+diagnostic|clang\s+diagnostic)\b",
                                 text, re.M):
            findings.append((a, None, f"{members[a]} has #pragma {pragma}"))
        for space in sorted(spaces_used[a]):
            held = set()
            for every in named:
                for last, full in every.items():
                    if any(f.startswith(f"{space}::") and f.endswith(f"::{last}") for f in full):
                        held.add(last)
            for b in range(len(texts)):
                if b == a or space in spaces_used[b]:
                    continue
                for last in sorted(held & set(named[b])):
                    own = sorted(f for f in named[b][last] if not f.startswith(f"{space}::"))
                    if own:
                        findings.append((a, b, f"{members[a]} uses namespace {space}, which holds "
                                               f"{last}; {members[b]} names {own[0]}"))
    return findings


def leave_out(count, findings):
    """Few files whose leaving out ends every finding: the one in most findings first."""
    out = set()
    open_ = list(findings)
    while open_:
        weight = {}
        for a, b, _ in open_:
            for f in (a, b) if b is not None else (a, a):
                weight[f] = weight.get(f, 0) + 1
        worst = max(sorted(weight), key=lambda f: weight[f])
        out.add(worst)
        open_ = [x for x in open_ if worst not in (x[0], x[1])]
    return sorted(out)


if __name__ == "__main__":
    sys.exit(main())
