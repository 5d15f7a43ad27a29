#include "core/scene/PntPick.h"
#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace gobj_test;

namespace {

bool StrictlyInside(const V3& p, double x0, double y0, double x1, double y1, double eps = 1e-6)
{
    return p.x > x0 + eps && p.x < x1 - eps && p.y > y0 + eps && p.y < y1 - eps;
}

}  // namespace

TEST(GObjCurves, PlaneAxisIsTheLargestZComponentXBeforeYBeforeZ)
{
    struct Row {
        V3 k;
        e_PAxis axis;
    };
    const Row rows[] = {
        {V3(0, 0, 1), PAXIS_Z},  {V3(2, 1, 1), PAXIS_X},        {V3(-3, 1, 2), PAXIS_X},
        {V3(0, -3, 1), PAXIS_Y}, {V3(1, 1, 0), PAXIS_Y},        {V3(1, 0, 1), PAXIS_Z},
        {V3(1, 1, 1), PAXIS_Z},  {V3(0.2, 0.5, -0.5), PAXIS_Z}, {V3(0.6, 0.61, 0.6), PAXIS_Y},
    };
    for (const Row& r : rows) {
        CSys<double> cs = PlaneXY();
        cs.K = r.k;
        EXPECT_EQ(GObj::CSysPAxis(cs), r.axis) << r.k.x << " " << r.k.y << " " << r.k.z;
    }
}

// The object's square (0,0)-(2,2) against the square (1,1)-(3,3).
TEST(GObjCurves, AddAndSubOfOverlappingSquares)
{
    for (e_RTBOOL mode : {RTBOOL_ADD, RTBOOL_SUB}) {
        RecElements host;
        const int a = AddHostLoop(host, Square(0, 0, 2, 2));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        ASSERT_EQ(obj.m_curs.curs.Count(), 1);
        Curs cutter(&host), loops(&host);
        AddLoop(cutter, Square(1, 1, 3, 3));
        AddLoop(loops, Square(0, 0, 2, 2));
        obj.AddCurs(loops, cutter, mode, PlaneXY(), 0.0, 1e-6, nullptr);
        EXPECT_EQ(host.Removed(), std::vector<int>{a});
        ASSERT_FALSE(host.curves.empty());
        for (const std::string& k : host.kinds) EXPECT_EQ(k, "Nurbs Curve");
        for (const auto& c : host.curves)
            for (const WSeg& s : c) {
                if (mode == RTBOOL_ADD) {
                    // One outline: nothing inside either square.
                    EXPECT_FALSE(StrictlyInside(s.mid, 0, 0, 2, 2)) << s.mid.x << " " << s.mid.y;
                    EXPECT_FALSE(StrictlyInside(s.mid, 1, 1, 3, 3)) << s.mid.x << " " << s.mid.y;
                } else {
                    // The notch: nothing outside the old square, nothing inside the new one.
                    EXPECT_FALSE(StrictlyInside(s.mid, 1, 1, 3, 3)) << s.mid.x << " " << s.mid.y;
                    EXPECT_TRUE(s.mid.x < 2 + 1e-9 && s.mid.y < 2 + 1e-9) << s.mid.x << " " << s.mid.y;
                }
            }
        EXPECT_NEAR(host.Length(), mode == RTBOOL_ADD ? 12.0 : 8.0, 1e-9);
    }
}

TEST(GObjCurves, AddAroundAnExistingCurveRemovesIt)
{
    RecElements host;
    const int a = AddHostLoop(host, Square(1, 1, 2, 2));
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    Curs cutter(&host), loops(&host);
    AddLoop(cutter, Square(0, 0, 3, 3));
    AddLoop(loops, Square(1, 1, 2, 2));
    obj.AddCurs(loops, cutter, RTBOOL_ADD, PlaneXY(), 0.0, 1e-6, nullptr);
    EXPECT_EQ(host.Removed(), std::vector<int>{a});
    ASSERT_EQ(host.curves.size(), 1u);
    EXPECT_NEAR(host.Length(), 12.0, 1e-9);
}

