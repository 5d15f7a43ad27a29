// The curve, segment, surface, pick, bubble and instance drawings on the recording viewport.
#include "core/curves/BBubble.h"
#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {
using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

// Compares kind and brush exactly and both ends to 1e-12. Callers that care about one end only
// pass the call's own other end back in, which makes that half of the comparison trivially true.
void ExpectLine(const RecCall& c, const V3& a, const V3& b, int brush)
{
    EXPECT_EQ(c.kind, RecCall::Line);
    EXPECT_EQ(c.brush, brush);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c.a[k], a[k], 1e-12) << k;
        EXPECT_NEAR(c.b[k], b[k], 1e-12) << k;
    }
}

// A quadratic arc-like segment over (0,0,0), (1,1,0), (2,0,0): one span.
NurbsSegment<double>* Bow(Points<double>& pool)
{
    // AddPoint returns the index of the new point, and the segment is built on these indices, so
    // the pool may already hold other points. The caller takes ownership of the returned segment.
    const int a = pool.AddPoint(V3(0, 0, 0), 4), b = pool.AddPoint(V3(1, 1, 0), 4), c = pool.AddPoint(V3(2, 0, 0), 4);
    DynamicArray<int> idx;
    for (int i : {a, b, c}) idx.Add(i, 4);
    return new NurbsSegment<double>(pool.pos, idx, DynamicArray<double>(), 2, false);
}

// An object with a bow curve (curve 0) and a line curve (curve 1), a square polygon and a
// triangular flat surface (its edges degree-1 NURBS segments: 32 lines each).
struct GeomObj : ::testing::Test {
    // Must stay declared before obj, which is constructed from it; members are initialised in
    // declaration order.
    FakeElements elem;
    GObj obj{elem};
    void SetUp() override
    {
        obj.Alloc(OBJ_ALLOC_CURS);
        Curs& curs = obj.m_curs;
        Cur* bow = curs.AddEmptyCurM(2);
        // The bow's points go into the curve set's own pool, curs.pnts, so the segment and the
        // curve that receives it work on the same points.
        bow->MoveSegBB(Bow(curs.pnts), true, false, 1);
        Cur* line = curs.AddEmptyCurM(2);
        // Four units long from x = 0, so parameter t lies at x = 4t; the expected ends in the
        // tests rely on this.
        line->MoveSegBB(new LineSegment<double>(V3(0, 0, 1), V3(4, 0, 1), -1), true, false, 1);

        Polys& m = obj.m_polys;
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) m.pnts.AddPoint(p, 8);
        // The square and the surface share m.pnts. The triangle uses points 0, 1 and 2, so its
        // edge 2 is the square's diagonal from (1,1,0) back to (0,0,0).
        const int sq[] = {0, 1, 2, 3};
        m.pols.Move(new Pol(m.pnts, sq, 4), 4);
        FSurf* s = new FSurf(m.pnts);
        DynamicArray<int> tri;
        for (int i : {0, 1, 2}) tri.Add(i, 4);
        s->AllocPolygon(tri);
        m.surfs.Move(s, 4);
    }
};

