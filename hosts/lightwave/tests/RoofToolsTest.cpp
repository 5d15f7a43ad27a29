// The Rectangle Roof and N-gon Roof tools in the headless Modeler: the three roof types over
// every drag direction, the gable's ridge, a type button rebuilding at once, "add" on a selected
// box, the n-gon's tip and edge placements, apex and volumes, what builds nothing, and the n-gon
// form's table, clamps, conditional rows and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RoofCircleTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
const double kPi = std::acos(-1.0);

// ASSERT macros return from the function they stand in, which is why this helper is void. After a
// failure here the calling test still goes on, with the option unchanged.
void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

// The cast gives null when the tag holds another kind of value, so a wrong option is reported and
// not overwritten. The tag is marked dirty before its cell is written.
void SetDbl(Tag* t, double v)
{
    ASSERT_NE(t, nullptr);
    DblCell* c = dynamic_cast<DblCell*>(t->Value());
    ASSERT_NE(c, nullptr);
    t->Dirty();
    c->ValueM() = v;
}

// Gives null if the options, the rectangle item or its type don't match; SetInt then reports the
// null tag as a failure.
Tag* RectModeTag()
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(RectObjOpt::kMode) : nullptr;
}

// The box starts inside out, so the first point read sets both lo and hi. With no faces it stays
// inverted.
struct Written {
    MeshFaces mesh;
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    MeshReport report;
};
}  // namespace

class RoofToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // Turns the host's live faces into one indexed mesh and checks it. The n-gon test counts
    // points in the result, so it depends on FacesOf merging the corners that neighbouring faces
    // share. All live faces are read, including those of earlier runs, so callers clear the host
    // between roofs.
    Written Mesh() const
    {
        Written w;
        std::vector<std::vector<V3>> loops;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            // Polygons of other types are left out of the bounds as well as the mesh.
            if (p->type != LwMeshBuilder::kFace) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
                loop.push_back(v);
                w.lo = V3(std::min(w.lo.x, v.x), std::min(w.lo.y, v.y), std::min(w.lo.z, v.z));
                w.hi = V3(std::max(w.hi.x, v.x), std::max(w.hi.y, v.y), std::max(w.hi.z, v.z));
            }
            loops.push_back(loop);
        }
        w.mesh = FacesOf(loops);
        w.report = CheckMesh(w.mesh);
        return w;
    }
    // The rectangle roof tool in corner mode, the slope of every side 30 degrees, OrientHV 0.
    void StartRect(LwToolRun& run, int type, int unify = 0)
    {
        // Activates the tool and sets the options before any drag. Each option is written even
        // when it is 0, since one test can start the tool several times and the earlier run's type
        // or "add" state would otherwise carry over.
        ASSERT_EQ(run.Activate(&Activate_q_RoofRectangleTool), 0);
        // In corner mode the drag's two ends are opposite corners, so the footprint equals the
        // dragged rectangle.
        SetInt(RectModeTag(), 1);
        SetInt(RoofOptTag(RoofOpt::kType), type);
        SetInt(RoofOptTag(RoofOpt::kOrientHV), 0);
        SetInt(RoofOptTag(RoofOpt::kUnify), unify);
        SetInt(RoofOptTag(RoofOpt::kCustFrontBack), 0);
        SetDbl(RoofOptTag(RoofOpt::kSideSlope), kPi / 6);
    }
    // The n-gon roof tool, radius mode, the circle of radius 1 about the origin in the Top view.
    void StartCircle(LwToolRun& run, int tipEdge, int sides, double slope, int baseMode = 0)
    {
        // The last argument is the base mode: 0 is by radius, 3 is elliptic. It goes through the
        // tool's ChangeMode, unlike the other settings, which are written to their option tags.
        ASSERT_EQ(run.Activate(&Activate_q_RoofCircleTool), 0);
        SetInt(OptItemTag(Opt::kRoofCircTipEdge), tipEdge);
        SetInt(OptItemTag(Opt::kRoofCircSides), sides);
        SetDbl(RoofOptTag(RoofOpt::kSideSlope), slope);
        SetInt(RoofOptTag(RoofOpt::kUnify), 0);
        Record(run)->tool->ChangeMode(baseMode);
    }
    // Valid only after StartCircle or a direct activation of the n-gon tool, because the instance
    // is cast unchecked.
    st_RoofCircleData* Record(LwToolRun& run) { return static_cast<st_RoofCircleData*>(run.Tool().instance); }

    LwHost m_host;
};

