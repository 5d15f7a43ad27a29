// The Divide tool in the headless Modeler: selected curves cut into pieces of equal length at
// activation, the count clamped, no mouse press taken.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/Divide.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// The tests fill a headless host with curves or a quad, run the tool on them and compare the
// mesh's live polygons before and after. The piece count reaches the tool through the saved
// options: Run stores and saves it, then activates, builds and steps the tool, ends the run and
// keeps the result. OfType finds polygons by type for comparison by address, and Lengths reads the
// written curves back to measure them.
class DivideToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
    }
    // Returns the host's own pointers in the order of Live(), so two calls can be compared by
    // identity: an untouched polygon gives the same address again.
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // One run with the stored count: activation, its build kept.
    void Run(int count)
    {
        // The count is stored as given, out of range or not, so any limiting seen in the result is
        // the tool's own. The save has to come before the activation.
        options.Obj()->curveDivideCount = count;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_CurDivide), 0);
        EXPECT_EQ(run.Build(), nullptr);
        EXPECT_EQ(run.Step(), kLwTestNothing);
        run.End(true);
        run.Done();
    }
    // The lengths of the mesh's NURBS curves as the system reads them back.
    std::vector<double> Lengths()
    {
        LwElements e;
        // The edit serves for reading alone and is aborted once the curves are built; the lengths
        // are then computed on that copy.
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        m_host.AbortEdit();
        back.ReAllocLength();
        std::vector<double> out;
        for (int k = 0; k < back.curs.Count(); ++k) out.push_back(back.curs[k]->CalcLength());
        return out;
    }
    LwHost m_host;
};

TEST(CurDivideCount, TheStoredCountIsUsedWithinTwoTo1024)
{
    // The cases sit on both sides of the range: 0, 1 and -3 rise to 2, 3 passes unchanged, 1024 is
    // the upper end itself, and 1000000000 falls to it.
    const int cases[][2] = {{0, 2}, {1, 2}, {-3, 2}, {3, 3}, {1024, 1024}, {1000000000, 1024}};
    for (const auto& c : cases) EXPECT_EQ(CurDivideCount(c[0]), c[1]) << c[0];
}

TEST_F(DivideToolTest, ASelectedLineBecomesPiecesOfEqualLength)
{
    const struct {
        int stored, pieces;
    } cases[] = {{3, 3}, {1000000000, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Both cases share one host. Without the clear, the second would start with the first
        // one's three pieces still in the mesh, and both the source and the piece count would be
        // wrong.
        m_host.polygons.Clear();
        lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) {
            lw_curves::Polyline(p, cs, {{0, 0, 0}, {3, 0, 0}});
        });
        const LwCorePolygon* source = OfType(kLwTypeCUR2).at(0);
        Run(c.stored);
        const auto written = OfType(kLwTypeCUR2);
        ASSERT_EQ(int(written.size()), c.pieces);
        for (const LwCorePolygon* p : written) {
            EXPECT_NE(p, source) << "the source removed";
            ASSERT_NE(p->surface, nullptr);
            EXPECT_EQ(p->surface->name, "Nurbs Curve");
        }
        const std::vector<double> lengths = Lengths();
        ASSERT_EQ(int(lengths.size()), c.pieces);
        // The line is 3 long: 3 pieces give 1.0 each, 1024 give 0.0029296875. The tolerance is
        // relative, so it is equally strict for both.
        const double each = 3.0 / c.pieces;
        for (double l : lengths) EXPECT_LE(std::fabs(l - each) / each, 1e-9) << l;
    }
}

TEST_F(DivideToolTest, UnselectedCurvesStayAndADownChangesNothing)
{
    // The closing false leaves the curve unselected, so the run has nothing to divide.
    lw_curves::Write(
        m_host,
        [](Points<double>& p, Container<Cur>& cs) {
            lw_curves::Polyline(p, cs, {{0, 0, 0}, {3, 0, 0}});
        },
        false);
    const LwCorePolygon* source = OfType(kLwTypeCUR2).at(0);
    Run(3);
    ASSERT_EQ(OfType(kLwTypeCUR2).size(), 1u);
    EXPECT_EQ(OfType(kLwTypeCUR2)[0], source);

    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CurDivide), 0);
    EXPECT_EQ(run.Tool().tool->down, nullptr);
    EXPECT_EQ(run.Tool().tool->count, nullptr);
    EXPECT_EQ(run.Tool().tool->up, nullptr);
    run.Build();
    run.Step();
    // Taken after the build and the step, so a higher number later could come from the press
    // alone.
    const int builds = run.builds;
    run.Down("Top", {1, 0, 0});
    EXPECT_EQ(run.builds, builds);
    run.End(true);
    run.Done();
    ASSERT_EQ(OfType(kLwTypeCUR2).size(), 1u);
    EXPECT_EQ(OfType(kLwTypeCUR2)[0], source);
}

TEST_F(DivideToolTest, ASurfaceThatDoesNotSubdivideStays)
{
    // The meshes' surfaces do not subdivide yet: a selected quad is neither removed nor rewritten.
    LwMeshBuilder m(m_host.polygons);
    const LwPolygonHandle quad = m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    m.SelectPolygon(quad);
    // The vectors compare addresses and order, so a quad replaced by an equal copy would also be
    // noticed.
    const auto before = OfType(kLwTypeFACE);
    Run(2);
    EXPECT_EQ(OfType(kLwTypeFACE), before);
}
