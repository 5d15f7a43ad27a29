// The patch tool in the headless Modeler: open edges picked by clicks in a Top view, chains filled
// with a flat face or a NURBS patch; the used curves deleted on request; builds without a chain or
// with an unknown patch type write nothing; the alternate button leaves picks and handles alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_PatchTool.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PatchStrip.h"
#include "hosts/lightwave/tests/WirePicture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }
V3 Pos(LwPntID id) { return V3(Pt(id)->xyz[0], Pt(id)->xyz[1], Pt(id)->xyz[2]); }

// Curves that meet share their end points, as snapped ones do.
int Shared(Points<double>& pnts, const V3& p)
{
    const int k = pnts.FindPntPos(p, 1e-12);
    return k >= 0 ? k : pnts.AddPoint(p, 8);
}
// A curve of one arc from a through the control point c to b (degree 2).
void Arc(Points<double>& pnts, Container<Cur>& curs, const V3& a, const V3& c, const V3& b)
{
    Cur* cur = new Cur(pnts, -1, -1);
    curs.Move(cur, 2);
    const int i = Shared(pnts, a), k = pnts.AddPoint(c, 8), j = Shared(pnts, b);
    cur->AddArcSeg(i, k, j, 4);
}
// Single-segment line curves through the points in turn.
void Lines(Points<double>& pnts, Container<Cur>& curs, const std::vector<V3>& ps)
{
    for (std::size_t k = 0; k + 1 < ps.size(); ++k) {
        Cur* cur = new Cur(pnts, -1, -1);
        curs.Move(cur, 2);
        const int a = Shared(pnts, ps[k]), b = Shared(pnts, ps[k + 1]);
        cur->AddLineSeg(a, b, 4);
    }
}
}  // namespace

class PatchToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The options the form would set, written to options.cfg before activation.
    void Options(int type, int deleteCurves, int showOpenEdges = 0)
    {
        LoadOptions(options, g_opt);
        OPTIONS* o = options.Obj();
        o->patchType = type;
        o->patchDeleteCurves = deleteCurves;
        o->patchShowOpenEdges = showOpenEdges;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    static st_PatchData* Rec(LwToolRun& run) { return static_cast<st_PatchData*>(run.Tool().instance); }
    // Activation, a first build that reads the mesh, then one click per point in a Top view and a
    // build after each; ended with keep.
    void Pick(const std::vector<V3>& clicks)
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_PatchTool), 0);
        EXPECT_EQ(Rec(run)->test, kLwTestUpdate);
        run.Build();
        EXPECT_EQ(Rec(run)->test, 0);
        for (const V3& c : clicks) {
            run.Down("Top", {c.x, c.y, c.z});
            run.Up(LwToolRun::At("Top", {c.x, c.y, c.z}));
            run.Step();
        }
        m_zones = Rec(run)->tool->m_zones.Count();
        m_chain = m_zones == 1 ? static_cast<const PatchZone*>(Rec(run)->tool->m_zones[0])->m_chain.Count() : 0;
        run.End(true);
        run.Done();
    }
    std::vector<const LwCorePolygon*> Of(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    std::vector<std::vector<V3>> Faces() const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : Of(kLwTypeFACE)) {
            std::vector<V3> loop;
            for (LwPntID id : p->ids) loop.push_back(Pos(id));
            out.push_back(loop);
        }
        return out;
    }
    // The unit square in the Top plane (y 0) as four line curves, and the midpoints of its sides.
    void Square(bool arcSide = false)
    {
        lw_curves::Write(m_host, [&](Points<double>& pnts, Container<Cur>& curs) {
            Lines(pnts, curs, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
            if (arcSide) Arc(pnts, curs, V3(0, 0, 1), V3(-0.5, 0, 0.5), V3(0, 0, 0));
            else Lines(pnts, curs, {{0, 0, 1}, {0, 0, 0}});
        });
    }
    const std::vector<V3> kSides = {V3(0.5, 0, 0), V3(1, 0, 0.5), V3(0.5, 0, 1), V3(0, 0, 0.5)};
    // A selected unit box without its top face.
    void OpenBox()
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle h : b.Box({0, 0, 0}, {1, 1, 1})) {
            bool top = true;
            for (LwPntID id : static_cast<const LwCorePolygon*>(h)->ids) top = top && Pos(id).y == 1;
            if (top) m_host.polygons.RemovePolygon(h);
            else b.SelectPolygon(h);
        }
        ASSERT_EQ(Faces().size(), 5u);
    }
    const std::vector<V3> kTop = {V3(0.5, 1, 0), V3(1, 1, 0.5), V3(0.5, 1, 1), V3(0, 1, 0.5)};
    LwHost m_host;
    int m_zones = 0;
    int m_chain = 0;  // the elements of the only zone's chain
};

