// The 'CUR2' polygon type driven as Modeler drives it: its records, the curve read from the
// polygon's points and tags, the polyline drawn, the cache's change test, and hostile tags.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/NurbCurveType2.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
using P3 = std::array<float, 3>;

// Two cubic segments with clamped knots, four control points each.
const std::vector<P3> kTwoCubics = {{0, 0, 0}, {1, 2, 0},  {2, 2, 0},  {3, 0, 0},
                                    {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};

// The degree comes first and the knots follow without a count of their own. A segment of n control
// points and degree p needs n + p + 1 knots, so 4 points of degree 3 take these 8. Four equal
// knots at either end clamp the segment to its end control points.
std::string CubicKnots() { return ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 1}).Text(); }
std::string Weights(int n, double w = 1.0)
{
    ChunkText t;
    for (int i = 0; i < n; ++i) t.Double(w);
    return t.Text();
}

// The texts of one polygon before they are split for storage. nurb holds the segment count S and
// then a control point count for each segment, nknt the degree and knots of one segment after
// another, nwgt a weight per control point.
struct Tags {
    std::string nurb, nknt, nwgt;
};
Tags TwoCubicTags() { return {ChunkText().Ints({2, 4, 4}).Text(), CubicKnots() + CubicKnots(), Weights(8)}; }

class CurveTypeTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        std::string error;
        ASSERT_TRUE(driver.Start(&Activate_q_NurbCurveType2, &LwHost::Global, error)) << error;
    }
    void TearDown() override
    {
        driver.Stop();
        LwModuleTest::TearDown();
    }

    // AddPoint is called for repeated positions too, so ids follows the control points one to one.
    // An empty text is still stored as a tag, which a reader tells apart from no tag.
    LwPolygonHandle Add(const std::vector<P3>& points, const Tags& tags)
    {
        std::vector<int> ids;
        for (const P3& p : points) ids.push_back(mesh().AddPoint(p[0], p[1], p[2]));
        LwPolygonHandle pol = mesh().AddPolygon(kLwTypeCUR2, ids);
        SetTags(pol, tags);
        return pol;
    }
    void SetTags(LwPolygonHandle pol, const Tags& tags)
    {
        SetText(pol, kLwTagNURB, kLwChainNURB, tags.nurb);
        SetText(pol, kLwTagNKNT, kLwChainNKNT, tags.nknt);
        SetText(pol, kLwTagNWGT, kLwChainNWGT, tags.nwgt);
    }
    // A text longer than a tag holds goes into chain pieces, as the writer stores it.
    void SetText(LwPolygonHandle pol, std::uint32_t tag, std::uint32_t chain, const std::string& text)
    {
        // The plain tag wins over the chain when a text is read. A short text therefore hides old
        // pieces, while a long one must first remove the plain tag, or the old text would still be
        // read.
        if (text.size() <= LwPolygonMesh::kMaxTagLength) {
            ASSERT_TRUE(mesh().SetTag(pol, tag, text));
            return;
        }
        mesh().RemoveTag(pol, tag);
        // k numbers the pieces from 0 in the low bits of the chain code. The numbers must have no
        // gap, because the reader stops at the first one missing.
        for (std::size_t i = 0, k = 0; i < text.size(); i += LwPolygonMesh::kMaxTagLength, ++k)
            ASSERT_TRUE(mesh().SetTag(pol, chain | std::uint32_t(k), text.substr(i, LwPolygonMesh::kMaxTagLength)));
    }
    LwPolygonMesh& mesh() { return host.polygons; }
    std::vector<LwHandlerDriver::Draw> Frame(LwPolygonHandle pol)
    {
        driver.Redraw();
        return driver.DrawsOf(pol);
    }

    // Declared before driver, so that host.polygons exists when driver is built on it and is
    // destroyed after it.
    LwHost host;
    LwHandlerDriver driver{host.polygons};
};

// One curve is one move-to followed by line-tos, so draw 0 alone has lineTo false. A span adds 32
// samples and the curve one more for its end: two segments of one span each make 2 * 32 + 1 = 65.
void ExpectPolyline(const std::vector<LwHandlerDriver::Draw>& draws, std::size_t count)
{
    ASSERT_EQ(draws.size(), count);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].lineTo, i > 0) << i;
        EXPECT_EQ(draws[i].a, 0) << i;
        EXPECT_EQ(draws[i].b, 0) << i;
    }
}
}  // namespace

