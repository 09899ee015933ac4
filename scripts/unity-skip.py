#!/usr/bin/env python3
"""Prints the .cpp files of one source folder that must stay out of its unity
build (one name a line).

A unity build compiles several .cpp files of a target as one translation unit,
so what each file keeps to itself (anonymous namespaces, `static` names, macros
left defined) would meet the same names of the other files: a redefinition
breaks the build, a different overload could silently change a call. This
scanner collects, for every file, the names it declares with internal linkage
and the names it defines at namespace scope, and finds the names that two files
share where one of them is internal. For each such clash all but one of the
files are left out (fewest files first), so every name is seen once per unit.

The scan is textual (comments, strings and preprocessor lines removed, braces
followed); it errs towards leaving files out, which costs only build time.
Called by cmake/Zdremu.cmake at configure time.
"""
import collections
import os
import re
import sys

_SKIP_WORDS = {
    "if", "while", "for", "switch", "return", "sizeof", "decltype", "alignof", "noexcept",
    "static_assert", "Q_DECLARE_METATYPE", "TEST", "TEST_F", "TEST_P", "TYPED_TEST",
    "INSTANTIATE_TEST_SUITE_P", "Q_OBJECT", "operator",
}


def _strip(src):
    src = re.sub(r"/\*.*?\*/", " ", src, flags=re.S)
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    src = re.sub(r"//[^\n]*", " ", src)
    return src


def _macros(src):
    """Macros a file defines and does not undefine again (they leak onwards)."""
    defined = re.findall(r"^\s*#\s*define\s+(\w+)", src, flags=re.M)
    undefined = set(re.findall(r"^\s*#\s*undef\s+(\w+)", src, flags=re.M))
    return {m for m in defined if m not in undefined}


def _name_of(stmt):
    st = " ".join(stmt.split())
    st = re.sub(r"^template\s*<.*?>\s*", "", st)
    if not st or st.startswith(("using namespace", "friend ")):
        return None
    if st.startswith("typedef"):
        m = re.search(r"(\w+)\s*$", st)
        return m.group(1) if m else None
    m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", st)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", st)
    if m:
        return m.group(1)
    head = st.split("=")[0]
    m = re.search(r"(\w+)\s*\(", head)
    if m and m.start() == 0:
        return None  # a macro's call at namespace scope (no type before the name)
    if m and m.group(1) not in _SKIP_WORDS:
        # Out-of-line members (Class::Name) belong to their class.
        if re.search(r"::\s*~?" + re.escape(m.group(1)) + r"\s*\($", head[: m.end()]):
            return None
        return m.group(1)
    if m:
        return None
    m = re.search(r"(\w+)\s*(\[[^\]]*\]\s*)*$", head)
    return m.group(1) if m else None


def scan(path):
    """(internal names, names defined at namespace scope, leaked macros, tokens)."""
    raw = open(path, encoding="utf-8", errors="replace").read()
    src = _strip(raw)
    macros = _macros(src)
    src = re.sub(r"^\s*#[^\n]*(\\\n[^\n]*)*", " ", src, flags=re.M)
    internal, defined = set(), set()
    stack, stmt = [], ""
    for m in re.finditer(r"[{};]|[^{};]+", src):
        t = m.group(0)
        at_ns_scope = all(k in ("anon", "ns") for k in stack)
        in_anon = "anon" in stack
        if t in "{;":
            if t == "{" and re.search(r"(^|\s)namespace\s*$", stmt):
                stack.append("anon")
                stmt = ""
                continue
            if at_ns_scope:
                name = _name_of(stmt)
                if name:
                    is_static = re.match(r"\s*(template\s*<.*?>\s*)?static\s", stmt, flags=re.S)
                    if in_anon or is_static:
                        internal.add(name)
                    defined.add(name)
            if t == "{":
                if re.search(r"\bnamespace\s+[\w:]+\s*$", stmt) or re.search(r'extern\s+""\s*$', stmt):
                    stack.append("ns")
                else:
                    stack.append("blk")
            stmt = ""
        elif t == "}":
            if stack:
                stack.pop()
            stmt = ""
        else:
            stmt += t
    tokens = set(re.findall(r"\w+", src))
    return internal, defined, macros, tokens


def header_names(roots):
    """Names declared at namespace scope in the project's headers: another file of
    a unit may bring such a header in, where a file-local name of the same
    spelling becomes ambiguous or an overload."""
    names = set()
    for root in roots:
        for folder, _, fs in os.walk(root):
            for f in fs:
                if f.endswith(".h"):
                    internal, defined, macros, _ = scan(os.path.join(folder, f))
                    names |= defined | macros
    return names


def skip_list(folder, in_headers=frozenset()):
    files = sorted(f for f in os.listdir(folder) if f.endswith(".cpp"))
    info = {f: scan(os.path.join(folder, f)) for f in files}
    forced = {f for f in files if info[f][0] & in_headers}
    clashes = []  # sets of files that must not share a unit
    owners = collections.defaultdict(set)
    for f, (internal, defined, _, _) in info.items():
        for n in defined:
            owners[n].add(f)
    for n, fs in owners.items():
        if len(fs) > 1 and any(n in info[f][0] for f in fs):
            clashes.append(set(fs))
    for f, (_, _, macros, _) in info.items():
        for mac in macros:
            users = {g for g in files if g != f and mac in info[g][3]}
            if users:
                clashes.append(users | {f})
    skip = set(forced)
    while True:
        live = [c - skip for c in clashes if len(c - skip) > 1]
        if not live:
            break
        count = collections.Counter(f for c in live for f in c)
        skip.add(min(count, key=lambda f: (-count[f], f)))
    return sorted(skip)


if __name__ == "__main__":
    # Arguments: folders of sources, or parents of such folders (every
    # subfolder is scanned). Prints the full paths of the files to leave out.
    roots = [os.path.abspath(a) for a in sys.argv[1:]]
    in_headers = header_names(roots)
    for arg in roots:
        subs = sorted(os.path.join(arg, d) for d in os.listdir(arg) if os.path.isdir(os.path.join(arg, d)))
        for folder in [arg] + subs:
            for f in skip_list(folder, in_headers):
                print(os.path.join(folder, f))
