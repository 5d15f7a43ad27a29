#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "core/scene/GObj.h"
#include "testing/library/LibraryFixtures.h"

namespace {

using V3 = Vec3<double>;
using Pnts = VectorArray<V3, double>;

// The six faces of the box lo..hi over eight shared corners.
void AddBox(Polys& m, const V3& lo, const V3& hi, int nFaces = 6)
{
    const int b = m.pnts.Count();
    for (int k = 0; k < 8; ++k)
        m.pnts.AddPoint(V3((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z), 8);
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int i = 0; i < nFaces; ++i) {
        const int* f = faces[i];
        const int chain[4] = {b + f[0], b + f[1], b + f[2], b + f[3]};
        ASSERT_TRUE(m.AddPol(chain, 4, 6));
    }
}

Pnts Points(std::initializer_list<V3> l)
{
    Pnts p;
    for (const V3& v : l) p.Add(v, int(l.size()));
    return p;
}

void ExpectNear(const V3& a, const V3& b, double tol, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class Shape3DSceneTest : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override { TheTestSysIO().Reset(); }

    // Two closed boxes as separate volumes of the source, their faces in its mesh.
    void TwoVolumes()
    {
        Polys a(elem), b(elem);
        AddBox(a, V3(0, 0, 0), V3(1, 1, 1));
        AddBox(b, V3(3, 0, 0), V3(4, 2, 1));
        src.m_polys.AddPolysNurbsUV(a, true, false, false);
        src.m_polys.AddPolysNurbsUV(b, true, false, false);
        src.m_volumes = new CVolumes(elem, false, false);
        ASSERT_TRUE(src.m_volumes->AddObject(a, true, 2, nullptr));
        ASSERT_TRUE(src.m_volumes->AddObject(b, true, 2, nullptr));
    }

    // The box lo..hi of the tool frame, added to the source in world coordinates.
    void AddSourceBox(const V3& lo, const V3& hi)
    {
        Polys local(elem);
        AddBox(local, lo, hi);
        local.TransfCStoWORLD(frame);
        src.m_polys.AddPolysNurbsUV(local, true, false, false);
    }

    bool Create(Shape3D& s, int* counter, int mode, const Shape3dSettings& set = Shape3dSettings(), bool report = true)
    {
        return s.CreateFromScene("lib", &src, counter, mode, 0, placement, frame, set, report);
    }

    TestLibElements elem;
    GObj src{elem};
    CSys<double> frame = CSys<double>::World();
    CSys<double> placement = CSys<double>::World();
};

// The 2 x 1 x 3 box from the tool frame's origin, for the world frame and for a frame turned a
// quarter about Z and moved: size (2, 1, 3), the unit square outline, a mesh in the unit cube, and
// the placement gives every source corner back.
TEST_F(Shape3DSceneTest, BoxGivesItsSizeOutlineAndPlacement)
{
    CSys<double> turned;
    turned.I = V3(0, 1, 0);
    turned.J = V3(-1, 0, 0);
    turned.K = V3(0, 0, 1);
    turned.origin = V3(5, -2, 1);
    for (const CSys<double>& f : {CSys<double>::World(), turned}) {
        frame = f;
        src.m_polys.Reset();
        AddSourceBox(V3(0, 0, 0), V3(2, 1, 3));

        Shape3D s(elem, LIB_3D);
        ASSERT_TRUE(Create(s, nullptr, 2));
        EXPECT_EQ(s.m_size, V3(2, 1, 3));
        EXPECT_EQ(s.m_kind, 2);
        EXPECT_EQ(s.m_variant, 0);
        EXPECT_TRUE(s.m_loaded);
        EXPECT_EQ(std::string(s.m_root.Text()), "lib");
        const V3 outline[5] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)};
        ASSERT_EQ(s.m_outline.m_count, 5);
        for (int k = 0; k < 5; ++k)
            ExpectNear(s.m_outline.m_array[k], outline[k], 1e-15, "outline " + std::to_string(k));
        ExpectNear(s.m_box.min, V3(0, 0, 0), 1e-15, "box min");
        ExpectNear(s.m_box.max, V3(1, 1, 1), 1e-15, "box max");
        ExpectNear(placement.origin, f.origin, 1e-15, "origin");
        ExpectNear(placement.I, f.I * 2, 1e-15, "X");
        ExpectNear(placement.K, f.K * 3, 1e-15, "Z");
        ASSERT_EQ(s.m_mesh.pnts.Count(), 8);
        ASSERT_EQ(s.m_mesh.pols.Count(), 6);
        for (int k = 0; k < 8; ++k) {
            V3 w;
            placement.CalcPntCsToWorld(w, s.m_mesh.pnts.pos.m_array[k]);
            ExpectNear(w, src.m_polys.pnts.pos.m_array[k], 1e-12, "corner " + std::to_string(k));
        }
    }
}