TEST_F(RoofToolsTest, EveryTypeAndDragDirectionCoversTheRectangle)
{
    // Each pair starts at a different corner of the same 4 by 6 rectangle and ends at the opposite
    // one.
    const V3 corners[4][2] = {
        {V3(0, 0, 0), V3(4, 0, 6)}, {V3(4, 0, 0), V3(0, 0, 6)}, {V3(0, 0, 6), V3(4, 0, 0)}, {V3(4, 0, 6), V3(0, 0, 0)}};
    // The gable climbs at 30 degrees over half of the 6 side: tan(30°) * 3 = 1.732. The ridge runs
    // along the 4 side.
    const double rise = std::tan(kPi / 6) * 6 / 2;
    EXPECT_EQ(rise, 1.7320508075688772);
    for (int type : {Roof::kGabled, Roof::kHipped, Roof::kSide}) {
        double volume0 = 0;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(k));
            // One host serves all twelve roofs, so without this the next mesh would contain the
            // previous roof too.
            m_host.polygons.Clear();
            LwToolRun run(m_host);
            StartRect(run, type);
            const V3 a = corners[k][0], b = corners[k][1];
            run.Drag(kLwAxisTop, {a.x, a.y, a.z}, {{b.x, b.y, b.z}});
            run.End(true);
            run.Done();
            const Written w = Mesh();
            EXPECT_TRUE(w.report.Solid()) << w.report.Text();
            // The plan footprint is the dragged rectangle; the eaves lie on the work plane.
            EXPECT_NEAR(w.lo.x, 0, 1e-12);
            EXPECT_NEAR(w.hi.x, 4, 1e-12);
            EXPECT_NEAR(w.lo.z, 0, 1e-12);
            EXPECT_NEAR(w.hi.z, 6, 1e-12);
            EXPECT_NEAR(w.lo.y, 0, 1e-12);
            if (type == Roof::kGabled) {
                EXPECT_NEAR(w.hi.y, rise, 1e-12);
                // Triangular section times length: 6 * 1.732 / 2 * 4 = 20.785.
                EXPECT_NEAR(w.report.volume, 20.784609690826528, 1e-9);
            } else if (type == Roof::kSide) {
                // A single slope climbs over the whole 6 side, which doubles the height to 3.464
                // and the volume to 41.569.
                EXPECT_NEAR(w.hi.y, 2 * rise, 1e-12);
                EXPECT_NEAR(w.report.volume, 41.569219381653056, 1e-9);
            }
            // The first direction is the reference for the other three. For the hipped type this
            // is the only volume check, as no fixed number is given for it.
            if (k == 0) volume0 = w.report.volume;
            EXPECT_NEAR(w.report.volume, volume0, 1e-9) << "the same roof from every direction";
        }
    }
}

// A hipped roof built on its own gives the reference volume and face count. A gabled roof is then
// switched to hipped by its button and must end up the same.
TEST_F(RoofToolsTest, ATypeButtonRebuildsAtOnceAndLeavesOneRoof)
{
    double hipVolume = 0;
    std::size_t hipFaces = 0;
    {
        LwToolRun run(m_host);
        StartRect(run, Roof::kHipped);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{4, 0, 6}});
        run.End(true);
        run.Done();
        const Written w = Mesh();
        hipVolume = w.report.volume;
        hipFaces = w.mesh.faces.size();
        ASSERT_GT(hipVolume, 0);
        // The hipped ends slope inwards, so the roof must hold less than the gable on the same
        // rectangle.
        EXPECT_LT(hipVolume, 20.784609690826528);
    }
    m_host.polygons.Clear();
    LwToolRun run(m_host);
    StartRect(run, Roof::kGabled);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{4, 0, 6}});
    run.Build();
    EXPECT_NEAR(Mesh().report.volume, 20.784609690826528, 1e-9);
    // The count is taken just before the press, and no Build call stands between it and the check,
    // so a rise can come only from the button.
    const int builds = run.builds;
    ASSERT_GE(run.Button(kLwAxisTop, "hip"), 0);
    EXPECT_EQ(LineOptInt(RoofOptTag(RoofOpt::kType), -1), Roof::kHipped);
    EXPECT_GT(run.builds, builds) << "the button's press builds";
    EXPECT_NEAR(Mesh().report.volume, hipVolume, 1e-9);
    // One more build after the button's own must replace the roof. A second copy left behind would
    // raise the face count and the volume checked below.
    run.Build();
    run.End(true);
    run.Done();
    const Written w = Mesh();
    EXPECT_TRUE(w.report.Solid()) << w.report.Text();
    EXPECT_EQ(w.mesh.faces.size(), hipFaces);
    EXPECT_NEAR(w.report.volume, hipVolume, 1e-9);
}

