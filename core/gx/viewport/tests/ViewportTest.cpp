/*
 * Checks a viewport's conversions and drawings through RecViewport, which records the primitive
 * calls a drawing makes instead of painting them. A test picks a view with SetOrtho or SetPersp,
 * calls one conversion or drawing, then compares the returned value or the entries of m_calls by
 * kind, order, ends, brush and text. Entries pile up from one drawing to the next, so tests clear
 * m_calls where indices or counts have to start again. Tests that depend on the option tree behind
 * g_opt use the ViewportOptions fixture, which frees that tree afterwards; the others use plain
 * TEST. The host passed to RecViewport decides which primitives are expected.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Units.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "testing/host/TestSysIO.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>

namespace {
constexpr double kPi = 3.141592653589793;

// The corners are in view units, not pixels: dividing the box's extent by the pixel size gives the
// view's size in pixels, so a width of 10 at 0.01 makes 1000.
BBox2D<double, false> Box2(double x0, double y0, double x1, double y1)
{
    BBox2D<double, false> b;
    b.Set2Pnt(Vec2<double>(x0, y0), Vec2<double>(x1, y1));
    return b;
}

BBox<double, false> Box3(const Vec3<double>& a, const Vec3<double>& b)
{
    BBox<double, false> r;
    r.Set2Pnt(a, b);
    return r;
}

// The axes are stored exactly as given, without normalising them or making them perpendicular.
// Several tests rely on that: they pass axes of length 2 or 3 to see whether a drawing scales with
// them, and the alignment test tilts one axis alone.
CSys<double> System(const Vec3<double>& i, const Vec3<double>& j, const Vec3<double>& k,
                    const Vec3<double>& o = {0, 0, 0})
{
    CSys<double> cs;
    cs.I = i;
    cs.J = j;
    cs.K = k;
    cs.origin = o;
    return cs;
}

CSys<double> WorldXY() { return System({1, 0, 0}, {0, 1, 0}, {0, 0, 1}); }

// The tolerance is absolute and applies to each component. It serves results that pass through
// inexact factors such as 0.01 or a sine; where the arithmetic is exact, the tests compare with
// EXPECT_EQ instead.
void ExpectNear(const Vec3<double>& got, const Vec3<double>& want, double tol = 1e-12)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A front view of pixel size 0.01 over (-5, -4) to (5, 4): 1000 x 800 pixels.
void Front(RecViewport& vp, double pixelSize = 0.01) { vp.SetOrtho(5, pixelSize, Box2(-5, -4, 5, 4)); }

// The options tree of a test, freed afterwards.
class ViewportOptions : public ::testing::Test {
protected:
    // The system I/O double is reset both before and after a test, so neither leftovers from an
    // earlier test nor those of this one can reach a neighbour.
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override
    {
        // The tree hangs on the global g_opt and would outlive the fixture object, so it has to be
        // freed here. Without this, an option changed by one test, such as the grid unit, would
        // still hold in the next.
        FreeOptions();
        TheTestSysIO().Reset();
    }
    // The dynamic_cast gives null if the item at kSnapData has another type. Callers use the
    // result without a check, so that slot must hold a SnapOpt.
    SnapOpt* Snap() { return dynamic_cast<SnapOpt*>(g_opt.ObjDefer()->Item(Opt::kSnapData)); }
    void SetGridUnit(double g)
    {
        // Writes straight into the cell through the reference that ValueM returns. The static_cast
        // is unchecked, so the tag kGridUnit must carry a DistCell.
        static_cast<DistCell*>(Snap()->TagValueAt(SnapOpt::kGridUnit)->Value())->ValueM() = g;
    }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it is in
    // place for the whole life of the option tree.
    TempHome m_home;
};
}  // namespace

// ---- conversions ----

TEST(ViewportConversions, OrthographicViewsTakeTheirTableAxes)
{
    RecViewport vp;
    const Vec3<double> p(2, 3, 7);
    // The coordinates 2, 3 and 7 differ, so each result shows which axis was taken and with which
    // sign: view 5 gives (x, y), view 2 (-x, y), view 4 (x, -z), view 0 (z, y), view 1 (x, z) and
    // view 3 (-z, y).
    struct Case {
        int view;
        double x, y;
    } const cases[] = {{5, 2, 3}, {2, -2, 3}, {4, 2, -7}, {0, 7, 3}, {1, 2, 7}, {3, -7, 3}};
    for (const Case& c : cases) {
        vp.SetOrtho(c.view, 0.01, Box2(-5, -4, 5, 4));
        Vec2<double> v(0, 0);
        vp.CalcPntWorldToVpt(v, p);
        EXPECT_EQ(v.x, c.x) << c.view;
        EXPECT_EQ(v.y, c.y) << c.view;
    }
    // Relative to the view origin; no view leaves the output as it was.
    vp.SetOrtho(5, 0.01, Box2(-5, -4, 5, 4), Vec3<double>(1, 1, 1));
    Vec2<double> v(0, 0);
    vp.CalcPntWorldToVpt(v, p);
    EXPECT_EQ(v, Vec2<double>(1, 2));
    // Type -1 selects no entry of the table. The output is preset to (9, 9) because a conversion
    // that wrote zeros would otherwise be hard to tell from one that wrote nothing.
    vp.m_viewType = -1;
    v = Vec2<double>(9, 9);
    vp.CalcPntWorldToVpt(v, p);
    EXPECT_EQ(v, Vec2<double>(9, 9));
}

TEST(ViewportConversions, PixelMappingAndItsInverse)
{
    RecViewport vp;
    Front(vp);
    EXPECT_EQ(vp.PixWidth(), 1000);
    EXPECT_EQ(vp.PixHeight(), 800);
    // Pixel x counts from the left edge and pixel y from the top edge downwards: the view point
    // (1, 0) gives (1 + 5) / 0.01 = 600 and (4 - 0) / 0.01 = 400, while (0, 1) moves up to row
    // 300.
    EXPECT_EQ(vp.CalcPntVptToPix(Vec2<double>(0, 0)), Vec2<int>(500, 400));
    EXPECT_EQ(vp.CalcPntVptToPix(Vec2<double>(1, 0)), Vec2<int>(600, 400));
    EXPECT_EQ(vp.CalcPntVptToPix(Vec2<double>(0, 1)), Vec2<int>(500, 300));
    EXPECT_EQ(vp.CalcPntWorldToPix(Vec3<double>(-5, 4, 3)), Vec2<int>(0, 0));

    Vec3<double> w;
    vp.CalcPntPixToWorld(w, 600, 400);
    ExpectNear(w, Vec3<double>(1, 0, 0));
    // Traced back: x = -5 + 123 * 0.01 = -3.77 and y = 4 - 456 * 0.01 = -0.56. A pixel carries no
    // depth, so z comes from the view origin, here 0.
    vp.CalcPntPixToWorld(w, 123, 456);
    ExpectNear(w, Vec3<double>(-3.77, -0.56, 0));

    // With a pixel size that divides exactly the two are inverse.
    RecViewport exact;
    // 0.5 is a power of two, so the products and quotients here are exact in binary and the round
    // trip can be compared without a tolerance. With 0.01, a result could land just beside a whole
    // pixel.
    exact.SetOrtho(2, 0.5, Box2(-250, -200, 250, 200), Vec3<double>(1, 2, 3));
    // The last pair lies outside the 1000 x 800 view on purpose: the conversions do not clamp to
    // the view's edges.
    const Vec2<int> pixels[] = {{500, 400}, {600, 400}, {0, 0}, {1000, 800}, {123, 456}, {-7, 901}};
    for (const Vec2<int>& p : pixels) {
        exact.CalcPntPixToWorld(w, p.x, p.y);
        EXPECT_EQ(w.z, 3.0);
        EXPECT_EQ(exact.CalcPntWorldToPix(w), p) << p.x << "," << p.y;
    }
}

TEST(ViewportConversions, PerspectiveProjectsThroughTheEye)
{
    RecViewport vp;
    // The eye stands 10 above the view plane z = 0. A point at z = 5 is halfway down, so its
    // offset from the eye's axis doubles on the plane: (1, 0.5) becomes (2, 1).
    vp.SetPersp(Vec3<double>(0, 0, 10), 0.01, Box2(-5, -4, 5, 4));
    Vec2<double> v(0, 0);
    vp.CalcPntWorldToVpt(v, Vec3<double>(1, 0.5, 5));
    EXPECT_NEAR(v.x, 2.0, 1e-12);
    EXPECT_NEAR(v.y, 1.0, 1e-12);
    // A point in the eye's plane parallel to the view is expressed in the view system.
    vp.CalcPntWorldToVpt(v, Vec3<double>(3, 4, 10));
    // A line from the eye to a point at the eye's own height never meets the view plane, and the
    // projection factor would divide by 10 - 10 = 0. The point's plain x and y are expected
    // instead.
    EXPECT_EQ(v, Vec2<double>(3, 4));

    BRay<double> out;
    // The ray's origin is projected like a point and doubles to x = 2, but the direction is
    // expected to keep its length of 1 rather than grow by the same factor.
    vp.ProjectRayWorldToView(out, BRay<double>(Vec3<double>(1, 0, 5), Vec3<double>(0, 1, 0)));
    ExpectNear(out.origin, Vec3<double>(2, 0, 0));
    ExpectNear(out.direction, Vec3<double>(0, 1, 0));
}

TEST(ViewportConversions, OrthographicRayDropsTheViewAxis)
{
    RecViewport vp;
    // View 4 looks along world Y, so only y is zeroed, in the origin and in the direction. The
    // result stays in world axes: z remains 3 and does not turn into the -3 that the view's own
    // second coordinate would be.
    vp.SetOrtho(4, 0.01, Box2(-5, -4, 5, 4));
    BRay<double> out;
    vp.ProjectRayWorldToView(out, BRay<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 1, 1)));
    EXPECT_EQ(out.origin, Vec3<double>(1, 0, 3));
    EXPECT_EQ(out.direction, Vec3<double>(0, 0, 1));
    // Type 9 is no view, so the preset ray must come back untouched.
    vp.m_viewType = 9;
    out = BRay<double>(Vec3<double>(7, 7, 7), Vec3<double>(1, 0, 0));
    vp.ProjectRayWorldToView(out, BRay<double>(Vec3<double>(1, 2, 3), Vec3<double>(0, 1, 1)));
    EXPECT_EQ(out.origin, Vec3<double>(7, 7, 7));
}

TEST(ViewportConversions, FarPointsAndAZeroPixelSizeSaturate)
{
    RecViewport vp;
    Front(vp);
    // 1e12 / 0.01 = 1e14 is far beyond int, and converting such a double to int is undefined in
    // C++. The pixel therefore stops at the nearest int limit. World y is negated on the way,
    // which is why -1e12 also ends at INT_MAX.
    EXPECT_EQ(vp.CalcPntWorldToPix(Vec3<double>(1e12, -1e12, 0)), Vec2<int>(INT_MAX, INT_MAX));
    EXPECT_EQ(vp.CalcPntWorldToPix(Vec3<double>(-1e12, 1e12, 0)), Vec2<int>(INT_MIN, INT_MIN));
    // NaN compares false with both limits, so clamping alone would not catch it; it needs a value
    // of its own, 0.
    EXPECT_EQ(PixTrunc(std::nan("")), 0);
    EXPECT_EQ(PixTrunc(INFINITY), INT_MAX);
    EXPECT_EQ(PixTrunc(-INFINITY), INT_MIN);
    // PixTrunc drops the fraction towards zero, -2.7 to -2, while PixRound takes halves away from
    // zero, -2.5 to -3. The two differ for the same input, so they cannot be swapped.
    EXPECT_EQ(PixTrunc(-2.7), -2);
    EXPECT_EQ(PixRound(-2.5), -3);
    // The drawings over far points stay defined.
    vp.DRAW_AXIS_SCR(Vec3<double>(0, 0, 0), Vec3<double>(1e12, 0, 0), BRUSH_RED);
    vp.DRAW_CROSS_SCR(Vec3<double>(1e12, 1e12, 0), 5, BRUSH_RED);
    vp.DRAW_LINE_SCR_BOLD(Vec3<double>(1e12, 1e12, 0), Vec3<double>(0, 0, 0), BRUSH_RED);
    // The five lines are one for the axis, two for the cross and two for the bold line.
    EXPECT_EQ(vp.Count(RecCall::LinePix), 5);

    // Before the first refresh: pixel size 0, an empty view box.
    RecViewport fresh;
    fresh.m_viewType = 5;
    EXPECT_EQ(fresh.PixWidth(), 0);
    // With pixel size 0 the divisions are 1 / 0 and 0 / 0. The expected pixels agree with what
    // PixTrunc makes of infinity and NaN: the int limit and 0.
    EXPECT_EQ(fresh.CalcPntWorldToPix(Vec3<double>(1, -1, 0)), Vec2<int>(INT_MAX, INT_MAX));
    EXPECT_EQ(fresh.CalcPntWorldToPix(Vec3<double>(0, 0, 0)), Vec2<int>(0, 0));
    Vec3<double> w;
    // Even the extreme pixels fall on the origin, since any finite pixel count times a size of 0
    // is 0.
    fresh.CalcPntPixToWorld(w, INT_MAX, INT_MIN);
    EXPECT_EQ(w, Vec3<double>(0, 0, 0));
    fresh.DRAW_INT(Vec3<double>(3, 3, 3), 1, BRUSH_RED);
    // The ends saturate to opposite int limits in x and y here. The number of dots is left open;
    // what matters is that the call returns.
    fresh.DRAW_LINE_DOT_SCR(Vec3<double>(0, 0, 0), Vec3<double>(1, 1, 0), 10, BRUSHSIZE_0, BRUSH_RED);
    EXPECT_EQ(fresh.Count(RecCall::TextPix), 1);
}

// ---- alignment ----

TEST(ViewportAlignment, FlatAndEdgeOnWithinTheirWindows)
{
    RecViewport vp;
    vp.SetOrtho(1, 0.01, Box2(-5, -4, 5, 4));
    auto tilted = [](double a) { return System({1, 0, 0}, {0, 0, 1}, {0, std::cos(a), std::sin(a)}); };
    // The angles straddle a window of 0.001 radians on either side of each aligned position:
    // 0.0009 still counts and 0.0011 no longer does. The alignment codes are 1 for flat, 0 for
    // edge-on and 2 for neither.
    struct Case {
        double angle;
        bool top, side;
        int alignment;
    } const cases[] = {
        {0.0, true, false, 1},
        {0.0009, true, false, 1},
        {0.0011, false, false, 2},
        {kPi - 0.0009, true, false, 1},
        {kPi - 0.0011, false, false, 2},
        {kPi / 2, false, true, 0},
        {kPi / 2 - 0.0009, false, true, 0},
        {kPi / 2 + 0.0009, false, true, 0},
        {kPi / 2 - 0.0011, false, false, 2},
        {kPi / 2 + 0.0011, false, false, 2},
        {1.0, false, false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vp.IsUcsTop(tilted(c.angle)), c.top) << c.angle;
        EXPECT_EQ(vp.IsUcsSide(tilted(c.angle)), c.side) << c.angle;
        EXPECT_EQ(vp.CalcAlignment(tilted(c.angle)), c.alignment) << c.angle;
    }
    // Z = -Y in the top view lies flat; in perspective nothing is aligned.
    const CSys<double> down = System({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    EXPECT_TRUE(vp.IsUcsTop(down));
    vp.SetPersp(Vec3<double>(0, 0, 10), 0.01, Box2(-5, -4, 5, 4));
    EXPECT_FALSE(vp.IsUcsTop(down));
    EXPECT_FALSE(vp.IsUcsSide(tilted(kPi / 2)));
    EXPECT_EQ(vp.CalcAlignment(down), 2);
    // The view's world axis is the type mod 3: the bottom view tests world Y too.
    vp.SetOrtho(4, 0.01, Box2(-5, -4, 5, 4));
    EXPECT_TRUE(vp.IsUcsTop(down));
}

TEST_F(ViewportOptions, GripSizeFromTheSnapOptionOrFixedInLightWave)
{
    RecViewport vp, lw(RecHost::LightWave);
    Front(vp, 0.5);
    Front(lw, 0.5);
    // Without a tree: the item's default.
    EXPECT_EQ(vp.GripSize(), 10.0);
    // This is the test's first use of g_opt and has to follow the check of the default above. The
    // option counts pixels while GripSize answers in view units: 8 * 0.5 = 4.0. The default of
    // 10.0 is thus 20 pixels, and LightWave's 7.5 is 15 whatever the option says.
    static_cast<IntCell*>(Snap()->TagValueAt(SnapOpt::kGripPix)->Value())->Ini(8);
    EXPECT_EQ(vp.GripSize(), 4.0);
    EXPECT_EQ(lw.GripSize(), 7.5);
}

// ---- brushes and sketch colours ----

TEST(ViewportColours, BrushTableOthersDrawAsZero)
{
    const double rgb[7][3] = {{0, 0.5, 0}, {0, 0.7, 0}, {1, 1, 1}, {0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.6, 0.6, 0.6}};
    for (int b = 0; b < 7; ++b) EXPECT_EQ(BrushRGB(b), Vec3<double>(rgb[b][0], rgb[b][1], rgb[b][2])) << b;
    // Indices off either end of the table take entry 0, the dark green, instead of reading past
    // it. BrushSizeIndex falls back to 0 in the same way.
    EXPECT_EQ(BrushRGB(7), BrushRGB(0));
    EXPECT_EQ(BrushRGB(-1), BrushRGB(0));
    EXPECT_EQ(BrushSizeIndex(3), 3);
    EXPECT_EQ(BrushSizeIndex(4), 0);
}

TEST(ViewportColours, ThirteenSketchColours)
{
    const char* names[] = {"Black", "Dark Blue", "Dark Green", "Dark Red", "Purple", "Brown", "Gray",
                           "Blue",  "Green",     "Red",        "Magenta",  "Orange", "White"};
    const char* shorts[] = {"Black", "DkBlu", "DkGrn", "DkRed", "Purple", "Brown", "Gray",
                            "Blue",  "Green", "Red",   "Magen", "Orang",  "White"};
    const int dxf[] = {250, 5, 3, 1, 4, 15, 8, 163, 121, 23, 6, 2, 7};
    // The name, short name, DXF number and RGB tables run in parallel, so one index from 0 to 12
    // must mean the same colour in each of them. Reordering one table alone breaks the others.
    TranslateSketchColorNames();
    for (int k = 0; k < 13; ++k) {
        EXPECT_STREQ(sketchCOLORname[k], names[k]);
        EXPECT_STREQ(sketchCOLOR[k], shorts[k]);
        EXPECT_EQ(sketchCOLORdxf[k], dxf[k]);
        // Alpha is fixed at 0xFF in the top byte; red goes to bit 16, green to 8 and blue to 0.
        // The components are cut, not rounded, so 109.57 becomes 109 = 0x6D and not 110.
        uint32_t want = 0xFF000000u;
        for (int c = 0; c < 3; ++c) want |= uint32_t(std::trunc(sketchCOLOR_RGB[k][c] * 255.0)) << (16 - 8 * c);
        EXPECT_EQ(SketchColorARGB(k), want) << k;
    }
    // A null entry follows the thirteen names, which lets code walk the tables without knowing the
    // count.
    EXPECT_EQ(sketchCOLORname[13], nullptr);
    EXPECT_EQ(sketchCOLOR[13], nullptr);
    // Black: 0.4296875 * 255 = 109.57.
    EXPECT_EQ(SketchColorARGB(0), 0xFF6D6D6Du);
    EXPECT_EQ(SketchColorARGB(12), 0xFFFFFFFFu);
    EXPECT_EQ(SketchColorARGB(3), 0xFFA70000u);
    // An index past the last colour gives 0, which has alpha 0 as well and so cannot be confused
    // with the opaque Black.
    EXPECT_EQ(SketchColorARGB(13), 0u);
}

// ---- simple drawings ----

TEST(ViewportDrawings, BoxDrawsTwoRectanglesOnly)
{
    RecViewport vp;
    Front(vp);
    vp.DRAW_BOX(WorldXY(), Box3({0, 0, 0}, {1, 2, 3}), BRUSH_RED);
    ASSERT_EQ(vp.m_calls.size(), 8u);
    for (const RecCall& c : vp.m_calls) {
        EXPECT_EQ(c.kind, RecCall::Line);
        EXPECT_EQ(c.a.z, c.b.z);  // no vertical edge
        EXPECT_EQ(c.brush, BRUSH_RED);
    }
    // The rectangle at the lower z comes first, in calls 0 to 3, and the one at the upper z in
    // calls 4 to 7.
    EXPECT_EQ(vp.m_calls[0].a, Vec3<double>(0, 0, 0));
    EXPECT_EQ(vp.m_calls[4].a, Vec3<double>(0, 0, 3));
}

TEST(ViewportDrawings, CircleHasNSegmentsPerQuarter)
{
    RecViewport vp;
    Front(vp);
    // A count of 0 is raised to 1, so a circle never has fewer than four segments.
    const int cases[][2] = {{0, 4}, {1, 4}, {3, 12}, {8, 32}};
    for (const auto& c : cases) {
        vp.m_calls.clear();
        vp.DRAW_CIRC(WorldXY(), 2.0, c[0], BRUSH_GREEN);
        ASSERT_EQ(vp.Count(RecCall::Line), c[1]) << c[0];
        EXPECT_EQ(vp.m_calls.front().a, Vec3<double>(0, 2, 0));
        // The closing point is compared exactly. Computing it from an angle of 2 * pi would leave
        // a tiny x, because sin of the rounded 2 * pi is not 0, and the circle would not quite
        // meet its start.
        EXPECT_EQ(vp.m_calls.back().b, Vec3<double>(0, 2, 0));
        for (const RecCall& l : vp.m_calls) EXPECT_NEAR(l.b.Length(), 2.0, 1e-12);
    }
    vp.m_calls.clear();
    vp.DRAW_CIRC(WorldXY(), 1.0, 1, BRUSH_GREEN);
    ExpectNear(vp.m_calls[0].b, Vec3<double>(1, 0, 0));  // clockwise in x-y: (r sin a, r cos a)
    vp.m_calls.clear();
    vp.DRAW_SPH(WorldXY(), 1.0, 2, BRUSH_GREEN);
    // Three circles of 4 * 2 = 8 segments follow one another, so calls 8 and 16 open the second
    // and third. Two segments later each has gone a quarter turn, to x = 1 in call 10 and to y = 1
    // in call 18, which shows their planes to be x-z and y-z.
    ASSERT_EQ(vp.Count(RecCall::Line), 24);
    EXPECT_EQ(vp.m_calls[8].a, Vec3<double>(0, 0, 1));
    EXPECT_EQ(vp.m_calls[16].a, Vec3<double>(0, 0, 1));
    ExpectNear(vp.m_calls[10].a, Vec3<double>(1, 0, 0));
    ExpectNear(vp.m_calls[18].a, Vec3<double>(0, 1, 0));
}

TEST(ViewportDrawings, ArrowShaftAndHeadThresholds)
{
    RecViewport vp;
    Front(vp, 0.1);
    const BRay<double> r(Vec3<double>(0, 0, 0), Vec3<double>(10, 0, 0));
    // The two numbers are the head's length and width in pixels. A length of 1 drops the shaft and
    // a width of 2 drops the head's three lines, independently of each other.
    vp.DRAW_ARROW_SCR(r, Vec3<double>(0, 0, 1), 1, 6, BRUSH_RED);
    EXPECT_EQ(vp.Count(RecCall::Line), 3);  // head only
    vp.m_calls.clear();
    vp.DRAW_ARROW_SCR(r, Vec3<double>(0, 0, 1), 6, 2, BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::Line), 1);  // shaft only
    // The shaft stops at the base of the head, 10 - 6 * 0.1 = 9.4, even when the head itself is
    // left out.
    ExpectNear(vp.m_calls[0].b, Vec3<double>(9.4, 0, 0));
    vp.m_calls.clear();
    vp.DRAW_ARROW_SCR(r, Vec3<double>(0, 0, 1), 6, 6, BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::Line), 4);
    // The width of 6 pixels is 0.6 units, split into 0.3 on either side of the shaft.
    ExpectNear(vp.m_calls[1].a, Vec3<double>(9.4, 0.3, 0));  // base - n: n = u x side = (0, -1, 0)
    ExpectNear(vp.m_calls[1].b, Vec3<double>(9.4, -0.3, 0));
    EXPECT_EQ(vp.m_calls[2].a, Vec3<double>(10, 0, 0));
}

TEST(ViewportDrawings, Arrow3DCrossesHeadsOnTheOtherAxes)
{
    // The heads lie on the two axes other than the direction's largest component, taken in cyclic
    // order: x gives 1 and 2, y gives 2 and 0, z gives 0 and 1. Sizes are compared without sign,
    // as -3 shows, and on a tie the earlier axis wins, so (0, 1, 1) counts as y.
    struct Case {
        Vec3<double> dir;
        int side1, side2;
    } const cases[] = {
        {{1, 1, 0}, 1, 2}, {{1, 2, 0}, 2, 0}, {{0, 1, 1}, 2, 0},
        {{1, 0, 1}, 1, 2}, {{1, 1, 2}, 0, 1}, {{-3, 1, 2}, 1, 2},
    };
    for (const Case& c : cases) {
        RecViewport got, want;
        Front(got, 0.1);
        Front(want, 0.1);
        const BRay<double> r(Vec3<double>(1, 2, 3), c.dir);
        got.DRAW_ARROW3D_SCR(r, 5, 6, BRUSH_WHITE);
        Vec3<double> e1(0, 0, 0), e2(0, 0, 0);
        e1[c.side1] = 1;
        e2[c.side2] = 1;
        // The expected calls come from two plain arrows, four lines each, in the order side1 then
        // side2. Swapping the two calls would make the comparison by index fail.
        want.DRAW_ARROW_SCR(r, e1, 5, 6, BRUSH_WHITE);
        want.DRAW_ARROW_SCR(r, e2, 5, 6, BRUSH_WHITE);
        ASSERT_EQ(got.m_calls.size(), 8u);
        for (size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(got.m_calls[k].a, want.m_calls[k].a) << c.dir.x << c.dir.y << c.dir.z;
            EXPECT_EQ(got.m_calls[k].b, want.m_calls[k].b);
        }
    }
}

TEST(ViewportDrawings, IntegerTextCentredOnThePoint)
{
    RecViewport vp;
    Front(vp);
    vp.DRAW_INT(Vec3<double>(1, 0, 0), -42, BRUSH_RED);
    ASSERT_EQ(vp.m_calls.size(), 1u);
    EXPECT_EQ(vp.m_calls[0].kind, RecCall::TextPix);
    EXPECT_EQ(vp.m_calls[0].text, "-42");
    EXPECT_EQ(vp.m_calls[0].anchor, CAGE9_C);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(600, 400));
    // INT_MIN has no positive counterpart in int, so text built by negating the number first would
    // overflow.
    vp.DRAW_INT(Vec3<double>(1, 0, 0), INT_MIN, BRUSH_RED);
    EXPECT_EQ(vp.m_calls[1].text, "-2147483648");
}

TEST(ViewportDrawings, VectorTextIsCutAt255)
{
    RecViewport vp;
    Front(vp);
    vp.DRAW_VEC3(Vec3<double>(0, 0, 0), Vec3<double>(1, -2.5, 0), BRUSH_RED);
    EXPECT_EQ(vp.m_calls[0].text, "1.000000 -2.500000 0.000000");
    // The first number alone needs 301 digits, a point and six decimals, which is more than the
    // limit, so the cut falls inside it and the other two components are lost.
    vp.DRAW_VEC3(Vec3<double>(0, 0, 0), Vec3<double>(1e300, 0, 0), BRUSH_RED);  // 301 digits and more
    EXPECT_EQ(vp.m_calls[1].text.size(), 255u);
    EXPECT_EQ(vp.m_calls[1].text.substr(0, 4), "1000");
    // A short text straight after the cut one shows that nothing of the long text is left over.
    vp.DRAW_INT(Vec3<double>(0, 0, 0), 7, BRUSH_RED);
    EXPECT_EQ(vp.m_calls[2].text, "7");
}

TEST(ViewportDrawings, AxesRunAThousandPixelsPastTheirEnds)
{
    RecViewport vp;
    Front(vp);
    // 1000 pixels are 10 units at 0.01. DRAW_AXIS adds them at both ends, giving -10 to 11, and
    // DRAW_HAXIS only past the second point, giving 0 to 12.
    vp.DRAW_AXIS(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), BRUSH_RED);
    vp.DRAW_HAXIS(Vec3<double>(0, 0, 0), Vec3<double>(0, 2, 0), BRUSH_RED);
    // Equal ends give no direction to extend along. The line is still recorded, with both ends
    // equal.
    vp.DRAW_AXIS(Vec3<double>(1, 1, 1), Vec3<double>(1, 1, 1), BRUSH_RED);  // collapses to a point
    ASSERT_EQ(vp.m_calls.size(), 3u);
    ExpectNear(vp.m_calls[0].a, Vec3<double>(-10, 0, 0));
    ExpectNear(vp.m_calls[0].b, Vec3<double>(11, 0, 0));
    EXPECT_EQ(vp.m_calls[1].a, Vec3<double>(0, 0, 0));
    ExpectNear(vp.m_calls[1].b, Vec3<double>(0, 12, 0));
    EXPECT_EQ(vp.m_calls[2].a, vp.m_calls[2].b);

    vp.m_calls.clear();
    vp.DRAW_AXIS_SCR(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 1);
    EXPECT_EQ(vp.m_calls[0].pa, vp.CalcPntWorldToPix(Vec3<double>(-10, 0, 0)));
    EXPECT_EQ(vp.m_calls[0].pb, vp.CalcPntWorldToPix(Vec3<double>(11, 0, 0)));
}

TEST(ViewportDrawings, RayRulerCrossAndComment)
{
    RecViewport vp;
    Front(vp, 0.1);
    vp.DRAW_RAY(BRay<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 2, 0)), BRUSHSIZE_2, 10, BRUSH_RED);
    ASSERT_EQ(vp.m_calls.size(), 2u);
    EXPECT_EQ(vp.m_calls[0].kind, RecCall::Pnt);
    EXPECT_EQ(vp.m_calls[0].size, 2);
    ExpectNear(vp.m_calls[1].b, Vec3<double>(1, 2, 0));  // not normalised
    vp.m_calls.clear();
    vp.DRAW_RULER(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), 10, BRUSH_RED);
    ExpectNear(vp.m_calls[0].a, Vec3<double>(1, 0, 0));
    // 10 pixels are one unit at 0.1, and the mark reaches that far to each side of the point, from
    // 1 to -1.
    ExpectNear(vp.m_calls[0].b, Vec3<double>(-1, 0, 0));
    vp.m_calls.clear();
    // The axes have lengths 2 and 3, yet the arm ends at y = 1, which is 10 pixels. The cross
    // takes only directions from the system, not its scale.
    vp.DRAW_CROSS(Vec3<double>(0, 0, 0), 10, System({2, 0, 0}, {0, 3, 0}, {0, 0, 1}), BRUSH_RED);
    ASSERT_EQ(vp.m_calls.size(), 2u);
    ExpectNear(vp.m_calls[1].a, Vec3<double>(0, 1, 0));
    vp.m_calls.clear();
    vp.DRAW_CROSS_SCR(Vec3<double>(0, 0, 0), 5, BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 2);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(45, 40));
    EXPECT_EQ(vp.m_calls[1].pb, Vec2<int>(50, 45));

    RecViewport lw(RecHost::LightWave);
    Front(lw, 0.1);
    lw.DRAW_COMMENT_NORM(Vec3<double>(0, 0, 0), Vec3<double>(0, 1, 0), 0.5, 10, "note", BRUSH_RED);
    ASSERT_EQ(lw.Count(RecCall::Text), 1);
    // The text is moved 0.5 along the normal in world units; the pixel size of 0.1 plays no part
    // in this offset.
    ExpectNear(lw.m_calls[0].a, Vec3<double>(0, 0.5, 0));
}

TEST(ViewportDrawings, DottedLineStepsAndEnds)
{
    RecViewport vp;
    Front(vp, 0.1);                              // 100 x 80 pixels
    const Vec3<double> a(-5, 0, 0), b(5, 0, 0);  // 100 pixels apart
    // Dots start at the first end and stop before the second, so the count is the length over the
    // step, rounded up: a step of 30 puts them at 0, 30, 60 and 90. Steps of 0 and below act as 1,
    // since they would otherwise never advance.
    const int cases[][2] = {{10, 10}, {30, 4}, {1, 100}, {0, 100}, {-5, 100}, {200, 1}};
    for (const auto& c : cases) {
        vp.m_calls.clear();
        vp.DRAW_LINE_DOT_SCR(a, b, c[0], BRUSHSIZE_0, BRUSH_WHITE);
        EXPECT_EQ(vp.Count(RecCall::PntPix), c[1]) << c[0];
    }
    vp.m_calls.clear();
    vp.DRAW_LINE_DOT_SCR(a, b, 10, BRUSHSIZE_1, BRUSH_WHITE);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(0, 40));
    EXPECT_EQ(vp.m_calls[9].pa, Vec2<int>(90, 40));
    EXPECT_EQ(vp.m_calls[9].size, 1);
    // Coinciding pixels: nothing; far-off points end.
    vp.m_calls.clear();
    vp.DRAW_LINE_DOT_SCR(a, a, 10, BRUSHSIZE_0, BRUSH_WHITE);
    EXPECT_EQ(vp.m_calls.size(), 0u);
    // Both ends saturate, and one dot per pixel between the int limits would be about four billion
    // calls. The test asks only that the line ends and draws something.
    vp.DRAW_LINE_DOT_SCR(Vec3<double>(-1e12, 0, 0), Vec3<double>(1e12, 0, 0), 0, BRUSHSIZE_0, BRUSH_WHITE);
    EXPECT_GT(vp.m_calls.size(), 0u);
    vp.m_calls.clear();
    vp.DRAW_LINE_DASH_SCR(a, b, 4, 4, BRUSH_WHITE);
    EXPECT_EQ(vp.m_calls.size(), 0u);
}

// ---- composites ----

TEST(ViewportComposites, CoordinateSystemGlyphs)
{
    RecViewport lw(RecHost::LightWave);
    Front(lw, 0.1);
    const CSys<double> cs = System({2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 1});
    lw.DRAW_CSYS(cs, BRUSH_RED, 10);
    ASSERT_EQ(lw.m_calls.size(), 6u);
    EXPECT_EQ(lw.m_calls[0].text, "x");
    EXPECT_EQ(lw.m_calls[0].brush, BRUSH_GREEN);
    // The axes are 2 long, but the label stands 10 pixels = 1 unit from the origin at (1, 1, 1),
    // so the length comes from the argument. Text and line alternate for each axis, which puts the
    // z label in call 4.
    ExpectNear(lw.m_calls[0].a, Vec3<double>(2, 1, 1));
    EXPECT_EQ(lw.m_calls[1].brush, BRUSH_RED);
    EXPECT_EQ(lw.m_calls[4].text, "z");

    lw.m_calls.clear();
    lw.DRAW_UCS(cs, BRUSH_RED, 50);
    ASSERT_EQ(lw.m_calls.size(), 4u);
    ExpectNear(lw.m_calls[1].a, Vec3<double>(1 - 100, 1, 1));  // the full axis through the origin
    // The axis reaches 50 pixels = 5 units from the origin, to 6, and is then extended by 1000
    // pixels = 100 units at both ends.
    ExpectNear(lw.m_calls[1].b, Vec3<double>(6 + 100, 1, 1));

    lw.m_calls.clear();
    lw.DRAW_CSYS_XY(cs, BRUSH_RED, 10);
    ASSERT_EQ(lw.Count(RecCall::Text), 2);
    // The label lies 16 pixels from the origin, 1 + 1.6 = 2.6, which is 6 more than the 10 passed
    // in.
    ExpectNear(lw.m_calls[0].a, Vec3<double>(2.6, 1, 1));
    EXPECT_EQ(lw.Count(RecCall::Line), 8);

    lw.m_calls.clear();
    lw.DRAW_CSYS_BOXCS(WorldXY(), Box3({0, 0, 0}, {1, 2, 3}), BRUSH_RED);
    ASSERT_EQ(lw.Count(RecCall::Pnt), 8);
    ASSERT_EQ(lw.Count(RecCall::Line), 4);
    // Corners go round the bottom first and then round the top in the same sense, so call 2 is the
    // bottom corner opposite the start and call 7 the last one on top. The four lines that follow
    // frame only the bottom.
    EXPECT_EQ(lw.m_calls[2].a, Vec3<double>(1, 2, 0));
    EXPECT_EQ(lw.m_calls[7].a, Vec3<double>(0, 2, 3));
    EXPECT_EQ(lw.m_calls[7].size, 1);
    for (int k = 8; k < 12; ++k) EXPECT_EQ(lw.m_calls[k].a.z, 0.0);
}

TEST_F(ViewportOptions, GridsDrawOnlyAtThreePixelsAndWithAViewBox)
{
    // Called for its effect on g_opt alone, ahead of the drawings that take their grid step from
    // the options.
    g_opt.ObjDefer();
    RecViewport vp;
    // The cursor node lies far outside the drawn range, so no column or row turns into ticks.
    const Vec2<int> away(1000, 1000);
    // The default step is 0.2 units, which makes 2 pixels at 0.1 and 4 pixels at 0.05. Only the
    // second passes the limit of three.
    for (double ps : {0.1, 0.05}) {
        vp.m_calls.clear();
        vp.SetOrtho(5, ps, Box2(-1, -1, 1, 1));
        vp.DRAW_ORTHO_GRID(WorldXY(), away);
        vp.DRAW_UCS_GRID(WorldXY(), away);
        EXPECT_EQ(vp.m_calls.empty(), ps == 0.1) << ps;
    }
    // The loop left the pixel size at 0.05, where grids do draw, so an empty result can only come
    // from the missing box.
    vp.m_box = false;
    vp.m_calls.clear();
    vp.DRAW_ORTHO_GRID(WorldXY(), away);
    vp.DRAW_UCS_GRID(WorldXY(), away);
    EXPECT_TRUE(vp.m_calls.empty());
    // A zero step draws nothing.
    vp.m_box = true;
    // A loop that advances by a step of 0 would not end, and dividing by it gives no usable node
    // index.
    SetGridUnit(0.0);
    vp.DRAW_ORTHO_GRID(WorldXY(), away);
    vp.DRAW_UCS_GRID(WorldXY(), away);
    EXPECT_TRUE(vp.m_calls.empty());
}

TEST_F(ViewportOptions, GridCursorColumnAndRowDrawAsTicks)
{
    g_opt.ObjDefer();
    RecViewport vp;
    vp.SetOrtho(5, 0.05, Box2(-1, -1.2, 1.2, 1.2));  // i from -5 to 6, j from -6 to 6
    vp.DRAW_ORTHO_GRID(WorldXY(), Vec2<int>(3, 5));
    // The grid has 12 columns and 13 rows. Without column 3 and row 5, 11 * 12 nodes remain as
    // points. The column gives 13 vertical ticks and the row 12 horizontal ones; node (3, 5)
    // belongs to both and is drawn twice.
    EXPECT_EQ(vp.Count(RecCall::Pnt), 11 * 12);
    EXPECT_EQ(vp.Count(RecCall::Line), 13 + 12);
    int vertical = 0, horizontal = 0, both = 0;
    for (const RecCall& c : vp.m_calls) {
        EXPECT_EQ(c.brush, BRUSH_GREY);
        if (c.kind == RecCall::Pnt) {
            EXPECT_EQ(c.size, 0);
            EXPECT_NE(std::lround(c.a.x / 0.2), 3);
            EXPECT_NE(std::lround(c.a.y / 0.2), 5);
            continue;
        }
        if (c.a.x == c.b.x) {
            ++vertical;
            EXPECT_NEAR(c.a.x, 0.6, 1e-12);
            EXPECT_NEAR(c.b.y - c.a.y, 0.08, 1e-12);
            // A tick is 0.08 long and centred on its node, so it begins 0.04, or 0.2 of a step,
            // before it. Adding 0.2 brings the quotient back to the node's number.
            if (std::lround(c.a.y / 0.2 + 0.2) == 5) ++both;
        } else {
            ++horizontal;
            EXPECT_NEAR(c.a.y, 1.0, 1e-12);
            EXPECT_NEAR(c.b.x - c.a.x, 0.08, 1e-12);
            if (std::lround(c.a.x / 0.2 + 0.2) == 3) ++both;
        }
    }
    EXPECT_EQ(vertical, 13);
    EXPECT_EQ(horizontal, 12);
    EXPECT_EQ(both, 2);  // node (3, 5) is a small cross
}

TEST_F(ViewportOptions, UcsGridIsAtMostTwoHundredStepsAcross)
{
    g_opt.ObjDefer();
    RecViewport vp;
    vp.SetOrtho(5, 0.05, Box2(-100, -2, 100, 2));  // 1000 steps wide, 20 high
    vp.DRAW_UCS_GRID(WorldXY(), Vec2<int>(100000, 100000));
    std::set<long> columns, rows;
    for (const RecCall& c : vp.m_calls) {
        columns.insert(std::lround(c.a.x / 0.2));
        rows.insert(std::lround(c.a.y / 0.2));
    }
    // Sets keep each index once, however many nodes share it. The 1000 steps are cut to 200, from
    // -100 to 100 about the view centre, while the 20 steps of height fit and stay as they are.
    EXPECT_EQ(columns.size(), 201u);
    EXPECT_EQ(*columns.begin(), -100);
    EXPECT_EQ(rows.size(), 21u);

    // Centred on the projected view centre, in perspective too.
    vp.m_calls.clear();
    columns.clear();
    vp.SetPersp(Vec3<double>(40, 0, 10), 0.05, Box2(-100, -2, 100, 2), Vec3<double>(40, 0, 0));
    // The eye looks straight down at x = 40 and the UCS plane lies 10 below the view plane, so the
    // centre still meets it at x = 40, which is step 200. The columns therefore run from 100 to
    // 300 rather than around the UCS origin.
    vp.DRAW_UCS_GRID(System({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -10}), Vec2<int>(100000, 100000));
    for (const RecCall& c : vp.m_calls) columns.insert(std::lround(c.a.x / 0.2));
    EXPECT_EQ(columns.size(), 201u);
    EXPECT_EQ(*columns.begin(), 100);
}

TEST(ViewportComposites, AngleDimension)
{
    RecViewport lw(RecHost::LightWave);
    Front(lw);
    const Vec3<double> a(2, 0, 0), v(0, 0, 0), b(0, 4, 0);
    Vec3<double> text, p1, p2;
    EXPECT_NEAR(CalculateAngleDimPos(text, p1, p2, a, v, b), kPi / 2, 1e-15);
    // Both arc ends lie at the same radius of 0.8 although the arms are 2 and 4 long, so the arc
    // stays circular.
    ExpectNear(p1, Vec3<double>(0.8, 0, 0));
    ExpectNear(p2, Vec3<double>(0, 0.8, 0));
    // The text lies on the bisector at 0.8 / 1.75 from the vertex, inside the arc; dividing by the
    // root of 2 splits that distance evenly between x and y.
    const double t = 0.8 / 1.75 / std::sqrt(2.0);
    ExpectNear(text, Vec3<double>(t, t, 0));

    lw.DRAW_ANGLE(a, v, b, BRUSH_RED);
    ASSERT_EQ(lw.Count(RecCall::Line), 8);
    ASSERT_EQ(lw.Count(RecCall::Text), 1);
    ExpectNear(lw.m_calls[0].a, Vec3<double>(0.8, 0, 0));
    ExpectNear(lw.m_calls[7].b, Vec3<double>(0, 0.8, 0));
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(lw.m_calls[k].b.Length(), 0.8, 1e-12);
    // The arc has eight equal segments, so the fourth ends at half the angle, 45 degrees.
    ExpectNear(lw.m_calls[3].b, Vec3<double>(0.8 / std::sqrt(2.0), 0.8 / std::sqrt(2.0), 0));
    EXPECT_EQ(lw.m_calls[8].text, "90.00");
    ExpectNear(lw.m_calls[8].a, text);
}

TEST_F(ViewportOptions, DistanceLabels)
{
    RecViewport vp;
    vp.SetOrtho(1, 0.01, Box2(-5, -4, 5, 4));
    // Coinciding in the top view (same x and z).
    EXPECT_FALSE(vp.DRAW_DISTANCE(Vec3<double>(1, 0, 2), Vec3<double>(1, 5, 2), nullptr));
    EXPECT_TRUE(vp.m_calls.empty());

    DynamicString<char> want;
    // The expected text comes from the same formatter the label is compared with, so the test
    // fixes the units and digits and not the wording of the format.
    Units::PrintfDist(want, 3.0, DistUnits_AutoMetric, 2);
    EXPECT_TRUE(vp.DRAW_DISTANCE(Vec3<double>(0, 0, 0), Vec3<double>(3, 0, 0), nullptr));
    ASSERT_EQ(vp.m_calls.size(), 1u);
    EXPECT_EQ(vp.m_calls[0].text, want.Text());
    EXPECT_EQ(vp.m_calls[0].brush, BRUSH_GREEN);

    // The global units decide the text.
    UnitsData* units = dynamic_cast<UnitsData*>(
        dynamic_cast<HCell*>(g_opt.ObjDefer()->Item(Opt::kGlobal))->TagValueAt(GlobalOpt::kUnits)->Value());
    ASSERT_NE(units, nullptr);
    // The 4 stored here is the digit count that the next line passes to PrintfDist; both have to
    // change together.
    static_cast<IntCell*>(units->TagValueAt(1)->Value())->Ini(4);
    Units::PrintfDist(want, 2.5, units->System(), 4);
    vp.DRAW_DISTANCE(Vec3<double>(0, 0, 0), 2.5);
    // The given string is not drawn: the label shows the formatted 2.5, the same as the call
    // before it.
    vp.DRAW_DISTANCE(Vec3<double>(0, 0, 0), "ignored", 2.5);
    ASSERT_EQ(vp.m_calls.size(), 3u);
    EXPECT_EQ(vp.m_calls[1].text, want.Text());
    EXPECT_EQ(vp.m_calls[2].text, want.Text());
    EXPECT_EQ(vp.m_calls[1].pa, Vec2<int>(500, 400));

    RecViewport c4d(RecHost::Cinema4D);
    c4d.SetOrtho(1, 0.01, Box2(-5, -4, 5, 4));
    // Cinema 4D draws no distances at all, and the overload with a result reports this as false
    // even though the points are well apart.
    EXPECT_FALSE(c4d.DRAW_DISTANCE(Vec3<double>(0, 0, 0), Vec3<double>(3, 0, 0), nullptr));
    c4d.DRAW_DISTANCE(Vec3<double>(0, 0, 0), 2.5);
    c4d.DRAW_DISTANCE(Vec3<double>(0, 0, 0), "x", 2.5);
    EXPECT_TRUE(c4d.m_calls.empty());
}

TEST(ViewportComposites, DimensionPositionTurnsAwayFromTheSide)
{
    Vec3<double> pos(9, 9, 9);
    const Vec3<double> a(0, 0, 0), b(2, 0, 0);
    // The return value is the distance between the points, while the label position comes back
    // through pos. Without a side point it leaves the midpoint (1, 0, 0) towards -y.
    EXPECT_EQ(CalculateDimensionPos(pos, a, b, nullptr, 0.1, 2), 2.0);
    ExpectNear(pos, Vec3<double>(1, -2, 0));
    const Vec3<double> below(1, -5, 0), above(1, 5, 0);
    // The label goes to the side of the line away from the given point: with the point below it
    // moves up to y = 2, and with the point above, down to -2.
    CalculateDimensionPos(pos, a, b, &below, 0.1, 2);
    ExpectNear(pos, Vec3<double>(1, 2, 0));
    CalculateDimensionPos(pos, a, b, &above, 0.1, 2);
    ExpectNear(pos, Vec3<double>(1, -2, 0));
    // Only view types 0 to 2 move the label.
    CalculateDimensionPos(pos, a, b, nullptr, 0.1, 5);
    EXPECT_EQ(pos, Vec3<double>(1, 0, 0));
    // Top view: the perpendicular lies in x-z.
    CalculateDimensionPos(pos, a, b, nullptr, 0.1, 1);
    ExpectNear(pos, Vec3<double>(1, 0, -2));
    pos = Vec3<double>(9, 9, 9);
    // Equal points have no perpendicular, so the result is 0 and pos keeps its preset value.
    // Callers have to look at the result before using pos.
    EXPECT_EQ(CalculateDimensionPos(pos, a, a, nullptr, 0.1, 2), 0.0);
    EXPECT_EQ(pos, Vec3<double>(9, 9, 9));
}

TEST(ViewportComposites, ObjectFrameAndNote)
{
    RecViewport vp;
    vp.SetOrtho(5, 0.01, Box2(-50, -50, 50, 50));
    const BBox<double, false> box = Box3({-1, -1, 0}, {1, 1, 0});
    vp.DRAW_OBJ_NOTE(box, nullptr, BRUSH_RED);
    EXPECT_TRUE(vp.m_calls.empty());
    vp.DRAW_OBJ_NOTE(box, "Wall", BRUSH_RED);
    ASSERT_EQ(vp.m_calls.size(), 1u);
    EXPECT_EQ(vp.m_calls[0].anchor, CAGE9_B);
    EXPECT_EQ(vp.m_calls[0].text, "Wall");
    // Grown by 4 px, then 30 view units below.
    EXPECT_EQ(vp.m_calls[0].pa, vp.CalcPntVptToPix(Vec2<double>(0, -1.04 - 30)));

    vp.m_calls.clear();
    vp.DRAW_OBJ_FRAME(box, "Wall", BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 8);
    ASSERT_EQ(vp.Count(RecCall::TextPix), 1);
    // The box grows by 4 * 0.01 = 0.04 to 1.04 on each side. That makes the frame 208 pixels wide,
    // so the 20-pixel brackets of neighbouring corners do not meet.
    const Vec2<int> lo = vp.CalcPntVptToPix(Vec2<double>(-1.04, -1.04)),
                    hi = vp.CalcPntVptToPix(Vec2<double>(1.04, 1.04));
    for (int k = 0; k < 8; ++k) {
        const RecCall& c = vp.m_calls[k];
        const Vec2<int> d = c.pb - c.pa;
        EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 20);
        EXPECT_TRUE(d.x == 0 || d.y == 0);
        EXPECT_TRUE(c.pa.x == lo.x || c.pa.x == hi.x);
        EXPECT_TRUE(c.pa.y == lo.y || c.pa.y == hi.y);
        // Each bracket runs inwards.
        EXPECT_TRUE(c.pb.x >= lo.x && c.pb.x <= hi.x && c.pb.y <= lo.y && c.pb.y >= hi.y);
    }
    // In perspective the rectangle is not grown.
    RecViewport persp;
    persp.SetPersp(Vec3<double>(0, 0, 10), 0.01, Box2(-50, -50, 50, 50));
    persp.DRAW_OBJ_NOTE(Box3({-1, -1, 0}, {1, 1, 0}), "n", BRUSH_RED);
    // Only the 30 units are taken off the lower edge: -1 - 30 = -31. The box lies in the view
    // plane, so the projection itself does not scale it.
    EXPECT_EQ(persp.m_calls[0].pa, persp.CalcPntVptToPix(Vec2<double>(0, -31)));
}

TEST(ViewportComposites, ScreenFramesBoxesAndHalfAxes)
{
    RecViewport vp;
    Front(vp);
    vp.DRAW_FRAME_SCR(Box2(0, 0, 1, 1), BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 8);
    // Each edge is drawn twice, first in black and one pixel to the right and down, then in the
    // given brush. The order matters because the later line covers the earlier one where they
    // overlap.
    EXPECT_EQ(vp.m_calls[0].brush, BRUSH_BLACK);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(501, 401));
    EXPECT_EQ(vp.m_calls[1].brush, BRUSH_RED);
    EXPECT_EQ(vp.m_calls[1].pa, Vec2<int>(500, 400));
    EXPECT_EQ(vp.m_calls[1].pb, Vec2<int>(600, 400));

    vp.m_calls.clear();
    vp.DRAW_BOX_SCR(Box3({0, 0, 0}, {1, 1, 1}), BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 4);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(500, 400));
    EXPECT_EQ(vp.m_calls[0].pb, Vec2<int>(600, 400));
    // The box is flattened into the view, leaving one rectangle of four lines; the third begins at
    // the corner opposite the start, (1, 1).
    EXPECT_EQ(vp.m_calls[2].pa, Vec2<int>(600, 300));

    vp.m_calls.clear();
    vp.DRAW_HAXIS_SCR(BRay<double>(Vec3<double>(0, 0, 0), Vec3<double>(0, 3, 0)), BRUSH_RED);
    ASSERT_EQ(vp.Count(RecCall::LinePix), 1);
    EXPECT_EQ(vp.m_calls[0].pa, Vec2<int>(500, 400));
    // The line ends at y = 18, well past the view's top edge at 4, and not at the 3 + 10 = 13 that
    // DRAW_HAXIS would give.
    EXPECT_EQ(vp.m_calls[0].pb, vp.CalcPntVptToPix(Vec2<double>(0, 18)));
}

TEST(ViewportComposites, StrokeSymbolsFollowTheirOutlines)
{
    // The outlines' box fractions as the host's buttons give them, digit for digit.
    auto frac = [](double f) { return f; };
    struct Symbol {
        char c;
        std::vector<std::pair<double, double>> uv;
    } const symbols[] = {
        {'-',
         {{0.142857, 0.4285713},
          {0.142857, 0.2928573},
          {0, 0.5},
          {0.142857, 0.7142857},
          {0.142857, 0.5714287},
          {0.857143, 0.5714287},
          {0.857143, 0.7142857},
          {1, 0.5},
          {0.857143, 0.2857143},
          {0.857143, 0.4285713}}},
        {'|',
         {{0.5714287, 0.857143},
          {0.7071427, 0.857143},
          {0.5, 1},
          {0.2857143, 0.857143},
          {0.4285713, 0.857143},
          {0.4285713, 0.142857},
          {0.2857143, 0.142857},
          {0.5, 0},
          {0.7142857, 0.142857},
          {0.5714287, 0.142857}}},
        {'s',
         {{0, 0.333333},
          {0.833333, 0.333333},
          {0.833333, 0},
          {1, 0.5},
          {0.833333, 1},
          {0.833333, 0.666667},
          {0, 0.666667}}},
        {'d',
         {{0, 0.857143},
          {0.714286, 0.142857},
          {0.571429, 0},
          {0.928572, 0.071429},
          {1, 0.428571},
          {0.857143, 0.285714},
          {0.142857, 1}}},
        {'u',
         {{0.142857, 0},
          {0.857143, 0.714286},
          {1, 0.571429},
          {0.928571, 0.928571},
          {0.571429, 1},
          {0.714286, 0.857143},
          {0, 0.142857}}},
    };
    RecViewport vp;
    Front(vp);
    // The box is 3.5 wide and 3 high with an off-centre origin, so swapped axes or a missing
    // offset would show. The first point of '-' lands near (-1 + 0.5, 0.5 + 1.286) = (-0.5,
    // 1.786).
    const BBox2D<double, false> box = Box2(-1, 0.5, 2.5, 3.5);
    for (const Symbol& s : symbols) {
        vp.m_calls.clear();
        vp.DRAW_SYMB_SCR(box, s.c, BRUSH_WHITE);
        const size_t n = s.uv.size();
        ASSERT_EQ(vp.m_calls.size(), n) << s.c;
        for (size_t k = 0; k < n; ++k) {
            auto at = [&](size_t i) {
                return vp.CalcPntVptToPix(Vec2<double>(-1 + 3.5 * frac(s.uv[i].first), 0.5 + 3 * frac(s.uv[i].second)));
            };
            EXPECT_EQ(vp.m_calls[k].pa, at(k)) << s.c << k;
            // The outline is closed: the modulo sends the last line back to the first point, so a
            // symbol has as many lines as points.
            EXPECT_EQ(vp.m_calls[k].pb, at((k + 1) % n)) << s.c << k;
            EXPECT_EQ(vp.m_calls[k].brush, BRUSH_WHITE);
        }
    }
    vp.m_calls.clear();
    // A character without an outline draws nothing.
    vp.DRAW_SYMB_SCR(box, 'x', BRUSH_WHITE);
    EXPECT_TRUE(vp.m_calls.empty());
}

TEST(ViewportHosts, LightWaveFallsBackToWorldLinesOrNothing)
{
    RecViewport lw(RecHost::LightWave);
    Front(lw);
    lw.m_box = false;
    const Vec3<double> a(0, 0, 0), b(1, 1, 0);
    const BBox<double, false> box = Box3({0, 0, 0}, {1, 1, 1});
    lw.DRAW_AXIS_SCR(a, b, BRUSH_RED);
    ASSERT_EQ(lw.Count(RecCall::Line), 1);
    lw.DRAW_FRAME_SCR(Box2(0, 0, 1, 1), BRUSH_RED);
    // The calls are not cleared between these drawings, so the counts are running totals. The
    // frame adds four lines to the axis's one, without the black copies it has on the default
    // host.
    EXPECT_EQ(lw.Count(RecCall::Line), 5);
    // Nothing at all from these.
    lw.DRAW_LINE_SCR_BOLD(a, b, BRUSH_RED);
    lw.DRAW_LINE_DOT_SCR(a, b, 10, BRUSHSIZE_0, BRUSH_RED);
    lw.DRAW_CROSS_SCR(a, 5, BRUSH_RED);
    lw.DRAW_OBJ_FRAME(box, "t", BRUSH_RED);
    lw.DRAW_BOX_SCR(box, BRUSH_RED);
    lw.DRAW_HAXIS_SCR(BRay<double>(a, b), BRUSH_RED);
    lw.DRAW_SYMB_SCR(Box2(0, 0, 1, 1), '-', BRUSH_RED);
    lw.DRAW_ORTHO_GRID(WorldXY(), Vec2<int>(0, 0));
    lw.DRAW_UCS_GRID(WorldXY(), Vec2<int>(0, 0));
    // The total is still 5, which proves that none of the nine calls above recorded anything.
    EXPECT_EQ(lw.m_calls.size(), 5u);
    EXPECT_EQ(lw.Count(RecCall::LinePix), 0);
    // Its texts are its own 3D texts; distances draw.
    EXPECT_TRUE(lw.DRAW_DISTANCE(a, b, nullptr));
    EXPECT_EQ(lw.Count(RecCall::Text), 1);
}

TEST(ViewportHandles, SelfMastered)
{
    // Allocated on the heap because the object must die before the slave does, within the test.
    // The slave does not own it, and after the delete it has to read null instead of the old
    // address.
    auto* vp = new RecViewport();
    EXPECT_TRUE(vp->IsThisSM());
    SSlave<Viewport> slave;
    slave = vp;
    EXPECT_EQ(slave.Obj(), vp);
    EXPECT_TRUE(slave.SharesBlock(*vp->ThisSL()));
    delete vp;
    EXPECT_EQ(slave.Obj(), nullptr);
}

TEST_F(ViewportOptions, EveryDrawingStaysDefinedFarOffAndBeforeTheFirstRefresh)
{
    g_opt.ObjDefer();
    RecViewport far, fresh;
    Front(far);
    fresh.m_viewType = 5;
    const Vec3<double> p(1e12, -1e12, 1e12), q(-1e12, 1e12, 0);
    const BBox<double, false> box = Box3(q, p);
    // The same drawings run against two extremes: coordinates that overflow the pixel range, and a
    // pixel size of 0 with an empty view box. Most results are left open, since reaching the end
    // without undefined arithmetic is the point.
    for (RecViewport* vp : {&far, &fresh}) {
        vp->DRAW_AXIS_SCR(p, q, BRUSH_RED);
        vp->DRAW_LINE_SCR_BOLD(p, q, BRUSH_RED);
        vp->DRAW_CROSS_SCR(p, 1000, BRUSH_RED);
        vp->DRAW_OBJ_NOTE(box, "n", BRUSH_RED);
        vp->DRAW_OBJ_FRAME(box, "f", BRUSH_RED);
        vp->DRAW_BOX_SCR(box, BRUSH_RED);
        vp->DRAW_HAXIS_SCR(BRay<double>(p, q), BRUSH_RED);
        vp->DRAW_SYMB_SCR(Box2(-1e12, -1e12, 1e12, 1e12), 'u', BRUSH_RED);
        vp->DRAW_FRAME_SCR(Box2(-1e12, -1e12, 1e12, 1e12), BRUSH_RED);
        vp->DRAW_DISTANCE(p, q, &p);
        vp->DRAW_ORTHO_GRID(WorldXY(), Vec2<int>(0, 0));
        vp->DRAW_UCS_GRID(WorldXY(), Vec2<int>(0, 0));
    }
    EXPECT_GT(far.Count(RecCall::LinePix), 0);
    // The pixel size 0 of a fresh viewport draws no grid.
    EXPECT_EQ(fresh.Count(RecCall::Pnt), 0);

    // A UCS seen edge-on in perspective: the rays run along its plane, the grid still ends.
    RecViewport persp;
    persp.SetPersp(Vec3<double>(0, 0, 10), 0.05, Box2(-1, -1, 1, 1));
    // The UCS plane is y = 0 and contains the eye, so rays within it never cross it at a single
    // point. The bound is the 200-step limit in both directions, 201 nodes each way.
    persp.DRAW_UCS_GRID(System({1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 10}), Vec2<int>(0, 0));
    EXPECT_LE(persp.m_calls.size(), 201u * 201u);
}
