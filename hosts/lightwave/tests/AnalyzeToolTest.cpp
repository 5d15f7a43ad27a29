// The analyze tool in the headless Modeler: the rays it draws at the ends of open curves in both
// modes, the pick tolerance between touching and apart ends, and the mesh left as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

struct Ray {
    std::array<float, 3> at, to;
};

// Polylines of 2 to 1 + spread points on a cells x cells grid, consecutive points apart. With a
// tolerance t, some points are moved by half of it (still meeting) or twice it (apart), and about a
// tenth of the lines are closed.
std::vector<std::vector<V3>> SeededPile(std::uint64_t seed, int count, int spread, int cells, double t = 0)
{
    LwSeeded g{seed};
    std::vector<std::vector<V3>> lines;
    for (int c = 0; c < count; ++c) {
        std::vector<V3> line;
        const int n = 2 + g.Below(spread);
        for (int k = 0; k < n; ++k) {
            const int x = g.Below(cells);
            const int y = g.Below(cells);
            const int z = g.Below(2);
            double dx = 0;
            if (t > 0) {
                const int nudge = g.Below(8);
                dx = nudge == 0 ? 0.5 * t : nudge == 1 ? 2 * t : 0;
            }
            line.push_back(V3(0.5 * x + dx, 0.25 * y, 0.125 * z));
        }
        if (t > 0 && g.Below(10) == 0) line.push_back(line.front());
        bool apart = true;
        for (std::size_t k = 0; k + 1 < line.size(); ++k) apart = apart && !(line[k] == line[k + 1]);
        if (apart) lines.push_back(line);
    }
    return lines;
}
}  // namespace

class AnalyzeTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // 'CUR2' curves, each a polyline through its points (closed when its last point is its first).
    void Curves(const std::vector<std::vector<V3>>& lines)
    {
        lw_curves::Write(
            m_host,
            [&](Points<double>& pnts, Container<Cur>& curs) {
                for (const auto& line : lines) lw_curves::Polyline(pnts, curs, line);
            },
            false);
    }
    // The rays one build and draw of the tool show in mode.
    void Draw(int mode, LwRecWireDraw& draw)
    {
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
        options->analyzeShowProblem = mode;
        EXPECT_EQ(run.Build(), nullptr);
        run.Draw(draw);
        run.End(false);
        run.Done();
    }
    std::vector<Ray> Rays(int mode)
    {
        LwRecWireDraw draw;
        Draw(mode, draw);
        std::vector<Ray> out;
        for (std::size_t k = 0; k < draw.calls.size(); ++k) {
            if (draw.calls[k].primitive != LwRecWireDraw::Circle) continue;
            Ray r{};
            for (int i = 0; i < 3; ++i) r.at[i] = draw.calls[k].pos[i];
            // The ray's line: a move to its origin, then a line to its far end.
            EXPECT_LT(k + 2, draw.calls.size());
            if (k + 2 < draw.calls.size()) {
                EXPECT_EQ(draw.calls[k + 2].primitive, LwRecWireDraw::LineTo);
                for (int i = 0; i < 3; ++i) r.to[i] = draw.calls[k + 2].pos[i];
            }
            out.push_back(r);
        }
        return out;
    }
    // Every recorded call's primitive, position, value, radius and text, hashed in order.
    static std::uint64_t CallsHash(const LwRecWireDraw& draw)
    {
        LwBytesHash h;
        for (std::size_t k = 0; k < draw.calls.size(); ++k) {
            const LwRecWireDraw::Call& c = draw.calls[k];
            h.Add(int(c.primitive));
            for (float f : c.pos) h.Add(f);
            h.Add(c.value);
            h.Add(c.radius);
            h.Add(c.text);
        }
        return h.h;
    }
    std::vector<std::array<float, 3>> PointsNow() const
    {
        std::vector<std::array<float, 3>> out;
        for (const LwCorePoint* p : m_host.polygons.LivePoints())
            out.push_back({float(p->xyz[0]), float(p->xyz[1]), float(p->xyz[2])});
        return out;
    }
    LwHost m_host;
};

TEST_F(AnalyzeTool, TouchingCurvesShowFourEndsInModeZeroAndTheTwoFreeEndsInModeOne)
{
    Curves({{V3(-1, 0, 0), V3(0, 0, 0)}, {V3(0, 0, 0), V3(1, 0, 0)}});
    const auto points = PointsNow();
    const std::size_t polygons = m_host.polygons.Polygons(kLwTypeCUR2).size();
    ASSERT_EQ(polygons, 2u);
    EXPECT_EQ(Rays(0).size(), 4u);
    const std::vector<Ray> free = Rays(1);
    ASSERT_EQ(free.size(), 2u);
    // At x = -1 pointing to +x, at x = 1 pointing to -x: into the curves.
    for (const Ray& r : free) {
        EXPECT_FLOAT_EQ(std::fabs(r.at[0]), 1.0f);
        EXPECT_FLOAT_EQ(r.at[1], 0.0f);
        EXPECT_LT((r.to[0] - r.at[0]) * r.at[0], 0.0f) << r.at[0];
        EXPECT_GT(std::fabs(r.to[0] - r.at[0]), 0.0f);
    }
    EXPECT_EQ(PointsNow(), points) << "build and draw change nothing";
    EXPECT_EQ(m_host.polygons.Polygons(kLwTypeCUR2).size(), polygons);
}

