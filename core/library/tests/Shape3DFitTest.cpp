// Fitting 3D shapes: intervals, the point mapping, modes, nested shapes and their cache, windows
// with cut frame ends, fences, elements at one or two points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/library/tests/LibraryFiles.h"
#include "testing/library/LibraryFixtures.h"

namespace {

using V3 = Vec3<double>;
using Ranges = std::vector<Range<double>>;

// A quad over four new points of the shape's mesh.
void AddQuad(Shape3D& s, const V3& a, const V3& b, const V3& c, const V3& d)
{
    DynamicArray<int> chain;
    for (const V3& p : {a, b, c, d}) chain.Add(s.m_mesh.pnts.AddPoint(p, 4), 4);
    ASSERT_TRUE(s.m_mesh.AddPol(chain, 4));
}

// A quad across x in [x0, x1] at y 0..1, z 0.
void AddStrip(Shape3D& s, double x0, double x1) { AddQuad(s, V3(x0, 0, 0), V3(x1, 0, 0), V3(x1, 1, 0), V3(x0, 1, 0)); }

void Finish(Shape3D& s, const V3& size)
{
    s.m_size = size;
    s.m_mesh.CalcBoxPrecise(s.m_box);
    s.m_loaded = true;
}

void AddInst(Shape3D& s, e_LibType type, const char* name, const V3& origin, const V3& size,
             const std::vector<V3>& pivots = {})
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = origin;
    VectorArray<V3, double> piv;
    for (const V3& p : pivots) piv.Add(p, 4);
    s.m_mesh.insts.Move(new ShpInst(cs, size, &piv, nullptr, type, "", name), 4);
}

void ExpectRanges(const DynamicArray<Range<double>>& got, const Ranges& want, const char* what)
{
    ASSERT_EQ(got.m_count, int(want.size())) << what;
    for (int k = 0; k < got.m_count; ++k) {
        EXPECT_DOUBLE_EQ(got.m_array[k].start, want[k].start) << what << " interval " << k;
        EXPECT_DOUBLE_EQ(got.m_array[k].end, want[k].end) << what << " interval " << k;
    }
}

// The X extent of an output polygon.
Range<double> XOf(const Polys& m, int p)
{
    Range<double> r{1e300, -1e300};
    for (int k = 0; k < m.pols[p]->chain.m_count; ++k) {
        const double x = m.pnts.pos.m_array[m.pols[p]->chain.m_array[k]].x;
        r.start = std::fmin(r.start, x);
        r.end = std::fmax(r.end, x);
    }
    return r;
}

void ExpectNear(const V3& got, const V3& want, const char* what)
{
    EXPECT_NEAR((got - want).Length(), 0, 1e-15) << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

CSys<double> At(const V3& origin)
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = origin;
    return cs;
}

class Shape3DFitTest : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override { TheTestSysIO().Reset(); }

    // Saves a shape of one strip x in [0, 1] (and the given nested instances) as a library file.
    void PutStripShape(e_LibType type, const char* name, const std::vector<std::pair<e_LibType, std::string>>& nested)
    {
        Shape3D s(elements, type);
        AddStrip(s, 0, 1);
        for (const auto& n : nested) AddInst(s, n.first, n.second.c_str(), V3(0, 0, 0), V3(1, 1, 1));
        Finish(s, V3(1, 1, 1));
        ASSERT_TRUE(s.SaveFile(root.PathOf(type, "", name).c_str()));
    }

    LibRoot root;
    TestLibElements elements;
};

