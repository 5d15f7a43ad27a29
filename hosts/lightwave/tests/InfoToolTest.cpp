// The mesh info tool through the tool-run driver in the Top view: quads of "Concrete" (and a
// 'WSUR') picked into zones, the labels at the zones' centres, the report's totals and names,
// the label switches, a long surface name, the alternate button, one done per build and the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/Info.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PatchStrip.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
struct Label {
    std::string text;
    float pos[3];
};
}  // namespace

class InfoTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The unit quad with its lower corner at (x, 0, z) on the surface, over the points made so far
    // where they stand (quads of one surface share their corners).
    LwPolygonHandle Quad(double x, double z, const std::string& surface = "Concrete")
    {
        // The builder writes to m_mesh, not m_host, so a test can send quads to a host of its own.
        LwMeshBuilder m(m_mesh->polygons);
        m.WithSurface(surface);
        std::vector<int> ids;
        // The corners run so that the cross product of the first two edges points to +Y, towards
        // the Top view.
        for (const LwMeshBuilder::P3& p : {LwMeshBuilder::P3{x, 0, z}, LwMeshBuilder::P3{x, 0, z + 1},
                                           LwMeshBuilder::P3{x + 1, 0, z + 1}, LwMeshBuilder::P3{x + 1, 0, z}}) {
            // Corners match by exact equality, which holds for the whole-number positions used
            // here. Quad(0, 0) then Quad(1, 0) makes 6 points, not 8: (1, 0, 0) and (1, 0, 1) are
            // found again.
            const auto at = std::find(m_corners.begin(), m_corners.end(), p);
            if (at != m_corners.end()) {
                ids.push_back(m_cornerIds[std::size_t(at - m_corners.begin())]);
                continue;
            }
            m_corners.push_back(p);
            // m_corners and m_cornerIds grow in step, since a position's index finds its id. Clear
            // them together, and whenever m_mesh moves to another host, because the ids belong to
            // one mesh.
            m_cornerIds.push_back(m.Point(p));
            ids.push_back(m_cornerIds.back());
        }
        return m.Polygon(kLwTypeFACE, ids);
    }
    // A click at p and its release.
    static void Click(LwToolRun& run, const LwVec3& p)
    {
        run.Down("Top", p);
        run.Up(LwToolRun::At("Top", p));
    }
    static std::vector<Label> Labels(LwToolRun& run)
    {
        // Text drawn as a lone x, y or z is left out, so a label of just one of those letters
        // would be lost. An empty label is kept, which the switches test relies on.
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        draw.access.pxScale = 0.01;
        run.Draw(draw);
        std::vector<Label> out;
        for (const LwRecWireDraw::Call& c : draw.calls)
            if (c.primitive == LwRecWireDraw::Text && c.text != "x" && c.text != "y" && c.text != "z")
                out.push_back({c.text, {c.pos[0], c.pos[1], c.pos[2]}});
        return out;
    }
    static std::vector<std::string> Texts(const std::vector<Label>& labels)
    {
        std::vector<std::string> out;
        for (const Label& l : labels) out.push_back(l.text);
        return out;
    }
    // On: connected picks gather into one zone; off: each pick its own.
    static void Grouping(LwToolRun& run, int on)
    {
        // Writes the option in the tool's own record instead of going through the form, so the run
        // must be activated first for the instance to exist.
        st_InfoData* d = static_cast<st_InfoData*>(run.Tool().instance);
        *d->tool->TagValueAt(SurfTool::kGroupping)->IntDirt() = on;
    }
    static int IntOf(LwToolRun& run, std::uint32_t id)
    {
        const int* v = static_cast<const int*>(run.Get(id));
        // -1 stands for a null answer, so a control without a value can't pass for a count of 0.
        return v ? *v : -1;
    }
    LwHost m_host;
    LwHost* m_mesh = &m_host;  // where Quad builds
    std::vector<LwMeshBuilder::P3> m_corners;
    std::vector<int> m_cornerIds;
};