TEST_F(AnalyzeTool, ClosedCurvesMeshesWithoutCurvesAndOtherModesDrawNothing)
{
    LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Rays(0).empty());
    EXPECT_TRUE(Rays(1).empty());
    Curves({{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)}});
    EXPECT_TRUE(Rays(0).empty());
    EXPECT_TRUE(Rays(1).empty());
    Curves({{V3(5, 0, 0), V3(6, 0, 0)}});
    EXPECT_EQ(Rays(0).size(), 2u);
    for (int mode : {2, 7, -1}) EXPECT_TRUE(Rays(mode).empty()) << mode;
}

TEST_F(AnalyzeTool, EndsWithinThePickToleranceCountAsConnected)
{
    const double t = LwFrame::PickTolerance();
    EXPECT_DOUBLE_EQ(t, 1.5873015873015873e-6) << "no viewport yet";
    Curves({{V3(-1, 0, 0), V3(0, 0, 0)}, {V3(0.5 * t, 0, 0), V3(1, 0, 0)}});
    EXPECT_EQ(Rays(1).size(), 2u);
    Curves({{V3(-1, 5, 0), V3(0, 5, 0)}, {V3(2 * t, 5, 0), V3(1, 5, 0)}});
    EXPECT_EQ(Rays(1).size(), 6u) << "the touching pair's two and the apart pair's four";
}

TEST_F(AnalyzeTool, DrawnCallsOfASeededPileHashAsBefore)
{
    // Polylines of two or three points on a coarse grid, so that many ends meet and some are closed.
    const std::vector<std::vector<V3>> lines = SeededPile(29, 300, 2, 12);
    Curves(lines);
    const struct {
        int mode;
        std::size_t calls;
        std::uint64_t hash;
    } rows[] = {{0, 2384, 0xb6140e013711758full}, {1, 160, 0x20fc28101b0d5f26ull}};
    for (const auto& r : rows) {
        LwRecWireDraw draw;
        Draw(r.mode, draw);
        const std::uint64_t h = CallsHash(draw);
        std::printf("mode %d: %zu calls, hash %016llx\n", r.mode, draw.calls.size(),
                    static_cast<unsigned long long>(h));
        EXPECT_EQ(draw.calls.size(), r.calls) << r.mode;
        EXPECT_EQ(h, r.hash) << r.mode;
    }
}

TEST_F(AnalyzeTool, DrawnCallsOfALargeSeededPileHashAsBefore)
{
    // Polylines of two to four points on a wide grid, some points moved by half the pick tolerance
    // (still meeting) or twice it (apart), some closed; then the same pile drawn twice by one run.
    const std::vector<std::vector<V3>> lines = SeededPile(83, 12000, 3, 120, LwFrame::PickTolerance());
    Curves(lines);
    const struct {
        int mode;
        std::size_t calls;
        std::uint64_t hash;
    } rows[] = {{0, 86536, 0x3b23e13d15921b1cull}, {1, 34152, 0x7a96dae9eba8cabdull}};
    for (const auto& r : rows) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
        options->analyzeShowProblem = r.mode;
        ASSERT_EQ(run.Build(), nullptr);
        LwRecWireDraw first, again;
        run.Draw(first);
        run.Draw(again);
        run.End(false);
        run.Done();
        const std::uint64_t h = CallsHash(first);
        std::printf("mode %d: %zu calls, hash %016llx\n", r.mode, first.calls.size(),
                    static_cast<unsigned long long>(h));
        EXPECT_EQ(first.calls.size(), r.calls) << r.mode;
        EXPECT_EQ(h, r.hash) << r.mode;
        EXPECT_EQ(CallsHash(again), h) << r.mode;
    }
}

TEST_F(AnalyzeTool, DownAnswersTestFourWithTheAlternateButton)
{
    Curves({{V3(-1, 0, 0), V3(0, 0, 0)}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AnalyzeTool), 0);
    st_AnalyzeData* d = static_cast<st_AnalyzeData*>(run.Tool().instance);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(run.Tool().tool->help(d, nullptr), nullptr);
    LwToolEvent ev = LwToolRun::At("Top", {0, 0, 0}, 8);
    EXPECT_EQ(run.Tool().tool->down(d, &ev), 1);
    EXPECT_EQ(d->test, 4);
    ev = LwToolRun::At("Top", {0, 0, 0}, 0);
    EXPECT_EQ(run.Tool().tool->down(d, &ev), 1);
    EXPECT_EQ(d->test, 1);
    d->dirty = 1;
    EXPECT_EQ(run.Dirty(), 3);
    EXPECT_NE(run.Panel(), nullptr);
}