TEST_F(PatchToolTest, FourLinesAroundTheSquareGiveOneFaceUp)
{
    for (const int del : {0, 1}) {
        SCOPED_TRACE(del);
        m_host.polygons.Clear();
        Square();
        Options(0, del);
        const int points = m_host.polygons.PointCount();
        Pick(kSides);
        EXPECT_EQ(m_host.polygons.PointCount(), points) << "the face reuses the curves' points";
        EXPECT_EQ(m_zones, 1);
        EXPECT_FALSE(m_host.doneLog.empty()) << "a build with a chain finishes its edit";
        const auto faces = Faces();
        ASSERT_EQ(faces.size(), 1u);
        ASSERT_EQ(faces[0].size(), 4u);
        // Twice the area along the normal: area 1 facing +Y.
        V3 n(0, 0, 0);
        for (std::size_t k = 0; k < 4; ++k) n = n + faces[0][k].Cross(faces[0][(k + 1) % 4]);
        EXPECT_EQ(n, V3(0, 2, 0));
        for (const V3& p : faces[0]) EXPECT_TRUE((p.x == 0 || p.x == 1) && p.y == 0 && (p.z == 0 || p.z == 1));
        EXPECT_EQ(Of(kLwTypeCUR2).size(), del ? 0u : 4u);
    }
}

TEST_F(PatchToolTest, AnArcSideGivesOneCurvedFlatSurface)
{
    Square(true);
    Options(0, 0);
    Pick({kSides[0], kSides[1], kSides[2], V3(-0.2, 0, 0.5)});
    EXPECT_EQ(Faces().size(), 0u);
    const auto surfaces = Of(kLwTypeWSUR);
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_EQ(surfaces[0]->tags.count(kLwTagNURB), 1u);
    EXPECT_EQ(surfaces[0]->tags.at(kLwTagNURB).substr(0, 1), ChunkText().Int(1).Text()) << "a flat surface: kind 1";
}

TEST_F(PatchToolTest, ASingleSegmentOrAnUnknownTypeGivesNothing)
{
    struct Case {
        int type;
        bool square;
    } cases[] = {{0, false}, {1, false}, {2, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_host.polygons.Clear();
        if (c.square) Square();
        else
            lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
                lw_curves::Polyline(pnts, curs, {{0, 0, 0}, {1, 0, 0}});
            });
        Options(c.type, 1);
        const std::size_t before = m_host.polygons.Live().size();
        Pick(c.square ? kSides : std::vector<V3>{kSides[0]});
        EXPECT_EQ(m_host.polygons.Live().size(), before) << "not even Delete Curves";
        EXPECT_EQ(Faces().size(), 0u);
        EXPECT_EQ(Of(kLwTypeWSUR).size(), 0u);
    }
}

