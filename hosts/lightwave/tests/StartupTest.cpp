// Startup and Shutdown of the statically linked adapter: the module-wide objects, the hooks and
// the registered classes.
#include <gtest/gtest.h>

#include "core/cell/gates/GCell.h"
#include "core/cell/model/Cell.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/BetaTestCmd.h"
#include "core/scene/Stats.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwNumPanel.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "testing/cells/RegisteredClassTable.h"

namespace {
// Checks what Startup and Shutdown leave in the module's globals, which the tests read directly. A
// test body begins with the module running and m_value holding the answer of that Startup. A test
// that calls Shutdown passes m_value in and stores the answer of a new Startup in it, so its body
// ends with the module running again. Vectors are compared exactly, since the expected components
// are plain zeros and ones.
void ExpectVec(const Vec3<double>& v, double x, double y, double z, const char* what)
{
    EXPECT_EQ(v.x, x) << what;
    EXPECT_EQ(v.y, y) << what;
    EXPECT_EQ(v.z, z) << what;
}
}  // namespace

TEST_F(LwModuleTest, StartupMakesTheModuleWideObjects)
{
    // The answer is the number 4 in pointer form, not the address of an object, so it is compared
    // and not dereferenced.
    EXPECT_EQ(m_value, reinterpret_cast<void*>(std::intptr_t(4)));
    EXPECT_TRUE(LwModuleReady());
    // The gate table keeps its 64 slots; the class table began with 64 and grew by doublings to
    // hold the registration.
    EXPECT_EQ(GCell::s_gcelltable.Size(), 64);
    // Size is the slots held and Count the entries in use: the gate table has its storage but no
    // gate in it yet.
    EXPECT_EQ(GCell::s_gcelltable.Count(), 0);
    EXPECT_GE(Cell::s_cell_table.Size(), 64);
    // Doublings of 64 give 64, 128, 256 and so on, so the remainder stays 0 however many classes
    // are linked in.
    EXPECT_EQ(Cell::s_cell_table.Size() % 64, 0);
    EXPECT_NE(options.Obj(), nullptr);
    EXPECT_NE(g_opt.Obj(), nullptr);

    ASSERT_NE(lw_ucs.Obj(), nullptr);
    const CSys<double>& u = lw_ucs->m_csys;
    // The axes start as zero vectors, not as the identity, so this frame cannot serve as a basis
    // until it is filled.
    ExpectVec(u.I, 0, 0, 0, "ucs X");
    ExpectVec(u.J, 0, 0, 0, "ucs Y");
    ExpectVec(u.K, 0, 0, 0, "ucs Z");
    ExpectVec(u.origin, 0, 0, 0, "ucs origin");

    ASSERT_NE(lw_scene.Obj(), nullptr);
    ASSERT_NE(lw_wrap.Obj(), nullptr);
    Wrap& w = *lw_wrap.Obj();
    EXPECT_NE(dynamic_cast<LwWrap*>(&w), nullptr);
    EXPECT_EQ(w.m_scene, lw_scene.Obj());
    EXPECT_FALSE(w.IsValid());
    EXPECT_EQ(w.GObjP(), nullptr);
    const CSys<double> cs = w.NodeCSys();
    ExpectVec(cs.I, 1, 0, 0, "node X");
    ExpectVec(cs.J, 0, 0, 1, "node Y");
    ExpectVec(cs.K, 0, 1, 0, "node Z");
    ExpectVec(cs.origin, 0, 0, 0, "node origin");
    EXPECT_EQ(w.Name().Count(), 0);
    EXPECT_EQ(w.ParentSL().Obj(), nullptr);
}

TEST_F(LwModuleTest, SecondStartupChangesNothing)
{
    // Addresses are kept rather than contents, so an object replaced by an equal one would show.
    Wrap* wrap = lw_wrap.Obj();
    LwScene* scene = lw_scene.Obj();
    Ucs* ucs = lw_ucs.Obj();
    OPTIONS* record = options.Obj();
    Opt* tree = g_opt.Obj();
    const int classes = Cell::s_cell_table.Count();
    EXPECT_EQ(Startup(), reinterpret_cast<void*>(std::intptr_t(4)));
    EXPECT_EQ(lw_wrap.Obj(), wrap);
    EXPECT_EQ(lw_scene.Obj(), scene);
    EXPECT_EQ(lw_ucs.Obj(), ucs);
    EXPECT_EQ(options.Obj(), record);
    EXPECT_EQ(g_opt.Obj(), tree);
    EXPECT_EQ(Cell::s_cell_table.Count(), classes);
}

