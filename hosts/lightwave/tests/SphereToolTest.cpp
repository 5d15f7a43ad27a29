// The Sphere tool in the headless Modeler: spheres and ellipsoids of the drawn circle, the
// degenerate side count and radius, NURBS without boolean buttons, the UV map and the surface the
// form chooses, a sphere combined with a selected box by each boolean button, and the form's table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/SphereTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
// Smaller than the true 4/3 pi = 4.18879, since the flat faces lie inside the sphere. The other
// expected volumes are built from this one.
constexpr double kSphere4 = 3.9265963891112725;  // the 4-sided unit sphere's volume
}  // namespace

class SphereToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast holds only while this tool is active in the run: call it after Activate and don't
    // use the result once Done has been called.
    st_SphereData* Record(LwToolRun& run) { return static_cast<st_SphereData*>(run.Tool().instance); }
    // Sends the address of a local copy, so whatever the form writes back is lost; a test that
    // wants the corrected value calls run.Set with its own variable. The result is 2 for a value
    // taken and 0 for one refused.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    // The argument's type picks the overload, so a distance must be passed as 1.0, not 1, or the
    // form would read an int's bytes as a double.
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // Radius mode, polygons, the sides and boolean kind; the form made.
    void Start(LwToolRun& run, int sides, int boolMode = 0)
    {
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_EQ(run.Activate(&Activate_q_SphereTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        // Polygons come first because with NURBS the form offers no boolean kind, and the last
        // line sets one. A test for NURBS switches over after Start.
        EXPECT_EQ(Set(run, kSphGeometry, 0), 2);
        EXPECT_EQ(Set(run, kSphBaseMode, 0), 2);
        EXPECT_EQ(Set(run, kSphSides, sides), 2);
        EXPECT_EQ(Set(run, kSphBoolMode, boolMode), 2);
    }
    // The circle about centre through the radius point in the Top view.
    void Circle(LwToolRun& run, const LwVec3& centre, const LwVec3& radius)
    {
        // The drag begins at the centre and ends on the radius point, so their distance is the
        // radius: (2, 0, 2) and (3, 0, 2) give 1.
        run.Drag(kLwAxisTop, centre, {radius});
        run.Step();
    }
    // Corners are copied out as positions, polygon by polygon, so a point shared by several faces
    // appears in each of their loops. FacesOf turns these loops into the mesh that is checked.
    std::vector<std::vector<V3>> Loops(std::uint32_t type) const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != type) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    }

    LwHost m_host;
};