TEST(ViewportGeomDraw, SegmentsThroughTheirSpanPoints)
{
    Points<double> pool;
    std::unique_ptr<NurbsSegment<double>> bow(Bow(pool));
    RecViewport v;
    v.DRAW_NSEG(*bow, BRUSH_WHITE);
    // One span of 32 divisions: 32 lines from the start to the end.
    ASSERT_EQ(v.Count(RecCall::Line), 32);
    // Together with the count above, this shows that nothing but lines was recorded.
    EXPECT_EQ(v.m_calls.size(), 32u);
    ExpectLine(v.m_calls.front(), V3(0, 0, 0), v.m_calls.front().b, BRUSH_WHITE);
    ExpectLine(v.m_calls.back(), v.m_calls.back().a, V3(2, 0, 0), BRUSH_WHITE);

    v.m_calls.clear();
    v.DRAW_NSEG(*bow, bow->MidT(), bow->EndT(), BRUSH_RED);
    // The number of lines for a partial range is left open; only the start at MidT, the end at
    // (2,0,0) and a real subdivision are required.
    ASSERT_GT(v.Count(RecCall::Line), 1);
    V3 mid;
    bow->CalcPnt(mid, bow->MidT());
    ExpectLine(v.m_calls.front(), mid, v.m_calls.front().b, BRUSH_RED);
    ExpectLine(v.m_calls.back(), v.m_calls.back().a, V3(2, 0, 0), BRUSH_RED);

    const LineSegment<double> line(V3(0, 0, 0), V3(4, 0, 0), -1);
    v.m_calls.clear();
    // On a length of 4, parameters 0.25 and 0.5 give x = 1 and x = 2. A straight segment takes one
    // line, whatever the range.
    v.DRAW_NSEG(line, 0.25, 0.5, BRUSH_RED);
    ASSERT_EQ(v.m_calls.size(), 1u);
    ExpectLine(v.m_calls[0], V3(1, 0, 0), V3(2, 0, 0), BRUSH_RED);
}

TEST(ViewportGeomDraw, CurvesAsOnePolylineInWorldOrOnScreen)
{
    Container<Seg> segs;
    segs.Move(new LineSegment<double>(V3(0, 0, 0), V3(1, 0, 0), -1), 4);
    segs.Move(new LineSegment<double>(V3(1, 0, 0), V3(1, 1, 0), -1), 4);
    RecViewport v;
    v.DRAW_CUR(segs, false, BRUSH_GREEN);
    // The joint is listed by both segments and draws no line of its own.
    ASSERT_EQ(v.m_calls.size(), 2u);
    ExpectLine(v.m_calls[0], V3(0, 0, 0), V3(1, 0, 0), BRUSH_GREEN);
    ExpectLine(v.m_calls[1], V3(1, 0, 0), V3(1, 1, 0), BRUSH_GREEN);

    Points<double> pool;
    NurbsCurve<double> cur(pool);
    cur.MoveSegBB(new LineSegment<double>(V3(0, 0, 0), V3(1, 0, 0), -1), true, false, 1);
    // The curve's points are read as coordinates in this frame, so an origin at z = 5 lifts
    // (1,0,0) to (1,0,5).
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(0, 0, 5);
    v.m_calls.clear();
    v.DRAW_CUR(cur, cs, BRUSH_GREEN);
    ASSERT_EQ(v.m_calls.size(), 1u);
    ExpectLine(v.m_calls[0], V3(0, 0, 5), V3(1, 0, 5), BRUSH_GREEN);

    BBox2D<double, false> box;
    box.min = Vec2<double>(-2, -2);
    box.max = Vec2<double>(2, 2);
    struct Case {
        RecHost host;
        RecCall::Kind kind;
    };
    // The same call is recorded as pixel lines on one host and as world lines on the other, so
    // both the kind and the matching end fields depend on the host.
    for (const Case& c : {Case{RecHost::Pixel, RecCall::LinePix}, Case{RecHost::LightWave, RecCall::Line}}) {
        RecViewport s(c.host);
        s.SetOrtho(2, 0.01, box);
        s.DRAW_CUR_SCR(segs, false, BRUSH_GREEN);
        ASSERT_EQ(s.m_calls.size(), 2u) << int(c.host);
        EXPECT_EQ(s.Count(c.kind), 2) << int(c.host);
        if (c.kind == RecCall::LinePix) {
            // The expected pixels come from the viewport's own projection, so this pins which
            // points are drawn and not the projection arithmetic.
            EXPECT_EQ(s.m_calls[0].pa, s.CalcPntWorldToPix(V3(0, 0, 0)));
            EXPECT_EQ(s.m_calls[1].pb, s.CalcPntWorldToPix(V3(1, 1, 0)));
        } else {
            // Without pixel lines: the world lines of DRAW_CUR.
            ExpectLine(s.m_calls[0], V3(0, 0, 0), V3(1, 0, 0), BRUSH_GREEN);
            ExpectLine(s.m_calls[1], V3(1, 0, 0), V3(1, 1, 0), BRUSH_GREEN);
        }
    }
}