TEST_F(LwModuleTest, ShutdownReleasesEverythingAndStartupComesBack)
{
    const int classes = Cell::s_cell_table.Count();
    Shutdown(m_value);
    EXPECT_FALSE(LwModuleReady());
    // Size falls to 0 too, so the tables give up their slots and not just their entries.
    EXPECT_EQ(Cell::s_cell_table.Size(), 0);
    EXPECT_EQ(GCell::s_gcelltable.Size(), 0);
    EXPECT_EQ(options.Obj(), nullptr);
    EXPECT_EQ(g_opt.Obj(), nullptr);
    EXPECT_EQ(lw_ucs.Obj(), nullptr);
    EXPECT_EQ(lw_scene.Obj(), nullptr);
    EXPECT_EQ(lw_wrap.Obj(), nullptr);
    // The language choice was saved in the per-user folder.
    EXPECT_FALSE(ReadTestFile(m_home / "Library/Preferences/Ostrafen/LightWave/ver5.5/lang.cfg").empty());

    m_value = Startup();
    EXPECT_TRUE(LwModuleReady());
    // The same count as before shows that the whole registration runs again after a Shutdown.
    EXPECT_EQ(Cell::s_cell_table.Count(), classes);
    ASSERT_NE(lw_wrap.Obj(), nullptr);
    EXPECT_EQ(lw_wrap->m_scene, lw_scene.Obj());
}

TEST_F(LwModuleTest, StartupInstallsTheHostsHooks)
{
    SObject<ObjPanel> panel(ObjPanel::Create());
    EXPECT_NE(dynamic_cast<LwNumPanel*>(panel.Obj()), nullptr);

    // The setter returns the hook it replaces, so the hook is read by swapping in null. It is put
    // back before the assertions, which could otherwise leave the test with the hook missing.
    const UVUtilOpt::MaterialFactory materials = UVUtilOpt::SetMaterialFactory(nullptr);
    UVUtilOpt::SetMaterialFactory(materials);
    ASSERT_NE(materials, nullptr);
    SObject<Cell> material(materials());
    EXPECT_NE(dynamic_cast<CMaterial*>(material.Obj()), nullptr);

    // The global UCS is the module's only while the scene has a snapping engine.
    const CsTool::GlobalUcsFn ucs = CsTool::SetGlobalUcsHook(nullptr);
    CsTool::SetGlobalUcsHook(ucs);
    ASSERT_NE(ucs, nullptr);
    EXPECT_EQ(ucs(), nullptr);
    LwElements elements;
    st_SNAP_OPTIONS snapOptions{};
    CSnap engine(elements, snapOptions);
    lw_scene->m_snap = static_cast<const CSnap*>(&engine);
    EXPECT_EQ(ucs(), lw_ucs.Obj());
    // The engine is a local of this test, so the scene must let go of it before it is destroyed.
    lw_scene->m_snap = static_cast<const CSnap*>(nullptr);
    // The statistics draw nothing in this build: no overlay hook.
    EXPECT_EQ(Stats::SetDrawHook(nullptr), nullptr);

    Shutdown(m_value);
    // Each setter returns what Shutdown left in place, which must be null for every hook.
    EXPECT_EQ(ObjPanel::SetFactory(nullptr), nullptr);
    EXPECT_EQ(UVUtilOpt::SetMaterialFactory(nullptr), nullptr);
    EXPECT_EQ(CsTool::SetGlobalUcsHook(nullptr), nullptr);
    EXPECT_EQ(BetaTestCmd::SetScriptRunner(nullptr), nullptr);
    m_value = Startup();
}

TEST_F(LwModuleTest, RegisteredClassesMatchThePluginTable)
{
    EXPECT_GT(CheckRegisteredClassesAgainstTable(), 0);
    EXPECT_GT(CheckLinkedModulesAgainstTable(), 0);
    // Equality catches an extra class as well as one that failed to register.
    EXPECT_EQ(Cell::s_cell_table.Count(), LinkedClassCount());
    for (const char* name : {"LwScene", "LwControl", "BetaTestCmd"})
        EXPECT_NE(Cell::FindDescriptor(KeyOfName(name)), nullptr) << name;
    // The other builds' support commands are not this build's.
    for (const char* name : {"ResetOptCmd", "WebForumCmd", "WebSupportCmd"})
        EXPECT_EQ(Cell::FindDescriptor(KeyOfName(name)), nullptr) << name;
}
