// The rectangle mapper UV tool in the headless Modeler: a quad picked as the work plane in the
// perspective view and a rectangle dragged over it; the mapping modes against MapPlanar called
// with the tool's own planar system, the options' bytes, the drawing and the module globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/RectangleUVTool.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using P3 = LwMeshBuilder::P3;
using V3 = Vec3<double>;

const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

double ByteDouble(int offset)
{
    double v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(options.Obj()) + offset, sizeof v);
    return v;
}

void SetInt(int position, int v)
{
    if (int* cell = form_cells::IntOf(uv_tool::OptTag(Opt::kRectUV, position))) *cell = v;
}
void SetDbl(int position, double v)
{
    if (double* cell = form_cells::DblOf(uv_tool::OptTag(Opt::kRectUV, position))) *cell = v;
}
void SetBool(int group, int position, bool v)
{
    if (BoolCell* b = form_cells::BoolOf(uv_tool::OptTag(group, position))) b->ValueM() = v;
}
}  // namespace

class RectangleUVToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.currentTextureMap = "Texture";
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
        LoadOptions(options, g_opt);
        SetInt(RectUVOpt::kRectMode, RectTool::kModeCorner);
    }
    // A selected face with the UV (9, 9) at every corner: what a polygon left alone keeps.
    LwPolygonHandle Face(const std::vector<P3>& c, const std::string& surface = "Default")
    {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface(surface);
        const std::vector<int> ids = b.Points(c);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, ids);
        for (int id : ids) b.PolyValue(m_uv, id, h, {9, 9});
        b.SelectPolygon(h);
        return h;
    }
    // The faces by their first corner, each with its corners' UVs.
    std::map<std::vector<double>, std::vector<std::vector<float>>> Uvs() const
    {
        std::map<std::vector<double>, std::vector<std::vector<float>>> out;
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
            const auto* p = static_cast<const LwCorePolygon*>(h);
            std::vector<std::vector<float>> uvs;
            for (std::size_t k = 0; k < p->ids.size(); ++k) {
                const auto f = m_uv->polyValues.find({Pt(p, k), p});
                uvs.push_back(f != m_uv->polyValues.end() ? f->second : std::vector<float>{});
            }
            const LwCorePoint* a = Pt(p, 0);
            out[{a->xyz[0], a->xyz[1], a->xyz[2]}] = uvs;
        }
        return out;
    }
    st_RectangleUVData* Record(LwToolRun& run) { return static_cast<st_RectangleUVData*>(run.Tool().instance); }
    // The run: a first build, the work plane picked on the face under (0.25, 0.25, 0) in the
    // perspective view, a rectangle from there to (0.25 + w, 0.25 + h, 0).
    void Rectangle(LwToolRun& run, double w, double h)
    {
        ASSERT_EQ(run.Activate(&Activate_q_RectangleUVTool), 0);
        run.Step();
        run.Drag(-1, {0.25, 0.25, 0}, {{0.25 + w, 0.25 + h, 0}});
        run.Step();
    }
    // What MapPlanar gives the copy's polygon p with the tool's own planar system.
    std::vector<Vec2<double>> Expected(LwToolRun& run, int p)
    {
        st_RectangleUVData* d = Record(run);
        Polys copy(d->snap->m_polys, false, nullptr);
        PolysUVMap* map = copy.uvMaps.MapAt(copy.uvMaps.AddEmptyMap("x", 0));
        map->ResetChains(copy);
        PlanarUVCS<double> uv;
        d->tool->CalcUvCSys(uv, options->rectangleUV, nullptr);
        uv.pol = p;
        map->MapPlanar(uv, copy, options->rectangleUV);
        std::vector<Vec2<double>> out;
        const UVChainC chain = map->Chain(p);
        for (int c = 0; c < chain.m_count; ++c) out.push_back(map->uv[chain[c]]);
        return out;
    }
    LwHost m_host;
    LwVertexMap* m_uv = nullptr;
};

