// The Polygon tool in the headless Modeler: its server tags, a quad clicked in the Top view in
// either order, what fewer or collinear clicks give (and the segment drawn for two), the quad
// beside a selected quad with "Join" on and off, and the form against its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PolygonTool.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;

V3 At(LwPntID id)
{
    const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
    return V3(q->xyz[0], q->xyz[1], q->xyz[2]);
}

// Half the Newell sum: the area vector of the face.
V3 AreaVector(const LwCorePolygon& p)
{
    V3 n(0, 0, 0);
    for (std::size_t k = 0; k < p.ids.size(); ++k) {
        const V3 a = At(p.ids[k]);
        // The modulo pairs the last corner with the first and so closes the loop.
        const V3 b = At(p.ids[(k + 1) % p.ids.size()]);
        // For kQuad in its own order, the edge from (1, 0, 0) to (1, 0, 1) adds (0 - 1) * (1 + 1)
        // = -2 to y and the other edges add 0. Halved, that is -1, and the reversed order gives
        // +1. The sign shows which way a face is turned, the length is its area.
        n = V3(n.x + (a.y - b.y) * (a.z + b.z), n.y + (a.z - b.z) * (a.x + b.x), n.z + (a.x - b.x) * (a.y + b.y));
    }
    return V3(n.x / 2, n.y / 2, n.z / 2);
}

std::vector<const LwCorePolygon*> Faces(const LwHost& host)
{
    std::vector<const LwCorePolygon*> out;
    for (const LwCorePolygon* p : host.polygons.Live())
        if (p->type == kLwTypeFACE) out.push_back(p);
    return out;
}

// Counts distinct point ids over the live polygons: a point shared by two polygons counts once, a
// point in no polygon is left out. Comparing this number therefore shows whether polygons are
// welded.
int UsedPoints(const LwHost& host)
{
    std::set<LwPntID> used;
    for (const LwCorePolygon* p : host.polygons.Live()) used.insert(p->ids.begin(), p->ids.end());
    return int(used.size());
}

// A missing tag comes back as a visible word, so it differs from a tag with empty text and reads
// clearly in a failure message.
std::string TagOf(const LwCorePolygon* p, std::uint32_t tag)
{
    const auto f = p->tags.find(tag);
    return f == p->tags.end() ? "<none>" : f->second;
}

// A unit square in the plane y = 0. Its side at x = 1 lies on the left side of the selected quad
// in the Join test.
const std::vector<V3> kQuad = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)};
}  // namespace

class PolygonToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast is unchecked, so the run must have the Polygon tool activated.
    st_PolygonData* Record(LwToolRun& run) { return static_cast<st_PolygonData*>(run.Tool().instance); }
    int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    void Clicks(LwToolRun& run, const std::vector<V3>& points)
    {
        // The whole list is clicked before the one Step, so the build sees the finished outline
        // instead of running after each point.
        for (const V3& p : points) run.Down("Top", {p.x, p.y, p.z});
        run.Step();
    }

    LwHost m_host;
    // Holds the y of the area vector from each click order, so the two runs can be compared after
    // the loop.
    std::vector<double> m_normal;
};

TEST_F(PolygonToolTest, ServerTags)
{
    // The tool is looked up by its position in ServerDesc, so moving entries in that table breaks
    // this test.
    EXPECT_STREQ(ServerDesc[5].name, "MENU_KALDO5_PolygonTool");
    EXPECT_EQ(ServerDesc[5].activate, &Activate_q_PolygonTool);
    const struct {
        const char* text;
        std::uint32_t code;
    } entries[] = {{"Polygon 5.51", 0}, {"KALDO5_Primitives", 0x20000}, {"Polygon", 0x10000}, {"", 0}};
    // The bound matches the four entries above and must change along with them.
    for (int e = 0; e < 4; ++e) {
        EXPECT_STREQ(ServerDesc[5].tags[e].text, entries[e].text) << e;
        EXPECT_EQ(ServerDesc[5].tags[e].code, entries[e].code) << e;
    }
}