// Window opening outlines: four points open get the first again, three closed stay; the box's X and
// Y extents become the outline's, the origin sits at the top, so the mesh spans Z [-1, 0].
TEST_F(Shape3DSceneTest, WindowOutlineFromTheOpening)
{
    AddBox(src.m_polys, V3(0, 0, 0), V3(2, 1, 3));
    struct Case {
        Pnts opening;
        int count;
        V3 size;
    };
    const Case cases[] = {
        {Points({V3(0.5, 0.25, 3), V3(1.5, 0.25, 3), V3(1.5, 0.75, 3), V3(0.5, 0.75, 3)}), 5, V3(1, 0.5, 3)},
        {Points({V3(0.5, 0.25, 3), V3(1.5, 0.75, 3), V3(0.5, 0.25, 3)}), 3, V3(1, 0.5, 3)},
        {Pnts(), 5, V3(2, 1, 3)},
    };
    for (const Case& c : cases) {
        Shape3dSettings set;
        set.openingOutline = c.opening;
        Shape3D s(elem, LIB_WINDOW);
        ASSERT_TRUE(Create(s, nullptr, 2, set));
        ASSERT_EQ(s.m_outline.m_count, c.count);
        EXPECT_EQ(s.m_outline.m_array[c.count - 1], s.m_outline.m_array[0]);
        EXPECT_EQ(s.m_size, c.size);
        ExpectNear(placement.origin, c.opening.m_count ? V3(0.5, 0.25, 3) : V3(0, 0, 3), 1e-15, "origin");
        EXPECT_EQ(s.m_box.min.z, -1);
        EXPECT_EQ(s.m_box.max.z, 0);
        ExpectNear(s.m_outline.m_array[0], V3(0, 0, 0), 1e-15, "outline start");
    }
    // Extent points and levels: the base level is the top, a front-back wall's lower level the
    // bottom; an opening's extent gives way to the extent points.
    Shape3dSettings set;
    set.extentPoints = Points({V3(0.25, 0.125, 0), V3(1.25, 0.625, 0)});
    set.baseGiven = true;
    set.base = 2.5;
    set.lower = 0.5;
    Shape3D s(elem, LIB_DOOR);
    ASSERT_TRUE(s.CreateFromScene("", &src, nullptr, 2, 1, placement, frame, set, true));
    EXPECT_EQ(s.m_size, V3(1, 0.5, 2));
    EXPECT_EQ(placement.origin, V3(0.25, 0.125, 2.5));
    EXPECT_EQ(s.m_variant, 1);
}

// Fences: the pattern range from the opening as fractions of the X extent, clamped to (0, 1); an
// opening or an extent of no width keeps (0, 1); bounds given in either order give a positive
// size with the origin at the lower one.
TEST_F(Shape3DSceneTest, FencePatternRangeAndExtent)
{
    AddBox(src.m_polys, V3(0, 0, 0), V3(2, 1, 3));
    struct Case {
        bool width;
        double left, right, start, end;
        double patternStart, patternEnd, sizeX, originX;
    };
    const Case cases[] = {
        {false, 0, 0, 2.5, 0.5, 0.25, 1, 2, 0},
        {false, 0, 0, -1, 1.5, 0, 0.75, 2, 0},
        {false, 0, 0, 1, 1, 0, 1, 2, 0},
        {true, 1, 1, 0.5, 1.5, 0, 1, 0, 1},
        {true, 2, 0.5, 1, 2, 1.0 / 3, 1, 1.5, 0.5},
    };
    for (const Case& c : cases) {
        Shape3dSettings set;
        set.widthGiven = c.width;
        set.left = c.left;
        set.right = c.right;
        set.openingGiven = true;
        set.openingStart = c.start;
        set.openingEnd = c.end;
        Shape3D s(elem, LIB_FENCE);
        ASSERT_TRUE(Create(s, nullptr, 2, set));
        EXPECT_DOUBLE_EQ(s.m_patternStart, c.patternStart) << c.start;
        EXPECT_EQ(s.m_patternEnd, c.patternEnd) << c.start;
        EXPECT_EQ(s.m_size.x, c.sizeX) << c.start;
        EXPECT_EQ(placement.origin, V3(c.originX, 0, 1.5)) << c.start;
        EXPECT_EQ(s.m_outline.m_count, 0);
    }
    // The base level and the depth start set the origin's height and the lowest Y.
    Shape3dSettings set;
    set.baseGiven = true;
    set.base = 0.25;
    set.depthGiven = true;
    set.depthStart = -1;
    Shape3D s(elem, LIB_COLUMN);
    ASSERT_TRUE(Create(s, nullptr, 2, set));
    EXPECT_EQ(placement.origin, V3(0, -1, 0.25));
    EXPECT_EQ(s.m_size, V3(2, 2, 3));
}

