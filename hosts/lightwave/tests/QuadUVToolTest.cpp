// The quad mapper UV tool in the headless Modeler: a quad picked in the perspective view and grown
// with the tool's buttons into a 2 x 3 grid of unit quads; the UVs against the grid's own layout,
// the turn and flips, the stretch byte, the map made when the active one is missing, the surface,
// only the grid rewritten, the build rule and the form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/edit/QuadUVUtil.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadPolygon.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/SnapOpt.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/QuadUVTool.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

int ByteInt(int offset)
{
    int v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(options.Obj()) + offset, sizeof v);
    return v;
}
}  // namespace

class QuadUVToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.currentTextureMap = "Texture";
        LoadOptions(options, g_opt);
    }
    // The 3 x 2 quads (x 0 to 3, y 0 to 2) and a quad apart at x 10, all selected.
    void Mesh(const char* map = "Texture")
    {
        LwMeshBuilder b(m_host.polygons);
        m_uv = b.Map(kLwMapTXUV, map, 2);
        std::vector<LwPolygonHandle> faces = b.Grid(3, 2);
        faces.push_back(b.PolygonAt(kLwTypeFACE, {{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}));
        // Every corner starts at (9, 9): what a polygon left alone keeps.
        for (LwPolygonHandle h : faces) {
            b.SelectPolygon(h);
            const auto* p = static_cast<const LwCorePolygon*>(h);
            for (int pt : p->points) b.PolyValue(m_uv, pt, h, {9, 9});
        }
    }
    st_QuadUVData* Record(LwToolRun& run) { return static_cast<st_QuadUVData*>(run.Tool().instance); }
    // Activation, a first build, the pick of the quad under (0.5, 0.5) in the perspective view,
    // then clicks in the Front view on the side buttons a user sees beside the grid: a step to the
    // right grows it to 2 x 1, one up to 2 x 2, one more to the right to 3 x 2 (the mesh's end).
    void Grid(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_q_QuadUVTool), 0);
        run.Step();
        run.Down("Perspective", {0.5, 0.5, 0});
        const QuadTool& tool = *Record(run)->tool;
        ASSERT_EQ(tool.grid.Rows() * tool.grid.Cols(), 1);
        const struct {
            LwVec3 near;
            int quads;
        } clicks[] = {{{1.15, 0.5, 0}, 2}, {{1.0, 1.15, 0}, 4}, {{2.15, 1.0, 0}, 6}};
        for (const auto& c : clicks) {
            const int builds = run.builds;
            ASSERT_GE(run.ButtonNear(kLwAxisFront, c.near), 0);
            EXPECT_EQ(run.builds, builds + 1) << "one build a click";
            ASSERT_EQ(tool.grid.Rows() * tool.grid.Cols(), c.quads);
        }
    }
    // QuadUVUtil::MapGrid over the tool's grid and the polygons it mapped (the tool's pick and its
    // tile 1 x 1; the utility turns by "QuadUV" / "OrientHV", the tool by "RectUV" / "OrientHV"):
    // the UV of each corner (x, y) of the grid's polygons.
    std::map<std::pair<double, double>, std::vector<float>> MapGridUvs(st_QuadUVData& d)
    {
        std::map<std::pair<double, double>, std::vector<float>> out;
        SnapOpt* snap = dynamic_cast<SnapOpt*>(g_opt->Item(Opt::kSnapData));
        Tag* ucsMode = snap ? snap->TagValueAt(SnapOpt::kMode) : nullptr;
        int* mode = ucsMode ? ucsMode->IntM() : nullptr;
        int* orient = form_cells::IntOf(uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kOrientHV));
        const WrapPick* pick = d.tool->WorkUcsC() ? d.tool->WorkUcsC()->m_pick.Obj() : nullptr;
        Wrap* wrap = quaduv_node.Obj();
        if (!mode || !orient || !pick || !pick->m_pick.Obj() || !wrap) {
            ADD_FAILURE() << "no snap mode, orientation, pick or wrap of the mesh";
            return out;
        }
        const int wasMode = *mode, wasOrient = *orient;
        *mode = 1;
        *orient = uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kOrientHV);
        {
            QuadUVUtil u;
            QuadTool& tool = *u.ToolP();
            const Container2D<QuadPolygon<double>>& grid = d.tool->grid;
            EXPECT_TRUE(tool.grid.Alloc(grid.Rows(), grid.Cols()));
            for (int j = 0; j < grid.Rows(); ++j)
                for (int k = 0; k < grid.Cols(); ++k) tool.grid.Set(j, k, grid(j, k)->Clone());
            // The same polygon on the tool's snap object, as a pick of the wrap over it.
            WrapPick* on = new WrapPick(*pick->m_pick.Obj(), *d.snap);
            on->m_wrap = wrap->Handle();
            tool.WorkUcsM()->m_pick.SetObj(on);
            for (int t : {QuadUVUtil::kU, QuadUVUtil::kV})
                dynamic_cast<DistCell*>(u.TagValueAt(t)->Value())->ValueM() = 1.0;
            Polys copy(d.snap->m_polys);
            DynamicArray<int> list;
            int applyI = -1;
            EXPECT_TRUE(u.MapGrid(*d.snap, *wrap, "Texture", copy, list, applyI));
            const PolysUVMap* m = copy.uvMaps.MapAt(copy.uvMaps.FindMap("Texture"));
            for (int i = 0; m && i < list.m_count; ++i) {
                const Pol* pol = copy.pols[list[i]];
                const UVChainC c = m->Chain(list[i]);
                for (int k = 0; pol && c && k < c.m_count; ++k) {
                    const Vec3<double>& at = copy.pnts.pos[pol->chain[k]];
                    if (c[k] >= 0) out[{at.x, at.y}] = {float(m->uv[c[k]].x), float(m->uv[c[k]].y)};
                }
            }
        }
        *mode = wasMode;
        *orient = wasOrient;
        return out;
    }
    // Per face (by its corners' positions) the UV of each corner position.
    std::map<std::pair<double, double>, std::vector<float>> UvsOfFace(const LwCorePolygon* p) const
    {
        std::map<std::pair<double, double>, std::vector<float>> out;
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            const auto f = m_uv->polyValues.find({Pt(p, k), p});
            if (f != m_uv->polyValues.end()) out[{Pt(p, k)->xyz[0], Pt(p, k)->xyz[1]}] = f->second;
        }
        return out;
    }
    // The layout options; the tile 1 x 1 in real-world units.
    static void Layout(int vertical, int flipU, int flipV, int stretchU = 0, int stretchV = 0)
    {
        options->rectangleUV.SizeU = 1;
        options->rectangleUV.SizeV = 1;
        const std::pair<Tag*, int> cells[] = {{uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kOrientHV), vertical},
                                              {uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kFlipU), flipU},
                                              {uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kFlipV), flipV},
                                              {uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kStretchU), stretchU},
                                              {uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kStretchV), stretchV}};
        for (auto [tag, v] : cells)
            if (int* cell = form_cells::IntOf(tag)) *cell = v;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // Every face's corner UVs in map, by corner position (x, y); faces of the grid (x below 5)
    // apart from the quad at x 10.
    std::map<std::pair<double, double>, std::vector<float>> GridUvs(const LwVertexMap* map, bool apart = false) const
    {
        std::map<std::pair<double, double>, std::vector<float>> out;
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
            const auto* p = static_cast<const LwCorePolygon*>(h);
            for (std::size_t k = 0; k < p->ids.size(); ++k) {
                const LwCorePoint* pt = Pt(p, k);
                if ((pt->xyz[0] > 5) != apart) continue;
                const auto f = map->polyValues.find({pt, p});
                if (f != map->polyValues.end()) out[{pt->xyz[0], pt->xyz[1]}] = f->second;
            }
        }
        return out;
    }
    LwHost m_host;
    LwVertexMap* m_uv = nullptr;
};