// Per axis the partition and the destination intervals, with the values every caller relies on:
// fixed posts keep their real length while the target holds them, and share it when it does not.
TEST_F(Shape3DFitTest, DestinationIntervals)
{
    struct Case {
        const char* what;
        e_LibType type;
        int axis;
        Ranges fixed;
        double shapeSize, target;
        Ranges partition;
        Ranges dest;
    };
    const Case cases[] = {
        {"posts of a 1 m shape fitted to 2 m",
         LIB_3D,
         0,
         {{0, 0.1}, {0.9, 1}},
         1,
         2,
         {{0, 0.1}, {0.1, 0.9}, {0.9, 1}},
         {{0, 0.05}, {0.05, 0.95}, {0.95, 1}}},
        {"posts fitted to 0.15 m",
         LIB_3D,
         0,
         {{0, 0.1}, {0.9, 1}},
         1,
         0.15,
         {{0, 0.1}, {0.1, 0.9}, {0.9, 1}},
         {{0, 0.5}, {0.5, 0.5}, {0.5, 1}}},
        {"no fixed intervals", LIB_3D, 0, {}, 1, 3.7, {{0, 1}}, {{0, 1}}},
        {"posts stored out of order and overlapping",
         LIB_3D,
         0,
         {{0.9, 1}, {0.05, 0.1}, {0, 0.08}},
         1,
         2,
         {{0, 0.1}, {0.1, 0.9}, {0.9, 1}},
         {{0, 0.05}, {0.05, 0.95}, {0.95, 1}}},
        // The window's depth runs from -1 to 0, its trim of 0.1 m at the front keeps 0.1 m.
        {"window depth with a trim",
         LIB_WINDOW,
         2,
         {{-0.1, 0}},
         1,
         0.5,
         {{-1, -0.1}, {-0.1, 0}, {0, 1}},
         {{-1, -0.2}, {-0.2, 0}, {0, 0.8 / 0.9}}},
        {"column depth with the same trim",
         LIB_COLUMN,
         2,
         {{-0.1, 0}},
         1,
         0.5,
         {{-1, -0.1}, {-0.1, 0}, {0, 1}},
         {{-1.1, -0.2}, {-0.2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        Shape3D s(elements, c.type);
        AddQuad(s, V3(0, 0, -1), V3(1, 0, -1), V3(1, 1, 0), V3(0, 1, 0));
        for (const Range<double>& r : c.fixed) s.m_intervals[c.axis].Add(r, 4);
        V3 size(1, 1, 1);
        size[c.axis] = c.shapeSize;
        Finish(s, size);
        V3 target(1, 1, 1);
        target[c.axis] = c.target;
        Shape3D::AxisRanges dest;
        s.CalculateDestIntervals(dest, target, nullptr);
        ExpectRanges(s.m_partition[c.axis], c.partition, c.what);
        ExpectRanges(dest[c.axis], c.dest, c.what);
        EXPECT_EQ(s.m_intervals[c.axis].m_count, int(c.fixed.size())) << "the stored list stays as read";
        if (!c.fixed.empty()) {
            EXPECT_EQ(s.m_intervals[c.axis].m_array[0], c.fixed[0]) << c.what;
        }
    }
}

// The plain fitting without fixed intervals is the frame's stretch, point for point.
TEST_F(Shape3DFitTest, NoFixedIntervalsStretchesLinearly)
{
    Shape3D s(elements, LIB_FURNITURE);
    AddQuad(s, V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 1), V3(0.25, 0.5, 1));
    Finish(s, V3(1, 1, 1));
    Polys out(elements);
    const Interval1D r = s._TransfShape(out, At(V3(1, 2, 3)), V3(2, 4, 8), 0);
    EXPECT_EQ(r, (Interval1D{0, 1}));
    ASSERT_EQ(out.pnts.Count(), 4);
    const V3 want[] = {V3(1, 2, 3), V3(3, 2, 3), V3(3, 6, 11), V3(1.5, 4, 11)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out.pnts.pos.m_array[k], want[k]) << k;
}

// What each mode adds of a shape holding one strip and a nested shape of one strip.
TEST_F(Shape3DFitTest, ModesAddGeometryRecordsOrNothing)
{
    PutStripShape(LIB_3D, "inner.s3d", {});
    struct Case {
        int mode;
        int polygons;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {0, 2, {}}, {1, 0, {"outer.s3d"}}, {2, 1, {"inner.s3d"}}, {3, 2, {"outer.s3d", "inner.s3d"}}, {4, 0, {}},
        {-1, 0, {}}};
    for (const Case& c : cases) {
        Shape3D s(elements, LIB_3D);
        s.m_root.SetString(root.Root().c_str());
        s.m_id.name.SetString("outer.s3d");
        AddStrip(s, 0, 1);
        AddInst(s, LIB_3D, "inner.s3d", V3(0, 0, 0), V3(1, 1, 1));
        Finish(s, V3(1, 1, 1));
        Polys out(elements);
        const Interval1D r = s._TransfShape(out, At(V3(0, 0, 0)), V3(2, 1, 1), c.mode);
        EXPECT_EQ(r, (Interval1D{0, c.polygons})) << "mode " << c.mode;
        EXPECT_EQ(out.pols.Count(), c.polygons) << "mode " << c.mode;
        ASSERT_EQ(out.insts.Count(), int(c.records.size())) << "mode " << c.mode;
        for (int i = 0; i < out.insts.Count(); ++i) {
            EXPECT_EQ(out.insts[i]->name.Text(), c.records[i]) << "mode " << c.mode;
            EXPECT_EQ(out.insts[i]->size, V3(2, 1, 1)) << "the nested record is stretched too, mode " << c.mode;
        }
    }
}

// A nested file that does not exist is cached unloaded and looked for once; one that exists is
// loaded once and served from the cache afterwards.
TEST_F(Shape3DFitTest, NestedShapesAreCachedOncePerTopLevelShape)
{
    PutStripShape(LIB_3D, "inner.s3d", {});
    Shape3D s(elements, LIB_3D);
    s.m_root.SetString(root.Root().c_str());
    AddStrip(s, 0, 1);
    AddInst(s, LIB_3D, "missing.s3d", V3(0, 0, 0), V3(1, 1, 1));
    AddInst(s, LIB_3D, "inner.s3d", V3(0, 0, 0), V3(1, 1, 1));
    AddInst(s, LIB_3D, "missing.s3d", V3(0, 0, 0), V3(1, 1, 1));
    Finish(s, V3(1, 1, 1));
    Polys out(elements);
    EXPECT_EQ(s._TransfShape(out, At(V3(0, 0, 0)), V3(1, 1, 1), 0), (Interval1D{0, 2}));
    ASSERT_EQ(s.m_buffer.Count(), 2);
    EXPECT_FALSE(s.m_buffer[0]->m_loaded);
    EXPECT_STREQ(s.m_buffer[0]->m_id.name.Text(), "missing.s3d");
    EXPECT_TRUE(s.m_buffer[1]->m_loaded);
    EXPECT_EQ(s.m_buffer[1]->m_bufferOwner, &s.m_buffer);

    ASSERT_EQ(std::remove(root.PathOf(LIB_3D, "", "inner.s3d").c_str()), 0);
    ASSERT_TRUE(root.Put(LIB_3D, "", "missing.s3d", "not a shape"));
    Polys again(elements);
    EXPECT_EQ(s._TransfShape(again, At(V3(0, 0, 0)), V3(1, 1, 1), 0), (Interval1D{0, 2}));
    EXPECT_EQ(s.m_buffer.Count(), 2);
}

// A shape naming itself, and two naming each other, finish: every shape adds its geometry once per
// instance on the path, never again below itself.
TEST_F(Shape3DFitTest, SelfNestingShapesFinish)
{
    ASSERT_TRUE(root.Put(LIB_3D, "", "self.s3d", libfiles::kSelf));
    PutStripShape(LIB_3D, "a.s3d", {{LIB_3D, "b.s3d"}});
    PutStripShape(LIB_3D, "b.s3d", {{LIB_3D, "a.s3d"}});
    struct Case {
        const char* name;
        int mode, polygons, records, cached;
    };
    const Case cases[] = {
        {"self.s3d", 0, 1, 0, 1}, {"self.s3d", 3, 1, 1, 1}, {"a.s3d", 0, 2, 0, 2}, {"a.s3d", 3, 2, 2, 2}};
    for (const Case& c : cases) {
        Shape3D s(elements, LIB_3D);
        ASSERT_TRUE(s.LoadFile(root.Root().c_str(), "", c.name));
        Polys out(elements);
        s._TransfShape(out, At(V3(0, 0, 0)), V3(1, 1, 1), c.mode);
        EXPECT_EQ(out.pols.Count(), c.polygons) << c.name << " mode " << c.mode;
        EXPECT_EQ(out.insts.Count(), c.records) << c.name << " mode " << c.mode;
        s._TransfShape(out, At(V3(0, 0, 0)), V3(1, 1, 1), c.mode);
        EXPECT_EQ(s.m_buffer.Count(), c.cached) << "each file loaded once, " << c.name;
    }
}

// A chain of distinct nested shapes is fitted 32 levels deep and no deeper.
TEST_F(Shape3DFitTest, NestingStopsAt32Levels)
{
    Shape3D top(elements, LIB_3D);
    AddStrip(top, 0, 1);
    AddInst(top, LIB_3D, "c1", V3(0, 0, 0), V3(1, 1, 1));
    Finish(top, V3(1, 1, 1));
    for (int k = 1; k <= 40; ++k) {
        Shape3D* c = new Shape3D(elements, LIB_3D);
        c->m_id.folder.SetString("");
        c->m_id.name.SetString(("c" + std::to_string(k)).c_str());
        c->m_bufferOwner = &top.m_buffer;
        AddStrip(*c, 0, 1);
        AddInst(*c, LIB_3D, ("c" + std::to_string(k + 1)).c_str(), V3(0, 0, 0), V3(1, 1, 1));
        Finish(*c, V3(1, 1, 1));
        top.m_buffer.Move(c, 40);
    }
    Polys out(elements);
    EXPECT_EQ(top._TransfShape(out, At(V3(0, 0, 0)), V3(1, 1, 1), 0), (Interval1D{0, 1 + Shape3D::kMaxNesting}));
}

// A nested instance is stretched with its parent; an element instance is only turned into it and
// keeps its size.
TEST_F(Shape3DFitTest, NestedInstancesMoveWithTheirParent)
{
    Shape3D s(elements, LIB_3D);
    AddStrip(s, 0, 1);
    s.m_intervals[0].Add(Range<double>{0, 0.5}, 1);
    AddInst(s, LIB_3D, "stretched", V3(0.5, 0, 0), V3(0.5, 1, 1));
    AddInst(s, LIB_ELEMENT, "turned", V3(0.75, 0, 0), V3(0.5, 1, 1), {V3(0.75, 0.5, 0)});
    Finish(s, V3(1, 1, 1));
    Shape3D::AxisRanges dest;
    s.CalculateDestIntervals(dest, V3(3, 1, 1), nullptr);
    CSys<double> frame = At(V3(0, 0, 0));
    frame.Scale2(V3(3, 1, 1));

    ShpInst a(*s.m_mesh.insts[0]);
    Shape3D::TransfShpInstPivotsCSys(s.m_partition, dest, a, frame);
    // x: the fixed half keeps 0.5 m, the free half takes the other 2.5 m.
    ExpectNear(a.cs.origin, V3(0.5, 0, 0), "origin");
    ExpectNear(a.cs.I, V3(1, 0, 0), "X");
    ExpectNear(a.size, V3(2.5, 1, 1), "size");

    ShpInst e(*s.m_mesh.insts[1]);
    Shape3D::TransfShpInstPivotsCSys(s.m_partition, dest, e, frame);
    ExpectNear(e.cs.origin, V3(1.75, 0, 0), "element origin");
    EXPECT_EQ(e.cs.I, V3(1, 0, 0));
    EXPECT_EQ(e.size, V3(0.5, 1, 1));
    ASSERT_EQ(e.pivots.m_count, 1);
    ExpectNear(e.pivots.m_array[0], V3(1.75, 0.5, 0), "element pivot");
}

TEST_F(Shape3DFitTest, OutlineStretchedToAnInstance)
{
    Shape3D s(elements, LIB_WINDOW);
    AddStrip(s, 0, 1);
    s.m_intervals[0].Add(Range<double>{0, 0.1}, 2);
    s.m_intervals[0].Add(Range<double>{0.9, 1}, 2);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}) s.m_outline.Add(p, 3);
    Finish(s, V3(1, 1, 1));
    VectorArray<V3, double> line;
    line.Add(V3(0.95, 0.5, 0), 4);
    s.CalculatePolyLineInt(line, V3(2, 1, 1));
    ASSERT_EQ(line.m_count, 4);
    const V3 want[] = {V3(0.975, 0.5, 0), V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)};
    for (int k = 0; k < 4; ++k) ExpectNear(line.m_array[k], want[k], "polyline");
}

