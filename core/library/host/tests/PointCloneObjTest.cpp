// The point clone on its elements: the copy at the vector tool's frame, the order of its draws,
// the rotation handle switch, the ranges and the handles for scene and library sources.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ToolTags.h"
#include "core/edit/VectorTool.h"
#include "core/edit/tests/FedDraws.h"
#include "core/library/host/PointCloneObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Constr.h"
#include "core/scene/Ucs.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

CSys<double> Ground()
{
    CSys<double> cs = CSys<double>::World();
    cs.J = V3(0, 0, 1);
    cs.K = V3(0, 1, 0);
    return cs;
}

void SetInt(HCell* h, int position, int v) { *h->TagValueAt(position)->IntM() = v; }
void SetDbl(HCell* h, int position, double v) { SetTagDblAt(*h, position, v, false); }
double Dbl(HCell* h, int position) { return TagDblAt(*h, position); }

class PointCloneTest : public ::testing::Test {
protected:
    // A point clone on elems, its tool phased on the ground with its first handle (the work
    // plane's origin) and then a pivot handle at (6, 0, 2), as after a change of mode.
    PointCloneObj& Point(CloneElements& e, BShapeLibrary* lib = nullptr)
    {
        obj = std::make_unique<PointCloneObj>(e, lib);
        obj->DefaultTags();
        obj->IniObj();
        SetInt(obj->SrcP(), CloneSrcOpt::kAxis, 1);
        if (lib) SetInt(obj->SrcP(), CloneSrcOpt::kType, 1);
        VectorTool& t = *obj->ToolP();
        Ucs& u = *t.WorkUcsM();
        u.m_csys = Ground();
        u.m_csys.origin = V3(6, 0, 2);
        u.m_defined = true;
        *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
        t.DirtyRecur();
        t.CsTool::Refresh();
        t.IniHnds(V3(6, 0, 2));
        return *obj;
    }
    Hnd* First() { return obj->ToolP()->m_hnds[0]->Obj(); }
    void Build()
    {
        obj->DirtyRecur();
        obj->ResetGeom();
        obj->Refresh();
        obj->AllocClone(nullptr, 1e-9);
    }
    // The batch's points in the object's system.
    std::vector<V3> Local()
    {
        std::vector<V3> out;
        const VectorArray<V3, double>& p = obj->m_refs.m_pnts;
        for (int k = 0; k < p.m_count; ++k) out.push_back(p.m_array[k]);
        return out;
    }

    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    std::unique_ptr<PointCloneObj> obj;
};

TEST_F(PointCloneTest, TagsAndNames)
{
    PointCloneObj& p = Point(elems);
    EXPECT_EQ(PointCloneObj::StatTagFind("VecT"), 7);
    EXPECT_EQ(PointCloneObj::StatTagFind("Data"), 8);
    EXPECT_EQ(PointCloneObj::StatTagFind("Pan"), 9);
    EXPECT_EQ(p.TagCount(), 10);
    EXPECT_TRUE(p.IsTool());
    EXPECT_FALSE(p.IsBoundX() || p.IsBoundY() || p.IsBoundZ());
    EXPECT_EQ(Cell::CreateByKey(PointCloneObj::kShortKey), nullptr);
}

TEST_F(PointCloneTest, CopyAtTheToolFrameAndItsDraws)
{
    elems.SetBoxInput();
    PointCloneObj& p = Point(elems);
    HCell* data = p.DataP();
    // The random options of the clone are not applied to this copy.
    SetInt(p.RandP(), CloneRandOpt::kEnabled, 1);
    SetDbl(p.RandP(), CloneRandOpt::kScale, 0.5);
    struct Case {
        double rot, scale;
        size_t taken;
        double height;  // the copy's extent along its Z: the scale factor
    } cases[] = {
        {0.0, 0.0, 0, 1.0},
        {0.5, 0.5, 2, 0.5},  // the turn takes the first draw (1.0), the scale the next (0.0)
        {0.0, 0.5, 1, 1.5},  // alone, the scale takes the first draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rot);
        SetDbl(data, PointCloneOpt::kRandRot, c.rot);
        SetDbl(data, PointCloneOpt::kRandScale, c.scale);
        FedDraws draws({{2, 2}, {0, 2}});
        Build();
        EXPECT_EQ(FedDraws::Taken(), c.taken);
        const std::vector<V3> q = Local();
        ASSERT_EQ(q.size(), 8u);
        double lo = q[0].z, hi = q[0].z;
        for (const V3& v : q) {
            lo = std::fmin(lo, v.z);
            hi = std::fmax(hi, v.z);
        }
        EXPECT_NEAR(hi - lo, c.height, 1e-12);
        if (c.taken == 0) {
            // The source in its own system, its pivot (0.5, 0.5, 0) at the origin: the unit cube's
            // corner (x, z, y) lands at (x - 0.5, y - 0.5, z) exactly.
            for (int k = 0; k < 8; ++k) {
                const V3 s = elems.inPnts.m_array[k];
                EXPECT_EQ(q[k], V3(s.x - 0.5, s.z - 0.5, s.y)) << k;
            }
        }
        if (c.rot != 0) {
            // Turned by +0.5 about Z: the edge of the copy's X (corner 0 to corner 1) turns with it.
            const V3 e = q[1] - q[0];
            EXPECT_NEAR(std::atan2(e.y, e.x), 0.5, 1e-12);
        }
    }
}

