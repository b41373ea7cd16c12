#!/usr/bin/python3
"""Writes the seed drawings of the DXF fuzz target: finite values near the end of
the double range (coordinates of ±9e307, radii, text heights, scales, pattern and
line-type lengths of 1e308), from which the writer must never compute a value its
reader refuses.

Run with Debian's python3 (it has ezdxf):  /usr/bin/python3 tools/genera_semi_fuzz.py
Writes tools/fuzz_dxf_semi/*.dxf, and through tools/genera_fixture_piante.py the plans of
other programs (line types with texts, common codes after the subclass marker, damaged
files) there and in tests/fixtures.
"""
import os

import ezdxf

SEMI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_dxf_semi")
ENORME = 1e308


def nuovo():
    doc = ezdxf.new("R2000")
    return doc, doc.modelspace()


def salva(doc, nome):
    doc.saveas(os.path.join(SEMI, nome + ".dxf"))


def main():
    os.makedirs(SEMI, exist_ok=True)

    doc, msp = nuovo()
    msp.add_line((-9e307, -9e307), (9e307, 9e307))
    salva(doc, "linea_enorme")

    doc, msp = nuovo()
    msp.add_circle((0, 0), ENORME)
    msp.add_arc((-ENORME, 0), ENORME, 10, 350)
    salva(doc, "cerchio_enorme")

    doc, msp = nuovo()
    msp.add_text("Rotatoria", dxfattribs={"insert": (9e307, 0), "height": ENORME, "width": 1e3})
    salva(doc, "testo_enorme")

    doc, msp = nuovo()
    blocco = doc.blocks.new("SEGNALE")
    blocco.add_line((0, 0), (ENORME, 0))
    blocco.add_circle((0, 0), 1)
    msp.add_blockref("SEGNALE", (9e307, -9e307), dxfattribs={"xscale": ENORME, "yscale": -ENORME})
    salva(doc, "blocco_enorme")

    doc, msp = nuovo()
    doc.linetypes.new("ENORME", dxfattribs={"description": "enorme",
                                          "pattern": [ENORME, ENORME, -ENORME]})
    msp.add_line((0, 0), (10, 0), dxfattribs={"linetype": "ENORME", "ltscale": ENORME})
    salva(doc, "tipolinea_enorme")

    doc, msp = nuovo()
    h = msp.add_hatch()
    h.set_pattern_fill("ANSI31", scale=1, angle=45)
    h.dxf.pattern_scale = ENORME  # the pattern lines stay those of scale 1
    h.paths.add_polyline_path([(-9e307, -9e307), (9e307, -9e307), (9e307, 9e307)], is_closed=True)
    salva(doc, "tratteggio_enorme")

    doc, msp = nuovo()
    doc.dimstyles.get("Standard").dxf.dimscale = ENORME
    msp.add_aligned_dim(p1=(-4e307, 0), p2=(4e307, 0), distance=1e307)
    msp.add_linear_dim(base=(0, 1e307), p1=(0, 0), p2=(1e307, 0))
    msp.add_radius_dim((0, 0), radius=1e307, angle=45)
    msp.add_leader([(-9e307, 0), (9e307, 9e307)])
    salva(doc, "quote_enormi")

    # Other programs' plans and the damage a recover opens, as the tests read them.
    import genera_fixture_piante
    genera_fixture_piante.main()


if __name__ == "__main__":
    main()