// ---- windows ----------------------------------------------------------------------------------

// A window frame's right end: points on the side (x = 1) in front and at depth, one beyond it
// (x = 1.2), and inner points.
void BuildWindow(Shape3D& s)
{
    AddQuad(s, V3(1, 0, 0), V3(1, 1, 0), V3(1, 1, -1), V3(1, 0, -1));
    AddQuad(s, V3(0.5, 0, 0), V3(1.2, 0, 0), V3(1.2, 1, -1), V3(0.5, 1, -0.5));
    Finish(s, V3(1, 1, 1));
}

TEST_F(Shape3DFitTest, WindowCornerCuts)
{
    const CSys<double> place = At(V3(0, 0, 0));
    const V3 size(2, 1.5, 0.25);
    Shape3D s(elements, LIB_WINDOW);
    BuildWindow(s);
    Polys plain(elements);
    s._TransfShape(plain, place, size, 0);

    const Vec4<double> zero(0, 0, 0, 0);
    Polys same(elements);
    EXPECT_EQ(s._TransfWinDoor(same, place, &zero, size, 0, double(1e-5f)), (Interval1D{0, 2}));
    ASSERT_EQ(same.pnts.Count(), plain.pnts.Count());
    for (int k = 0; k < plain.pnts.Count(); ++k) EXPECT_EQ(same.pnts.pos.m_array[k], plain.pnts.pos.m_array[k]) << k;

    // Side 1 is the right one, its base point O + X: a half turn cuts square to the side, a
    // quarter turn at 45 degrees through the depth.
    const V3 b(2, 0, 0);
    struct Case {
        double alpha;
        V3 normal;
    };
    const Case cases[] = {{VEC_PI, V3(1, 0, 0)}, {VEC_PI / 2, V3(std::sqrt(0.5), 0, std::sqrt(0.5))}};
    for (const Case& c : cases) {
        const Vec4<double> angles(0, c.alpha, 0, 0);
        Polys cut(elements);
        s._TransfWinDoor(cut, place, &angles, size, 0, double(1e-5f));
        ASSERT_EQ(cut.pnts.Count(), plain.pnts.Count());
        int moved = 0;
        for (int k = 0; k < plain.pnts.Count(); ++k) {
            const V3& p = plain.pnts.pos.m_array[k];
            const V3& q = cut.pnts.pos.m_array[k];
            if (p.x < 2 - 1e-5) {
                EXPECT_EQ(q, p) << "inner point " << k << " alpha " << c.alpha;
                continue;
            }
            ++moved;
            EXPECT_NEAR((q - b).Dot(c.normal), 0, 1e-12) << "point " << k << " alpha " << c.alpha;
            EXPECT_EQ(q.y, p.y);
            EXPECT_EQ(q.z, p.z);
        }
        EXPECT_EQ(moved, 6);
        EXPECT_NEAR(cut.pols[1]->box.max.x, c.alpha == VEC_PI ? 2 : 2.25, 1e-12) << "boxes follow the moved points";
    }
}

