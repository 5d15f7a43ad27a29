// The Bool tool in the headless Modeler: one click in a Top view combines the selected curves or
// cubes with the clicked one; the stored operation clamped; clicks on nothing change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/BoolTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PrimLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The signed volume of a set of faces (fans from their first corner).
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
}  // namespace

class BoolToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<PrimLibrary>(m_home.Dir());
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // A closed curve drawn by the Rectangle tool in the Top view.
    void Square(double x0, double z0, double x1, double z1)
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_RectangleTool), 0);
        *PrimOptTag(PrimOpt::kCurBoolean)->IntDirt() = 0;
        *PrimOptTag(PrimOpt::kCurPolBoolean)->IntDirt() = 0;
        run.Drag(kLwAxisTop, {x0, 0, z0}, {{x1, 0, z1}});
        run.End(true);
        run.Done();
    }
    void SelectAll()
    {
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    // One click of the tool at a Top view point with the options given, kept; the test answer.
    int Click(const LwVec3& at, int boolean, int curves, int polygons, int keep = 0)
    {
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_BoolTool), 0);
        OPTIONS* o = options.Obj();
        o->boolOperation = boolean;
        o->boolCurves = curves;
        o->boolPolygons = polygons;
        o->boolKeepCutObject = keep;
        run.Down("Top", at);
        // The host's answer to the down: the clone commits what was before and builds the click.
        int test = -1;
        for (const std::string& r : run.returns)
            if (r.rfind("test ", 0) == 0) test = std::stoi(r.substr(5));
        run.End(true);
        run.Done();
        return test;
    }
    LwHost m_host;
    std::unique_ptr<PrimLibrary> m_lib;
};

TEST(BoolToolCode, TheStoredOperationIsClampedBeforeTheMapping)
{
    const struct {
        int stored;
        e_RTBOOL code;
    } cases[] = {{0, RTBOOL_ADD}, {1, RTBOOL_SUB}, {2, RTBOOL_INT}, {3, RTBOOL_INT}, {4, RTBOOL_INT}, {-7, RTBOOL_ADD}};
    for (const auto& c : cases) EXPECT_EQ(BoolToolCode(c.stored), c.code) << c.stored;
}

TEST_F(BoolToolTest, AddOfTwoSquaresLeavesTheOutlineOfTheUnion)
{
    for (int stored : {0, -7}) {
        SCOPED_TRACE(stored);
        m_host.polygons.Clear();
        Square(0, 0, 1, 1);
        Square(0.5, 0, 1.5, 1);
        ASSERT_EQ(OfType(kLwTypeCUR2).size(), 2u);
        SelectAll();
        EXPECT_EQ(Click({1.5, 0, 0.5}, stored, 1, 1), kLwTestClone);
        // The union's outline, 1.5 by 1, in the pieces between the crossings; the squares gone.
        double length = 0.0;
        for (const LwCorePolygon* q : OfType(kLwTypeCUR2))
            for (std::size_t k = 0; k + 1 < q->ids.size(); ++k) {
                const double* a = Pt(q->ids[k])->xyz;
                const double* b = Pt(q->ids[k + 1])->xyz;
                EXPECT_EQ(a[1], 0.0);
                EXPECT_GE(std::min(a[0], b[0]), -1e-12);
                EXPECT_LE(std::max(a[0], b[0]), 1.5 + 1e-12);
                EXPECT_TRUE(a[2] == b[2] ? a[2] == 0.0 || a[2] == 1.0 : a[0] == b[0] && (a[0] == 0.0 || a[0] == 1.5));
                length += std::hypot(b[0] - a[0], b[2] - a[2]);
            }
        EXPECT_NEAR(length, 5.0, 1e-9);
        EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    }
}

TEST_F(BoolToolTest, VolumesOfTwoCubes)
{
    const struct {
        int boolean, keep;
        double volume;
    } cases[] = {{1, 0, 0.5}, {2, 0, 0.5}, {1, 1, 1.5}, {3, 0, 0.5}, {4, 0, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boolean * 10 + c.keep);
        m_host.polygons.Clear();
        LwMeshBuilder m(m_host.polygons);
        m.Box({0, 0, 0}, {1, 1, 1});
        m.Box({0.5, 0, 0}, {1.5, 1, 1});
        SelectAll();
        EXPECT_EQ(Click({1.5, 0, 0.5}, c.boolean, 1, 1, c.keep), kLwTestClone);
        EXPECT_NEAR(std::fabs(Volume(OfType(kLwTypeFACE))), c.volume, 1e-9);
    }
}

TEST_F(BoolToolTest, AClickOnNothingOrWithTheSwitchOffChangesNothing)
{
    Square(0, 0, 1, 1);
    Square(0.5, 0, 1.5, 1);
    SelectAll();
    const std::size_t before = m_host.polygons.Live().size();
    EXPECT_EQ(Click({5, 0, 5}, 0, 1, 1), kLwTestClone);
    EXPECT_EQ(m_host.polygons.Live().size(), before);
    EXPECT_EQ(Click({1.5, 0, 0.5}, 0, 0, 1), kLwTestClone);
    EXPECT_EQ(OfType(kLwTypeCUR2).size(), 2u);
}
