"""Checks the angle script's saved object (its .json sidecar): two 3-point 'WDIM' polygons with the
surface "Dimension" and "COLR" "Brown", on six points of their own in the order arm end, vertex,
other arm end.
   scale_rotate_e2e_check.py OBJ.json"""
import json
import sys


def main():
    with open(sys.argv[1]) as f:
        mesh = json.load(f)
    points = mesh["points"]
    dims = [p for p in mesh["polygons"] if p["type"] == "WDIM"]
    if len(dims) != 2 or len(points) != 6:
        print("dimensions %d, points %d" % (len(dims), len(points)))
        return 1
    used = []
    for d in dims:
        corners = [points[i] for i in d["vertices"]]
        if corners != [[1, 0, 0], [0, 0, 0], [0, 0, 1]]:
            print("corners %s" % corners)
            return 1
        if d["surface"] != "Dimension" or d["tags"].get("COLR") != "Brown":
            print("surface %s, tags %s" % (d["surface"], d["tags"]))
            return 1
        used += d["vertices"]
    if len(set(used)) != 6:
        print("shared points: %s" % used)
        return 1
    return 0


sys.exit(main())
