"""What ezdxf, an independent DXF library, sees in a file: the tests of the DXF
files run it with Debian's python3 and compare its answers with the drawing.

  audit FILE      the audit's errors and fixes, layers, styles and every entity
  compare A B     every entity of A found again, unchanged, in B
  owners FILE     the ownership the file states, from its raw tags (what a reader that
                  rebuilds nothing finds): records whose owner is missing, the layouts
                  and the block records they name
  shown FILE      how each entity and layer is shown: layer, colours, transparency,
                  visibility, thickness, line type; the line types' elements (a text
                  style by its name); the header's $INSUNITS, $PDMODE and $PDSIZE
Output is one record per line, fields separated by tabs.
"""
import json
import math
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode

IGNORED = {"handle", "owner"}


def plain(v):
    if isinstance(v, float):
        return round(v, 9)
    if isinstance(v, (tuple, list)) or hasattr(v, "__iter__") and not isinstance(v, str):
        try:
            return [plain(x) for x in v]
        except TypeError:
            return str(v)
    if isinstance(v, (int, str)) or v is None:
        return v
    return str(v)


def xdata(e):
    out = {}
    if e.xdata is None:
        return out
    for app, tags in e.xdata.data.items():
        out[app] = [[t.code, plain(t.value)] for t in tags if t.code != 1001]
    return out


def text_of(e):
    t = e.dxftype()
    if t == "MTEXT":
        return e.text
    if t in ("TEXT", "ATTRIB", "ATTDEF"):
        return decode_dxf_unicode(e.dxf.text)
    return None


def xdict(e):
    """The extension dictionary of an entity: its entries, with the data of its records."""
    if not e.has_extension_dict:
        return None
    return {k: plain([(t.code, t.value) for t in v.tags]) if v.dxftype() == "XRECORD" else v.dxftype()
            for k, v in e.get_extension_dict().items()}


def details(e):
    """What an entity holds beyond its DXF attributes."""
    t = e.dxftype()
    d = {}
    if t == "LWPOLYLINE":
        d["points"] = plain(list(e.get_points()))
    elif t == "POLYLINE":
        d["vertices"] = plain([v.dxf.location for v in e.vertices])
        d["vertex_xdicts"] = [xdict(v) for v in e.vertices]
        d["seqend_xdict"] = xdict(e.seqend) if e.seqend else None
    elif t == "SPLINE":
        d["control"] = plain(list(e.control_points))
        d["fit"] = plain(list(e.fit_points))
        d["knots"] = plain(list(e.knots))
    elif t == "MTEXT":
        d["text"] = e.text
    elif t == "INSERT":
        d["attribs"] = [(a.dxf.tag, a.dxf.text, xdict(a)) for a in e.attribs]
    elif t == "HATCH":
        d["paths"] = len(e.paths)
        d["pattern"] = plain([[l.angle, l.base_point, l.offset, l.dash_length_items] for l in e.pattern.lines]) \
            if e.pattern else []
    elif t == "LEADER":
        d["vertices"] = plain(list(e.vertices))
    if e.has_extension_dict:
        d["xdict"] = xdict(e)
    return d


def describe(e):
    attribs = {k: plain(v) for k, v in e.dxf.all_existing_dxf_attribs().items() if k not in IGNORED}
    return {"type": e.dxftype(), "attribs": attribs, "xdata": xdata(e), "details": details(e), "entity": e}


def attrib(d, k):
    """An attribute as the file gives it, or its DXF default when the file leaves it out."""
    if k in d["attribs"]:
        return d["attribs"][k]
    try:
        return plain(d["entity"].dxf.dxf_default_value(k))
    except Exception:
        return None


def spaces(doc):
    yield "*Model_Space", doc.modelspace()
    for b in doc.blocks:
        if b.name.lower() in ("*model_space", "*paper_space"):
            continue
        yield b.name, b


