#!/usr/bin/env bash
# CTest lw_makeconvex_e2e: lwhost runs the make convex command on an L face (a leak report fails
# the run); the saved object holds two or more convex faces whose areas sum to 3, and Blender
# (where installed) reads every face planar with the same sum.
#   run_makeconvex_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/makeconvex_l.lws" "$MODULE" >makeconvex_l.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat makeconvex_l.txt
  fail "lwhost exits $rc on makeconvex_l (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' makeconvex_l.txt
grep -q '^command MENU_KALDO5_MakeConvex: 0' makeconvex_l.txt || fail "the command did not run"
"$PY" - makeconvex_l.obj <<'PY' || fail "the saved faces"
import sys
v, faces = [], []
for line in open(sys.argv[1]):
    f = line.split()
    if f and f[0] == "v":
        v.append(tuple(float(x) for x in f[1:4]))
    elif f and f[0] == "f":
        faces.append([v[int(t.split("/")[0]) - 1] for t in f[1:]])
area = 0.0
for c in faces:
    # Newell's normal; every corner turns its way (convex), every corner in its plane.
    n = [0.0, 0.0, 0.0]
    for k in range(len(c)):
        a, b = c[k], c[(k + 1) % len(c)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    length = sum(x * x for x in n) ** 0.5
    area += length / 2
    u = [x / length for x in n]
    for k in range(len(c)):
        a, b, d = c[k], c[(k + 1) % len(c)], c[(k + 2) % len(c)]
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [d[i] - b[i] for i in range(3)]
        cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        assert sum(cr[i] * u[i] for i in range(3)) > -1e-12, "a reflex corner"
        assert abs(sum((a[i] - c[0][i]) * u[i] for i in range(3))) < 1e-12, "off the plane"
assert len(faces) >= 2, len(faces)
assert abs(area - 3) < 1e-12, area
print("made convex: %d faces, area %.12f" % (len(faces), area))
PY
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 --python-expr "
import sys, bpy
for o in list(bpy.data.objects):
    bpy.data.objects.remove(o, do_unlink=True)
path = '$WORK/makeconvex_l.obj'
if hasattr(bpy.ops.wm, 'obj_import'):
    bpy.ops.wm.obj_import(filepath=path)
else:
    bpy.ops.import_scene.obj(filepath=path)
m = [o for o in bpy.data.objects if o.type == 'MESH'][0].data
area = 0.0
for p in m.polygons:
    n = p.normal
    c = m.vertices[p.vertices[0]].co
    for i in p.vertices:
        if abs((m.vertices[i].co - c).dot(n)) > 1e-6:
            print('BLENDER_FAIL: a face not planar')
            sys.exit(1)
    area += p.area
print('faces %d area %.6f' % (len(m.polygons), area))
if abs(area - 3) > 1e-5:
    print('BLENDER_FAIL: area')
    sys.exit(1)
" >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds a face not planar or another area"; }
  grep -E '^faces' blender.txt
fi
echo "lw_makeconvex_e2e: passed"