TEST(GObjCurves, AnOpenCutterDeletesNoPieceOfTheObject)
{
    RecElements host;
    const int a = AddHostLoop(host, Square(0, 0, 2, 2));
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    Curs cutter(&host), loops(&host);
    AddOpen(cutter, {V3(1, -1, 0), V3(1, 3, 0)});
    AddLoop(loops, Square(0, 0, 2, 2));
    DynamicArray<int> removed;
    Curs out(&host);
    obj.RT_CURS_bool(out, &removed, loops, cutter, RTBOOL_ADD, 1e-6, PlaneXY(), nullptr);
    ASSERT_EQ(removed.m_count, 1);
    EXPECT_EQ(removed.m_array[0], 0);
    // Both halves of the square stay; of the cutter only its two ends outside the square.
    double own = 0, cut = 0;
    for (int i = 0; i < out.curs.Count(); ++i) {
        const Cur& c = *out.curs[i];
        for (int j = 0; j < c.segs.Count(); ++j) {
            V3 p0, p1, m;
            c.segs[j]->CalcPnt(p0, c.segs[j]->StartT());
            c.segs[j]->CalcPnt(p1, c.segs[j]->EndT());
            c.segs[j]->CalcPnt(m, 0.5 * (c.segs[j]->StartT() + c.segs[j]->EndT()));
            (std::fabs(m.x - 1) < 1e-9 && std::fabs(p0.x - p1.x) < 1e-9 ? cut : own) += (p1 - p0).Length();
        }
    }
    EXPECT_NEAR(own, 8.0, 1e-9);
    EXPECT_NEAR(cut, 2.0, 1e-9);
    (void)a;
}

TEST(GObjCurves, CutAndIntersectionModes)
{
    struct Row {
        e_RTBOOL mode;
        V3 from, to;
        int removed, cutPoints;
        double length;
    };
    const Row rows[] = {
        {RTBOOL_CUT, V3(5, -1, 0), V3(5, 3, 0), 0, 0, 0.0},   // crossing nothing
        {RTBOOL_CUT, V3(1, -1, 0), V3(1, 3, 0), 1, 2, 8.0},   // the square in two, the cutter not kept
        {RTBOOL_INT, V3(1, -1, 0), V3(1, 3, 0), 1, 2, 12.0},  // the square in two and the cutter in three
    };
    for (const Row& r : rows) {
        RecElements host;
        AddHostLoop(host, Square(0, 0, 2, 2));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        Curs cutter(&host), loops(&host);
        AddOpen(cutter, {r.from, r.to});
        VectorArray<V3, double> cutPoints;
        cutPoints.Add(V3(9, 9, 9), 4);  // emptied first
        obj.AddCurs(loops, cutter, r.mode, PlaneXY(), 0.0, 1e-6, &cutPoints);
        EXPECT_EQ(int(host.Removed().size()), r.removed) << r.mode;
        EXPECT_EQ(cutPoints.m_count, r.cutPoints) << r.mode;
        for (int k = 0; k < cutPoints.m_count; ++k) EXPECT_NEAR(cutPoints.m_array[k].x, 1.0, 1e-9);
        EXPECT_NEAR(host.Length(), r.length, 1e-9) << r.mode;
        if (r.length == 0.0) {
            EXPECT_TRUE(host.curves.empty());
        }
    }
}

TEST(GObjCurves, OffWritesTheCutterAsItIs)
{
    RecElements host, target;
    AddHostLoop(host, Square(0, 0, 2, 2));
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    Curs cutter(&target), loops(&host);
    AddLoop(cutter, Square(1, 1, 3, 3));
    obj.AddCurs(loops, cutter, RTBOOL_OFF, PlaneXY(), 0.0, 1e-6, nullptr);
    EXPECT_TRUE(host.curves.empty());
    EXPECT_TRUE(host.Removed().empty());
    ASSERT_EQ(target.curves.size(), 1u);
    EXPECT_EQ(target.kinds[0], "Nurbs Curve");
    EXPECT_NEAR(target.Length(), 8.0, 1e-12);
}

