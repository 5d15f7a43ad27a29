// The Extend tool in the headless Modeler: a click in a Top view near the end of a line extends
// it to the wall it points at (replaced with "Reduce", the extension added beside it without);
// clicks on nothing and builds before a click write nothing; every build accepts; the events
// arm and disarm; without an axis view the working plane is the UCS's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }
using V3 = Vec3<double>;
bool Near(const V3& a, const V3& b) { return (a - b).Length() <= 1e-9; }
// A curve from one end point to the other, either way round.
bool Joins(const V3& a, const V3& b, const V3& from, const V3& to)
{
    return (Near(a, from) && Near(b, to)) || (Near(b, from) && Near(a, to));
}
}  // namespace

class ExtendToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        Lines();
    }
    // The line and the wall, then what `more` adds, all selected.
    void Lines(const std::function<void(Curs&)>& more = {})
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs c(&e);
        ASSERT_GE(c.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1), 0);
        ASSERT_GE(c.AddLine(V3(3, 0, -1), V3(3, 0, 1), -1, 1), 0);
        if (more) more(c);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        m_host.EndEdit();
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    // The mesh's curves as the system reads them back: their end points.
    std::vector<std::pair<V3, V3>> Curves()
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        m_host.AbortEdit();
        std::vector<std::pair<V3, V3>> out;
        for (int i = 0; i < back.curs.Count(); ++i) {
            const Cur& c = *back.curs[i];
            const BaseSegment<double>& first = *c.segs[0];
            const BaseSegment<double>& last = *c.segs[c.segs.Count() - 1];
            out.push_back({back.pnts.pos[first[0]], back.pnts.pos[last[last.Count() - 1]]});
        }
        for (const LwCorePolygon* p : m_host.polygons.Live())
            for (LwPntID id : p->ids) EXPECT_FALSE(Pt(id)->removed);
        return out;
    }
    // One accepted click in the Top view near the line's end.
    void ClickNearTheEnd()
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ExtendTool), 0);
        run.Down("Top", {0.9, 0, 0});
        EXPECT_EQ(run.Step(), kLwTestAccept);
        run.End(true);
        run.Done();
    }
    static st_ExtendData* Rec(LwToolRun& run) { return static_cast<st_ExtendData*>(run.Tool().instance); }
    void Options(int reduce)
    {
        options.Obj()->extendReduce = reduce;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    LwHost m_host;
};

TEST_F(ExtendToolTest, AClickNearTheEndExtendsTheLineToTheWall)
{
    const struct {
        int reduce;
        V3 from, to;
        std::size_t curves;
    } cases[] = {{1, V3(0, 0, 0), V3(3, 0, 0), 2}, {0, V3(1, 0, 0), V3(3, 0, 0), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduce);
        m_host.polygons.Clear();
        Lines();
        Options(c.reduce);
        ClickNearTheEnd();
        const auto curves = Curves();
        ASSERT_EQ(curves.size(), c.curves);
        bool found = false, source = false;
        for (const auto& [a, b] : curves) {
            found = found || Joins(a, b, c.from, c.to);
            source = source || (Near(a, V3(0, 0, 0)) && Near(b, V3(1, 0, 0)));
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(source, c.reduce == 0);
    }
}

// Among many curves the nearer wall lies in a later block of far lines: the click stops there.
TEST_F(ExtendToolTest, AmongManyCurvesTheNearerWallStopsTheExtension)
{
    m_host.polygons.Clear();
    Lines([](Curs& c) {
        for (int k = 0; k < 60; ++k) {
            if (k == 40) {
                ASSERT_GE(c.AddLine(V3(2, 0, -1), V3(2, 0, 1), -1, 1), 0);
            }
            ASSERT_GE(c.AddLine(V3(0, 0, 5 + k), V3(1, 0, 5 + k), -1, 1), 0);
        }
    });
    Options(1);
    ClickNearTheEnd();
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 63u);
    int extended = 0, source = 0;
    for (const auto& [a, b] : curves) {
        extended += Joins(a, b, V3(0, 0, 0), V3(2, 0, 0));
        source += Near(a, V3(0, 0, 0)) && Near(b, V3(1, 0, 0));
    }
    EXPECT_EQ(extended, 1);
    EXPECT_EQ(source, 0);
}