TEST_F(CurveTypeTest, RecordsAndActivation)
{
    const LwPolygonHandler* r = driver.Record();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 0x43555232u);
    EXPECT_EQ(r->value, 4u);
    EXPECT_EQ(r->display, &NurbCurve_Display);
    EXPECT_EQ(r->genMesh, &NurbCurve_GenMesh);
    EXPECT_EQ(r->tstMesh, &NurbCurve_TstMesh);
    EXPECT_EQ(r->alloc, &NurbCurve_Alloc);
    EXPECT_EQ(r->free, &NurbCurve_Free);
    EXPECT_EQ(r->update, &NurbCurve_Update);
    EXPECT_EQ(r->pick, nullptr);
    EXPECT_EQ(r->bounds, nullptr);
    EXPECT_EQ(driver.Description(), "Nurbs curve definition Plugin");
    const LwInstanceFuncs& f = driver.Funcs();
    EXPECT_EQ(f.create, &NurbCurveCreate);
    EXPECT_EQ(f.copy, &NurbCurveCopy);
    EXPECT_EQ(f.load(nullptr, nullptr), nullptr);
    EXPECT_EQ(f.save(nullptr, nullptr), nullptr);

    LwPolygonHandler copy{};
    EXPECT_EQ(NurbCurveCopy(&copy, const_cast<LwPolygonHandler*>(r)), nullptr);
    EXPECT_EQ(copy.type, r->type);
    EXPECT_EQ(copy.display, r->display);
    EXPECT_EQ(NurbCurveCopy(&copy, nullptr), nullptr);

    // Version 5 only; a null local or a null first field fills nothing and still answers 0.
    LwInstanceFuncs table{};
    LwPolygonHandlerLocal local{&table};
    EXPECT_EQ(Activate_q_NurbCurveType2(4, &LwHost::Global, &local, nullptr), 1);
    EXPECT_EQ(table.create, nullptr);
    EXPECT_EQ(Activate_q_NurbCurveType2(5, &LwHost::Global, nullptr, nullptr), 0);
    LwPolygonHandlerLocal empty{nullptr};
    EXPECT_EQ(Activate_q_NurbCurveType2(5, &LwHost::Global, &empty, nullptr), 0);
    // The table that version 4 left untouched is filled by the same call with version 5, so the
    // version alone makes the difference.
    EXPECT_EQ(Activate_q_NurbCurveType2(5, &LwHost::Global, &local, nullptr), 0);
    EXPECT_EQ(table.describe, &NurbCurveDescribe);
}

TEST_F(CurveTypeTest, TheFixtureTextsAreTheEncodersOwn)
{
    // Small ints take one character, 2 as B and 4 as D, and so do the doubles 0 and 1, as a space
    // and '!'. Other values need more: 64 takes three characters and -1 takes seven. Texts written
    // by hand in the cases further down, such as "C ", rely on these forms.
    const Tags t = TwoCubicTags();
    EXPECT_EQ(t.nurb, "BDD");
    EXPECT_EQ(t.nknt, "C    !!!!C    !!!!");
    EXPECT_EQ(t.nwgt, "!!!!!!!!");
    EXPECT_EQ(ChunkText().Int(64).Text(), "\x22\x40\x41");
    EXPECT_EQ(ChunkText().Int(-1).Text(), "\x26\x7F\x7F\x7F\x7F\x7F\x43");
}

TEST_F(CurveTypeTest, TwoCubicSegmentsDrawOneMoveAnd64Lines)
{
    LwPolygonHandle pol = Add(kTwoCubics, TwoCubicTags());
    const auto draws = Frame(pol);
    ExpectPolyline(draws, 65);
    EXPECT_EQ(driver.Tests(), std::vector<int>{1});
    EXPECT_EQ(driver.UpdateResult(), 0);
    // Clamped ends sit on the end control points; the second segment starts at sample 32.
    EXPECT_FLOAT_EQ(draws[0].x, 0.0f);
    EXPECT_FLOAT_EQ(draws[32].x, 3.0f);
    EXPECT_FLOAT_EQ(draws[32].y, 0.0f);
    EXPECT_FLOAT_EQ(draws[64].x, 6.0f);
    EXPECT_FLOAT_EQ(draws[64].y, 0.0f);
    // The curve itself, not its control polygon: mid-segment it reaches y = 1.5.
    EXPECT_NEAR(draws[16].x, 1.5f, 1e-6);
    // Sample 16 is t = 16 / 32 = 0.5, where the cubic blends its points by 1/8, 3/8, 3/8 and 1/8:
    // y = (3 * 2 + 3 * 2) / 8 = 1.5. The control polygon lies at y = 2 there.
    EXPECT_NEAR(draws[16].y, 1.5f, 1e-6);
    // Drawn again from the cache: the same polyline.
    ExpectPolyline(Frame(pol), 65);
}

