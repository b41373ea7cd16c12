"""Whether a drawing still holds every entity of the base plan it was drawn on,
unchanged: each model-space entity of the plan, by its type, layer, attributes
and geometry (handles aside), must be found in the drawing.

  confronta_pianta.py PLAN DRAWING
Output, one record per line, fields separated by tabs:
  AUDIT    errors  fixes      (of the drawing)
  PIANTA   count              (entities of the plan)
  DISEGNO  count              (entities of the drawing)
  MANCA    type    layer      (a plan entity not found unchanged)
"""
import collections
import sys

import ezdxf

IGNORATI = {"handle", "owner"}


def valore(v):
    if isinstance(v, float):
        return round(v, 6)
    if isinstance(v, (tuple, list)) or hasattr(v, "__iter__") and not isinstance(v, str):
        return tuple(valore(x) for x in v)
    return v


def predefinito(e, k, v):
    """An attribute written with its default value is the same as one left out."""
    definizione = e.DXFATTRIBS.get(k)
    return definizione is not None and definizione.default is not None and \
        valore(v) == valore(definizione.default)


def impronta(e):
    attributi = tuple(sorted((k, valore(v)) for k, v in e.dxfattribs().items()
                             if k not in IGNORATI and not predefinito(e, k, v)))
    geometria = ()
    t = e.dxftype()
    if t == "LWPOLYLINE":
        geometria = valore(list(e.get_points()))
    elif t == "SPLINE":
        geometria = (valore(list(e.control_points)), valore(list(e.knots)), valore(list(e.fit_points)))
    elif t == "HATCH":
        geometria = tuple(
            valore([tuple(v) for v in getattr(p, "vertices", [])]) for p in e.paths)
    elif t == "MTEXT":
        geometria = (e.text,)
    elif t == "INSERT":
        geometria = tuple((a.dxf.tag, a.dxf.text, valore(a.dxf.insert)) for a in e.attribs)
    return (t, e.dxf.layer, attributi, geometria)


def main(pianta, disegno):
    base = ezdxf.readfile(pianta)
    doc = ezdxf.readfile(disegno)
    auditor = doc.audit()
    print(f"AUDIT\t{len(auditor.errors)}\t{len(auditor.fixes)}")
    for e in auditor.errors:
        print(f"ERROR\t{e.message}")
    presenti = collections.Counter(impronta(e) for e in doc.modelspace())
    print(f"PIANTA\t{len(base.modelspace())}")
    print(f"DISEGNO\t{len(doc.modelspace())}")
    for e in base.modelspace():
        k = impronta(e)
        if presenti[k] > 0:
            presenti[k] -= 1
        else:
            print(f"MANCA\t{e.dxftype()}\t{e.dxf.layer}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
