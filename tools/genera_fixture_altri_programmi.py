#!/usr/bin/python3
"""Writes the DXF fixtures of drawings as other programs leave them: binary DXF,
records that follow an entity with their own extension dictionaries, objects
whose owners are gone, and the damage a CAD repairs when it opens a file.

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_fixture_altri_programmi.py
Writes into tests/fixtures (a corpus folder of the DXF fuzz target too):
  binario_r12.dxf, binario_r2000.dxf, binario_r2018.dxf   binary DXF, and beside each the same
      drawing as ASCII (testo_r12.dxf, ...), so a test can compare what both give;
  seguiti_con_dizionari.dxf   an attribute, a vertex and a SEQEND with extension dictionaries and
      reactors;
  proprietari_orfani.dxf      an R12 export whose OBJECTS section names owners that do not exist;
  danneggiato.dxf             empty and duplicate handles, a block record and a block without a
      name, a HEADER section after the entities, header variables outside HEADER.
"""
import io
import os
import sys

import ezdxf
from ezdxf.lldxf.tagger import binary_tags_loader

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLE = [os.path.join(QUI, "..", "tests", "fixtures")]


def scrivi(nome, dati):
    for c in CARTELLE:
        os.makedirs(c, exist_ok=True)
        with open(os.path.join(c, nome), "wb") as f:
            f.write(dati)


def testo(doc):
    s = io.StringIO()
    doc.write(s)
    return s.getvalue().encode(doc.output_encoding, errors="dxfreplace")


def binario(doc):
    s = io.BytesIO()
    doc.write(s, fmt="bin")
    return s.getvalue()


def pianta(versione):
    doc = ezdxf.new(versione)
    doc.layers.add("PIANTA", color=3)
    doc.appids.new("RILIEVO")
    b = doc.blocks.new("PUNTO")
    b.add_circle((0, 0), 0.1)
    b.add_attdef("QUOTA", (0.2, 0), dxfattribs={"height": 0.25})
    msp = doc.modelspace()
    riga = msp.add_line((0, 0), (12.125, -3.3), dxfattribs={"layer": "PIANTA", "color": 1})
    riga.set_xdata("RILIEVO", [(1000, "ciglio"), (1040, 0.1), (1070, -3), (1071, 100000),
                               (1010, (1.5, -2.25, 0)), (1004, b"\x00\x01\xfe\xff")])
    msp.add_circle((5, 5), 2.5)
    msp.add_arc((5, 5), 3, 10, 200.5)
    msp.add_text("Località è °", dxfattribs={"insert": (0, -2), "height": 0.5, "rotation": 33.3})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={"layer": "PIANTA"})
    p = msp.add_blockref("PUNTO", (7, 8))
    p.add_attrib("QUOTA", "102.35", (7.2, 8))
    if versione != "R12":
        msp.add_lwpolyline([(0, 0), (3, 1), (4, 4)], dxfattribs={"const_width": 0.1})
    return doc


def come_testo(dati, codifica):
    """The tags of a binary file, as ezdxf reads them, written in the ASCII form."""
    righe = []
    for t in binary_tags_loader(dati):
        v = t.value
        if isinstance(v, bytes):
            v = v.hex().upper()
        elif isinstance(v, float):
            v = repr(v)
        righe.append("%3d\n%s\n" % (t.code, v))
    return "".join(righe).encode(codifica)


def binari():
    for versione, nome in (("R12", "r12"), ("R2000", "r2000"), ("R2018", "r2018")):
        doc = pianta(versione)
        dati = binario(doc)
        scrivi("binario_%s.dxf" % nome, dati)
        scrivi("testo_%s.dxf" % nome, come_testo(dati, "utf8" if versione == "R2018" else "cp1252"))


def seguiti():
    doc = ezdxf.new("R2000")
    b = doc.blocks.new("PUNTO")
    b.add_attdef("NUMERO", (0, 0), dxfattribs={"height": 0.25})
    msp = doc.modelspace()
    ins = msp.add_blockref("PUNTO", (1, 2))
    a = ins.add_attrib("NUMERO", "17", (1, 2))
    a.new_extension_dict().add_xrecord("DATI_PUNTO").reset([(1, "stazione 4"), (40, 102.5)])
    pl = msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    v = pl.vertices[1]
    v.new_extension_dict().add_xrecord("DATI_VERTICE").reset([(1, "picchetto 9")])
    pl.seqend.new_extension_dict()
    doc.saveas(os.path.join(QUI, "_seguiti.tmp"))
    with open(os.path.join(QUI, "_seguiti.tmp"), "rb") as f:
        dati = f.read()
    os.remove(os.path.join(QUI, "_seguiti.tmp"))
    scrivi("seguiti_con_dizionari.dxf", dati)