TEST_F(InfoTool, ZonesAreCountedAndLabelledAtTheirCentres)
{
    // The clicks lie on the outer edges, at x 0 and x 2, where just one quad is in reach. A count
    // of one is left out of the text, hence "[pol]" beside "2[pol]". Two adjacent quads have 4 + 4
    // - 2 = 6 points.
    struct Case {
        const char* name;
        std::vector<LwVec3> clicks;
        std::vector<std::string> labels;
        int polygons, points;
    } cases[] = {
        {"one quad", {{0, 0, 0.5}}, {"[pol] 4[pnt] <Concrete> "}, 1, 4},
        {"two adjacent quads", {{0, 0, 0.5}, {2, 0, 0.5}}, {"2[pol] 6[pnt] <Concrete> "}, 2, 6},
    };
    Quad(0, 0);
    Quad(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run over the same two quads, each with a new run, so the second case's count
        // of 2 also shows that nothing carries over from the first.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_Info), 0);
        run.Step();
        Grouping(run, 1);
        for (const LwVec3& p : c.clicks) Click(run, p);
        const std::vector<Label> labels = Labels(run);
        EXPECT_EQ(Texts(labels), c.labels);
        // EXPECT_EQ doesn't stop the test, so the first label is read only when there is one.
        if (!labels.empty()) {
            // Each click adds one unit quad along X from 0, so the click count is the zone's
            // width: the centre is at x 0.5 for one quad and x 1 for two.
            const double width = double(c.clicks.size());
            EXPECT_NEAR(labels[0].pos[0], width / 2, 1e-6) << "the zone box's centre";
            EXPECT_NEAR(labels[0].pos[2], 0.5, 1e-6);
        }
        EXPECT_EQ(IntOf(run, kInfoPolygons), c.polygons);
        EXPECT_EQ(IntOf(run, kInfoFlats), 0);
        EXPECT_EQ(IntOf(run, kInfoNurbs), 0);
        EXPECT_EQ(IntOf(run, kInfoPoints), c.points);
        // This value is not the number of materials: it reads 0 while one surface name is listed.
        // Two quads on "Concrete" still give one name, and an index past either end gives null.
        EXPECT_EQ(IntOf(run, kInfoMaterials), 0);
        EXPECT_EQ(get_info_surfcount(nullptr), 1);
        EXPECT_STREQ(get_info_surfname(nullptr, 0), "Concrete");
        EXPECT_EQ(get_info_surfname(nullptr, 1), nullptr);
        EXPECT_EQ(get_info_surfname(nullptr, -1), nullptr);
        run.End(true);
        run.Done();
    }
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeFACE).size(), 2u) << "no geometry written";
}

TEST_F(InfoTool, ZonesSharingAPointCountItEach)
{
    Quad(0, 0);
    Quad(1, 1);  // touches the first at (1, 0, 1) only
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Info), 0);
    run.Step();
    Grouping(run, 0);
    // With grouping off each pick is its own zone. The mesh has 7 distinct points, but the zones
    // count 4 each, so the total is 8.
    Click(run, {0, 0, 0.5});
    Click(run, {2, 0, 1.5});
    const std::vector<Label> labels = Labels(run);
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"[pol] 4[pnt] <Concrete> ", "[pol] 4[pnt] <Concrete> "}));
    EXPECT_EQ(IntOf(run, kInfoPoints), 8) << "the shared point once in each zone";
    EXPECT_EQ(IntOf(run, kInfoPolygons), 2);
    run.End(true);
    run.Done();
}

TEST_F(InfoTool, QuadsAndANurbsSurfaceCountedByKind)
{
    // The two quads have 6 points and the surface has 4 corners. Sharing the two at x 2 leaves 6 +
    // 4 - 2 = 8 and joins everything into one zone. With its own points the total is 10, and the
    // surface forms a second zone even though its edge lies in the same place.
    struct Case {
        const char* name;
        bool shared;  // the surface written over the quads' points on its edge
        std::vector<std::string> labels;
        int points;
    } cases[] = {
        {"on the quads' points", true, {"2[pol] 1[nsur] 8[pnt] <Concrete> <Default> "}, 8},
        {"on points of its own", false, {"2[pol] 6[pnt] <Concrete> ", "[nsur] 4[pnt] <Default> "}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh host, because the surface is added to the mesh. The corner lists
        // are emptied with it, as their ids mean nothing in the new mesh.
        LwHost host;
        host.MakeCurrent();
        m_mesh = &host;
        m_corners.clear();
        m_cornerIds.clear();
        Quad(0, 0);
        Quad(1, 0);
        {
            // A unit 'WSUR' at x 2 to 3, along the second quad's edge.
            LwMeshEditOp* op = host.Command()->editBegin(0, 0, kLwEditSelUser);
            ASSERT_NE(op, nullptr);
            LwElements e;
            e.Bind(op);
            // The quads are read in before the surface is written, so that its two corners at x 2
            // can fall on their points. Without this step the surface gets four new ones.
            if (c.shared) e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
            if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
            Polys mesh(e, c.shared, false, false);
            using V = Vec3<double>;
            patch_strip::Bilinear(mesh, V(2, 0, 0), V(2, 0, 1), V(3, 0, 0), V(3, 0, 1));
            e.DrawSurfaces(mesh.surfs, mesh.pnts);
            // The edit is closed before the elements are unbound, and the unbinding leaves them
            // with no pointer to a finished edit.
            op->done(op->state, kLwEditOk, 0);
            e.Bind(nullptr);
        }
        // The mesh is checked before the tool starts, so a failure here points to the set-up and
        // not to the counting.
        ASSERT_EQ(host.polygons.Polygons(kLwTypeWSUR).size(), 1u);
        ASSERT_EQ(host.polygons.Polygons(kLwTypeFACE).size(), 2u);
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_Info), 0);
        run.Step();
        Grouping(run, 1);
        // Each click hits an edge that belongs to one element: x 0 for the first quad, z 0 at x
        // 1.5 for the second, x 3 for the surface. A click at x 2 could mean either neighbour.
        Click(run, {0, 0, 0.5});
        Click(run, {1.5, 0, 0});
        Click(run, {3, 0, 0.5});
        EXPECT_EQ(Texts(Labels(run)), c.labels);
        EXPECT_EQ(IntOf(run, kInfoPoints), c.points);
        EXPECT_EQ(IntOf(run, kInfoNurbs), 1);
        EXPECT_EQ(IntOf(run, kInfoPolygons), 2);
        run.End(true);
        run.Done();
        // m_mesh must leave the local host before the loop body ends and destroys it.
        m_mesh = &m_host;
    }
    m_host.MakeCurrent();
}

