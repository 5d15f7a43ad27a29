// The Line Roof tool in the headless Modeler: its server tags, the three roof types over a line
// clicked in the Top view as closed outward solids of their volumes, the slopes' clamps and the
// near-vertical roof, the conditional rows, the viewport buttons, the guide switches' bytes of the
// options file, "add" over a selected box, a zero width, UVs, and the form against its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RoofLineTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// A snapshot of the host's faces: loops[i] holds the corners of faces[i]. With no faces, lo stays
// above hi. The face pointers belong to the host, so a snapshot is taken again after each build.
struct Written {
    std::vector<std::vector<V3>> loops;
    std::vector<const LwCorePolygon*> faces;
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    int points = 0;
    MeshReport report;
};

// Only polygons of the face type are read, so curves never count. The polygons in skip are left
// out of every figure, which lets a test measure the roof without the box it stands on.
Written FacesOfMesh(const LwHost& host, const std::vector<const LwCorePolygon*>& skip = {})
{
    Written w;
    std::vector<const LwCorePoint*> seen;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        if (p->type != LwMeshBuilder::kFace) continue;
        if (std::find(skip.begin(), skip.end(), p) != skip.end()) continue;
        std::vector<V3> loop;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
            loop.push_back(v);
            w.lo = V3(std::min(w.lo.x, v.x), std::min(w.lo.y, v.y), std::min(w.lo.z, v.z));
            w.hi = V3(std::max(w.hi.x, v.x), std::max(w.hi.y, v.y), std::max(w.hi.z, v.z));
            // Points are told apart by identity, not position: two host points at the same place
            // count twice. That is how a test sees whether two bodies share their points.
            if (std::find(seen.begin(), seen.end(), q) == seen.end()) seen.push_back(q);
        }
        w.loops.push_back(loop);
        w.faces.push_back(p);
    }
    w.points = int(seen.size());
    // The report works from the coordinates in the loops alone, unlike the point count above.
    w.report = CheckMesh(FacesOf(w.loops), 1e-12);
    return w;
}

bool HasPoint(const Written& w, const V3& p)
{
    // The tolerance holds for each axis on its own, and the point may be a corner of any face.
    for (const std::vector<V3>& loop : w.loops)
        for (const V3& q : loop)
            if (std::fabs(q.x - p.x) < 1e-12 && std::fabs(q.y - p.y) < 1e-12 && std::fabs(q.z - p.z) < 1e-12)
                return true;
    return false;
}

// The fallback -99 equals no value the tests expect, so a missing option cannot pass for a real
// one.
int RoofInt(int position) { return LineOptInt(RoofOptTag(position), -99); }
double RoofDbl(int position) { return Roof::DoubleOf(RoofOptTag(position), -99.0); }
}  // namespace

class RoofLineToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    st_RoofLineData* Record(LwToolRun& run) { return static_cast<st_RoofLineData*>(run.Tool().instance); }
    // The form gets the address of the local copy, which is good for the length of the call. A set
    // that is taken returns 2.
    int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int SetDbl(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // The tool with its form, width 2, then the line (0,0,0)-(4,0,0) clicked in the Top view.
    void Start(LwToolRun& run, double width = 2.0)
    {
        // This only opens the tool and types the width; Line places the points, so a test can
        // change settings in between.
        ASSERT_EQ(run.Activate(&Activate_q_RoofLineTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        // The width goes through the form, so the form's own handling of the value applies here
        // too.
        EXPECT_EQ(SetDbl(run, kRoofLineWidth, width), 2);
    }
    void Line(LwToolRun& run)
    {
        // Two clicks lay the line along X, and the step then runs the build. A later Step alone
        // rebuilds over the same points.
        run.Down("Top", {0, 0, 0});
        run.Down("Top", {4, 0, 0});
        run.Step();
    }

    LwHost m_host;
};

TEST_F(RoofLineToolTest, ServerTags)
{
    // The tool is looked up by its place in the server table, so an entry inserted before it
    // breaks this test even if the tool itself is unchanged.
    EXPECT_STREQ(ServerDesc[16].name, "MENU_KALDO5_RoofLineTool");
    EXPECT_EQ(ServerDesc[16].activate, &Activate_q_RoofLineTool);
    const struct {
        const char* text;
        std::uint32_t code;
    } entries[] = {{"Line Roof 5.51", 0}, {"KALDO5_Roofing", 0x20000}, {"Line Roof", 0x10000}, {"", 0}};
    // The last entry, with empty text and code 0, closes the list of tags.
    for (int e = 0; e < 4; ++e) {
        EXPECT_STREQ(ServerDesc[16].tags[e].text, entries[e].text) << e;
        EXPECT_EQ(ServerDesc[16].tags[e].code, entries[e].code) << e;
    }
}

TEST_F(RoofLineToolTest, TheThreeTypesOverALineAreClosedOutwardSolids)
{
    // The defaults: gabled, 45 degrees, centred, "add" on with nothing selected.
    LwToolRun run(m_host);
    Start(run);
    EXPECT_EQ(RoofInt(RoofOpt::kType), 0);
    EXPECT_EQ(RoofInt(RoofOpt::kUnify), 1);
    // Side 2 is "center", so the line runs under the ridge and the width is split 1 to each side.
    EXPECT_EQ(Record(run)->tool->SideValue(), 2);
    EXPECT_EQ(RoofDbl(RoofOpt::kSideSlope), 0.7853981633974483);
    Line(run);
    Written w = FacesOfMesh(m_host);
    // A gable over a line is a triangular prism, so six shared points. Its section is 2 wide and 1
    // high, area 1, and over the length of 4 that makes a volume of 4.
    EXPECT_EQ(w.points, 6);
    EXPECT_TRUE(w.report.Solid()) << w.report.Text();
    EXPECT_NEAR(w.report.volume, 4.0, 1e-12);
    // The ridge rises along +Y in Top; the eaves lie at z = -1 and 1.
    EXPECT_TRUE(HasPoint(w, V3(0, 1, 0)) && HasPoint(w, V3(4, 1, 0)));
    EXPECT_NEAR(w.lo.z, -1, 1e-12);
    EXPECT_NEAR(w.hi.z, 1, 1e-12);
    EXPECT_NEAR(w.lo.y, 0, 1e-12);
    EXPECT_NEAR(w.hi.y, 1, 1e-12);

    // The hip's ridge is 4 - 2 = 2 long: a prism of 2 plus two ends that together form a pyramid
    // of 2 x 2 x 1 / 3 make 3.333. The side roof climbs over the whole width to a height of 2,
    // area 2, volume 8. Going back to type 0 shows that nothing of the other types remains.
    const struct {
        int type;
        double volume;
    } types[] = {{1, 3.3333333333333335}, {2, 8.0}, {0, 4.0}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        EXPECT_EQ(SetInt(run, kRoofLineType, t.type), 2);
        // Each step has to replace the roof of the step before; if that one stayed, the report
        // would cover both bodies.
        run.Step();
        w = FacesOfMesh(m_host);
        EXPECT_TRUE(w.report.Solid()) << w.report.Text();
        EXPECT_NEAR(w.report.volume, t.volume, 1e-12);
    }
    run.End(true);
    run.Done();
}

TEST_F(RoofLineToolTest, SlopesAreClampedAndTheSteepestRoofStaysFinite)
{
    LwToolRun run(m_host);
    Start(run);
    const double deg = std::acos(-1.0) / 180;
    const struct {
        double typed, stored;
    } slopes[] = {{100 * deg, 1.5707963267948966}, {-5 * deg, 0.0}, {30 * deg, 30 * deg}};
    // Slopes are stored in radians and held between 0 and pi/2: 100 degrees becomes pi/2, -5
    // degrees becomes 0 and 30 degrees is kept. The comparison is exact because the limits are
    // stored as they are.
    for (const auto& s : slopes) {
        SCOPED_TRACE(s.typed);
        double v = s.typed;
        EXPECT_EQ(run.Set(kRoofLineSideSlope, &v), 2);
        const double* got = static_cast<const double*>(run.Get(kRoofLineSideSlope));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, s.stored);
    }
    // Typed as pi/2: the builder keeps the ridge finite.
    EXPECT_EQ(SetDbl(run, kRoofLineSideSlope, 2.0), 2);
    // The option itself keeps the full pi/2; only the height of the built roof below shows a
    // smaller angle.
    EXPECT_EQ(RoofDbl(RoofOpt::kSideSlope), 1.5707963267948966);
    Line(run);
    const Written w = FacesOfMesh(m_host);
    EXPECT_TRUE(w.report.Solid()) << w.report.Text();
    EXPECT_TRUE(w.report.finite);
    // The angle is pi/2 less 0.001. With a half width of 1 the ridge height equals its tangent,
    // 999.9997, and the volume is four times that. At pi/2 itself the tangent of a double is about
    // 1.6e16. The tolerances are scaled to the size of the values.
    EXPECT_EQ(std::tan(1.5697963267948967), 999.9996666666933);
    EXPECT_NEAR(w.hi.y, 999.9996666666933, 1e-9 * 999.9996666666933);
    EXPECT_NEAR(w.report.volume, 3999.9986666667733, 1e-9 * 3999.9986666667733);
    run.End(false);
    run.Done();
}

TEST_F(RoofLineToolTest, ConditionalRowsChoicesAndTheFramesTail)
{
    LwToolRun run(m_host);
    Start(run);
    st_RoofLineData* d = Record(run);
    // A hidden row shows as a null Get. A gabled roof has no front or back slope, so the switch
    // for them is hidden too.
    EXPECT_EQ(SetInt(run, kRoofLineType, 0), 2);
    EXPECT_EQ(run.Get(kRoofLineCustFrontBack), nullptr);
    EXPECT_EQ(run.Get(kRoofLineFrontSlope), nullptr);
    EXPECT_EQ(run.Get(kRoofLineBackSlope), nullptr);
    EXPECT_EQ(SetInt(run, kRoofLineType, 1), 2);
    ASSERT_NE(run.Get(kRoofLineCustFrontBack), nullptr);
    // The switch alone decides here: the type stays hipped while the two slope rows go and then
    // come back.
    EXPECT_EQ(SetInt(run, kRoofLineCustFrontBack, 0), 2);
    EXPECT_EQ(run.Get(kRoofLineFrontSlope), nullptr);
    EXPECT_EQ(run.Get(kRoofLineBackSlope), nullptr);
    EXPECT_EQ(SetInt(run, kRoofLineCustFrontBack, 1), 2);
    EXPECT_NE(run.Get(kRoofLineFrontSlope), nullptr);
    EXPECT_NE(run.Get(kRoofLineBackSlope), nullptr);
    // Both slopes follow the same limits as the side slope: 3.0 is stored as pi/2 and -1.0 as 0.
    for (std::uint32_t id : {kRoofLineFrontSlope, kRoofLineBackSlope}) {
        double v = 3.0;
        EXPECT_EQ(run.Set(id, &v), 2);
        EXPECT_EQ(*static_cast<const double*>(run.Get(id)), 1.5707963267948966);
        v = -1.0;
        EXPECT_EQ(run.Set(id, &v), 2);
        EXPECT_EQ(*static_cast<const double*>(run.Get(id)), 0.0);
    }
    EXPECT_EQ(SetInt(run, kRoofLineType, 2), 2);
    // The side type shows these rows as well, with the switch still on from above.
    EXPECT_NE(run.Get(kRoofLineFrontSlope), nullptr);
    // Choices fold into their range; every handled set ends with test and dirty 1.
    const struct {
        std::uint32_t id;
        int typed, stored;
    } choices[] = {{kRoofLineType, -1, 2}, {kRoofLineType, -4, 2}, {kRoofLineType, 7, 1},
                   {kRoofLineSide, -1, 2}, {kRoofLineSide, 4, 1},  {kRoofLineSide, 2, 2}};
    // The folding is modulo 3 with a result that is never negative: -4 + 6 = 2, 7 - 6 = 1 and 4 -
    // 3 = 1. The plain C++ remainder of -4 by 3 is -1, which is no valid choice.
    for (const auto& c : choices) {
        SCOPED_TRACE(c.typed);
        // Both flags are cleared for each case, so a 1 afterwards comes from this set and not from
        // an earlier one.
        d->test = d->dirty = 0;
        int v = c.typed;
        EXPECT_EQ(run.Panel()->Set(c.id, &v), 2);
        EXPECT_EQ(*static_cast<const int*>(run.Get(c.id)), c.stored);
        EXPECT_EQ(d->test, 1);
        EXPECT_EQ(d->dirty, 1);
    }
    // The width takes its absolute value; the roof settings are written without dirtying their tags.
    EXPECT_EQ(SetDbl(run, kRoofLineWidth, -2.5), 2);
    EXPECT_EQ(*static_cast<const double*>(run.Get(kRoofLineWidth)), 2.5);
    // An id the form does not handle returns 0, where a handled one returns 2.
    EXPECT_EQ(SetInt(run, 0x8FFE, 1), 0);
    run.Done();
}

TEST_F(RoofLineToolTest, ViewportButtonsSetTypeUnifyAndSide)
{
    LwToolRun run(m_host);
    Start(run);
    Line(run);
    // The pointer is read once and used after all the clicks, so the buttons have to change the
    // tool in place.
    const NetTool* tool = Record(run)->tool;
    ASSERT_NE(tool, nullptr);
    std::map<std::string, LwVec3> at;
    // The roof starts gabled, so in this order each click changes the type, and the last one
    // brings back the gable that the final check measures.
    for (const auto& [label, type] : {std::pair{"hip", 1}, std::pair{"side", 2}, std::pair{"gab", 0}}) {
        SCOPED_TRACE(label);
        // Button also writes the place of the button into the map, which the layout checks below
        // compare.
        ASSERT_GE(run.Button(kLwAxisTop, label, 0.01, &at[label]), 0);
        EXPECT_EQ(RoofInt(RoofOpt::kType), type);
    }
    // The same button is pressed twice: "add" starts on, goes off and comes back on.
    for (int unify : {0, 1}) {
        ASSERT_GE(run.Button(kLwAxisTop, "add", 0.01, &at["add"]), 0);
        EXPECT_EQ(RoofInt(RoofOpt::kUnify), unify);
    }
    // "cent" comes last so the roof ends centred again, as at the start.
    for (const auto& [label, side] : {std::pair{"left", 0}, std::pair{"right", 1}, std::pair{"cent", 2}}) {
        SCOPED_TRACE(label);
        ASSERT_GE(run.Button(kLwAxisTop, label, 0.01, &at[label]), 0);
        EXPECT_EQ(tool->SideValue(), side);
    }
    // Row 1: gab, hip, side, add left to right; row 2 below it: left, right, cent.
    EXPECT_NEAR(at["hip"][0] - at["gab"][0], 0.3, 1e-6);
    EXPECT_NEAR(at["side"][0] - at["hip"][0], 0.3, 1e-6);
    EXPECT_NEAR(at["add"][0] - at["side"][0], 0.3, 1e-6);
    EXPECT_NEAR(at["left"][0], at["gab"][0], 1e-6);
    // "cent" is third in its row and so stands under "side", the third of the first row.
    EXPECT_NEAR(at["cent"][0], at["side"][0], 1e-6);
    EXPECT_NEAR(at["left"][2] - at["gab"][2], -0.3, 1e-6);
    // The clicks added no point: still the centred gable.
    const Written w = FacesOfMesh(m_host);
    // A click taken for a new point would lengthen the line and change both figures.
    EXPECT_EQ(w.points, 6);
    EXPECT_NEAR(w.report.volume, 4.0, 1e-12);
    run.End(false);
    run.Done();
}

TEST_F(RoofLineToolTest, GuideSwitchesWriteTheirBytesOfTheOptionsFile)
{
    LwToolRun run(m_host);
    Start(run);
    Path<char> record;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    // A marker value in the word between the tested ones: a switch that wrote to the wrong offset
    // would overwrite it. It is set in memory only, so finding 7 in the file also shows that the
    // set saved this word along with its own.
    options.Obj()->roofLineShowGuides = 7;
    // The file is read afresh on each call, as the sets rewrite it. A missing or short file gives
    // -1, which no check accepts.
    const auto word = [&record](std::size_t at) {
        std::ifstream in(record.Text(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::int32_t v = -1;
        if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The offsets 2240, 2244, 2248 and 2252 are four neighbouring 32-bit words. Moving these
    // fields in the record would move them in the saved file too, and this test fails then.
    const struct {
        std::uint32_t id;
        std::size_t at;
    } rows[] = {{kRoofLineShowId, 2252}, {kRoofLineShowDist, 2240}, {kRoofLineShowAng, 2244}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at);
        EXPECT_EQ(SetInt(run, r.id, 1), 2);
        EXPECT_EQ(word(r.at), 1);
        EXPECT_EQ(word(2248), 7);
        // Switching off is checked as well, since a 0 that is never written would leave the 1 in
        // the file.
        EXPECT_EQ(SetInt(run, r.id, 0), 2);
        EXPECT_EQ(word(r.at), 0);
        EXPECT_EQ(word(2248), 7);
    }
    run.Done();
}

TEST_F(RoofLineToolTest, AddJoinsTheRoofToTheSelectedBoxAndLeavesACurve)
{
    for (int unify : {1, 0}) {
        SCOPED_TRACE(unify);
        // Each pass has a host of its own, so no polygon of the first can reach the second.
        LwHost host;
        host.MakeCurrent();
        LwCorePolygon* curve = nullptr;
        std::vector<const LwCorePolygon*> box;
        {
            LwMeshBuilder b(host.polygons);
            // The box is 4 x 1 x 2 with its top at y = 0, exactly the area the roof's underside
            // covers, so the two touch over a whole face.
            for (LwPolygonHandle f : b.Box({0, -1, -1}, {4, 0, 1})) {
                b.SelectPolygon(f);
                box.push_back(f);
            }
            // The curve is selected along with the box, so the tool finds it in the selection and
            // has to pass it over.
            curve = static_cast<LwCorePolygon*>(b.PolygonAt(kLwTypeCUR2, {{6, 0, 0}, {7, 0, 0}, {7, 0, 1}}));
            b.SelectPolygon(curve);
        }
        {
            LwToolRun run(host);
            Start(run);
            // The type is set each time, so the pass does not depend on what an earlier tool left
            // in the options.
            EXPECT_EQ(SetInt(run, kRoofLineType, 0), 2);
            // The tag is checked first because the next line writes through it. The option has no
            // row in the form's table, so it is written straight to its cell.
            ASSERT_NE(RoofOptTag(RoofOpt::kUnify), nullptr);
            *RoofOptTag(RoofOpt::kUnify)->IntM() = unify;
            Line(run);
            run.End(true);
            run.Done();
        }
        const std::vector<LwCorePolygon*>& live = host.polygons.Live();
        // The pointers are compared and not read through, so the check holds even if the polygon
        // were gone.
        EXPECT_EQ(std::count(live.begin(), live.end(), curve), 1) << "the curve keeps its host id";
        const Written w = FacesOfMesh(host);
        if (unify) {
            EXPECT_TRUE(w.report.Solid()) << w.report.Text();
            // One shell is the real proof of the join: 8 for the box and 4 for the roof add up to
            // 12 even for two bodies lying side by side.
            EXPECT_EQ(w.report.shells, 1);
            EXPECT_NEAR(w.report.volume, 12.0, 1e-9);
        } else {
            // The box stays as it was; the roof beside it has points of its own.
            for (const LwCorePolygon* f : box) EXPECT_EQ(std::count(live.begin(), live.end(), f), 1);
            // The box has 8 points and the roof 6. Some of them lie at the same places, but they
            // are counted by identity.
            EXPECT_EQ(w.points, 14);
            const Written roof = FacesOfMesh(host, box);
            EXPECT_EQ(roof.points, 6);
            EXPECT_TRUE(roof.report.Solid()) << roof.report.Text();
            EXPECT_NEAR(roof.report.volume, 4.0, 1e-12);
        }
        // The fixture's host is made current again before the local one is destroyed at the end of
        // the pass.
        m_host.MakeCurrent();
    }
}

TEST_F(RoofLineToolTest, AZeroWidthWritesNothingAndUVsGoOnTheSlopes)
{
    // The name of the map the UVs are written to; the lookup below uses the same one.
    m_host.currentTextureMap = "Texture";
    LwToolRun run(m_host);
    Start(run, 0.0);
    Line(run);
    // The clicks are taken but nothing at all is built, not even flat faces.
    EXPECT_TRUE(m_host.polygons.Live().empty());
    EXPECT_EQ(SetInt(run, kRoofLineUVActive, 1), 2);
    EXPECT_EQ(SetDbl(run, kRoofLineWidth, 2.0), 2);
    // No new click is needed: the two points were kept while the width was 0, and this step builds
    // over them.
    run.Step();
    const Written w = FacesOfMesh(m_host);
    EXPECT_NEAR(w.report.volume, 4.0, 1e-12);
    const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, "Texture");
    ASSERT_NE(map, nullptr);
    // Counts the UV corners of each face. The map is keyed by point and polygon, so key.second is
    // the face.
    std::map<const LwCorePolygon*, int> pairs;
    for (const auto& [key, uv] : map->polyValues) {
        ASSERT_EQ(uv.size(), 2u);
        EXPECT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1]));
        ++pairs[key.second];
    }
    // The two slopes carry UVs, the gable triangles none.
    ASSERT_EQ(pairs.size(), 2u);
    // Each slope is a quad with a UV at all four corners. With only two faces listed, the
    // underside has none either.
    for (const auto& [face, n] : pairs) EXPECT_EQ(n, 4);
    // Real-world sizes typed negative are stored as 0: the roof still builds, unmapped, no UV NaN.
    EXPECT_EQ(SetInt(run, kRoofLineUVRealWorld, 1), 2);
    // A stored size of 0 leaves no tile to divide by, which is the case the finite checks below
    // are for.
    for (std::uint32_t id : {kRoofLineUVSizeU, kRoofLineUVSizeV}) EXPECT_EQ(SetDbl(run, id, -1.0), 2);
    run.Step();
    EXPECT_NEAR(FacesOfMesh(m_host).report.volume, 4.0, 1e-12);
    // The map may be missing or empty after this build, and both are accepted; only a value that
    // is not finite fails.
    if ((map = m_host.polygons.FindVertexMap(kLwMapTXUV, "Texture"))) {
        for (const auto& [key, uv] : map->polyValues)
            for (float x : uv) EXPECT_TRUE(std::isfinite(x));
    }
    run.End(false);
    run.Done();
}

