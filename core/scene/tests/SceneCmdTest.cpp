#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/scene/AutoUcsCmd.h"
#include "core/scene/BetaTestCmd.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the value of a watched tag each time the tag's links dirty it.
struct Watcher : HCell {
    const Tag* watched = nullptr;
    std::vector<int> seen;
    void Dirty() override
    {
        // Must come before the base call, which marks this cell dirty: a second Dirty() with no
        // Refresh() in between then adds no entry.
        if (!IsDirty() && watched) seen.push_back(watched->Int());
        HCell::Dirty();
    }
};

// The options tree with the snap settings the commands switch, the UCS mode at "Fix".
class UcsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The commands reach their settings through this global, so it must hold an object before
        // one of them runs.
        g_opt.SetObj(new Opt());
        *g_opt->OptionTag("SnapData", "Mode")->IntM() = 2;
        Clean();
    }
    void TearDown() override { g_opt.ResetObj(); }

    // Brings the tree and the watcher back to clean so that the next change counts as a new one.
    // Dirtying the root does not reach the cells linked to the mode tag, so this adds nothing to
    // the watcher's list.
    void Clean()
    {
        g_opt->Dirty();
        g_opt->Refresh();
        watcher.Refresh();
    }
    Tag* ModeTag() const { return g_opt->OptionTag("SnapData", "Mode"); }
    Tag* GridTag() const { return g_opt->OptionTag("SnapData", "Grid"); }
    // The cast is unchecked and relies on the "Grid" item holding a BoolCell.
    bool Grid() const { return static_cast<const BoolCell*>(GridTag()->Value())->Value(); }
    int Mode() const { return ModeTag()->Int(); }
    void SetMode(int mode)
    {
        *ModeTag()->IntM() = mode;
        Clean();
    }

    Scene scene;
    Watcher watcher;
};

// After leaving Fix the command only toggles, 2 -> 1 -> 0 -> 1, and it reports itself active at 1
// alone.
TEST_F(UcsCommands, AutoUcsCmdCyclesFromFixToAutoToOff)
{
    AutoUcsCmd cmd;
    EXPECT_TRUE(cmd.IsEnabled());
    EXPECT_FALSE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 1);  // "Auto"
    EXPECT_TRUE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 0);  // "Off"
    EXPECT_FALSE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 1);
}

// Starts at 1 to show that Fix replaces Auto directly, without passing through Off: 1 -> 2 -> 0 ->
// 2.
TEST_F(UcsCommands, FixUcsCmdSwitchesFixOnAndOff)
{
    FixUcsCmd cmd;
    SetMode(1);
    EXPECT_TRUE(cmd.IsEnabled());
    EXPECT_FALSE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 2);
    EXPECT_TRUE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 0);
    cmd.Execute(scene);
    EXPECT_EQ(Mode(), 2);
}

// IsActive() follows the stored grid value and IsEnabled() the mode, so the two can disagree.
// Execute() does not test IsEnabled(): at mode 0 it still turns the grid off, and holding back a
// disabled command is up to the caller.
TEST_F(UcsCommands, GridCmdNeedsAUcsAndInvertsTheGrid)
{
    GridCmd cmd;
    EXPECT_TRUE(cmd.IsEnabled());  // "Fix"
    EXPECT_FALSE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_TRUE(Grid());
    EXPECT_TRUE(cmd.IsActive());
    SetMode(1);
    EXPECT_TRUE(cmd.IsEnabled());
    SetMode(0);
    EXPECT_FALSE(cmd.IsEnabled());  // "Off": no grid to switch
    EXPECT_TRUE(cmd.IsActive());
    cmd.Execute(scene);
    EXPECT_FALSE(Grid());
}

// Dirtying first and writing second gives linked cells a last look at the old value. The runs 2 ->
// 1 and 1 -> 2 therefore record 2, 1; a command that wrote first would record 1, 2.
TEST_F(UcsCommands, EachCommandMarksItsTagDirtyBeforeChangingIt)
{
    watcher.watched = ModeTag();
    ModeTag()->LinksM().Add(watcher);
    Clean();
    AutoUcsCmd autoCmd;
    autoCmd.Execute(scene);  // 2 -> 1
    EXPECT_TRUE(ModeTag()->IsDirty());
    EXPECT_TRUE(g_opt->IsDirty());  // the change climbs to the root
    // Without this the watcher would still be dirty from the first run and would miss the second.
    Clean();
    FixUcsCmd fixCmd;
    fixCmd.Execute(scene);  // 1 -> 2
    // The linked cell was told while the old value was still in place.
    EXPECT_EQ(watcher.seen, (std::vector<int>{2, 1}));

    // The grid switch, watched the same way.
    struct GridWatcher : HCell {
        // Read without a null test, so it has to be set before the cell is linked to the tag.
        const BoolCell* watched = nullptr;
        std::vector<bool> seen;
        void Dirty() override
        {
            if (!IsDirty()) seen.push_back(watched->Value());
            HCell::Dirty();
        }
    } gridWatcher;
    gridWatcher.watched = static_cast<const BoolCell*>(GridTag()->Value());
    GridTag()->LinksM().Add(gridWatcher);
    Clean();
    // Clean() refreshes only the fixture's own watcher, so this one needs its own call.
    gridWatcher.Refresh();
    GridCmd gridCmd;
    gridCmd.Execute(scene);
    EXPECT_TRUE(GridTag()->IsDirty());
    EXPECT_TRUE(Grid());
    EXPECT_EQ(gridWatcher.seen, (std::vector<bool>{false}));
}