TEST_F(SphereToolTest, SpheresAndEllipsoidsOfTheCircle)
{
    // With n sides per quarter there are 4n points around and 2n rows from pole to pole. For n = 4
    // that is 7 rings of 16 plus 2 poles = 114 points, 2 x 16 triangles and 6 x 16 quads. For n =
    // 1 it is an octahedron: 6 points, 8 triangles, volume 4/3. The elliptic volume is twice
    // kSphere4, as radius A = 2 counts once and radius B = 1 twice.
    struct Case {
        const char* what;
        int sides, storedSides;
        double radiusA, radiusB;  // radius B 0: the radius mode
        int points, triangles, quads;
        double volume;
    } cases[] = {
        {"4 sides", 4, 4, 1, 0, 114, 32, 96, kSphere4},
        {"0 sides", 0, 1, 1, 0, 6, 8, 0, 4.0 / 3.0},
        {"elliptic", 4, 4, 2, 1, 114, 32, 96, 7.853192778222545},
        {"tiny", 4, 4, 9.9e-6, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_SphereTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        EXPECT_EQ(Set(run, kSphGeometry, 0), 2);
        EXPECT_EQ(Set(run, kSphBaseMode, 0), 2);
        EXPECT_EQ(Set(run, kSphBoolMode, 0), 2);
        int sides = c.sides;
        // Passed by its own variable so that the correction can be seen: 0 comes back as 1, and
        // reading the form gives the same.
        EXPECT_EQ(run.Set(kSphSides, &sides), 2) << c.what;
        EXPECT_EQ(sides, c.storedSides) << c.what << ": the stored count written back";
        EXPECT_EQ(*static_cast<const int*>(run.Get(kSphSides)), c.storedSides) << c.what;
        // Each case draws the unit circle first; other radii are then typed over it, followed by
        // another step so that the shape takes them up.
        Circle(run, {0, 0, 0}, {1, 0, 0});
        if (c.radiusB != 0) {
            EXPECT_EQ(Set(run, kSphBaseMode, 3), 2);
            EXPECT_EQ(Set(run, kSphRadiusA, c.radiusA), 2);
            EXPECT_EQ(Set(run, kSphRadiusB, c.radiusB), 2);
            EXPECT_EQ(run.Get(kSphDepth), nullptr) << "no depth: the third radius is radius B";
            run.Step();
        } else if (c.radiusA != 1) {
            EXPECT_EQ(Set(run, kSphRadiusA, c.radiusA), 2);
            run.Step();
        }
        run.End(true);
        run.Done();

        const auto loops = Loops(LwMeshBuilder::kFace);
        // A radius of 9.9e-6 makes no polygons at all, so there is no mesh to measure.
        if (c.points == 0) {
            EXPECT_TRUE(loops.empty()) << c.what;
            continue;
        }
        int triangles = 0, quads = 0;
        // The condition on the right adds 1 only for three or four corners. A larger polygon would
        // add 0 to quads and go uncounted, but the face total below would then not match.
        for (const auto& l : loops) (l.size() == 3 ? triangles : quads) += l.size() == 3 || l.size() == 4;
        EXPECT_EQ(triangles, c.triangles) << c.what;
        EXPECT_EQ(quads, c.quads) << c.what;
        const MeshFaces faces = FacesOf(loops);
        const MeshReport r = CheckMesh(faces);
        EXPECT_EQ(r.points, c.points) << c.what << " " << r.Text();
        EXPECT_EQ(r.faces, c.triangles + c.quads) << c.what << " " << r.Text();
        EXPECT_TRUE(r.Solid()) << c.what << " " << r.Text();
        // Euler's count for one closed surface without holes. With 4 sides there are (32 x 3 + 96
        // x 4) / 2 = 240 edges, and 114 - 240 + 128 = 2.
        EXPECT_EQ(r.points - r.edges + r.faces, 2) << c.what << " " << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-12) << c.what << " " << r.Text();
        const double ra = c.radiusA, rb = c.radiusB != 0 ? c.radiusB : c.radiusA;
        double xMax = 0, yMax = 0, zMax = 0;
        for (const V3& v : faces.points) {
            xMax = std::max(xMax, std::abs(v.x));
            yMax = std::max(yMax, std::abs(v.y));
            zMax = std::max(zMax, std::abs(v.z));
            // On the ellipsoid of radii (A, B, B) in some order of its axes.
            const double e = (v.x / ra) * (v.x / ra) + (v.y / rb) * (v.y / rb) + (v.z / rb) * (v.z / rb);
            const double f = (v.x / ra) * (v.x / ra) + (v.y / rb) * (v.y / rb) + (v.z / ra) * (v.z / ra);
            // The x axis has radius A in all three forms; they differ in which of y and z share A
            // or B. In radius mode the three are the same.
            const double g = (v.x / ra) * (v.x / ra) + (v.y / ra) * (v.y / ra) + (v.z / rb) * (v.z / rb);
            EXPECT_LT(std::min({std::abs(e - 1), std::abs(f - 1), std::abs(g - 1)}), 1e-12) << c.what;
        }
        // Exact equality is possible because the mesh has corners on the axes; a shape turned
        // about an axis would fall short here.
        EXPECT_NEAR(xMax, ra, 1e-12) << c.what;
        EXPECT_NEAR(std::max({xMax, yMax, zMax}), std::max(ra, rb), 1e-12) << c.what;
        EXPECT_NEAR(std::min({xMax, yMax, zMax}), std::min(ra, rb), 1e-12) << c.what;
    }
}