TEST_F(GeomObj, SegmentEndsHalfTheSegmentAtThePickedEnd)
{
    struct Case {
        int edgPnt;
        double t0, t1;
    };
    // End 1 selects the second half of the segment, x from 2 to 4 on the line curve. End 0 and -1,
    // where no end is picked, both select the first half, x from 0 to 2.
    for (const Case& c : {Case{1, 0.5, 1.0}, Case{0, 0.0, 0.5}, Case{-1, 0.0, 0.5}}) {
        RecViewport v;
        v.DRAW_NSEGEND(obj.m_curs, CurPick<double>(1, 0, c.edgPnt, GeomPick<double>::kNoT), BRUSH_RED);
        ASSERT_EQ(v.m_calls.size(), 3u) << c.edgPnt;
        const V3 a(4 * c.t0, 0, 1), b(4 * c.t1, 0, 1);
        // Order matters here: the two end points of the half are recorded first, then the line
        // joining them.
        EXPECT_EQ(v.m_calls[0].kind, RecCall::Pnt);
        EXPECT_EQ(v.m_calls[0].size, 1);
        EXPECT_EQ(v.m_calls[0].a, a);
        EXPECT_EQ(v.m_calls[1].a, b);
        ExpectLine(v.m_calls[2], a, b, BRUSH_RED);
    }
    // A curve segment: the points, then the part of the curve between them.
    RecViewport v;
    // Point 2 is the bow's last control point, so the half drawn is the one that finishes at
    // (2,0,0). More than three calls means two points and at least two lines.
    v.DRAW_NSEGEND(obj.m_curs, CurPick<double>(0, 0, 2, GeomPick<double>::kNoT), BRUSH_RED);
    ASSERT_GT(v.m_calls.size(), 3u);
    EXPECT_EQ(v.Count(RecCall::Pnt), 2);
    EXPECT_EQ(v.m_calls.back().b, V3(2, 0, 0));
    // Nothing for a curve or segment the set does not hold.
    v.m_calls.clear();
    // The set holds curves 0 and 1, so curve 2 is one past the end; in the next call segment 1 is
    // one past the line curve's only segment.
    v.DRAW_NSEGEND(obj.m_curs, CurPick<double>(2, 0, 0, GeomPick<double>::kNoT), BRUSH_RED);
    v.DRAW_NSEGEND(obj.m_curs, CurPick<double>(1, 1, 0, GeomPick<double>::kNoT), BRUSH_RED);
    EXPECT_TRUE(v.m_calls.empty());
}