def audit(path):
    doc = ezdxf.readfile(path)
    a = doc.audit()
    print("audit\t%d\t%d" % (len(a.errors), len(a.fixes)))
    for e in a.errors:
        print("msg\terror\t%s" % e.message)
    for f in a.fixes:
        print("msg\tfix\t%s" % f.message)
    print("version\t%s\t%s" % (doc.dxfversion, doc.header.get("$DWGCODEPAGE", "")))
    print("measurement\t%s\t%s" % (doc.header.get("$MEASUREMENT", ""), doc.header.get("$INSUNITS", "")))
    for l in doc.layers:
        print("layer\t%s\t%d\t%d\t%d\t%d\t%s" % (l.dxf.name, l.color, l.is_on(), l.is_frozen(), l.is_locked(),
                                                l.dxf.linetype))
    for s in doc.styles:
        print("style\t%s\t%s" % (s.dxf.name, s.dxf.font))
    for lt in doc.linetypes:
        print("linetype\t%s" % lt.dxf.name)
    for name, space in spaces(doc):
        for e in space:
            print("entity\t%s\t%s\t%s\t%s" % (name, e.dxftype(), e.dxf.layer, json.dumps(xdata(e), ensure_ascii=False)))
            if e.dxftype() == "HATCH":
                lines = e.pattern.lines if e.pattern else []
                step = math.hypot(*lines[0].offset) if lines else 0.0
                print("hatch\t%s\t%s\t%d\t%.9f\t%d" % (name, e.dxf.pattern_name, len(lines), step, len(e.paths)))
            t = text_of(e)
            if t is not None:
                print("text\t%s\t%s\t%s" % (name, e.dxftype(), t.replace("\n", "\\n")))


def compare(a_path, b_path):
    a, b = ezdxf.readfile(a_path), ezdxf.readfile(b_path)
    blocks_b = {name: space for name, space in spaces(b)}
    compared, diffs = 0, 0
    for name, space in spaces(a):
        other = blocks_b.get(name)
        ea = list(space)
        if other is None:
            print("diff\t%s\tblock missing" % name)
            diffs += 1
            continue
        eb = list(other)
        if len(ea) != len(eb):
            print("diff\t%s\t%d entities, then %d" % (name, len(ea), len(eb)))
            diffs += 1
        for x, y in zip(ea, eb):
            dx, dy = describe(x), describe(y)
            compared += 1
            for key in ("type", "xdata", "details"):
                if dx[key] != dy[key]:
                    print("diff\t%s\t%s %s: %r != %r" % (name, dx["type"], key, dx[key], dy[key]))
                    diffs += 1
            for k in sorted(set(dx["attribs"]) | set(dy["attribs"])):
                va, vb = attrib(dx, k), attrib(dy, k)
                if va != vb:
                    print("diff\t%s\t%s.%s: %r != %r" % (name, dx["type"], k, va, vb))
                    diffs += 1
    groups_a = {name: [e.dxf.handle for e in g] for name, g in a.groups}
    groups_b = {name: [e.dxf.handle for e in g] for name, g in b.groups}
    if groups_a != groups_b:
        print("diff\tgroups\t%r != %r" % (groups_a, groups_b))
        diffs += 1
    for table in ("layers", "styles", "linetypes"):
        ta = {e.dxf.name: describe(e)["attribs"] for e in getattr(a, table)}
        tb = {e.dxf.name: describe(e)["attribs"] for e in getattr(b, table)}
        for name, attribs in ta.items():
            if name not in tb:
                print("diff\t%s\t%s missing" % (table, name))
                diffs += 1
                continue
            for k, v in attribs.items():
                if k in ("plotstyle_handle", "material_handle") or v == tb[name].get(k):
                    continue
                print("diff\t%s\t%s.%s: %r != %r" % (table, name, k, v, tb[name].get(k)))
                diffs += 1
    print("compared\t%d\t%d" % (compared, diffs))