// ---- fences -----------------------------------------------------------------------------------

// A 1 m fence shape of pattern range (0.1, 0.9): a rail over the whole length, a start post, a
// pattern piece and an end post.
void BuildFence(Shape3D& s)
{
    AddStrip(s, 0, 1);
    AddStrip(s, 0, 0.1);
    AddStrip(s, 0.2, 0.8);
    AddStrip(s, 0.9, 1);
    s.m_patternStart = 0.1;
    s.m_patternEnd = 0.9;
    Finish(s, V3(1, 1, 1));
}

TEST_F(Shape3DFitTest, FenceParts)
{
    struct Case {
        const char* what;
        double a, b, length;
        int n;
        double k, start, repeat;
    };
    const Case cases[] = {
        {"3.05 m", 0.1, 0.9, 3.05, 4, 0.8970588235294117, 0.08970588235294118, 0.7176470588235294},
        {"shorter than start and end", 0.1, 0.9, 0.15, 0, 0.75, 0.075, 0},
        {"no pattern length", 0.5, 0.5, 1e6, 0, 1e6, 5e5, 0},
        {"a million repeats asked", 0.1, 0.9, 0.2 + 0.8e6, Shape3D::kMaxFenceRepeats, (0.2 + 0.8e6) / 80000.2,
         0.1 * (0.2 + 0.8e6) / 80000.2, 0.8 * (0.2 + 0.8e6) / 80000.2},
        {"only a pattern, shorter than half of it", 0, 1, 0.3, 1, 0.3, 0, 0.3},
    };
    for (const Case& c : cases) {
        Shape3D s(elements, LIB_FENCE);
        s.m_patternStart = c.a;
        s.m_patternEnd = c.b;
        Shape3D::st_FenceParts parts;
        s.CalculateFenceParts(parts, c.length);
        EXPECT_EQ(parts.n, c.n) << c.what;
        EXPECT_DOUBLE_EQ(parts.k, c.k) << c.what;
        EXPECT_DOUBLE_EQ(parts.start, c.start) << c.what;
        EXPECT_DOUBLE_EQ(parts.repeat, c.repeat) << c.what;
        EXPECT_DOUBLE_EQ(parts.n * parts.repeat + parts.start + parts.end, c.length) << c.what;
    }
}