// Which geometry each mode takes, the kind it gives and the counter afterwards.
TEST_F(Shape3DSceneTest, ModesCountersAndKinds)
{
    TwoVolumes();
    struct Case {
        int mode;
        bool counter;
        int before, after, kind;
        V3 size;
    };
    const Case cases[] = {
        {0, true, 5, 6, 0, V3(1, 2, 1)},    // volume 1 of 2
        {0, true, 4, 5, 0, V3(1, 1, 1)},    // volume 0
        {0, true, -1, -1, 1, V3(4, 2, 1)},  // no counter: the whole mesh
        {0, false, 0, 0, 1, V3(4, 2, 1)},  {1, true, 5, 5, 1, V3(4, 2, 1)}, {2, true, 5, 5, 2, V3(4, 2, 1)},
    };
    for (const Case& c : cases) {
        int counter = c.before;
        Shape3D s(elem, LIB_3D);
        ASSERT_TRUE(Create(s, c.counter ? &counter : nullptr, c.mode)) << c.mode << " " << c.before;
        EXPECT_EQ(counter, c.after) << c.mode << " " << c.before;
        EXPECT_EQ(s.m_kind, c.kind) << c.mode << " " << c.before;
        EXPECT_EQ(s.m_size, c.size) << c.mode << " " << c.before;
    }
    // One volume is kind 0; an open one makes the whole kind 2.
    src.m_volumes->FreeVolumes();
    Polys box(elem), open(elem);
    AddBox(box, V3(0, 0, 0), V3(1, 1, 1));
    AddBox(open, V3(0, 0, 0), V3(1, 1, 1), 5);
    ASSERT_TRUE(src.m_volumes->AddObject(box, true, 2, nullptr));
    Shape3D one(elem, LIB_3D);
    ASSERT_TRUE(Create(one, nullptr, 1));
    EXPECT_EQ(one.m_kind, 0);
    ASSERT_TRUE(src.m_volumes->AddObject(open, true, 2, nullptr));
    Shape3D mixed(elem, LIB_3D);
    ASSERT_TRUE(Create(mixed, nullptr, 1));
    EXPECT_EQ(mixed.m_kind, 2);
    int counter = 1;
    Shape3D openOne(elem, LIB_3D);
    ASSERT_TRUE(Create(openOne, &counter, 0));
    EXPECT_EQ(openOne.m_kind, 2);
}

// A counter on a source without separate volumes takes the whole mesh as mode 1 and stays.
TEST_F(Shape3DSceneTest, CounterWithoutVolumesTakesTheWholeMesh)
{
    AddBox(src.m_polys, V3(0, 0, 0), V3(1, 1, 1));
    AddBox(src.m_polys, V3(3, 0, 0), V3(4, 2, 1));
    int counter = 5;
    Shape3D s(elem, LIB_3D);
    ASSERT_TRUE(Create(s, &counter, 0));
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(s.m_kind, 1);
    EXPECT_EQ(s.m_size, V3(4, 2, 1));
    EXPECT_EQ(s.m_mesh.pols.Count(), 12);
}

