#!/usr/bin/python3
"""Writes the small DXF drawings that show whether the host window draws what
other programs write as their CAD draws it: entities in object coordinate
systems (mirrored block references, lines, polylines, texts, solids, hatches,
a tilted polyline), splines from their control points and from fit points,
wide polylines, leaders and multileaders, multilines, meshes, mirrored texts,
multi-line texts with a background, wipeouts over many small entities,
hatches bounded by long ellipse edges and fit-point splines, and a multiple
insert with attributes.

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_fixture_come_il_cad.py
Writes tests/fixtures/vista_*.dxf (those named below) and copies them, but for
the one of many circles, to the fuzz target's seeds in tools/fuzz_dxf_semi.
"""
import math
import os
import shutil

import ezdxf
from ezdxf.entities.mtext import MTextColumns
from ezdxf.math import Matrix44, Vec2
from ezdxf.render import mleader

QUI = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(QUI, "..", "tests", "fixtures")
SEMI = os.path.join(QUI, "fuzz_dxf_semi")
SOTTO = (0, 0, -1)  # a plane seen from below: mirrored in X


def salva(doc, nome, seme=True):
    percorso = os.path.join(FIXTURES, nome)
    doc.saveas(percorso)
    if seme:
        shutil.copy(percorso, os.path.join(SEMI, nome))


def inserimenti_specchiati():
    doc = ezdxf.new("R2018")
    porta = doc.blocks.new("PORTA")
    # In the colour of each reference.
    porta.add_line((0, 0), (4, 0), dxfattribs={"color": 0})      # the leaf
    porta.add_arc((0, 0), 4, 0, 90, dxfattribs={"color": 0})     # its swing
    porta.add_circle((4, 0), 0.3, dxfattribs={"color": 0})       # the handle
    porta.add_attdef("NUM", (1, -1.5), dxfattribs={"height": 1})
    msp = doc.modelspace()
    # As drawn: the leaf from (10, 0) to (14, 0), the swing above it.
    diritta = msp.add_blockref("PORTA", (10, 0), dxfattribs={"color": 3})
    diritta.add_auto_attribs({"NUM": "D1"})
    # Mirrored in plan: OCS (10, 10) is (-10, 10) in the world, the leaf runs
    # to (-14, 10), its number written backwards from (-11, 8.5).
    specchiata = msp.add_blockref("PORTA", (10, 10), dxfattribs={"color": 1, "extrusion": SOTTO})
    specchiata.add_auto_attribs({"NUM": "S1"})
    # Mirrored and turned 90 degrees in its plane: the leaf from (-10, 20) up to (-10, 24).
    msp.add_blockref("PORTA", (10, 20), dxfattribs={"color": 4, "extrusion": SOTTO,
                                                     "rotation": 90})
    salva(doc, "vista_ocs_inserimenti.dxf")


def entita_ocs():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A line keeps world points whatever its extrusion.
    msp.add_line((0, 0), (10, 5), dxfattribs={"color": 1, "extrusion": SOTTO})
    # Points of its plane: OCS x 20..30 is world x -20..-30.
    msp.add_lwpolyline([(20, 0), (30, 0), (30, 5)], dxfattribs={"color": 2, "extrusion": SOTTO})
    msp.add_text("SPECCHIO", height=1.5, dxfattribs={"color": 3, "extrusion": SOTTO,
                                                  "insert": (40, 0)})
    msp.add_solid([(60, 0), (65, 0), (60, 5), (65, 5)], dxfattribs={"color": 5, "extrusion": SOTTO})
    msp.add_trace([(70, 0), (75, 0), (70, 5), (75, 5)], dxfattribs={"color": 6, "extrusion": SOTTO})
    h = msp.add_hatch(color=30, dxfattribs={"extrusion": SOTTO})
    h.paths.add_polyline_path([(80, 0), (85, 0), (85, 5), (80, 5)], is_closed=True)
    # A multi-line text's insertion point and direction are the world's: mirrored
    # in plan as a CAD mirrors it, it runs leftwards from (0, -20), upright.
    msp.add_mtext("RIGA", dxfattribs={"color": 4, "extrusion": SOTTO, "insert": (0, -20, 0),
                                      "char_height": 2, "text_direction": (-1, 0, 0)})
    # A 2D polyline in a tilted plane (normal 0.6, 0, 0.8) at elevation 100:
    # the OCS square 0..10 lies over world x 52..60, y 0..10 in plan.
    p = msp.add_polyline2d([(0, 0), (10, 0), (10, 10), (0, 10)], close=True,
                           dxfattribs={"color": 7, "extrusion": (0.6, 0, 0.8)})
    p.dxf.elevation = (0, 0, 100)
    # A circle in the same plane: an ellipse in plan, 8 wide along x by 10 along y,
    # centred where its OCS centre (0, -20) lies at elevation 0: world (16, 0).
    msp.add_circle((0, -20), 5, dxfattribs={"color": 211, "extrusion": (0.6, 0, 0.8)})
    # A dimension mirrored in plan: its block drawn in its plane.
    d = msp.add_linear_dim(base=(0, -34), p1=(0, -30), p2=(20, -30), dxfattribs={"color": 6})
    d.render()
    d.dimension.transform(Matrix44.scale(-1, 1, 1))
    salva(doc, "vista_ocs_entita.dxf")