TEST_F(Shape3DFitTest, FenceLaysStartRepeatsAndEnd)
{
    Shape3D s(elements, LIB_FENCE);
    BuildFence(s);
    Polys out(elements);
    EXPECT_EQ(s._TransfFence(out, At(V3(0, 0, 0)), V3(3.05, 1, 1), 0), (Interval1D{0, 7}));
    ASSERT_EQ(out.pols.Count(), 7);
    const double start = 0.08970588235294118, repeat = 0.7176470588235294;
    // The rail spans, then the start post, the end post and the four repeats.
    const Range<double> want[] = {{0, 3.05},
                                  {0, start},
                                  {2.960294117647059, 3.05},
                                  {start + 0.125 * repeat, start + 0.875 * repeat},
                                  {start + 1.125 * repeat, start + 1.875 * repeat},
                                  {start + 2.125 * repeat, start + 2.875 * repeat},
                                  {start + 3.125 * repeat, start + 3.875 * repeat}};
    for (int p = 0; p < 7; ++p) {
        EXPECT_NEAR(XOf(out, p).start, want[p].start, 1e-12) << p;
        EXPECT_NEAR(XOf(out, p).end, want[p].end, 1e-12) << p;
    }
}

// The UVs travel with the polygons, whole or by pattern group.
TEST_F(Shape3DFitTest, UvMapsAreFittedWithThePolygons)
{
    Shape3D s(elements, LIB_FENCE);
    BuildFence(s);
    ASSERT_EQ(s.m_mesh.uvMaps.AddEmptyMap("1", s.m_mesh.pols.Count()), 0);
    PolysUVMap& map = *s.m_mesh.uvMaps[0];
    for (int p = 0; p < s.m_mesh.pols.Count(); ++p)
        for (int k = 0; k < 4; ++k) map.polUV.Insert(p, k, map.AddUV(Vec2<double>(p, k)));
    for (int mode : {0, 1}) {
        Polys out(elements);
        if (mode == 0) s._TransfShape(out, At(V3(0, 0, 0)), V3(3.05, 1, 1), 0);
        else s._TransfFence(out, At(V3(0, 0, 0)), V3(3.05, 1, 1), 0);
        // Fitted whole the polygons keep their order; as a fence the rail, the posts, the repeats.
        const std::vector<int> from = mode == 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 3, 2, 2, 2, 2};
        ASSERT_EQ(out.uvMaps.Count(), 1) << mode;
        const PolysUVMap& got = *out.uvMaps.MapAt(0);
        EXPECT_STREQ(got.name.Text(), "1");
        ASSERT_EQ(got.polUV.Count(), int(from.size())) << mode;
        for (int p = 0; p < int(from.size()); ++p) {
            const UVChainC c = got.Chain(p);
            ASSERT_EQ(c.m_count, 4);
            // A frame the host reverses flips the polygons, so the corners are compared as a set.
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(got.uv.m_array[c.m_array[k]].x, from[p]) << "mode " << mode << " polygon " << p;
                sum += got.uv.m_array[c.m_array[k]].y;
            }
            EXPECT_EQ(sum, 6) << "mode " << mode << " polygon " << p;
        }
    }
}