TEST_F(CurveTypeTest, ADegreeOneSegmentIs33PointsOnItsLine)
{
    LwPolygonHandle pol = Add({{0, 0, 0}, {2, 4, 0}}, {ChunkText().Ints({1, 2}).Text(),
                                                       ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text(), Weights(2)});
    const auto draws = Frame(pol);
    ExpectPolyline(draws, 33);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_NEAR(draws[i].x, 2.0f * float(i) / 32.0f, 1e-6) << i;
        EXPECT_NEAR(draws[i].y, 4.0f * float(i) / 32.0f, 1e-6) << i;
    }
}

TEST_F(CurveTypeTest, UnreadablePolygonsDrawNothing)
{
    struct Case {
        const char* name;
        std::vector<P3> points;
        Tags tags;
    };
    // Several rows are whole except for the fault they name. p = 4 comes with n = 8 and its full 8
    // + 4 + 1 = 13 knots, and p >= n with its 2 + 3 + 1 = 6, so neither can be refused for want of
    // knots.
    const Tags good = TwoCubicTags();
    const std::string k = CubicKnots();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"S = 0", kTwoCubics, {ChunkText().Int(0).Text(), good.nknt, good.nwgt}},
        {"S = -1", kTwoCubics, {ChunkText().Ints({-1, 4}).Text(), good.nknt, good.nwgt}},
        {"one point", {{0, 0, 0}}, {ChunkText().Ints({1, 1}).Text(), good.nknt, Weights(1)}},
        {"too few points", kTwoCubics, {ChunkText().Ints({3, 4, 4, 4}).Text(), k + k + k, Weights(12)}},
        {"no NKNT", kTwoCubics, {good.nurb, "", good.nwgt}},
        {"negative n", kTwoCubics, {ChunkText().Ints({1, -4}).Text(), k, good.nwgt}},
        {"S = 2^31 - 1", kTwoCubics, {ChunkText().Ints({INT_MAX, 4}).Text(), k, good.nwgt}},
        {"p = -1",
         kTwoCubics,
         {ChunkText().Ints({1, 4}).Text(), ChunkText().Int(-1).Doubles({0, 0, 1, 1}).Text(), good.nwgt}},
        {"p = 4",
         kTwoCubics,
         {ChunkText().Ints({1, 8}).Text(), ChunkText().Int(4).Doubles({0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4}).Text(),
          good.nwgt}},
        {"p >= n",
         kTwoCubics,
         {ChunkText().Ints({1, 2}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 1, 1, 1}).Text(), Weights(2)}},
        {"truncated knots",
         kTwoCubics,
         {ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1}).Raw("PPPP").Text(),
          Weights(4)}},
        {"knot count beyond the text", kTwoCubics, {ChunkText().Ints({1, 4}).Text(), "C ", Weights(4)}},
        {"decreasing knots",
         kTwoCubics,
         {ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, 0.5}).Text(), Weights(4)}},
        {"infinite knot",
         kTwoCubics,
         {ChunkText().Ints({1, 4}).Text(), ChunkText().Int(3).Doubles({0, 0, 0, 0, 1, 1, 1, inf}).Text(), Weights(4)}},
        {"NaN weight", kTwoCubics, {good.nurb, good.nknt, Weights(7) + ChunkText().Double(nan).Text()}},
        {"zero weights", kTwoCubics, {good.nurb, good.nknt, Weights(8, 0.0)}},
        {"negative weight", kTwoCubics, {good.nurb, good.nknt, ChunkText().Double(-2.5).Text() + Weights(7)}},
        {"too few weights", kTwoCubics, {good.nurb, good.nknt, Weights(7)}},
    };
    for (const Case& c : cases) {
        LwPolygonHandle pol = Add(c.points, c.tags);
        // Add has stored the empty text as a tag. Removing it makes the row a polygon without a
        // knot tag instead of one with an empty text.
        if (c.tags.nknt.empty()) mesh().RemoveTag(pol, kLwTagNKNT);
        EXPECT_TRUE(Frame(pol).empty()) << c.name;
        // A failed read must leave nothing behind that a later change test would accept and draw.
        EXPECT_TRUE(Frame(pol).empty()) << c.name << ", second frame";
        mesh().RemovePolygon(pol);
    }
}