TEST(GObjCurves, BoolCursCombinesThePickedCurveWithTheOthers)
{
    // The picked square (1,1)-(3,3) added to (0,0)-(2,2) on a tilted plane: the axis from the
    // plane is Z, an explicit X works as well, an explicit Y sees both squares edge-on.
    const double c = 0.8, s = 0.6;
    CSys<double> cs;
    cs.I = V3(c, 0, -s);
    cs.J = V3(0, 1, 0);
    cs.K = V3(s, 0, c);
    cs.origin = V3(0, 0, 0);
    auto tilt = [&](std::vector<V3> pts) {
        for (V3& p : pts) p = V3(p.x * c, p.y, -p.x * s);
        return pts;
    };
    auto run = [&](e_PAxis axis, RecElements& host) {
        AddHostLoop(host, tilt(Square(0, 0, 2, 2)));
        const int b = AddHostLoop(host, tilt(Square(1, 1, 3, 3)));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        EXPECT_TRUE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), RTBOOL_ADD, 1e-6, cs, axis));
        EXPECT_EQ(obj.m_curs.curs.Count(), 1);
        EXPECT_EQ(host.Removed().front(), b);
    };
    RecElements fromCs, alongX, alongY;
    run(PAXIS_NONE, fromCs);
    run(PAXIS_X, alongX);
    run(PAXIS_Y, alongY);
    EXPECT_EQ(fromCs.Removed(), (std::vector<int>{1, 0}));
    EXPECT_NEAR(fromCs.Length(), 12.0, 1e-9);
    EXPECT_EQ(alongX.Removed(), fromCs.Removed());
    EXPECT_NEAR(alongX.Length(), 12.0, 1e-9);
    EXPECT_GT(std::fabs(alongY.Length() - 12.0), 1e-6);

    // A pick without a curve changes nothing.
    RecElements host;
    AddHostLoop(host, Square(0, 0, 2, 2));
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(-1, 0, -1, 0.5), RTBOOL_ADD, 1e-6, PlaneXY(), PAXIS_NONE));
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(5, 0, -1, 0.5), RTBOOL_ADD, 1e-6, PlaneXY(), PAXIS_NONE));
    EXPECT_FALSE(obj.TrimCurve(CurPick<double>(-1, 0, -1, 0.5), PlaneXY(), 1e-6));
    EXPECT_EQ(obj.m_curs.curs.Count(), 1);
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_TRUE(host.curves.empty());
}

namespace {

// The signed area in XY of a written curve, and whether it ends where it starts.
double Area(const std::vector<WSeg>& c)
{
    double a = 0;
    for (const WSeg& s : c) a += s.a.x * s.b.y - s.b.x * s.a.y;
    return a / 2;
}
bool Closed(const std::vector<WSeg>& c) { return !c.empty() && (c.back().b - c.front().a).Length() < 1e-12; }

}  // namespace

