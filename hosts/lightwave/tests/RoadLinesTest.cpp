// The Road Lines tool in the headless Modeler: the default dashes of a straight curve and the
// curve gone, a curve too short kept, the double line's offsets, a line of too many pieces left
// out; its form through the conformance table, the rows' visibility and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/RoadLines.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The bounds of one polygon on X and Z. Y is left out because the curves in these tests are laid
// in the plane Y = 0.
struct Extent {
    double x0, x1, z0, z1;
};
Extent Of(const LwCorePolygon& p)
{
    // The ranges start inside out, so the first point sets both ends of each. A polygon without
    // points would stay that way, with x1 far below x0.
    Extent e{1e300, -1e300, 1e300, -1e300};
    for (LwPntID id : p.ids) {
        e.x0 = std::min(e.x0, Pt(id)->xyz[0]);
        e.x1 = std::max(e.x1, Pt(id)->xyz[0]);
        e.z0 = std::min(e.z0, Pt(id)->xyz[2]);
        e.z1 = std::max(e.z1, Pt(id)->xyz[2]);
    }
    return e;
}
}  // namespace

class RoadLinesTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The host is made current before the options are touched. The defaults are saved as well
        // as set, so the record on file and the one in memory agree when a test starts its tool.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // A selected straight curve along X in the Top view's plane, from 0 to len.
    void Line(double len)
    {
        LwMeshBuilder m(m_host.polygons);
        // One linear segment.
        const LwPolygonHandle p = m.PolygonAt(kLwTypeCUR2, {{0, 0, 0}, {len, 0, 0}});
        // The tags make the points a NURBS curve: two points at degree 1 need 2 + 1 + 1 = 4 knots,
        // here 0 0 1 1, and equal weights keep it a plain segment. If the number of points
        // changes, the tags have to follow.
        m_host.polygons.SetTag(p, kLwTagNURB, ChunkText().Ints({1, 2}).Text());
        m_host.polygons.SetTag(p, kLwTagNKNT, ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text());
        m_host.polygons.SetTag(p, kLwTagNWGT, ChunkText().Doubles({1, 1}).Text());
        m.SelectPolygon(p);
    }
    // The pointers are the host's own polygons, so a test fetches the list again after a build
    // instead of keeping an older one.
    std::vector<const LwCorePolygon*> Curves() const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == kLwTypeCUR2) out.push_back(p);
        return out;
    }
    // One build of the tool with the options as set, kept.
    void Build(void (*set)(OPTIONS&) = nullptr)
    {
        // The setter runs after Activate and before Build, so the first build already sees its
        // values; a null setter leaves the options alone. A failed ASSERT returns from this helper
        // only, and the calling test goes on to its own checks.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_RoadLines), 0);
        if (set) set(*options.Obj());
        run.Build();
        run.End(true);
        run.Done();
    }
    LwHost m_host;
};

