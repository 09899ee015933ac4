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

`unity-skip.py --why FOLDER...` prints, under each file left out, the names
that force it out: the way to find what to rename or to move into a header.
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


def _no_template_args(text):
    """The text without its balanced <...> groups (innermost first), so that
    `std::function<void(int)> f` reads as a variable f, not a function void."""
    while True:
        shorter = re.sub(r"<[^<>]*>", " ", text)
        if shorter == text:
            return text
        text = shorter


def _top_level_parts(text):
    """The text split at its commas outside (), [], {} and <...> groups."""
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>" and depth:
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def _names_of(stmt):
    """The names a namespace-scope statement declares (several for
    `int a = 1, b = 2;`)."""
    st = " ".join(stmt.split())
    st = re.sub(r"^template\s*<.*?>\s*", "", st)
    if not st or st.startswith(("using namespace", "friend ")):
        return []
    if st.startswith("typedef"):
        m = re.search(r"(\w+)\s*$", st)
        return [m.group(1)] if m else []
    m = re.match(r"(?:(?:static|inline|constexpr|const)\s+)*(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", st)
    if m:
        return [m.group(1)]
    m = re.match(r"using\s+(\w+)\s*=", st)
    if m:
        return [m.group(1)]
    head = _no_template_args(st.split("=")[0])
    m = re.search(r"(\w+)\s*\(", head)
    if m and m.start() == 0:
        return []  # a macro's call at namespace scope (no type before the name)
    if m and m.group(1) not in _SKIP_WORDS:
        # Out-of-line members (Class::Name) belong to their class.
        if re.search(r"::\s*~?" + re.escape(m.group(1)) + r"\s*\($", head[: m.end()]):
            return []
        return [m.group(1)]
    if m:
        return []
    m = re.search(r"(\w+)\s*(\[[^\]]*\]\s*)*$", head)
    names = [m.group(1)] if m else []
    # Further declarators of the same statement: `, name = ...`, `, *name`.
    for part in _top_level_parts(_no_template_args(st))[1:]:
        m = re.match(r"\s*[*&\s]*(\w+)\s*(=|\[|$)", part)
        if m:
            names.append(m.group(1))
    return names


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
                for name in _names_of(stmt):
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


def skip_list(folder, in_headers=frozenset(), why=None):
    """The files of `folder` to leave out. With a dict as `why`, fills it with
    the reasons of each file left out: "header NAME" (a file-local name a
    project header also declares), "NAME with FILE, ..." (a name two files
    share, one of them keeping it to itself) and "macro NAME with FILE, ..."."""
    files = sorted(f for f in os.listdir(folder) if f.endswith(".cpp"))
    info = {f: scan(os.path.join(folder, f)) for f in files}
    forced = {f for f in files if info[f][0] & in_headers}
    clashes = []  # (files that must not share a unit, what they share)
    owners = collections.defaultdict(set)
    for f, (internal, defined, _, _) in info.items():
        for n in defined:
            owners[n].add(f)
    for n, fs in owners.items():
        if len(fs) > 1 and any(n in info[f][0] for f in fs):
            clashes.append((set(fs), n))
    for f, (_, _, macros, _) in info.items():
        for mac in macros:
            users = {g for g in files if g != f and mac in info[g][3]}
            if users:
                clashes.append((users | {f}, "macro " + mac))
    skip = set(forced)
    while True:
        live = [c - skip for c, _ in clashes if len(c - skip) > 1]
        if not live:
            break
        count = collections.Counter(f for c in live for f in c)
        skip.add(min(count, key=lambda f: (-count[f], f)))
    if why is not None:
        for f in skip:
            reasons = ["header " + n for n in sorted(info[f][0] & in_headers)]
            for c, what in sorted(clashes, key=lambda c: c[1]):
                if f in c:
                    reasons.append(what + " with " + ", ".join(sorted(c - {f})))
            why[f] = reasons
    return sorted(skip)


if __name__ == "__main__":
    # Arguments: folders of sources, or parents of such folders (every
    # subfolder is scanned). Prints the full paths of the files to leave out;
    # with --why first, each path is followed by the names that force it out
    # (one a line, indented), for whoever makes those names unique.
    args = sys.argv[1:]
    explain = bool(args) and args[0] == "--why"
    if explain:
        args = args[1:]
    roots = [os.path.abspath(a) for a in args]
    in_headers = header_names(roots)
    for arg in roots:
        subs = sorted(os.path.join(arg, d) for d in os.listdir(arg) if os.path.isdir(os.path.join(arg, d)))
        for folder in [arg] + subs:
            why = {} if explain else None
            for f in skip_list(folder, in_headers, why):
                print(os.path.join(folder, f))
                for reason in (why or {}).get(f, []):
                    print("    " + reason)