def tags(*coppie):
    return "".join("%3d\n%s\n" % (c, v) for c, v in coppie)


def orfani():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_point((3, 3))
    base = testo(doc).decode("cp1252")
    # What a point-cloud program left of a later drawing: a root dictionary, a layout
    # dictionary owned by a dictionary that is not in the file, layouts naming block
    # records an R12 file does not have, and an extension dictionary of an entity
    # that is not there.
    oggetti = (
        tags((0, "SECTION"), (2, "OBJECTS"),
             (0, "DICTIONARY"), (5, "C0"), (330, "0"), (100, "AcDbDictionary"), (281, "1"),
             (3, "ACAD_LAYOUT"), (350, "C1"), (3, "ACAD_GROUP"), (350, "C5"),
             (0, "DICTIONARY"), (5, "C1"), (102, "{ACAD_REACTORS"), (330, "BAD"), (102, "}"),
             (330, "BAD"), (100, "AcDbDictionary"), (281, "1"),
             (3, "Model"), (350, "C2"), (3, "Layout1"), (350, "C3"),
             (0, "LAYOUT"), (5, "C2"), (330, "C1"), (100, "AcDbPlotSettings"), (1, ""),
             (100, "AcDbLayout"), (1, "Model"), (70, "1"), (71, "0"), (330, "1F")),
        tags((0, "LAYOUT"), (5, "C3"), (330, "C1"), (100, "AcDbPlotSettings"), (1, ""),
             (100, "AcDbLayout"), (1, "Layout1"), (70, "1"), (71, "1"), (330, "1B")),
        tags((0, "DICTIONARY"), (5, "C4"), (330, "ABC"), (100, "AcDbDictionary"), (281, "1")),
        tags((0, "DICTIONARY"), (5, "C5"), (330, "C0"), (100, "AcDbDictionary"), (281, "1"),
             (0, "ENDSEC")),
    )
    fine = base.rindex("  0\nEOF")
    scrivi("proprietari_orfani.dxf", (base[:fine] + "".join(oggetti) + base[fine:]).encode("cp1252"))


def danneggiato():
    doc = ezdxf.new("R2000")
    b = doc.blocks.new("SENZANOME")
    b.add_line((0, 0), (1, 1))
    msp = doc.modelspace()
    uno = msp.add_line((0, 0), (10, 0))
    msp.add_line((0, 1), (10, 1))
    msp.add_circle((5, 5), 2)
    msp.add_blockref("SENZANOME", (20, 0))
    t = testo(doc).decode("cp1252")
    righe = t.split("\n")

    def valore_dopo(codice, valore_prima, da=0):
        """Index of the value line that follows the tag `codice` after `valore_prima`."""
        i = righe.index(valore_prima, da)
        while righe[i].strip() != str(codice):
            i += 1
        return i + 1

    # The second line takes the handle of the first; the circle's handle is empty.
    i = righe.index("LINE", righe.index("ENTITIES"))
    i = righe.index("LINE", i + 1)
    righe[valore_dopo(5, "LINE", i)] = uno.dxf.handle
    righe[valore_dopo(5, "CIRCLE", righe.index("ENTITIES"))] = ""
    # The block record and the block of SENZANOME lose their names.
    for k, r in enumerate(righe[:righe.index("ENTITIES")]):
        if r == "SENZANOME" and righe[k - 1].strip() in ("2", "3"):
            righe[k] = ""
    t = "\n".join(righe)
    # Header variables inside the entities, then a HEADER section after them.
    t = t.replace("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS",
                  "  9\n$USERI1\n 70\n5\n  0\nENDSEC\n"
                  "  0\nSECTION\n  2\nHEADER\n  9\n$USERI2\n 70\n9\n  0\nENDSEC\n"
                  "  0\nSECTION\n  2\nOBJECTS", 1)
    t = t.replace("  0\nSECTION\n  2\nTABLES\n", "  9\n$USERI3\n 70\n4\n  0\nSECTION\n  2\nTABLES\n", 1)
    scrivi("danneggiato.dxf", t.encode("cp1252"))


if __name__ == "__main__":
    binari()
    seguiti()
    orfani()
    danneggiato()
    sys.exit(0)
