#!/usr/bin/python3
# Writes the DXF import's fixtures into this folder and, as the seeds of DxfImportFuzz, into
# ../../fuzz/corpus/DxfImportFuzz/. Run once with Debian's python3 and python3-ezdxf:
#   /usr/bin/python3 hosts/lightwave/tests/dxf/make_fixtures.py
# ezdxf writes every case it accepts; the cases it refuses to write are plain group-pair text.
import io
import os
import shutil

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(HERE, "..", "..", "fuzz", "corpus", "DxfImportFuzz"))


def save(doc, name, fmt="asc"):
    path = os.path.join(HERE, name)
    if fmt == "bin":
        doc.saveas(path, fmt="bin")
    else:
        out = io.StringIO()
        doc.write(out)
        with open(path, "w", newline="\n", encoding="utf-8") as f:
            f.write(out.getvalue())


def plain(name, text):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text if isinstance(text, bytes) else text.encode("utf-8"))


def pairs(*items):
    """Group pairs as DXF text: code, value, code, value ..."""
    return "".join("%d\n%s\n" % (items[k], items[k + 1]) for k in range(0, len(items), 2))


def plain_drawing(layers, entities):
    """An R12 drawing of a layer table (name, colour) and the given entity text."""
    text = pairs(0, "SECTION", 2, "TABLES", 0, "TABLE", 2, "LAYER", 70, len(layers))
    for name, colour in layers:
        text += pairs(0, "LAYER", 2, name, 70, 0, 62, colour, 6, "CONTINUOUS")
    text += pairs(0, "ENDTAB", 0, "ENDSEC", 0, "SECTION", 2, "ENTITIES")
    return text + entities + pairs(0, "ENDSEC", 0, "EOF")


def r12(*layers):
    doc = ezdxf.new("R12")
    for name in layers:
        doc.layers.add(name)
    return doc


