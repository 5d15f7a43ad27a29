// The drag and weight tool through the tool-run driver: a selected 'CUR2' dragged in the Top view
// (no travel along the view axis) and in perspective (the full travel), the mesh after the up
// holding the dragged curve alone, a dragged 'WSUR' in place of its old polygon, and a drop with
// nothing picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_DragTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PatchStrip.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
std::vector<LwVec3> PointsOf(LwPolygonHandle p)
{
    std::vector<LwVec3> out;
    for (LwPntID id : p->ids) {
        const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
        out.push_back({q->xyz[0], q->xyz[1], q->xyz[2]});
    }
    return out;
}
}  // namespace

class DragToolLw : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The selected three-point curve along X.
    static void Curve(LwHost& host)
    {
        LwMeshEditOp* op = host.Command()->editBegin(0, 0, kLwEditSelUser);
        ASSERT_NE(op, nullptr);
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Curs curs(&e);
        lw_curves::Polyline(curs.pnts, curs.curs, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        e.WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        LwMeshBuilder b(host.polygons);
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeCUR2)) b.SelectPolygon(h);
    }
    static st_DragData* Rec(LwToolRun& run) { return static_cast<st_DragData*>(run.Tool().instance); }
    LwHost m_host;
};

TEST_F(DragToolLw, ACurvePointDraggedInTheTopViewAndInPerspective)
{
    struct Case {
        const char* name;
        int axis;
        LwVec3 middle;  // the middle control point after the drag
    } cases[] = {
        {"Top", kLwAxisTop, {1.3, 0, 0.5}},
        // The cursor's ray from the eye at (0, 0, 10) through (1.3, 0.4, 0.5) meets the view plane
        // z = 0 of the press at 10 / 9.5 of the way: the whole travel there, y included.
        {"perspective", -1, {1.3 * 10 / 9.5, 0.4 * 10 / 9.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LwHost host;
        host.MakeCurrent();
        Curve(host);
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_DragTool), 0);
        run.Step();
        run.Drag(c.axis, {1, 0, 0}, {{1.15, 0.2, 0.25}, {1.3, 0.4, 0.5}});
        run.Step();
        const std::vector<LwPolygonHandle> curves = host.polygons.Polygons(kLwTypeCUR2);
        ASSERT_EQ(curves.size(), 1u) << "the dragged curve alone";
        // The two segments' points: the ends stay, the shared middle point is dragged.
        const std::vector<LwVec3> p = PointsOf(curves[0]);
        ASSERT_GE(p.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.front()[std::size_t(k)], 0.0, 1e-6);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.back()[std::size_t(k)], k == 0 ? 2.0 : 0.0, 1e-6);
        for (std::size_t j = 1; j + 1 < p.size(); ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[j][std::size_t(k)], c.middle[std::size_t(k)], 1e-6) << j << " " << k;
        run.End(true);
        run.Done();
        EXPECT_EQ(host.polygons.Polygons(kLwTypeCUR2).size(), 1u);
    }
    m_host.MakeCurrent();
}

TEST_F(DragToolLw, ADraggedSurfaceTakesThePlaceOfItsPolygon)
{
    {
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        ASSERT_NE(op, nullptr);
        LwElements e;
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Polys mesh(e);
        using V = Vec3<double>;
        patch_strip::Bilinear(mesh, V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), V(1, 0, 1));
        e.DrawSurfaces(mesh.surfs, mesh.pnts);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
    }
    std::vector<LwPolygonHandle> before = m_host.polygons.Polygons(kLwTypeWSUR);
    ASSERT_EQ(before.size(), 1u);
    LwMeshBuilder(m_host.polygons).SelectPolygon(before[0]);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_DragTool), 0);
    run.Step();
    run.Drag(kLwAxisTop, {1, 0, 1}, {{1.5, 0, 1.5}});
    run.Step();
    run.End(true);
    run.Done();
    const std::vector<LwPolygonHandle> after = m_host.polygons.Polygons(kLwTypeWSUR);
    ASSERT_EQ(after.size(), 1u) << "one surface";
    EXPECT_FALSE(before[0]->live && after[0] != before[0]) << "the old polygon is gone";
    bool moved = false;
    for (const LwVec3& p : PointsOf(after[0]))
        moved = moved || (std::abs(p[0] - 1.5) < 1e-6 && std::abs(p[2] - 1.5) < 1e-6);
    EXPECT_TRUE(moved) << "the dragged corner";
}

TEST_F(DragToolLw, ADropWithNothingPickedLeavesTheTool)
{
    Curve(m_host);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_DragTool), 0);
    run.Step();
    st_DragData* d = Rec(run);
    d->test = 0;
    d->dirty = 0;
    run.Event(kLwToolEventDrop);
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(d->dirty, 0);
    EXPECT_FALSE(d->tool->IsPhased());
    run.Event(kLwToolEventReset);
    EXPECT_EQ(d->dirty, kLwDirtyWireframe | kLwDirtyHelp);
    // An empty press answers 1, with the test 1 even with the alternate button.
    run.returns.clear();
    EXPECT_EQ(run.Down("Top", {5, 0, 5}, kLwToolFlagAltButton), 1);
    EXPECT_EQ(std::count(run.returns.begin(), run.returns.end(), "test 1"), 1);
    run.End(false);
    run.Done();
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeCUR2).size(), 1u);
}