TEST_F(GeomObj, PickedSegmentsByThePicksKind)
{
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        int lines;
    };
    // Holds unique_ptr members, so a Case can't be copied and the loop below has to bind by
    // reference. The picks are passed on as GeomPick, so the drawing must tell their kinds apart
    // at run time. The index cases sit just past the last valid value, such as edge 4 of a square.
    Case cases[] = {
        {"polygon edge", std::make_unique<PolPick<double>>(0, 1, 0.5), 1},
        {"point", std::make_unique<PntPick<double>>(1), 0},
        {"polygon face", std::make_unique<PolPick<double>>(0, V3(0.5, 0.5, 0)), 0},
        {"curve line", std::make_unique<CurPick<double>>(1, 0, -1, 0.5), 1},
        {"curve bow", std::make_unique<CurPick<double>>(0, 0, -1, 0.5), 32},
        {"surface edge", std::make_unique<SurfPick<double>>(0, 0, 2, 0.5), 32},
        {"no such polygon", std::make_unique<PolPick<double>>(1, 0, 0.5), 0},
        {"no such polygon edge", std::make_unique<PolPick<double>>(0, 4, 0.5), 0},
        {"no such curve", std::make_unique<CurPick<double>>(2, 0, -1, 0.5), 0},
        {"no such surface", std::make_unique<SurfPick<double>>(1, 0, 0, 0.5), 0},
        {"no such surface edge", std::make_unique<SurfPick<double>>(0, 0, 3, 0.5), 0},
        {"no loop", std::make_unique<SurfPick<double>>(0, -1, 0, 0.5), 0},
    };
    for (const Case& c : cases) {
        RecViewport v;
        v.DRAW_PICKSEG(obj, *c.pick, BRUSH_DARK_GREEN);
        EXPECT_EQ(v.Count(RecCall::Line), c.lines) << c.what;
        EXPECT_EQ(int(v.m_calls.size()), c.lines) << c.what;
    }
    RecViewport v;
    v.DRAW_PICKSEG(obj, PolPick<double>(0, 1, 0.5), BRUSH_GREEN);
    // Polygon edge 1 runs from corner 1 to corner 2.
    ExpectLine(v.m_calls[0], V3(1, 0, 0), V3(1, 1, 0), BRUSH_GREEN);
    v.m_calls.clear();
    v.DRAW_PICKSEG(obj, SurfPick<double>(0, 0, 2, 0.5), BRUSH_GREEN);
    ASSERT_EQ(v.m_calls.size(), 32u);
    // Surface edge 2 closes the loop, from corner 2 back to corner 0, so the direction of drawing
    // is checked as well.
    EXPECT_EQ(v.m_calls.front().a, V3(1, 1, 0));
    EXPECT_EQ(v.m_calls.back().b, V3(0, 0, 0));
}

TEST_F(GeomObj, SurfaceByItsEdges)
{
    RecViewport v;
    v.DRAW_SURF(*obj.m_polys.surfs[0], BRUSH_WHITE);
    // Three edges of 32 lines each.
    ASSERT_EQ(v.Count(RecCall::Line), 96);
    ASSERT_EQ(v.m_calls.size(), 96u);
    // The first corner is repeated at the end so that corners[k + 1] also works for the closing
    // edge. Edge k owns calls 32k to 32k + 31: edge 1 is calls 32 to 63, from (1,0,0) to (1,1,0).
    const V3 corners[] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v.m_calls[32 * k].a, corners[k]) << k;
        EXPECT_EQ(v.m_calls[32 * k + 31].b, corners[k + 1]) << k;
        EXPECT_EQ(v.m_calls[32 * k].brush, BRUSH_WHITE);
    }
}

TEST_F(GeomObj, SurfaceEdgeByLoopAndIndex)
{
    const Surf& s = *obj.m_polys.surfs[0];
    RecViewport v;
    v.DRAW_SURFEDG(s, 0, 1, BRUSH_RED);
    ASSERT_EQ(v.m_calls.size(), 32u);
    EXPECT_EQ(v.m_calls.front().a, V3(1, 0, 0));
    EXPECT_EQ(v.m_calls.back().b, V3(1, 1, 0));
    EXPECT_EQ(v.m_calls.front().brush, BRUSH_RED);
    // The triangle has edges 0 to 2 in the single loop 0, so these pairs step just outside each
    // index on both sides.
    for (const auto& [loop, edge] : {std::pair{0, 3}, {0, -1}, {1, 0}, {-1, 0}}) {
        RecViewport none;
        none.DRAW_SURFEDG(s, loop, edge, BRUSH_RED);
        EXPECT_TRUE(none.m_calls.empty()) << loop << " " << edge;
    }
}

}  // namespace

