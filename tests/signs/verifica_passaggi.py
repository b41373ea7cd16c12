"""What ezdxf sees of the pedestrian crossings in a drawing: the audit, and for
each block reference its name, layer, sign tag and, in its definition, the
solid stripes with the smallest and largest X and Y of each outline.

  verifica_passaggi.py FILE
Output, fields separated by tabs:
  AUDIT  errors  fixes
  INSERT  name  layer  tag  stripes
  STRIPE  name  xmin  xmax  ymin  ymax      (one per solid hatch of the definition)
"""
import sys

import ezdxf


def contorno(hatch):
    punti = []
    for path in hatch.paths:
        if hasattr(path, "edges"):
            for e in path.edges:
                punti.append((e.start[0], e.start[1]))
                punti.append((e.end[0], e.end[1]))
        else:
            punti.extend((v[0], v[1]) for v in path.vertices)
    return punti


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(f"AUDIT\t{len(auditor.errors)}\t{len(auditor.fixes)}")
    for e in auditor.errors:
        print(f"ERROR\t{e.message}")
    for ins in doc.modelspace().query("INSERT"):
        nome = ins.dxf.name
        tag = ""
        if ins.has_xdata("AnuloCADsegnaletica"):
            valori = [v for c, v in ins.get_xdata("AnuloCADsegnaletica") if c == 1000]
            tag = valori[0] if valori else ""
        tratti = [h for h in doc.blocks[nome] if h.dxftype() == "HATCH" and h.dxf.solid_fill]
        print(f"INSERT\t{nome}\t{ins.dxf.layer}\t{tag}\t{len(tratti)}")
        for h in tratti:
            p = contorno(h)
            xs = [q[0] for q in p]
            ys = [q[1] for q in p]
            print(f"STRIPE\t{nome}\t{min(xs):.4f}\t{max(xs):.4f}\t{min(ys):.4f}\t{max(ys):.4f}")


if __name__ == "__main__":
    main(sys.argv[1])
