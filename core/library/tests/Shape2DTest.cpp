#include <gtest/gtest.h>

#include <string>

#include "core/curves/Cur.h"
#include "core/foundation/BFile.h"
#include "core/library/Shape2D.h"
#include "core/library/tests/LibraryFiles.h"
#include "testing/host/CommaLocale.h"
#include "testing/library/LibraryFixtures.h"

namespace {

using V3 = Vec3<double>;

template <class S>
bool ReadText(S& s, const std::string& text)
{
    BFile f;
    return f.SetBytes(text.data(), text.size()) && s.ReadFile(f);
}

// A curve over pool points at p with unit weights, one segment.
void AddCurve(Curs& curs, std::initializer_list<V3> p, int colour)
{
    Cur* c = new Cur(curs.pnts, colour, -1);
    DynamicArray<int> idx;
    DynamicArray<double> w;
    for (const V3& v : p) {
        idx.Add(curs.pnts.AddPoint(v, 4), 4);
        w.Add(1.0, 4);
    }
    ASSERT_GE(c->AddCurSeg(idx, w, 3, false, 1), 0);
    c->RefreshBox();
    ASSERT_TRUE(curs.curs.Move(c, 1));
}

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
        s.m_size = V3(2 / unit, 1 / unit, 0);
        AddCurve(s.m_curs, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)}, 5);
        const std::string path = root.PathOf(LIB_2D, "", "n2.s2d");
        ASSERT_TRUE(s.SaveFile(path.c_str()));
        EXPECT_EQ(ReadTestFile(path), libfiles::kN2) << "unit " << unit;
        Shape2D r(e, LIB_2D);
        ASSERT_TRUE(r.LoadFile(root.Root().c_str(), "", "n2.s2d"));
        ASSERT_EQ(r.m_curs.curs.Count(), 1);
        EXPECT_EQ(r.m_curs.curs[0]->colour, 5);
        EXPECT_TRUE(r.IsPresetValid());
        const std::string again = root.PathOf(LIB_2D, "", "again.s2d");
        ASSERT_TRUE(r.SaveFile(again.c_str()));
        EXPECT_EQ(ReadTestFile(again), libfiles::kN2);
    };
    check(1.0);
    check(0.01);
    CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Reason();
    check(0.01);
}

TEST_F(Shape2DTest, OlderFilesEmptySetsAndHostileFiles)
{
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
    ASSERT_TRUE(ReadText(empty, "shape library 2D version 2\n0\n1 1 0\n0\n"));
    EXPECT_TRUE(empty.m_loaded);
    EXPECT_FALSE(empty.IsPresetValid());

    // A last curve without segments, the file ending right after it.
    Shape2D bare(e, LIB_2D);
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
    };
    for (const Case& c : cases) {
        std::vector<std::string> l = lines;
        l[c.line] = c.text;
        Shape2D s(e, LIB_2D);
        EXPECT_FALSE(ReadText(s, Join(l))) << c.line << ": " << c.text;
        EXPECT_EQ(s.m_curs.curs.Count(), 0) << c.text;
    }
    const std::string& full = libfiles::kN2;
    for (std::size_t n = 0; n <= full.rfind(' '); ++n) {
        Shape2D s(e, LIB_2D);
        EXPECT_FALSE(ReadText(s, full.substr(0, n))) << n;
    }
}

TEST_F(Shape2DTest, AOneDShapeOfTwoCurvesIsNotSavedAndTheOldFileStays)
{
    Shape1D s(e, LIB_1D);
    AddCurve(s.m_curs, {V3(0, 0, 0), V3(0.3, 0, 0), V3(0.6, 0, 0), V3(1, 0, 0)}, 1);
    AddCurve(s.m_curs, {V3(0, 1, 0), V3(0.3, 1, 0), V3(0.6, 1, 0), V3(1, 1, 0)}, 1);
    const std::string path = root.PathOf(LIB_1D, "", "two.s1d");
    ASSERT_TRUE(WriteTestFile(path, "old"));
    EXPECT_FALSE(s.SaveFile(path.c_str()));
    EXPECT_EQ(ReadTestFile(path), "old");
    s.m_curs.curs.DeleteLast();
    ASSERT_TRUE(s.SaveFile(path.c_str()));
    EXPECT_EQ(ReadTestFile(path).rfind("shape library 1D version 2\n0\n1.000000 1.000000 0.000000\n1\n1\n4\n", 0), 0u);
}

TEST_F(Shape2DTest, ThumbnailsAndCurvePieces)
{
    Shape2D s(e, LIB_2D);
    ASSERT_TRUE(ReadText(s, libfiles::kN2));
    RecThumbDraw d;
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
    EXPECT_EQ(d.lines.front().colour, 3);
    EXPECT_EQ(d.lines.front().a, V3(0, 0, 0));
    EXPECT_EQ(d.lines.back().b, V3(0, 0, 0));

    Curs curs;
    AddCurve(curs, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 0, 0), V3(4, 1, 0)}, 1);
    RecThumbDraw five;
    five.DRAW_CURVE(*curs.curs[0]);
    EXPECT_EQ(five.lines.size(), 16u) << "8 x (5 - 3)";
    Curs line;
    ASSERT_GE(line.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 1), 0);
    RecThumbDraw straight;
    straight.DRAW_CURVE(*line.curs[0]);
    EXPECT_EQ(straight.lines.size(), 1u);

    Shape1D tall(e, LIB_1D);
    tall.m_size = V3(1, 4, 0);
    tall.m_mode = 1;
    RecThumbDraw t;
    tall.drawShapeThumb(t, true);
    EXPECT_EQ(t.texts[0].text, "f");
    EXPECT_EQ(t.xScale, 0.25);
    EXPECT_EQ(t.xOffset, 0.375);
    EXPECT_TRUE(t.lines.empty()) << "no curve";
}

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
    EXPECT_FALSE(b.CreateShape(&src, &index, 1));
    EXPECT_STREQ(TheTestSysIO().messages[3]->text.Text(), "2D shape must have closed curves!");
    index = 2;  // modulo the count: curve 0
    EXPECT_FALSE(a.CreateShape(&src, &index, 0));
    EXPECT_STREQ(TheTestSysIO().messages[4]->text.Text(), "1D shape must be opened curve");
    EXPECT_EQ(index, 3) << "a closed curve advances the index";
    EXPECT_TRUE(a.CreateShape(&src, &index, 0));
    EXPECT_EQ(index, 4);
    EXPECT_TRUE(a.m_loaded);
    EXPECT_EQ(a.m_curs.curs.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages.Count(), 5);
    index = 0;
    EXPECT_EQ(b.CreateShape(&src, &index, 0), true);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(b.CreateShape(&src, &index, 2)) << "no such mode";
    EXPECT_EQ(TheTestSysIO().messages.Count(), 5);
}

}  // namespace