TEST_F(RectangleUVToolTest, PolygonModeMapsThePickedQuadAsMapPlanar)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    SetInt(RectUVOpt::kUvMode, 0);
    LwToolRun run(m_host);
    Rectangle(run, 2, 1);
    st_RectangleUVData* d = Record(run);
    ASSERT_NE(d, nullptr);
    const Ucs* ucs = d->tool->WorkUcsC();
    ASSERT_TRUE(ucs && ucs->IsPickPol());
    EXPECT_NEAR(ByteDouble(1096), 2.0, 1e-9);
    EXPECT_NEAR(ByteDouble(1104), 1.0, 1e-9);
    EXPECT_EQ(options->rectangleUV.Active, 1);
    const auto uvs = Uvs();
    ASSERT_EQ(uvs.size(), 2u);
    const auto& mapped = uvs.at({0, 0, 0});
    const std::vector<Vec2<double>> expected = Expected(run, ucs->m_pick->m_pick->m_item);
    ASSERT_EQ(mapped.size(), expected.size());
    for (std::size_t k = 0; k < mapped.size(); ++k) {
        EXPECT_FLOAT_EQ(mapped[k][0], float(expected[k].x)) << k;
        EXPECT_FLOAT_EQ(mapped[k][1], float(expected[k].y)) << k;
    }
    EXPECT_EQ(uvs.at({1, 0, 0}), (std::vector<std::vector<float>>(4, {9, 9})));
    EXPECT_EQ(m_draw_pol.Count(), 1);
    run.End(true);
    run.Done();
    EXPECT_EQ(m_draw_pol.Count(), 0);
    EXPECT_EQ(rectuv_node.Obj(), nullptr);
}

// Which faces each mode maps, by their first corner: A the picked quad, B coplanar, C 0.001 above
// the plane (within its diagonal x "DistPerc" 0.01), D turned 30 degrees, E in the plane facing
// the other way.
TEST_F(RectangleUVToolTest, ModesChooseTheirPolygons)
{
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const std::vector<std::vector<P3>> faces = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                                {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}},
                                                {{3, 3, 0.001}, {4, 3, 0.001}, {4, 4, 0.001}, {3, 4, 0.001}},
                                                {{6, 0, 0}, {7, 0, 0}, {7, c, s}, {6, c, s}},
                                                {{6, 3, 0}, {6, 4, 0}, {7, 4, 0}, {7, 3, 0}}};
    const struct Case {
        int mode;
        double angle;
        bool back;
        int view;  // -1 the perspective view's pick on A, 2 the Front view (no pick)
        const char* mapped;
    } cases[] = {
        {0, 0.6, false, -1, "A"},    {1, 0.6, false, -1, "ABCE"}, {2, 0.6, false, -1, "ABCD"},
        {2, 0.6, true, -1, "ABCDE"}, {2, 0.4, false, -1, "ABC"},  {2, 0.4, true, -1, "ABCE"},
        {2, 0.01, false, -1, "ABC"}, {1, 0.6, false, 2, "ABE"},   {0, 0.6, false, 2, ""},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(m_host.polygons.Clear());
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
        for (const auto& f : faces) Face(f);
        SetInt(RectUVOpt::kUvMode, k.mode);
        SetDbl(RectUVOpt::kDistPerc, 0.01);
        SetDbl(RectUVOpt::kAngle, k.angle);
        SetBool(Opt::kRectUV, RectUVOpt::kBack, k.back);
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_RectangleUVTool), 0);
        run.Step();
        run.Drag(k.view, {0.25, 0.25, 0}, {{2.25, 1.25, 0}});
        run.Step();
        const Ucs* ucs = Record(run)->tool->WorkUcsC();
        ASSERT_NE(ucs, nullptr);
        EXPECT_EQ(ucs->IsPickPol(), k.view == -1);
        std::string mapped;
        const auto uvs = Uvs();
        ASSERT_EQ(uvs.size(), 5u);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const auto& at = uvs.at({faces[f][0][0], faces[f][0][1], faces[f][0][2]});
            if (at != std::vector<std::vector<float>>(4, {9, 9})) mapped += char('A' + f);
        }
        EXPECT_EQ(mapped, k.mapped) << "mode " << k.mode << " angle " << k.angle << " back " << k.back << " view "
                                    << k.view;
        EXPECT_EQ(m_draw_pol.Count(), int(mapped.size()));
        run.End(false);
        run.Done();
    }
}

