#!/usr/bin/env python3
"""Checks that game code formats no floating-point value with fmt, std::to_string or a stream.

Usage: check_float_format.py [ROOT]   (ROOT: the repository, by default the one holding this script)

A float shown to the player or quoted in a log line goes through the platform's formatters
(platform/format/Format.h), whose rounding the texts depend on; fmt's shortest form, printf-style
precision and std::to_string give other digits. Under src/, outside src/platform/, every call of
fmt::format, fmt::format_to, fmt::to_string, fmt::print and std::to_string, and every insertion into
a string stream or std::cout / std::cerr, is looked at. A call fails when its pattern asks for a
float presentation or a precision ("{:.2f}", "{:g}", "{:.7}"), or when an argument is a float as far
as the text tells: a float literal, a cast to float or double, or a name whose nearest declaration
before the call in its file, or else every declaration of a member or function of that name under
src/, is float or double. Arithmetic or a choice with a float operand is a float. Each site is
listed as path:line.
"""
import pathlib
import re
import sys

SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
CALL_RE = re.compile(
    r"\b(fmt::format_to_n|fmt::format_to|fmt::format|fmt::to_string|fmt::print|std::to_string)\s*\(")
FLOAT_TYPES = {"float", "double"}
NOT_TYPES = {"return", "case", "else", "new", "delete", "throw", "co_return", "co_await", "co_yield",
             "sizeof", "struct", "class", "enum", "namespace", "using", "typename", "goto", "public",
             "private", "protected", "operator", "template", "if", "while", "for", "switch"}
TYPE = r"([A-Za-z_][\w:]*(?:<[^<>;(){}]*>)?)"
DECL_ANY_RE = re.compile(r"(?<![\w.>:])" + TYPE + r"\s*[&*]?\s+([A-Za-z_]\w*)\s*(\(|=|;|,|\{|\[|\))")
FLOAT_LITERAL_RE = re.compile(r"^(?:\d+\.\d*|\.\d+|\d+(?=[eE]))(?:[eE][+-]?\d+)?[fFlL]?$|^\d+[fF]$")
FLOAT_CAST_RE = re.compile(r"^(?:static_cast<\s*(?:const\s+)?(?:float|double)\s*>|(?:float|double))\s*\(")
OTHER_CAST_RE = re.compile(r"^(?:static_cast|reinterpret_cast|const_cast|dynamic_cast)\s*<")
C_CAST_RE = re.compile(r"^\(\s*(?:int|long|unsigned|short|char|bool|int\d+_t|uint\d+_t|size_t)[\w\s]*\)")
NAME_RE = re.compile(r"[A-Za-z_][\w]*(?:::[A-Za-z_]\w*)*")


def skip_literal(text, i):
    """The index after the string or character literal starting at i (raw strings included)."""
    if text[i] == '"' and i > 0 and text[i - 1] == "R":
        m = re.match(r'"([^(\s]*)\(', text[i:i + 20])
        if m:
            end = text.find(")" + m.group(1) + '"', i)
            return len(text) if end < 0 else end + len(m.group(1)) + 2
    quote, j = text[i], i + 1
    while j < len(text) and text[j] != quote and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
    return j + 1


