// The Material picker in the headless Modeler: a pick remembers the surface name and shows it,
// Apply copies it to the polygons picked then and to nothing else; the form's mode and pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/MaterialTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

class MaterialToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // Three unit squares in the Top view's plane, apart: P1 "Red", P2 and P3 "Blue".
        LwMeshBuilder m(m_host.polygons);
        m.WithSurface("Red");
        m_p[0] = Square(m, 0);
        m.WithSurface("Blue");
        m_p[1] = Square(m, 2);
        m_p[2] = Square(m, 4);
    }
    static LwPolygonHandle Square(LwMeshBuilder& m, double x)
    {
        return m.PolygonAt(kLwTypeFACE, {{x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, 0}});
    }
    static std::string Surface(LwPolygonHandle p) { return p->surface ? p->surface->name : ""; }
    // A click on the left edge of the square at x.
    static void Click(LwToolRun& run, double x)
    {
        run.Down("Top", {x, 0, 0.5});
        run.Up(LwToolRun::At("Top", {x, 0, 0.5}));
    }
    static int PickMode(st_MaterialData* d) { return d->tool->TagValueAt(SurfTool::kPickMode)->Int(); }
    LwHost m_host;
    LwPolygonHandle m_p[3] = {};
};

TEST_F(MaterialToolTest, PickThenApplyCopiesTheSurface)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Material), 0);
    run.Step();  // the activation's test 1: the first build reads the mesh
    st_MaterialData* d = static_cast<st_MaterialData*>(run.Tool().instance);
    EXPECT_EQ(PickMode(d), 1);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Get(kMaterialName), nullptr) << "nothing picked yet";

    Click(run, 0);
    ASSERT_EQ(d->names, (std::vector<std::string>{"Red"}));
    LwRecWireDraw draw;
    run.Draw(draw);
    bool shown = false;
    for (const LwRecWireDraw::Call& c : draw.calls)
        // At the centre of the picked square.
        if (c.primitive == LwRecWireDraw::Text && c.text == "Picked: Red") {
            shown = true;
            EXPECT_NEAR(c.pos[0], 0.5, 1e-6);
            EXPECT_NEAR(c.pos[2], 0.5, 1e-6);
        }
    EXPECT_TRUE(shown);
    const int* item = static_cast<const int*>(form->Get(kMaterialName));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(*item, 0);
    EXPECT_EQ(get_matpick_surfcount(d), 1);
    EXPECT_STREQ(get_matpick_surfname(d, 0), "Red");
    EXPECT_EQ(get_matpick_surfname(d, 1), nullptr);
    EXPECT_EQ(get_matpick_surfname(d, -1), nullptr);
    int zero = 0;
    EXPECT_EQ(form->Set(kMaterialName, &zero), 0);

    int apply = 1;
    EXPECT_EQ(form->Set(kMaterialMode, &apply), 2);
    EXPECT_EQ(PickMode(d), 0);
    Click(run, 2);
    Click(run, 4);
    run.End(true);
    EXPECT_EQ(Surface(m_p[0]), "Red");
    EXPECT_EQ(Surface(m_p[1]), "Red");
    EXPECT_EQ(Surface(m_p[2]), "Red");
    int pick = 0;
    EXPECT_EQ(form->Set(kMaterialMode, &pick), 2);
    EXPECT_EQ(PickMode(d), 1);
    run.Done();
}

TEST_F(MaterialToolTest, ApplyWithoutANameChangesNothing)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Material), 0);
    run.Step();  // the activation's test 1: the first build reads the mesh
    st_MaterialData* d = static_cast<st_MaterialData*>(run.Tool().instance);
    int apply = 1;
    ASSERT_EQ(run.Set(kMaterialMode, &apply), 2);
    Click(run, 2);
    Click(run, 4);
    run.End(true);
    EXPECT_TRUE(d->names.empty());
    EXPECT_EQ(Surface(m_p[1]), "Blue");
    EXPECT_EQ(Surface(m_p[2]), "Blue");
    run.Done();
}

TEST_F(MaterialToolTest, TwoPicksAtOnceTakeNoName)
{
    // Two squares sharing the edge x = 7: a click on it picks both.
    LwMeshBuilder m(m_host.polygons);
    m.WithSurface("Green");
    const LwPolygonHandle left = Square(m, 6);
    m.WithSurface("Blue");
    const LwPolygonHandle right = Square(m, 7);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Material), 0);
    run.Step();
    st_MaterialData* d = static_cast<st_MaterialData*>(run.Tool().instance);
    Click(run, 7);
    EXPECT_TRUE(d->names.empty());
    EXPECT_EQ(run.Panel()->Get(kMaterialName), nullptr);
    // Apply then changes nothing.
    int apply = 1;
    ASSERT_EQ(run.Set(kMaterialMode, &apply), 2);
    Click(run, 0);
    Click(run, 2);
    run.End(true);
    EXPECT_EQ(Surface(m_p[0]), "Red");
    EXPECT_EQ(Surface(m_p[1]), "Blue");
    EXPECT_EQ(Surface(left), "Green");
    EXPECT_EQ(Surface(right), "Blue");
    run.Done();
}
