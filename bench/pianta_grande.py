"""A surveyor's base plan at scale, as road designers get them: many layers,
lines, lightweight polylines with bulges, arcs, circles, texts and mtexts,
survey points as block references with attributes, hatches, dimensions and
splines, in an R2018 file.

  pianta_grande.py FILE [ENTITIES]      (100000 when not given)
"""
import math
import random
import sys

import ezdxf


def pianta(file, n):
    rnd = random.Random(7)
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    layers = ["RILIEVO_PUNTI", "RILIEVO_QUOTE", "CIGLI", "SCARPATE", "RECINZIONI",
              "EDIFICI", "FABBRICATI_TRATTEGGIO", "STRADE_BORDI", "STRADE_ASSE",
              "MARCIAPIEDI", "ALBERI", "POZZETTI", "TOPONIMI", "CATASTO_PARTICELLE",
              "CATASTO_NUMERI", "CURVE_LIVELLO", "CURVE_LIVELLO_DIRETTRICI",
              "IDROGRAFIA", "ILLUMINAZIONE", "SEGNALETICA_ESISTENTE", "QUOTATURE",
              "RETI_GAS", "RETI_ACQUA", "RETI_FOGNA", "TESTI_VARI"]
    for i, l in enumerate(layers):
        doc.layers.add(l, color=i % 9 + 1)
    doc.layers.get("STRADE_ASSE").dxf.linetype = "CENTER"
    doc.layers.get("RECINZIONI").dxf.linetype = "DASHED"

    # Survey-point blocks with attributes, as the instrument's software writes them.
    for nome, forma in (("PUNTO_QUOTATO", "croce"), ("CAPOSALDO", "triangolo"),
                        ("PICCHETTO", "cerchio")):
        b = doc.blocks.new(nome)
        if forma == "croce":
            b.add_line((-0.3, 0), (0.3, 0))
            b.add_line((0, -0.3), (0, 0.3))
        elif forma == "triangolo":
            b.add_lwpolyline([(0, 0.4), (-0.35, -0.2), (0.35, -0.2)], close=True)
        else:
            b.add_circle((0, 0), 0.25)
        b.add_attdef("NUMERO", (0.4, 0.1), dxfattribs={"height": 0.3})
        b.add_attdef("QUOTA", (0.4, -0.35), dxfattribs={"height": 0.3})
        b.add_attdef("CODICE", (0.4, -0.8), dxfattribs={"height": 0.2, "flags": 1})
    albero = doc.blocks.new("ALBERO")
    albero.add_circle((0, 0), 1.5)
    albero.add_circle((0, 0), 0.2)
    for k in range(8):
        a = k * math.pi / 4
        albero.add_line((0.2 * math.cos(a), 0.2 * math.sin(a)),
                        (1.5 * math.cos(a), 1.5 * math.sin(a)))

    # The plan: a square area of about 2 km a side, walked in cells.
    lato = int(math.sqrt(n / 10)) + 1
    passo = 2000.0 / lato
    conta = 0
    cella = 0
    while conta < n:
        cx = (cella % lato) * passo
        cy = (cella // lato) * passo
        cella += 1
        for k in range(10):
            if conta >= n:
                break
            x = cx + rnd.uniform(0, passo)
            y = cy + rnd.uniform(0, passo)
            z = round(rnd.uniform(100, 140), 3)
            tipo = conta % 20
            if tipo in (0, 1, 2):
                msp.add_line((x, y, z), (x + rnd.uniform(-15, 15), y + rnd.uniform(-15, 15), z),
                             dxfattribs={"layer": rnd.choice(["CIGLI", "SCARPATE", "STRADE_BORDI",
                                                               "RECINZIONI", "RETI_GAS"])})
            elif tipo in (3, 4):
                punti = []
                for j in range(rnd.randint(3, 12)):
                    b = rnd.choice([0, 0, 0, 0.2, -0.4, 0.8])
                    punti.append((x + j * rnd.uniform(2, 6), y + rnd.uniform(-4, 4), 0, 0, b))
                msp.add_lwpolyline(punti, format="xyseb", close=rnd.random() < 0.3,
                                   dxfattribs={"layer": rnd.choice(["EDIFICI", "CURVE_LIVELLO",
                                                                     "MARCIAPIEDI",
                                                                     "CATASTO_PARTICELLE"]),
                                               "elevation": z})
            elif tipo == 5:
                msp.add_arc((x, y), rnd.uniform(1, 30), rnd.uniform(0, 360), rnd.uniform(0, 360),
                            dxfattribs={"layer": "STRADE_BORDI"})
            elif tipo == 6:
                msp.add_circle((x, y), rnd.uniform(0.2, 1.0), dxfattribs={"layer": "POZZETTI"})
            elif tipo in (7, 8, 9):
                nome = ("PUNTO_QUOTATO", "PUNTO_QUOTATO", "PICCHETTO", "CAPOSALDO")[conta % 4]
                ins = msp.add_blockref(nome, (x, y, z), dxfattribs={"layer": "RILIEVO_PUNTI",
                                                                    "rotation": 0})
                ins.add_auto_attribs({"NUMERO": str(conta), "QUOTA": f"{z:.2f}",
                                      "CODICE": rnd.choice(["CG", "SC", "PZ", "BS", "AL"])})
            elif tipo == 10:
                msp.add_blockref("ALBERO", (x, y), dxfattribs={"layer": "ALBERI",
                                                               "xscale": 1.2, "yscale": 1.2,
                                                               "rotation": rnd.uniform(0, 360)})
            elif tipo in (11, 12):
                msp.add_text(f"{z:.2f}", height=0.5,
                             dxfattribs={"layer": "RILIEVO_QUOTE", "insert": (x, y, z),
                                         "rotation": rnd.choice([0, 0, 30, 90])})
            elif tipo == 13:
                msp.add_text(rnd.choice(["Via Roma", "S.P. 12", "Località Càsale", "Fosso",
                                         "Part. 231", "Fg. 14"]),
                             height=2.0, dxfattribs={"layer": "TOPONIMI", "insert": (x, y)})
            elif tipo == 14:
                m = msp.add_mtext("Proprietà privata\\PRecinzione in c.a. h=1,80 m",
                                  dxfattribs={"layer": "TESTI_VARI", "char_height": 0.8,
                                              "width": 12})
                m.set_location((x, y))
            elif tipo == 15:
                w, h = rnd.uniform(5, 20), rnd.uniform(5, 15)
                hatch = msp.add_hatch(color=8, dxfattribs={"layer": "FABBRICATI_TRATTEGGIO"})
                if conta % 2:
                    hatch.set_pattern_fill("ANSI31", color=8, scale=0.5)
                hatch.paths.add_polyline_path([(x, y), (x + w, y), (x + w, y + h), (x, y + h)],
                                              is_closed=True)
            elif tipo == 16:
                d = msp.add_aligned_dim(p1=(x, y), p2=(x + rnd.uniform(3, 20), y + rnd.uniform(-3, 3)),
                                        distance=2, dxfattribs={"layer": "QUOTATURE"})
                d.render()
            elif tipo == 17:
                fit = [(x + j * 5, y + rnd.uniform(-3, 3)) for j in range(6)]
                msp.add_spline(fit, dxfattribs={"layer": rnd.choice(["IDROGRAFIA",
                                                                      "CURVE_LIVELLO_DIRETTRICI"])})
            elif tipo == 18:
                msp.add_line((x, y), (x + rnd.uniform(20, 60), y + rnd.uniform(-2, 2)),
                             dxfattribs={"layer": "STRADE_ASSE"})
            else:
                msp.add_text(str(rnd.randint(1, 999)), height=1.0,
                             dxfattribs={"layer": "CATASTO_NUMERI", "insert": (x, y)})
            conta += 1
    doc.saveas(file)
    return conta


if __name__ == "__main__":
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    print(pianta(sys.argv[1], n))
