// The objects' bench (testing/objects) on an object that extrudes its pressed outline: made by key
// with its defaults, fed through its tool in every branch and through its tags, built, and read
// back both as its polygons and as its elements' output.
#include "core/objects/UVOpt.h"
#include "testing/objects/ExtrudeBenchObj.h"
#include "testing/objects/ObjectBench.h"
#include "testing/tools/ToolDrive.h"

#include <gtest/gtest.h>

void AddTestCellClasses(CellClassList& list) { AddObjectFixtureClasses(list); }

namespace {

using V3 = Vec3<double>;

EventScript Triangle()
{
    return EventScript().Click(VIEW_FRONT, V3(0, 0, 0)).Click(VIEW_FRONT, V3(3, 0, 0)).Click(VIEW_FRONT, V3(3, 2, 0));
}

}  // namespace

TEST(ObjectBench, MakesFeedsBuildsAndReadsBack)
{
    const SysIO::e_HostBuild hostBefore = TheTestSysIO().hostBuild;
    for (ToolBranch b : kToolBranches) {
        {
            ObjectBench bench(b);
            EXPECT_EQ(TheTestSysIO().hostBuild == SysIO::HostBuild_LightWave, b == ToolBranch::LightWave)
                << ToolBranchName(b);
            GObj* obj = bench.Make(ExtrudeBenchObj::kShortKey);
            ASSERT_NE(obj, nullptr);
            EXPECT_TRUE(obj->IsIni());
            ASSERT_NE(obj->m_wrap.Obj(), nullptr);
            EXPECT_DOUBLE_EQ(static_cast<ExtrudeBenchObj*>(obj)->Height(), 1.0);
            ASSERT_TRUE(ObjectBench::SetDouble(*obj, "Height", 2.0));
            EXPECT_FALSE(ObjectBench::SetDouble(*obj, "Depth", 2.0));
            bench.Play(*obj, Triangle());
            ASSERT_TRUE(bench.Build(*obj)) << ToolBranchName(b);

            const MeshReport mesh = CheckMesh(ObjectBench::Mesh(*obj));
            EXPECT_TRUE(mesh.Solid()) << ToolBranchName(b) << ": " << mesh.Text();
            EXPECT_EQ(mesh.faces, 5);
            EXPECT_EQ(mesh.points, 6);
            EXPECT_EQ(mesh.genus, 0);
            EXPECT_NEAR(mesh.volume, 6.0, 1e-12);
            // The quad host writes triangles: two caps and three walls of two.
            const MeshReport out = CheckMesh(ObjectBench::Output(*obj));
            EXPECT_TRUE(out.Solid()) << ToolBranchName(b) << ": " << out.Text();
            EXPECT_EQ(out.faces, 8);
            EXPECT_NEAR(out.volume, 6.0, 1e-12);
            EXPECT_EQ(obj->m_polys.uvMaps.Count(), 0) << "\"Active\" 0 makes no map";
        }
        EXPECT_EQ(TheTestSysIO().hostBuild, hostBefore);
    }
}

TEST(ObjectBench, TheUVCellsRecordReachesTheBuild)
{
    ObjectBench bench;
    GObj* obj = bench.Make(ExtrudeBenchObj::kShortKey);
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(ObjectBench::SetInt(*obj, "UV/Active", 1));
    bench.Play(*obj, Triangle());
    ASSERT_TRUE(bench.Build(*obj));
    ASSERT_EQ(obj->m_polys.uvMaps.Count(), 1);
    const PolysUVMap* map = obj->m_polys.uvMaps.MapAt(0);
    EXPECT_STREQ(map->name.Text(), "1");
    // The walls (after the base and its cap) are mapped, every corner.
    ASSERT_EQ(obj->m_polys.pols.Count(), 5);
    for (int p = 2; p < 5; ++p) {
        const UVChainC c = map->Chain(p);
        ASSERT_TRUE(c);
        ASSERT_EQ(c.m_count, 4);
        for (int k = 0; k < 4; ++k) EXPECT_GE(c[k], 0) << "wall " << p << " corner " << k;
    }
}
