// The area cut against CGAL: three unit cubes of a line clone along (0, 0) to (10, 0) cut to the
// thickened floor polygon picked under them, and the cubes of a surface clone cut to the areas of
// its pick zones (a picked patch, a quad beside it); the cut copies are closed and outward and hold
// the volume of CGAL's corefined intersections of the uncut copies and the area volumes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/curves/SurfPick.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/PolPick.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/SurfTool.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/TestGObj.h"

namespace {

using V3 = Vec3<double>;

// The unit cube centred on x at its foot's middle (as the copies stand).
MeshFaces CubeAt(double x)
{
    MeshFaces m;
    // CubeAt(5) spans x 4.5 to 5.5, y 0 to 1 and z -0.5 to 0.5, so the foot rests on the floor
    // plane y = 0.
    const V3 o(x - 0.5, 0, -0.5);
    for (const V3& p :
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1)})
        m.points.push_back(p + o);
    // Each ring runs counterclockwise seen from outside, which makes the normals point outward;
    // {0, 3, 2, 1} gives -z for the z = 0 side. A reversed ring would spoil the reference volume.
    m.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    return m;
}

// The faces of mesh whose points all lie in the slab lo <= x <= hi.
MeshFaces Slab(const MeshFaces& mesh, double lo, double hi)
{
    MeshFaces out;
    // All points are kept, even those no chosen face uses, so the face indices stay valid without
    // renumbering.
    out.points = mesh.points;
    for (const std::vector<int>& f : mesh.faces) {
        bool in = true;
        // The slack keeps faces lying exactly on the slab's ends. A face that crosses an end is
        // dropped whole, so the piece is closed only if the slab holds complete copies.
        for (int i : f) in = in && mesh.points[i].x >= lo - 1e-9 && mesh.points[i].x <= hi + 1e-9;
        if (in) out.faces.push_back(f);
    }
    return out;
}

}  // namespace

TEST(CloneObjCgal, CutCopiesAreCgalsIntersections)
{
    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    elems.SetBoxInput();
    LineCloneObj obj(elems, nullptr);
    obj.DefaultTags();
    obj.IniObj();
    *obj.SrcP()->TagValueAt(CloneSrcOpt::kAxis)->IntM() = 1;
    *obj.TagValueAt(CloneObj::kBoolean)->IntM() = 1;
    // The drawing plane is turned into y = 0, with y as its normal, so the chain lies in the
    // floor's plane.
    CSys<double> ground = CSys<double>::World();
    ground.J = V3(0, 0, 1);
    ground.K = V3(0, 1, 0);
    ASSERT_TRUE(DrawChain(*obj.ToolP(), {V3(0, 0, 0), V3(10, 0, 0)}, false, 0.0, &ground));

    TestQuadElements floorElems;
    TestGObj floor(floorElems);
    VectorArray<V3, double> sq;
    // The floor ends inside the first cube at x = -0.25 and runs past the last one, to x = 12. In
    // z it covers -0.25 to 0.3 of each cube's -0.5 to 0.5.
    for (const V3& p : {V3(-0.25, 0, -0.25), V3(-0.25, 0, 0.3), V3(12, 0, 0.3), V3(12, 0, -0.25)}) sq.Add(p, 4);
    DynamicArray<int> idx;
    for (int k = 0; k < 4; ++k) idx.Add(k, 4);
    ASSERT_TRUE(floor.m_polys.AddPol(sq, idx, 4));
    SSlave<GObj> link;
    link = static_cast<const GObj*>(&floor);
    obj.ToolP()->WorkUcsM()->SetObjPick(link, PolPick<double>(0, V3(5, 0, 0)));

    obj.DirtyRecur();
    obj.ResetGeom();
    obj.Refresh();
    obj.AllocClone(&floor, 1e-9);
    CSys<double> cs;
    ASSERT_TRUE(obj.CalcObjCSys(cs));
    // Slab and CubeAt use fixed x positions, so the built mesh is first carried out of the
    // object's own system.
    obj.m_polys.TransfRightCStoPlatfCS(cs);
    ASSERT_NE(obj.m_area.Obj(), nullptr);
    ASSERT_NE(obj.m_area->m_volumes, nullptr);
    ASSERT_EQ(obj.m_area->m_volumes->Count(), 1);

    const MeshFaces area = FacesOf(*obj.m_area->m_volumes->objs[0]);
    const MeshFaces cut = FacesOf(obj.m_polys);
    // The copies stand 5 apart and are 1 wide, so the three slabs never share a face.
    for (const double x : {0.0, 5.0, 10.0}) {
        SCOPED_TRACE(x);
        double want = 0;
        ASSERT_TRUE(solid_cgal::CorefinedVolume(CubeAt(x), area, solid_cgal::Boolean::Intersection, want));
        const MeshFaces piece = Slab(cut, x - 0.5, x + 0.5);
        const MeshReport r = CheckMesh(piece);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.shells, 1) << r.Text();
        EXPECT_NEAR(r.volume, want, 1e-9) << r.Text();
        // Checks the reference itself: the cube at 0 keeps x -0.25 to 0.5, giving 0.75 * 0.55 =
        // 0.4125, while the others keep their full width. The height of 1 is left whole.
        EXPECT_NEAR(want, x == 0.0 ? 0.75 * 0.55 : 0.55, 1e-12);
    }
}

