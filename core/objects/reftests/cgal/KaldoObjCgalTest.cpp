// The editable mesh object against CGAL: a unit cube held in its cells, made by key and built by
// the scene, is in its mesh and in its host's output a closed, outward solid without
// self-intersection of volume 1 m^3, as CGAL's Polygon_mesh_processing measures it.
#include <gtest/gtest.h>

#include "core/objects/host/KaldoObj.h"
#include "core/objects/reftests/cgal/SolidCgal.h"
#include "testing/objects/KaldoCells.h"
#include "testing/objects/ObjectBench.h"

TEST(KaldoObjCgal, AUnitCubeFromItsCellsIsAUnitSolid)
{
    ObjectBench bench;
    KaldoObj* obj = dynamic_cast<KaldoObj*>(bench.Make(KaldoObj::kShortKey, "cube"));
    ASSERT_NE(obj, nullptr);
    SetKaldoCells(*obj, KaldoUnitCube());
    ASSERT_TRUE(bench.Build(*obj));
    for (const MeshFaces& faces : {ObjectBench::Mesh(*obj), ObjectBench::Output(*obj)}) {
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(faces);
        ASSERT_TRUE(cgal.built);
        EXPECT_TRUE(cgal.closed);
        EXPECT_TRUE(cgal.outward);
        EXPECT_FALSE(cgal.intersects);
        EXPECT_NEAR(cgal.volume, 1.0, 1e-12);
        EXPECT_NEAR(CheckMesh(faces).volume, cgal.volume, 1e-12);
    }
}