TEST_F(ExtendToolTest, NothingIsWrittenAwayFromCurvesOrBeforeAClick)
{
    Options(1);
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ExtendTool), 0);
        EXPECT_EQ(Rec(run)->armed, 0);
        EXPECT_EQ(run.Build(), nullptr);
        EXPECT_EQ(run.Step(), kLwTestAccept);
        run.Down("Top", {5, 0, 5});
        EXPECT_EQ(run.Step(), kLwTestAccept);
        run.End(true);
        run.Done();
    }
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_TRUE(Near(curves[0].first, V3(0, 0, 0)) && Near(curves[0].second, V3(1, 0, 0)));
}

TEST_F(ExtendToolTest, EventsArmAndDisarm)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendTool), 0);
    st_ExtendData* d = Rec(run);
    const struct {
        int code, armed;
    } cases[] = {{2, 1}, {0, 0}, {2, 1}, {1, 0}, {7, 0}};
    for (const auto& c : cases) {
        run.Event(c.code);
        EXPECT_EQ(d->armed, c.armed) << c.code;
    }
    run.Down("Top", {5, 0, 5});
    EXPECT_EQ(d->armed, 1);
    EXPECT_EQ(d->dirty, 3);
    run.End(false);
    EXPECT_EQ(d->armed, 0);
    run.Done();
}

TEST_F(ExtendToolTest, WithoutAnAxisViewTheUcsIsTheWorkingPlane)
{
    Ucs* ucs = lw_ucs.Obj();
    ASSERT_NE(ucs, nullptr);
    CSys<double> cs;
    // A UCS never computed is no plane.
    ucs->m_defined = false;
    EXPECT_FALSE(ExtendPlane(nullptr, cs));

    // A click in the Top view, then the same build with view type 6 and a UCS on the Top view's
    // plane: what Curs::Extend gives with that plane.
    Options(0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendTool), 0);
    run.Down("Top", {0.9, 0, 0});
    LwEvent* ev = LwFrame::SceneEvent();
    ASSERT_NE(ev, nullptr);
    ASSERT_NE(ev->viewport.Obj(), nullptr);
    ucs->m_csys = ev->viewport.Obj()->m_view;
    ucs->m_defined = true;
    ev->viewport.Obj()->m_viewType = 6;
    ASSERT_TRUE(ExtendPlane(ev, cs));
    EXPECT_TRUE(&cs != &ucs->m_csys && Near(cs.origin, ucs->m_csys.origin) && Near(cs.K, ucs->m_csys.K));
    ASSERT_TRUE(ExtendPlane(nullptr, cs));
    EXPECT_TRUE(Near(cs.K, ucs->m_csys.K));
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(run.Step(), kLwTestAccept);
    run.End(true);
    run.Done();
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 3u);
    // Curs::Extend itself, on the same curves with the UCS's plane.
    Curs direct, out;
    ASSERT_GE(direct.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1), 0);
    ASSERT_GE(direct.AddLine(V3(3, 0, -1), V3(3, 0, 1), -1, 1), 0);
    CurPick<double> pick(0, 0, -1, 0.9);
    ASSERT_TRUE(direct.Extend(out, false, pick, ucs->CSysC(), 1e-6));
    ASSERT_EQ(out.curs.Count(), 1);
    const BaseSegment<double>& s = *out.curs[0]->segs[0];
    const V3 a = out.pnts.pos[s[0]], b = out.pnts.pos[s[s.Count() - 1]];
    bool found = false;
    for (const auto& [p, q] : curves) found = found || (Near(p, a) && Near(q, b)) || (Near(p, b) && Near(q, a));
    EXPECT_TRUE(found);
    EXPECT_TRUE((Near(a, V3(1, 0, 0)) && Near(b, V3(3, 0, 0))) || (Near(b, V3(1, 0, 0)) && Near(a, V3(3, 0, 0))));
}