// The grid's layout (computed): horizontal, U runs along the 3 quads of a row and V across the 2
// rows, the far corner (x 0, y 2) at (3, 2); vertical turns it to 3 x 2 (U along y, V along x);
// "Flip U" and "Flip V" reverse U and V.
TEST_F(QuadUVToolTest, LayoutsTurnsAndFlips)
{
    const struct Case {
        int vertical, flipU, flipV;
        double (*u)(double x, double y);
        double (*v)(double x, double y);
    } cases[] = {
        {0, 0, 0, [](double x, double) { return 3 - x; }, [](double, double y) { return y; }},
        {1, 0, 0, [](double, double y) { return y; }, [](double x, double) { return x; }},
        {0, 1, 0, [](double x, double) { return x; }, [](double, double y) { return y; }},
        {0, 0, 1, [](double x, double) { return 3 - x; }, [](double, double y) { return 2 - y; }},
        {0, 1, 1, [](double x, double) { return x; }, [](double, double y) { return 2 - y; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_host.polygons.Clear());
        Mesh();
        Layout(c.vertical, c.flipU, c.flipV);
        LwToolRun run(m_host);
        Grid(run);
        ASSERT_EQ(Record(run)->tool->grid.Rows() * Record(run)->tool->grid.Cols(), 6);
        const auto uvs = GridUvs(m_uv);
        ASSERT_EQ(uvs.size(), 12u);
        for (const auto& [at, uv] : uvs) {
            EXPECT_FLOAT_EQ(uv[0], float(c.u(at.first, at.second))) << c.vertical << c.flipU << c.flipV;
            EXPECT_FLOAT_EQ(uv[1], float(c.v(at.first, at.second))) << c.vertical << c.flipU << c.flipV;
        }
        EXPECT_EQ(MapGridUvs(*Record(run)), uvs) << "the utility's mapping of the same grid";
        // Only the grid's polygons are rewritten.
        for (const auto& [at, uv] : GridUvs(m_uv, true)) EXPECT_EQ(uv, (std::vector<float>{9, 9}));
        EXPECT_EQ(ByteInt(1072), 1);
        EXPECT_EQ(ByteInt(1076), 1);
        EXPECT_EQ(Record(run)->test, kLwTestUpdate);
        run.End(false);
        run.Done();
        EXPECT_EQ(quaduv_node.Obj(), nullptr);
        EXPECT_EQ(panelQuadUV, nullptr);
    }
}

// The meshes the grid's builds write over every layout, flip and stretch, hashed whole (points,
// polygons, surfaces, tags and each polygon's values in order) against a fixed value.
TEST_F(QuadUVToolTest, WrittenMeshesHashAsBefore)
{
    LwMeshHash all;
    for (int layout = 0; layout < 16; ++layout) {
        ASSERT_TRUE(m_host.polygons.Clear());
        Mesh();
        const int stretch = layout >> 3;
        Layout(layout & 1, (layout >> 1) & 1, (layout >> 2) & 1, stretch, stretch);
        LwToolRun run(m_host);
        Grid(run);
        all.Add(m_host.polygons);
        for (const LwCorePolygon* p : m_host.polygons.Live())
            for (int k = 0; k < p->polyValueCount; ++k) {
                const LwPolyValue& v = p->polyValues[std::size_t(k)];
                all.Add(v.map->name);
                all.Add(std::uint64_t(static_cast<const LwCorePoint*>(v.entry.first.first)->index));
                for (float f : v.entry.second) all.Add(f);
            }
        run.End(false);
        run.Done();
    }
#ifndef __clang__  // the grid's distances and UVs come from the compiler's floating point
    EXPECT_EQ(all.h, 962056767422626707ull);
#endif
}

// Rebuilds over one read of a seeded uneven 7 x 5 grid (heights and per-corner UVs drawn), the
// layout, stretch, path mode and active map changed between builds: every build's mesh and values
// hashed in turn against a fixed value.
TEST_F(QuadUVToolTest, SeededRebuildsHashAsBefore)
{
    constexpr int kCols = 7, kRows = 5;
    LwSeeded draw{20270103};
    LwMeshBuilder b(m_host.polygons);
    m_uv = b.Map(kLwMapTXUV, "Texture", 2);
    LwVertexMap* second = b.Map(kLwMapTXUV, "Second", 2);
    std::vector<int> at;
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kCols; ++i) {
            // The picked quad's corners stay in the plane the pick is made in.
            const double dz = draw.Next() - 0.5;
            const double z = i <= 1 && j <= 1 ? 0.0 : dz;
            at.push_back(b.Point({double(i), double(j), z}));
        }
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kCols; ++i) {
            const int c = j * (kCols + 1) + i;
            LwPolygonHandle h =
                b.Polygon(kLwTypeFACE, {at[std::size_t(c)], at[std::size_t(c + 1)], at[std::size_t(c + kCols + 2)],
                                        at[std::size_t(c + kCols + 1)]});
            b.SelectPolygon(h);
            for (int pt : static_cast<const LwCorePolygon*>(h)->points) {
                const float u = float(draw.Next());
                const float v = float(draw.Next());
                b.PolyValue(m_uv, pt, h, {u, v});
                b.PolyValue(second, pt, h, {v, u});
            }
        }
    Layout(0, 0, 0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_QuadUVTool), 0);
    run.Step();
    run.Down("Perspective", {0.5, 0.5, 0});
    QuadTool& tool = *Record(run)->tool;
    for (e_Edg4 side : {EDG4_0, EDG4_1, EDG4_2, EDG4_3}) tool._expandGrid(side, 1, true);
    ASSERT_EQ(tool.grid.Rows() * tool.grid.Cols(), kCols * kRows);
    const struct {
        int vertical, flipU, flipV, stretchU, stretchV, mode;
        const char* map;
    } builds[] = {{0, 0, 0, 0, 0, 0, "Texture"}, {0, 0, 0, 0, 0, 0, "Texture"}, {1, 0, 0, 0, 0, 0, "Texture"},
                  {0, 1, 1, 0, 0, 1, "Texture"}, {0, 0, 0, 1, 0, 0, "Second"},  {1, 1, 0, 0, 1, 1, "Second"},
                  {0, 0, 1, 1, 1, 0, "Missing"}, {0, 0, 0, 0, 0, 1, "Texture"}, {0, 0, 0, 0, 0, 0, "Texture"}};
    LwMeshHash all;
    for (const auto& c : builds) {
        Layout(c.vertical, c.flipU, c.flipV, c.stretchU, c.stretchV);
        if (int* mode = form_cells::IntOf(uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kMode))) *mode = c.mode;
        m_host.currentTextureMap = c.map;
        ASSERT_EQ(run.Build(), nullptr);
        all.Add(m_host.polygons);
        for (const LwCorePolygon* p : m_host.polygons.Live()) all.AddPolyValues(*p);
    }
    run.End(false);
    run.Done();
    EXPECT_EQ(all.h, 11781814144147578645ull);
}

