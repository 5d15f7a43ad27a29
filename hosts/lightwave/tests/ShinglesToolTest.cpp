// The Shingles tool in the headless Modeler over a gable of two sloped faces and a library of box
// shingles of every kind with three presets: nothing before the first click, then the shingles the
// roof's own builder lays on the same faces; the roof size limit and its error box, the preset
// index wrapped and stored back, the faces read (selected or not, faces only), End and Done.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/edit/AdjustTool.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

class ShinglesToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        m_lib = std::make_unique<InstanceLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->AddShinglePresets("roof", {"a.psr", "b.psr", "c.psr"}));
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // A gable along x over 0 … 4, its ridge at y 1 over z 0, eaves at z -1 and 1, wound as LightWave
    // winds outward faces, not selected.
    void Gable()
    {
        LwMeshBuilder m(m_host.polygons);
        m_roof.insert(m.PolygonAt(kLwTypeFACE, {{4, 0, -1}, {4, 1, 0}, {0, 1, 0}, {0, 0, -1}}));
        m_roof.insert(m.PolygonAt(kLwTypeFACE, {{4, 1, 0}, {4, 0, 1}, {0, 0, 1}, {0, 1, 0}}));
    }
    int Written() const
    {
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += m_roof.count(const_cast<LwCorePolygon*>(p)) ? 0 : 1;
        return n;
    }
    static st_ShinglesData* Rec(LwToolRun& run) { return static_cast<st_ShinglesData*>(run.Tool().instance); }
    int Errors() const
    {
        int n = 0;
        for (const auto& m : m_host.Messages())
            n += m.kind == LwHost::Error && m.text == "Roof Error!" && m.text2 == "Too many roof polygons!";
        return n;
    }
    LwHost m_host;
    std::unique_ptr<InstanceLibrary> m_lib;
    std::set<LwPolygonHandle> m_roof;
};

TEST_F(ShinglesToolTest, TheRoofsOwnShinglesAfterTheFirstClick)
{
    Gable();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    st_ShinglesData* d = Rec(run);
    run.Step();
    EXPECT_EQ(Written(), 0) << "no click, nothing written";
    EXPECT_EQ(d->test, kLwTestNothing);
    ASSERT_NE(roof_node.Obj(), nullptr);

    run.Down("Top", {2, 0, 0});
    EXPECT_TRUE(d->tool->IsStarted());
    const int written = Written();
    EXPECT_GT(written, 0);
    // The roof's builder on the same faces, preset, shapes and frame.
    LwEvent* ev = LwFrame::SceneEvent();
    ASSERT_NE(ev, nullptr);
    ASSERT_NE(ev->viewport.Obj(), nullptr);
    Polys direct(*d->out);
    RoofShapes shapes(d->roof);
    d->roof->BuildShingles(direct, ev->viewport.Obj()->m_view, *d->roof->Preset(), shapes, 1.5873015873015873e-6,
                           nullptr);
    EXPECT_EQ(direct.pols.Count(), written);

    // An alternate-button down still asks for an update.
    d->test = 0;
    LwToolEvent alt = LwToolRun::At("Top", {2, 0, 0}, kLwToolFlagAltButton);
    run.Tool().tool->down(d, &alt);
    EXPECT_EQ(d->test, kLwTestUpdate);
    EXPECT_EQ(d->dirty, 1);

    // After End nothing is rebuilt until the next click.
    run.End(false);
    EXPECT_FALSE(d->tool->IsStarted());
    run.Step();
    EXPECT_EQ(Written(), 0);
    run.Down("Top", {2, 0, 0});
    EXPECT_EQ(Written(), written);
    run.End(false);
    run.Done();
    EXPECT_EQ(roof_node.Obj(), nullptr) << "Done empties the wrap";

    // A draw of a new activation after it.
    LwToolRun again(m_host);
    ASSERT_EQ(again.Activate(&Activate_q_ShinglesTool), 0);
    LwRecWireDraw draw;
    again.Draw(draw);
    again.End(false);
    again.Done();
}

TEST_F(ShinglesToolTest, TheRoofSizeLimit)
{
    struct Case {
        int nx, ny;
        bool error;
    } const cases[] = {{32, 32, false}, {41, 25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nx * c.ny);
        for (LwCorePolygon* p : std::vector<LwCorePolygon*>(m_host.polygons.Live())) m_host.polygons.RemovePolygon(p);
        m_roof.clear();
        LwMeshBuilder m(m_host.polygons);
        for (LwPolygonHandle q : m.Grid(c.nx, c.ny, 0.25)) m_roof.insert(q);
        const int errors = Errors();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
        run.Down("Top", {1, 1, 0});
        EXPECT_EQ(Rec(run)->test, kLwTestNothing);
        EXPECT_EQ(Errors(), errors + (c.error ? 1 : 0));
        if (c.error) {
            EXPECT_EQ(Written(), 0);
        }
        run.End(false);
        run.Done();
    }
}

TEST_F(ShinglesToolTest, PresetIndexWrappedAndStoredBack)
{
    Gable();
    options.Obj()->shingleRoofPresets.file = 5;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    run.Down("Top", {2, 0, 0});
    std::int32_t stored = -1;
    std::memcpy(&stored, reinterpret_cast<const char*>(options.Obj()) + 2284, sizeof stored);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(Rec(run)->presetLibrary->CurPreset(), 2);
    EXPECT_GT(Written(), 0);
    run.End(false);
    run.Done();
}

// Curves and welded lines are not part of the roof; faces are, selected or not.
TEST_F(ShinglesToolTest, OnlyFacesAreRead)
{
    Gable();
    LwMeshBuilder m(m_host.polygons);
    m.SelectPolygon(*m_roof.begin());
    m_roof.insert(m.PolygonAt(kLwTypeCUR2, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
    m_roof.insert(m.PolygonAt(kLwTypeWSUR, {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}}));
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ShinglesTool), 0);
    run.Step();
    EXPECT_EQ(Rec(run)->out->PolCount(), 2);
    run.End(false);
    run.Done();
}