// The box is 4 * 3 * 6 = 72 and its top lies at y 0, where the roof's base sits. With the gable's
// 20.785 the joined solid holds 92.785.
TEST_F(RoofToolsTest, AddJoinsTheRoofToTheSelectedBox)
{
    LwMeshBuilder b(m_host.polygons);
    // All faces of the box are selected, because "add" joins the roof to the selection.
    for (LwPolygonHandle f : b.Box({0, -3, 0}, {4, 0, 6})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    StartRect(run, Roof::kGabled);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{4, 0, 6}});
    ASSERT_GE(run.Button(kLwAxisTop, "add"), 0);
    EXPECT_EQ(LineOptInt(RoofOptTag(RoofOpt::kUnify), -1), 1);
    run.Build();
    run.End(true);
    run.Done();
    const Written w = Mesh();
    EXPECT_TRUE(w.report.Solid()) << w.report.Text();
    // The volume would be the same for two separate solids, so it is the single shell that proves
    // the join.
    EXPECT_EQ(w.report.shells, 1);
    EXPECT_NEAR(w.report.volume, 92.78460969082653, 1e-9);
    EXPECT_NEAR(w.lo.y, -3, 1e-12);
    EXPECT_NEAR(w.hi.y, 1.7320508075688772, 1e-12);
}

TEST_F(RoofToolsTest, TheNGonRoofsTipAndEdgePlacements)
{
    // In edge placement the circle touches the middle of each edge, so the corners lie further
    // out, at 1 / cos(30°) = 1.1547.
    const double edgeRadius = 1 / std::cos(kPi / 6);
    EXPECT_EQ(edgeRadius, 1.1547005383792515);
    EXPECT_EQ(std::tan(kPi / 4) * 1, 0.9999999999999999);
    for (int tipEdge : {0, 1}) {
        SCOPED_TRACE(tipEdge);
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        StartCircle(run, tipEdge, 6, kPi / 4);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{1, 0, 0}});
        run.End(true);
        run.Done();
        const Written w = Mesh();
        // Six sloping triangles and the hexagonal base.
        EXPECT_EQ(w.mesh.faces.size(), 7u);
        EXPECT_TRUE(w.report.Solid()) << w.report.Text();
        // A pyramid of height 1 over the hexagon. With corners at radius 1 the area is 2.598 and
        // the volume 0.866; with corners at 1.1547 the area is 3.464 and the volume 1.1547.
        EXPECT_NEAR(w.report.volume, tipEdge ? 1.1547005383792512 : 0.8660254037844386, 1e-12);
        // The six corners on the base, the apex above the centre.
        std::vector<double> angles;
        int apex = 0;
        for (const V3& v : w.mesh.points) {
            // Points on the base plane are corners and anything else counts as an apex, so a stray
            // point at another height would break the count of one.
            if (std::fabs(v.y) < 1e-12) {
                EXPECT_NEAR(std::hypot(v.x, v.z), tipEdge ? edgeRadius : 1.0, 1e-12);
                angles.push_back(std::atan2(v.z, v.x));
            } else {
                ++apex;
                // The height is tan(slope) times the dragged radius in both placements, not times
                // the distance to the edges. That is why the apex doesn't move when the corners
                // do.
                EXPECT_NEAR(v.y, 0.9999999999999999, 1e-12);
                EXPECT_NEAR(std::hypot(v.x, v.z), 0, 1e-12);
            }
        }
        EXPECT_EQ(apex, 1);
        ASSERT_EQ(angles.size(), 6u);
        // Tip: a corner on the drag's direction; edge: turned by half an edge.
        for (double a : angles) {
            // Counts 60 degree steps from the first expected corner, so the result must be whole.
            // In edge placement a corner at 90 degrees gives (90 - 30) / 60 = 1, while one at 60
            // would give 0.5 and fail.
            const double steps = (a - (tipEdge ? kPi / 6 : 0)) / (kPi / 3);
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << a;
        }
    }
}