def main():
    # Layers "A", "B", "C" with entities only in "B".
    doc = r12("A", "B", "C")
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (1, 0, 0), dxfattribs={"layer": "B"})
    msp.add_circle((0, 0, 0), 1, dxfattribs={"layer": "B"})
    save(doc, "layers_abc.dxf")

    doc = r12("A")
    doc.modelspace().add_line((0, 0, 0), (1, 0, 0), dxfattribs={"layer": "A"})
    save(doc, "line.dxf")

    doc = r12("A")
    doc.modelspace().add_arc((1, 1, 0), 2, 0, 90, dxfattribs={"layer": "A"})
    save(doc, "arc.dxf")

    doc = r12("A")
    doc.modelspace().add_arc((1, 1, 0), 1, 0, 90, dxfattribs={"layer": "A", "extrusion": (0, 0, -1)})
    save(doc, "arc_extrusion.dxf")

    doc = ezdxf.new("R2000")
    doc.layers.add("A")
    doc.modelspace().add_open_spline([(0, 0, 0), (1, 1, 0), (2, 0, 0), (3, 1, 0), (4, 0, 0)], degree=3,
                                     dxfattribs={"layer": "A"})
    save(doc, "spline5.dxf")

    doc = ezdxf.new("R2000")
    doc.layers.add("A")
    msp = doc.modelspace()
    msp.add_ellipse((0, 0, 0), major_axis=(2, 0, 0), ratio=0.5, dxfattribs={"layer": "A"})
    msp.add_ellipse((5, 0, 0), major_axis=(0, 2, 0), ratio=0.5, start_param=0, end_param=1.5,
                    dxfattribs={"layer": "A"})
    save(doc, "ellipses.dxf")

    doc = r12("A")
    msp = doc.modelspace()
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (1, 1, 0)], dxfattribs={"layer": "A"})
    msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)], dxfattribs={"layer": "A"})
    save(doc, "faces.dxf")

    for name, base in (("insert.dxf", (0, 0, 0)), ("insert_base.dxf", (5, 5, 0))):
        doc = r12("A")
        block = doc.blocks.new("B", base_point=base)
        block.add_line((0, 0), (1, 0), dxfattribs={"layer": "A"})
        doc.modelspace().add_blockref("B", (10, 0, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2,
                                                                    "rotation": 90, "layer": "A"})
        save(doc, name)

    # A block that inserts itself, and two blocks that insert each other.
    doc = r12("A")
    block = doc.blocks.new("S")
    block.add_line((0, 0), (1, 0), dxfattribs={"layer": "A"})
    block.add_blockref("S", (1, 0, 0))
    doc.modelspace().add_blockref("S", (0, 0, 0))
    save(doc, "self_insert.dxf")
    doc = r12("A")
    p, q = doc.blocks.new("P"), doc.blocks.new("Q")
    p.add_line((0, 0), (1, 0), dxfattribs={"layer": "A"})
    p.add_blockref("Q", (0, 1, 0))
    q.add_line((0, 0), (0, 1), dxfattribs={"layer": "A"})
    q.add_blockref("P", (1, 0, 0))
    doc.modelspace().add_blockref("P", (0, 0, 0))
    save(doc, "insert_cycle.dxf")

    # A chain of 20 blocks, each with a line and an insert of the next: deeper than inserts nest.
    doc = r12("A")
    for k in range(20):
        block = doc.blocks.new("D%d" % k)
        block.add_line((0, 0), (1, 0), dxfattribs={"layer": "A"})
        if k < 19:
            block.add_blockref("D%d" % (k + 1), (0, 1, 0))
    doc.modelspace().add_blockref("D0", (0, 0, 0))
    save(doc, "insert_depth.dxf")

    doc = ezdxf.new("R2000")
    doc.layers.add("A")
    msp = doc.modelspace()
    lw = msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={"layer": "A"})
    lw.dxf.flags = 129
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0), (4, 4), (0, 4)], format="xyseb", close=True,
                       dxfattribs={"layer": "A"})
    save(doc, "lwpolylines.dxf")

    # A closed 3D polyline (flags 9) with vertices, then a line.
    doc = r12("A")
    msp = doc.modelspace()
    msp.add_polyline3d([(0, 0, 0), (1, 0, 0), (1, 1, 1)], close=True, dxfattribs={"layer": "A"})
    msp.add_line((0, 0, 0), (0, 2, 0), dxfattribs={"layer": "A"})
    save(doc, "polyline9_line.dxf")

    for name, faces in (("polyface2.dxf", 2), ("polyface1.dxf", 1)):
        doc = r12("A")
        mesh = doc.modelspace().add_polyface(dxfattribs={"layer": "A"})
        mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        if faces == 2:
            mesh.append_face([(1, 0, 0), (2, 0, 0), (2, 1, 0)])
        save(doc, name)

    # An entity on a layer the table does not declare.
    plain("undeclared_layer.dxf",
          plain_drawing([("A", 7), ("B", 7)], pairs(0, "LINE", 8, "Q", 10, 0, 20, 0, 30, 0, 11, 1, 21, 0, 31, 0)))

    doc = r12("A")
    doc.modelspace().add_line((0, 0, 0), (1000, 0, 0), dxfattribs={"layer": "A"})
    doc.modelspace().add_line((1000, 1000, 0), (1000, 2000, 0), dxfattribs={"layer": "A"})
    save(doc, "far_points.dxf")

    doc = ezdxf.new("R12")
    for k in range(300):
        doc.layers.add("L%d" % (k + 1))
    doc.modelspace().add_line((0, 0, 0), (1, 0, 0), dxfattribs={"layer": "L300"})
    save(doc, "layers300.dxf")

    doc = r12("A")
    doc.modelspace().add_line((0, 0, 0), (1, 0, 0), dxfattribs={"layer": "A"})
    save(doc, "binary.dxf", fmt="bin")

    # ---- what ezdxf refuses to write ----
    # Layer names with a double quote, with a carriage return (a line break dxflib carries), of 60
    # bytes, of 47 bytes ending in a 2-byte character, and of 49 bytes ending in one.
    names = ['say "hi"', "two\rlines", "N" * 60, "M" * 45 + "\u00e9", "K" * 47 + "\u00e9", "tab\there\x7f"]
    line = pairs(0, "LINE", 8, names[0], 10, 0, 20, 0, 30, 0, 11, 1, 21, 0, 31, 0)
    plain("layer_names.dxf", plain_drawing([(n, 7) for n in names], line))

    # Layer colours, the off layer as the negative colour (ezdxf writes 7 for a layer colour 0).
    colours = [("c1", 1), ("c7", 7), ("cm5", -5), ("c0", 0), ("c30", 30), ("c140", 140)]
    plain("colours.dxf", plain_drawing(colours, ""))
    # One line on each colour layer: the import gives each its layer's sketch colour.
    plain("colour_lines.dxf", plain_drawing(colours, "".join(
        pairs(0, "LINE", 8, name, 10, 0, 20, k, 30, 0, 11, 1, 21, k, 31, 0) for k, (name, _) in enumerate(colours))))

    # Entities only, no header and no tables (R12 allows it).
    plain("entities_only_r12.dxf",
          pairs(0, "SECTION", 2, "ENTITIES", 0, "LINE", 8, "0", 10, 0, 20, 0, 30, 0, 11, 1, 21, 1, 31, 0,
                0, "CIRCLE", 8, "0", 10, 0, 20, 0, 30, 0, 40, 2, 0, "ENDSEC", 0, "EOF"))

    plain("spline_short.dxf",
          plain_drawing([("A", 7)], pairs(0, "SPLINE", 8, "A", 100, "AcDbSpline", 70, 8, 71, 3, 72, 0, 73, 2, 74, 0,
                                          10, 0, 20, 0, 30, 0, 10, 1, 20, 1, 30, 0)))
    plain("spline_huge_count.dxf",
          plain_drawing([("A", 7)], pairs(0, "SPLINE", 8, "A", 100, "AcDbSpline", 70, 8, 71, 3, 72, 2000000000, 73, 4,
                                          74, 0, 40, 0, 10, 0, 20, 0, 30, 0)))

    # 1e300 reads; "1e400" overflows to the largest double in dxflib.
    plain("huge_coords.dxf",
          plain_drawing([("A", 7)], pairs(0, "LINE", 8, "A", 10, "1e300", 20, 0, 30, 0, 11, 1, 21, 0, 31, 0,
                                          0, "LINE", 8, "A", 10, "1e400", 20, "abc", 30, "1,5", 11, 1, 21, 0, 31, 0,
                                          0, "CIRCLE", 8, "A", 10, 0, 20, 0, 30, 0, 40, "1e400",
                                          0, "LINE", 8, "A", 10, 2, 20, 0, 30, 0, 11, 3, 21, 0, 31, 0)))
    plain("empty.dxf", b"")

    os.makedirs(CORPUS, exist_ok=True)
    for name in sorted(os.listdir(HERE)):
        if name.endswith(".dxf"):
            shutil.copyfile(os.path.join(HERE, name), os.path.join(CORPUS, name[:-4]))


if __name__ == "__main__":
    main()