// Rebuilds over one read start from what was read: with the active map switched between builds
// the map mapped before comes back as read, and mapping the first map again gives its first UVs.
TEST_F(QuadUVToolTest, RebuildsStartFromTheRead)
{
    Mesh();
    LwMeshBuilder b(m_host.polygons);
    LwVertexMap* second = b.Map(kLwMapTXUV, "Second", 2);
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE))
        for (int pt : static_cast<const LwCorePolygon*>(h)->points) b.PolyValue(second, pt, h, {7, 7});
    Layout(0, 0, 0);
    LwToolRun run(m_host);
    Grid(run);
    const auto first = GridUvs(m_uv);
    ASSERT_EQ(first.size(), 12u);
    const std::map<std::pair<double, double>, std::vector<float>> read = [&] {
        auto r = first;
        for (auto& [at, uv] : r) uv = {9, 9};
        return r;
    }();
    m_host.currentTextureMap = "Second";
    ASSERT_EQ(run.Build(), nullptr);
    EXPECT_EQ(GridUvs(second), first) << "the second map mapped as the first was";
    EXPECT_EQ(GridUvs(m_uv), read) << "the first map as read";
    m_host.currentTextureMap = "Texture";
    ASSERT_EQ(run.Build(), nullptr);
    EXPECT_EQ(GridUvs(m_uv), first);
    for (const auto& [at, uv] : GridUvs(second)) EXPECT_EQ(uv, (std::vector<float>{7, 7}));
    for (const auto& [at, uv] : GridUvs(m_uv, true)) EXPECT_EQ(uv, (std::vector<float>{9, 9}));
    for (const auto& [at, uv] : GridUvs(second, true)) EXPECT_EQ(uv, (std::vector<float>{7, 7}));
    run.End(false);
    run.Done();
}

