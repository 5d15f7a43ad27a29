/*
 * Installs the scene hooks for a chosen host build and checks what reaches the scene's undo. A
 * scene with a logging undo records begins, ends, mesh notices and syncs in one string, so the
 * expected text also fixes their order. The tests run a scene command, an object's panel and the
 * mesh hook against it; the fixture puts the earlier hooks and the host build back.
 */
#include "core/curves/tests/FakeElements.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/QuadElem.h"
#include "core/scene/BUndo.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"
#include "core/scene/panel/SceneHooks.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Begin <name>|<description>", "End <text>", "mesh", after the base's own bookkeeping.
class LogUndo : public BUndo {
public:
    void Begin(const char* name, const char* description) override
    {
        BUndo::Begin(name, description);
        log += std::string("Begin ") + name + "|" + description + "\n";
    }
    void End(const char* text) override
    {
        BUndo::End(text);
        log += std::string("End ") + (text ? text : "") + "\n";
    }
    void WrapMeshWillBeModified(Wrap& w) override
    {
        BUndo::WrapMeshWillBeModified(w);
        log += "mesh\n";
    }
    std::string log;
};

class HookScene : public Scene {
public:
    BUndo* UndoM() override { return &undo; }
    void SyncAll() override
    {
        // Logged into the undo's own text, before the base runs, to show that the syncs fall
        // between Begin and End.
        undo.log += "SyncAll\n";
        Scene::SyncAll();
    }
    void SyncSel() override
    {
        undo.log += "SyncSel\n";
        Scene::SyncSel();
    }
    LogUndo undo;
};

class ValidWrap : public Wrap {
public:
    using Wrap::Wrap;
    bool IsValid() const override { return true; }
};

// The hooks installed for the test's host build and put back afterwards.
class SceneHooksTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // After a test that restored by itself this writes the same hooks again. The host build is
        // shared, so it goes back too.
        RestoreSceneHooks(m_previous);
        TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    }
    void Install(SysIO::e_HostBuild build)
    {
        TheTestSysIO().hostBuild = build;
        m_previous = InstallSceneHooks();
    }
    InstalledSceneHooks m_previous;
};

TEST_F(SceneHooksTest, SceneCommandsAreOneUndoStepInCinema4DAnd3dsMaxOnly)
{
    struct Case {
        SysIO::e_HostBuild build;
        const char* log;
    };
    // The LightWave log is empty because its install leaves the command hook as it was, so no step
    // is begun.
    const Case cases[] = {
        {SysIO::HostBuild_Cinema4D, "Begin Cmd|CollapseCmd\nSyncAll\nSyncSel\nEnd Collapse\n"},
        {SysIO::HostBuild_Max, "Begin Cmd|CollapseCmd\nSyncAll\nSyncSel\nEnd Collapse\n"},
        {SysIO::HostBuild_LightWave, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        Install(c.build);
        HookScene scene;
        CollapseCmd cmd;
        cmd.Execute(scene);
        EXPECT_EQ(scene.undo.log, c.log);
        EXPECT_FALSE(scene.undo.m_open);
        // Each turn must restore before the next Install overwrites m_previous; otherwise the 3ds
        // Max turn's command hook would still be in force for LightWave.
        RestoreSceneHooks(m_previous);
    }
    // Restored: nothing runs any more.
    HookScene scene;
    CollapseCmd cmd;
    cmd.Execute(scene);
    EXPECT_EQ(scene.undo.log, "");
}

TEST_F(SceneHooksTest, AWrappedObjectsPanelReachesItsSceneAndUndo)
{
    Install(SysIO::HostBuild_Cinema4D);
    HookScene scene;
    FakeElements elem;
    GObj obj(elem);
    ObjPanel* panel = new ObjPanel();
    obj.AddValueTag("Pan", panel);
    // Not wrapped yet, so the owner has no scene to give and no wrap.
    EXPECT_EQ(panel->SceneP(), nullptr);
    EXPECT_FALSE(panel->IsWrap());

    ValidWrap node(&scene);
    node.WrapObj(&obj);
    EXPECT_EQ(panel->SceneP(), &scene);
    EXPECT_TRUE(panel->IsWrap());

    // The table's undo answers act on that scene's undo.
    const s_ObjPanelSceneHooks* hooks = ObjPanel::SetSceneHooks(nullptr);
    // The setter doubles as the reader: setting null returned the table in force, and this puts it
    // straight back.
    ObjPanel::SetSceneHooks(hooks);
    ASSERT_NE(hooks, nullptr);
    EXPECT_FALSE(hooks->is_undo_open(scene));
    hooks->undo_begin(scene, "Pan", "FEATURE DISABLED IN RELEASE!");
    EXPECT_TRUE(hooks->is_undo_open(scene));
    hooks->undo_end(scene, "Tool adjusted");
    EXPECT_EQ(scene.undo.log, "Begin Pan|FEATURE DISABLED IN RELEASE!\nEnd Tool adjusted\n");
    node.WrapObj(nullptr);
}

TEST_F(SceneHooksTest, AQuadBuildTellsTheWrapsSceneUndoWhileAStepIsOpen)
{
    Install(SysIO::HostBuild_Cinema4D);
    HookScene scene;
    ValidWrap node(&scene);
    Wrap lone;
    const QuadElem::WrapMeshHook hook = QuadElem::SetWrapMeshWillBeModified(nullptr);
    QuadElem::SetWrapMeshWillBeModified(hook);
    ASSERT_NE(hook, nullptr);
    hook(node);
    EXPECT_EQ(scene.undo.log, "");
    scene.undo.Begin("Mouse", "FEATURE DISABLED IN RELEASE!");
    hook(node);
    // lone was made without a scene, so there is no undo to tell.
    hook(lone);
    EXPECT_EQ(scene.undo.log, "Begin Mouse|FEATURE DISABLED IN RELEASE!\nmesh\n");
    // Three hook calls, one counted: only node's call inside the open step got through.
    EXPECT_EQ(scene.undo.Step(0)->meshesModified, 1);
}

}  // namespace
