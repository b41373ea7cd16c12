#!/usr/bin/python3
"""Writes the small DXF drawings that show how the host window draws what other
programs write: multi-line texts (columns, wrapping, inline codes), attributes
and attribute definitions, multiple inserts, tables, construction lines and
rays, images, wipeouts, and hatches bounded by ellipses and splines (zoom
extents: tools/genera_fixture_piante.py).

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_fixture_vista.py
Writes tests/fixtures/vista_*.dxf and the picture tests/fixtures/vista_immagine.png.
"""
import os
import struct
import zlib

import ezdxf

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")


def percorso(nome):
    return os.path.join(FIXTURES, nome)


def mtext():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # Two static columns: R2018 keeps them in an embedded object whose code 11
    # is the insertion point (40, 30), not a direction.
    msp.add_mtext_static_columns(["AAAA AAAA", "BBBB BBBB"], width=20, gutter_width=4, height=10,
                                 dxfattribs={"insert": (40, 30), "char_height": 2, "color": 1})
    # Wrapped at its reference width of 20.
    msp.add_mtext("uno due tre quattro cinque sei sette otto nove dieci",
                  dxfattribs={"insert": (0, 0), "char_height": 2, "width": 20, "color": 3})
    # Inline codes: a larger red word, an underlined word, a stacked fraction, a new paragraph.
    msp.add_mtext("{\\H2x;\\C1;Rosso} \\LSotto\\l \\S1/2; fine\\Psecondo rigo",
                  dxfattribs={"insert": (0, -30), "char_height": 2, "color": 5})
    # Turned by its own direction vector (90 degrees).
    msp.add_mtext("Verticale", dxfattribs={"insert": (-20, -30), "char_height": 2, "color": 6,
                                           "text_direction": (0, 1, 0)})
    doc.saveas(percorso("vista_mtext.dxf"))


def attributi():
    doc = ezdxf.new("R2018")
    punto = doc.blocks.new("PUNTO")
    punto.add_circle((0, 0), 0.3)
    punto.add_attdef("QUOTA", (0.5, 0.5), dxfattribs={"height": 1})
    # A block of attributes only, as survey programs write their point labels.
    solo = doc.blocks.new("ETICHETTA")
    solo.add_attdef("NUMERO", (0, 0), dxfattribs={"height": 1})
    msp = doc.modelspace()
    ref = msp.add_blockref("PUNTO", (10, 10), dxfattribs={"color": 7})
    ref.add_attrib("QUOTA", "123.45", (11, 11), dxfattribs={"height": 1, "color": 1})
    ref.add_attrib("NUMERO", "P1001", (8, 12), dxfattribs={"height": 1, "color": 3, "rotation": 90})
    ref.add_attrib("NASCOSTO", "XXXXXX", (11, 6), dxfattribs={"height": 1, "color": 5, "flags": 1})
    a = ref.add_attrib("CENTRO", "MMMM", (20, 10), dxfattribs={"height": 1, "color": 6})
    a.set_placement((20, 10), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    # Mirrored in X: the characters run leftwards from (30, 10).
    ref.add_attrib("SPECCHIO", "WWWW", (30, 10), dxfattribs={"height": 1, "color": 4,
                                                              "text_generation_flag": 2})
    sola = msp.add_blockref("ETICHETTA", (50, 50))
    sola.add_attrib("NUMERO", "99.9", (50, 50), dxfattribs={"height": 1, "color": 1})
    # An attribute definition outside any block shows its tag.
    msp.add_attdef("ETICHETTA", (0, 30), dxfattribs={"height": 1, "color": 2})
    doc.saveas(percorso("vista_attributi.dxf"))


def inserimenti():
    doc = ezdxf.new("R2018")
    quadro = doc.blocks.new("QUADRO")
    quadro.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)], dxfattribs={"color": 1})
    msp = doc.modelspace()
    griglia = msp.add_blockref("QUADRO", (0, 0))
    griglia.grid(size=(2, 3), spacing=(10, 10))  # 2 rows, 3 columns: a MINSERT
    doc.saveas(percorso("vista_minsert.dxf"))