TEST_F(PatchToolTest, NurbsPatchesByTheNumberOfSides)
{
    struct Case {
        const char* what;
        std::size_t patches;
    };
    // Two arcs meeting at both ends.
    m_host.polygons.Clear();
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        Arc(pnts, curs, V3(0, 0, 0), V3(0.5, 0, -0.5), V3(1, 0, 0));
        Arc(pnts, curs, V3(1, 0, 0), V3(0.5, 0, 0.5), V3(0, 0, 0));
    });
    Options(1, 0);
    Pick({V3(0.5, 0, -0.25), V3(0.5, 0, 0.25)});
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u) << "two sides";
    // Four sides, then three.
    m_host.polygons.Clear();
    Square();
    Options(1, 0);
    Pick(kSides);
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u) << "four sides";
    m_host.polygons.Clear();
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        Lines(pnts, curs, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}});
    });
    Options(1, 0);
    Pick({V3(0.5, 0, 0), V3(0.5, 0, 0.5), V3(0, 0, 0.5)});
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u) << "three sides";
    // Five sides: a pentagon.
    m_host.polygons.Clear();
    std::vector<V3> ring, mids;
    for (int k = 0; k <= 5; ++k) {
        const double a = 2 * M_PI * (k % 5) / 5;
        ring.push_back(V3(std::cos(a), 0, std::sin(a)));
    }
    lw_curves::Write(m_host, [&](Points<double>& pnts, Container<Cur>& curs) { Lines(pnts, curs, ring); });
    for (int k = 0; k < 5; ++k) mids.push_back((ring[k] + ring[k + 1]) * 0.5);
    Options(1, 0);
    Pick(mids);
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 0u) << "five sides";
}

TEST_F(PatchToolTest, DeleteCurvesKeepsTheUnusedSegments)
{
    // A three-segment curve whose first segment closes a triangle with two single lines.
    lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
        lw_curves::Polyline(pnts, curs, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        curs[0]->colour = 3;
        const int a = Shared(pnts, V3(0, 0, 0)), b = Shared(pnts, V3(1, 0, 0)), c = pnts.AddPoint(V3(0.5, 0, 1), 8);
        for (const auto& [i, j] : {std::pair{b, c}, std::pair{c, a}}) {
            Cur* cur = new Cur(pnts, -1, -1);
            curs.Move(cur, 2);
            cur->AddLineSeg(i, j, 4);
        }
    });
    constexpr std::uint32_t kColour = LwCode('C', 'O', 'L', 'R');
    const std::string colour = Of(kLwTypeCUR2)[0]->tags.at(kColour);
    ASSERT_NE(Of(kLwTypeCUR2)[0]->surface, nullptr);
    const std::string surface = Of(kLwTypeCUR2)[0]->surface->name;
    Options(0, 1);
    Pick({V3(0.5, 0, 0), V3(0.75, 0, 0.5), V3(0.25, 0, 0.5)});
    EXPECT_EQ(Faces().size(), 1u);
    // The two fully used lines are gone, the long curve became its two unused segments.
    const auto curves = Of(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 2u);
    for (const LwCorePolygon* c : curves) {
        ASSERT_EQ(c->ids.size(), 2u);
        EXPECT_GE(Pos(c->ids[0]).x + Pos(c->ids[1]).x, 3.0);
        ASSERT_EQ(c->tags.count(kColour), 1u);
        EXPECT_EQ(c->tags.at(kColour), colour) << "the long curve's sketch colour";
        ASSERT_NE(c->surface, nullptr);
        EXPECT_EQ(c->surface->name, surface) << "the long curve's surface";
    }
}

TEST_F(PatchToolTest, NoChainBuildsNothingAndTheAlternateButtonOnlySetsTest)
{
    Square();
    Options(0, 1);
    const std::size_t before = m_host.polygons.Live().size();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PatchTool), 0);
    m_host.doneLog.clear();
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(Rec(run)->test, 0);
    EXPECT_TRUE(m_host.doneLog.empty()) << "no mesh operation";
    run.returns.clear();
    run.Down("Top", {0.5, 0, 0}, kLwToolFlagAltButton);
    ASSERT_GE(run.returns.size(), 2u);
    EXPECT_EQ(run.returns[1], "test 4");
    EXPECT_EQ(Rec(run)->tool->m_zones.Count(), 0) << "no pick";
    EXPECT_EQ(run.Adjust("Top", {0.6, 0, 0}, 3, kLwToolFlagAltButton), 3);
    run.End(true);
    EXPECT_EQ(Rec(run)->test, kLwTestUpdate);
    run.Done();
    EXPECT_EQ(m_host.polygons.Live().size(), before);
}