// The preview's 900 lattice points one tile apart from the planar system's origin, and a
// rectangle narrower than the pixel tolerance, which maps nothing.
TEST_F(RectangleUVToolTest, LatticeAndNarrowRectangle)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    SetInt(RectUVOpt::kUvMode, 0);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    Rectangle(run, 2, 1);
    st_RectangleUVData* d = Record(run);
    LwRecWireDraw draw;
    run.Draw(draw);
    PlanarUVCS<double> uv;
    d->tool->CalcUvCSys(uv, options->rectangleUV, nullptr);
    // The lattice's points by their tile (k, l), each with its circle's radius; points the other
    // drawing puts on a lattice place (handles, corners) are told apart by their size.
    const V3 du = uv.uPnt - uv.origin, dv = uv.vPnt - uv.origin;
    std::map<std::pair<long, long>, std::vector<double>> at;
    for (std::size_t i = 0; i + 1 < draw.calls.size(); ++i) {
        const LwRecWireDraw::Call& call = draw.calls[i];
        if (call.primitive != LwRecWireDraw::MoveTo || draw.calls[i + 1].primitive != LwRecWireDraw::Circle) continue;
        const V3 q = V3(call.pos[0], call.pos[1], call.pos[2]) - uv.origin;
        const long k = std::lround(q.Dot(du) / du.Dot(du)), l = std::lround(q.Dot(dv) / dv.Dot(dv));
        if ((du * double(k) + dv * double(l) - q).Length() < 1e-5) at[{k, l}].push_back(draw.calls[i + 1].radius);
    }
    ASSERT_EQ(at.count({-15, -15}), 1u);
    const double size0 = at[{-15, -15}][0];
    int lattice = 0;
    for (const auto& [kl, radii] : at) {
        const bool inside = kl.first >= -15 && kl.first <= 14 && kl.second >= -15 && kl.second <= 14;
        const int n = int(std::count(radii.begin(), radii.end(), size0));
        EXPECT_EQ(n, inside ? 1 : 0) << kl.first << " " << kl.second;
        lattice += n;
    }
    EXPECT_EQ(lattice, 900);
    run.End(false);
    run.Done();

    const auto before = Uvs();
    LwToolRun narrow(m_host);
    Rectangle(narrow, 0.00005, 1);
    EXPECT_EQ(Uvs(), before);
    EXPECT_EQ(m_draw_pol.Count(), 0);
    narrow.Done();
}

// "Apply Surface" gives the mapped polygons the active surface; off, they keep theirs.
TEST_F(RectangleUVToolTest, ApplySurface)
{
    for (bool apply : {false, true}) {
        ASSERT_TRUE(m_host.polygons.Clear());
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
        Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "Stone");
        m_host.currentSurface = "Paint";
        SetInt(RectUVOpt::kUvMode, 0);
        SetBool(Opt::kUtilUV, UVUtilOpt::kApply, apply);
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        Rectangle(run, 2, 1);
        const std::vector<LwPolygonHandle> f = m_host.polygons.Polygons(kLwTypeFACE);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(static_cast<const LwCorePolygon*>(f[0])->surface->name, apply ? "Paint" : "Stone");
        run.End(false);
        run.Done();
    }
}

// The sizes typed into the form build: the tile the next build maps with is the typed one.
TEST_F(RectangleUVToolTest, TypedSizesMapTheNextBuild)
{
    Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    SetInt(RectUVOpt::kUvMode, 0);
    LwToolRun run(m_host);
    Rectangle(run, 2, 1);
    const auto before = Uvs();
    double u = 0.5, v = 0.25;
    ASSERT_EQ(run.Set(kRectUVSizeU, &u), 2);
    ASSERT_EQ(run.Set(kRectUVSizeV, &v), 2);
    run.Step();
    EXPECT_NEAR(ByteDouble(1096), 0.5, 1e-9);
    EXPECT_NEAR(ByteDouble(1104), 0.25, 1e-9);
    const Ucs* ucs = Record(run)->tool->WorkUcsC();
    ASSERT_TRUE(ucs && ucs->IsPickPol());
    const auto mapped = Uvs().at({0, 0, 0});
    const std::vector<Vec2<double>> expected = Expected(run, ucs->m_pick->m_pick->m_item);
    ASSERT_EQ(mapped.size(), expected.size());
    for (std::size_t k = 0; k < mapped.size(); ++k) {
        EXPECT_FLOAT_EQ(mapped[k][0], float(expected[k].x)) << k;
        EXPECT_FLOAT_EQ(mapped[k][1], float(expected[k].y)) << k;
    }
    EXPECT_NE(mapped, before.at({0, 0, 0}));
    run.End(true);
    run.Done();
}