def spline():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # Degree 3, five control points, a knot off the middle.
    s = msp.add_open_spline([(0, 0), (10, 20), (20, -10), (30, 15), (40, 0)], degree=3,
                            knots=[0, 0, 0, 0, 0.3, 1, 1, 1, 1], dxfattribs={"color": 1})
    # A quarter circle of radius 20 about (40, 0): rational, degree 2.
    msp.add_rational_spline([(60, 0), (60, 20), (40, 20)], [1, math.sqrt(0.5), 1], degree=2,
                            dxfattribs={"color": 2})
    # By fit points only, with its end tangents, and without them.
    f = msp.add_spline([(0, -30), (10, -20), (25, -35), (40, -25)], dxfattribs={"color": 3})
    f.dxf.start_tangent = (0, 1, 0)
    f.dxf.end_tangent = (1, 0, 0)
    msp.add_spline([(50, -30), (55, -20), (65, -35), (75, -25), (80, -28)],
                   dxfattribs={"color": 4})
    salva(doc, "vista_spline.dxf")


def polilinee_larghe():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # Constant width 2: a parcel boundary.
    msp.add_lwpolyline([(0, 0), (20, 0), (20, 10)], dxfattribs={"color": 1, "const_width": 2})
    # Widths per vertex: from 0 to 4 along the first segment, 4 to 0 along the second.
    msp.add_lwpolyline([(0, 20, 0, 4), (20, 20, 4, 0), (40, 20, 0, 0)], format="xyse",
                       dxfattribs={"color": 2})
    # A 2D polyline with the header's default widths of 1.5.
    msp.add_polyline2d([(0, 40), (20, 40), (40, 45)], dxfattribs={"color": 3,
                                                                  "default_start_width": 1.5,
                                                                  "default_end_width": 1.5})
    # A 2D polyline with its own width at each vertex.
    msp.add_polyline2d([(0, 60, 3, 3), (20, 60, 1, 1), (40, 60, 0, 0)], format="xyse",
                       dxfattribs={"color": 4})
    # A half circle of width 1 (bulge 1): a band 1 wide about radius 10.
    msp.add_lwpolyline([(50, 0, 0, 0, 1), (70, 0, 0, 0, 0)], format="xyseb",
                       dxfattribs={"color": 5, "const_width": 1})
    salva(doc, "vista_polilinee_larghe.dxf")


