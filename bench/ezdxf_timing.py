#!/usr/bin/python3
"""Times ezdxf reading and writing the drawing bench_dxf writes, for comparison
with our reader and writer. Run with Debian's python3, after bench_dxf:

    /usr/bin/python3 bench/ezdxf_timing.py [build/artifacts/bench_dxf_100k.dxf]
"""
import os
import sys
import tempfile
import time

import ezdxf


def best(f, times=3):
    out = None
    for _ in range(times):
        t = time.perf_counter()
        r = f()
        elapsed = time.perf_counter() - t
        out = elapsed if out is None else min(out, elapsed)
    return out, r


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "artifacts", "bench_dxf_100k.dxf")
    read_s, doc = best(lambda: ezdxf.readfile(path))
    entities = len(doc.modelspace())
    with tempfile.TemporaryDirectory() as tmp:
        target = os.path.join(tmp, "copia.dxf")
        write_s, _ = best(lambda: doc.saveas(target))
    print("ezdxf %s: %d entities" % (ezdxf.__version__, entities))
    print("ezdxf read:  %.0f ms" % (read_s * 1000))
    print("ezdxf write: %.0f ms" % (write_s * 1000))


if __name__ == "__main__":
    main()
