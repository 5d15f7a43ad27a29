// The Bool tool in the headless Modeler: one click in a Top view combines the selected curves or
// cubes with the clicked one; the stored operation clamped; clicks on nothing change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/BoolTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PrimLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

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

TEST_F(BoolToolTest, SquaresGiveOneClosedOutlineOfTheRegions)
{
    // The stored 3, 4 and -7 as 2, 2 and 0 after the clamp.
    const struct {
        int stored;
        double area;
    } cases[] = {{0, 1.5}, {1, 0.5}, {2, 0.5}, {3, 0.5}, {4, 0.5}, {-7, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_host.polygons.Clear();
        Square(0, 0, 1, 1);
        Square(0.5, 0, 1.5, 1);
        ASSERT_EQ(OfType(kLwTypeCUR2).size(), 2u);
        SelectAll();
        EXPECT_EQ(Click({1.5, 0, 0.5}, c.stored, 1, 1), kLwTestClone);
        const std::vector<const LwCorePolygon*> curves = OfType(kLwTypeCUR2);
        ASSERT_EQ(curves.size(), 1u);
        const LwCorePolygon* q = curves[0];
        ASSERT_GE(q->ids.size(), 4u);
        EXPECT_EQ(q->ids.front(), q->ids.back()) << "closed";
        // The area in the Top view's XZ plane, and every corner on y = 0.
        double area = 0.0;
        for (std::size_t k = 0; k + 1 < q->ids.size(); ++k) {
            const double* a = Pt(q->ids[k])->xyz;
            const double* b = Pt(q->ids[k + 1])->xyz;
            EXPECT_EQ(a[1], 0.0);
            area += a[0] * b[2] - b[0] * a[2];
        }
        EXPECT_NEAR(std::fabs(area) / 2, c.area, 1e-9);
        EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    }
}

TEST_F(BoolToolTest, ACurveOffTheViewPlaneWarnsAndChangesNothing)
{
    Square(0, 0, 1, 1);
    // A square standing in the Front view's plane, seen edge-on from the top.
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_RectangleTool), 0);
        *PrimOptTag(PrimOpt::kCurBoolean)->IntDirt() = 0;
        *PrimOptTag(PrimOpt::kCurPolBoolean)->IntDirt() = 0;
        run.Drag(kLwAxisFront, {0.5, 0, 0}, {{1.5, 1, 0}});
        run.End(true);
        run.Done();
    }
    // A cube whose top edge lies under the click too: the curve pick never goes on to it.
    LwMeshBuilder m(m_host.polygons);
    m.Box({1, 0, -1}, {2, 1, 0});
    SelectAll();
    const std::size_t before = m_host.polygons.Live().size();
    m_host.ClearLogs();
    EXPECT_EQ(Click({1.25, 0, 0}, 0, 1, 1), kLwTestClone);
    EXPECT_EQ(m_host.polygons.Live().size(), before);
    EXPECT_NEAR(std::fabs(Volume(OfType(kLwTypeFACE))), 1.0, 1e-12);
    EXPECT_EQ(OfType(kLwTypeCUR2).size(), 2u);
    ASSERT_FALSE(m_host.Messages().empty());
    EXPECT_EQ(m_host.Messages().back().text, "Cannot recognize cut plane!");
    EXPECT_EQ(m_host.Messages().back().kind, LwHost::Warning);
    EXPECT_EQ(m_host.Messages().back().text2, "");
}

