"""What openpyxl and python-docx see in the count's workbook and in the Word
reports.

  verifica_documenti.py xlsx FILE
    SHEET  names of the sheets (comma list)
    CELL   coordinate  value  bold (0/1)  fill rgb  type (s, n, d)  font
           (one line per cell with a value)
    WIDTH  column  width
    ROWFMT row  bold (0/1)  fill rgb   (the row's own format, rows 1..6)
    PAGE   orientation  paper size  fit to page (0/1)  pages wide  pages tall
    FONT   the font of the Normal style
  verifica_documenti.py docx FILE
    PAR    text of each paragraph
    TABLE  index  then one ROW line per row: ROW  index  cell texts...
"""
import sys


def xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    print("SHEET\t" + ",".join(wb.sheetnames))
    ws = wb.worksheets[0]
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            fill = c.fill.fgColor.rgb if c.fill and c.fill.fill_type == "solid" else ""
            print("\t".join(["CELL", c.coordinate, str(c.value), "1" if c.font.b else "0",
                             str(fill), c.data_type, str(c.font.name)]))
    for letter, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            print(f"WIDTH\t{letter}\t{dim.width}")
    for r in range(1, 7):
        dim = ws.row_dimensions[r]
        fill = dim.fill.fgColor.rgb if dim.fill and dim.fill.fill_type == "solid" else ""
        print(f"ROWFMT\t{r}\t{'1' if dim.font and dim.font.b else '0'}\t{fill}")
    ps = ws.page_setup
    fit = "1" if ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage else "0"
    # An absent fitToWidth or fitToHeight is 1, as the file format sets it.
    largo = 1 if ps.fitToWidth is None else ps.fitToWidth
    alto = 1 if ps.fitToHeight is None else ps.fitToHeight
    print(f"PAGE\t{ps.orientation}\t{ps.paperSize}\t{fit}\t{largo}\t{alto}")
    normale = [s for s in wb._named_styles if s.name == "Normal"]
    print("FONT\t" + (normale[0].font.name if normale else ""))


def docx(path):
    import docx as pydocx
    d = pydocx.Document(path)
    for p in d.paragraphs:
        print("PAR\t" + p.text)
    for i, t in enumerate(d.tables):
        print(f"TABLE\t{i}")
        for j, r in enumerate(t.rows):
            print("\t".join(["ROW", str(j)] + [c.text for c in r.cells]))


if __name__ == "__main__":
    {"xlsx": xlsx, "docx": docx}[sys.argv[1]](sys.argv[2])
