"""What ezdxf sees in each drawing of the libraries: the audit, and what the
model space holds.

  verifica_librerie.py FILE...
Output, one line per file, fields separated by tabs:
  FILE  name  audit errors  audit fixes  entities  solid hatches  colours (comma list)
"""
import os
import sys

import ezdxf


def main(paths):
    for path in paths:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        for e in auditor.errors:
            print(f"ERROR\t{os.path.basename(path)}: {e.message}")
        msp = doc.modelspace()
        entities = list(msp)
        hatches = [e for e in entities if e.dxftype() == "HATCH" and e.dxf.solid_fill]
        colours = sorted({e.dxf.color for e in entities})
        print("\t".join(["FILE", os.path.basename(path), str(len(auditor.errors)),
                         str(len(auditor.fixes)), str(len(entities)), str(len(hatches)),
                         ",".join(str(c) for c in colours)]))


if __name__ == "__main__":
    main(sys.argv[1:])
