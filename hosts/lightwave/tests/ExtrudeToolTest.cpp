// The Extrude tool in the headless Modeler: a vector clicked in a Front view sweeps a selected
// face into a box and a selected open curve into a wall; an incomplete or zero vector builds
// nothing; "Make UV Map" gives the extruded faces a texture map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/ExtrudeTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The signed volume of closed faces (fans from their first corner).
double Volume(const std::vector<const LwCorePolygon*>& faces)
{
    // The sign follows the winding of the faces. The tests below take the absolute value, so they
    // check the size of the solid and not which way its faces point.
    double v = 0.0;
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            const double* a = Pt(f->ids[0])->xyz;
            const double* b = Pt(f->ids[k])->xyz;
            const double* c = Pt(f->ids[k + 1])->xyz;
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    return v / 6.0;
}

// The area of a planar face (Newell's normal).
double Area(const LwCorePolygon& f)
{
    double n[3] = {0, 0, 0};
    const std::size_t m = f.ids.size();
    for (std::size_t k = 0; k < m; ++k) {
        const double* a = Pt(f.ids[k])->xyz;
        // The index wraps, so the last corner is paired with the first and the outline closes.
        const double* b = Pt(f.ids[(k + 1) % m])->xyz;
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    // The summed vector is twice the area long. For a wall of 1 x 3 in the plane z = 0 it is (0,
    // 0, 6) or its negative, and half its length is 3. Winding and extra corners along an edge do
    // not change the result.
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}
}  // namespace

class ExtrudeToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    void Square()
    {
        LwMeshBuilder m(m_host.polygons);
        // A unit face in y = 0, so the volume of its extrusion equals the length of the vector.
        m.SelectPolygon(m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}));
    }
    void Line()
    {
        LwElements e;
        LwMeshEditOp* op = m_host.BeginEdit();
        // The elements are read under the open edit, and the curve is written before EndEdit
        // closes it. Selection comes afterwards, when the new polygon is in the live mesh.
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        Curs c(&e);
        ASSERT_GE(c.AddLine(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), -1, 1), 0);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        m_host.EndEdit();
        LwMeshBuilder m(m_host.polygons);
        // Selects whatever is live, so the mesh has to be empty before Line is called. A box left
        // from an earlier step would be extruded too.
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    // The pointers are those of the live mesh at the time of the call, so the tests ask again
    // after each extrusion.
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // Clicks in the Front view (each a down and an up), a build, kept.
    void Extrude(const std::vector<LwVec3>& clicks)
    {
        // Tests change the options in memory and then call Extrude. Saving here puts those changes
        // into the stored record before the tool is activated.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ExtrudeTool), 0);
        for (const LwVec3& at : clicks) {
            run.Down("Front", at);
            run.Up(LwToolRun::At("Front", at));
        }
        // The build must report no error even when the clicks give no usable vector. The
        // incomplete cases pass through here as well.
        EXPECT_EQ(run.Build(), nullptr);
        run.End(true);
        run.Done();
        // No live polygon may refer to a point that the build has removed.
        for (const LwCorePolygon* p : m_host.polygons.Live())
            for (LwPntID id : p->ids) EXPECT_FALSE(Pt(id)->removed);
    }
    LwHost m_host;
};

TEST_F(ExtrudeToolTest, AFaceBecomesABoxAndALineAWall)
{
    Square();
    Extrude({{0, 0, 0}, {0, 2, 0}});
    const auto faces = OfType(kLwTypeFACE);
    // The base, the moved copy and one wall for each of the four edges make 6. The volume is 1 x 1
    // x 2 = 2.
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_NEAR(std::fabs(Volume(faces)), 2.0, 1e-12);
    for (const LwCorePolygon* f : faces)
        for (LwPntID id : f->ids) EXPECT_TRUE(Pt(id)->xyz[1] == 0.0 || Pt(id)->xyz[1] == 2.0);

    // Line selects everything live, so the box has to go first.
    m_host.polygons.Clear();
    Line();
    Extrude({{0, 0, 0}, {0, 3, 0}});
    const auto walls = OfType(kLwTypeFACE);
    ASSERT_EQ(walls.size(), 1u);
    // The curve is 1 long and the vector 3, so the wall has an area of 3. Asking for one face also
    // shows that a straight curve is not cut into strips.
    EXPECT_NEAR(Area(*walls[0]), 3.0, 1e-12);
}