// A short pattern on a long fence: capped repeats, every point finite.
TEST_F(Shape3DFitTest, FenceRepeatsAreCapped)
{
    Shape3D s(elements, LIB_FENCE);
    AddStrip(s, 0.2, 0.8);
    s.m_patternStart = 0.1;
    s.m_patternEnd = 0.9;
    Finish(s, V3(1, 1, 1));
    Polys out(elements);
    EXPECT_EQ(s._TransfFence(out, At(V3(0, 0, 0)), V3(0.2 + 0.8e6, 1, 1), 0),
              (Interval1D{0, Shape3D::kMaxFenceRepeats}));
    for (int k = 0; k < out.pnts.Count(); ++k) ASSERT_TRUE(std::isfinite(out.pnts.pos.m_array[k].x)) << k;
    Shape3D::st_FenceParts parts;
    s.CalculateFenceParts(parts, 0.2 + 0.8e6);
    EXPECT_NEAR(XOf(out, Shape3D::kMaxFenceRepeats - 1).end, 0.2 + 0.8e6 - parts.end - 0.125 * parts.repeat, 1e-6);
}

// Nested instances are filed by the X extent of all their pivots, or of their box without any.
TEST_F(Shape3DFitTest, PatternGroupsOfInstances)
{
    Shape3D s(elements, LIB_FENCE);
    BuildFence(s);
    AddInst(s, LIB_ELEMENT, "one", V3(0, 0, 0), V3(1, 1, 1), {V3(0.5, 0, 0)});
    AddInst(s, LIB_ELEMENT, "three", V3(0, 0, 0), V3(1, 1, 1), {V3(0.3, 0, 0), V3(0.5, 0, 0), V3(0.95, 0, 0)});
    AddInst(s, LIB_3D, "box before", V3(0, 0, 0), V3(0.05, 1, 1));
    AddInst(s, LIB_3D, "box after", V3(0.92, 0, 0), V3(0.05, 1, 1));
    s.SortPatternGroups(double(1e-5f));
    // Polygons and instances of the parts before, after, inside and spanning the pattern.
    const std::vector<std::vector<int>> want = {{1}, {2}, {3}, {3}, {2}, {0}, {0}, {1}};
    for (int g = 0; g < 8; ++g) {
        ASSERT_EQ(s.m_groups[g].m_count, int(want[g].size())) << g;
        for (int k = 0; k < s.m_groups[g].m_count; ++k) EXPECT_EQ(s.m_groups[g].m_array[k], want[g][k]) << g;
    }
}