TEST_F(RoadLinesTest, DefaultDashesReplaceTheCurve)
{
    // Both lengths give the same four dashes. On the curve of 10 a fifth dash would run from 9 to
    // 10 and end exactly at the curve's end, and it is not built.
    for (double len : {10.0, 9.0}) {
        SCOPED_TRACE(len);
        // Without clearing, the second pass would also count the first pass's outlines.
        m_host.polygons.Clear();
        Line(len);
        Build();
        const auto curves = Curves();
        // Four dashes with two sides and two ends each make 16 curves. The source curve has the
        // same type, so it would be a seventeenth if it were still there.
        ASSERT_EQ(curves.size(), 16u);
        std::set<std::pair<double, double>> dashes;
        for (const LwCorePolygon* p : curves) {
            ASSERT_NE(p->surface, nullptr);
            EXPECT_EQ(p->surface->name, "Road Lines");
            const Extent e = Of(*p);
            // A side spans 1 in X and an end spans 0, so 0.5 separates them clearly.
            if (e.x1 - e.x0 > 0.5) {
                // A side: a dash long, 0.065 off the centre line.
                EXPECT_NEAR(e.z1 - e.z0, 0.0, 1e-9);
                EXPECT_NEAR(std::fabs(e.z0), 0.065, 1e-9);
                // Rounding to six decimals lets the two sides of a dash fall on one entry of the
                // set; differences in the last bits would otherwise list a dash twice.
                dashes.insert({std::round(e.x0 * 1e6) / 1e6, std::round(e.x1 * 1e6) / 1e6});
            } else {
                // An end: across the dash, 0.13 long.
                EXPECT_NEAR(e.x1 - e.x0, 0.0, 1e-9);
                EXPECT_NEAR(e.z1 - e.z0, 0.13, 1e-9);
            }
        }
        EXPECT_EQ(dashes, (std::set<std::pair<double, double>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    }
}

TEST_F(RoadLinesTest, ACurveTooShortForADashIsKept)
{
    // The first dash would run from 1 to 2, past the end at 1.5, so no marking fits and the curve
    // must not be deleted.
    Line(1.5);
    Build();
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->ids.size(), 2u);
}

TEST_F(RoadLinesTest, DoubleSolidLinesLieToEachSide)
{
    Line(10);
    // Mode 1 is "double" and line style 0 is "solid", by their places in the form's string lists.
    Build([](OPTIONS& o) {
        o.roadLinesMode = 1;
        o.roadLinesLine1 = 0;
        o.roadLinesLine2 = 0;
    });
    std::set<double> sides;
    for (const LwCorePolygon* p : Curves()) {
        const Extent e = Of(*p);
        // Only the long sides pass, since the ends have no extent in X. Each outline gives 0.13 -
        // 0.065 = 0.065 and 0.13 + 0.065 = 0.195, once on either side of the curve.
        if (e.x1 - e.x0 > 5) sides.insert(std::round(e.z0 * 1e6) / 1e6);
    }
    // Two outlines 0.13 wide whose centre lines lie 0.13 to each side.
    EXPECT_EQ(sides, (std::set<double>{-0.195, -0.065, 0.065, 0.195}));
}

TEST_F(RoadLinesTest, ALineOfTooManyPiecesIsLeftOut)
{
    // A dash of 1e-9 with no space over a length of 10 comes to about 1e10 pieces, far more than
    // may be built.
    EXPECT_GT(RoadLinePieces(1, 10, 0.13, 1e-9, 0, 0.13, 0.26), kRoadMaxPieces);
    EXPECT_EQ(RoadLinePieces(0, 10, 0.13, 1e-9, 0, 0.13, 0.26), 1.0);
    // One period of the dash-dot style is dash 1, space 0.26, dot 0.13 and space 0.26, together
    // 1.65. The dash space of 1 takes no part.
    EXPECT_NEAR(RoadLinePieces(3, 10, 0.13, 1, 1, 0.13, 0.26), 10 / 1.65, 1e-12);
    Line(10);
    Build([](OPTIONS& o) {
        o.roadLinesMode = 1;
        o.roadLinesLine1 = 1;
        o.roadLinesLine2 = 0;
        o.roadLinesLength = 1e-9;
        o.roadLinesDashSpace = 0;
    });
    // The dashes are not built; the solid second line is, so the curve goes.
    const auto curves = Curves();
    // The loop below would pass on an empty list, so the list is checked first.
    ASSERT_FALSE(curves.empty());
    for (const LwCorePolygon* p : curves) {
        const Extent e = Of(*p);
        // The second line's outline lies between z = -0.195 and -0.065. The bound also rules out
        // the source curve, whose z is 0.
        EXPECT_LT(e.z1, 0.0) << "only the second line, on its side";
    }
}

TEST_F(RoadLinesTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoadLines), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_RoadLinesData* d = static_cast<st_RoadLinesData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The smallest offset error the form stores: the 1e-9 typed in the table below comes back as
    // this value. The next line pins it to its literal.
    const double minimum = 1.0 / 63000.0;
    EXPECT_EQ(minimum, 1.5873015873015872e-5);
    // The table lists the rows with their labels and types, the hint codes, the rows hidden at the
    // defaults, and the values to type. A set that is taken returns 2 and one that is refused
    // returns 0: mode 2 is refused because the list has only entries 0 and 1, while a width of -2
    // is taken and stored as 0.
    const XPanelTable table{
        "road lines",
        {{kRoadSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kRoadMode, "Mode", "iChoice", "integer"},
         {kRoadLinesSpace, "Lines Space", "distance", "distance"},
         {kRoadOffsetError, "max offset error", "distance", "distance"},
         {kRoadLine1, "Line 1", "iChoice", "integer"},
         {kRoadLine2, "Line 2", "iChoice", "integer"},
         {kRoadWidth, "Width", "distance", "distance"},
         {kRoadLength, "Length", "distance", "distance"},
         {kRoadDashSpace, "Dash Space", "distance", "distance"},
         {kRoadDotSpace, "DotSpace", "distance", "distance"},
         {kRoadDashDotSpace, "Dash-Dot Space", "distance", "distance"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpValue, kLwXpDivider},
        // The defaults: single, dashes.
        {kRoadLinesSpace, kRoadLine2, kRoadDotSpace, kRoadDashDotSpace},
        {
            {kRoadWidth, S::Double, {-2}, 2, {0}, true, 1, 1},
            {kRoadOffsetError, S::Double, {1e-9}, 2, {minimum}, true, 1, 1},
            {kRoadLength, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
            {kRoadSketchColor, S::Int, {3}, 2, {3}, true, 1, 1},
            {kRoadSketchColor, S::Int, {13}, 0, {0}, false},
            {kRoadMode, S::Int, {2}, 0, {0}, false},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each difference is reported as a failure of its own, so one run shows them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    using Texts = std::vector<std::string>;
    // A choice is stored as its index in these lists, which is what the numbers typed below refer
    // to.
    EXPECT_EQ(form->StringList(kRoadMode), (Texts{"single", "double"}));
    EXPECT_EQ(form->StringList(kRoadLine1), (Texts{"solid", "dash", "dot", "dash-dot"}));
    EXPECT_EQ(form->StringList(kRoadLine2), (Texts{"solid", "dash", "dot", "dash-dot"}));

    // "single" ignores "Line 2": a dotted second line shows nothing while single.
    int v = 2;
    const int before = form->refreshes;
    // The row is hidden in single mode, yet the set is taken and the value kept.
    ASSERT_EQ(form->Set(kRoadLine2, &v), 2);
    EXPECT_GT(form->refreshes, before + 1) << "the tool refreshes the view at once";
    EXPECT_EQ(form->Get(kRoadDotSpace), nullptr);
    v = 1;
    ASSERT_EQ(form->Set(kRoadMode, &v), 2);
    EXPECT_NE(form->Get(kRoadLinesSpace), nullptr);
    EXPECT_NE(form->Get(kRoadLine2), nullptr);
    // The dot chosen while the row was hidden takes effect once the mode is double.
    EXPECT_NE(form->Get(kRoadDotSpace), nullptr);
    // "dash-dot" shows "Length" and "Dash-Dot Space" and hides "Dash Space" and "DotSpace".
    v = 0;
    ASSERT_EQ(form->Set(kRoadMode, &v), 2);
    v = 3;
    ASSERT_EQ(form->Set(kRoadLine1, &v), 2);
    EXPECT_NE(form->Get(kRoadLength), nullptr);
    EXPECT_NE(form->Get(kRoadDashDotSpace), nullptr);
    EXPECT_EQ(form->Get(kRoadDashSpace), nullptr);
    EXPECT_EQ(form->Get(kRoadDotSpace), nullptr);
    run.End(false);
    run.Done();
}

// Seeded curves of one or two segments in the Top plane, each style and mode: the written mesh
// keeps its hash.
TEST_F(RoadLinesTest, MarkingsOverSeededCurvesKeepTheirHash)
{
    // One hash gathers all the runs, so their order and the order of the snapshots are part of the
    // expected value.
    LwMeshHash all;
    LwSeeded draws{7};
    auto next = [&draws] { return draws.Next(); };
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        m_host.polygons.Clear();
        LwMeshBuilder m(m_host.polygons);
        for (int k = 0; k < 5; ++k) {
            // The four draws are taken in the order written: x, z, angle, length. Reordering them,
            // or adding one, shifts every later curve and changes the hash.
            const double x = 10 * next(), z = 10 * next(), a = 6.283185307179586 * next(), len = 1 + 12 * next();
            const double ex = x + len * std::cos(a), ez = z + len * std::sin(a);
            LwPolygonHandle p;
            // Of the five curves, k = 0, 2 and 4 are straight and 1 and 3 are arcs.
            if (k % 2 == 0) {
                p = m.PolygonAt(kLwTypeCUR2, {{x, 0, z}, {ex, 0, ez}});
                m_host.polygons.SetTag(p, kLwTagNURB, ChunkText().Ints({1, 2}).Text());
                m_host.polygons.SetTag(p, kLwTagNKNT, ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text());
                m_host.polygons.SetTag(p, kLwTagNWGT, ChunkText().Doubles({1, 1}).Text());
            } else {
                // A quadratic arc bent off the chord.
                const double mx = 0.5 * (x + ex) - 0.3 * len * std::sin(a),
                             mz = 0.5 * (z + ez) + 0.3 * len * std::cos(a);
                // The middle control point lies 0.3 of the length off the chord. From (0, 0) at
                // angle 0 with length 10 it is (5, 3), and the curve itself reaches z = 1.5. Three
                // points at degree 2 need 3 + 2 + 1 = 6 knots.
                p = m.PolygonAt(kLwTypeCUR2, {{x, 0, z}, {mx, 0, mz}, {ex, 0, ez}});
                m_host.polygons.SetTag(p, kLwTagNURB, ChunkText().Ints({1, 3}).Text());
                m_host.polygons.SetTag(p, kLwTagNKNT, ChunkText().Int(2).Doubles({0, 0, 0, 1, 1, 1}).Text());
                m_host.polygons.SetTag(p, kLwTagNWGT, ChunkText().Doubles({1, 1, 1}).Text());
            }
            m.SelectPolygon(p);
        }
        // The double runs are 1, 3, 5 and 7: their first line is dash or dash-dot, and their
        // second goes through all four styles. The single runs take solid and dot for the first
        // line.
        const int mode = run % 2, line1 = run % 4, line2 = (run / 2) % 4;
        LwToolRun tool(m_host);
        ASSERT_EQ(tool.Activate(&Activate_q_RoadLines), 0);
        options.Obj()->roadLinesMode = mode;
        options.Obj()->roadLinesLine1 = line1;
        options.Obj()->roadLinesLine2 = line2;
        tool.Build();
        // The mesh is hashed while the tool is still active and again after it has ended, so a
        // change in either state shows.
        all.Add(m_host.polygons);
        tool.End(true);
        tool.Done();
        all.Add(m_host.polygons);
    }
    // On a mismatch the new hash is printed in hex; it does not tell which run differs.
    EXPECT_EQ(all.h, 0x450519fe28af9162ull) << std::hex << all.h;
}