TEST_F(PolygonToolTest, AQuadInEitherOrderFacesTheView)
{
    std::vector<V3> clockwise = kQuad;
    std::reverse(clockwise.begin(), clockwise.end());
    for (const std::vector<V3>& order : {kQuad, clockwise}) {
        // A new host for each order keeps the first face out of the second run's counts.
        LwHost host;
        host.MakeCurrent();
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_PolygonTool), 0);
        // Colour 12 is the entry the form lists as White, which is why the finished face is
        // expected to carry that tag.
        EXPECT_EQ(LineOptInt(OptItemTag(Opt::kSketchColor), -1), 12);
        EXPECT_EQ(LineOptInt(PolOptTag(PolObjOpt::kJoin), -1), 1);
        EXPECT_EQ(LineOptInt(PolOptTag(PolObjOpt::kAlign), -1), 1);
        Clicks(run, order);
        // A form edit rebuilds the same face.
        EXPECT_EQ(SetInt(run, kPolygonShowDist, 1), 2);
        run.End(true);
        run.Done();
        const std::vector<const LwCorePolygon*> faces = Faces(host);
        // Still one face after the form edit: the rebuild replaced the first result instead of
        // adding a second.
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0]->ids.size(), 4u);
        const V3 n = AreaVector(*faces[0]);
        EXPECT_NEAR(n.x, 0, 1e-12);
        EXPECT_NEAR(n.z, 0, 1e-12);
        // A unit face turned to the Top view's third axis, +Y.
        EXPECT_NEAR(n.y, 1.0, 1e-12);
        EXPECT_EQ(TagOf(faces[0], kLwTagCOLR), "White");
        EXPECT_EQ(UsedPoints(host), 4);
        m_normal.push_back(n.y);
        // The local host is destroyed at the end of this pass, so the fixture's host is made
        // current again before that.
        m_host.MakeCurrent();
    }
    ASSERT_EQ(m_normal.size(), 2u);
    // The comparison is exact on purpose: reversing the clicks must not change even the rounding.
    EXPECT_EQ(m_normal[0], m_normal[1]);
}