TEST_F(SphereToolTest, NurbsWritesSurfacesWithoutBooleanButtonsOrUvRows)
{
    LwMeshBuilder b(m_host.polygons);
    // The selected box is there so that the boolean buttons would have something to work on. It
    // stands 10 units away, so its six faces can be told from the sphere's result.
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    Start(run, 4);
    // The order matters: the real-world switch is refused until the UV map is on, and both are
    // gone from the form once the geometry is NURBS. Setting them first shows that values already
    // on don't keep the rows visible.
    EXPECT_EQ(Set(run, kSphUVActive, 1), 2);
    EXPECT_EQ(Set(run, kSphUVRealWorld, 1), 2);
    EXPECT_EQ(Set(run, kSphGeometry, 1), 2);
    Circle(run, {0, 0, 0}, {1, 0, 0});
    st_SphereData* d = Record(run);
    for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
        const UcsBut* but = d->autoBool.Button(i);
        ASSERT_NE(but, nullptr);
        EXPECT_FALSE(but->m_shown) << i;
    }
    for (std::uint32_t id : {kSphBoolMode, kSphUVActive, kSphUVRealWorld, kSphUVSizeU, kSphUVSizeV})
        EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    run.End(true);
    run.Done();
    // The result is looked for under the surface type, while the face count staying at 6 shows
    // that no polygon sphere was made beside it.
    EXPECT_FALSE(Loops(kLwTypeWSUR).empty());
    EXPECT_EQ(Loops(LwMeshBuilder::kFace).size(), 6u) << "only the selected box's faces";
    EXPECT_EQ(Set(run, kSphUVActive, 0), 0) << "after done nothing is set";
}

TEST_F(SphereToolTest, TheUvMapAndTheChosenSurfaceGoOnTheSpheresPolygons)
{
    LwMeshBuilder m(m_host.polygons);
    // The map has to exist and be the current one before the tool starts, as the form offers a
    // switch for it but no name.
    m.Map(kLwMapTXUV, "Globe", 2);
    m_host.currentTextureMap = "Globe";
    // Three triangles carry the surfaces into the layer. They lie at x = 20 and beyond, which lets
    // the loop below tell them from the sphere.
    m.WithSurface("Wood").PolygonAt(kLwTypeFACE, {{20, 0, 0}, {21, 0, 0}, {21, 0, 1}});
    m.WithSurface("Stone").PolygonAt(kLwTypeFACE, {{30, 0, 0}, {31, 0, 0}, {31, 0, 1}});
    m.WithSurface("Brick").PolygonAt(kLwTypeFACE, {{40, 0, 0}, {41, 0, 0}, {41, 0, 1}});
    // The current surface is put back to another one, so finding the chosen name on the sphere
    // means that the form's choice was used.
    m.WithSurface("Default");
    LwToolRun run(m_host);
    Start(run, 1);
    ASSERT_GE(get_surfcount(nullptr), 3);
    // The name is asked for by index rather than assumed, so the test does not depend on how the
    // host orders its surfaces. The count asserted above makes index 2 valid.
    const std::string chosen = get_surfname(nullptr, 2);
    EXPECT_EQ(Set(run, kSphUVActive, 1), 2);
    EXPECT_EQ(Set(run, kSphSurface, 2), 2);
    EXPECT_EQ(*static_cast<const int*>(run.Get(kSphSurface)), 2);
    Circle(run, {0, 0, 0}, {1, 0, 0});
    run.End(true);
    run.Done();
    const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, "Globe");
    ASSERT_NE(map, nullptr);
    int sphere = 0;
    for (const LwCorePolygon* p : m_host.polygons.Live()) {
        const LwCorePoint* q = static_cast<const LwCorePoint*>(p->ids[0]);
        // One corner is enough to decide: the sphere reaches no further than x = 1.
        if (q->xyz[0] > 5) continue;
        ++sphere;
        ASSERT_NE(p->surface, nullptr);
        EXPECT_EQ(p->surface->name, chosen);
        for (LwPntID id : p->ids) {
            const LwCorePoint* c = static_cast<const LwCorePoint*>(id);
            // A UV may belong to the point or to the point within one polygon, as at a seam where
            // neighbouring faces need different values. Either one will do.
            EXPECT_TRUE(map->values.count(c) || map->polyValues.count({c, p})) << "a corner without a UV";
        }
    }
    // One side per quarter gives the octahedron's 8 faces; the count also proves that the loop
    // above did check something.
    EXPECT_EQ(sphere, 8);
}

