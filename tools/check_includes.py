#!/usr/bin/env python3
"""Checks that quoted includes follow tools/layers.txt, under src/ and the trees beside it.

Usage: check_includes.py [ROOT]   (ROOT: the repository, by default the one holding this script)

A rule "folder: allowed..." names a folder under src/; a rule "tree/: allowed..." (trailing "/")
names a tree outside src/, whose files may include the folders allowed ("src/*" is every folder
of src/) and their own folder. Nothing under src/ includes a file of those trees.
"""
import fnmatch
import pathlib
import re
import sys

SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_rules(root):
    folders, trees = {}, {}
    for line in (root / "tools" / "layers.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, allowed = line.partition(":")
        name = name.strip()
        if name.endswith("/"):
            trees[name.rstrip("/")] = allowed.split()
        else:
            folders[name] = allowed.split()
    return folders, trees


class Checker:
    def __init__(self, root):
        self.root = pathlib.Path(root).resolve()
        self.folders, self.trees = read_rules(self.root)
        self.known = sorted(self.folders, key=len, reverse=True)
        self.tree_keys = sorted(self.trees, key=len, reverse=True)
        self.heads = {t.split("/", 1)[0] for t in self.trees}
        self.problems = []

    def src_folder_of(self, rel):
        """The longest known folder that holds rel (a path under src/)."""
        for f in self.known:
            if rel == f or rel.startswith(f + "/"):
                return f
        return None

    def tree_of(self, rel):
        """The tree outside src/ that rel (a path from the root) starts with."""
        head = rel.split("/", 1)[0]
        return head if head in self.heads else None

    def rule_of(self, rel):
        """The most specific tree rule that holds rel (a path from the root)."""
        for t in self.tree_keys:
            if rel.startswith(t + "/"):
                return t
        return None

    def target_of(self, path, inc):
        """Where an include points: ("sibling", None), ("src", folder), ("tree", folder) or (None, None)."""
        if self.tree_of(inc) and "/" in inc:
            return "tree", inc.rsplit("/", 1)[0]
        if (path.parent / inc).exists():
            return "sibling", None
        folder = self.src_folder_of(inc)
        return ("src", folder) if folder else (None, None)

    def files(self, top):
        if not top.is_dir():
            return []
        return [p for p in sorted(top.rglob("*")) if p.suffix in SUFFIXES and p.is_file()]

    def includes(self, path):
        return INCLUDE_RE.findall(path.read_text(errors="replace"))

    def check_src(self):
        src = self.root / "src"
        for path in self.files(src):
            rel = path.relative_to(src).as_posix()
            here = self.src_folder_of(rel)
            if here is None:
                self.problems.append(f"src/{rel}: folder is not listed in tools/layers.txt")
                continue
            for inc in self.includes(path):
                kind, target = self.target_of(path, inc)
                if kind == "sibling" or (kind == "src" and target == here):
                    continue
                if kind == "tree":
                    self.problems.append(f"src/{rel}: includes \"{inc}\"; nothing under src/ includes {target}/")
                elif kind is None:
                    self.problems.append(f"src/{rel}: includes \"{inc}\", which lies in no known folder")
                elif not any(fnmatch.fnmatch(target, pat) for pat in self.folders[here]):
                    self.problems.append(f"src/{rel}: {here} may not include {inc} ({target})")

    def check_tree(self, tree):
        for path in self.files(self.root / tree):
            rel = path.relative_to(self.root).as_posix()
            if self.rule_of(rel) != tree:
                continue  # a more specific rule checks it
            allowed = self.trees[tree]
            own = rel.rsplit("/", 1)[0]
            for inc in self.includes(path):
                kind, target = self.target_of(path, inc)
                if kind == "sibling" or (kind == "tree" and target == own):
                    continue
                if kind is None:
                    self.problems.append(f"{rel}: includes \"{inc}\", which lies in no known folder")
                    continue
                name = "src/" + target if kind == "src" else target
                if not any(fnmatch.fnmatch(name, pat) for pat in allowed):
                    self.problems.append(f"{rel}: {tree}/ may not include {inc} ({name})")

    def run(self):
        self.check_src()
        for tree in sorted(self.trees):
            self.check_tree(tree)
        return self.problems


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems = Checker(root).run()
    if problems:
        print("include-direction check failed:")
        for p in problems:
            print("  " + p)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