// Every build over one read writes each grid polygon with the surface it was read with, on a mesh
// of three surfaces: the surfaces read at the first build serve the later ones.
TEST_F(QuadUVToolTest, RebuildsKeepEachPolygonsSurface)
{
    Mesh();
    const auto surfaceAt = [](double x, double y) {
        const int i = int(std::floor(x)), j = int(std::floor(y));
        return i >= 10 ? std::string("Apart") : (i + j) % 2 ? std::string("Red") : std::string("Blue");
    };
    const auto centre = [](const LwCorePolygon* p) {
        double x = 0, y = 0;
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            x += Pt(p, k)->xyz[0] / double(p->ids.size());
            y += Pt(p, k)->xyz[1] / double(p->ids.size());
        }
        return std::pair<double, double>(x, y);
    };
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
        const auto [x, y] = centre(static_cast<const LwCorePolygon*>(h));
        m_host.polygons.SetPolygonSurface(h, surfaceAt(x, y));
    }
    const auto check = [&](const char* when) {
        int faces = 0;
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
            const auto* p = static_cast<const LwCorePolygon*>(h);
            const auto [x, y] = centre(p);
            ASSERT_NE(p->surface, nullptr) << when;
            EXPECT_EQ(p->surface->name, surfaceAt(x, y)) << when << " at " << x << ", " << y;
            ++faces;
        }
        EXPECT_EQ(faces, 7) << when;
    };
    Layout(0, 0, 0);
    LwToolRun run(m_host);
    Grid(run);
    check("grown");
    for (int vertical : {1, 0}) {
        Layout(vertical, 0, 0);
        ASSERT_EQ(run.Build(), nullptr);
        check(vertical ? "turned" : "again");
    }
    run.End(false);
    run.Done();
    check("ended");
}

