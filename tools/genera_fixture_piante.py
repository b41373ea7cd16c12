#!/usr/bin/python3
"""Writes the small DXF plans of other programs that a road designer draws on:
line types with texts and shapes, common codes after the entity's own subclass
marker, true colours and transparency, invisible entities, thickness, point
styles, entities that draw nothing (zoom extents), a plan without units, and
the damage a CAD's recover opens.

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_fixture_piante.py
Writes into tests/fixtures and into tools/fuzz_dxf_semi (seeds of the DXF fuzz target):
  piante_tipilinea.dxf        GAS_LINE (a text element) and ZIGZAG (shapes) on lines and an arc;
  piante_codici_comuni.dxf    a title sheet whose entities give layer, colour, line type,
      lineweight and line type scale after their own subclass marker;
  piante_colori.dxf           true colours of an entity and of a layer, transparency of a layer
      and of an entity;
  piante_invisibili.dxf       entities flagged invisible, alone and inside a block;
  piante_spessori.dxf         a LINE and a TEXT with a thickness;
  piante_punti.dxf            POINTs, with $PDMODE 35 and $PDSIZE -10;
  piante_estensioni.dxf       a line, an insert of an empty block, a light and a solid without
      a picture; piante_estensioni_vuote.dxf the same without the line;
  piante_senza_unita.dxf      a plan whose header has no $INSUNITS;
  recupero_*.dxf              a sound plan (recupero_sano.dxf) and the same with one damage each:
      a section ended twice, variables after the header with an ENDSEC of their own, a table
      without its 0 TABLE line, a table without its head, entities outside any section.
"""
import io
import os

import ezdxf

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLE = [os.path.join(QUI, "..", "tests", "fixtures"), os.path.join(QUI, "fuzz_dxf_semi")]

GAS = 'A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25'
ZIGZAG = 'A,.0001,-.2,[132,ltypeshp.shx,x=-.2,s=.2],-.4,[132,ltypeshp.shx,r=180,x=.2,s=.2],-.2'


def testo(doc):
    s = io.StringIO()
    doc.write(s)
    return s.getvalue()


def scrivi(nome, t):
    for c in CARTELLE:
        os.makedirs(c, exist_ok=True)
        with open(os.path.join(c, nome), "w", encoding="cp1252", newline="\n") as f:
            f.write(t)


def tipilinea():
    doc = ezdxf.new("R2000")
    doc.linetypes.new("GAS_LINE", dxfattribs={"description": "Gas line ----GAS----GAS----",
                                              "pattern": GAS, "length": 0.95})
    doc.linetypes.new("ZIGZAG", dxfattribs={"description": "Zig zag /\\/\\/\\/\\/",
                                            "pattern": ZIGZAG, "length": 0.8001})
    msp = doc.modelspace()
    # At line type scale 10: a period of 9.5, texts 1 high, GAS from 6 to about 9.
    msp.add_line((0, 0), (40, 0), dxfattribs={"linetype": "GAS_LINE", "ltscale": 10, "color": 1})
    msp.add_line((0, -10), (40, -10), dxfattribs={"linetype": "ZIGZAG", "ltscale": 10, "color": 3})
    msp.add_arc((20, -30), 15, 0, 180, dxfattribs={"linetype": "GAS_LINE", "ltscale": 10,
                                                   "color": 5})
    scrivi("piante_tipilinea.dxf", testo(doc))


def sposta_codici_comuni(t):
    """Each entity's common codes (after AcDbEntity) moved after its own subclass marker."""
    righe = t.split("\n")
    coppie = [(righe[i], righe[i + 1]) for i in range(0, len(righe) - 1, 2)]
    fuori, i = [], 0
    dentro = False
    while i < len(coppie):
        c, v = coppie[i]
        if c.strip() == "2" and v in ("ENTITIES", "BLOCKS"):
            dentro = True
        if c.strip() == "0" and v == "ENDSEC":
            dentro = False
        if dentro and c.strip() == "100" and v == "AcDbEntity":
            j = i + 1
            comuni = []
            while coppie[j][0].strip() != "100":
                comuni.append(coppie[j])
                j += 1
            fuori.append((c, v))
            fuori.append(coppie[j])  # the entity's own marker, then its common codes
            fuori.extend(comuni)
            i = j + 1
            continue
        fuori.append((c, v))
        i += 1
    return "\n".join(c + "\n" + v for c, v in fuori) + "\n"


def codici_comuni():
    doc = ezdxf.new("R2000", setup=["linetypes"])
    doc.layers.add("BORDO", color=1)
    doc.layers.add("CARTIGLIO", color=3)
    doc.layers.add("TESTI", color=5)
    cornice = doc.blocks.new("CORNICE")
    cornice.add_line((0, 0), (10, 0))
    cornice.add_line((10, 0), (10, 6))
    msp = doc.modelspace()
    msp.add_line((0, 1), (42, 1), dxfattribs={"layer": "BORDO", "linetype": "DASHED",
                                             "lineweight": 50, "ltscale": 2})
    msp.add_lwpolyline([(0, 0), (42, 0), (42, 29.7), (0, 29.7)], close=True,
                       dxfattribs={"layer": "BORDO", "color": 2})
    msp.add_blockref("CORNICE", (30, 2), dxfattribs={"layer": "CARTIGLIO"})
    msp.add_text("TAVOLA 1", dxfattribs={"layer": "TESTI", "insert": (31, 4), "height": 1})
    msp.add_circle((5, 25), 2, dxfattribs={"layer": "CARTIGLIO", "color": 6})
    scrivi("piante_codici_comuni.dxf", sposta_codici_comuni(testo(doc)))


