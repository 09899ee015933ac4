#!/usr/bin/env python3
"""Turns the merged table catalogue into the two files the schema work keeps
in the repository:

  tests/fixtures/schema_catalogue.txt  every table, view, column and named
      index the program expects once the upgrade has run (read by the schema
      tests, which therefore check the database against the catalogue and not
      against the code's own lists);
  data/schema/base-tables.sql          the base tables as they stand before
      upgrade step 1000, in portable DDL with @-tokens that Schema.cpp
      replaces per engine.

Run by hand when the catalogue changes:
  scripts/schema-catalogue.py CATALOGUE.md
The program, its build and its tests never read the catalogue itself.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Hand-made choices where the catalogue gives no type or two types.
TYPE_OVERRIDE = {
    ("AnoMesEmpr", "Mutual"): "INTEGER",
    ("AnoMesEmpr", "DescZona"): "@TEXT(50)",
    ("Usuarios", "idPerfil"): "INTEGER",
    ("Sucursales", "Vigente"): "INTEGER",
    ("Sucursales", "idComuna"): "INTEGER",
    ("NominasBco", "Fecha"): "INTEGER",
    ("Bancos", "CodSBIF"): "@TEXT(10)",
    ("Empleados", "Rut"): "@TEXT(15)",
    ("Empresas", "Rut"): "@TEXT(15)",
    ("Usuarios", "Clave"): "@TEXT(20)",
    ("Param", "Tipo"): "@TEXT(20)",
    ("Param", "Valor"): "@TEXT(200)",
}

# Keys the catalogue states as "one row per ..." without an identity.
UNIQUE_KEYS = {
    "AnoMesEmpr": ("ux_AnoMesEmpr", ["idEmpresa", "AnoMes"]),
    "EmplHist": ("ux_EmplHist", ["idEmpresa", "idEmpl", "AnoMes"]),
    "Resumen": ("ux_Resumen", ["idEmpresa", "idEmpl", "AnoMes"]),
    "PrivEmpresa": ("ux_PrivEmpresa", ["IdUsuario", "IdEmpresa"]),
    "CertifEmpl": ("ux_CertifEmpl", ["IdEmpresa", "IdEmpl", "Ano"]),
    # certificate numbers are handed out by retrying on a number already taken
    "CertifEmpl#2": ("ux_CertifNum", ["IdEmpresa", "Ano", "NumCertif"]),
    "EmpresaAno": ("ux_EmpresaAno", ["IdEmpresa", "Ano"]),
    "UF": ("ux_UF", ["AnoMes"]),
    "Festivos": ("ux_Festivos", ["Fecha"]),
    "Param": ("ux_Param", ["idEmpresa", "Tipo", "Codigo"]),
    "Timbraje": ("ux_Timbraje", ["idEmpresa"]),
}

# Identity columns named only by the company copy plan.
EXTRA_IDENTITY = {"CertifEmpl": "IdCertifEmpl", "EmpresaAno": "idEmpresaAno",
                  "AreaNegocio": "idAreaNegocio"}

# The base index that step 1003 drops; its columns were never documented.
BASE_ONLY_INDEXES = {"Sucursales": [("idxCSuc", False, ["idEmpresa"])]}


def split_row(line):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    return cells


def bt(text):
    m = re.search(r"`([^`]+)`", text)
    return m.group(1) if m else text.strip()


def parse(catalogue):
    lines = catalogue.read_text(encoding="utf-8").splitlines()
    kinds = {}
    in_index = False
    for ln in lines:
        if ln.startswith("## Index"):
            in_index = True
            continue
        if in_index and ln.startswith("## "):
            in_index = False
        if in_index and ln.startswith("| `"):
            c = split_row(ln)
            kinds[bt(c[0])] = (c[1], c[3])
    sections = {}
    cur = None
    for ln in lines:
        m = re.match(r"^## (\S+)( \((view|work table)\))?$", ln)
        if m and m.group(1) in kinds:
            cur = {"name": m.group(1), "cols": [], "meta": []}
            sections[cur["name"]] = cur
            continue
        if ln.startswith("## "):
            cur = None
            continue
        if cur is None:
            continue
        if ln.startswith("- "):
            cur["meta"].append(ln)
        elif ln.startswith("| `"):
            c = split_row(ln)
            cur["cols"].append({"name": bt(c[0]), "type": c[1], "null": c[2],
                                "meaning": c[3], "step": c[4]})
    return kinds, sections


def index_specs(sec):
    out = []
    for m in sec["meta"]:
        for label, unique in (("- Unique indexes:", True), ("- Other indexes:", False)):
            if not m.startswith(label):
                continue
            body = m[len(label):]
            for part in body.split(";"):
                mm = re.search(r"`(\w+)` on \(([^)]*)\)", part)
                if not mm:
                    continue
                uq = unique and "not unique" not in part
                cols = re.findall(r"`(\w+)`", mm.group(2))
                st = re.search(r"step (\d+)", part)
                step = st.group(1) if st else None
                if step is None:
                    tail = re.search(r"step (\d+)", body)
                    step = tail.group(1) if tail else "base"
                out.append((mm.group(1), uq, cols, step))
    return out


def text_size(t, meaning):
    for src in (t, meaning):
        for pat in (r"varchar\((\d+)\)", r"char\((\d+)\)", r"≤ (\d+)", r"up to (\d+)",
                    r"at most (\d+)", r"at least (\d+)", r"text, (\d+)",
                    r"accepts at most (\d+)", r"hold at least (\d+)"):
            m = re.search(pat, src, re.I)
            if m:
                return int(m.group(1))
    return None


def sql_type(table, col):
    key = (table, col["name"])
    if key in TYPE_OVERRIDE:
        return TYPE_OVERRIDE[key]
    t = col["type"]
    tl = t.lower()
    meaning = col["meaning"].lower()
    if re.search(r"\b(varchar|char|text|name)\b", tl) and "number" not in tl.split(";")[0]:
        n = text_size(t, col["meaning"])
        return "@TEXT(%d)" % n if n else "@TEXT"
    if re.search(r"\b(real|single|double|float|floating|decimal|fraction|rate|decimals)\b", tl):
        return "FLOAT"
    if re.search(r"\b(bit|tinyint|smallint|int|integer|whole|pesos|day number|yyyymm|flag|0 or 1|byte|32-bit|16-bit|id|code|mask|month|identity|minutes|days)\b", tl):
        if "number" in tl and not re.search(r"whole|integer|int32|day number|→ integer", tl):
            return "FLOAT"
        return "INTEGER"
    if "number" in tl:
        return "FLOAT"
    if re.search(r"\btext\b|name|description", meaning):
        return "@TEXT"
    return "INTEGER"


def default_clause(col):
    nd = col["null"]
    m = re.search(r"default\s*\(?(-?\d+(?:\.\d+)?)\)?", nd, re.I)
    if m:
        return " DEFAULT " + m.group(1)
    return ""


def main():
    catalogue = Path(sys.argv[1])
    kinds, sections = parse(catalogue)
    fixture = ["# table/view/column/index the database holds after the upgrade.",
               "# Made by scripts/schema-catalogue.py from the table catalogue; do not edit.",
               "# kind<TAB>table<TAB>name<TAB>step"]
    ddl = ["-- Base tables as they stand before upgrade step 1000.",
           "-- Made by scripts/schema-catalogue.py; @TEXT(n), @IDENTITY and @PK(..) are",
           "-- replaced per engine by Schema.cpp. Keep hand edits in the script.",
           ""]
    for name in sorted(sections, key=str.lower):
        sec = sections[name]
        kind, origin = kinds[name]
        if kind == "work table":
            continue
        created = re.search(r"created by step (\d+)", origin)
        if kind == "view":
            step = "base" if "base" in origin else (re.search(r"(\d+)", origin).group(1))
            if name == "QBonos":
                step = "1034"
            if name == "QUnBonos":
                step = "1034"
            fixture.append("view\t%s\t\t%s" % (name, step))
            for c in sec["cols"]:
                if c["name"].startswith("("):
                    continue
                fixture.append("column\t%s\t%s\t%s" % (name, c["name"], step))
            continue
        tstep = created.group(1) if created else "base"
        fixture.append("table\t%s\t\t%s" % (name, tstep))
        for c in sec["cols"]:
            st = c["step"].split()[0]
            if "dropped" in c["step"]:
                continue  # added by one step and dropped by a later one
            fixture.append("column\t%s\t%s\t%s" % (name, c["name"], tstep if created else st))
        for (iname, uq, cols, st) in index_specs(sec):
            if iname == "idxCSuc":
                continue
            fixture.append("index\t%s\t%s\t%s" % (name, iname, st))
        if created:
            continue
        # base DDL
        ident = None
        for c in sec["cols"]:
            if c["null"].strip() == "identity" or "identity" in c["type"].lower().split(";")[0] \
                    and "named only" not in c["type"]:
                ident = c["name"]
                break
        body = []
        names = [c["name"].lower() for c in sec["cols"]]
        if name in EXTRA_IDENTITY and EXTRA_IDENTITY[name].lower() not in names:
            ident = EXTRA_IDENTITY[name]
            body.append("  %s @IDENTITY" % ident)
        for c in sec["cols"]:
            st = c["step"].split()[0]
            if "dropped" in c["step"]:
                continue
            if st != "base" and "altered" not in c["step"]:
                continue
            if c["name"] == ident:
                body.append("  %s @IDENTITY" % c["name"])
                continue
            typ = sql_type(name, c)
            extra = default_clause(c)
            if name == "Prestamos" and c["name"] in ("NCuotas", "CuotaActual"):
                extra = " DEFAULT 1"
            body.append("  %s %s%s" % (c["name"], typ, extra))
        ddl.append("CREATE TABLE %s (\n%s\n);" % (name, ",\n".join(body)))
        for key in (name, name + "#2"):
            if key in UNIQUE_KEYS:
                iname, cols = UNIQUE_KEYS[key]
                ddl.append("CREATE UNIQUE INDEX %s ON %s (%s);" % (iname, name, ", ".join(cols)))
        for (iname, uq, cols, st) in index_specs(sec):
            if st != "base":
                continue
            ddl.append("CREATE %sINDEX @IDX(%s,%s) ON %s (%s);" % (
                "UNIQUE " if uq else "", name, iname, name, ", ".join(cols)))
        for (iname, uq, cols) in BASE_ONLY_INDEXES.get(name, []):
            ddl.append("CREATE %sINDEX @IDX(%s,%s) ON %s (%s);" % (
                "UNIQUE " if uq else "", name, iname, name, ", ".join(cols)))
        ddl.append("")
    (ROOT / "tests/fixtures/schema_catalogue.txt").write_text("\n".join(fixture) + "\n", encoding="utf-8")
    (ROOT / "data/schema/base-tables.sql").write_text("\n".join(ddl), encoding="utf-8")


if __name__ == "__main__":
    main()