def owners(path):
    from ezdxf.lldxf.tagger import ascii_tags_loader
    with open(path, encoding="cp1252", errors="surrogateescape") as f:
        tags = list(ascii_tags_loader(f))
    records, section, current = [], None, None
    for code, value in tags:
        if code == 0:
            current = {"type": value, "section": section, "tags": []}
            records.append(current)
            continue
        current["tags"].append((code, value))
        if current["type"] == "SECTION" and code == 2:
            section = value
    def own(r):
        """Handle and owner: the first 330 outside the application groups."""
        h, o, grp = None, None, False
        for code, value in r["tags"]:
            if code in (5, 105) and h is None:
                h = value
            elif code == 102:
                grp = value.startswith("{")
            elif code == 330 and not grp and o is None:
                o = value
        return h, o
    handles = {}
    for r in records:
        h, _ = own(r)
        if h is not None:
            handles[h] = r
    for r in records:
        h, o = own(r)
        if r["type"] in ("SECTION", "ENDSEC", "EOF", "CLASS") or h is None:
            continue
        if o is None or (o != "0" and o not in handles):
            print("orphan\t%s\t%s\t%s" % (r["type"], h, o))
        # An extension dictionary is linked from the record that owns it.
        if r["section"] == "OBJECTS" and o in handles and handles[o]["section"] in ("ENTITIES", "BLOCKS") \
                and (360, h) not in handles[o]["tags"]:
            print("unlinked\t%s\t%s\t%s" % (r["type"], h, o))
        for code, value in r["tags"]:
            if code in (360, 350) and value not in handles:
                print("dangling\t%s\t%s\t%d\t%s" % (r["type"], h, code, value))
    roots = [r for r in records if r["section"] == "OBJECTS" and r["type"] == "DICTIONARY"]
    if not roots or own(roots[0])[1] != "0":
        print("root\tmissing")
        return
    def entries(r):
        t = r["tags"]
        return {t[i][1]: t[i + 1][1] for i in range(len(t) - 1) if t[i][0] == 3 and t[i + 1][0] in (350, 360)}
    layouts = entries(roots[0]).get("ACAD_LAYOUT")
    if layouts not in handles:
        print("layouts\tmissing")
        return
    for name, h in sorted(entries(handles[layouts]).items()):
        r = handles.get(h)
        if r is None or r["type"] != "LAYOUT":
            print("layout\t%s\tmissing" % name)
            continue
        sub = [i for i, (c, v) in enumerate(r["tags"]) if c == 100 and v == "AcDbLayout"]
        link = [v for c, v in r["tags"][sub[0]:] if c == 330] if sub else []
        record = handles.get(link[-1]) if link else None
        rname = [v for c, v in record["tags"] if c == 2][0] if record and record["type"] == "BLOCK_RECORD" else "-"
        back = [v for c, v in record["tags"] if c == 340] if record else []
        print("layout\t%s\t%s\t%d" % (name, rname, h in back))


SHOWN = ("layer", "color", "true_color", "transparency", "invisible", "thickness", "linetype",
         "lineweight", "ltscale")


def shown(path):
    doc = ezdxf.readfile(path)
    for name, space in spaces(doc):
        for e in space:
            d = {k: plain(e.dxf.get(k)) for k in SHOWN if e.dxf.hasattr(k)}
            print("entity\t%s\t%s\t%s\t%s" % (name, e.dxf.handle, e.dxftype(), json.dumps(d, sort_keys=True)))
    for l in doc.layers:
        t = l.get_xdata("AcCmTransparency") if l.has_xdata("AcCmTransparency") else None
        print("layer\t%s\t%d\t%s\t%s" % (l.dxf.name, l.dxf.color, l.dxf.get("true_color"),
                                         t[0].value if t else None))
    for lt in doc.linetypes:
        tags = []
        if lt.pattern_tags and lt.pattern_tags.tags:
            for t in lt.pattern_tags.tags:
                v = t.value
                if t.code == 340:
                    style = doc.entitydb.get(v)
                    v = style.dxf.name if style is not None else "?" + v
                tags.append([t.code, plain(v)])
        print("linetype\t%s\t%s" % (lt.dxf.name, json.dumps(tags)))
    for v in ("$INSUNITS", "$PDMODE", "$PDSIZE"):
        print("header\t%s\t%s" % (v, doc.header.get(v, "-") if v in doc.header else "-"))


if __name__ == "__main__":
    if sys.argv[1] == "audit":
        audit(sys.argv[2])
    elif sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "owners":
        owners(sys.argv[2])
    elif sys.argv[1] == "shown":
        shown(sys.argv[2])
    else:
        sys.exit("modo sconosciuto")