TEST_F(SphereToolTest, EachBooleanButtonWithASelectedBox)
{
    // The sphere inside the box, or about the middle of its bottom face (the box raised by 2).
    // Inside, a difference leaves the box with a hollow: a second shell, turned inwards. Faces -1:
    // not counted.
    struct Case {
        // The box measures 4 x 4 x 4 = 64. Cutting out the whole sphere leaves 64 - 3.9266 =
        // 60.0734 and keeps both sets of faces, 6 + 128; adding a sphere that lies inside changes
        // nothing, so 64 and 6 faces remain.
        const char* what;
        int boolMode;
        double y, volume;
        int shells, faces;
    } cases[] = {
        {"SUB", 2, 0, 60.073403610888725, 2, 6 + 128},
        {"SUB through the bottom", 2, 2, 64 - kSphere4 / 2, 1, -1},
        {"INT", 3, 0, kSphere4, 1, 128},
        {"INT through the bottom", 3, 2, kSphere4 / 2, 1, -1},
        {"ADD", 1, 0, 64, 1, 6},
        {"ADD through the bottom", 1, 2, 64 + kSphere4 / 2, 1, -1},
    };
    for (const Case& c : cases) {
        m_host.polygons.Clear();
        LwMeshBuilder b(m_host.polygons);
        // The sphere stays at y = 0 while the box moves: y = 0 gives a box from -2 to 2 with the
        // sphere in its middle, y = 2 a box from 0 to 4 whose bottom face halves the sphere.
        for (LwPolygonHandle f : b.Box({0, c.y - 2, 0}, {4, c.y + 2, 4})) b.SelectPolygon(f);
        LwToolRun run(m_host);
        Start(run, 4, c.boolMode);
        Circle(run, {2, 0, 2}, {3, 0, 2});
        st_SphereData* d = Record(run);
        EXPECT_TRUE(d->autoBool.Button(0)->m_shown) << c.what;
        run.End(true);
        run.Done();
        const auto loops = Loops(LwMeshBuilder::kFace);
        const MeshReport r = CheckMesh(FacesOf(loops));
        EXPECT_TRUE(r.Closed()) << c.what << " " << r.Text();
        EXPECT_EQ(r.shells, c.shells) << c.what << " " << r.Text();
        if (c.faces >= 0) {
            EXPECT_EQ(r.faces, c.faces) << c.what;
        }
        // The tolerance is wider than the 1e-12 used for plain spheres, as the corners of a cut
        // are computed intersections.
        EXPECT_NEAR(r.volume, c.volume, 1e-9) << c.what << " " << r.Text();
    }
    // Nothing selected, nothing in the layer: the kind falls to off and every button hides.
    m_host.polygons.Clear();
    LwToolRun run(m_host);
    // Kind 2 is still accepted when Start sets it; the drop to 0 is read after the circle has been
    // drawn.
    Start(run, 4, 2);
    Circle(run, {2, 0, 2}, {3, 0, 2});
    st_SphereData* d = Record(run);
    EXPECT_EQ(*static_cast<const int*>(run.Get(kSphBoolMode)), 0);
    for (int i = 0; i < AutoBool_pol::kButtons; ++i) EXPECT_FALSE(d->autoBool.Button(i)->m_shown) << i;
    run.End(true);
    run.Done();
    // The full sphere's volume shows that losing the boolean kind does not lose the shape.
    EXPECT_NEAR(CheckMesh(FacesOf(Loops(LwMeshBuilder::kFace))).volume, kSphere4, 1e-12);
}

