// The fix polygons command in the headless Modeler: one selected face a run, its host result and
// the report's numbers; untouched neighbours, an empty selection and two foreground layers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// Returns 0 for a repair and also for the refusal with two foreground layers, so the tests tell
// the outcomes apart by messages, edit modes and dones.
int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;
using Counts = std::array<int, 7>;  // removed 0, 1, 2 point; redundant; scratch; degenerate fixed, deleted

const std::string kStops(45, '.');

// Builds the whole expected report, so a comparison covers wording, order and spacing at once. The
// total is the sum of the seven counts: {1, 0, 0, 0, 1, 0, 0} reads as 2 problems.
std::string Report(const Counts& c)
{
    int total = 0;
    for (int v : c) total += v;
    // The order must match the indices of Counts, since the loop below pairs them by position.
    const char* labels[] = {
        "Remove 0 point polygon:", "Remove 1 point polygon:", "Remove 2 point polygon:",   "Delete redundant points:",
        "Fix scratch polygon:",    "Fix degenerate polygon:", "Delete degenerate polygon:"};
    std::string s = "Total result: " + std::to_string(total) + " problem(s) fixed\n" + kStops + "\n";
    // The space before each line break belongs to the expected text; the closing row of dots has
    // no line break after it.
    for (int k = 0; k < 7; ++k) s += std::string(labels[k]) + " " + std::to_string(c[std::size_t(k)]) + " \n";
    return s + kStops;
}

const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

std::vector<P3> Corners(const LwCorePolygon* p)
{
    std::vector<P3> out;
    for (std::size_t k = 0; k < p->ids.size(); ++k)
        out.push_back({Pt(p, k)->xyz[0], Pt(p, k)->xyz[1], Pt(p, k)->xyz[2]});
    return out;
}

// A value stored for this polygon and point wins over the point's shared value; an empty vector
// means the map holds neither.
std::vector<float> UvAt(const LwVertexMap* map, const LwCorePolygon* p, const LwCorePoint* pt)
{
    const auto f = map->polyValues.find({pt, p});
    if (f != map->polyValues.end()) return f->second;
    const auto g = map->values.find(pt);
    return g != map->values.end() ? g->second : std::vector<float>{};
}

// A linear function of x and z, so a corner's expected UV follows from its position alone: (1, 0,
// 1) gives (0.625, 0.3125). A shift of 1e-6 in x moves u by only 0.5e-6, inside the 1e-6 tolerance
// used below.
std::vector<float> Uv(const P3& p) { return {float(p[0] * 0.5 + 0.125), float(p[2] * 0.25 + 0.0625)}; }
}  // namespace

class FixPolygonsCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The scripted layer list names one foreground layer, which the command requires; with "1
        // 2" it refuses to run.
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
    }
    // Points, then one selected face over the given point indices; per-polygon UVs from the positions.
    LwPolygonHandle Face(const std::vector<P3>& points, const std::vector<int>& corners, LwVertexMap* uv = nullptr)
    {
        LwMeshBuilder b(m_host.polygons);
        const std::vector<int> ids = b.Points(points);
        std::vector<int> use;
        // An index may occur twice, which puts the same point at two corners, as the spike row
        // does with 0, 1, 4, 1, 2, 3.
        for (int c : corners) use.push_back(ids[std::size_t(c)]);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, use);
        if (uv)
            for (int c : corners) b.PolyValue(uv, ids[std::size_t(c)], h, Uv(points[std::size_t(c)]));
        b.SelectPolygon(h);
        return h;
    }
    int Run()
    {
        // Logs, dones and edit modes are emptied first, so what the tests read afterwards comes
        // from this run alone and not from an earlier row.
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        return run.Command(&Activate_q_FixPolygons);
    }
    std::string Info() const
    {
        // Anything but exactly one Info message yields the placeholder, which matches no report
        // and so fails the comparison.
        return m_host.Messages().size() == 1 && m_host.Messages()[0].kind == LwHost::Info ? m_host.Messages()[0].text
                                                                                          : "<no single report>";
    }
    LwHost m_host;
};