TEST_F(RoofToolsTest, TheNGonRoofBuildsNothingWithoutItsInputs)
{
    // Two edges (an options file's value the form never stores), more than the builder takes, and
    // a circle of radius 0.
    for (const auto& [sides, radius] : {std::pair{2, 1.0}, std::pair{Roof::kMaxSides + 1, 1.0}, std::pair{6, 0.0}}) {
        SCOPED_TRACE(sides);
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        StartCircle(run, 0, sides, kPi / 4);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{radius, 0, 0}});
        run.End(true);
        run.Done();
        // Looks at the live list itself, because Mesh() would skip a leftover polygon that isn't a
        // face.
        EXPECT_TRUE(m_host.polygons.Live().empty());
    }
    // In the elliptic mode the tool hands radius B only once the ellipse is drawn; the builder
    // makes nothing of that mode without it.
    LwToolRun run(m_host);
    StartCircle(run, 0, 6, kPi / 4, 3);
    // The pointer is null before the drag and set after it, which tells the builder whether radius
    // B exists yet.
    EXPECT_EQ(Record(run)->tool->RadiusB_MP(), nullptr);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{1, 0, 0}});
    EXPECT_NE(Record(run)->tool->RadiusB_MP(), nullptr);
    LwElements e;
    Roof roof(e);
    OPTIONS* o = options.Obj();
    ASSERT_NE(o, nullptr);
    // Calls the builder directly with mode 3 and no radius B. The count of 6 and the radius 1.0
    // build a roof in radius mode, so they aren't what stops it here.
    roof.AllocCircRoofUV(*RoofOptP(), 3, 0, 1.0, nullptr, 6, 0, nullptr, o->roofUV);
    EXPECT_EQ(roof.m_polys.pols.Count(), 0);
    run.Done();
}