// An instance's collision volume: a sphere of three circles at its centre, the box between
// size x (0.5 -+ k/2), a cylinder's bottom and top circles, nothing for other kinds; in the
// instance's turned frame.
TEST(ViewportGeomDraw, InstanceCollisionVolumeOfEachKind)
{
    CSys<double> frame = CSys<double>::World();
    frame.origin = V3(1, 2, 3);
    frame.I = V3(0, 1, 0);
    frame.J = V3(-1, 0, 0);
    const V3 size(2, 4, 6);
    // Takes a recorded world point back into the instance's frame, where the volume is aligned
    // with the axes, runs from 0 to size and has its centre at (1,2,3).
    const auto local = [&](const V3& w) {
        V3 l;
        frame.CalcPntWorldToCs(l, w);
        return l;
    };
    for (const int kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        ShpInst inst(frame, size, nullptr, nullptr, LIB_NONE, "", "");
        inst.collType.IntM() = kind;
        inst.collFactor = 0.5;
        RecViewport v;
        v.DRAW_INST_COL(inst, e_Brush(1));
        const auto lines = v.Of(RecCall::Line);
        // Indexed by kind. The sphere's 96 is three circles of 32 lines and the cylinder's 64 is
        // two. Kinds 0 and 4 draw no lines, so for them this count is the whole check and the loop
        // below doesn't run.
        const size_t want[] = {0, 96, 8, 64, 0};
        ASSERT_EQ(lines.size(), want[kind]);
        for (const RecCall& c : lines) {
            EXPECT_EQ(c.brush, 1);
            for (const V3& w : {c.a, c.b}) {
                const V3 l = local(w);
                if (kind == 1) {
                    // The radius is half the diagonal of size times collFactor: sqrt(4 + 16 + 36)
                    // / 2 * 0.5, about 1.87.
                    EXPECT_NEAR((l - V3(1, 2, 3)).Length(), std::sqrt(56.0) / 4, 1e-12);
                }
                if (kind == 2) {
                    // With factor 0.5 the bounds are size times 0.25 and 0.75: 0.5 and 1.5 in x, 1
                    // and 3 in y, 1.5 and 4.5 in z. Each coordinate must sit on one of its two
                    // bounds, so every line end is a corner of the box.
                    EXPECT_TRUE(std::fabs(l.x - 0.5) < 1e-12 || std::fabs(l.x - 1.5) < 1e-12) << l.x;
                    EXPECT_TRUE(std::fabs(l.y - 1.0) < 1e-12 || std::fabs(l.y - 3.0) < 1e-12) << l.y;
                    EXPECT_TRUE(std::fabs(l.z - 1.5) < 1e-12 || std::fabs(l.z - 4.5) < 1e-12) << l.z;
                }
                if (kind == 3) {
                    // The radius comes from the x and y sizes alone, sqrt(4 + 16) / 2 * 0.5, about
                    // 1.12. The factor doesn't shorten the height: the circles stay at z = 0 and z
                    // = 6.
                    EXPECT_NEAR(std::hypot(l.x - 1, l.y - 2), std::sqrt(20.0) / 4, 1e-12);
                    EXPECT_TRUE(std::fabs(l.z) < 1e-12 || std::fabs(l.z - 6) < 1e-12) << l.z;
                }
            }
        }
    }
}

// A bubble: three circles of 128 lines about its centre, on the world's planes.
TEST(ViewportGeomDraw, BubbleIsASphereOnTheWorldAxes)
{
    BBubble<double> b;
    // Kept off the origin, so circles drawn about the world origin would fail the distance check.
    b.center = V3(1, -2, 3);
    b.radius = 0.75;
    RecViewport v;
    v.DRAW_BUB(b, e_Brush(2));
    const auto lines = v.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 3u * 128u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].brush, 2);
        // Only the start of each line is measured.
        const V3 d = lines[k].a - b.center;
        EXPECT_NEAR(d.Length(), 0.75, 1e-12);
        // Circle c lies in the plane where coordinate 2, 1 or 0 is the centre's.
        EXPECT_NEAR(d[2 - int(k / 128)], 0.0, 1e-12) << k;
    }
}