// Unit squares sharing half of two sides, the second picked: the regions' outline, one closed
// curve, both squares replaced.
TEST(GObjCurves, BoolCursOfSquaresSharingSidesGivesOneOutline)
{
    const struct {
        e_RTBOOL mode;
        double area;
    } rows[] = {{RTBOOL_ADD, 1.5}, {RTBOOL_SUB, 0.5}, {RTBOOL_INT, 0.5}};
    for (const auto& r : rows) {
        RecElements host;
        AddHostLoop(host, Square(0, 0, 1, 1));
        AddHostLoop(host, Square(0.5, 0, 1.5, 1));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        ASSERT_TRUE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), r.mode, 1e-6, PlaneXY(), PAXIS_NONE));
        EXPECT_EQ(host.Removed(), (std::vector<int>{1, 0})) << r.mode;
        ASSERT_EQ(host.curves.size(), 1u) << r.mode;
        EXPECT_TRUE(Closed(host.curves[0])) << r.mode;
        EXPECT_NEAR(std::fabs(Area(host.curves[0])), r.area, 1e-9) << r.mode;
        EXPECT_NEAR(host.Length(), 2 * r.area + 2, 1e-9) << r.mode;
        // sub keeps nothing of the first square's border inside the second.
        if (r.mode == RTBOOL_SUB) {
            for (const WSeg& s : host.curves[0]) EXPECT_LE(s.mid.x, 0.5 + 1e-12);
        }
    }
}

// A square wholly inside the picked one, a square apart from it and an open line across it.
TEST(GObjCurves, BoolCursKeepsOrDropsWholeCurvesByRegion)
{
    const struct {
        e_RTBOOL mode;
        std::vector<int> removed;  // after the picked square and the open line
    } rows[] = {{RTBOOL_ADD, {0}}, {RTBOOL_SUB, {0}}, {RTBOOL_INT, {1}}};
    for (const auto& r : rows) {
        RecElements host;
        AddHostLoop(host, Square(1, 1, 2, 2));    // 0: inside the picked square
        AddHostLoop(host, Square(10, 0, 11, 1));  // 1: apart
        host.AddPnt(V3(-1, 1.5, 0));              // 2: an open line through the picked square
        host.AddPnt(V3(4, 1.5, 0));
        host.AddElem({8, 9}, FakeElements::NurbsCurve);
        const int b = AddHostLoop(host, Square(0, 0, 3, 3));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        ASSERT_TRUE(obj.BoolCurs(CurPick<double>(3, 0, -1, 0.5), r.mode, 1e-6, PlaneXY(), PAXIS_NONE));
        std::vector<int> removed = host.Removed();
        ASSERT_FALSE(removed.empty()) << r.mode;
        EXPECT_EQ(removed.front(), b) << r.mode;
        // The open line is cut and kept whole, in pieces; the squares by their regions.
        std::sort(removed.begin() + 1, removed.end());
        std::vector<int> expect = r.removed;
        expect.push_back(2);
        std::sort(expect.begin(), expect.end());
        EXPECT_EQ(std::vector<int>(removed.begin() + 1, removed.end()), expect) << r.mode;
        double open = 0;
        for (const auto& c : host.curves)
            if (!Closed(c))
                for (const WSeg& s : c) open += (s.b - s.a).Length();
        EXPECT_NEAR(open, 5.0, 1e-9) << r.mode;
    }
}

// The picked curve off the plane: false, nothing changed.
TEST(GObjCurves, BoolCursOffThePlaneChangesNothing)
{
    RecElements host;
    AddHostLoop(host, Square(0, 0, 1, 1));
    std::vector<V3> raised = Square(0.5, 0, 1.5, 1);
    for (V3& p : raised) p.z = 0.5;
    AddHostLoop(host, raised);
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    EXPECT_FALSE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), RTBOOL_ADD, 1e-6, PlaneXY(), PAXIS_NONE));
    EXPECT_EQ(obj.m_curs.curs.Count(), 2);
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_TRUE(host.curves.empty());
}

TEST(GObjCurves, TrimCurveCutsThePickedPieceAway)
{
    RecElements host;
    const int a = AddHostLoop(host, Square(0, 0, 2, 2));
    host.AddPnt(V3(1, -1, 0));
    host.AddPnt(V3(1, 3, 0));
    host.AddElem({4, 5}, FakeElements::NurbsCurve);
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);
    // The pick at (0.5, 0) on the square's first side.
    EXPECT_TRUE(obj.TrimCurve(CurPick<double>(0, 0, -1, 0.25), PlaneXY(), 1e-6));
    EXPECT_EQ(host.Removed(), std::vector<int>{a});
    EXPECT_NEAR(host.Length(), 4.0, 1e-9);
    for (const auto& c : host.curves)
        for (const WSeg& s : c) EXPECT_GE(s.mid.x, 1.0 - 1e-9);
}