def tabella():
    # ezdxf writes no tables: the table's block is written by ezdxf, the
    # ACAD_TABLE that draws through it is added as its tags.
    doc = ezdxf.new("R2018")
    blocco = doc.blocks.new_anonymous_block("T")
    for y in (0, -5, -10):
        blocco.add_line((0, y), (40, y), dxfattribs={"color": 4})
    for x in (0, 20, 40):
        blocco.add_line((x, 0), (x, -10), dxfattribs={"color": 4})
    blocco.add_text("Ramo", dxfattribs={"insert": (1, -4), "height": 2, "color": 2})
    record = doc.block_records.get(blocco.name)
    msp = doc.modelspace()
    msp.add_line((-5, 5), (-4, 5))  # something else in the drawing
    doc.saveas(percorso("vista_tabella.dxf"))
    with open(percorso("vista_tabella.dxf"), encoding="utf-8") as f:
        testo = f.read()
    tabella = "\n".join([
        "  0", "ACAD_TABLE", "  5", "FFF0", "330", msp.block_record_handle, "100", "AcDbEntity",
        "  8", "0", "100", "AcDbBlockReference", "  2", blocco.name,
        " 10", "100.0", " 20", "50.0", " 30", "0.0",
        "100", "AcDbTable", "280", "0", "343", record.dxf.handle,
        " 11", "1.0", " 21", "0.0", " 31", "0.0",
        " 90", "22", " 91", "2", " 92", "2", " 93", "0", " 94", "0", " 95", "0", " 96", "0",
        "141", "5.0", "141", "5.0", "142", "20.0", "142", "20.0", ""])
    fine = testo.index("ENDSEC", testo.index("ENTITIES"))
    fine = testo.rindex("  0\n", 0, fine)
    testo = testo[:fine] + tabella + testo[fine:]
    with open(percorso("vista_tabella.dxf"), "w", encoding="utf-8") as f:
        f.write(testo)


def linee_infinite():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 10), dxfattribs={"color": 7})
    msp.add_xline((5, 0), (1, 1), dxfattribs={"color": 1})   # through (5, 0) at 45 degrees
    msp.add_ray((0, 5), (1, 0), dxfattribs={"color": 3})     # from (0, 5) to the right
    doc.saveas(percorso("vista_linee_infinite.dxf"))


def png(nome, larghezza, altezza, colore):
    righe = b"".join(b"\x00" + bytes(colore) * larghezza for _ in range(altezza))
    def blocco(tipo, dati):
        return (struct.pack(">I", len(dati)) + tipo + dati +
                struct.pack(">I", zlib.crc32(tipo + dati) & 0xFFFFFFFF))
    with open(percorso(nome), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(blocco(b"IHDR", struct.pack(">IIBBBBB", larghezza, altezza, 8, 2, 0, 0, 0)))
        f.write(blocco(b"IDAT", zlib.compress(righe)))
        f.write(blocco(b"IEND", b""))


def immagini():
    png("vista_immagine.png", 16, 8, (255, 128, 0))
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # Stored at a path of the machine that drew it: found beside the drawing.
    trovata = doc.add_image_def(filename="C:\\Rilievi\\foto\\vista_immagine.png",
                                size_in_pixel=(16, 8))
    msp.add_image(trovata, insert=(0, 0), size_in_units=(20, 10), dxfattribs={"color": 3})
    mancante = doc.add_image_def(filename="C:\\Rilievi\\foto\\mancante.png", size_in_pixel=(16, 8))
    msp.add_image(mancante, insert=(30, 0), size_in_units=(20, 10), dxfattribs={"color": 3})
    doc.saveas(percorso("vista_immagine.dxf"))


def wipeout():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], is_closed=True)
    msp.add_wipeout([(5, 5), (15, 5), (15, 15), (5, 15)])
    doc.saveas(percorso("vista_wipeout.dxf"))


def retini_curvi():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A half ellipse closed by a line.
    h = msp.add_hatch(color=1)
    p = h.paths.add_edge_path()
    p.add_ellipse((10, 0), major_axis=(10, 0), ratio=0.5, start_angle=0, end_angle=180)
    p.add_line((0, 0), (20, 0))
    # A spline closed by a line.
    h = msp.add_hatch(color=3)
    p = h.paths.add_edge_path()
    p.add_spline(fit_points=[(30, 0), (35, 8), (45, 8), (50, 0)])
    p.add_line((50, 0), (30, 0))
    doc.saveas(percorso("vista_retini_curvi.dxf"))


def retini_ellissi():
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    # A whole ellipse turned 37 degrees, its only edge.
    h = msp.add_hatch(color=2)
    h.paths.add_edge_path().add_ellipse((10, 30), major_axis=(8, 6), ratio=0.4,
                                        start_angle=0, end_angle=360)
    # An ellipse with a round hole in the middle.
    h = msp.add_hatch(color=4)
    h.paths.add_edge_path(flags=1).add_ellipse((40, 30), major_axis=(12, 0), ratio=0.6,
                                               start_angle=0, end_angle=360)
    h.paths.add_edge_path(flags=0).add_arc((40, 30), 3, 0, 360)
    doc.saveas(percorso("vista_retini_ellissi.dxf"))


if __name__ == "__main__":
    mtext()
    attributi()
    inserimenti()
    tabella()
    linee_infinite()
    immagini()
    wipeout()
    retini_curvi()
    retini_ellissi()
