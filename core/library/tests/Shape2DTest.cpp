/*
 * Follows 1D and 2D library shapes through their whole life: made from scene curves, scaled into
 * the unit square, saved, read back and drawn as thumbnail, preview and viewport guide. The curves
 * are stored in unit coordinates and m_size holds the real extent, so the drawing tests check how
 * the two are combined again. Reference texts fix the file format, and damaged copies of them must
 * be refused. The fixture supplies the temporary library root and the elements the shapes are
 * built on, and resets the shared test host whose unit scale and message list the tests use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/curves/Cur.h"
#include "core/foundation/BFile.h"
#include "core/library/Shape2D.h"
#include "core/library/tests/LibraryFiles.h"
#include "core/mesh/GxElements.h"
#include "testing/host/CommaLocale.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/viewport/RecViewport.h"

namespace {

using V3 = Vec3<double>;

// A template because the tests need it for both Shape1D and Shape2D; the text is read from memory,
// with no file on disk.
template <class S>
bool ReadText(S& s, const std::string& text)
{
    BFile f;
    return f.SetBytes(text.data(), text.size()) && s.ReadFile(f);
}

// A curve over pool points at p with unit weights, one segment.
void AddCurve(Curs& curs, std::initializer_list<V3> p, int colour)
{
    // The curve refers to points by their index in the set's own pool, so the points have to be
    // added to curs.pnts, the pool the curve was built on, and not to another set's.
    Cur* c = new Cur(curs.pnts, colour, -1);
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (const V3& v : p) {
        idx.Add(curs.pnts.AddPoint(v, 4), 4);
        w.Add(1.0, 4);
    }
    ASSERT_GE(c->AddCurSeg(idx, w, 3, false, 1), 0);
    // The box depends on the segments, so it is refreshed after the segment is in and before the
    // curve is handed to the set.
    c->RefreshBox();
    ASSERT_TRUE(curs.curs.Move(c, 1));
}

// The test host is shared by the tests; without the reset, messages counted or a unit scale set in
// one test would show up in the next.
class Shape2DTest : public ::testing::Test {
protected:
    void SetUp() override { TheTestSysIO().Reset(); }
    void TearDown() override { TheTestSysIO().Reset(); }
    LibRoot root;
    TestLibElements e;
};

TEST_F(Shape2DTest, TheReference2DFileRoundTripsByteForByte)
{
    auto check = [&](double unit) {
        TheTestSysIO().unitScale = unit;
        Shape2D s(e, LIB_2D);
        // The size is in host units and the file in meters: at unit 0.01 the shape is 200 by 100
        // units and must still be written as 2 by 1. The curve points lie in the unit square and
        // are not converted.
        s.m_size = V3(2 / unit, 1 / unit, 0);
        AddCurve(s.m_curs, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)}, 5);
        const std::string path = root.PathOf(LIB_2D, "", "n2.s2d");
        ASSERT_TRUE(s.SaveFile(path.c_str()));
        EXPECT_EQ(ReadTestFile(path), libfiles::kN2) << "unit " << unit;
        Shape2D r(e, LIB_2D);
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "n2.s2d"));
        ASSERT_EQ(r.m_curs.curs.Count(), 1);
        EXPECT_EQ(r.m_curs.curs[0]->colour, 5);
        // A shape counts as a usable preset once it has a curve; the empty set further down loads
        // but fails this check.
        EXPECT_TRUE(r.IsPresetValid());
        const std::string again = root.PathOf(LIB_2D, "", "again.s2d");
        ASSERT_TRUE(r.SaveFile(again.c_str()));
        EXPECT_EQ(ReadTestFile(again), libfiles::kN2);
    };
    check(1.0);
    check(0.01);
    // The comma locale lasts until the end of the test, so the last check proves that numbers are
    // written and read with dots whatever the locale says.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Reason();
    check(0.01);
}

TEST_F(Shape2DTest, OlderFilesEmptySetsAndHostileFiles)
{
    // Version 1 puts the weight in front of the coordinates, version 2 behind them. A reader that
    // mixed them up would take the row of control point 1, "1 0.5 0.25 0", for the point (1, 0.5,
    // 0.25).
    Shape1D one(e, LIB_1D);
    ASSERT_TRUE(ReadText(one, libfiles::kS1V1));
    ASSERT_EQ(one.m_curs.curs.Count(), 1);
    EXPECT_EQ(one.m_curs.curs[0]->colour, 3);
    EXPECT_EQ(one.m_size, V3(1, 2, 0));
    const BaseSegment<double>& seg = *one.m_curs.curs[0]->segs[0];
    V3 p;
    Vec4<double> pw;
    seg.CalcCP(p, 1);
    seg.CalcPw(pw, 1);
    EXPECT_EQ(p, V3(0.5, 0.25, 0)) << "w x y z";
    EXPECT_EQ(pw.w, 1.0);
    EXPECT_TRUE(one.IsPresetValid());

    Shape2D empty(e, LIB_2D);
    // Zero curves is a well-formed file: it loads, yet the shape is no valid preset because there
    // is nothing to draw.
    ASSERT_TRUE(ReadText(empty, "shape library 2D version 2\n0\n1 1 0\n0\n"));
    EXPECT_TRUE(empty.m_loaded);
    EXPECT_FALSE(empty.IsPresetValid());

    // A last curve without segments, the file ending right after it.
    Shape2D bare(e, LIB_2D);
    // After the size line come one curve, its colour 5 and its segment count 0. The text has no
    // final line break, so the reader must accept the end of the file directly behind a number.
    ASSERT_TRUE(ReadText(bare, "shape library 2D version 2\n0\n1 1 0\n1\n5\n0"));
    ASSERT_EQ(bare.m_curs.curs.Count(), 1);
    EXPECT_EQ(bare.m_curs.curs[0]->colour, 5);

    using libfiles::Join;
    using libfiles::Lines;
    const std::vector<std::string> lines = Lines(libfiles::kN2);
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {0, "shape library 1D version 2"},
        {0, "shape library 2D version 3"},
        {0, "shape library 2D version 0"},
        {0, "shape library 2D version 5"},
        {0, "shape library 2D version -1"},
        {3, "-1"},
        {3, "2147483647"},
        {5, "-1"},
        {6, "3"},
        {6, "2147483647"},
        {7, "nan 0 0 1"},
        {8, "1 0 0 0"},
        {9, "inf 1 0 1"},
        {10, "0 0 0 1e999"},
        {2, "2.0 1.0 0x1p3"},
        {9, "1 1 a 1"},
        {1, "x"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = lines;
        l[c.line] = c.text;
        Shape2D s(e, LIB_2D);
        EXPECT_FALSE(ReadText(s, Join(l))) << c.line << ": " << c.text;
        // A refused file must not leave the curves read before the bad line in the shape.
        EXPECT_EQ(s.m_curs.curs.Count(), 0) << c.text;
    }
    const std::string& full = libfiles::kN2;
    // The bound is the last space, so even the longest cut has lost the whole last number. A later
    // cut could leave a shorter number that still reads well, such as "1." from "1.0", and would
    // rightly load.
    for (std::size_t n = 0; n <= full.rfind(' '); ++n) {
        Shape2D s(e, LIB_2D);
        EXPECT_FALSE(ReadText(s, full.substr(0, n))) << n;
    }

    // The 1D reader, labelled version 1: every cut before its last number, a segment of three
    // control points, a missing label and the other hostile numbers.
    const std::string& v1 = libfiles::kS1V1;
    for (std::size_t n = 0; n <= v1.rfind(' '); ++n) {
        Shape1D s(e, LIB_1D);
        EXPECT_FALSE(ReadText(s, v1.substr(0, n))) << n;
        EXPECT_EQ(s.m_curs.curs.Count(), 0) << n;
    }
    const std::vector<std::string> v1Lines = Lines(v1);
    ASSERT_EQ(v1Lines[4], "segpntcount 4");
    // Version 1 lines carry labels, so a missing "dim" is an error too. The weight comes first in
    // a point row, which makes "0 0.5 0.25 0" a row of weight 0. A segment must have exactly four
    // control points: 3 and 5 both fail.
    const Case oneD[] = {
        {0, "shape library 1D version 3"},
        {0, "shape library 1D version -1"},
        {1, "origin 1.0 2.0"},
        {1, "origin dim 1.0 nan"},
        {2, "sketch color x"},
        {3, "segcount -1"},
        {3, "segcount 2147483647"},
        {4, "segpntcount 3"},
        {4, "segpntcount 5"},
        {6, "1 0.5 inf 0"},
        {6, "0 0.5 0.25 0"},
        {7, "1 0.75 0.5 1e999"},
    };
    for (const Case& c : oneD) {
        std::vector<std::string> l = v1Lines;
        l[c.line] = c.text;
        Shape1D s(e, LIB_1D);
        EXPECT_FALSE(ReadText(s, Join(l))) << c.line << ": " << c.text;
        EXPECT_EQ(s.m_curs.curs.Count(), 0) << c.text;
        EXPECT_FALSE(s.m_loaded) << c.text;
    }
}

// The 1D format has room for one curve only. Saving two must fail before the target is opened for
// writing, or the user's earlier file would be lost.
TEST_F(Shape2DTest, AOneDShapeOfTwoCurvesIsNotSavedAndTheOldFileStays)
{
    Shape1D s(e, LIB_1D);
    AddCurve(s.m_curs, {V3(0, 0, 0), V3(0.3, 0, 0), V3(0.6, 0, 0), V3(1, 0, 0)}, 1);
    AddCurve(s.m_curs, {V3(0, 1, 0), V3(0.3, 1, 0), V3(0.6, 1, 0), V3(1, 1, 0)}, 1);
    const std::string path = root.PathOf(LIB_1D, "", "two.s1d");
    ASSERT_TRUE(WriteTestFile(path, "old"));
    EXPECT_FALSE(s.SaveFile(path.c_str()));
    EXPECT_EQ(ReadTestFile(path), "old");
    // With one curve left the same shape saves, so the refusal came from the count alone.
    s.m_curs.curs.DeleteLast();
    ASSERT_TRUE(s.SaveFile(path.c_str()));
    // rfind with position 0 can match only at the start, so this tests a prefix. The size line
    // reads 1 by 1 because the shape was never given another size.
    EXPECT_EQ(ReadTestFile(path).rfind("shape library 1D version 2\n0\n1.000000 1.000000 0.000000\n1\n1\n4\n", 0), 0u);
}

TEST_F(Shape2DTest, ThumbnailsAndCurvePieces)
{
    Shape2D s(e, LIB_2D);
    ASSERT_TRUE(ReadText(s, libfiles::kN2));
    RecThumbDraw d;
    // The longer side fills the thumbnail and the shorter one is centred. For the size 2 by 1 the
    // y scale is 1 / 2 = 0.5 and the y offset (1 - 0.5) / 2 = 0.25.
    s.drawShapeThumb(d, false);
    ASSERT_EQ(d.texts.size(), 1u);
    EXPECT_EQ(d.texts[0].text, "s");
    EXPECT_EQ(d.texts[0].at, V3(0, 1, 0));
    EXPECT_EQ(d.texts[0].colour, 10);
    EXPECT_EQ(d.xScale, 1.0);
    EXPECT_EQ(d.yScale, 0.5);
    EXPECT_EQ(d.yOffset, 0.25);
    EXPECT_EQ(d.xOffset, 0.0);
    EXPECT_EQ(d.lines.size(), 8u) << "one cubic of 4 control points: 8 x (4 - 3)";
    // Colour 3 although the curve itself has colour 5: the thumbnail does not use the curve's own
    // colour.
    EXPECT_EQ(d.lines.front().colour, 3);
    EXPECT_EQ(d.lines.front().a, V3(0, 0, 0));
    EXPECT_EQ(d.lines.back().b, V3(0, 0, 0));

    Curs curs;
    AddCurve(curs, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 0, 0), V3(4, 1, 0)}, 1);
    RecThumbDraw five;
    // The number of lines follows the control points: 8 for each one above three, but a straight
    // segment of two points needs a single line.
    five.DRAW_CURVE(*curs.curs[0]);
    EXPECT_EQ(five.lines.size(), 16u) << "8 x (5 - 3)";
    Curs line;
    ASSERT_GE(line.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 1), 0);
    RecThumbDraw straight;
    straight.DRAW_CURVE(*line.curs[0]);
    EXPECT_EQ(straight.lines.size(), 1u);

    Shape1D tall(e, LIB_1D);
    // The same fit the other way round: for 1 by 4 the x scale is 1 / 4 = 0.25 and the x offset (1
    // - 0.25) / 2 = 0.375. The letter is written even without a curve.
    tall.m_size = V3(1, 4, 0);
    tall.m_mode = 1;
    RecThumbDraw t;
    tall.drawShapeThumb(t, true);
    EXPECT_EQ(t.texts[0].text, "f");
    EXPECT_EQ(t.xScale, 0.25);
    EXPECT_EQ(t.xOffset, 0.375);
    EXPECT_TRUE(t.lines.empty()) << "no curve";
}

// Walks through the refusals of CreateShape in a fixed order. The messages pile up in the test
// host, so each check looks at the next number, and the index carries over from call to call
// unless it is set again.
TEST_F(Shape2DTest, CreateShapeMessagesAndIndices)
{
    TestToolObj src;
    int index = 0;
    Shape1D a(e, LIB_1D);
    Shape2D b(e, LIB_2D);
    EXPECT_FALSE(a.CreateShape(&src, &index, 0));
    EXPECT_FALSE(b.CreateShape(&src, &index, 0));
    ASSERT_EQ(TheTestSysIO().messages.Count(), 2);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "No curve in scene!");

    // Curve 0 closed, curve 1 open.
    VectorArray<V3, double> tri, zig;
    for (const V3& v : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}) tri.Add(v, 3);
    for (const V3& v : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 0, 0)}) zig.Add(v, 4);
    ASSERT_GE(src.m_curs.AddPolyLine(tri, true, 1, 2), 0);
    ASSERT_GE(src.m_curs.AddPolyLine(zig, false, 1, 2), 0);
    ASSERT_TRUE(src.m_curs.curs[0]->IsClosed());
    ASSERT_FALSE(src.m_curs.curs[1]->IsClosed());
    index = 1;
    EXPECT_FALSE(b.CreateShape(&src, &index, 0));
    EXPECT_STREQ(TheTestSysIO().messages[2]->text.Text(), "2D shape must be closed curve!");
    EXPECT_EQ(index, 1) << "an open curve keeps the index";
    // Mode 1 takes all curves, so one open curve among them is enough to refuse the whole set.
    EXPECT_FALSE(b.CreateShape(&src, &index, 1));
    EXPECT_STREQ(TheTestSysIO().messages[3]->text.Text(), "2D shape must have closed curves!");
    index = 2;  // modulo the count: curve 0
    EXPECT_FALSE(a.CreateShape(&src, &index, 0));
    EXPECT_STREQ(TheTestSysIO().messages[4]->text.Text(), "1D shape must be opened curve");
    EXPECT_EQ(index, 3) << "a closed curve advances the index";
    // The index is 3 now, and 3 modulo 2 is curve 1, the open one. The failed call moved on by
    // itself, so asking again reaches a curve that fits.
    EXPECT_TRUE(a.CreateShape(&src, &index, 0));
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(a.m_loaded);
    EXPECT_EQ(a.m_curs.curs.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages.Count(), 5);
    index = 0;
    EXPECT_EQ(b.CreateShape(&src, &index, 0), true);
    EXPECT_EQ(index, 1);
    // An unknown mode fails silently: the message count stays at 5.
    EXPECT_FALSE(b.CreateShape(&src, &index, 2)) << "no such mode";
    EXPECT_EQ(TheTestSysIO().messages.Count(), 5);
}

}  // namespace

namespace {

using Pts = std::vector<V3>;

// Per segment of curve c of the set, its control points and weights.
std::vector<Pts> ControlPoints(const Curs& curs, int c, std::vector<std::vector<double>>* weights = nullptr)
{
    // The outer vector follows the segments, the inner one their control points. The weights are
    // appended in the same order, so a caller should pass an empty vector.
    std::vector<Pts> out;
    const Cur& cur = *curs.curs[c];
    for (int s = 0; s < cur.segs.Count(); ++s) {
        const BaseSegment<double>& seg = *cur.segs[s];
        out.emplace_back();
        if (weights) weights->emplace_back();
        for (int k = 0; k < seg.Count(); ++k) {
            V3 p;
            Vec4<double> pw;
            seg.CalcCP(p, k);
            seg.CalcPw(pw, k);
            out.back().push_back(p);
            if (weights) weights->back().push_back(pw.w);
        }
    }
    return out;
}

// Returns what the set's AddPolyLine returns; the callers take a value of 0 or more as success.
int AddPolyLine(Curs& curs, const Pts& p, bool closed, int colour = 1)
{
    VectorArray<V3, double> pts;
    for (const V3& v : p) pts.Add(v, int(p.size()));
    return curs.AddPolyLine(pts, closed, colour, 2);
}

TEST_F(Shape2DTest, CreateShapeNormalisesIntoTheUnitSquare)
{
    struct Case {
        const char* what;
        bool twoD;
        int mode;
        std::vector<Pts> source;  // polylines; a 2D case's are closed
        V3 size;
        std::vector<std::vector<Pts>> curves;  // per curve, per segment its control points
    };
    // In the first case the chord runs along Z with length 2 and the height is along Y, so the
    // middle point (5, 1, 1) becomes (1 / 2, 1 / 1). The fitted box starts at (1, 1) and measures
    // 2 by 4, which takes (3, 2) to (1, 0.25). Two outlines share one box, x 1 to 5 and y 0 to 2,
    // so they keep their places to each other: (4, 0) becomes (0.75, 0).
    const Case cases[] = {
        // The chord from the first to the last point is +X already; the YZ plane is the thinnest.
        {"1D end to end, plane chosen",
         false,
         0,
         {{V3(5, 0, 0), V3(5, 1, 1), V3(5, 0, 2)}},
         V3(2, 1, 0),
         {{{V3(0, 0, 0), V3(0.5, 1, 0)}, {V3(0.5, 1, 0), V3(1, 0, 0)}}}},
        {"1D box fitted",
         false,
         1,
         {{V3(1, 1, 0), V3(3, 2, 0), V3(2, 5, 0)}},
         V3(2, 4, 0),
         {{{V3(0, 0, 0), V3(1, 0.25, 0)}, {V3(1, 0.25, 0), V3(0.5, 1, 0)}}}},
        {"2D one curve",
         true,
         0,
         {{V3(1, 1, 0), V3(3, 1, 0), V3(1, 2, 0)}},
         V3(2, 1, 0),
         {{{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1, 0, 0), V3(0, 1, 0)}, {V3(0, 1, 0), V3(0, 0, 0)}}}},
        {"2D all curves, one box",
         true,
         1,
         {{V3(1, 1, 0), V3(3, 1, 0), V3(1, 2, 0)}, {V3(4, 0, 0), V3(5, 0, 0), V3(5, 1, 0)}},
         V3(4, 2, 0),
         {{{V3(0, 0.5, 0), V3(0.5, 0.5, 0)}, {V3(0.5, 0.5, 0), V3(0, 1, 0)}, {V3(0, 1, 0), V3(0, 0.5, 0)}},
          {{V3(0.75, 0, 0), V3(1, 0, 0)}, {V3(1, 0, 0), V3(1, 0.5, 0)}, {V3(1, 0.5, 0), V3(0.75, 0, 0)}}}},
    };
    for (const Case& c : cases) {
        TestToolObj src;
        for (const Pts& p : c.source) ASSERT_GE(AddPolyLine(src.m_curs, p, c.twoD), 0) << c.what;
        int index = 0;
        Shape1D one(e, LIB_1D);
        Shape2D two(e, LIB_2D);
        // The cast on one branch gives both branches the common base type, so s refers to the real
        // object and the checks below are shared.
        CurveShape& s = c.twoD ? static_cast<CurveShape&>(two) : one;
        ASSERT_TRUE(c.twoD ? two.CreateShape(&src, &index, c.mode) : one.CreateShape(&src, &index, c.mode)) << c.what;
        EXPECT_EQ(s.m_size, c.size) << c.what;
        EXPECT_EQ(s.m_mode, c.mode) << c.what;
        EXPECT_TRUE(s.m_loaded) << c.what;
        EXPECT_EQ(s.m_state, 0) << c.what;
        ASSERT_EQ(s.m_curs.curs.Count(), int(c.curves.size())) << c.what;
        for (int k = 0; k < s.m_curs.curs.Count(); ++k) {
            // Exact comparison works here because the expected coordinates are quarters and
            // halves, which a double holds without rounding.
            EXPECT_EQ(ControlPoints(s.m_curs, k), c.curves[k]) << c.what << ", curve " << k;
            EXPECT_EQ(s.m_curs.curs[k]->IsClosed(), c.twoD) << c.what << ", curve " << k;
        }
        EXPECT_EQ(index, c.twoD && c.mode == 1 ? 0 : 1) << c.what << ": all curves leave the index";
        EXPECT_EQ(TheTestSysIO().messages.Count(), 0) << c.what;
    }
}

TEST_F(Shape2DTest, CreateShapeKeepsWeightsAndCopiesFromTheSameSourceAlike)
{
    // A rational cubic with monotone control points: its box is that of its ends.
    TestToolObj src;
    VectorArray<V3, double> cps;
    // The box runs from (1, 1) to (5, 3), so the size is 4 by 2 and the point (2, 1) lands at ((2
    // - 1) / 4, 0) = (0.25, 0).
    for (const V3& v : {V3(1, 1, 0), V3(2, 1, 0), V3(3, 3, 0), V3(5, 3, 0)}) cps.Add(v, 4);
    DynamicArray<double> w;
    for (double v : {1.0, 2.0, 0.5, 1.0}) w.Add(v, 4);
    ASSERT_GE(src.m_curs.AddNCur2(cps, &w, 3, false, 7, 1), 0);
    const std::vector<Pts> expected = {{V3(0, 0, 0), V3(0.25, 0, 0), V3(0.5, 1, 0), V3(1, 1, 0)}};
    // Two shapes made one after the other from one source: the second must not reuse the point
    // numbers of the first one's pool.
    for (int round = 0; round < 2; ++round) {
        Shape1D s(e, LIB_1D);
        int index = 0;
        ASSERT_TRUE(s.CreateShape(&src, &index, 1)) << round;
        EXPECT_EQ(s.m_size, V3(4, 2, 0)) << round;
        ASSERT_EQ(s.m_curs.curs.Count(), 1) << round;
        // Four points in the pool means that just the copied curve's points were added, with
        // nothing left over from the source or the round before.
        EXPECT_EQ(s.m_curs.pnts.Count(), 4) << round;
        std::vector<std::vector<double>> weights;
        EXPECT_EQ(ControlPoints(s.m_curs, 0, &weights), expected) << round;
        // Moving and scaling change positions only; the weights have to arrive untouched or the
        // rational curve would change its form.
        EXPECT_EQ(weights, (std::vector<std::vector<double>>{{1.0, 2.0, 0.5, 1.0}})) << round;
        EXPECT_EQ(s.m_curs.curs[0]->colour, 7) << round;
    }
    EXPECT_EQ(ControlPoints(src.m_curs, 0)[0], (Pts{V3(1, 1, 0), V3(2, 1, 0), V3(3, 3, 0), V3(5, 3, 0)}))
        << "the source stays";
}

TEST_F(Shape2DTest, ACrossingOutlineFailsWithTheCurveCopied)
{
    TestToolObj src;
    // The edge from (0, 0) to (2, 1) crosses the one from (2, 0) to (0, 1) at (1, 0.5).
    const Pts bowTie = {V3(0, 0, 0), V3(2, 1, 0), V3(2, 0, 0), V3(0, 1, 0)};
    ASSERT_GE(AddPolyLine(src.m_curs, bowTie, true), 0);
    Shape2D s(e, LIB_2D);
    const V3 size = s.m_size;
    int index = 0;
    // The outline is closed, so it passes the first checks and fails only after the copy. The
    // shape then counts as loaded, holds the curve in scene coordinates and keeps its old size,
    // and the index has moved on. A caller has to go by the return value, not by m_loaded.
    EXPECT_FALSE(s.CreateShape(&src, &index, 0));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(s.m_loaded);
    EXPECT_EQ(s.m_size, size) << "not normalised";
    ASSERT_EQ(s.m_curs.curs.Count(), 1);
    EXPECT_EQ(ControlPoints(s.m_curs, 0)[1], (Pts{V3(2, 1, 0), V3(2, 0, 0)})) << "as in the scene";
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
}

}  // namespace

namespace {

// DrawGx multiplies the unit square by the size and divides by the longer side. The test also
// fixes the order of the calls on the preview, the exchange of materials, and that the shape
// itself is not changed by being drawn.
TEST_F(Shape2DTest, PreviewKeepsTheProportionsWithTheLongerSideOne)
{
    e.AddMat("A", V3(1, 0, 0));
    e.AddMat("B", V3(0, 1, 0));
    struct Case {
        const char* what;
        bool twoD;
        V3 size;
        Pts curve;  // a polyline in the unit square
        Pts preview;
        V3 boxMax;
    };
    // For 2 by 1 the heights are halved, so (0, 1) becomes (0, 0.5); for 1 by 4 the widths are
    // quartered, so (1, 0.5) becomes (0.25, 0.5). Without a height the y factor is 1 / 2 and not
    // 0, so 0.2 becomes 0.1 and the profile does not collapse.
    const Case cases[] = {
        {"wide",
         true,
         V3(2, 1, 0),
         {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)},
         {V3(0, 0, 0), V3(1, 0, 0), V3(0, 0.5, 0)},
         V3(1, 0.5, 0)},
        {"tall",
         false,
         V3(1, 4, 0),
         {V3(0, 0, 0), V3(1, 0.5, 0), V3(1, 1, 0)},
         {V3(0, 0, 0), V3(0.25, 0.5, 0), V3(0.25, 1, 0)},
         V3(0.25, 1, 0)},
        // A flat profile: its height 0 keeps a unit axis, divided by the width.
        {"no height",
         false,
         V3(2, 0, 0),
         {V3(0, 0, 0), V3(0.5, 0.2, 0), V3(1, 0, 0)},
         {V3(0, 0, 0), V3(0.5, 0.1, 0), V3(1, 0, 0)},
         V3(1, 0.1, 0)},
    };
    for (const Case& c : cases) {
        Shape1D one(e, LIB_1D);
        Shape2D two(e, LIB_2D);
        CurveShape& s = c.twoD ? static_cast<CurveShape&>(two) : one;
        s.m_size = c.size;
        ASSERT_GE(AddPolyLine(s.m_curs, c.curve, c.twoD, 4), 0);
        // Taken before drawing, to be compared afterwards: scaling must work on a copy, or each
        // redraw would shrink the shape further.
        const Pts unit = ControlPoints(s.m_curs, 0)[0];
        RecPreviewElements preview;
        // A material left in the preview from an earlier shape; it must be gone after drawing.
        preview.AddMat("old", V3(0, 0, 1));
        BBox<double, false> box;
        s.DrawGx(box, preview);
        // Both resets come before the curves are written; a reset afterwards would throw the new
        // curves away.
        EXPECT_EQ(preview.log, (std::vector<std::string>{"ResetIn", "ResetOut", "WriteCurs"})) << c.what;
        ASSERT_EQ(preview.mats.Count(), 2) << c.what << ": the shape's materials in place of the preview's";
        EXPECT_STREQ(preview.mats[0]->Text(), "A");
        EXPECT_STREQ(preview.mats[1]->Text(), "B");
        ASSERT_EQ(preview.curves.size(), 1u) << c.what;
        const RecPreviewElements::Curve& w = preview.curves[0];
        EXPECT_EQ(w.kind, "Nurbs Curve");
        EXPECT_EQ(w.colour, 4);
        // Three points give three segments when the outline is closed and two when it is open.
        ASSERT_EQ(w.cps.size(), c.twoD ? 3u : 2u) << c.what;
        Pts starts;
        for (const Pts& seg : w.cps) starts.push_back(seg[0]);
        // The start points of the segments give the whole closed outline; an open curve still
        // lacks its final point.
        if (!c.twoD) starts.push_back(w.cps.back().back());
        EXPECT_EQ(starts, c.preview) << c.what;
        EXPECT_TRUE(box.IsValid()) << c.what;
        EXPECT_EQ(box.min, V3(0, 0, 0)) << c.what;
        EXPECT_EQ(box.max, c.boxMax) << c.what;
        EXPECT_EQ(ControlPoints(s.m_curs, 0)[0], unit) << c.what << ": the shape's own curves stay";
    }

    // Nothing without curves or without a size: the preview keeps what it had.
    Shape2D empty(e, LIB_2D);
    // The first shape has a size but no curve, the second a curve but no size, so each of the two
    // conditions is tested alone.
    Shape2D flat(e, LIB_2D);
    flat.m_size = V3(0, 0, 0);
    ASSERT_GE(AddPolyLine(flat.m_curs, {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}, true), 0);
    for (Shape2D* s : {&empty, &flat}) {
        RecPreviewElements preview;
        preview.AddMat("old", V3(0, 0, 1));
        BBox<double, false> box;
        s->DrawGx(box, preview);
        // An empty log shows that DrawGx returned before the resets, so the previous preview stays
        // visible.
        EXPECT_TRUE(preview.log.empty());
        EXPECT_EQ(preview.mats.Count(), 1);
        EXPECT_FALSE(box.IsValid());
    }
}

TEST_F(Shape2DTest, PreviewGuidesWriteTheModeLetterAndTheFileName)
{
    struct Case {
        bool twoD;
        int mode;
        std::vector<std::string> texts;
    };
    // The letter is written for the 2D modes 0 and 1 only: "s" for one curve, "m" for all curves.
    // Mode 2 shows that an unknown mode drops the letter but still writes the name; a 1D shape has
    // no letter here in either mode.
    const Case cases[] = {
        {true, 0, {"s", "arch.s2d"}}, {true, 1, {"m", "arch.s2d"}}, {true, 2, {"arch.s2d"}},
        {false, 0, {"arch.s2d"}},     {false, 1, {"arch.s2d"}},
    };
    for (const Case& c : cases) {
        Shape1D one(e, LIB_1D);
        Shape2D two(e, LIB_2D);
        CurveShape& s = c.twoD ? static_cast<CurveShape&>(two) : one;
        s.m_mode = c.mode;
        s.m_id.name.SetString("arch.s2d");
        // A host drawing texts at world points; pixel rows 20 (top) to 500 (bottom).
        RecViewport vp(RecHost::LightWave);
        vp.m_pixBox.Set2Pnt(Vec2<int>(10, 20), Vec2<int>(650, 500));
        s.DrawHelpersGx(vp);
        const std::vector<RecCall> texts = vp.Of(RecCall::Text);
        // The guide may draw texts and nothing else, so the filtered list has to be as long as the
        // full one.
        ASSERT_EQ(texts.size(), vp.m_calls.size());
        ASSERT_EQ(texts.size(), c.texts.size()) << c.twoD << " " << c.mode;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].text, c.texts[k]);
            EXPECT_EQ(texts[k].brush, BRUSH_DARK_GREEN);
        }
        // The file name comes last, at 20 - 500 - 16 = -496, so its position follows the height of
        // the viewport.
        EXPECT_EQ(texts.back().a, V3(0, 20 - 500 - 16, 0)) << "top - bottom - 16";
        if (texts.size() == 2) {
            EXPECT_EQ(texts[0].a, V3(0, 0, 0));
        }
    }
}

// The guide shows what CreateShape would pick for the same mode and index: the chord or the box of
// one curve, or one box around all curves. Drawing must not advance the index, as it happens
// before the user has chosen.
TEST_F(Shape2DTest, PickingGuideDrawsTheChosenCurvesBoxOrChord)
{
    TestToolObj src;
    ASSERT_GE(AddPolyLine(src.m_curs, {V3(0, 0, 0), V3(2, 0, 0), V3(0, 1, 0)}, true), 0);
    // This curve leaves the plane Z = 0, so its box has depth and the test can tell the near from
    // the far rectangle.
    ASSERT_GE(AddPolyLine(src.m_curs, {V3(0, 0, 1), V3(1, 2, 3), V3(3, 1, 1)}, false), 0);
    using Lines = std::vector<std::pair<V3, V3>>;
    // The bottom rectangle of a box in the front view (type 5: screen x and y along world X and Y,
    // the viewer on -Z): the rectangle farthest from the viewer, at the box's highest Z.
    auto rect = [](const V3& lo, const V3& hi) {
        // The fifth corner repeats the first, so four pairs of neighbours close the rectangle.
        const V3 p[5] = {V3(lo.x, lo.y, hi.z), V3(hi.x, lo.y, hi.z), hi, V3(lo.x, hi.y, hi.z), V3(lo.x, lo.y, hi.z)};
        Lines l;
        for (int k = 0; k < 4; ++k) l.push_back({p[k], p[k + 1]});
        return l;
    };
    struct Case {
        bool twoD;
        int mode;
        int index;
        Lines lines;
    };
    // The modulo also has to bring a negative index into range: -2 gives curve 0. The box around
    // both curves runs from (0, 0, 0) to (3, 2, 3), and modes without a guide draw nothing.
    const Case cases[] = {
        {false, 0, 3, {{V3(0, 0, 1), V3(3, 1, 1)}}},  // curve 3 mod 2: start to end
        {false, 1, 1, rect(V3(0, 0, 1), V3(3, 2, 3))},
        {false, 1, -2, rect(V3(0, 0, 0), V3(2, 1, 0))},  // -2 mod 2: curve 0
        {false, 2, 0, {}},
        {true, 0, 1, rect(V3(0, 0, 1), V3(3, 2, 3))},
        {true, 1, 0, rect(V3(0, 0, 0), V3(3, 2, 3))},  // all curves
        {true, 3, 0, {}},
    };
    BBox2D<double, false> view;
    view.Set2Pnt(Vec2<double>(-10, -10), Vec2<double>(10, 10));
    for (const Case& c : cases) {
        RecViewport vp;
        // The box is measured along the viewport's axes, so the projection must be set before
        // drawing.
        vp.SetOrtho(5, 0.01, view);
        int index = c.index;
        if (c.twoD) {
            Shape2D(e, LIB_2D).drawShapeViewport(&vp, c.mode, &src, &index);
        } else {
            Shape1D(e, LIB_1D).drawShapeViewport(&vp, c.mode, &src, &index);
        }
        EXPECT_EQ(index, c.index) << "drawing leaves the index";
        // Nothing but lines may be recorded, since the loop below reads each call as one.
        ASSERT_EQ(vp.Count(RecCall::Line), int(vp.m_calls.size()));
        Lines got;
        for (const RecCall& r : vp.m_calls) {
            got.push_back({r.a, r.b});
            EXPECT_EQ(r.brush, BRUSH_GREEN);
        }
        EXPECT_EQ(got, c.lines) << c.twoD << " mode " << c.mode << " index " << c.index;
    }

    // The box is taken in the viewport's system: seen from the top (screen y along world Z, the
    // viewer on +Y), the bottom rectangle lies at the lowest Y.
    RecViewport top;
    top.SetOrtho(1, 0.01, view);
    int index = 1;
    Shape1D(e, LIB_1D).drawShapeViewport(&top, 1, &src, &index);
    Lines got;
    for (const RecCall& r : top.m_calls) got.push_back({r.a, r.b});
    // Curve 1 has the box (0, 0, 1) to (3, 2, 3). Seen from above, the rectangle lies at Y = 0 and
    // runs around in X and Z, where the front view would have shown X and Y.
    EXPECT_EQ(got, (Lines{{V3(0, 0, 1), V3(3, 0, 1)},
                          {V3(3, 0, 1), V3(3, 0, 3)},
                          {V3(3, 0, 3), V3(0, 0, 3)},
                          {V3(0, 0, 3), V3(0, 0, 1)}}));

    // Nothing without a curve, a source or a viewport.
    TestToolObj none;
    RecViewport vp;
    Shape1D(e, LIB_1D).drawShapeViewport(&vp, 0, &none, &index);
    Shape2D(e, LIB_2D).drawShapeViewport(&vp, 1, &none, &index);
    Shape2D(e, LIB_2D).drawShapeViewport(&vp, 1, nullptr, &index);
    // There is no viewport to record into here; the call just has to return.
    Shape2D(e, LIB_2D).drawShapeViewport(nullptr, 1, &src, &index);
    EXPECT_TRUE(vp.m_calls.empty());
}

}  // namespace

namespace {

TEST_F(Shape2DTest, ThePreviewOfTheToolkitGetsTheCurvesAsLines)
{
    Shape1D s(e, LIB_1D);
    s.m_size = V3(1, 4, 0);
    ASSERT_GE(AddPolyLine(s.m_curs, {V3(0, 0, 0), V3(1, 0.5, 0), V3(1, 1, 0)}, false, 5), 0);
    GxElements preview;
    BBox<double, false> box;
    s.DrawGx(box, preview);
    ASSERT_EQ(preview.m_elems.Count(), 1);
    const EPolDat& d = *preview.m_elems[0];
    // The curve's colour 5 arrives as the sketch of the element, and with no triangles the element
    // is made of lines alone.
    EXPECT_EQ(d.m_sketch, 5);
    EXPECT_EQ(d.m_tris.m_count, 0);
    // Line pairs from the curve's start, inside the preview's box.
    ASSERT_GE(d.m_edges.m_count, 2);
    // Two vertices make one line, so an odd count would leave a line without an end.
    EXPECT_EQ(d.m_edges.m_count % 2, 0);
    const s_GxVert_PosCol& first = d.m_edges.m_array[0];
    EXPECT_EQ(V3(first.x, first.y, first.z), V3(0, 0, 0));
    for (int k = 0; k < d.m_edges.m_count; ++k) {
        const s_GxVert_PosCol& v = d.m_edges.m_array[k];
        // The tolerance is 0: the box that DrawGx returns has to enclose the drawn vertices, not
        // just the control points it was given.
        EXPECT_TRUE(box.IsPntInside(V3(v.x, v.y, v.z), 0)) << k;
    }
    // The size 1 by 4 scales x by 1 / 4 and leaves y at 1.
    EXPECT_EQ(box.max, V3(0.25, 1, 0));
}

}  // namespace

namespace {

// Shapes made from polylines have straight segments of two control points; the files hold cubic
// segments only, so each is written as the cubic of the same line and reads back.
TEST_F(Shape2DTest, AShapeOfStraightSegmentsSavesAsCubicsAndReloads)
{
    TestToolObj src;
    ASSERT_GE(AddPolyLine(src.m_curs, {V3(1, 1, 0), V3(4, 1, 0), V3(1, 4, 0)}, true), 0);
    ASSERT_GE(AddPolyLine(src.m_curs, {V3(0, 0, 0), V3(3, 3, 0), V3(6, 0, 0)}, false), 0);
    // Both shapes share this index. The 2D call takes the closed curve 0 and moves on to 1, so the
    // 1D call finds the open curve.
    int index = 0;
    Shape2D two(e, LIB_2D);
    ASSERT_TRUE(two.CreateShape(&src, &index, 0));
    Shape1D one(e, LIB_1D);
    ASSERT_TRUE(one.CreateShape(&src, &index, 0));
    for (CurveShape* s : {static_cast<CurveShape*>(&two), static_cast<CurveShape*>(&one)}) {
        const std::string name = std::string("lines") + s->Ext();
        const e_LibType type = s == &two ? LIB_2D : LIB_1D;
        ASSERT_TRUE(s->SaveFile(root.PathOf(type, "", name).c_str())) << name;
        // Both readers are built and the matching one is picked, since a file loads only into a
        // shape of its own kind.
        Shape1D r1(e, LIB_1D);
        Shape2D r2(e, LIB_2D);
        CurveShape& r = s == &two ? static_cast<CurveShape&>(r2) : r1;
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", name.c_str())) << name;
        ASSERT_EQ(r.m_curs.curs.Count(), 1);
        const std::vector<Pts> was = ControlPoints(s->m_curs, 0), got = ControlPoints(r.m_curs, 0);
        ASSERT_EQ(got.size(), was.size()) << name;
        for (std::size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(was[k].size(), 2u);
            ASSERT_EQ(got[k].size(), 4u) << name << " segment " << k;
            for (int j = 0; j < 4; ++j) {
                // A straight line is a cubic whose control points lie at its thirds: from (0, 0)
                // to (1, 0) they are at x = 0, 1/3, 2/3 and 1. The file keeps six decimals, so 1/3
                // comes back as 0.333333, off by about 3.3e-7 and within the tolerance of 5e-7.
                const V3 want = was[k][0] + (was[k][1] - was[k][0]) * (j / 3.0);
                for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[k][j][a], want[a], 5e-7) << name << " " << k << " " << j;
            }
        }
        // The file holds plain control points, so the reader has to join the end of an outline to
        // its start again; otherwise a reloaded 2D shape would count as open.
        EXPECT_EQ(r.m_curs.curs[0]->IsClosed(), s == &two) << name << ": a 2D outline is closed again";
        const std::string again = root.PathOf(type, "", "again" + std::string(s->Ext()));
        ASSERT_TRUE(r.SaveFile(again.c_str()));
        // The first save has already turned lines into cubics and rounded them, so a second save
        // must not change a byte.
        EXPECT_EQ(ReadTestFile(again), ReadTestFile(root.PathOf(type, "", name))) << name;
    }
}

}  // namespace

TEST_F(Shape2DTest, WeightsAreSavedExactlyAndReadBack)
{
    // A 1D shape of version 1 whose weights six decimals cannot hold: saved, it loads again with
    // the same weights, in the C locale and a comma one alike; weights six decimals hold keep
    // their six decimals.
    const double weights[4] = {1e-40, 0.1 + 0.2, 2.5, 1};
    std::string text = "shape library 1D version 1\norigin dim 1.0 2.0\nsketch color 3\nsegcount 1\nsegpntcount 4\n";
    const char* const rows[4] = {" 0 0 0\n", " 0.5 0.25 0\n", " 0.75 0.5 0\n", " 1 0 0\n"};
    for (int k = 0; k < 4; ++k) {
        char w[64];
        // Seventeen significant digits bring back any double exactly. The text is built before the
        // comma locale is set, so both runs start from the same text with dots.
        std::snprintf(w, sizeof w, "%.17g", weights[k]);
        text += w + std::string(rows[k]);
    }
    const auto check = [&] {
        const std::string path = root.PathOf(LIB_1D, "", "tiny.s1d");
        ASSERT_TRUE(WriteTestFile(path, text));
        Shape1D s(e, LIB_1D);
        ASSERT_TRUE(s.LoadFile(root.Root().c_str(), "", "tiny.s1d"));
        const std::string again = root.PathOf(LIB_1D, "", "again.s1d");
        ASSERT_TRUE(s.SaveFile(again.c_str()));
        const std::string saved = ReadTestFile(again);
        // The weight ends its row in a saved file, hence the space in front and the line break
        // behind; in the version 1 text above it stands first.
        EXPECT_NE(saved.find(" 1e-40\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(" 0.30000000000000004\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(" 2.500000\n"), std::string::npos) << saved;
        Shape1D r(e, LIB_1D);
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "again.s1d")) << saved;
        ASSERT_EQ(r.m_curs.curs.Count(), 1);
        const BaseSegment<double>& seg = *r.m_curs.curs[0]->segs[0];
        ASSERT_EQ(seg.Count(), 4);
        for (int k = 0; k < 4; ++k) {
            Vec4<double> pw;
            seg.CalcPw(pw, k);
            // An exact comparison on purpose: a tolerance would let 1e-40 pass as 0.
            EXPECT_EQ(pw.w, weights[k]) << k;
        }
        const std::string third = root.PathOf(LIB_1D, "", "third.s1d");
        ASSERT_TRUE(r.SaveFile(third.c_str()));
        // The reloaded weights must choose the same notation again, so the file does not drift
        // from save to save.
        EXPECT_EQ(ReadTestFile(third), saved);
    };
    check();
    // Set only after the first run, so the same check is made once with each decimal sign.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Reason();
    check();
}