TEST_F(ExtrudeToolTest, AnIncompleteOrZeroVectorBuildsNothing)
{
    // No click, one click, and two clicks on the same spot. The last gives a complete vector of
    // length zero.
    const std::vector<std::vector<LwVec3>> cases = {{}, {{0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& clicks : cases) {
        // The number of clicks, 0, 1 or 2, names the case in a failure message.
        SCOPED_TRACE(clicks.size());
        m_host.polygons.Clear();
        Square();
        const LwCorePolygon* before = OfType(kLwTypeFACE).at(0);
        Extrude(clicks);
        ASSERT_EQ(m_host.polygons.Live().size(), 1u);
        // The same pointer, not just an equal face: the source is neither rebuilt nor replaced.
        // The four points checked next show that no stray points were left behind.
        EXPECT_EQ(m_host.polygons.Live()[0], before);
        EXPECT_EQ(m_host.polygons.LivePoints().size(), 4u);
    }
}

TEST_F(ExtrudeToolTest, MakeUvMapMapsTheWallsOfTheSourcesTextureMap)
{
    // The walls carry UVs of the face's own map with the switch on, none with it off.
    for (int active : {1, 0}) {
        SCOPED_TRACE(active);
        m_host.polygons.Clear();
        // Names the map that is filled below, so the current map and the source's own map are the
        // same one.
        m_host.currentTextureMap = "Wood";
        LwMeshBuilder m(m_host.polygons);
        const LwPolygonHandle face = m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
        m.SelectPolygon(face);
        LwVertexMap* wood = m.Map(kLwMapTXUV, "Wood", 2);
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Each corner gets its x and z as u and v; the corner (1, 0, 1), for example, gets (1, 1).
        for (int k = 0; k < 4; ++k) m.Value(wood, k, {uv[k][0], uv[k][1]});
        // Changed in memory only. Extrude saves it before it activates the tool.
        options.Obj()->primitiveUV.Active = active;
        Extrude({{0, 0, 0}, {0, 2, 0}});
        const auto faces = OfType(kLwTypeFACE);
        ASSERT_EQ(faces.size(), 6u);
        std::size_t wallCorners = 0;
        // The entries belong to a corner of one polygon, and the second half of the key is that
        // polygon. This lets the walls be told from the caps even where they share points.
        for (const auto& [key, value] : wood->polyValues) {
            ASSERT_EQ(value.size(), 2u);
            const LwCorePolygon* f = key.second;
            bool wall = false;
            // A wall has corners at two heights, so one of them differs from the first. The caps
            // are flat and never set the flag.
            for (LwPntID id : f->ids) wall = wall || Pt(id)->xyz[1] != Pt(f->ids[0])->xyz[1];
            if (wall) ++wallCorners;
        }
        // Four walls of four corners give 16. Entries on the caps are not counted, so the test
        // makes no claim about them.
        EXPECT_EQ(wallCorners, active ? 16u : 0u);
    }
}

TEST_F(ExtrudeToolTest, MakeUvMapMakesTheActiveMapOrOneWhenTheSourceHasNone)
{
    // "Make UV Map" is the first word of the block at byte 896; the source face has no map.
    struct Case {
        const char* current;
        const char* made;
    };
    // With no current map the tool has to make one named "1". With "Grain" current, though no such
    // map exists yet, it makes a map of that name.
    for (const Case& c : {Case{"", "1"}, Case{"Grain", "Grain"}}) {
        SCOPED_TRACE(c.made);
        m_host.polygons.Clear();
        m_host.currentTextureMap = c.current;
        Square();
        const std::int32_t on = 1;
        // Written by byte offset and not by field name, so the test also holds OPTIONS to its
        // layout. If the block moved, the switch would no longer be turned on here.
        std::memcpy(reinterpret_cast<char*>(options.Obj()) + 896, &on, sizeof on);
        Extrude({{0, 0, 0}, {0, 2, 0}});
        ASSERT_EQ(OfType(kLwTypeFACE).size(), 6u);
        const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, c.made);
        // Stops the test here, since the loop below reads through the pointer.
        ASSERT_NE(map, nullptr);
        std::size_t wallCorners = 0;
        for (const auto& [key, value] : map->polyValues) {
            ASSERT_EQ(value.size(), 2u);
            const LwCorePolygon* f = key.second;
            bool wall = false;
            for (LwPntID id : f->ids) wall = wall || Pt(id)->xyz[1] != Pt(f->ids[0])->xyz[1];
            if (wall) ++wallCorners;
        }
        EXPECT_EQ(wallCorners, 16u);
        // Looks for the name of the other case, so a map made under both names fails. The
        // std::string makes this a comparison of text; two plain char pointers would be compared
        // by address.
        EXPECT_EQ(m_host.polygons.FindVertexMap(kLwMapTXUV, c.made == std::string("1") ? "Grain" : "1"), nullptr);
    }
}

// The form: the geometry kind folded into its two choices, the freeze error never below a tenth
// of a pixel, the UV rows only while they apply, the offset on the vector tool; every change saved.
TEST_F(ExtrudeToolTest, FormConformsToItsTable)
{
    OPTIONS* o = options.Obj();
    // Both switches start off, because the table expects the UV rows to refuse values until it
    // turns the switches on itself.
    o->primitiveUV.Active = 0;
    o->primitiveUV.RealWorld = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtrudeTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ExtrudeToolData* d = static_cast<st_ExtrudeToolData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The sets run in order and depend on each other. "U Size" is refused first with no UV map,
    // then again with the map on but "Real-World Size" off, and accepted once both are on. The
    // geometry wraps within two choices: -1 becomes 1 and 2 becomes 0. A freeze error that is not
    // a number is refused and changes nothing.
    const XPanelTable table{
        "extrude",
        {{kExtrudeToolGeometry, "Geometry Type", "iChoice", "integer"},
         {kExtrudeToolExtend, "Extend Mode", "iBoolean", "integer"},
         {kExtrudeToolFreezeErr, "max freeze error", "distance", "distance"},
         {kExtrudeToolOffset, "Offset", "distance", "distance"},
         {kExtrudeToolMakeUV, "Make UV Map", "iBoolean", "integer"},
         {kExtrudeToolRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kExtrudeToolSizeU, "U Size", "distance", "distance"},
         {kExtrudeToolSizeV, "V Size", "distance", "distance"},
         {kExtrudeToolShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider, kLwXpDivider},
        // No UV map: its three rows show nothing.
        {kExtrudeToolRealWorld, kExtrudeToolSizeU, kExtrudeToolSizeV, 0x8003},
        {
            {kExtrudeToolGeometry, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kExtrudeToolGeometry, S::Int, {2}, 2, {0}, true, 1, 1},
            {kExtrudeToolFreezeErr, S::Double, {1e-9}, 2, {1.5873015873015872e-05}, true, 1, 1},
            {kExtrudeToolFreezeErr, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kExtrudeToolRealWorld, S::Int, {1}, 0, {0}, false, 0, 0},
            {kExtrudeToolSizeU, S::Double, {2}, 0, {0}, false, 0, 0},
            {kExtrudeToolMakeUV, S::Int, {1}, 2, {1}, true, 1, 1},
            {kExtrudeToolSizeU, S::Double, {2}, 0, {0}, false, 0, 0},
            {kExtrudeToolRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kExtrudeToolSizeU, S::Double, {-2}, 2, {0}, true, 1, 1},
            {kExtrudeToolSizeV, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kExtrudeToolExtend, S::Int, {1}, 2, {1}, true, 1, 1},
            {kExtrudeToolShowDim, S::Int, {0}, 2, {0}, true, 1, 1},
            {kExtrudeToolOffset, S::Double, {3}, 2, {3}, true, 1, 1},
            {0x8003, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kExtrudeToolGeometry), (std::vector<std::string>{"polygons", "nurbs"}));
    // The offset typed in the table has reached the tool itself, not just the form.
    EXPECT_EQ(d->tool->DistValue(), 3.0);
    // A negative size is written back as 0 into the value given.
    double size = -2;
    // Accepted because the table left both "Make UV Map" and "Real-World Size" on.
    ASSERT_EQ(form->Set(kExtrudeToolSizeV, &size), 2);
    EXPECT_EQ(size, 0.0);
    EXPECT_EQ(o->primitiveUV.SizeV, 0.0);
    // "nurbs" hides the freeze error.
    int kind = 1;
    ASSERT_EQ(form->Set(kExtrudeToolGeometry, &kind), 2);
    EXPECT_EQ(form->Get(kExtrudeToolFreezeErr), nullptr);
    kind = 0;
    // Back to "polygons", because the freeze error is set again below and has no value under
    // "nurbs".
    ASSERT_EQ(form->Set(kExtrudeToolGeometry, &kind), 2);
    // Without "Real-World Size" the sizes show nothing and take nothing.
    int off = 0;
    ASSERT_EQ(form->Set(kExtrudeToolRealWorld, &off), 2);
    EXPECT_EQ(form->Get(kExtrudeToolSizeU), nullptr);
    EXPECT_EQ(form->Get(kExtrudeToolSizeV), nullptr);
    // In a Top view of pixel 0.01 the least freeze error is 0.001.
    run.Down("Top", {0, 0, 0}, 0, 0.01);
    double tiny = 1e-9;
    // The limit follows the view of the last press: a tenth of 0.01 is 0.001, so 1e-9 is raised to
    // that. Before any press, the table found a limit of about 1.6e-5.
    ASSERT_EQ(form->Set(kExtrudeToolFreezeErr, &tiny), 2);
    EXPECT_EQ(*static_cast<const double*>(form->Get(kExtrudeToolFreezeErr)), 0.001);
    run.End(false);
    run.Done();
}

// An offset typed into the form after the two clicks is the distance the box is built with.
TEST_F(ExtrudeToolTest, ATypedOffsetIsTheExtrusionsLength)
{
    Square();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtrudeTool), 0);
    // The two clicks alone would give a length of 2.
    for (const LwVec3& at : {LwVec3{0, 0, 0}, LwVec3{0, 2, 0}}) {
        run.Down("Front", at);
        run.Up(LwToolRun::At("Front", at));
    }
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    double offset = 3;
    // Set after the clicks and before the build, so the typed length has to win over the clicked
    // one.
    ASSERT_EQ(form->Set(kExtrudeToolOffset, &offset), 2);
    EXPECT_EQ(run.Build(), nullptr);
    run.End(true);
    run.Done();
    const auto faces = OfType(kLwTypeFACE);
    EXPECT_EQ(faces.size(), 6u);
    // 1 x 1 x 3 = 3. The clicked length would have given 2.
    EXPECT_NEAR(std::fabs(Volume(faces)), 3.0, 1e-12);
}