// ---- elements ---------------------------------------------------------------------------------

TEST_F(Shape3DFitTest, ElementAtTwoPoints)
{
    Shape3D s(elements, LIB_ELEMENT);
    AddQuad(s, V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 1));
    s.m_pivots.Add(V3(0, 0, 0), 2);
    s.m_pivots.Add(V3(1, 0, 0), 2);
    Finish(s, V3(1, 1, 1));
    const V3 p1(0, 0, 0), p2(0, 3, 0);
    V3 size(7, 7, 7);
    s.CalculateDestDim2Pivots(size, p1, p2);
    EXPECT_EQ(size, V3(3, 1, 1));

    Polys out(elements);
    EXPECT_EQ(s._TransfElement2P(out, p1, p2, At(V3(0, 0, 0)), 3), (Interval1D{0, 1}));
    ASSERT_EQ(out.insts.Count(), 1);
    const ShpInst& r = *out.insts[0];
    EXPECT_NEAR((r.cs.I - V3(0, 1, 0)).Length(), 0, 1e-15) << "a quarter turn about Z";
    EXPECT_NEAR((r.cs.J - V3(-1, 0, 0)).Length(), 0, 1e-15);
    EXPECT_EQ(r.cs.K, V3(0, 0, 1));
    EXPECT_EQ(r.size, V3(3, 1, 1));
    ASSERT_EQ(r.pivots.m_count, 2);
    EXPECT_EQ(r.pivots.m_array[1], p2);
    const V3 want[] = {V3(0, 0, 0), V3(0, 3, 0), V3(-1, 3, 0), V3(-1, 0, 1)};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR((out.pnts.pos.m_array[k] - want[k]).Length(), 0, 1e-15) << k;
}