TEST_F(UcsCommands, CommandsWithoutTheSettingsDoNothing)
{
    // With no options object the commands must neither fail nor create one, which the null check
    // after the three runs confirms.
    g_opt.ResetObj();
    AutoUcsCmd autoCmd;
    autoCmd.Execute(scene);
    EXPECT_FALSE(autoCmd.IsActive());
    GridCmd gridCmd;
    gridCmd.Execute(scene);
    EXPECT_FALSE(gridCmd.IsEnabled());
    EXPECT_FALSE(gridCmd.IsActive());
    FixUcsCmd fixCmd;
    fixCmd.Execute(scene);
    EXPECT_FALSE(fixCmd.IsActive());
    EXPECT_EQ(g_opt.Obj(), nullptr);
    g_opt.SetObj(new Opt());
    EXPECT_EQ(g_opt->OptionTag("SnapData", "NoSuchItem"), nullptr);
    EXPECT_EQ(g_opt->OptionTag("AutoLock", "Mode"), nullptr);  // a value item holds no tags
}

TEST(UcsCmdClasses, RegisteredOnCmdAndMadeByKey)
{
    for (unsigned long long key :
         {AutoUcsCmd::kShortKey, FixUcsCmd::kShortKey, GridCmd::kShortKey, BetaTestCmd::kShortKey}) {
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BaseShortKeyStat(), Cmd::kShortKey);
        // Create() hands over a new cell, which the unique_ptr deletes at the end of each round.
        std::unique_ptr<Cell> made(d->Create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ShortKey(), key);
        EXPECT_TRUE(Cell::IsInherited(key, Cmd::kShortKey));
    }
}

// A host scene that counts its synchronisations.
struct CountingScene : Scene {
    // Shared by both overrides, so 0 means that neither kind of synchronisation ran.
    int syncs = 0;
    void SyncAll() override { ++syncs; }
    void SyncSel() override { ++syncs; }
};

TEST(SceneCmd, ScnCommandsNameTheirChangeThroughTheLanguageTable)
{
    CountingScene scene;
    CleanupCmd cleanup;
    CollapseCmd collapse;
    ConvertCmd convert;
    const struct {
        ScnCmd* cmd;
        const char* text;
        unsigned long long key;
    } cases[] = {{&cleanup, "Cleanup", CleanupCmd::kShortKey},
                 {&collapse, "Collapse", CollapseCmd::kShortKey},
                 {&convert, "Convert", ConvertCmd::kShortKey}};
    // ModifyScene() is called directly here, outside Execute(); it returns the name of the change
    // and must not synchronise the scene, hence the count of 0 after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.cmd->IsEnabled());
        EXPECT_FALSE(c.cmd->IsActive());
        EXPECT_STREQ(c.cmd->ModifyScene(scene), LWMakeString(c.text));
        EXPECT_STREQ(c.cmd->ModifyScene(scene), c.text);  // the test host shows the English text
        const s_CellDescriptor* d = Cell::FindDescriptor(c.key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BaseShortKeyStat(), ScnCmd::kShortKey);
        std::unique_ptr<Cell> made(d->Create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ShortKey(), c.key);
    }
    EXPECT_EQ(scene.syncs, 0);
}

TEST(SceneCmd, ExecuteRunsOnlyThroughTheHostsExecution)
{
    CountingScene scene;
    ConvertCmd convert;
    convert.Execute(scene);  // no host execution (as in LightWave): nothing happens
    EXPECT_EQ(scene.syncs, 0);

    // The hook captures nothing, so its result has to leave through a static.
    static const char* s_closed = nullptr;
    ScnCmd::SetExecuteHook([](ScnCmd& cmd, Scene& s) {
        s.SyncAll();
        s.SyncSel();
        s_closed = cmd.ModifyScene(s);
    });
    convert.Execute(scene);
    // The hook is static and would otherwise stay in place for later tests.
    ScnCmd::SetExecuteHook(nullptr);
    EXPECT_EQ(scene.syncs, 2);
    EXPECT_STREQ(s_closed, "Convert");
}

// SetScriptRunner() returns the runner it replaces, which lets the test check each swap. Execute()
// and RunScript() each call the runner once, giving 2 runs, and the scene is never synchronised.
TEST(SceneCmd, BetaTestCmdRunsTheHostsScriptRunnerOnly)
{
    CountingScene scene;
    BetaTestCmd cmd;
    EXPECT_TRUE(cmd.IsEnabled());
    EXPECT_FALSE(cmd.IsActive());
    ASSERT_EQ(BetaTestCmd::SetScriptRunner(nullptr), nullptr);
    EXPECT_FALSE(BetaTestCmd::RunScript());  // no runner: false, and nothing runs
    cmd.Execute(scene);

    static int s_runs = 0;
    const BetaTestCmd::ScriptRunner runner = [] { return ++s_runs > 0; };
    EXPECT_EQ(BetaTestCmd::SetScriptRunner(runner), nullptr);
    cmd.Execute(scene);
    EXPECT_TRUE(BetaTestCmd::RunScript());
    EXPECT_EQ(BetaTestCmd::SetScriptRunner(nullptr), runner);
    EXPECT_EQ(s_runs, 2);
    EXPECT_EQ(scene.syncs, 0);
}

}  // namespace