TEST_F(RoofLineToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    // The tool is opened without Start, so no width is typed before the form is compared with its
    // table.
    ASSERT_EQ(run.Activate(&Activate_q_RoofLineTool), 0);
    st_RoofLineData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Saved before the comparison, so the files whose paths are passed along exist and match the
    // options in memory.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    *RoofOptTag(RoofOpt::kType)->IntM() = 0;
    // A gabled type and UVs switched off give the starting state the table's list of hidden rows
    // describes.
    options.Obj()->roofUV.Active = 0;
    using S = XPanelSet;
    // The sets run in order and build on each other. Type -1 folds to 2, the side roof, which
    // shows the custom switch; turning that on shows the two slopes. "Real-World Size" is refused
    // with 0 until "Make UV Map" is on, and then the same set is taken. Moving a line can
    // therefore change what the later ones should return.
    const XPanelTable table{
        "line roof",
        {{kRoofLineSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kRoofLineSurface, "Surface", "iPopChoice", "integer"},
         {kRoofLineSide, "Side", "iChoice", "integer"},
         {kRoofLineWidth, "Width", "distance", "distance"},
         {kRoofLineType, "Roof Type", "iChoice", "integer"},
         {kRoofLineSideSlope, "Side Slope", "angle", "angle"},
         {kRoofLineCustFrontBack, "Custom Front-Back", "iBoolean", "integer"},
         {kRoofLineFrontSlope, "Front Slope", "angle", "angle"},
         {kRoofLineBackSlope, "Back Slope", "angle", "angle"},
         {kRoofLineLocked, "Locked", "iBoolean", "integer"},
         {kRoofLineAutoLock, "Auto Lock", "iBoolean", "integer"},
         {kRoofLineClose, "Close", "vButton", "vButton"},
         {kRoofLineDeleteLast, "Delete last", "vButton", "vButton"},
         {kRoofLinePointIndex, "Point Index", "integer", "integer"},
         {kRoofLinePosition, "Position", "distance3", "distance3"},
         {kRoofLineDistance, "Distance", "distance", "distance"},
         {kRoofLineAngle, "Angle", "angle", "angle"},
         {kRoofLineUVActive, "Make UV Map", "iBoolean", "integer"},
         {kRoofLineUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kRoofLineUVSizeU, "U Size", "distance", "distance"},
         {kRoofLineUVSizeV, "V Size", "distance", "distance"},
         {kRoofLineShowId, "Show Point Index", "iBoolean", "integer"},
         {kRoofLineShowDist, "Show Distance", "iBoolean", "integer"},
         {kRoofLineShowAng, "Show Angle", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpButton, kLwXpButton, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        {kRoofLineCustFrontBack, kRoofLineFrontSlope, kRoofLineBackSlope, kRoofLineClose, kRoofLineDeleteLast,
         kRoofLinePosition, kRoofLineUVRealWorld, kRoofLineUVSizeU, kRoofLineUVSizeV},
        {
            {kRoofLineWidth, S::Double, {-0.3}, 2, {0.3}, true, 1, 1},
            {kRoofLineSide, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kRoofLineType, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kRoofLineSideSlope, S::Double, {1.7453292519943295}, 2, {1.5707963267948966}, true, 1, 1},
            {kRoofLineSideSlope, S::Double, {-0.08726646259971647}, 2, {0.0}, true, 1, 1},
            {kRoofLineCustFrontBack, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRoofLineFrontSlope, S::Double, {2.0}, 2, {1.5707963267948966}, true, 1, 1},
            {kRoofLineBackSlope, S::Double, {-1.0}, 2, {0.0}, true, 1, 1},
            {kRoofLineUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kRoofLineUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRoofLineUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRoofLineUVSizeU, S::Double, {-1}, 2, {0.0}, true, 1, 1},
            {kRoofLineUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kRoofLineShowId, S::Int, {1}, 2, {1}, true, 1, 1},
            {kRoofLineSketchColor, S::Int, {13}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // The button carries the tool's record as its data.
    EXPECT_EQ(form->GetData(kRoofLineDeleteLast), d);
    ASSERT_EQ(form->hints.size(), 7u);
    // The divider hint names the last row of each group in the table's order, and a 0 ends the
    // list. A row added at the end of a group has to be entered here as well.
    EXPECT_EQ(form->hints[6].words,
              (std::vector<LwXPanelHint>{kRoofLineSurface, kRoofLineWidth, kRoofLineBackSlope, kRoofLineDeleteLast,
                                         kRoofLineAngle, kRoofLineUVSizeV, 0}));
    // The order of these names fixes the stored numbers: 0 gabled, 1 hipped, 2 side, and 0 left, 1
    // right, 2 center.
    EXPECT_EQ(form->StringList(kRoofLineType), (std::vector<std::string>{"gabled", "hipped", "side"}));
    EXPECT_EQ(form->StringList(kRoofLineSide), (std::vector<std::string>{"left", "right", "center"}));
    // The buttons: "Delete last" drops the last point, "Close" locks a chain of three.
    for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 0, 4)}) run.Down("Top", {p.x, p.y, p.z});
    EXPECT_EQ(d->tool->PointCount(), 3);
    // Cleared after the clicks, so that the 1 below can only come from pressing the button.
    d->test = 0;
    EXPECT_TRUE(form->Press(kRoofLineClose));
    EXPECT_EQ(d->tool->LockedValue(), 1);
    EXPECT_EQ(d->test, 1);
    run.Done();
}
