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

namespace {
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The signed volume of closed faces (fans from their first corner).
double Volume(const std::vector<const LwCorePolygon*>& faces)
{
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
        const double* b = Pt(f.ids[(k + 1) % m])->xyz;
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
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
        m.SelectPolygon(m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}));
    }
    void Line()
    {
        LwElements e;
        LwMeshEditOp* op = m_host.BeginEdit();
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        Curs c(&e);
        ASSERT_GE(c.AddLine(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), -1, 1), 0);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        m_host.EndEdit();
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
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
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ExtrudeTool), 0);
        for (const LwVec3& at : clicks) {
            run.Down("Front", at);
            run.Up(LwToolRun::At("Front", at));
        }
        EXPECT_EQ(run.Build(), nullptr);
        run.End(true);
        run.Done();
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
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_NEAR(std::fabs(Volume(faces)), 2.0, 1e-12);
    for (const LwCorePolygon* f : faces)
        for (LwPntID id : f->ids) EXPECT_TRUE(Pt(id)->xyz[1] == 0.0 || Pt(id)->xyz[1] == 2.0);

    m_host.polygons.Clear();
    Line();
    Extrude({{0, 0, 0}, {0, 3, 0}});
    const auto walls = OfType(kLwTypeFACE);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(Area(*walls[0]), 3.0, 1e-12);
}

TEST_F(ExtrudeToolTest, AnIncompleteOrZeroVectorBuildsNothing)
{
    const std::vector<std::vector<LwVec3>> cases = {{}, {{0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& clicks : cases) {
        SCOPED_TRACE(clicks.size());
        m_host.polygons.Clear();
        Square();
        const LwCorePolygon* before = OfType(kLwTypeFACE).at(0);
        Extrude(clicks);
        ASSERT_EQ(m_host.polygons.Live().size(), 1u);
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
        m_host.currentTextureMap = "Wood";
        LwMeshBuilder m(m_host.polygons);
        const LwPolygonHandle face = m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
        m.SelectPolygon(face);
        LwVertexMap* wood = m.Map(kLwMapTXUV, "Wood", 2);
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) m.Value(wood, k, {uv[k][0], uv[k][1]});
        options.Obj()->primitiveUV.Active = active;
        Extrude({{0, 0, 0}, {0, 2, 0}});
        const auto faces = OfType(kLwTypeFACE);
        ASSERT_EQ(faces.size(), 6u);
        std::size_t wallCorners = 0;
        for (const auto& [key, value] : wood->polyValues) {
            ASSERT_EQ(value.size(), 2u);
            const LwCorePolygon* f = key.second;
            bool wall = false;
            for (LwPntID id : f->ids) wall = wall || Pt(id)->xyz[1] != Pt(f->ids[0])->xyz[1];
            if (wall) ++wallCorners;
        }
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
    for (const Case& c : {Case{"", "1"}, Case{"Grain", "Grain"}}) {
        SCOPED_TRACE(c.made);
        m_host.polygons.Clear();
        m_host.currentTextureMap = c.current;
        Square();
        const std::int32_t on = 1;
        std::memcpy(reinterpret_cast<char*>(options.Obj()) + 896, &on, sizeof on);
        Extrude({{0, 0, 0}, {0, 2, 0}});
        ASSERT_EQ(OfType(kLwTypeFACE).size(), 6u);
        const LwVertexMap* map = m_host.polygons.FindVertexMap(kLwMapTXUV, c.made);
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
        EXPECT_EQ(m_host.polygons.FindVertexMap(kLwMapTXUV, c.made == std::string("1") ? "Grain" : "1"), nullptr);
    }
}