// The stretch byte 1088 for none, U, V and both; "U Size" and "V Size" show nothing while
// stretched; each stretched direction runs 0 to 1 over the grid.
TEST_F(QuadUVToolTest, StretchModes)
{
    const struct {
        int u, v, byte;
    } cases[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 4}, {1, 1, 5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_host.polygons.Clear());
        Mesh();
        Layout(0, 0, 0, c.u, c.v);
        LwToolRun run(m_host);
        Grid(run);
        EXPECT_EQ(ByteInt(1088), c.byte);
        EXPECT_EQ(run.Get(kQuadUVSizeU) == nullptr, c.u == 1);
        EXPECT_EQ(run.Get(kQuadUVSizeV) == nullptr, c.v == 1);
        const auto uvs = GridUvs(m_uv);
        const std::vector<float>& far = uvs.at({0, 2});
        EXPECT_FLOAT_EQ(far[0], c.u ? 1.0f : 3.0f);
        EXPECT_FLOAT_EQ(far[1], c.v ? 1.0f : 2.0f);
        EXPECT_EQ(MapGridUvs(*Record(run)), uvs) << "the utility's mapping of the same grid";
        run.End(false);
        run.Done();
    }
}

// Without the active map in the selection a map "1" is made; "Apply Surface" on gives the grid's
// polygons the active surface, off leaves them and "Surface" answers nothing.
TEST_F(QuadUVToolTest, NewMapAndSurface)
{
    for (bool apply : {false, true}) {
        ASSERT_TRUE(m_host.polygons.Clear());
        Mesh("Other");
        Layout(0, 0, 0);
        if (BoolCell* b = form_cells::BoolOf(uv_tool::OptTag(Opt::kUtilUV, UVUtilOpt::kApply))) b->ValueM() = apply;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        m_host.currentSurface = "Paint";
        LwToolRun run(m_host);
        Grid(run);
        ASSERT_NE(run.Panel(), nullptr);
        EXPECT_EQ(run.Get(kQuadUVSurface) == nullptr, !apply);
        const LwVertexMap* made = m_host.polygons.FindVertexMap(kLwMapTXUV, "1");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GridUvs(made).size(), 12u);
        EXPECT_EQ(GridUvs(m_uv).size(), 12u) << "the other map kept";
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
            const auto* p = static_cast<const LwCorePolygon*>(h);
            const bool inGrid = Pt(p, 0)->xyz[0] < 5;
            EXPECT_EQ(p->surface->name, apply && inGrid ? "Paint" : "Default");
        }
        run.End(false);
        run.Done();
    }
}

