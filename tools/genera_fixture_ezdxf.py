#!/usr/bin/python3
"""Writes the DXF fixtures that stand for base plans drawn by other programs.

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_fixture_ezdxf.py
Writes tests/fixtures/pianta_ezdxf_r2018.dxf (UTF-8, entities the built-in host
only keeps: LWPOLYLINE, MTEXT, SPLINE, ELLIPSE, a nested block, an attributed
block, a dimension, a hatch, an extension dictionary, a group...) and tests/fixtures/pianta_ezdxf_r12.dxf (R12,
code page text, POLYLINE with vertices, SOLID, nested blocks).
"""
import os
import sys

import ezdxf

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")


def blocchi(doc):
    interno = doc.blocks.new("INTERNO")
    interno.add_line((0, 0), (1, 0), dxfattribs={"layer": "0"})
    interno.add_circle((0.5, 0), 0.25)
    esterno = doc.blocks.new("ESTERNO", base_point=(1, 1))
    esterno.add_line((0, 0), (4, 0), dxfattribs={"layer": "PIANTA"})
    esterno.add_blockref("INTERNO", (2, 0), dxfattribs={"rotation": 30})


def r2018():
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 6
    doc.layers.add("PIANTA", color=3, linetype="DASHED")
    doc.layers.add("TESTI", color=2)
    nascosto = doc.layers.add("NASCOSTO", color=5)
    nascosto.off()
    nascosto.lock()
    blocchi(doc)
    cartiglio = doc.blocks.new("CARTIGLIO")
    cartiglio.add_attdef("COMUNE", (0, 0), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 5), (0, 5)], format="xyseb", close=True,
                       dxfattribs={"layer": "PIANTA"})
    msp.add_mtext("Rotatoria à è °\\PSecondo rigo", dxfattribs={"insert": (1, 6), "char_height": 0.5,
                                                                "layer": "TESTI"})
    msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)], dxfattribs={"layer": "PIANTA"})
    msp.add_ellipse((20, 0), major_axis=(4, 1), ratio=0.5, start_param=0, end_param=4)
    riga = msp.add_line((0, -2), (12, -2), dxfattribs={"layer": "PIANTA", "color": 1, "lineweight": 35})
    riga.set_xdata("RILIEVO", [(1000, "ciglio strada"), (1040, 12.5), (1070, 3)])
    dati = riga.new_extension_dict().add_xrecord("DATI_RILIEVO")
    dati.reset([(1, "stazione 4"), (40, 102.5)])
    bordo = msp.add_line((0, -3), (12, -3), dxfattribs={"layer": "PIANTA"})
    doc.groups.new("CIGLI").extend([riga, bordo])
    msp.add_text("Località Müller 90°", dxfattribs={"insert": (0, 8), "height": 0.7, "layer": "TESTI"})
    msp.add_circle((30, 0), 3)
    msp.add_arc((30, 10), 2, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_point((1, 1))
    tratteggio = msp.add_hatch(color=8)
    tratteggio.paths.add_polyline_path([(40, 0), (45, 0), (45, 5)], is_closed=True)
    quota = msp.add_linear_dim(base=(0, 12), p1=(0, 10), p2=(10, 10))
    quota.render()
    msp.add_blockref("ESTERNO", (50, 0), dxfattribs={"xscale": 2, "yscale": 2})
    cartello = msp.add_blockref("CARTIGLIO", (60, 0))
    cartello.add_auto_attribs({"COMUNE": "Grosseto"})
    doc.saveas(os.path.join(FIXTURES, "pianta_ezdxf_r2018.dxf"))


def r12():
    doc = ezdxf.new("R12")
    doc.layers.add("PIANTA", color=3)
    blocchi(doc)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "PIANTA"})
    msp.add_circle((5, 5), 2)
    msp.add_arc((5, 5), 3, 10, 200)
    msp.add_text("Quota è 12,50", dxfattribs={"insert": (0, -2), "height": 0.5})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={"layer": "PIANTA"})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_solid([(20, 0), (22, 0), (20, 2)])
    msp.add_point((3, 3))
    msp.add_blockref("ESTERNO", (40, 0))
    doc.saveas(os.path.join(FIXTURES, "pianta_ezdxf_r12.dxf"))


if __name__ == "__main__":
    os.makedirs(FIXTURES, exist_ok=True)
    r2018()
    r12()
    sys.exit(0)