// What creates nothing: an empty source (the message only when asked), other modes, and the types
// without 3D shapes.
TEST_F(Shape3DSceneTest, RefusalsAndTheEmptySourceMessage)
{
    Shape3D s(elem, LIB_3D);
    EXPECT_FALSE(Create(s, nullptr, 2, Shape3dSettings(), false));
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
    EXPECT_FALSE(Create(s, nullptr, 2));
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages[0]->kind, TestSysIO::Error);
    EXPECT_EQ(std::string(TheTestSysIO().messages[0]->text.Text()), "No polygons in scene!");
    EXPECT_EQ(std::string(TheTestSysIO().messages[0]->text2.Text()), "");
    EXPECT_FALSE(s.CreateFromScene("", nullptr, nullptr, 2, 0, placement, frame, Shape3dSettings(), false));

    AddBox(src.m_polys, V3(0, 0, 0), V3(1, 1, 1));
    for (int mode : {-1, 3, 7}) {
        Shape3D m(elem, LIB_3D);
        EXPECT_FALSE(Create(m, nullptr, mode)) << mode;
        EXPECT_EQ(m.m_mesh.pols.Count(), 0) << mode;
    }
    for (e_LibType t : {LIB_1D, LIB_2D, LIB_PRESET}) {
        Shape3D m(elem, t);
        EXPECT_FALSE(Create(m, nullptr, 2, Shape3dSettings(), false)) << t;
        EXPECT_EQ(m.m_mesh.pols.Count(), 0) << t;
        EXPECT_FALSE(m.m_loaded) << t;
    }
    EXPECT_EQ(TheTestSysIO().messages.Count(), 1);
}

// Fixed intervals, pivots (moved along Z so the first one is at the origin's height), nested
// instances and the polygons' materials move into the shape's frame and element set.
TEST_F(Shape3DSceneTest, IntervalsPivotsInstancesAndMaterials)
{
    elem.AddMat("A", V3(1, 0, 0));
    elem.AddMat("B", V3(0, 1, 0));
    AddBox(src.m_polys, V3(0, 0, 0), V3(2, 1, 3));
    src.m_polys.pols[0]->matI = 1;
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(1, 0, 0);
    ASSERT_TRUE(src.m_polys.insts.Move(new ShpInst(cs, V3(0.5, 0.5, 0.6), nullptr, nullptr, LIB_3D, "", "n.s3d"), 1));
    src.m_polys.insts[0]->pivots.Add(V3(2, 1, 3), 1);

    Shape3dSettings set;
    set.intervals[0].Add(Range<double>{0.2, 0.4}, 1);
    set.intervals[2].Add(Range<double>{1.5, 3}, 1);
    set.pivots = Points({V3(1, 0.5, 2), V3(1.5, 0.5, 1)});
    TestLibElements mine;
    mine.AddMat("B", V3(0, 0, 1));
    Shape3D s(mine, LIB_ELEMENT);
    ASSERT_TRUE(Create(s, nullptr, 2, set));

    ASSERT_EQ(s.m_intervals[0].m_count, 1);
    EXPECT_DOUBLE_EQ(s.m_intervals[0].m_array[0].start, 0.1);
    EXPECT_DOUBLE_EQ(s.m_intervals[0].m_array[0].end, 0.2);
    EXPECT_EQ(s.m_intervals[1].m_count, 0);
    EXPECT_DOUBLE_EQ(s.m_intervals[2].m_array[0].start, 0.5);
    EXPECT_DOUBLE_EQ(s.m_intervals[2].m_array[0].end, 1);
    ASSERT_EQ(s.m_pivots.m_count, 2);
    ExpectNear(s.m_pivots.m_array[0], V3(0.5, 0.5, 0), 1e-15, "pivot 0");
    ExpectNear(s.m_pivots.m_array[1], V3(0.75, 0.5, -1.0 / 3), 1e-15, "pivot 1");

    ASSERT_EQ(s.m_mesh.insts.Count(), 1);
    const ShpInst& in = *s.m_mesh.insts[0];
    ExpectNear(in.cs.origin, V3(0.5, 0, 0), 1e-15, "instance origin");
    ExpectNear(in.size, V3(0.25, 0.5, 0.2), 1e-15, "instance size");
    ExpectNear(in.cs.I, V3(1, 0, 0), 1e-15, "instance X");
    ExpectNear(in.cs.K, V3(0, 0, 1), 1e-15, "instance Z");
    ExpectNear(in.pivots.m_array[0], V3(1, 1, 1), 1e-15, "instance pivot");

    // "B" of the source is "B" of the shape's set, which keeps its own colour.
    EXPECT_EQ(s.m_mesh.pols[0]->matI, 0);
    EXPECT_EQ(s.m_mesh.pols[1]->matI, -1);
    EXPECT_EQ(mine.mats.Count(), 1);
}