// One build per callback; the tool asks for an update after each (the host does not ask again
// right after a build).
TEST_F(QuadUVToolTest, OneBuildPerCallback)
{
    Mesh();
    Layout(0, 0, 0);
    LwToolRun run(m_host);
    Grid(run);
    const int builds = run.builds;
    run.Down("Perspective", {0.5, 0.5, 0});
    EXPECT_EQ(run.builds, builds + 1);
    EXPECT_EQ(Record(run)->test, kLwTestUpdate);
    double size = 2;
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(run.Set(kQuadUVSizeU, &size), 2);
    EXPECT_EQ(run.builds, builds + 2);
    run.End(false);
    run.Done();
}

TEST_F(QuadUVToolTest, Form)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_QuadUVTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    const struct {
        std::uint32_t id;
        const char* label;
        const char* cls;
    } rows[] = {{0x8400, "Sketch Color", "iPopChoice"}, {0x8401, "Apply Surface", "iBoolean"},
                {0x8402, "Surface", "iPopChoice"},      {0x8412, "U Size", "distance"},
                {0x8413, "V Size", "distance"},         {0x8417, "Stretch U", "iBoolean"},
                {0x8418, "Stretch V", "iBoolean"},      {0x8011, "Align UV", "iChoice"},
                {0x8012, "Flip U", "iBoolean"},         {0x8013, "Flip V", "iBoolean"}};
    ASSERT_EQ(form->controls.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(form->controls[k].id, rows[k].id);
        EXPECT_EQ(form->controls[k].label, rows[k].label);
        EXPECT_EQ(form->controls[k].ctrlClass, rows[k].cls);
    }
    // "Align UV" folds into its two choices; the sizes refuse nothing but store no negative.
    const struct {
        std::uint32_t id;
        int typed, stored;
    } aligns[] = {{0x8011, 3, 1}, {0x8011, -1, 1}, {0x8011, 2, 0}, {0x8012, 1, 1}, {0x8013, 1, 1}, {0x8417, 1, 1}};
    for (const auto& a : aligns) {
        int v = a.typed;
        ASSERT_EQ(run.Set(a.id, &v), 2);
        const int* got = static_cast<const int*>(run.Get(a.id));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, a.stored) << a.id << " " << a.typed;
    }
    double size = -4;
    EXPECT_EQ(run.Set(0x8413, &size), 2);
    EXPECT_EQ(options->rectangleUV.SizeV, 0.0);
    int apply = 5;
    EXPECT_EQ(run.Set(0x8401, &apply), 2);
    EXPECT_EQ(*static_cast<const int*>(run.Get(0x8401)), 1);
    EXPECT_EQ(run.Set(0x8999, &apply), 0);
    EXPECT_EQ(run.Get(0x8999), nullptr);
    run.Done();
    EXPECT_EQ(panelQuadUV, nullptr);
}
