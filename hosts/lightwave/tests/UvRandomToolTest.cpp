// The UV random tool in the headless Modeler with a scripted draw source: the limits, the draws'
// order and count per part, the scale floor, a part without the active map, and the form.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/edit/RandDraw.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/UvRandom.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwHostForm.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using P3 = LwMeshBuilder::P3;
constexpr long long kMax = 1000;

// The scripted draws (r of kMax; 0 once the script is used up) and how many were taken.
std::deque<long long> g_script;
int g_drawn = 0;
RandDraw Scripted()
{
    ++g_drawn;
    RandDraw d;
    d.max = kMax;
    if (!g_script.empty()) {
        d.r = g_script.front();
        g_script.pop_front();
    }
    return d;
}

std::vector<float> Uv(const P3& p) { return {float(p[0] * 0.5 + 0.25), float(p[1] * 0.5 + 0.75)}; }

const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

// Every face corner's UV in the map by its position (x, y), the face's first x with it.
std::map<std::pair<double, double>, std::vector<float>> UvsByPosition(const LwHost& host, const LwVertexMap* map)
{
    std::map<std::pair<double, double>, std::vector<float>> out;
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
        const auto* p = static_cast<const LwCorePolygon*>(h);
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            const LwCorePoint* pt = Pt(p, k);
            const auto f = map->polyValues.find({pt, p});
            const auto g = map->values.find(pt);
            if (f != map->polyValues.end()) out[{pt->xyz[0], pt->xyz[1]}] = f->second;
            else if (g != map->values.end()) out[{pt->xyz[0], pt->xyz[1]}] = g->second;
        }
    }
    return out;
}
}  // namespace

class UvRandomToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.currentTextureMap = "Texture";
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "Texture", 2);
        m_previous = SetRandDrawSource(&Scripted);
        g_script.clear();
        g_drawn = 0;
    }
    void TearDown() override
    {
        SetRandDrawSource(m_previous);
        LwModuleTest::TearDown();
    }
    // A selected unit quad at (x, 0), with UVs in "Texture" when mapped.
    void Quad(double x, bool mapped = true)
    {
        LwMeshBuilder b(m_host.polygons);
        const std::vector<P3> c = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        const std::vector<int> ids = b.Points(c);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, ids);
        if (mapped)
            for (std::size_t k = 0; k < ids.size(); ++k) b.PolyValue(m_uv, ids[k], h, Uv(c[k]));
        b.SelectPolygon(h);
    }
    // The four limits through the form, each answered 2.
    void Limits(LwToolRun& run, double posU, double posV, double rotate, double scale)
    {
        const std::pair<std::uint32_t, double> rows[] = {
            {kUvRandPosU, posU}, {kUvRandPosV, posV}, {kUvRandRotate, rotate}, {kUvRandScale, scale}};
        for (auto [id, v] : rows) ASSERT_EQ(run.Set(id, &v), 2);
    }
    // A build with these draws on the mesh as it was before the run's last build.
    void Build(LwToolRun& run, std::vector<long long> draws)
    {
        g_script.assign(draws.begin(), draws.end());
        g_drawn = 0;
        run.Event(3);
        ASSERT_EQ(run.Step(), kLwTestNothing);
    }
    LwHost m_host;
    LwVertexMap* m_uv = nullptr;
    RandDrawSource m_previous = nullptr;
};