TEST_F(InfoTool, SwitchesLongNamesAndTheAlternateButton)
{
    const std::string longName(255, 'n');
    Quad(0, 0, longName);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Info), 0);
    run.Step();
    // Taken after the first Step, so the difference below covers the later builds. The 1
    // subtracted from run.builds is the build that came before this count.
    const std::size_t dones = m_host.dones.size();
    Click(run, {0, 0, 0.5});
    std::vector<Label> labels = Labels(run);
    ASSERT_EQ(labels.size(), 1u);
    // Strictly less, which leaves a byte for the terminator. Just the first 15 characters are
    // compared, up to the first letter of the name, so the test doesn't fix where the name is cut.
    EXPECT_LT(labels[0].text.size(), std::size_t(InfoOpt::kLabelBytes)) << "within the label's bound";
    EXPECT_EQ(labels[0].text.substr(0, 15), "[pol] 4[pnt] <n");
    // One done per build, with the selection flags 1.
    ASSERT_GT(m_host.dones.size(), dones);
    EXPECT_EQ(m_host.dones.size() - dones, std::size_t(run.builds) - 1);
    EXPECT_EQ(m_host.dones.back().selFlags, 1);
    EXPECT_EQ(std::count(m_host.doneLog.begin(), m_host.doneLog.end(), "done in build again: ignored"), 0);

    int off = 0;
    EXPECT_EQ(run.Set(kInfoShowGeom, &off), 2);
    EXPECT_EQ(run.Set(kInfoShowMat, &off), 2);
    labels = Labels(run);
    // With both switches off the zone still draws one label, with empty text. The expected list
    // has one empty string and is not an empty list.
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{""}));

    // The alternate button answers 4 and picks nothing.
    st_InfoData* d = static_cast<st_InfoData*>(run.Tool().instance);
    const int zones = d->tool->m_zones.Count();
    // Cleared so that a "test 4" found below comes from this press and not from an earlier click.
    run.returns.clear();
    run.Down("Top", {0, 0, 0.5}, kLwToolFlagAltButton);
    EXPECT_NE(std::find(run.returns.begin(), run.returns.end(), "test 4"), run.returns.end());
    EXPECT_EQ(d->tool->m_zones.Count(), zones);
    run.End(true);
    run.Done();
}

TEST_F(InfoTool, FormConformsToItsTable)
{
    using S = XPanelSet;
    Quad(0, 0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Info), 0);
    st_InfoData* d = static_cast<st_InfoData*>(run.Tool().instance);
    run.Step();
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    EXPECT_EQ(SaveOptions(options, g_opt), 1);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The four counts and both switches accept a set with the answer 2, yet a count set to 7 reads
    // back 0: it can't be edited from the form. The last row's id belongs to no control, so it
    // answers 0 and changes nothing.
    const XPanelTable table{
        "mesh info",
        {{kInfoPolygons, "Polygon Count", "integer", "integer"},
         {kInfoFlats, "Flat Surf Count", "integer", "integer"},
         {kInfoNurbs, "Nurbs Surf Count", "integer", "integer"},
         {kInfoPoints, "Points Count", "integer", "integer"},
         {kInfoMaterials, "Materials", "iPopChoice", "integer"},
         {kInfoShowGeom, "Show Geom Info", "iBoolean", "integer"},
         {kInfoShowMat, "Show Materials", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpDivider},
        {kInfoMaterials},
        {
            {kInfoPolygons, S::Int, {7}, 2, {0}, true, 1, 1},
            {kInfoFlats, S::Int, {7}, 2, {0}, true, 1, 1},
            {kInfoNurbs, S::Int, {7}, 2, {0}, true, 1, 1},
            {kInfoPoints, S::Int, {7}, 2, {0}, true, 1, 1},
            {kInfoShowGeom, S::Int, {0}, 2, {0}, true, 1, 1},
            {kInfoShowMat, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8006, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    const int refreshes = form->refreshes;
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The form's own refresh once per accepted set, and the host's for the answer 2.
    EXPECT_EQ(form->refreshes - refreshes, 12);
    int seven = 7;
    // No quad was clicked in this run, so there is no name to choose from. The set still answers
    // 2, while the get returns null.
    EXPECT_EQ(form->Set(kInfoMaterials, &seven), 2);
    EXPECT_EQ(form->Get(kInfoMaterials), nullptr) << "nothing stored, no name yet";
    EXPECT_EQ(form->GetData(kInfoMaterials), d);
    run.End(false);
    run.Done();
}
