# Run by Blender (blender -b --factory-startup --python wall_check.py -- OBJ [VOLUME]): imports a
# saved wall object and checks its mesh: every edge manifold, signed volume VOLUME (default
# 14.37, the room after its door) within 1e-6 of it relatively: Blender holds its coordinates in
# single precision, so wall faces at -0.15 or 4.15 move by up to 1e-7 of their size.
import sys

import bmesh
import bpy

args = sys.argv[sys.argv.index("--") + 1:]
path = args[0]
expected = float(args[1]) if len(args) > 1 else 14.37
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
# A mirror in the importer's axis turn would flip the sign.
det = meshes[0].matrix_world.determinant()
volume = bm.calc_volume(signed=True) * (1.0 if det > 0 else -1.0)
print("faces %d edges %d non-manifold %d volume %.17g" % (len(bm.faces), len(bm.edges), len(open_edges), volume))
if open_edges or abs(volume - expected) > 1e-6 * max(1.0, abs(expected)):
    print("BLENDER_FAIL")
    sys.exit(1)
print("BLENDER_OK")