TEST_F(UvRandomToolTest, LimitsDrawsAndParts)
{
    Quad(0);
    Quad(5);
    Quad(10, false);
    const auto before = UvsByPosition(m_host, m_uv);
    ASSERT_EQ(before.size(), 8u);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_UvRandom), 0);
    ASSERT_NE(run.Panel(), nullptr);

    // All limits 0: whatever the draws, the UVs stay; two mapped parts take 8 draws, the third none.
    Limits(run, 0, 0, 0, 0);
    Build(run, {kMax, 0, kMax, 0, kMax, kMax, kMax, kMax});
    EXPECT_EQ(g_drawn, 8);
    EXPECT_EQ(UvsByPosition(m_host, m_uv), before);
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeFACE).size(), 3u);

    // "Pos U" 0.5 and every draw at its maximum: every UV moves by +0.5 along U.
    Limits(run, 0.5, 0, 0, 0);
    Build(run, std::vector<long long>(8, kMax));
    for (const auto& [at, uv] : UvsByPosition(m_host, m_uv)) {
        EXPECT_FLOAT_EQ(uv[0], before.at(at)[0] + 0.5f);
        EXPECT_FLOAT_EQ(uv[1], before.at(at)[1]);
    }

    // The draws in the order U, V, angle, scale, four per part: one part moves by (+1, -1), the
    // other by (-1, +1).
    Limits(run, 1, 1, 0, 0);
    Build(run, {kMax, 0, 500, 500, 0, kMax, 500, 500});
    EXPECT_EQ(g_drawn, 8);
    std::map<double, std::pair<float, float>> shift;  // by the part's x
    for (const auto& [at, uv] : UvsByPosition(m_host, m_uv))
        shift[at.first < 5 ? 0 : 5] = {uv[0] - before.at(at)[0], uv[1] - before.at(at)[1]};
    ASSERT_EQ(shift.size(), 2u);
    const std::pair<float, float> a = shift[0], b = shift[5];
    EXPECT_TRUE((a == std::pair<float, float>(1, -1) && b == std::pair<float, float>(-1, 1)) ||
                (b == std::pair<float, float>(1, -1) && a == std::pair<float, float>(-1, 1)));

    // "Scale" 1.5 with a scale draw of 0: 1 - 1.5 is below the floor, the factor is 0.01.
    Limits(run, 0, 0, 0, 1.5);
    Build(run, std::vector<long long>(8, 0));
    for (const auto& [at, uv] : UvsByPosition(m_host, m_uv)) {
        EXPECT_FLOAT_EQ(uv[0], float(before.at(at)[0] * 0.01));
        EXPECT_FLOAT_EQ(uv[1], float(before.at(at)[1] * 0.01));
    }

    // A quarter turn about the UV origin: (u, v) -> (-v, u).
    Limits(run, 0, 0, M_PI / 2, 0);
    Build(run, std::vector<long long>(8, kMax));
    for (const auto& [at, uv] : UvsByPosition(m_host, m_uv)) {
        EXPECT_NEAR(uv[0], -before.at(at)[1], 1e-6);
        EXPECT_NEAR(uv[1], before.at(at)[0], 1e-6);
    }
    run.End(false);
    EXPECT_EQ(UvsByPosition(m_host, m_uv), before);
    run.Done();
}

TEST_F(UvRandomToolTest, FormStoresAsTypedAndCallbacks)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_UvRandom), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    const std::uint32_t ids[] = {kUvRandPosU, kUvRandPosV, kUvRandRotate, kUvRandScale};
    const char* labels[] = {"Pos U", "Pos V", "Rotate", "Scale"};
    const char* classes[] = {"percent", "percent", "angle", "percent"};
    ASSERT_EQ(form->controls.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(form->controls[k].id, ids[k]);
        EXPECT_EQ(form->controls[k].label, labels[k]);
        EXPECT_EQ(form->controls[k].ctrlClass, classes[k]);
    }
    EXPECT_TRUE(form->hints.empty());
    const double typed[] = {-0.25, 7.5, -12.0, 3.0};
    for (int k = 0; k < 4; ++k) {
        double v = typed[k];
        EXPECT_EQ(run.Set(ids[k], &v), 2);
        const double* got = static_cast<const double*>(run.Get(ids[k]));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, typed[k]);
    }
    double v = 1;
    EXPECT_EQ(run.Set(0x8004, &v), 0);
    EXPECT_EQ(run.Get(0x8004), nullptr);
    // No handles, no mouse input; events 0 to 3 ask for an update, others not.
    EXPECT_EQ(run.Count(), 0);
    LwMeshEditTool& tool = run.Tool();
    EXPECT_EQ(tool.tool->down(tool.instance, nullptr), 0);
    EXPECT_EQ(tool.tool->adjust(tool.instance, nullptr, 7), 7);
    EXPECT_EQ(tool.tool->start, nullptr);
    EXPECT_EQ(tool.tool->move, nullptr);
    EXPECT_EQ(tool.tool->up, nullptr);
    run.Done();
}