TEST(GObjCurves, AddPoint)
{
    RecElements host;
    const int a = AddHostLoop(host, Square(0, 0, 2, 2));
    GObj obj(host);
    obj.Alloc(OBJ_ALLOC_CURS);

    // Picks on nothing write nothing.
    Container<GeomPick<double>> none;
    none.Move(new CurPick<double>(-1, 0, -1, 0.5), 2);
    none.Move(new PntPick<double>(0), 2);
    obj.AddPoint(V3(1, 0, 0), none, 1e-6);
    EXPECT_TRUE(host.points.empty());
    EXPECT_TRUE(host.curves.empty());
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_EQ(host.polWrites, 0);

    // No pick: one free point.
    Container<GeomPick<double>> empty;
    obj.AddPoint(V3(5, 6, 7), empty, 1e-6);
    ASSERT_EQ(host.points.size(), 1u);
    EXPECT_EQ(host.points[0].x, 5.0);
    EXPECT_EQ(host.points[0].z, 7.0);

    // A pick on the first side: the square is rewritten through the new point.
    Container<GeomPick<double>> onCurve;
    onCurve.Move(new CurPick<double>(0, 0, -1, 0.5), 2);
    obj.AddPoint(V3(1, 0, 0), onCurve, 1e-6);
    EXPECT_EQ(host.points.size(), 1u);
    EXPECT_EQ(host.Removed(), std::vector<int>{a});
    ASSERT_FALSE(host.curves.empty());
    EXPECT_NEAR(host.Length(), 8.0, 1e-9);
    bool through = false;
    for (const auto& c : host.curves)
        for (const WSeg& s : c) through = through || (s.a - V3(1, 0, 0)).Length() < 1e-9;
    EXPECT_TRUE(through);

    // A pick in the middle of an open line: two curves meeting at the point, each one span.
    RecElements line;
    line.AddPnt(V3(0, 0, 0));
    line.AddPnt(V3(2, 0, 0));
    const int e = line.AddElem({0, 1}, FakeElements::NurbsCurve);
    GObj lineObj(line);
    lineObj.Alloc(OBJ_ALLOC_CURS);
    Container<GeomPick<double>> middle;
    middle.Move(new CurPick<double>(0, 0, -1, 0.5), 2);
    lineObj.AddPoint(V3(1, 0, 0), middle, 1e-6);
    EXPECT_EQ(line.Removed(), std::vector<int>{e});
    ASSERT_EQ(line.curves.size(), 2u);
    std::vector<double> ends;
    for (const auto& c : line.curves) {
        ASSERT_EQ(c.size(), 1u);
        ends.push_back(std::min(c[0].a.x, c[0].b.x));
        ends.push_back(std::max(c[0].a.x, c[0].b.x));
        EXPECT_EQ(c[0].a.y + c[0].b.y + c[0].a.z + c[0].b.z, 0.0);
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<double>{0, 1, 1, 2}));
}