TEST_F(RoofToolsTest, TheNGonFormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoofCircleTool), 0);
    st_RoofCircleData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    OPTIONS* o = options.Obj();
    ASSERT_NE(o, nullptr);
    // Both UV switches are turned off and saved, so the table's hidden rows hold and the files on
    // disk match before the first set.
    o->roofUV.Active = 0;
    o->roofUV.RealWorld = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The order of the cases matters. The size rows need both UV switches: V Size is still refused
    // after Make UV Map goes on, and is taken only once Real-World Size is 1 too. Edge Count
    // clamps, so 2 and -7 both become 3. The choice rows wrap: Mode has two entries, so -1 gives 1
    // and 4 gives 0; Base Mode has four, so -1 gives 3 and 5 gives 1. Show Dimension turns 5 into
    // 1.
    const XPanelTable table{
        "n-gon roof",
        {{0x8400, "Sketch Color", "iPopChoice", "integer"},
         {0x8402, "Surface", "iPopChoice", "integer"},
         {0x8009, "Mode", "iChoice", "integer"},
         {0x8653, "Slope", "angle", "angle"},
         {0x8651, "Edge Count", "integer", "integer"},
         {0x8010, "Base Mode", "iChoice", "integer"},
         {0x8011, "Center", "distance3", "distance3"},
         {0x8012, "Radius A", "distance", "distance"},
         {0x8013, "Radius B", "distance", "distance"},
         {0x8410, "Make UV Map", "iBoolean", "integer"},
         {0x8411, "Real-World Size", "iBoolean", "integer"},
         {0x8412, "U Size", "distance", "distance"},
         {0x8413, "V Size", "distance", "distance"},
         {0x8015, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpDivider},
        // Before the first click: no centre and no radii; with "Make UV Map" off no UV rows.
        {0x8011, 0x8012, 0x8013, 0x8411, 0x8412, 0x8413},
        {
            {0x8651, S::Int, {2}, 2, {3}, true, 1, 1},
            {0x8651, S::Int, {-7}, 2, {3}, true, 1, 1},
            {0x8651, S::Int, {8}, 2, {8}, true, 1, 1},
            {0x8653, S::Double, {-1}, 2, {0}, true, 1, 1},
            {0x8653, S::Double, {2}, 2, {1.5707963267948966}, true, 1, 1},
            {0x8653, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {0x8009, S::Int, {-1}, 2, {1}, true, 1, 1},
            {0x8009, S::Int, {4}, 2, {0}, true, 1, 1},
            {0x8010, S::Int, {-1}, 2, {3}, true, 1, 1},
            {0x8010, S::Int, {5}, 2, {1}, true, 1, 1},
            {0x8412, S::Double, {2}, 0, {}, false, 0, 0},
            {0x8411, S::Int, {1}, 0, {}, false, 0, 0},
            {0x8410, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8413, S::Double, {2}, 0, {}, false, 0, 0},
            {0x8411, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8412, S::Double, {-2}, 2, {0}, true, 1, 1},
            {0x8413, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
            {0x8015, S::Int, {5}, 2, {1}, true, 1, 1},
            {0x8400, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // The hint words: the two lists, the base mode's value 1 and the dividers.
    EXPECT_EQ(form->StringList(0x8009), (std::vector<std::string>{"Tip", "Edge"}));
    EXPECT_EQ(form->StringList(0x8010), (std::vector<std::string>{"Radius", "Diameter", "3point", "Elliptic"}));
    ASSERT_EQ(form->hints.size(), 6u);
    EXPECT_EQ(form->hints[4].words, (std::vector<LwXPanelHint>{0x8010, 1}));
    EXPECT_EQ(form->hints[5].words, (std::vector<LwXPanelHint>{0x8402, 0x8651, 0x8013, 0x8413, 0}));
    // "Surface" sets the module's override; the host's current surface stays.
    m_host.currentSurface = "Default";
    m_host.polygons.Surface("Default");
    m_host.polygons.Surface("Slate");
    std::vector<std::string> items;
    ASSERT_TRUE(form->PopupItems(0x8402, items));
    // The index is looked up by name, so the test doesn't depend on where the host lists "Slate".
    const auto slate = std::find(items.begin(), items.end(), "Slate");
    ASSERT_NE(slate, items.end());
    int index = int(slate - items.begin());
    EXPECT_EQ(run.Set(0x8402, &index), 2);
    EXPECT_STREQ(get_active_surface_name(), "Slate");
    EXPECT_EQ(m_host.currentSurface, "Default");
    const int* shown = static_cast<const int*>(run.Get(0x8402));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, index);
    // Three past the end of the list: an index with no surface is refused, unlike the choice rows,
    // which wrap.
    index = int(items.size()) + 3;
    EXPECT_EQ(run.Set(0x8402, &index), 0);
    // "Base Mode" is the options' mode too; "Radius B" only in mode 3 once the circle is complete.
    int mode = 3;
    EXPECT_EQ(run.Set(0x8010, &mode), 2);
    EXPECT_EQ(LineOptInt(OptItemTag(Opt::kRoofCircMode), -1), 3);
    // The mode alone isn't enough. No circle has been drawn, so there is no radius B to show.
    EXPECT_EQ(run.Get(0x8013), nullptr);
    // Centre at the origin, radius 1 along x, then a last press at z 0.5 for the second radius.
    // IsPhased() is asserted because the rows read below depend on the finished shape.
    run.Down("Top", {0, 0, 0});
    run.Adjust("Top", {1, 0, 0}, 0);
    run.Down("Top", {1, 0, 0});
    run.Down("Top", {0, 0, 0.5});
    ASSERT_TRUE(d->tool->IsPhased());
    EXPECT_NE(run.Get(0x8013), nullptr) << "radius B in mode 3";
    const double* a = static_cast<const double*>(run.Get(0x8012));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(run.Get(0x8011), nullptr);
    // Going back to radius mode hides Radius B again, while the drawn circle keeps Radius A on
    // show.
    mode = 0;
    EXPECT_EQ(run.Set(0x8010, &mode), 2);
    EXPECT_EQ(run.Get(0x8013), nullptr) << "radius B in mode 3 only";
    EXPECT_NE(run.Get(0x8012), nullptr);
    run.Done();
}