def strip_comments(text):
    """Blanks comments, keeping string literals and line numbers."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "'" and i > 0 and text[i - 1].isalnum():
            out.append(c)  # a digit separator
            i += 1
        elif c in "\"'":
            j = skip_literal(text, i)
            out.append(text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def split_top(expr, seps):
    """Splits expr at the separators that stand outside brackets and literals."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(expr):
        c = expr[i]
        if c in "\"'":
            i = skip_literal(expr, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            hit = next((s for s in seps if expr.startswith(s, i)), None)
            if hit:
                parts.append(expr[start:i])
                i += len(hit)
                start = i
                continue
        i += 1
    parts.append(expr[start:])
    return [p.strip() for p in parts]


def call_args(text, open_paren):
    """The arguments of the call whose '(' is at open_paren, and the index after its ')'."""
    depth, i = 0, open_paren
    while i < len(text):
        c = text[i]
        if c in "\"'":
            i = skip_literal(text, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                inner = text[open_paren + 1:i]
                return ([a for a in split_top(inner, [","]) if a] if inner.strip() else []), i + 1
        i += 1
    return [], len(text)


def split_arith(expr):
    """The terms of a top-level + - * / % expression; a sign right after an operator stays with its term."""
    terms, depth, start, i, after_operand = [], 0, 0, 0, False
    while i < len(expr):
        c = expr[i]
        if c in "\"'":
            i = skip_literal(expr, i)
            after_operand = True
            continue
        if expr.startswith("->", i) or expr.startswith("::", i):
            i += 2
            continue
        if c == "<" and re.search(r"(?:_cast|\w)$", expr[:i]) and re.match(r"<[\w\s:,<>*&]*>", expr[i:]):
            i += re.match(r"<[\w\s:,<>*&]*>", expr[i:]).end()
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c in "+-*/%" and after_operand:
            if c in "+-" and re.search(r"\d[eE]$", expr[:i]):
                i += 1
                continue
            terms.append(expr[start:i])
            start = i + 1
            after_operand = False
            i += 1
            continue
        if not c.isspace():
            after_operand = True
        i += 1
    terms.append(expr[start:])
    return [t.strip() for t in terms if t.strip()]


# Float functions of the standard library.
STD_FLOAT_FUNCTIONS = {"fmod", "floor", "ceil", "round", "trunc", "sqrt", "pow", "fabs", "sin", "cos", "tan",
                       "exp", "log", "log10", "atan2", "hypot", "fmin", "fmax", "lerp", "stof", "stod"}
# Wrappers whose first argument is the type that a member access reaches.
WRAPPERS = {"Ref", "shared_ptr", "unique_ptr", "weak_ptr", "optional", "ReactiveProperty"}


def core_type(type_):
    """The class a declared type names, through const, references, pointers and handle wrappers."""
    type_ = re.sub(r"\b(?:const|volatile|struct|class)\b|[&*]", " ", type_).strip()
    while True:
        m = re.match(r"^(?:[\w]+::)*(\w+)\s*<\s*(.*)>$", type_)
        if not m or m.group(1) not in WRAPPERS:
            break
        type_ = split_top(m.group(2), [","])[0]
    return re.sub(r"<.*", "", type_).split("::")[-1].strip()


class Declarations:
    """For each member or function name under src/: its declared types, in all classes and per class."""

    def __init__(self, files):
        self.members, self.functions, self.classes = {}, {}, {}
        for text in files.values():
            for m in DECL_ANY_RE.finditer(text):
                type_, name, after = m.group(1), m.group(2), m.group(3)
                if type_ in NOT_TYPES or type_ == "auto":
                    continue
                table = self.functions if after == "(" else self.members
                table.setdefault(name, set()).add(type_ in FLOAT_TYPES)
            for m in re.finditer(r"\b(?:struct|class)\s+(\w+)\b[^;{()]*\{", text):
                _, end = call_args(text, m.end() - 1)
                body = self.classes.setdefault(m.group(1), {})
                for d in DECL_ANY_RE.finditer(text, m.end(), end):
                    type_, name = d.group(1), d.group(2)
                    if type_ not in NOT_TYPES and type_ != "auto":
                        body.setdefault(name, type_)

    def member_type(self, class_name, name):
        """The declared type of a member (or a method's result) of a class, or None when unknown."""
        return self.classes.get(class_name, {}).get(name)

    def member_is_float(self, name):
        kinds = self.members.get(name)
        return bool(kinds) and all(kinds)

    def function_is_float(self, name):
        if name in STD_FLOAT_FUNCTIONS:
            return True
        kinds = self.functions.get(name)
        return bool(kinds) and all(kinds)


class FileCheck:
    def __init__(self, rel, text, decls):
        self.rel, self.text, self.decls = rel, text, decls
        self.local = {}  # name -> [(offset, type, initializer or None)]
        for m in DECL_ANY_RE.finditer(text):
            type_, name, after = m.group(1), m.group(2), m.group(3)
            if type_ in NOT_TYPES or after == "(":
                continue
            init = None
            if type_ == "auto" and after == "=":
                end = text.find(";", m.end())
                init = text[m.end():end if end >= 0 else len(text)]
            self.local.setdefault(name, []).append((m.start(), type_, init))

    def declared_type(self, name, before):
        """The written type of the nearest declaration of name before the offset, or None."""
        found = [d for d in self.local.get(name, []) if d[0] < before]
        return found[-1][1] if found else None

    def local_type(self, name, before, depth):
        """The type of the nearest declaration of name before the offset: float, other or None."""
        found = [d for d in self.local.get(name, []) if d[0] < before]
        if not found:
            return None
        at, type_, init = found[-1]
        if type_ == "auto":
            return "float" if init is not None and depth < 8 and self.is_float(init, at, depth + 1) else "other"
        return "float" if type_ in FLOAT_TYPES else "other"

    def is_float(self, expr, at, depth=0):
        expr = expr.strip()
        if not expr or depth > 12:
            return False
        parts = split_top(expr, ["?"])
        if len(parts) == 2:
            return any(self.is_float(b, at, depth + 1) for b in split_top(parts[1], [":"]) if ":" not in b)
        terms = split_arith(expr)
        if len(terms) > 1:
            return any(self.is_float(t, at, depth + 1) for t in terms)
        term = terms[0] if terms else expr
        while term and term[0] in "+-!~" and term[:2] not in ("--", "++"):
            term = term[1:].strip()
        if not term or term[0] in "\"'":
            return False
        if FLOAT_LITERAL_RE.match(term) or FLOAT_CAST_RE.match(term):
            return True
        if OTHER_CAST_RE.match(term) or C_CAST_RE.match(term):
            return False
        if term.startswith("("):
            args, end = call_args(term, 0)
            if end >= len(term):
                return any(self.is_float(a, at, depth + 1) for a in args)
            return False
        # A name, a member chain or a call: the last link tells.
        i, last, chained, called, links = 0, None, False, False, []
        while i < len(term):
            m = NAME_RE.match(term, i)
            if not m:
                return False
            last, i, called = m.group(0), m.end(), False
            links.append(last)
            if i < len(term) and term[i] == "<" and re.match(r"<[\w\s:,<>*&]*>", term[i:]):
                i += re.match(r"<[\w\s:,<>*&]*>", term[i:]).end()
            while i < len(term) and term[i] in "([":
                _, i = call_args(term, i)
                called = True
            rest = term[i:].lstrip()
            if rest.startswith("->") or rest.startswith("."):
                i = len(term) - len(rest) + (2 if rest.startswith("->") else 1)
                while i < len(term) and term[i].isspace():
                    i += 1
                chained = True
                continue
            if rest:
                return False
            break
        name = last.split("::")[-1]
        if chained:
            resolved = self.chain_type(links, at)
            if resolved is not None:
                return resolved in FLOAT_TYPES
        if called and not term.rstrip().endswith("]"):
            return self.decls.function_is_float(name)
        if called:
            return False  # an element of a container: unknown
        if not chained and "::" not in last:
            local = self.local_type(name, at, depth)
            if local is not None:
                return local == "float"
        return self.decls.member_is_float(name)

    def chain_type(self, links, at):
        """The declared type of the last link of a.b->c when every class on the way is known, else None."""
        type_ = self.declared_type(links[0], at)
        if type_ is None or type_ == "auto":
            return None
        for link in links[1:]:
            type_ = self.decls.member_type(core_type(type_), link.split("::")[-1])
            if type_ is None:
                return None
        return re.sub(r"\b(?:const|constexpr|static)\b|[&*]", " ", type_).strip()

    @staticmethod
    def pattern_is_float(literal):
        for m in re.finditer(r"\{[^{}:]*:((?:[^{}]|\{[^{}]*\})*)\}", literal.replace("{{", "").replace("}}", "")):
            spec = re.sub(r"\{[^{}]*\}", "0", m.group(1))
            if re.search(r"\.\d|[fFeEgGaA%]$", spec):
                return True
        return False

    def line_of(self, offset):
        return self.text.count("\n", 0, offset) + 1

    def run(self):
        problems = []
        for m in CALL_RE.finditer(self.text):
            func = m.group(1)
            args, _ = call_args(self.text, m.end() - 1)
            values = args
            if func not in ("std::to_string", "fmt::to_string"):
                at = {"fmt::format_to": 1, "fmt::format_to_n": 2}.get(func, 0)
                if len(args) <= at:
                    continue
                literal = "".join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', args[at]))
                values = args[at + 1:]
                if literal and self.pattern_is_float(literal):
                    problems.append(f"{self.rel}:{self.line_of(m.start())}: {func} with a float pattern {args[at]}")
                    continue
            for value in values:
                if self.is_float(value, m.start()):
                    problems.append(f"{self.rel}:{self.line_of(m.start())}: {func} formats the float {value}")
                    break
        return problems + self.streams()

    def streams(self):
        names = set(re.findall(r"\b(?:std::)?(?:o|io)?stringstream\s+(\w+)", self.text))
        names |= set(re.findall(r"\bstd::ostream\s*&\s*(\w+)", self.text))
        heads = [re.escape(n) for n in sorted(names)] + [r"std::cout", r"std::cerr", r"std::clog"]
        problems = []
        for m in re.finditer(r"(?<![\w.>])(?:" + "|".join(heads) + r")\s*<<", self.text):
            end = self.text.find(";", m.end())
            for operand in split_top(self.text[m.end():end if end >= 0 else len(self.text)], ["<<"]):
                if self.is_float(operand, m.start()):
                    problems.append(f"{self.rel}:{self.line_of(m.start())}: a stream formats the float {operand}")
                    break
        return problems


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    files = {}
    for path in sorted((root / "src").rglob("*")):
        if path.is_file() and path.suffix in SUFFIXES:
            files[path.relative_to(root).as_posix()] = strip_comments(path.read_text(encoding="utf-8"))
    decls = Declarations(files)
    problems = []
    for rel, text in files.items():
        if not rel.startswith("src/platform/"):
            problems += FileCheck(rel, text, decls).run()
    if problems:
        print("float-format check failed: game code formats a float with fmt, std::to_string or a stream;")
        print("the platform's formatters (plat::format::G, Fixed, Number, Custom, Format) do it:")
        for p in problems:
            print("  " + p)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
