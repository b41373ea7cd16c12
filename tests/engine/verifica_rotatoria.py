"""What ezdxf sees in a whole roundabout saved by the program: the audit, every
entity of the model space with its layer and its tag under the given
application, and the roundabout record (the longest list of that application).

  verifica_rotatoria.py FILE APPLICATION
Output, one record per line, fields separated by tabs:
  AUDIT  errors  fixes
  ERROR  message
  ENT    type    layer   tag ("" when the entity carries none)
  REC    code    value   (the record, its application name first, in order;
                          reals written with repr)
  LAYER  name    on|off
"""
import sys

import ezdxf


def main(path, app):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(f"AUDIT\t{len(auditor.errors)}\t{len(auditor.fixes)}")
    for e in auditor.errors:
        print(f"ERROR\t{e.message}")
    for layer in doc.layers:
        print(f"LAYER\t{layer.dxf.name}\t{'on' if layer.is_on() else 'off'}")
    record = []
    for e in doc.modelspace():
        tag = ""
        if e.has_xdata(app):
            tags = list(e.get_xdata(app))
            if tags:
                tag = str(tags[0].value)
            if len(tags) > len(record):
                record = tags
        print(f"ENT\t{e.dxftype()}\t{e.dxf.layer}\t{tag}")
    if record:
        print(f"REC\t1001\t{app}")
    for t in record:
        v = repr(t.value) if isinstance(t.value, float) else str(t.value)
        print(f"REC\t{t.code}\t{v}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