def colori():
    doc = ezdxf.new("R2018")
    arancio = doc.layers.add("ARANCIO", color=7)
    arancio.rgb = (255, 128, 0)
    velato = doc.layers.add("VELATO", color=1)
    velato.transparency = 0.5
    msp = doc.modelspace()
    msp.add_line((0, 0), (20, 0), dxfattribs={"layer": "ARANCIO"})
    azzurra = msp.add_line((0, 5), (20, 5), dxfattribs={"color": 7})
    azzurra.rgb = (0, 128, 255)
    h = msp.add_hatch(color=256, dxfattribs={"layer": "VELATO"})
    h.paths.add_polyline_path([(0, 10), (10, 10), (10, 20), (0, 20)], is_closed=True)
    h = msp.add_hatch(color=3)
    h.transparency = 0.5
    h.paths.add_polyline_path([(12, 10), (22, 10), (22, 20), (12, 20)], is_closed=True)
    scrivi("piante_colori.dxf", testo(doc))


def invisibile(t, handle):
    """60 = 1 in the common part of the entity with the handle (ezdxf does not write it)."""
    at = t.index("  5\n%s\n" % handle)
    at = t.index("100\nAcDbEntity\n", at) + len("100\nAcDbEntity\n")
    at = t.index("\n", t.index("\n", at) + 1) + 1  # after the layer's code and value
    return t[:at] + " 60\n1\n" + t[at:]


def invisibili():
    doc = ezdxf.new("R2000")
    blocco = doc.blocks.new("POZZETTO")
    blocco.add_circle((0, 0), 1, dxfattribs={"color": 3})
    nascoste = [blocco.add_line((-1, 0), (1, 3), dxfattribs={"color": 1})]
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"color": 7})
    nascoste.append(msp.add_line((0, 5), (10, 5), dxfattribs={"color": 1}))
    nascoste.append(msp.add_circle((500, 500), 10, dxfattribs={"color": 1}))
    msp.add_blockref("POZZETTO", (5, 10))
    t = testo(doc)
    for e in nascoste:
        t = invisibile(t, e.dxf.handle)
    scrivi("piante_invisibili.dxf", t)


def spessori():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"color": 1, "thickness": 2})
    msp.add_text("QUOTA 12", dxfattribs={"insert": (0, 3), "height": 1, "color": 3, "thickness": 1})
    scrivi("piante_spessori.dxf", testo(doc))


def punti():
    doc = ezdxf.new("R2000")
    doc.header["$PDMODE"] = 35
    doc.header["$PDSIZE"] = -10
    msp = doc.modelspace()
    for x, y in ((0, 0), (100, 0)):
        msp.add_point((x, y), dxfattribs={"color": 2})
    scrivi("piante_punti.dxf", testo(doc))


def estensioni():
    for nome, linea in (("piante_estensioni.dxf", True), ("piante_estensioni_vuote.dxf", False)):
        doc = ezdxf.new("R2018")
        doc.blocks.new("VUOTO")
        msp = doc.modelspace()
        if linea:
            msp.add_line((0, 0), (10, 10))
        msp.add_blockref("VUOTO", (300, 300))
        msp.new_entity("LIGHT", {"location": (-300, 0, 0)})
        msp.add_3dsolid()
        scrivi(nome, testo(doc))


def senza_unita():
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1000, 0))
    t = testo(doc)
    inizio = t.index("  9\n$INSUNITS\n")
    fine = t.index("  9\n", inizio + 1)
    scrivi("piante_senza_unita.dxf", t[:inizio] + t[fine:])


def recupero():
    doc = ezdxf.new("R2000")
    doc.layers.add("STRADA", color=1)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "STRADA"})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "STRADA"})
    sano = testo(doc)
    scrivi("recupero_sano.dxf", sano)
    fine_entita = sano.index("  0\nENDSEC\n", sano.index("ENTITIES"))
    fine_header = sano.index("  0\nENDSEC\n")
    # The entities' section ended twice.
    scrivi("recupero_endsec_doppio.dxf",
           sano[:fine_entita] + "  0\nENDSEC\n" + sano[fine_entita:])
    # Variables after the end of the header, with an ENDSEC of their own.
    dopo = fine_header + len("  0\nENDSEC\n")
    scrivi("recupero_variabili_dopo_header.dxf",
           sano[:dopo] + "  9\n$USERI1\n 70\n5\n  0\nENDSEC\n" + sano[dopo:])
    # The layer table without its 0 TABLE line; then without its whole head.
    tabella = sano.index("  0\nTABLE\n  2\nLAYER\n")
    scrivi("recupero_tabella_senza_table.dxf",
           sano[:tabella] + sano[tabella + len("  0\nTABLE\n"):])
    primo = sano.index("  0\nLAYER\n", tabella)
    scrivi("recupero_tabella_senza_testa.dxf", sano[:tabella] + sano[primo:])
    # A line between the entities' section and the objects'.
    fuori = "  0\nLINE\n  5\nFFF1\n  8\nSTRADA\n 10\n0.0\n 20\n20.0\n 30\n0.0\n 11\n10.0\n 21\n20.0\n 31\n0.0\n"
    dopo = fine_entita + len("  0\nENDSEC\n")
    scrivi("recupero_entita_fuori.dxf", sano[:dopo] + fuori + sano[dopo:])


def main():
    tipilinea()
    codici_comuni()
    colori()
    invisibili()
    spessori()
    punti()
    estensioni()
    senza_unita()
    recupero()


if __name__ == "__main__":
    main()