TEST_F(PatchToolTest, TheOpenTopOfABoxIsFilled)
{
    OpenBox();
    Options(0, 0);
    Pick(kTop);
    EXPECT_EQ(m_zones, 1);
    const auto faces = Faces();
    EXPECT_EQ(faces.size(), 6u);
    const MeshReport r = CheckMesh(FacesOf(faces));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.points, 8) << r.Text();
    EXPECT_NEAR(r.volume, 1.0, 1e-12) << r.Text();
}

// A chain of one edge of a selected quad and three line curves closes the square beside it, in
// either pick order, with the quad on points of its own or on the curves' end points: "Flat" gives
// one new face over the quad's two points and the curves' two far ones, "Nurbs" one patch, the
// quad written again as its refined copy in place of its source.
TEST_F(PatchToolTest, AQuadEdgeAndCurvesCloseOneChain)
{
    const std::vector<V3> curveSides = {V3(1, 0, -0.5), V3(0.5, 0, -1), V3(0, 0, -0.5)};
    for (const int type : {0, 1})
        for (const bool edgeFirst : {true, false})
            for (const bool shared : {false, true}) {
                SCOPED_TRACE(type * 100 + edgeFirst * 10 + shared);
                m_host.polygons.Clear();
                lw_curves::Write(m_host, [](Points<double>& pnts, Container<Cur>& curs) {
                    Lines(pnts, curs, {{1, 0, 0}, {1, 0, -1}, {0, 0, -1}, {0, 0, 0}});
                });
                LwMeshBuilder b(m_host.polygons);
                // The host's live point at p when shared, else a new one.
                const auto at = [&](const LwMeshBuilder::P3& p) {
                    for (int k = 0; shared && k < m_host.polygons.PointCount(); ++k)
                        if (LwCorePoint* q = m_host.polygons.Point(k); !q->removed && Pos(q) == V3(p[0], p[1], p[2]))
                            return k;
                    return b.Point(p);
                };
                const int corners[4] = {at({0, 0, 0}), at({0, 0, 1}), at({1, 0, 1}), at({1, 0, 0})};
                b.SelectPolygon(b.Polygon(kLwTypeFACE, {corners[0], corners[1], corners[2], corners[3]}));
                ASSERT_EQ(Faces().size(), 1u);
                const int points = m_host.polygons.PointCount();
                Options(type, 0);
                std::vector<V3> clicks = curveSides;
                clicks.insert(edgeFirst ? clicks.begin() : clicks.end(), V3(0.5, 0, 0));
                Pick(clicks);
                EXPECT_EQ(m_zones, 1);
                EXPECT_EQ(m_chain, 4) << "one chain of the edge and the three curves";
                EXPECT_EQ(Of(kLwTypeCUR2).size(), 3u);
                EXPECT_EQ(m_host.polygons.PointCount(), points) << "no new point";
                const auto faces = Faces();
                if (type == 1) {
                    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u);
                    ASSERT_EQ(faces.size(), 1u) << "the quad's copy in place of its source";
                    for (const V3& p : faces[0]) EXPECT_TRUE(p.z == 0 || p.z == 1);
                    continue;
                }
                ASSERT_EQ(faces.size(), 2u);
                const auto& made = faces[0][0].z + faces[0][1].z + faces[0][2].z < 0 ? faces[0] : faces[1];
                ASSERT_EQ(made.size(), 4u);
                V3 n(0, 0, 0);
                for (std::size_t k = 0; k < 4; ++k) n = n + made[k].Cross(made[(k + 1) % 4]);
                EXPECT_EQ(std::fabs(n.y), 2.0) << "area 1";
                for (const V3& p : made) EXPECT_TRUE((p.x == 0 || p.x == 1) && p.y == 0 && (p.z == 0 || p.z == -1));
            }
}

