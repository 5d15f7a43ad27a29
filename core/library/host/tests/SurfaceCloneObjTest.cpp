// The surface clone on its elements: copies on a picked 3.5 x 3 m NURBS patch by count or by
// area (square metres, square feet), the cache and the picks, the random scale and the ranges,
// and the copies cut to the thickened areas of the pick zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/SurfPick.h"
#include "core/edit/ToolTags.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/mesh/PolPick.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/tools/SurfTool.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/TestGObj.h"

namespace {

using V3 = Vec3<double>;

void SetInt(HCell* h, int position, int v) { *h->TagValueAt(position)->IntM() = v; }
void SetDbl(HCell* h, int position, double v) { SetTagDblAt(*h, position, v, false); }

using P2 = Vec2<double>;

// The area of the convex polygon (corners in any order) inside the rectangle [x0, x1] x [y0, y1].
double ClippedArea(std::vector<P2> poly, double x0, double x1, double y0, double y1)
{
    P2 c(0, 0);
    for (const P2& p : poly) c = c + p * (1.0 / poly.size());
    std::sort(poly.begin(), poly.end(), [&](const P2& a, const P2& b) {
        return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x);
    });
    // Each side keeps the points p with s * p[axis] <= s * limit.
    const struct {
        int axis;
        double limit, s;
    } sides[] = {{0, x0, -1}, {0, x1, 1}, {1, y0, -1}, {1, y1, 1}};
    for (const auto& side : sides) {
        std::vector<P2> out;
        const auto in = [&](const P2& p) { return side.s * ((side.axis ? p.y : p.x) - side.limit) <= 0; };
        for (size_t i = 0; i < poly.size(); ++i) {
            const P2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (in(a)) out.push_back(a);
            if (in(a) != in(b)) {
                const double va = side.axis ? a.y : a.x, vb = side.axis ? b.y : b.x;
                out.push_back(a + (b - a) * ((side.limit - va) / (vb - va)));
            }
        }
        poly = out;
    }
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

class SurfaceCloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        elems.SetBoxInput();
        AddClonePatch(target.m_polys, V3(3.5, 3, 0));
        obj = std::make_unique<SurfaceCloneObj>(elems, nullptr);
        obj->DefaultTags();
        obj->IniObj();
        SetInt(obj->SrcP(), CloneSrcOpt::kAxis, 1);
    }
    void Pick(int item)
    {
        SurfTool& t = *obj->ToolP();
        t.AppendZone(new SurfZone(t, SurfPick<double>(item), *t.TagValueAt(SurfTool::kHndValType)));
        t.Dirty();
    }
    HCell* Data() { return obj->DataP(); }
    void Build()
    {
        obj->DirtyRecur();
        obj->ResetGeom();
        obj->Refresh();
        obj->AllocClone(&target, 1e-9);
    }
    // Per copy: the four points on the patch's plane and the height of the four others.
    struct Copy {
        V3 foot;  // the mean of the points on the plane
        int onPlane = 0;
        double height = 0;
    };
    std::vector<Copy> Copies()
    {
        std::vector<Copy> out;
        const VectorArray<V3, double>& p = obj->m_refs.m_pnts;
        for (int b = 0; b + 8 <= p.m_count; b += 8) {
            Copy c;
            V3 sum(0, 0, 0);
            for (int k = b; k < b + 8; ++k) {
                const V3& q = p.m_array[k];
                EXPECT_TRUE(std::isfinite(q.x + q.y + q.z));
                if (std::fabs(q.z) < 1e-12) {
                    ++c.onPlane;
                    sum = sum + q;
                } else {
                    c.height = q.z;
                }
            }
            if (c.onPlane > 0) c.foot = sum * (1.0 / c.onPlane);
            out.push_back(c);
        }
        return out;
    }

    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    TestGObj target;
    std::unique_ptr<SurfaceCloneObj> obj;
};