def richiami():
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    # A leader as a CAD writes it in a newer file: with its text's size, hook
    # line and directions, its arrowhead at (0, 0).
    nota = msp.add_mtext("RICHIAMO", dxfattribs={"insert": (21, 11), "char_height": 2.5,
                                                 "color": 1})
    leader = msp.add_leader([(0, 0), (10, 10), (20, 10)], dimstyle="Standard",
                            dxfattribs={"color": 1})
    # A multileader with a multi-line text.
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("NOTA", char_height=2, alignment=mleader.TextAlignment.left)
    ml.set_leader_properties(color=3)
    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(60, 0)])
    ml.set_overall_scaling(1)
    ml.multileader.dxf.color = 3
    ml.build(insert=Vec2(70, 10))
    # A multileader with a block.
    b = doc.blocks.new("CERCHIETTO")
    b.add_circle((0, 0), 2, dxfattribs={"color": 0})  # in the multileader's colour
    mb = msp.add_multileader_block("Standard")
    mb.set_content(name="CERCHIETTO", alignment=mleader.BlockAlignment.center_extents, scale=1,
                   color=4)
    mb.set_leader_properties(color=4)
    mb.add_leader_line(mleader.ConnectionSide.left, [Vec2(90, 0)])
    mb.multileader.dxf.color = 4
    mb.build(insert=Vec2(100, 10))
    salva(doc, "vista_richiami.dxf")
    # ezdxf leaves out what is at its default: the leader's codes written in
    # full, in the order a CAD writes them.
    percorso = os.path.join(FIXTURES, "vista_richiami.dxf")
    with open(percorso, encoding="utf-8") as f:
        testo = f.read()
    inizio = testo.index("100\nAcDbLeader\n", testo.index("\n%s\n" % leader.dxf.handle))
    fine = testo.index("  0\n", inizio)
    codici = [(3, "Standard"), (71, 1), (72, 0), (73, 0), (74, 1), (75, 1), (40, 2.5),
              (41, 14.0), (76, 3)]
    for x, y in ((0, 0), (10, 10), (20, 10)):
        codici += [(10, float(x)), (20, float(y)), (30, 0.0)]
    codici += [(340, nota.dxf.handle), (210, 0.0), (220, 0.0), (230, 1.0), (211, 1.0),
               (221, 0.0), (231, 0.0), (212, 0.0), (222, 0.0), (232, 0.0), (213, 0.5),
               (223, -0.2), (233, 0.0)]
    corpo = "100\nAcDbLeader\n" + "".join("%3d\n%s\n" % (c, v) for c, v in codici)
    testo = testo[:inizio] + corpo + testo[fine:]
    with open(percorso, "w", encoding="utf-8") as f:
        f.write(testo)
    shutil.copy(percorso, os.path.join(SEMI, "vista_richiami.dxf"))


def multilinee():
    doc = ezdxf.new("R2018")
    tre = doc.mline_styles.new("TRE")
    tre.elements.append(1.0, 256)
    tre.elements.append(0.0, 256)
    tre.elements.append(-1.0, 256)
    msp = doc.modelspace()
    # The standard style: two lines 0.5 either side of the vertices.
    msp.add_mline([(0, 0), (20, 0), (20, 10)], dxfattribs={"color": 1})
    # Three lines at scale 2 (offsets 2, 0, -2), closed.
    m = msp.add_mline([(40, 0), (60, 0), (60, 20), (40, 20)], close=True,
                      dxfattribs={"color": 3, "style_name": "TRE", "scale_factor": 2})
    salva(doc, "vista_multilinee.dxf")


def maglie():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A polyface mesh: two squares side by side, their shared edge invisible on one side.
    pf = msp.add_polyface(dxfattribs={"color": 1})
    pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)])
    pf.append_face([(10, 0, 0), (20, 0, 0), (20, 10, 0), (10, 10, 0)])
    pf.optimize()
    # A polygon mesh of 3 x 3 vertices over 20 x 20.
    pm = msp.add_polymesh(size=(3, 3), dxfattribs={"color": 3})
    for m in range(3):
        for n in range(3):
            pm.set_mesh_vertex((m, n), (30 + 10 * m, 10 * n, m * n))
    # A mesh: a pyramid on a 10 x 10 square.
    mesh = msp.add_mesh(dxfattribs={"color": 4})
    with mesh.edit_data() as data:
        data.vertices = [(60, 0, 0), (70, 0, 0), (70, 10, 0), (60, 10, 0), (65, 5, 8)]
        data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]
    salva(doc, "vista_maglie.dxf")


def testi_capovolti():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_text("DIRITTO", height=2, dxfattribs={"insert": (0, 0), "color": 7})
    # Backwards: runs leftwards from (0, 10).
    msp.add_text("INDIETRO", height=2, dxfattribs={"insert": (0, 10), "color": 1,
                                                   "text_generation_flag": 2})
    # Upside down: hangs below (0, 20).
    msp.add_text("SOTTOSOPRA", height=2, dxfattribs={"insert": (0, 20), "color": 3,
                                                     "text_generation_flag": 4})
    # Both: leftwards and below (0, 30).
    msp.add_text("ENTRAMBI", height=2, dxfattribs={"insert": (0, 30), "color": 4,
                                                   "text_generation_flag": 6})
    salva(doc, "vista_testi_capovolti.dxf")


