# Run by Blender (blender -b --factory-startup --python blender_check.py -- OBJ [VOLUME TOL [FACES]]):
# imports the saved object and checks its mesh: every edge manifold, signed volume VOLUME within
# TOL, FACES faces (0: any). Without them: the box of 6 faces, volume +2.0 within 1e-9. Blender
# holds its coordinates in single precision, so larger objects need a wider TOL.
import sys

import bmesh
import bpy

args = sys.argv[sys.argv.index("--") + 1:]
path = args[0]
expected = float(args[1]) if len(args) > 2 else 2.0
tol = float(args[2]) if len(args) > 2 else 1e-9
faces = int(args[3]) if len(args) > 3 else (6 if len(args) <= 2 else 0)
for obj in list(bpy.data.objects):
    bpy.data.objects.remove(obj, do_unlink=True)
if hasattr(bpy.ops.wm, "obj_import"):
    bpy.ops.wm.obj_import(filepath=path)
else:
    bpy.ops.import_scene.obj(filepath=path)
meshes = [o for o in bpy.data.objects if o.type == "MESH"]
if len(meshes) != 1:
    print("BLENDER_FAIL: %d mesh objects" % len(meshes))
    sys.exit(1)
bm = bmesh.new()
bm.from_mesh(meshes[0].data)
open_edges = [e.index for e in bm.edges if not e.is_manifold]
# The importer's axis turn, when it kept one in the object's matrix, keeps the volume's size; a
# mirror in it would flip the sign.
det = meshes[0].matrix_world.determinant()
volume = bm.calc_volume(signed=True) * (1.0 if det > 0 else -1.0)
print("matrix determinant %.17g" % det)
print("faces %d edges %d non-manifold %d volume %.17g" % (len(bm.faces), len(bm.edges), len(open_edges), volume))
if (faces and len(bm.faces) != faces) or open_edges or abs(volume - expected) > tol:
    print("BLENDER_FAIL")
    sys.exit(1)
print("BLENDER_OK")