TEST_F(CurveTypeTest, AFullChainOf65536PiecesIsRefusedWithoutAllocatingByItsNumbers)
{
    LwPolygonHandle pol = Add(kTwoCubics, TwoCubicTags());
    mesh().RemoveTag(pol, kLwTagNKNT);
    // Every piece full of the largest length character: a count no text can hold.
    const std::string piece(LwPolygonMesh::kMaxTagLength, '?');
    // The loop uses all 65536 values of the low 16 bits, so no missing number ends the chain
    // early. The counter is wider than 16 bits because a 16-bit one could never pass 0xFFFF and
    // the loop would not end.
    for (std::uint32_t k = 0; k <= 0xFFFF; ++k) ASSERT_TRUE(mesh().SetTag(pol, kLwChainNKNT | k, piece));
    EXPECT_TRUE(Frame(pol).empty());
}

TEST_F(CurveTypeTest, ChainedTagsReadAsThePlainOnes)
{
    // Twelve cubic segments: 'NKNT' is longer than one tag holds.
    std::vector<P3> points;
    ChunkText nurb, knots;
    nurb.Int(12);
    for (int s = 0; s < 12; ++s) {
        // x runs on between segments, as 3 * s + 3 is where the next one starts, but y jumps from
        // 1 at j = 3 to 0 at j = 0. The curve is still expected as one polyline with a single
        // move-to.
        for (int j = 0; j < 4; ++j) points.push_back({float(3 * s + j), float(j % 2), 0});
        nurb.Int(4);
        knots.Int(3).Doubles({0, 0, 0, 0, 0.25, 0.25, 0.25, 0.25});
    }
    // If the knots fitted into one tag, the test would pass without a chain being read.
    ASSERT_GT(knots.Text().size(), LwPolygonMesh::kMaxTagLength);
    LwPolygonHandle pol = Add(points, {nurb.Text(), knots.Text(), Weights(48)});
    EXPECT_EQ(pol->tags.count(kLwTagNKNT), 0u);
    ExpectPolyline(Frame(pol), 12 * 32 + 1);
}

TEST_F(CurveTypeTest, ReadPolTagPrefersThePlainTagAndJoinsTheChainUpToAGap)
{
    LwPolygonHandle pol = mesh().AddPolygon(kLwTypeCUR2, {});
    LwPolygonTypeAccess* access = mesh().Access();
    DynamicString<char> text;
    EXPECT_FALSE(LwElements::ReadPolTag(access, pol, kLwTagNURB, kLwChainNURB, text));
    mesh().SetTag(pol, kLwChainNURB | 0, "ab");
    mesh().SetTag(pol, kLwChainNURB | 1, "cd");
    // Number 2 is missing, so the joined text ends with piece 1 and "zz" is left out.
    mesh().SetTag(pol, kLwChainNURB | 3, "zz");
    ASSERT_TRUE(LwElements::ReadPolTag(access, pol, kLwTagNURB, kLwChainNURB, text));
    EXPECT_STREQ(text.Text(), "abcd");
    // An empty plain tag still wins over the pieces. The read succeeds, and the text left from the
    // read before is replaced, not added to.
    mesh().SetTag(pol, kLwTagNURB, "");
    ASSERT_TRUE(LwElements::ReadPolTag(access, pol, kLwTagNURB, kLwChainNURB, text));
    EXPECT_STREQ(text.Text(), "");
    EXPECT_FALSE(LwElements::ReadPolTag(nullptr, pol, kLwTagNURB, kLwChainNURB, text));
}