// One pivot: the shape at its own size with its pivot on the point. Other than two shape pivots at
// two points, and three instance pivots, add nothing.
TEST_F(Shape3DFitTest, ElementAtOnePointAndUnfittedPivotCounts)
{
    Shape3D s(elements, LIB_ELEMENT);
    AddQuad(s, V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0.5, 0, 0));
    s.m_pivots.Add(V3(0.5, 0, 0), 1);
    Finish(s, V3(2, 1, 1));
    Polys out(elements);
    EXPECT_EQ(s._TransfElement1P(out, V3(5, 5, 0), At(V3(0, 0, 0)), 3), (Interval1D{0, 1}));
    EXPECT_EQ(out.pnts.pos.m_array[3], V3(5, 5, 0));
    EXPECT_EQ(out.pnts.pos.m_array[0], V3(4, 5, 0));
    ASSERT_EQ(out.insts.Count(), 1);
    EXPECT_EQ(out.insts[0]->cs.origin, V3(4, 5, 0));
    EXPECT_EQ(out.insts[0]->cs.I, V3(1, 0, 0));
    EXPECT_EQ(out.insts[0]->size, V3(2, 1, 1));

    Polys none(elements);
    EXPECT_EQ(s._TransfElement2P(none, V3(0, 0, 0), V3(1, 0, 0), At(V3(0, 0, 0)), 3), (Interval1D{0, 0}));
    CSys<double> cs = At(V3(0, 0, 0));
    VectorArray<V3, double> three;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}) three.Add(p, 3);
    const ShpInst inst(cs, V3(1, 1, 1), &three, nullptr, LIB_ELEMENT, "", "e");
    EXPECT_EQ(s._TransfShpInstPolysOut(none, inst, 3), (Interval1D{0, 0}));
    EXPECT_EQ(none.pols.Count() + none.insts.Count() + none.pnts.Count(), 0);
}

}  // namespace