namespace {

// A host whose removals delete the points only removed elements use: a written curve may hold
// none of them (the host refuses it).
class DeletingHost : public RecElements {
public:
    int onDeleted = 0;  // written curves holding a deleted point
    void WriteCurs(Container<Cur>& cs, Points<double>& pnts, const char* kind, DynamicArray<int>* list) override
    {
        for (int i = 0; i < cs.Count(); ++i) {
            bool bad = false;
            for (int j = 0; cs[i] != nullptr && j < cs[i]->segs.Count(); ++j)
                for (int k = 0; k < cs[i]->segs[j]->Count(); ++k) {
                    const int at = (*cs[i]->segs[j])[k];
                    bad = bad || (at < pnts.elemI.m_count && Deleted(pnts.elemI.m_array[at]));
                }
            onDeleted += bad;
        }
        RecElements::WriteCurs(cs, pnts, kind, list);
    }
    bool Deleted(int p) const
    {
        const int n = pntElems.Count(p);
        const int* row = pntElems.Row(p);
        if (n == 0 || row == nullptr) return false;
        for (int u = 0; u < n; ++u) {
            bool gone = false;
            for (int k = 0; k < removed.m_count; ++k) gone = gone || removed.m_array[k] == row[u];
            if (!gone) return false;
        }
        return true;
    }
};

}  // namespace

// The object's square (0,0)-(2,2) against the square (1,1)-(3,3): every mode writes the pieces on
// points the host keeps. "int" keeps both squares whole in pieces, "cut" the object's only.
TEST(GObjCurves, PiecesOfReplacedCurvesAreWrittenOnPointsTheHostKeeps)
{
    struct Row {
        e_RTBOOL mode;
        int pieces;
        double length;
    };
    const Row rows[] = {{RTBOOL_ADD, -1, 12.0}, {RTBOOL_SUB, -1, 8.0}, {RTBOOL_INT, 4, 16.0}, {RTBOOL_CUT, 2, 8.0}};
    for (const Row& r : rows) {
        DeletingHost host;
        const int a = AddHostLoop(host, Square(0, 0, 2, 2));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        Curs cutter(&host), loops(&host);
        AddLoop(cutter, Square(1, 1, 3, 3));
        AddLoop(loops, Square(0, 0, 2, 2));
        VectorArray<V3, double> cutPoints;
        obj.AddCurs(loops, cutter, r.mode, PlaneXY(), 0.0, 1e-6, &cutPoints);
        EXPECT_EQ(host.Removed(), std::vector<int>{a}) << r.mode;
        EXPECT_EQ(host.onDeleted, 0) << r.mode;
        if (r.pieces >= 0) {
            EXPECT_EQ(int(host.curves.size()), r.pieces) << r.mode;
        }
        EXPECT_NEAR(host.Length(), r.length, 1e-9) << r.mode;
    }
    // The picked curve's replacement, a trim and an inserted point: the same rule.
    {
        DeletingHost host;
        AddHostLoop(host, Square(0, 0, 2, 2));
        AddHostLoop(host, Square(1, 1, 3, 3));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        EXPECT_TRUE(obj.BoolCurs(CurPick<double>(1, 0, -1, 0.5), RTBOOL_ADD, 1e-6, PlaneXY(), PAXIS_NONE));
        EXPECT_EQ(host.onDeleted, 0);
        EXPECT_NEAR(host.Length(), 12.0, 1e-9);
    }
    {
        DeletingHost host;
        AddHostLoop(host, Square(0, 0, 2, 2));
        host.AddPnt(V3(1, -1, 0));
        host.AddPnt(V3(1, 3, 0));
        host.AddElem({4, 5}, FakeElements::NurbsCurve);
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        EXPECT_TRUE(obj.TrimCurve(CurPick<double>(0, 0, -1, 0.25), PlaneXY(), 1e-6));
        EXPECT_EQ(host.onDeleted, 0);
        EXPECT_NEAR(host.Length(), 4.0, 1e-9);
    }
    {
        DeletingHost host;
        AddHostLoop(host, Square(0, 0, 2, 2));
        GObj obj(host);
        obj.Alloc(OBJ_ALLOC_CURS);
        Container<GeomPick<double>> onCurve;
        onCurve.Move(new CurPick<double>(0, 0, -1, 0.5), 2);
        obj.AddPoint(V3(1, 0, 0), onCurve, 1e-6);
        EXPECT_EQ(host.onDeleted, 0);
        EXPECT_NEAR(host.Length(), 8.0, 1e-9);
    }
}