TEST_F(PolygonToolTest, TwoClicksDrawTheirSegmentAndCollinearClicksWriteNothing)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PolygonTool), 0);
    Clicks(run, {kQuad[0], kQuad[1]});
    EXPECT_TRUE(m_host.polygons.Live().empty());
    // Both clicks are held in the chain although two points are too few to write a polygon.
    ASSERT_EQ(chain.m_count, 2);
    LwRecWireDraw draw;
    // The recorder has to look like a Top view with a pixel size before the tool draws into it.
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    // The first two calls are checked below; the tool may record more after them.
    ASSERT_GE(draw.calls.size(), 2u);
    // The segment comes first, in the dark green brush's style.
    const LwRecWireDraw::Call& a = draw.calls[0];
    const LwRecWireDraw::Call& b = draw.calls[1];
    EXPECT_EQ(a.primitive, LwRecWireDraw::MoveTo);
    EXPECT_EQ(a.value, LwViewport::LineStyle(BRUSH_DARK_GREEN));
    // Copying the three floats into vectors compares them in one check and prints them together on
    // failure.
    EXPECT_EQ(std::vector<float>(a.pos, a.pos + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(b.primitive, LwRecWireDraw::LineTo);
    EXPECT_EQ(std::vector<float>(b.pos, b.pos + 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(run.Dirty(), 0);
    // A third point on the same line: still no face.
    Clicks(run, {V3(2, 0, 0)});
    // The third point is accepted into the chain, but (0, 0, 0), (1, 0, 0) and (2, 0, 0) enclose
    // no area, so no face follows.
    EXPECT_EQ(chain.m_count, 3);
    EXPECT_TRUE(m_host.polygons.Live().empty());
    run.End(true);
    run.Done();
    // Checked again after closing, because ending with keep must not write the degenerate face
    // either.
    EXPECT_TRUE(m_host.polygons.Live().empty());
}

TEST_F(PolygonToolTest, JoinWeldsIntoTheSelectedQuadOrLeavesItAlone)
{
    for (int join : {1, 0}) {
        SCOPED_TRACE(join);
        LwHost host;
        host.MakeCurrent();
        LwCorePolygon* old = nullptr;
        LwCorePolygon* neighbour = nullptr;
        {
            // The builder lives just in this block and is gone before the tool starts; old and
            // neighbour point to polygons held by the host.
            LwMeshBuilder b(host.polygons);
            // Points 0 to 3 form the old quad, 4 and 5 the far side of the neighbour. The new
            // quad's right side will land on the positions of points 0 and 3.
            const std::vector<int> p = b.Points({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {3, 0, 0}, {3, 0, 1}});
            old = static_cast<LwCorePolygon*>(b.Polygon(kLwTypeFACE, {p[0], p[1], p[2], p[3]}));
            b.SelectPolygon(old);
            // The tag marks the old quad, so the run with Join off can show that its attributes
            // survived.
            host.polygons.SetTag(old, kLwTagPART, "Old");
            // Unselected, sharing the points of the edge (2,0,0)-(2,0,1) with the old quad.
            neighbour = static_cast<LwCorePolygon*>(b.Polygon(kLwTypeFACE, {p[1], p[4], p[5], p[2]}));
        }
        // A copy, not a reference, because the check must notice a change made to the neighbour's
        // own list.
        const std::vector<LwPntID> neighbourIds = neighbour->ids;
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_PolygonTool), 0);
            ASSERT_NE(run.Panel(), nullptr);
            // Join is set before the clicks, so the build already runs with the chosen state.
            EXPECT_EQ(SetInt(run, kPolygonJoin, join), 2);
            Clicks(run, kQuad);
            run.End(true);
            run.Done();
        }
        const std::vector<LwCorePolygon*>& live = host.polygons.Live();
        // The pointer is looked up in the live list before the next check reads through it; had
        // the tool replaced the neighbour, the test would stop here.
        ASSERT_EQ(std::count(live.begin(), live.end(), neighbour), 1);
        EXPECT_EQ(neighbour->ids, neighbourIds) << "the neighbour keeps its vertices";
        const std::vector<const LwCorePolygon*> faces = Faces(host);
        ASSERT_EQ(faces.size(), 3u);
        // What remains besides the neighbour is the new quad and the old one, or whatever polygon
        // took the old one's place.
        std::vector<const LwCorePolygon*> pair;
        for (const LwCorePolygon* f : faces)
            if (f != neighbour) pair.push_back(f);
        ASSERT_EQ(pair.size(), 2u);
        std::set<LwPntID> points;
        std::map<std::pair<LwPntID, LwPntID>, int> edges;
        for (const LwCorePolygon* f : pair) {
            EXPECT_EQ(f->ids.size(), 4u);
            for (std::size_t k = 0; k < f->ids.size(); ++k) {
                points.insert(f->ids[k]);
                LwPntID a = f->ids[k], b = f->ids[(k + 1) % f->ids.size()];
                // Two faces may run along a shared edge in opposite directions, so the smaller id
                // goes first and both uses land on the same key.
                ++edges[{std::min(a, b), std::max(a, b)}];
            }
        }
        if (join) {
            // Two quads have 8 corners; sharing the two at x = 1 leaves 6 points.
            EXPECT_EQ(points.size(), 6u);
            int shared = 0, boundary = 0;
            // The two quads use 8 edges in total. One shared edge takes two of them and leaves 6
            // on the boundary; without a weld this would count 0 shared and 8 boundary.
            for (const auto& [edge, n] : edges) (n == 2 ? shared : boundary) += 1;
            EXPECT_EQ(shared, 1);
            EXPECT_EQ(boundary, 6);
            for (const V3& p : {V3(1, 0, 0), V3(1, 0, 1)}) {
                int users = 0;
                for (const LwCorePolygon* f : pair)
                    for (LwPntID id : f->ids) users += At(id) == p;
                // Corners are matched by position here, so both quads must still have a corner at
                // each end of the shared side.
                EXPECT_EQ(users, 2);
            }
        } else {
            // With Join off the very same polygon must still be live. With Join on the test does
            // not ask for that.
            EXPECT_EQ(std::count(live.begin(), live.end(), old), 1) << "the old quad keeps its id";
            EXPECT_EQ(TagOf(old, kLwTagPART), "Old");
            EXPECT_EQ(points.size(), 8u);
            // The old quad and its neighbour use 6 points between them, and the separate new quad
            // brings 4 of its own, even where two positions coincide.
            EXPECT_EQ(UsedPoints(host), 10);
        }
        if (join) {
            // The 6 points from before plus the 2 new ones at x = 0. The side at x = 2 must
            // therefore still be shared with the neighbour; new points there would raise the
            // count.
            EXPECT_EQ(UsedPoints(host), 8);
        }
        m_host.MakeCurrent();
    }
}