TEST_F(SurfaceCloneTest, TagsAndNames)
{
    EXPECT_EQ(SurfaceCloneObj::StatTagFind("ExtrT"), 7);
    EXPECT_EQ(SurfaceCloneObj::StatTagFind("Data"), 8);
    EXPECT_EQ(SurfaceCloneObj::StatTagFind("Pan"), 9);
    EXPECT_EQ(obj->TagCount(), 10);
    EXPECT_TRUE(obj->IsTool());
    EXPECT_EQ(Cell::CreateByKey(SurfaceCloneObj::kShortKey), nullptr);
    EXPECT_EQ(*Data()->TagValueAt(SurfaceCloneOpt::kCount)->IntM(), 16);
}

TEST_F(SurfaceCloneTest, SixteenCopiesStandOnThePatch)
{
    Pick(0);
    Build();
    ASSERT_GT(obj->m_tris.m_count, 0);
    EXPECT_NEAR(obj->m_cumAreas.m_array[obj->m_cumAreas.m_count - 1], 10.5, 1e-12);
    V3 normal;
    ASSERT_TRUE(target.m_polys.surfs[0]->CalcNorm(normal));
    const std::vector<Copy> c = Copies();
    ASSERT_EQ(c.size(), 16u);
    for (const Copy& k : c) {
        EXPECT_EQ(k.onPlane, 4);
        EXPECT_GE(k.foot.x, -1e-12);
        EXPECT_LE(k.foot.x, 3.5 + 1e-12);
        EXPECT_GE(k.foot.y, -1e-12);
        EXPECT_LE(k.foot.y, 3 + 1e-12);
        // The copy's Z is the patch's normal: the cube stands 1 m along it.
        EXPECT_NEAR(k.height, normal.z, 1e-12);
    }
    // Two builds from the same cells are equal.
    const std::vector<V3> first(obj->m_refs.m_pnts.m_array, obj->m_refs.m_pnts.m_array + obj->m_refs.m_pnts.m_count);
    Build();
    ASSERT_EQ(obj->m_refs.m_pnts.m_count, int(first.size()));
    for (int k = 0; k < obj->m_refs.m_pnts.m_count; ++k) EXPECT_EQ(obj->m_refs.m_pnts.m_array[k], first[k]) << k;
}

TEST_F(SurfaceCloneTest, CountPerArea)
{
    Pick(0);
    SetInt(Data(), SurfaceCloneOpt::kCountMode, 1);
    SetInt(Data(), SurfaceCloneOpt::kCount, 2);
    Build();
    EXPECT_EQ(Copies().size(), 20u);

    HCell* global = dynamic_cast<HCell*>(g_opt.Obj()->TagValueAt(Opt::kGlobal)->Value());
    int* system = dynamic_cast<HCell*>(global->TagValueAt(GlobalOpt::kUnits)->Value())->TagValueAt(0)->IntM();
    const int before = *system;
    *system = 1;
    Build();
    EXPECT_EQ(Copies().size(), 226u);  // trunc(10.5 / 0.3048^2) x 2
    *system = before;
}

TEST_F(SurfaceCloneTest, PicksAndCache)
{
    // A pick that names no surface: no copies.
    Pick(-1);
    Build();
    EXPECT_EQ(obj->m_tris.m_count, 0);
    EXPECT_EQ(obj->m_refs.m_pnts.m_count, 0);

    // New picks empty the cache; the next build freezes again.
    Pick(0);
    obj->Dirty();
    obj->Refresh();
    EXPECT_EQ(obj->m_cachePnts.Count(), 0);
    obj->AllocClone(&target, 1e-9);
    EXPECT_GT(obj->m_tris.m_count, 0);
    EXPECT_EQ(obj->m_refs.m_pnts.m_count, 16 * 8);
    // Without a change of the picks the cache stays.
    const int tris = obj->m_tris.m_count;
    SetInt(Data(), SurfaceCloneOpt::kCount, 3);
    obj->Dirty();
    obj->Refresh();
    EXPECT_EQ(obj->m_tris.m_count, tris);
    // Without a target nothing is laid.
    obj->ResetGeom();
    obj->AllocClone(nullptr, 1e-9);
    EXPECT_EQ(obj->m_refs.m_pnts.m_count, 0);
}

