"""What ezdxf, an independent DXF library, computes for the drawing tests of the
host window: the curves a drawing defines, evaluated without the window's code.

  spline FILE       each SPLINE: its colour, then points along it
  hatchspline FILE  each spline edge of a hatch: the hatch's colour, then points
  mline FILE        each MLINE's lines: its colour, then the two ends of each
Output is one record per line, fields separated by tabs, points as x,y.
"""
import sys

import ezdxf
from ezdxf.math import fit_points_to_cad_cv


def punti(pts):
    return ["%.9g,%.9g" % (p[0], p[1]) for p in pts]


def spline(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace().query("SPLINE"):
        pts = e.construction_tool().approximate(600)
        print("\t".join([str(e.dxf.color)] + punti(pts)))


def hatchspline(path):
    doc = ezdxf.readfile(path)
    for h in doc.modelspace().query("HATCH"):
        for p in h.paths:
            for edge in getattr(p, "edges", []):
                if edge.type != ezdxf.entities.boundary_paths.EdgeType.SPLINE:
                    continue
                if len(edge.control_points):
                    tool = edge.construction_tool()
                else:
                    tangents = None
                    if edge.start_tangent is not None and edge.end_tangent is not None:
                        tangents = [edge.start_tangent, edge.end_tangent]
                    tool = fit_points_to_cad_cv(edge.fit_points, tangents=tangents)
                print("\t".join([str(h.dxf.color)] + punti(tool.approximate(600))))


def mline(path):
    doc = ezdxf.readfile(path)
    for m in doc.modelspace().query("MLINE"):
        for v in m.virtual_entities():
            if v.dxftype() == "LINE":
                print("\t".join([str(m.dxf.color)] + punti([v.dxf.start, v.dxf.end])))


if __name__ == "__main__":
    {"spline": spline, "hatchspline": hatchspline, "mline": mline}[sys.argv[1]](sys.argv[2])