TEST_F(PointCloneTest, RotationHandleAndRanges)
{
    PointCloneObj& p = Point(elems);
    HCell* data = p.DataP();
    EXPECT_EQ(p.ToolP()->ModeValue(), 0);
    SetDbl(data, PointCloneOpt::kRandRot, 0.7);
    SetInt(data, PointCloneOpt::kRotHnd, 1);
    p.DirtyRecur();
    p.Refresh();
    EXPECT_EQ(Dbl(data, PointCloneOpt::kRandRot), 0.0);
    EXPECT_EQ(p.ToolP()->ModeValue(), 1);
    SetInt(data, PointCloneOpt::kRotHnd, 0);
    p.DirtyRecur();
    p.Refresh();
    EXPECT_EQ(Dbl(data, PointCloneOpt::kRandRot), 0.0);
    EXPECT_EQ(p.ToolP()->ModeValue(), 0);

    SetDbl(data, PointCloneOpt::kRandRot, -0.2);
    SetDbl(data, PointCloneOpt::kRandScale, -0.5);
    p.DirtyRecur();
    p.Refresh();
    EXPECT_EQ(Dbl(data, PointCloneOpt::kRandRot), 0.0);
    EXPECT_EQ(Dbl(data, PointCloneOpt::kRandScale), 0.0);
}

TEST_F(PointCloneTest, HandlesBySource)
{
    // A scene source: the first handle on the source's pivot, the pivot handle on a ray from it.
    elems.SetBoxInput(V3(2, 1, 1), V3(3, 0, 0));
    PointCloneObj& p = Point(elems);
    ASSERT_GE(p.ToolP()->m_hnds.Count(), 2);
    Hnd* pivot = p.ToolP()->PivotHnd();
    ASSERT_NE(pivot, First());
    p.Dirty();
    p.Refresh();
    ASSERT_EQ(p.ToolP()->PivotHnd(), pivot);
    EXPECT_EQ(First()->m_pos, V3(4, 0, 0.5));
    const RayUcsConstr* ray = dynamic_cast<const RayUcsConstr*>(pivot->m_constr.Obj());
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->m_hnd.Obj(), First());

    // A library source: no constraint, the first handle where it was.
    PointCloneObj& lib = Point(elems, new BoxShapeLibrary(1, V3(1, 1, 1)));
    const V3 at = First()->m_pos;
    lib.ToolP()->PivotHnd()->m_constr.SetObj(new RayUcsConstr(SSlave<Hnd>()));
    lib.Dirty();
    lib.Refresh();
    EXPECT_EQ(lib.ToolP()->PivotHnd()->m_constr.Obj(), nullptr);
    EXPECT_EQ(First()->m_pos, at);
    Build();
    EXPECT_EQ(lib.m_polys.pols.Count(), 6);

    // A scene source without input points: nothing placed, the first handle left.
    CloneElements none;
    PointCloneObj& empty = Point(none);
    const V3 before = First()->m_pos;
    Build();
    EXPECT_EQ(First()->m_pos, before);
    EXPECT_EQ(empty.m_refs.m_pnts.m_count, 0);
    EXPECT_EQ(empty.m_polys.pols.Count(), 0);
}

TEST_F(PointCloneTest, TwoBuildsFromTheSameCellsAreEqual)
{
    elems.SetBoxInput();
    PointCloneObj& p = Point(elems);
    SetDbl(p.DataP(), PointCloneOpt::kRandRot, 0.3);
    SetDbl(p.DataP(), PointCloneOpt::kRandScale, 0.2);
    Build();
    const std::vector<V3> first = Local();
    ASSERT_EQ(first.size(), 8u);
    Build();
    EXPECT_EQ(Local(), first);
    for (const V3& v : first) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
}

}  // namespace
