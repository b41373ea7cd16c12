"""What ezdxf sees in a drawing of the engine: the audit, and for every entity
of the model space its type, layer and the tag of the given project.

  verifica_dxf.py FILE APPLICATION
Output, one record per line, fields separated by tabs:
  AUDIT  errors  fixes
  ENT    type    layer   tag ("" when the entity carries none)
  RECORD count   (values of the longest list of the application, its name
                 included: the roundabout record on the outer circle)
"""
import sys

import ezdxf


def main(path, app):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(f"AUDIT\t{len(auditor.errors)}\t{len(auditor.fixes)}")
    for e in auditor.errors:
        print(f"ERROR\t{e.message}")
    longest = []
    for e in doc.modelspace():
        tag = ""
        if e.has_xdata(app):
            values = [t.value for t in e.get_xdata(app)]
            if values:
                tag = str(values[0])
            if len(values) > len(longest):
                longest = values
        print(f"ENT\t{e.dxftype()}\t{e.dxf.layer}\t{tag}")
    print(f"RECORD\t{len(longest) + 1 if longest else 0}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