TEST_F(CurveTypeTest, ChangeTestsAsSeenInTheDrawing)
{
    LwPolygonHandle pol = Add(kTwoCubics, TwoCubicTags());
    ASSERT_EQ(Frame(pol).size(), 65u);

    // Knots edited alone: the old drawing stays.
    const std::string single = ChunkText().Int(1).Doubles({0, 0, 1, 2, 3, 3}).Text();
    // The first segment becomes degree 1 over its 4 control points: 4 + 1 + 1 = 6 knots, with 3
    // spans between 0 and 3. The change test does not notice knots, so the edit waits for a point
    // or weight to change.
    SetText(pol, kLwTagNKNT, kLwChainNKNT, single + CubicKnots());
    ASSERT_EQ(Frame(pol).size(), 65u);
    // A moved point redraws, now with the new knots: 3 spans of the first segment, 1 of the second.
    mesh().MovePoint(pol->points[1], 1, 3, 0);
    const auto moved = Frame(pol);
    ExpectPolyline(moved, 3 * 32 + 32 + 1);

    // A weight change redraws.
    SetText(pol, kLwTagNKNT, kLwChainNKNT, CubicKnots() + CubicKnots());
    SetText(pol, kLwTagNWGT, kLwChainNWGT, ChunkText().Doubles({1, 4, 1, 1, 1, 1, 1, 1}).Text());
    const auto weighted = Frame(pol);
    ASSERT_EQ(weighted.size(), 65u);
    // Sample 16 was halfway along the first straight span, at y = 1.5. On the weighted cubic it is
    // t = 0.5, where the weight 4 pulls the curve toward the moved point, to y = 5.25 / 2.125,
    // about 2.47.
    EXPECT_NE(weighted[16].y, moved[16].y);

    // S set to 0 clears it, and so does cutting the polygon to one point.
    SetText(pol, kLwTagNURB, kLwChainNURB, ChunkText().Int(0).Text());
    EXPECT_TRUE(Frame(pol).empty());
    SetTags(pol, TwoCubicTags());
    ASSERT_EQ(Frame(pol).size(), 65u);
    mesh().SetPolygonPoints(pol, {pol->points[0]});
    EXPECT_TRUE(Frame(pol).empty());
}

TEST_F(CurveTypeTest, AReusedAddressShowsTheNewPolygonAfterItsFirstTest)
{
    LwPolygonHandle first = Add(kTwoCubics, TwoCubicTags());
    ASSERT_EQ(Frame(first).size(), 65u);
    mesh().RemovePolygon(first);
    LwPolygonHandle second = Add({{0, 0, 0}, {2, 4, 0}}, {ChunkText().Ints({1, 2}).Text(),
                                                          ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text(), Weights(2)});
    // The test needs the freed address to be handed out again, since a curve still cached under it
    // would belong to the first polygon. The draw count tells the two apart, 33 against 65.
    ASSERT_EQ(second, first);
    ExpectPolyline(Frame(second), 33);
}

TEST_F(CurveTypeTest, TheReadAnswersAndTheChangeTestOfAnUnchangedCurve)
{
    struct Case {
        const char* name;
        std::string nurb;
        bool read;
        int segments;  // in a curve that held one segment before: a read appends
    };
    const Tags good = TwoCubicTags();
    const Case cases[] = {
        {"two segments", good.nurb, true, 3},
        {"S = 0 clears", ChunkText().Int(0).Text(), false, 0},
        {"S below 0", ChunkText().Ints({-1, 4}).Text(), false, 1},
        {"a refused count clears", ChunkText().Ints({2, 4, 9}).Text(), false, 0},
    };
    for (const Case& c : cases) {
        LwPolygonHandle pol = Add(kTwoCubics, {c.nurb, good.nknt, good.nwgt});
        Points<float> pool;
        NurbsCurve<float> curve(pool);
        // With one segment put in first, the count afterwards tells a read that appends (1 + 2 =
        // 3) from one that clears (0) and one that leaves the curve as it was (1). In the last row
        // 4 + 9 = 13 control points exceed the polygon's 8.
        curve.MoveSegBB(new NurbsSegment<float>(Vec3<float>(0, 0, 0), Vec3<float>(1, 0, 0)), true, false, 1);
        EXPECT_EQ(ScanPolygonNCUR2(curve, pol, mesh().Access()), c.read) << c.name;
        EXPECT_EQ(curve.segs.Count(), c.segments) << c.name;
    }

    // Weights and positions whose double and float products differ: both paths fold the same.
    LwPolygonHandle pol =
        Add({{0.1f, 0.7f, 0}, {1.3f, 2.9f, 0.2f}, {2.1f, 2.2f, 0}, {3.3f, 0.1f, 0}},
            {ChunkText().Ints({1, 4}).Text(), CubicKnots(), ChunkText().Doubles({0.3, 1.7, 0.9, 1.1}).Text()});
    st_NurbCurveInstance2 instance;
    ASSERT_NE(instance.GetMesh(mesh().Access(), pol), nullptr);
    // Building the mesh and testing for a change go over the same numbers separately. If one
    // rounded to float where the other kept double, an unchanged curve would test as changed.
    EXPECT_FALSE(instance.CheckAndMarkForRefresh(mesh().Access(), pol));
    mesh().MovePoint(pol->points[2], 2.1f, 2.3f, 0);
    EXPECT_TRUE(instance.CheckAndMarkForRefresh(mesh().Access(), pol));
}