// Each row its own run over one selected face: the face left in the host and the report.
TEST_F(FixPolygonsCommand, EachRepairItsResultAndReport)
{
    struct Row {
        const char* what;
        std::vector<P3> points;
        std::vector<int> corners;
        std::vector<P3> result;  // empty: deleted
        Counts counts;
        // True when the face must keep its handle; a repaired face comes back as a different
        // polygon.
        bool untouched;
    };
    const double e = 1e-6;
    // In "out and back", dropping the spike at point 2 leaves no usable face, so it counts once as
    // scratch and once as a 0 point polygon. In "straight first corner", (0.5, 0, 0) lies between
    // its neighbours; the corners keep their cyclic order but now start at (1, 0, 0). In "far
    // corners merged", corners 1 and 4 are 1e-6 apart but not adjacent, so both stay.
    const std::vector<Row> rows = {
        {"near corners",
         {{0, 0, 0}, {1, 0, 0}, {1 + e, 0, e}, {0, 0, 1}},
         {0, 1, 2, 3},
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
         {0, 0, 0, 1, 0, 0, 0},
         false},
        {"spike",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}},
         {0, 1, 4, 1, 2, 3},
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
         {0, 0, 0, 0, 1, 0, 0},
         false},
        {"out and back", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 1}, {}, {1, 0, 0, 0, 1, 0, 0}, false},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {0, 1}, {}, {0, 0, 1, 0, 0, 0, 0}, false},
        {"collinear triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, {}, {0, 0, 0, 0, 0, 0, 1}, false},
        {"straight first corner",
         {{0.5, 0, 0}, {1, 0, 0}, {0.5, 0, 1}, {0, 0, 0}},
         {0, 1, 2, 3},
         {{1, 0, 0}, {0.5, 0, 1}, {0, 0, 0}, {0.5, 0, 0}},
         {0, 0, 0, 0, 0, 1, 0},
         false},
        {"far corners merged",
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 2}, {1 + e, 0, 1}, {0, 0, 2}},
         {0, 1, 2, 3, 4, 5},
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 2}, {1, 0, 1}, {0, 0, 2}},
         {0, 0, 0, 1, 0, 0, 0},
         false},
        {"sound quad",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
         {0, 1, 2, 3},
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
         {0, 0, 0, 0, 0, 0, 0},
         true},
    };
    for (const Row& r : rows) {
        // Each row needs an empty mesh, because the checks below expect at most one face in the
        // host.
        ASSERT_TRUE(m_host.polygons.Clear()) << r.what;
        LwVertexMap* uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "UV", 2);
        const LwPolygonHandle before = Face(r.points, r.corners, uv);
        ASSERT_EQ(Run(), 0) << r.what;
        EXPECT_EQ(Info(), Report(r.counts)) << r.what;
        EXPECT_EQ(m_host.Messages()[0].text2, "") << r.what;
        EXPECT_EQ(m_host.editModes.back(), kLwEditSelUser) << r.what;
        ASSERT_EQ(m_host.dones.size(), 1u) << r.what;
        EXPECT_EQ(m_host.dones[0].error, kLwEditOk) << r.what;
        EXPECT_EQ(m_host.dones[0].selFlags, 0) << r.what;
        const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
        if (r.result.empty()) {
            EXPECT_TRUE(faces.empty()) << r.what;
            continue;
        }
        ASSERT_EQ(faces.size(), 1u) << r.what;
        const auto* p = static_cast<const LwCorePolygon*>(faces[0]);
        EXPECT_EQ(faces[0] == before, r.untouched) << r.what;
        EXPECT_EQ(Corners(p), r.result) << r.what;
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            const std::vector<float> v = UvAt(uv, p, Pt(p, k));
            ASSERT_FALSE(v.empty()) << r.what << " corner " << k;
            // A repeated point holds one value for the polygon: the merged corner's, within the tolerance.
            ASSERT_EQ(v.size(), 2u);
            // The expected value comes from the resulting position, so the UVs must travel with
            // their corners even when the start corner changes.
            EXPECT_NEAR(v[0], Uv(r.result[k])[0], 1e-6) << r.what << " corner " << k;
            EXPECT_NEAR(v[1], Uv(r.result[k])[1], 1e-6) << r.what << " corner " << k;
        }
        if (std::string(r.what) == "far corners merged") {
            // Equal positions would not prove a merge; both corners must refer to the same point.
            EXPECT_EQ(p->ids[4], p->ids[1]);
        }
    }
}

TEST_F(FixPolygonsCommand, NeighboursKeepTheirPolygonsAndPoints)
{
    LwMeshBuilder b(m_host.polygons);
    const std::vector<int> pts =
        b.Points({{0, 0, 0}, {1, 0, 0}, {1 + 1e-6, 0, 1e-6}, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 0}});
    // Corners 1 and 2 are about 1.4e-6 apart, so this face needs repair. It shares points 0 and 3
    // with the next one, which is selected but sound.
    const LwPolygonHandle square = b.Polygon(kLwTypeFACE, {pts[0], pts[1], pts[2], pts[3]});
    const LwPolygonHandle selected = b.Polygon(kLwTypeFACE, {pts[0], pts[3], pts[4], pts[5]});
    const LwPolygonHandle unselected = b.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {0, 0, -1}, {1, 0, -1}});
    // Copied before the run, to compare the point ids themselves and not just their positions.
    const std::vector<LwPntID> selIds = static_cast<const LwCorePolygon*>(selected)->ids;
    b.SelectPolygon(square);
    b.SelectPolygon(selected);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Info(), Report({0, 0, 0, 1, 0, 0, 0}));
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_TRUE(m_host.polygons.IsLivePolygon(selected));
    EXPECT_TRUE(m_host.polygons.IsLivePolygon(unselected));
    EXPECT_FALSE(m_host.polygons.IsLivePolygon(square));
    const auto* s = static_cast<const LwCorePolygon*>(selected);
    EXPECT_EQ(s->ids, selIds);
    // Replacing the square must not delete the points it shared with this face.
    for (LwPntID id : s->ids) EXPECT_TRUE(m_host.polygons.IsPoint(id));
    EXPECT_EQ(Corners(s), (std::vector<P3>{{0, 0, 0}, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 0}}));
    // The replacement is listed after the two surviving faces.
    const auto* t = static_cast<const LwCorePolygon*>(faces[2]);
    EXPECT_EQ(Corners(t), (std::vector<P3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
}

TEST_F(FixPolygonsCommand, NoSelectionAndTwoForegroundLayers)
{
    // The face has a near pair that a selected face would lose, but it is never selected, so the
    // mesh must stay as it is.
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1 + 1e-6, 0, 0}, {0, 0, 1}});
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Info(), Report({0, 0, 0, 0, 0, 0, 0}));
    // The length with single-digit counts: 33 for the total line, 46 and 45 for the dots, 190 for
    // the seven rows.
    EXPECT_EQ(Info().size(), 314u);
    EXPECT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);

    // The layer list and the mesh's foreground are changed together so that both describe two
    // layers.
    m_host.layerListText = "1 2";
    m_host.polygons.foreground = {1, 2};
    m_host.editModes.clear();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    // The refusal comes before any edit begins, so there is neither a selection mode nor a done.
    EXPECT_TRUE(m_host.editModes.empty());
    EXPECT_TRUE(m_host.dones.empty());
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);
}