TEST_F(SphereToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_SphereTool), 0);
    st_SphereData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Polygons, no boolean and no UV map are what the table's list of hidden rows assumes. They
    // are saved so that the files agree with the form before the conformance run starts.
    Set(run, kSphGeometry, 0);
    Set(run, kSphBoolMode, 0);
    Set(run, kSphUVActive, 0);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The value rows run in order and build on each other: the UV rows are refused at first and
    // accepted once the map is on. Choices wrap around: with four base modes 5 becomes 1 and -1
    // becomes 3, and with two geometries 3 becomes 1. Sides are raised to at least 1 and a
    // negative UV size becomes 0. The sketch colour is refused outside -1 to 12 instead of being
    // wrapped.
    const XPanelTable table{
        "sphere",
        {{kSphSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kSphSurface, "Surface", "iPopChoice", "integer"},
         {kSphGeometry, "Geometry Type", "iChoice", "integer"},
         {kSphBoolMode, "Polygon Boolean", "iChoice", "integer"},
         {kSphSides, "Sides per Segment", "integer", "integer"},
         {kSphBaseMode, "Base Mode", "iChoice", "integer"},
         {kSphCenter, "Center", "distance3", "distance3"},
         {kSphRadiusA, "Radius A", "distance", "distance"},
         {kSphRadiusB, "Radius B", "distance", "distance"},
         {kSphDepth, "Depth", "distance", "distance"},
         {kSphUVActive, "Make UV Map", "iBoolean", "integer"},
         {kSphUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kSphUVSizeU, "U Size", "distance", "distance"},
         {kSphUVSizeV, "V Size", "distance", "distance"},
         {kSphShowRad, "show radius (diameter)", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpDivider},
        // Before the first click: no centre, radii or depth; no UV map: no UV sizes.
        {kSphCenter, kSphRadiusA, kSphRadiusB, kSphDepth, kSphUVRealWorld, kSphUVSizeU, kSphUVSizeV},
        {
            {kSphSides, S::Int, {0}, 2, {1}, true, 1, 1},
            {kSphSides, S::Int, {6}, 2, {6}, true, 1, 1},
            {kSphBaseMode, S::Int, {5}, 2, {1}, true, 1, 1},
            {kSphBaseMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kSphGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {kSphGeometry, S::Int, {-2}, 2, {0}, true, 1, 1},
            {kSphBoolMode, S::Int, {-1}, 2, {3}, true, 1, 1},
            {kSphBoolMode, S::Int, {4}, 2, {0}, true, 1, 1},
            {kSphUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kSphUVSizeU, S::Double, {1}, 0, {}, false, 0, 0},
            {kSphUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kSphUVSizeU, S::Double, {1}, 0, {}, false, 0, 0},
            {kSphUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kSphUVSizeU, S::Double, {-1}, 2, {0.0}, true, 1, 1},
            {kSphUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kSphSketchColor, S::Int, {13}, 0, {}, false, 0, 0},
            {kSphSketchColor, S::Int, {-2}, 0, {}, false, 0, 0},
            {kSphSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kSphSketchColor, S::Int, {12}, 2, {12}, true, 1, 1},
            {kSphShowRad, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    // One failure for each difference, so a single run reports them all.
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // Holds because -1 is the last base mode the table sets; rows added after it would change this
    // result.
    EXPECT_EQ(d->tool->ModeValue(), 3) << "base mode -1 is the elliptic mode";
    EXPECT_EQ(run.Get(0x8FFE), nullptr);
    // A radius or centre that is not finite is refused.
    EXPECT_EQ(Set(run, kSphRadiusA, std::nan("")), 0);
    EXPECT_EQ(Set(run, kSphDepth, HUGE_VAL), 0);
    double centre[3] = {0, std::nan(""), 0};
    EXPECT_EQ(run.Set(kSphCenter, centre), 0);
    run.Done();
}