def mtext_sfondo():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A red square under a text whose background is filled yellow, 1.5 times
    # its height around it.
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path([(-5, -15), (45, -15), (45, 5), (-5, 5)], is_closed=True)
    m = msp.add_mtext("SFONDO", dxfattribs={"insert": (0, 0), "char_height": 2, "color": 5,
                                            "width": 30})
    m.set_bg_color(2, scale=1.5)
    # A first line four times as high: the second line is laid out below it.
    msp.add_mtext("{\\H4x;ALTA}\\PBASSA", dxfattribs={"insert": (60, 0), "char_height": 2,
                                                    "color": 3})
    # ^J in the contents: a line break.
    msp.add_mtext("PRIMA^JSECONDA", dxfattribs={"insert": (100, 0), "char_height": 2,
                                                "color": 4})
    # Two static columns 10 high and no column break: the lines that do not
    # fit the first column flow into the second.
    colonne = msp.add_mtext("uno\\Pdue\\Ptre\\Pquattro\\Pcinque\\Psei",
                            dxfattribs={"insert": (140, 0), "char_height": 2, "color": 6})
    colonne.setup_columns(MTextColumns.new_static_columns(2, width=10, gutter_width=2, height=10))
    salva(doc, "vista_mtext_sfondo.dxf")


def wipeout_su_molti():
    # A great many small circles, a wipeout over the middle of them: nothing
    # of what lies under it shows, however small it is drawn. Those under it
    # come last, just before it: painted by the thread that paints it.
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    centri = [(i * 5.0, j * 5.0) for i in range(40) for j in range(40)]
    sotto = [c for c in centri if 50 < c[0] < 150 and 50 < c[1] < 150]
    for c in [c for c in centri if c not in sotto] + sotto:
        msp.add_circle(c, 0.4, dxfattribs={"color": 1})
    msp.add_wipeout([(50, 50), (150, 50), (150, 150), (50, 150)])
    msp.add_circle((100, 100), 10, dxfattribs={"color": 3})  # drawn after: shows
    salva(doc, "vista_wipeout_molti.dxf", seme=False)  # the reader learns nothing more from it


def retini_bordi():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A whole ellipse given from 90 to 450 degrees.
    h = msp.add_hatch(color=2)
    h.paths.add_edge_path().add_ellipse((10, 10), major_axis=(8, 0), ratio=0.5,
                                        start_angle=90, end_angle=450)
    # A sector of an ellipse from 30 to 120 degrees, seen from its centre (the
    # edge's angles are those of its ends, not their parameters).
    h = msp.add_hatch(color=4)
    e = h.paths.add_edge_path()
    e.add_line((70, 0), (70 + 10 * math.cos(math.atan2(2, math.sqrt(3))),
                         5 * math.sin(math.atan2(2, math.sqrt(3)))))
    e.add_ellipse((70, 0), major_axis=(10, 0), ratio=0.5, start_angle=30, end_angle=120)
    t = math.atan2(math.sin(math.radians(120)) / 0.5, math.cos(math.radians(120)))
    e.add_line((70 + 10 * math.cos(t), 5 * math.sin(t)), (70, 0))
    # A spline edge by fit points only, with its end tangents, closed by a line
    # (ezdxf writes no control points for it).
    h = msp.add_hatch(color=3)
    e = h.paths.add_edge_path()
    e.add_spline(fit_points=[(30, 0), (35, 8), (45, 8), (50, 0)], degree=3,
                 start_tangent=(0, 1), end_tangent=(0, -1))
    e.add_line((50, 0), (30, 0))
    salva(doc, "vista_retini_bordi.dxf")


def minsert_attributi():
    doc = ezdxf.new("R2018")
    b = doc.blocks.new("POSTO")
    b.add_lwpolyline([(0, 0), (4, 0), (4, 6), (0, 6)], close=True)
    b.add_attdef("N", (1, 2), dxfattribs={"height": 1.5})
    msp = doc.modelspace()
    m = msp.add_blockref("POSTO", (0, 0), dxfattribs={"color": 7})
    m.add_auto_attribs({"N": "7"})
    m.grid(size=(2, 3), spacing=(10, 5))  # two rows 10 apart, three columns 5 apart
    m.attribs[0].dxf.color = 1
    salva(doc, "vista_minsert_attributi.dxf")


if __name__ == "__main__":
    os.makedirs(SEMI, exist_ok=True)
    inserimenti_specchiati()
    entita_ocs()
    spline()
    polilinee_larghe()
    richiami()
    multilinee()
    maglie()
    testi_capovolti()
    mtext_sfondo()
    wipeout_su_molti()
    retini_bordi()
    minsert_attributi()