TEST_F(BoolToolTest, VolumesOfTwoCubes)
{
    const struct {
        int boolean, keep;
        double volume;
    } cases[] = {{0, 0, 1.5}, {1, 0, 0.5}, {2, 0, 0.5},  {1, 1, 1.5},
                 {3, 0, 0.5}, {4, 0, 0.5}, {-7, 0, 1.5}, {0, 1, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boolean * 10 + c.keep);
        m_host.polygons.Clear();
        LwMeshBuilder m(m_host.polygons);
        m.Box({0, 0, 0}, {1, 1, 1});
        m.Box({0.5, 0, 0}, {1.5, 1, 1});
        SelectAll();
        EXPECT_EQ(Click({1.5, 0, 0.5}, c.boolean, 1, 1, c.keep), kLwTestClone);
        const std::vector<const LwCorePolygon*> faces = OfType(kLwTypeFACE);
        EXPECT_NEAR(std::fabs(Volume(faces)), c.volume, 1e-9);
        if (c.keep && c.boolean == 1) {
            // The kept cube is whole: its six faces on x = 0.5 .. 1.5 (on x = 0.5 the one facing -x;
            // the rest's face there faces +x).
            std::vector<const LwCorePolygon*> kept;
            for (const LwCorePolygon* f : faces) {
                bool in = true, atCut = true;
                for (LwPntID id : f->ids) {
                    in = in && Pt(id)->xyz[0] >= 0.5 - 1e-12;
                    atCut = atCut && Pt(id)->xyz[0] == 0.5;
                }
                const double* a = Pt(f->ids[0])->xyz;
                const double* b = Pt(f->ids[1])->xyz;
                const double* c = Pt(f->ids[2])->xyz;
                const double nx = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
                if (in && (!atCut || nx < 0)) kept.push_back(f);
            }
            EXPECT_NEAR(std::fabs(Volume(kept)), 1.0, 1e-9);
        }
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
    // Both switches off: a click on a cube changes nothing either.
    LwMeshBuilder m(m_host.polygons);
    m.Box({0.5, 0, 0}, {1.5, 1, 1});
    SelectAll();
    const std::size_t all = m_host.polygons.Live().size();
    EXPECT_EQ(Click({1.5, 0, 0.5}, 1, 0, 0), kLwTestClone);
    EXPECT_EQ(m_host.polygons.Live().size(), all);
}

TEST_F(BoolToolTest, FormConformsToItsTable)
{
    LoadOptions(options, g_opt);
    options.Obj()->DefaultOptions();
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_BoolTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_BoolData* d = static_cast<st_BoolData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    const XPanelTable table{
        "bool",
        {{kBoolOperation, "boolean", "iChoice", "integer"},
         {kBoolKeepCut, "keep cut object", "iBoolean", "integer"},
         {kBoolCurves, "bool_tool curves", "iBoolean", "integer"},
         {kBoolPolygons, "bool_tool polygons", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        // The defaults: "add", so no "keep cut object".
        {kBoolKeepCut},
        {
            {kBoolCurves, S::Int, {0}, 2, {0}, true, 1, 1},
            {kBoolPolygons, S::Int, {0}, 2, {0}, true, 1, 1},
            {kBoolPolygons, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoolOperation, S::Int, {3}, 0, {0}, false},
            {kBoolOperation, S::Int, {-1}, 0, {0}, false},
            {kBoolOperation, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoolKeepCut, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoolOperation, S::Int, {2}, 2, {2}, true, 1, 1},
            {0x8005, S::Int, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kBoolOperation), (std::vector<std::string>{"add", "sub", "int"}));
    // "int" hides "keep cut object", which is stored all the same and shown again with "sub".
    EXPECT_EQ(form->Get(kBoolKeepCut), nullptr);
    int v = 0;
    EXPECT_EQ(form->Set(kBoolKeepCut, &v), 2);
    EXPECT_EQ(options.Obj()->boolKeepCutObject, 0);
    v = 1;
    ASSERT_EQ(form->Set(kBoolOperation, &v), 2);
    ASSERT_NE(form->Get(kBoolKeepCut), nullptr);
    EXPECT_EQ(*static_cast<const int*>(form->Get(kBoolKeepCut)), 0);
    run.End(false);
    run.Done();
}

// "sub" typed into the form is the operation the next click runs.
TEST_F(BoolToolTest, TheFormsOperationIsTheClicksOperation)
{
    LwMeshBuilder m(m_host.polygons);
    m.Box({0, 0, 0}, {1, 1, 1});
    m.Box({0.5, 0, 0}, {1.5, 1, 1});
    SelectAll();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_BoolTool), 0);
    OPTIONS* o = options.Obj();
    o->boolOperation = 0;
    o->boolCurves = 1;
    o->boolPolygons = 1;
    o->boolKeepCutObject = 0;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    int sub = 1;
    ASSERT_EQ(form->Set(kBoolOperation, &sub), 2);
    run.Down("Top", {1.5, 0, 0.5});
    run.End(true);
    run.Done();
    EXPECT_NEAR(std::fabs(Volume(OfType(kLwTypeFACE))), 0.5, 1e-9);
}