TEST_F(PatchToolTest, ANurbsTopRefinesTheSidesOnce)
{
    // The four sides bordering the patch are refined copies written in place of their sources.
    OpenBox();
    Options(1, 0);
    Pick(kTop);
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 5u);
    const MeshReport r = CheckMesh(FacesOf(faces));
    EXPECT_EQ(r.points, 8) << r.Text();
    EXPECT_EQ(r.badEdges, 4) << "only the top rim stays open: " << r.Text();
}

TEST_F(PatchToolTest, ShowOpenEdgesDrawsTheRim)
{
    OpenBox();
    for (const int show : {0, 1}) {
        SCOPED_TRACE(show);
        Options(0, 0, show);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_PatchTool), 0);
        run.Build();
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        EXPECT_EQ(draw.Count(LwRecWireDraw::MoveTo), show ? 4 : 0);
        for (const LwRecWireDraw::Call& c : draw.calls) EXPECT_EQ(c.pos[1], 1.0f);
        const double centre[3] = {0.5, 1, 0.5};
        if (show) ExpectWirePicture(draw, kLwAxisTop, 0.01, centre, 240, 180, "patch_open_edges_top.png");
        EXPECT_EQ(run.Dirty(), 0) << "Draw clears dirty";
        run.End(true);
        run.Done();
    }
}

TEST_F(PatchToolTest, TheRefinementWalksAStripOfNurbsSurfaces)
{
    // Every bordering surface is replaced by its refined copy: the strip's three and the other
    // sides' one each, and the patch is added.
    patch_strip::Write(m_host, 3);
    const auto sources = Of(kLwTypeWSUR);
    ASSERT_EQ(sources.size(), 6u);
    Options(1, 0);
    Pick(patch_strip::Sides());
    EXPECT_EQ(m_zones, 1);
    const auto after = Of(kLwTypeWSUR);
    EXPECT_EQ(after.size(), 7u);
    for (const LwCorePolygon* p : sources) EXPECT_EQ(std::count(after.begin(), after.end(), p), 0) << "replaced";
    EXPECT_EQ(m_host.polygons.Live().size(), 7u) << "each source removed once";
}

// The form: values kept in memory until the tool's end saves them; "Type" typed as "Nurbs" makes
// the patch a 'WSUR', "Delete Curves" typed off keeps the curves.
TEST_F(PatchToolTest, FormConformsAndItsValuesBuildAndSaveAtTheEnd)
{
    Square();
    Options(0, 1, 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_PatchTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_PatchData* d = Rec(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    const XPanelTable table{
        "patch",
        {{kPatchType, "Type", "iChoice", "integer"},
         {kPatchDeleteCurves, "Delete Curves", "iBoolean", "integer"},
         {kPatchShowOpenEdges, "Show Open Edges", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        {0x8002, 0x8004},
        {
            {kPatchType, S::Int, {1}, 2, {1}, false, 1, 1},
            {kPatchType, S::Int, {2}, 0, {0}, false, 0, 0},
            {kPatchType, S::Int, {-1}, 0, {0}, false, 0, 0},
            {kPatchShowOpenEdges, S::Int, {0}, 2, {0}, false, 1, 1},
            {kPatchDeleteCurves, S::Int, {0}, 2, {0}, false, 1, 1},
            {0x8002, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kPatchType), (std::vector<std::string>{"Flat", "Nurbs"}));
    EXPECT_EQ(options.Obj()->patchType, 1);
    run.Build();
    for (const V3& c : kSides) {
        run.Down("Top", {c.x, c.y, c.z});
        run.Up(LwToolRun::At("Top", {c.x, c.y, c.z}));
        run.Step();
    }
    run.End(true);
    run.Done();
    EXPECT_EQ(Of(kLwTypeWSUR).size(), 1u);
    EXPECT_EQ(Of(kLwTypeCUR2).size(), 4u);
    // The end wrote what the form set.
    LoadOptions(options, g_opt);
    EXPECT_EQ(options.Obj()->patchType, 1);
    EXPECT_EQ(options.Obj()->patchDeleteCurves, 0);
    EXPECT_EQ(options.Obj()->patchShowOpenEdges, 0);
}