// The bottom and top outlines: the box in the frame at its lowest and highest third coordinate,
// in world coordinates.
TEST_F(Shape3DSceneTest, OutlinesAtTheBoxBottomAndTop)
{
    AddBox(src.m_polys, V3(1, 2, 3), V3(2, 4, 7));
    CSys<double> f = CSys<double>::World();
    f.origin = V3(1, 1, 1);
    Pnts bottom, top;
    Shape3D::outlinePolysBottom(bottom, src.m_polys, f);
    Shape3D::outlinePolysTop(top, src.m_polys, f);
    const V3 want[5] = {V3(1, 2, 3), V3(2, 2, 3), V3(2, 4, 3), V3(1, 4, 3), V3(1, 2, 3)};
    ASSERT_EQ(bottom.m_count, 5);
    ASSERT_EQ(top.m_count, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(bottom.m_array[k], want[k]) << k;
        EXPECT_EQ(top.m_array[k], want[k] + V3(0, 0, 4)) << k;
    }
}

}  // namespace

// Created, saved as ".s3d", read back and fitted at its own size at the placement (its axes
// unscaled): every corner of the source comes back within the file's six decimals.
TEST_F(Shape3DSceneTest, CreatedSavedReadAndFittedGivesTheSourceBack)
{
    frame.I = V3(0.6, 0.8, 0);
    frame.J = V3(-0.8, 0.6, 0);
    frame.origin = V3(1.25, -3.5, 0.75);
    AddSourceBox(V3(0.1234567, 0.5, 0.25), V3(2.3456789, 1.75, 3.125));
    Shape3D s(elem, LIB_3D);
    ASSERT_TRUE(Create(s, nullptr, 2));
    LibRoot root;
    ASSERT_TRUE(s.SaveFile(root.PathOf(LIB_3D, "", "box.s3d").c_str()));

    Shape3D r(elem, LIB_3D);
    ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "box.s3d"));
    CSys<double> at = placement;
    at.I.Normalize();
    at.J.Normalize();
    at.K.Normalize();
    Polys out(elem);
    EXPECT_EQ(r._TransfShape(out, at, r.m_size, 0), (Interval1D{0, 6}));
    ASSERT_EQ(out.pnts.Count(), 8);
    for (int k = 0; k < 8; ++k) {
        const V3& want = src.m_polys.pnts.pos.m_array[k];
        double best = 1e300;
        for (int j = 0; j < 8; ++j) best = std::min(best, (out.pnts.pos.m_array[j] - want).Length());
        EXPECT_LT(best, 1e-6) << "corner " << k;
    }
}