TEST_F(SurfaceCloneTest, RandomScaleAndRanges)
{
    Pick(0);
    SetDbl(Data(), SurfaceCloneOpt::kRandScale, 0.25);
    SetInt(Data(), SurfaceCloneOpt::kRandRot, 1);
    Build();
    const std::vector<Copy> c = Copies();
    ASSERT_EQ(c.size(), 16u);
    bool varied = false;
    for (const Copy& k : c) {
        EXPECT_GE(std::fabs(k.height), 0.75 - 1e-12);
        EXPECT_LE(std::fabs(k.height), 1.25 + 1e-12);
        varied |= std::fabs(std::fabs(k.height) - 1.0) > 1e-6;
    }
    EXPECT_TRUE(varied);

    SetDbl(Data(), SurfaceCloneOpt::kRandScale, -0.5);
    SetInt(Data(), SurfaceCloneOpt::kCount, 0);
    obj->DirtyRecur();
    obj->Refresh();
    EXPECT_EQ(TagDblAt(*Data(), SurfaceCloneOpt::kRandScale), 0.0);
    EXPECT_EQ(*Data()->TagValueAt(SurfaceCloneOpt::kCount)->IntM(), 1);

    // More than a million copies lay none.
    SetInt(Data(), SurfaceCloneOpt::kCount, 1000001);
    obj->ResetGeom();
    obj->AllocClone(&target, 1e-9);
    EXPECT_EQ(obj->m_refs.m_pnts.m_count, 0);
}

// Each pick zone is an area: the patch's zone keeps the parts of the copies over the patch, a zone
// of a quad beside it the parts that reach over the quad. The cut copies (1 m cubes standing along
// the patch's normal -z, in areas 1.73 m thick) hold the footprint of each uncut copy clipped to
// the areas, 1 m high.
TEST_F(SurfaceCloneTest, PickZonesCutTheCopiesToTheirAreas)
{
    AddCloneQuad(target.m_polys, V3(3.6, 0, 0), V3(6, 3, 0));
    SurfTool& t = *obj->ToolP();
    for (const bool quad : {false, true}) {
        SCOPED_TRACE(quad ? "patch and quad" : "patch");
        t.Reset();
        Pick(0);
        if (quad) t.AppendZone(new ClonePolZone(t, PolPick<double>(0, V3(4, 1, 0))));
        SetInt(obj.get(), CloneObj::kBoolean, 0);
        Build();
        const VectorArray<V3, double>& p = obj->m_refs.m_pnts;
        ASSERT_EQ(p.m_count, 16 * 8);
        double want = 0, overQuad = 0;
        for (int b = 0; b < p.m_count; b += 8) {
            std::vector<P2> foot;
            for (int k = b; k < b + 8; ++k)
                if (std::fabs(p.m_array[k].z) < 1e-12) foot.push_back(P2(p.m_array[k].x, p.m_array[k].y));
            ASSERT_EQ(foot.size(), 4u);
            want += ClippedArea(foot, 0, 3.5, 0, 3);
            if (quad) overQuad += ClippedArea(foot, 3.6, 6, 0, 3);
        }
        want += overQuad;
        EXPECT_EQ(overQuad > 0.05, quad);

        SetInt(obj.get(), CloneObj::kBoolean, 1);
        ASSERT_TRUE(obj->IsAreaPick());
        Build();
        EXPECT_EQ(obj->m_refs.m_pnts.m_count, 0);
        ASSERT_NE(obj->m_area.Obj(), nullptr);
        ASSERT_NE(obj->m_area->m_volumes, nullptr);
        EXPECT_EQ(obj->m_area->m_volumes->Count(), quad ? 2 : 1);
        const MeshFaces cut = FacesOf(obj->m_polys);
        const MeshReport r = CheckMesh(cut);
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_NEAR(r.volume, want, 1e-9) << r.Text();
        for (const std::vector<int>& f : cut.faces)
            for (const int k : f) {
                const V3& q = cut.points[k];
                EXPECT_TRUE(q.x >= -1e-9 && q.y >= -1e-9 && q.y <= 3 + 1e-9 && q.z >= -1 - 1e-9 && q.z <= 1e-9)
                    << q.x << " " << q.y << " " << q.z;
                EXPECT_TRUE(q.x <= 3.5 + 1e-9 || (quad && q.x >= 3.6 - 1e-9 && q.x <= 6 + 1e-9)) << q.x;
            }
    }
}

}  // namespace