TEST(CloneObjCgal, ZoneCutCopiesAreCgalsIntersections)
{
    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    elems.SetBoxInput();
    TestGObj target;
    AddClonePatch(target.m_polys, V3(3.5, 3, 0));
    AddCloneQuad(target.m_polys, V3(3.6, 0, 0), V3(6, 3, 0));
    SurfaceCloneObj obj(elems, nullptr);
    obj.DefaultTags();
    obj.IniObj();
    *obj.SrcP()->TagValueAt(CloneSrcOpt::kAxis)->IntM() = 1;
    SurfTool& t = *obj.ToolP();
    // The order of the zones matters below: volume 1 is taken as the quad's. The second pick's
    // point (4, 1, 0) lies between the quad's corners.
    t.AppendZone(new SurfZone(t, SurfPick<double>(0), *t.TagValueAt(SurfTool::kHndValType)));
    t.AppendZone(new ClonePolZone(t, PolPick<double>(0, V3(4, 1, 0))));
    // The same object is built twice, so the old geometry is marked dirty and reset before each
    // refresh and placement.
    const auto build = [&](int boolean) {
        *obj.TagValueAt(CloneObj::kBoolean)->IntM() = boolean;
        obj.DirtyRecur();
        obj.ResetGeom();
        obj.Refresh();
        obj.AllocClone(&target, 1e-9);
    };

    // The uncut copies, each closed and outward.
    build(0);
    std::vector<MeshFaces> cubes;
    const Refs& refs = obj.m_refs;
    // Six consecutive rows make one cube, so 16 copies take 96 rows. The cubes are copied out here
    // because refs still names the object's own batch when it is rebuilt with the cut on.
    for (int e = 0; e + 6 <= refs.m_elems.Rows(); e += 6) {
        MeshFaces cube;
        cube.points.assign(refs.m_pnts.m_array, refs.m_pnts.m_array + refs.m_pnts.m_count);
        // Four indices are read per row, as each side is a quad; they index the full point array
        // copied above.
        for (int f = e; f < e + 6; ++f) cube.faces.emplace_back(refs.m_elems.Row(f), refs.m_elems.Row(f) + 4);
        const MeshReport r = CheckMesh(cube);
        EXPECT_TRUE(r.Solid()) << r.Text();
        cubes.push_back(cube);
    }
    ASSERT_EQ(cubes.size(), 16u);

    build(1);
    ASSERT_NE(obj.m_area.Obj(), nullptr);
    ASSERT_NE(obj.m_area->m_volumes, nullptr);
    ASSERT_EQ(obj.m_area->m_volumes->Count(), 2);
    double want = 0, overQuad = 0;
    for (int v = 0; v < 2; ++v) {
        const MeshFaces area = FacesOf(*obj.m_area->m_volumes->objs[v]);
        // A cube reaching over both zones adds one part for each, and one that misses a zone adds
        // nothing.
        for (const MeshFaces& cube : cubes) {
            double part = 0;
            ASSERT_TRUE(solid_cgal::CorefinedVolume(cube, area, solid_cgal::Boolean::Intersection, part));
            want += part;
            if (v == 1) overQuad += part;
        }
    }
    // Without this, a quad zone that cut nothing would add zero to both sides and the volumes
    // would still agree.
    EXPECT_GT(overQuad, 0.05);
    const MeshReport r = CheckMesh(FacesOf(obj.m_polys));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, want, 1e-9) << r.Text();
}
