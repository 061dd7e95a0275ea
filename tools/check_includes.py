#!/usr/bin/env python3
"""Checks that quoted includes under src/ follow tools/layers.txt."""
import fnmatch
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"
rules = {}
for line in (root / "tools" / "layers.txt").read_text().splitlines():
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    folder, _, allowed = line.partition(":")
    rules[folder.strip()] = allowed.split()

include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
known = sorted(rules, key=len, reverse=True)


def folder_of(rel):
    """The longest known folder that holds rel (a path under src/)."""
    for f in known:
        if rel == f or rel.startswith(f + "/"):
            return f
    return None


problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".hpp", ".cpp", ".cc", ".inl"):
        continue
    rel = path.relative_to(src).as_posix()
    here = folder_of(rel)
    if here is None:
        problems.append(f"{rel}: folder is not listed in tools/layers.txt")
        continue
    for inc in include_re.findall(path.read_text(errors="replace")):
        target = folder_of(inc)
        if target is None:
            if (path.parent / inc).exists():
                continue  # a sibling file included by its bare name
            problems.append(f"{rel}: includes \"{inc}\", which lies in no known folder")
            continue
        if target == here:
            continue
        if not any(fnmatch.fnmatch(target, pat) for pat in rules[here]):
            problems.append(f"{rel}: {here} may not include {inc} ({target})")

if problems:
    print("include-direction check failed:")
    for p in problems:
        print("  " + p)
    sys.exit(1)