namespace {

// Shapes of every 3D type from two sources (boxes with an instance and materials; two volumes),
// in the world frame and a turned one, under each mode and a few settings: FNV-1a over what each
// creation answers and makes, run before and after a change to CreateFromScene.
TEST_F(Shape3DSceneTest, DISABLED_CreateHashes)
{
    auto mix = [](std::uint64_t h, const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, static_cast<const unsigned char*>(p)[i]);
        return h;
    };
    auto value = [&mix](std::uint64_t h, const auto& v) { return mix(h, &v, sizeof v); };
    CSys<double> turned;
    turned.I = V3(0.6, 0.8, 0);
    turned.J = V3(-0.8, 0.6, 0);
    turned.K = V3(0, 0, 1);
    turned.origin = V3(1.25, -3.5, 0.75);
    std::vector<Shape3dSettings> sets(5);
    sets[1].openingOutline = Points({V3(0.5, 0.25, 3), V3(1.5, 0.25, 3), V3(1.5, 0.75, 3), V3(0.5, 0.75, 3)});
    sets[1].baseGiven = true;
    sets[1].base = 2.5;
    sets[1].lower = 0.5;
    sets[2].extentPoints = Points({V3(0.25, 0.125, 0), V3(1.25, 0.625, 0)});
    sets[2].widthGiven = true;
    sets[2].left = 2;
    sets[2].right = 0.5;
    sets[2].openingGiven = true;
    sets[2].openingStart = 1;
    sets[2].openingEnd = 2;
    sets[2].depthGiven = true;
    sets[2].depthStart = -1;
    sets[3].intervals[0].Add(Range<double>{0.2, 0.4}, 1);
    sets[3].intervals[2].Add(Range<double>{1.5, 3}, 1);
    sets[3].pivots = Points({V3(1, 0.5, 2), V3(1.5, 0.5, 1)});
    sets[4].openingOutline = Points({V3(0.5, 0.25, 3), V3(1.5, 0.75, 3), V3(0.5, 0.25, 3)});
    sets[4].openingGiven = true;
    sets[4].openingStart = -1;
    sets[4].openingEnd = 1.5;
    std::uint64_t total = 1469598103934665603ull;
    int made = 0, tries = 0;
    elem.AddMat("A", V3(1, 0, 0));
    elem.AddMat("B", V3(0, 1, 0));
    for (int source = 0; source < 2; ++source)
        for (const CSys<double>& f : {CSys<double>::World(), turned}) {
            frame = f;
            src.m_polys.Reset();
            if (src.m_volumes) src.m_volumes->FreeVolumes();
            if (source == 0) {
                AddSourceBox(V3(0, 0, 0), V3(2, 1, 3));
                AddSourceBox(V3(0.5, 2, -1), V3(1.5, 2.5, 0.5));
                src.m_polys.pols[0]->matI = 1;
                src.m_polys.pols[7]->matI = 0;
                CSys<double> cs = CSys<double>::World();
                cs.origin = V3(1, 0, 0);
                ASSERT_TRUE(src.m_polys.insts.Move(
                    new ShpInst(cs, V3(0.5, 0.5, 0.6), nullptr, nullptr, LIB_3D, "", "n.s3d"), 1));
                src.m_polys.insts[0]->pivots.Add(V3(2, 1, 3), 1);
            } else {
                TwoVolumes();
            }
            for (int type = LIB_3D; type <= LIB_FURNITURE; ++type)
                for (int mode = 0; mode < 3; ++mode)
                    for (size_t k = 0; k < sets.size(); ++k)
                        for (int variant = 0; variant < 2; ++variant) {
                            int counter = int(k) - 1;
                            TestLibElements mine;
                            mine.AddMat("B", V3(0, 0, 1));
                            Shape3D s(k % 2 ? mine : elem, e_LibType(type));
                            placement = CSys<double>::World();
                            const bool ok = s.CreateFromScene("lib", &src, k % 3 ? &counter : nullptr, mode, variant,
                                                              placement, frame, sets[k], false);
                            ++tries;
                            made += ok;
                            std::uint64_t h = value(1469598103934665603ull, ok);
                            h = value(h, counter);
                            for (const V3* a : {&placement.origin, &placement.I, &placement.J, &placement.K})
                                h = value(h, *a);
                            h = value(h, s.m_size);
                            h = value(h, s.m_kind);
                            h = value(h, s.m_variant);
                            h = value(h, s.m_box.min);
                            h = value(h, s.m_box.max);
                            h = value(h, s.m_patternStart);
                            h = value(h, s.m_patternEnd);
                            h = value(h, s.m_loaded);
                            for (const Pnts* p : {&s.m_outline, &s.m_pivots}) {
                                h = value(h, p->m_count);
                                h = mix(h, p->m_array, sizeof(V3) * size_t(p->m_count));
                            }
                            for (const DynamicArray<Range<double>>& r : s.m_intervals) {
                                h = value(h, r.m_count);
                                h = mix(h, r.m_array, sizeof(Range<double>) * size_t(r.m_count));
                            }
                            const Polys& m = s.m_mesh;
                            h = value(h, m.pnts.Count());
                            for (int i = 0; i < m.pnts.Count(); ++i) h = value(h, m.pnts.pos[i]);
                            for (int i = 0; i < m.pols.Count(); ++i) {
                                const Pol& p = *m.pols[i];
                                h = mix(h, p.chain.m_array, sizeof(int) * size_t(p.chain.m_count));
                                h = value(h, p.matI);
                            }
                            for (int i = 0; i < m.insts.Count(); ++i) {
                                const ShpInst& in = *m.insts[i];
                                for (const V3* a : {&in.cs.origin, &in.cs.I, &in.cs.J, &in.cs.K}) h = value(h, *a);
                                h = value(h, in.size);
                                h = mix(h, in.pivots.m_array, sizeof(V3) * size_t(in.pivots.m_count));
                            }
                            total = value(total, h);
                        }
        }
    std::printf("shapes from the scene %d of %d %016llx\n", made, tries, static_cast<unsigned long long>(total));
}

}  // namespace