TEST_F(PolygonToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PolygonTool), 0);
    st_PolygonData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The options are saved before the form is exercised, and the paths of both option files are
    // passed to the conformance check.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // A set row holds the value typed, the expected return and the value read back. Colour 3 is
    // taken with 2, colour 13 refused with 0. Position is refused too, since no point has been
    // clicked yet.
    const XPanelTable table{
        "polygon",
        {{kPolygonSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kPolygonJoin, "Join", "iBoolean", "integer"},
         {kPolygonAlign, "Align to view", "iBoolean", "integer"},
         {kPolygonDeleteLast, "Delete last", "vButton", "integer"},
         {kPolygonPoint, "Point", "integer", "integer"},
         {kPolygonPosition, "Position", "distance3", "distance3"},
         {kPolygonShowDist, "Show Distance", "iBoolean", "integer"},
         {kPolygonShowAng, "Show Angle", "iBoolean", "integer"},
         {kPolygonShowId, "show point indexes", "iBoolean", "integer"}},
        {kLwXpButton, kLwXpStringList, kLwXpDivider},
        {kPolygonDeleteLast, kPolygonPosition},
        {
            {kPolygonSketchColor, S::Int, {3}, 2, {3}, true, 1, 1},
            {kPolygonSketchColor, S::Int, {13}, 0, {}, false, 0, 0},
            {kPolygonJoin, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPolygonAlign, S::Int, {0}, 2, {0}, true, 1, 1},
            {kPolygonShowDist, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPolygonShowAng, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPolygonShowId, S::Int, {1}, 2, {1}, true, 1, 1},
            {kPolygonPosition, S::Double3, {1, 2, 3}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    // Differences come back as text, so one run reports them together instead of stopping at the
    // first.
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // The button carries the tool's record as its data, the same record the press below is seen to
    // change.
    EXPECT_EQ(form->GetData(kPolygonDeleteLast), d);
    // The hints: the button's function, the colour names, the dividers after three rows.
    ASSERT_EQ(form->hints.size(), 3u);
    EXPECT_EQ(form->hints[0].words.at(0), kPolygonDeleteLast);
    EXPECT_EQ(form->hints[1].words.at(0), kPolygonSketchColor);
    EXPECT_EQ(form->StringList(kPolygonSketchColor).at(12), "White");
    EXPECT_EQ(form->hints[2].words,
              (std::vector<LwXPanelHint>{kPolygonSketchColor, kPolygonDeleteLast, kPolygonPosition, 0}));

    // "Delete last" drops the last point and asks for a build.
    run.Down("Top", {0, 0, 0});
    run.Down("Top", {1, 0, 0});
    run.Down("Top", {1, 0, 1});
    EXPECT_EQ(d->tool->PointCount(), 3);
    // Cleared after the clicks, so the 1 found below can come from the button alone.
    d->test = 0;
    EXPECT_TRUE(form->Press(kPolygonDeleteLast));
    EXPECT_EQ(d->tool->PointCount(), 2);
    EXPECT_EQ(d->test, 1);
    run.Done();
}
