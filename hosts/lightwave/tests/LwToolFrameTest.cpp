// The classic tool frame over its test tool: the activation table, the callbacks' test and dirty
// values, the scene event's bits, the form (tables, hints, get and set, buttons, the options
// files), the build's re-read and pick tolerance, and the tear-down.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/FrameIITestTool.h"
#include "hosts/lightwave/tests/FrameTestTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

// The sanitizer runtime's allocation hooks (absent from a build without it).
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                                                   std::size_t),
                                                                               void (*free_hook)(const volatile void*));

namespace {
// A counting allocator: the sanitizer's malloc hook counts while counting is on.
std::atomic<bool> g_counting{false};
// Shared by the malloc hook and the tests. Atomic because the hook can run on any thread that
// allocates.
std::atomic<long> g_allocations{0};
void CountMalloc(const volatile void*, std::size_t)
{
    // This runs inside malloc, so it must not allocate itself; it touches nothing but the two
    // atomics.
    if (g_counting) ++g_allocations;
}
// The hooks are installed as a pair, and frees are not counted.
void NoFree(const volatile void*) {}
bool InstallCounter()
{
    // The weak symbol has a null address in a build without the sanitizer, so it is tested before
    // the call. The static runs the installation once per process; a second installation would
    // count each allocation twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(&CountMalloc, &NoFree) != 0;
    return installed;
}

// Counts the allocations of a single activation and hands its result back through answer. The
// count is only meaningful when InstallCounter returned true; otherwise it stays 0. Whatever an
// accepted activation puts into local belongs to the caller, who must call done.
long AllocationsOf(int (*activate)(int, LwGlobalFunc, void*, void*), int version, LwMeshEditTool* local, int& answer)
{
    g_allocations = 0;
    g_counting = true;
    answer = activate(version, &LwHost::Global, local, nullptr);
    g_counting = false;
    return g_allocations;
}

// Stands for the Shift key. The key provider is a plain function and can hold no state of its own,
// so the switch lives at namespace scope.
bool g_shift = false;
bool Keys(e_Key key) { return key == Key_Shift && g_shift; }

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The paths of the two options files, looked up once at construction. Exist is true only when both
// are there. Remove accepts files that are already gone, so tests can call it to make sure that a
// later Exist proves a new save.
struct OptionFiles {
    std::string record, tree;
    OptionFiles()
    {
        Path<char> r, t;
        EXPECT_TRUE(options_file::RecordPath(r, true));
        EXPECT_TRUE(options_file::TreePath(t));
        record = r.Text();
        tree = t.Text();
    }
    bool Exist() const { return std::filesystem::exists(record) && std::filesystem::exists(tree); }
    void Remove() const
    {
        std::filesystem::remove(record);
        std::filesystem::remove(tree);
    }
};

// The mesh-edit table with its scans counted.
int g_scans = 0;
// The host's own table, to which the counting functions forward. There is one for the whole
// program, so the latest CountedOp call decides where every counted table leads.
LwMeshEditOp g_inner{};
int CountPointScan(void* state, LwPointScanFunc f, void* data, int layers)
{
    // Counts the scans started, not the points visited, so a scan of an empty mesh counts as well.
    ++g_scans;
    return g_inner.pointScan(state, f, data, layers);
}
int CountPolyScan(void* state, LwPolyScanFunc f, void* data, int layers)
{
    ++g_scans;
    return g_inner.polyScan(state, f, data, layers);
}
LwMeshEditOp CountedOp(LwMeshEditOp* op)
{
    g_inner = *op;
    // Works on a copy, so the host's table keeps its own functions. Only the two scans are
    // replaced; the other entries go straight to the host. The caller has to keep the returned
    // table alive while a tool uses it, because the element sets keep its address.
    LwMeshEditOp counted = *op;
    counted.pointScan = &CountPointScan;
    counted.polyScan = &CountPolyScan;
    return counted;
}
}  // namespace

// Adds a scripted host to the module fixture. FrameTestOrder is a log shared by all tests, so it
// is emptied before each one.
class LwToolFrameTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        FrameTestOrder().clear();
        m_host.MakeCurrent();
    }
    void TearDown() override
    {
        // The provider is global. It is removed before the base tears down, so that no later test
        // reads its keys through Keys.
        SysIO::SetKeyStateProvider(nullptr);
        LwModuleTest::TearDown();
    }
    // Valid only for a run activated with Activate_q_FrameTest, since the instance is an untyped
    // pointer. After Done the record is gone.
    st_FrameTestData* Record(LwToolRun& run) { return static_cast<st_FrameTestData*>(run.Tool().instance); }
    LwToolFuncs& Funcs(LwToolRun& run) { return *run.Tool().tool; }

    LwHost m_host;
};

TEST_F(LwToolFrameTest, ActivationTable)
{
    const bool counting = InstallCounter();
    // Tools accept version 4 and commands version 3. A wrong version gives 1, a command that lacks
    // its message service gives 2, and 0 is success.
    struct Case {
        const char* what;
        int (*activate)(int, LwGlobalFunc, void*, void*);
        int version;
        bool withdrawMessages;
        int answer;
    } cases[] = {
        {"tool version 3", &Activate_q_FrameTest, 3, false, 1},
        {"tool version 5", &Activate_q_FrameTest, 5, false, 1},
        {"wall version 3", &Activate_q_WallTool, 3, false, 1},
        {"command version 4", &Activate_q_FrameTestCmd, 4, false, 1},
        {"command without its global", &Activate_q_FrameTestCmd, 3, true, 2},
        {"command", &Activate_q_FrameTestCmd, 3, false, 0},
    };
    for (const Case& c : cases) {
        // Brings back the service that an earlier row withdrew, so the rows do not depend on each
        // other.
        m_host.OfferAll();
        if (c.withdrawMessages) m_host.Withdraw(kLwMessageFuncsName);
        LwMeshEditTool local{};
        int answer = -1;
        const long allocations = AllocationsOf(c.activate, c.version, &local, answer);
        EXPECT_EQ(answer, c.answer) << c.what;
        // A version refusal has to come before anything is created. The count is checked only
        // where the hook is really installed.
        if (c.answer == 1 && counting) {
            EXPECT_EQ(allocations, 0) << c.what;
        }
        // The host's structure stays untouched in every row: refusals write nothing, and the
        // successful command makes no tool.
        EXPECT_EQ(local.instance, nullptr) << c.what;
        EXPECT_EQ(local.tool, nullptr) << c.what;
    }
    m_host.OfferAll();
    if (counting) {
        // The counter sees a tool's allocations.
        LwMeshEditTool local{};
        int answer = -1;
        // Without this counter-check a hook that never fires would let the zero counts above pass
        // unnoticed.
        EXPECT_GT(AllocationsOf(&Activate_q_FrameTest, 4, &local, answer), 0);
        ASSERT_EQ(answer, 0);
        // No LwToolRun owns this activation, so the record is freed by hand.
        local.tool->done(local.instance);
    }

    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    ASSERT_TRUE(run.IsActive());
    // A new tool asks for an update at once, so its first build happens without waiting for a
    // change.
    EXPECT_EQ(run.Tool().test(run.Tool().instance), 1);
    // These callbacks are left null on purpose of the contract shown here: the host reaches the
    // tool through down and adjust alone.
    EXPECT_EQ(Funcs(run).start, nullptr);
    EXPECT_EQ(Funcs(run).move, nullptr);
    EXPECT_EQ(Funcs(run).up, nullptr);
    st_FrameTestData* first = Record(run);
    EXPECT_EQ(lw_scene->m_snap.Obj(), first->snap);

    // A second tool installs its own engine; the first one's handle is released.
    LwToolRun second(m_host);
    ASSERT_EQ(second.Activate(&Activate_q_FrameTest, 4), 0);
    EXPECT_EQ(lw_scene->m_snap.Obj(), Record(second)->snap);
    run.End(false);
    run.Done();
    // The first tool's Done finds the scene's handle pointing at the second tool's engine and must
    // leave it alone. Clearing it without a look would take the engine from a tool that is still
    // active.
    EXPECT_EQ(lw_scene->m_snap.Obj(), Record(second)->snap);
    second.End(false);
    second.Done();
    EXPECT_EQ(lw_scene->m_snap.Obj(), nullptr);
}

TEST_F(LwToolFrameTest, CallbacksSetTestAndDirty)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    void* inst = run.Tool().instance;
    st_FrameTestData* d = Record(run);
    LwToolEvent top = LwEventBuilder::Top({1, 0, 2}, 0.01);

    EXPECT_EQ(Funcs(run).down(inst, &top), 1);
    EXPECT_EQ(run.Tool().test(inst), 1);
    // The same event with the alternate button set: down then asks for 4 in place of 1, which the
    // host answers by committing and starting a new result.
    LwToolEvent alt = top;
    alt.flags = kLwToolFlagAltButton;
    EXPECT_EQ(Funcs(run).down(inst, &alt), 1);
    EXPECT_EQ(run.Tool().test(inst), 4);
    // Asking does not use up the value. Only the build takes it back to 0, so the host may ask as
    // often as it likes.
    EXPECT_EQ(run.Tool().test(inst), 4) << "until the next build";
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(run.Tool().test(inst), 0);

    // adjust hands back the handle index it was given, whatever it is, and marks both the mesh and
    // the display as changed.
    for (int i : {0, 1, 5}) {
        d->dirty = 0;
        EXPECT_EQ(Funcs(run).adjust(inst, &top, i), i);
        EXPECT_EQ(run.Tool().test(inst), 1);
        EXPECT_EQ(Funcs(run).dirty(inst), 3);
    }
    LwRecWireDraw draw;
    Funcs(run).draw(inst, draw.Access());
    // The draw is what clears the dirty value, just as the build clears the test value.
    EXPECT_EQ(Funcs(run).dirty(inst), 0);

    // Each of the events 0 to 2 resets the tool (its point handle goes); 3 changes nothing.
    for (int code : {0, 1, 2, 3}) {
        // The down gives the tool a point handle to lose. The build and the draw then bring test
        // and dirty to 0, so anything found after the event was set by the event itself.
        Funcs(run).down(inst, &top);
        ASSERT_NE(d->tool->m_pointHnd.Obj(), nullptr);
        run.Build();
        Funcs(run).draw(inst, draw.Access());
        Funcs(run).event(inst, code);
        const bool resets = code != 3;
        EXPECT_EQ(d->tool->m_pointHnd.Obj() == nullptr, resets) << code;
        EXPECT_EQ(run.Tool().test(inst), resets ? 1 : 0) << code;
        EXPECT_EQ(Funcs(run).dirty(inst), resets ? 3 : 0) << code;
    }
    EXPECT_EQ(Funcs(run).help(inst, &top), nullptr);
    run.End(false);
    // Ending leaves an update request behind, so the record is ready to build again if the host
    // goes on using it.
    EXPECT_EQ(run.Tool().test(inst), 1);
}

TEST_F(LwToolFrameTest, TheSceneEventTakesTheFlagsAndShiftAtTheDown)
{
    SysIO::SetKeyStateProvider(&Keys);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    void* inst = run.Tool().instance;
    // A reference into the scene, so it shows what each down has just written there.
    LwEvent& ev = lw_scene->m_lwEvent;
    // Only the plain constrain flag turns into Ctrl. The two axis flags give no key, neither
    // singly nor together.
    struct Case {
        int flags;
        std::uint32_t keys;
    } cases[] = {{kLwToolFlagConstrain, BEvent::kKeyCtrl},
                 {kLwToolFlagConstrainAxis1, 0},
                 {kLwToolFlagConstrainAxis2, 0},
                 {kLwToolFlagConstrainAxis1 | kLwToolFlagConstrainAxis2, 0}};
    for (const Case& c : cases) {
        LwToolEvent top = LwEventBuilder::Top({0, 0, 0}, 0.01);
        top.flags = c.flags;
        Funcs(run).down(inst, &top);
        // The mask keeps the two lowest bits, where the Shift and Ctrl keys are held, and ignores
        // the others.
        EXPECT_EQ(ev.keys & 3u, c.keys) << c.flags;
    }
    // The host's flags do not carry Shift, so it is read from the key provider during the down.
    g_shift = true;
    LwToolEvent top = LwEventBuilder::Top({0, 0, 0}, 0.01);
    top.flags = kLwToolFlagConstrain;
    Funcs(run).down(inst, &top);
    g_shift = false;
    // By the time of the adjust Shift is up and the flags are 0, yet both keys must still be set:
    // they are fixed at the down for the whole drag.
    top.flags = 0;
    Funcs(run).adjust(inst, &top, 0);
    EXPECT_EQ(ev.keys & 3u, BEvent::kKeyShift | BEvent::kKeyCtrl);
}

TEST_F(LwToolFrameTest, TheFormSavesOnlyAcceptedEdits)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    st_FrameTestData* d = Record(run);
    LwHostForm* form = run.Panel();
    // The form belongs to the host; the test only borrows it, and the assertion guards the
    // accesses that follow.
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->controls.size(), 3u);
    EXPECT_EQ(form->controls[0].label, "Sketch Color");
    EXPECT_EQ(form->controls[0].ctrlClass, "iChoice");
    EXPECT_EQ(form->controls[0].dataType, "integer");
    EXPECT_EQ(form->controls[2].ctrlClass, "vButton");
    ASSERT_EQ(form->hints.size(), 3u);
    EXPECT_EQ(form->hints[0].tag, kLwXpStringList);
    // The word count leaves out the hint's tag but includes its closing zero, so a divider or
    // button hint with 2 words names a single control.
    EXPECT_EQ(form->hints[0].words.size(), 3u);
    EXPECT_EQ(form->hints[1].tag, kLwXpDivider);
    EXPECT_EQ(form->hints[1].words.size(), 2u);
    EXPECT_EQ(form->hints[2].tag, kLwXpButton);
    EXPECT_EQ(form->hints[2].words.size(), 2u);
    EXPECT_EQ(form->StringList(kFrameTestColor).size(), 13u);
    // The button carries the record as its data, which is how a press finds its way back to the
    // tool's state.
    EXPECT_EQ(form->GetData(kFrameTestReset), d);

    OptionFiles files;
    // Writes a known state of both files, against which the refused edits below are compared.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const std::string recordBytes = FileBytes(files.record), treeBytes = FileBytes(files.tree);
    // The times are kept as well as the bytes: a needless save of unchanged options would write
    // the same bytes and show only in the time.
    const auto recordTime = std::filesystem::last_write_time(files.record);
    const auto treeTime = std::filesystem::last_write_time(files.tree);

    d->test = 0;
    d->dirty = 0;
    int value = 3;
    // No control has this id. Reading it gives null and setting it gives 0, without marking the
    // record or saving.
    EXPECT_EQ(form->Get(0x8123), nullptr);
    EXPECT_EQ(form->Set(0x8123, &value), 0);
    // Not-a-number is refused like an unknown control: the answer is 0, and neither the marks nor
    // the files change.
    double nan = std::nan("");
    EXPECT_EQ(form->Set(kFrameTestOffset, &nan), 0);
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(d->dirty, 0);
    EXPECT_EQ(FileBytes(files.record), recordBytes);
    EXPECT_EQ(FileBytes(files.tree), treeBytes);
    EXPECT_EQ(std::filesystem::last_write_time(files.record), recordTime);
    EXPECT_EQ(std::filesystem::last_write_time(files.tree), treeTime);

    files.Remove();
    const int refreshes = form->refreshes;
    value = 16;  // folds to 3
    // The choice has 13 names, so 16 folds to 16 - 13 = 3. An out-of-range number is accepted in
    // its folded form, and the accepted edit is answered with 2.
    EXPECT_EQ(form->Set(kFrameTestColor, &value), 2);
    EXPECT_TRUE(files.Exist()) << "saved at once";
    // Get returns an untyped pointer, so the cast has to match the control's data type: int for
    // the choice, double for the offset.
    EXPECT_EQ(*static_cast<int*>(form->Get(kFrameTestColor)), 3);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    // An accepted edit refreshes the form exactly once.
    EXPECT_EQ(form->refreshes, refreshes + 1);
    double offset = 0.5;
    EXPECT_EQ(form->Set(kFrameTestOffset, &offset), 2);
    EXPECT_EQ(*static_cast<double*>(form->Get(kFrameTestOffset)), 0.5);

    d->test = 0;
    EXPECT_TRUE(form->Press(kFrameTestReset));
    EXPECT_EQ(d->presses, 1);
    EXPECT_EQ(d->test, 1);

    // The files are removed again, so that finding them after End proves a second save, separate
    // from the one made by the edit.
    files.Remove();
    run.End(false);
    EXPECT_TRUE(files.Exist()) << "saved again at end";
}

TEST_F(LwToolFrameTest, TheHintWalkerCountsEachHintsWords)
{
    // Static because the hint array refers to the list through a hint word and does not hold the
    // texts.
    static const char* const list[] = {"a", "b", nullptr};
    // Four hints with differing lengths. The value hint has a fixed two words, 0x8010 and 1. The
    // divider runs on to its zero: 0x8001, 0x8002, 0, three words. The zero after 8 ends the whole
    // array. A wrong length for one hint would make the walker take an ordinary word for the next
    // tag.
    const LwXPanelHint words[] = {kLwXpValue, 0x8010,
                                  1,          kLwXpDivider,
                                  0x8001,     0x8002,
                                  0,          kLwXpStringList,
                                  0x8000,     LwFrame::HintWord(list),
                                  0,          kLwXpPopFuncs,
                                  0x8400,     7,
                                  8,          0};
    std::vector<LwHostForm::Hint> hints;
    ASSERT_TRUE(LwHostForm::WalkHints(words, hints));
    ASSERT_EQ(hints.size(), 4u);
    EXPECT_EQ(hints[0].words.size(), 2u);
    EXPECT_EQ(hints[1].words.size(), 3u);
    EXPECT_EQ(hints[2].words.size(), 3u);
    EXPECT_EQ(hints[3].words.size(), 3u);
    // The length of a hint depends on its tag, so after an unknown tag the walker cannot find the
    // next one and has to give up.
    const LwXPanelHint unknown[] = {0x3D000001, 0, 0};
    hints.clear();
    EXPECT_FALSE(LwHostForm::WalkHints(unknown, hints));
    // A divider list without its closing zero, as long as the walker's limit. The walker has to
    // stop at that limit and report failure, not read past the end of the vector.
    std::vector<LwXPanelHint> endless(LwHostForm::kMaxHintWords, 0x8001);
    endless[0] = kLwXpDivider;
    hints.clear();
    EXPECT_FALSE(LwHostForm::WalkHints(endless.data(), hints));
}

TEST_F(LwToolFrameTest, PickToleranceFollowsTheSceneEventsViewport)
{
    // Asked before any tool has received an event, so the scene has no view to measure by and the
    // fixed fallback comes back.
    EXPECT_EQ(LwFrame::PickTolerance(), 1.5873015873015873e-6);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    LwToolEvent top = LwEventBuilder::Top({0, 0, 0}, 0.01);
    Funcs(run).down(run.Tool().instance, &top);
    // After the down the value follows the event's view, which was made with the scale 0.01. It is
    // computed, hence the comparison with a rounding margin.
    EXPECT_DOUBLE_EQ(LwFrame::PickTolerance(), 1e-4);
}

TEST_F(LwToolFrameTest, TheBuildReadsTheMeshOnlyWhenItChanged)
{
    LwMeshBuilder b(m_host.polygons);
    // One point in the primary layer and one in the background layer, both selected, so the two
    // element sets have to differ by layer and not by selection.
    b.OnLayer(1).Point({0, 0, 0});
    b.OnLayer(2).Point({5, 0, 0});
    b.SelectAllPoints();
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    options->snapOptions.snapBackgroundLayers = 1;

    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    st_FrameTestData* d = Record(run);
    // The counted table stands in for the host's during the build, so each mesh scan shows in
    // g_scans. It has to live until EndEdit.
    LwMeshEditOp counted = CountedOp(m_host.BeginEdit());
    g_scans = 0;
    run.Tool().build(d, &counted);
    EXPECT_EQ(d->rereads, 1);
    EXPECT_GT(g_scans, 0);
    EXPECT_EQ(d->snapElements->PntCount(), 2) << "the background layer's point";
    EXPECT_EQ(d->elements->PntCount(), 1) << "the primary layer's selection only";
    // Both sets must be bound to the table of the current edit, since a table from an ended edit
    // may not be used.
    EXPECT_EQ(d->elements->MeshEdit(), &counted);
    EXPECT_EQ(d->snapElements->MeshEdit(), &counted);

    g_scans = 0;
    // The mesh is the same, so the build still runs but takes the elements from its last read:
    // builds goes to 2 while rereads stays at 1.
    run.Tool().build(d, &counted);
    EXPECT_EQ(d->builds, 2);
    EXPECT_EQ(d->rereads, 1);
    EXPECT_EQ(g_scans, 0) << "no change, nothing read";
    m_host.EndEdit();

    // A new edit of a changed mesh: both sets are bound to it and read again.
    b.OnLayer(1).Point({1, 1, 0});
    // A second table at another address. Both sets have to move to it along with the new read.
    LwMeshEditOp again = CountedOp(m_host.BeginEdit());
    run.Tool().build(d, &again);
    EXPECT_EQ(d->rereads, 2);
    // The two points from before plus the new one in layer 1 make 3.
    EXPECT_EQ(d->snapElements->PntCount(), 3);

    // From here the snap set holds layer 1 alone, with the points at (0,0,0), (1,1,0) and (2,2,0).
    // The count is 3 again, but now without the background point; 4 would mean that the switch was
    // ignored.
    options->snapOptions.snapBackgroundLayers = 0;
    b.OnLayer(1).Point({2, 2, 0});
    run.Tool().build(d, &again);
    EXPECT_EQ(d->snapElements->PntCount(), 3) << "the primary layer alone";
    // The points added later were never selected, so the selection set stays at one.
    EXPECT_EQ(d->elements->PntCount(), 1);
    m_host.EndEdit();
}

TEST_F(LwToolFrameTest, DoneAfterAFullRunFreesInReverseCreationOrder)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // A press at the first position followed by two moves, so that the tear-down is checked on a
    // tool that has really worked.
    run.Drag(kLwAxisTop, {0, 0, 0}, {{1, 0, 0}, {2, 0, 1}});
    run.Build();
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    EXPECT_FALSE(draw.AnyNaN());
    run.End(true);
    run.Done();
    // The users go before what they use: the tool first, then the snap engine and the geometry,
    // and last the element sets those two read from.
    const std::vector<std::string> order = {"tool", "snap", "gobj", "snapElements", "elements"};
    EXPECT_EQ(FrameTestOrder(), order);
    // The tool's pointer to its record is cleared too, so nothing can reach the freed memory
    // through it.
    EXPECT_EQ(FrameTestRecord(), nullptr);
    EXPECT_EQ(lw_scene->m_snap.Obj(), nullptr);

    // Done cleared the user data it set, then the host destroyed the form: a press is logged and
    // calls nothing.
    EXPECT_TRUE(form->IsDestroyed());
    EXPECT_EQ(form->controls[2].userData, nullptr);
    const std::size_t logged = m_host.formLog.size();
    EXPECT_FALSE(form->Press(kFrameTestReset));
    int value = 1;
    EXPECT_EQ(form->Set(kFrameTestColor, &value), 0);
    // The press and the set are each logged as an attempt, two entries, though neither reaches the
    // tool.
    EXPECT_EQ(m_host.formLog.size(), logged + 2);
}

TEST_F(LwToolFrameTest, TheHostAnswersEachTestValueByItsRule)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
    // The activation's test 1 is answered at the first callback: each down or drag asks for an
    // update, which rolls the uncommitted build back and builds again.
    run.Down(LwEventBuilder::Top({1, 0, 1}, 0.01));
    // Nothing was built before the first down, so there is nothing to roll back yet.
    EXPECT_EQ(run.builds, 1);
    EXPECT_EQ(run.rollbacks, 0);
    run.Adjust(LwEventBuilder::Top({2, 0, 1}, 0.01), 0);
    run.Adjust(LwEventBuilder::Top({3, 0, 1}, 0.01), 0);
    // Each of the two moves undoes the pending result and makes a new one: builds 1 + 2 = 3,
    // rollbacks 0 + 2 = 2.
    EXPECT_EQ(run.builds, 3);
    EXPECT_EQ(run.rollbacks, 2);
    EXPECT_EQ(run.commits, 0);
    // The build consumed the update: asking again does nothing.
    EXPECT_EQ(run.Step(), 0);
    EXPECT_EQ(run.builds, 3);

    // The alternate button: clone commits the result and builds a new one.
    LwToolEvent alt = LwEventBuilder::Top({4, 0, 1}, 0.01);
    alt.flags = kLwToolFlagAltButton;
    run.Down(alt);
    // A clone keeps the pending result where an update would undo it, so commits rises and
    // rollbacks stays at 2.
    EXPECT_EQ(run.commits, 1);
    EXPECT_EQ(run.builds, 4);

    // Drop rolls back; the tool's reset asks for an update, which builds again.
    run.Event(kLwToolEventDrop);
    EXPECT_EQ(run.rollbacks, 3);
    EXPECT_EQ(run.builds, 5);
    // Ending with keep commits the pending result, the second commit after the clone's.
    run.End(true);
    EXPECT_EQ(run.commits, 2);
    run.Done();
}

TEST_F(LwToolFrameTest, CurveToolsRegroupTheSelectedCurves)
{
    LwMeshBuilder b(m_host.polygons);
    const std::vector<int> corners = b.Points({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    // The first corner is named again at the end, which closes the curve: five corners over four
    // points.
    LwPolygonHandle square = b.Polygon(kLwTypeWCUR, {corners[0], corners[1], corners[2], corners[3], corners[0]});
    LwPolygonHandle line = b.PolygonAt(kLwTypeWCUR, {{3, 0, 0}, {4, 0, 0}});
    b.SelectPolygon(square);
    b.SelectPolygon(line);
    // The element sets are declared first because gobj, snap and curs refer to them and so must be
    // destroyed earlier.
    LwElements elements, snapElements;
    GObj gobj(elements);
    CSnap snap(snapElements, options->snapOptions);
    Curs curs(&elements);
    LwMeshEditOp* op = m_host.BeginEdit();
    ASSERT_TRUE(LwFrame::Reread(elements, snapElements, gobj, snap, op, true));
    ASSERT_GT(gobj.m_curs.curs.Count(), 0);
    LwFrame::RegroupCurves(gobj, curs);
    // The selection holds one closed and one open curve that share no point, so they form two
    // groups.
    EXPECT_EQ(curs.curs.Count(), 2) << "one curve a group";
    // Regrouping again replaces what curs held.
    LwFrame::RegroupCurves(gobj, curs);
    EXPECT_EQ(curs.curs.Count(), 2);
    m_host.EndEdit();
}

namespace {
// Copies the live points in the mesh's order, where a new point comes last. The tests below rely
// on that to find a result by its index.
std::vector<LwVec3> LivePositions(const LwPolygonMesh& mesh)
{
    std::vector<LwVec3> out;
    for (const LwCorePoint* p : mesh.LivePoints()) out.push_back({p->xyz[0], p->xyz[1], p->xyz[2]});
    return out;
}
}  // namespace

TEST_F(LwToolFrameTest, BuildTransactionsOfARun)
{
    LwMeshBuilder b(m_host.polygons);
    // A point that no run may touch. It keeps index 0, so the tool's results start at index 1.
    b.Point({9, 9, 9});
    const std::string before = LwHost::ObjText(m_host.polygons);

    // Three updates, then accept: one result, at the last drag's point.
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
        run.Down(LwEventBuilder::Top({1, 0, 1}, 0.01));
        run.Adjust(LwEventBuilder::Top({2, 0, 1}, 0.01), 0);
        run.Adjust(LwEventBuilder::Top({3, 0, 1}, 0.01), 0);
        EXPECT_EQ(run.builds, 3);
        // Three builds but only two points, the old one and one result: every update has replaced
        // the one before it.
        EXPECT_EQ(LivePositions(m_host.polygons).size(), 2u) << "one uncommitted result";
        // Writes the request straight into the record, because this tool's own callbacks ask for
        // updates and clones but not for accept. Step then lets the host ask and answer.
        Record(run)->test = kLwTestAccept;
        EXPECT_EQ(run.Step(), kLwTestAccept);
        EXPECT_EQ(run.commits, 1);
        run.End(false);
        run.Done();
        const std::vector<LwVec3> points = LivePositions(m_host.polygons);
        ASSERT_EQ(points.size(), 2u);
        // The accepted point is the last drag position. End(false) after it cannot take it back,
        // as it is already committed.
        EXPECT_EQ(points[1], (LwVec3{3, 0, 1}));
    }

    // Clone keeps the first result and starts a second; end without keep drops only the second.
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
        run.Down(LwEventBuilder::Top({4, 0, 0}, 0.01));
        LwToolEvent alt = LwEventBuilder::Top({5, 0, 0}, 0.01);
        alt.flags = kLwToolFlagAltButton;
        run.Down(alt);
        EXPECT_EQ(run.commits, 1);
        // Two points from the block above, the clone's kept result and the pending one make 4.
        EXPECT_EQ(LivePositions(m_host.polygons).size(), 4u) << "the first kept, the second made";
        run.End(false);
        run.Done();
        const std::vector<LwVec3> points = LivePositions(m_host.polygons);
        // Ending without keep takes away the pending point at (5,0,0) alone, so 4 - 1 = 3 and the
        // last one left is the cloned (4,0,0).
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[2], (LwVec3{4, 0, 0}));
    }

    // Drop leaves the mesh as it was.
    const std::string kept = LwHost::ObjText(m_host.polygons);
    // Makes sure the snapshot really contains the results of the two runs above.
    EXPECT_NE(kept, before);
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_FrameTest, 4), 0);
        run.Down(LwEventBuilder::Top({6, 0, 0}, 0.01));
        run.Adjust(LwEventBuilder::Top({7, 0, 0}, 0.01), 0);
        EXPECT_EQ(LivePositions(m_host.polygons).size(), 4u);
        run.Event(kLwToolEventDrop);
        // The drop removes the pending point. The reset that comes with it also takes away the
        // tool's point, so the build that follows adds nothing.
        EXPECT_EQ(LwHost::ObjText(m_host.polygons), kept);
        run.End(true);
        run.Done();
    }
    // Even End(true) changes nothing here, because after the drop there is no result left to keep.
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), kept);
}

// ---- the second record shape (out, in) on the same frame, through the tool-run driver ----

namespace {
// The counterpart of Record for runs activated with Activate_q_FrameIITest; the two casts must not
// be mixed up.
st_FrameIITestData* RecordII(LwToolRun& run) { return static_cast<st_FrameIITestData*>(run.Tool().instance); }
}  // namespace

TEST_F(LwToolFrameTest, FrameIIVersionTable)
{
    const bool counting = InstallCounter();
    // command picks the driver's entry, since a command and a tool are started in different ways.
    struct Case {
        const char* what;
        int (*activate)(int, LwGlobalFunc, void*, void*);
        bool command;
        int version;
        bool withdrawMessages;
        int answer;
    } cases[] = {
        {"tool version 3", &Activate_q_FrameIITest, false, 3, false, 1},
        {"tool version 4", &Activate_q_FrameIITest, false, 4, false, 0},
        {"command version 4", &Activate_q_FrameIITestCmd, true, 4, false, 1},
        {"command version 3", &Activate_q_FrameIITestCmd, true, 3, false, 0},
        {"command without Info Messages 2", &Activate_q_FrameIITestCmd, true, 3, true, 2},
        {"form command version 4", &Activate_q_FrameIIFormCmd, true, 4, false, 1},
        {"form command without Info Messages 2", &Activate_q_FrameIIFormCmd, true, 3, true, 2},
    };
    for (const Case& c : cases) {
        m_host.OfferAll();
        if (c.withdrawMessages) m_host.Withdraw(kLwMessageFuncsName);
        LwToolRun run(m_host);
        // The driver's own logs are not the activation's.
        run.calls.reserve(8);
        run.returns.reserve(8);
        g_allocations = 0;
        // Counting is on only for the rows refused with 1, which must allocate nothing.
        g_counting = c.answer == 1;
        const int answer = c.command ? run.Command(c.activate, c.version) : run.Activate(c.activate, c.version);
        g_counting = false;
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(run.returns.back(), std::string(c.command ? "command " : "activate ") + std::to_string(c.answer))
            << c.what;
        if (c.answer == 1 && counting) {
            EXPECT_EQ(g_allocations, 0) << c.what;
        }
        // Neither a command nor a refused tool leaves an instance behind, so the checks on an
        // active tool below do not apply.
        if (c.command || c.answer == 1) {
            EXPECT_FALSE(run.IsActive()) << c.what;
            EXPECT_EQ(run.Tool().instance, nullptr) << c.what;
            continue;
        }
        ASSERT_TRUE(run.IsActive()) << c.what;
        EXPECT_EQ(run.Tool().test(run.Tool().instance), 1) << c.what;
        EXPECT_EQ(run.Tool().tool->start, nullptr);
    }
}

TEST_F(LwToolFrameTest, FrameIICallbackTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameIITest, 4), 0);
    st_FrameIITestData* d = RecordII(run);
    // The instance pointer is the record itself, so the callbacks' effects can be read straight
    // from d.
    void* inst = d;
    LwToolFuncs& f = Funcs(run);
    LwToolEvent top = LwToolRun::At("Top", {1, 0, 2});

    EXPECT_EQ(f.down(inst, &top), 1);
    EXPECT_EQ(d->test, 1);
    LwToolEvent alt = LwToolRun::At("Top", {1, 0, 2}, kLwToolFlagAltButton);
    EXPECT_EQ(f.down(inst, &alt), 1);
    EXPECT_EQ(d->test, 4);
    for (int i : {0, 2, 7}) {
        // Both values are zeroed first, so what is read afterwards was written by this adjust.
        d->test = 0;
        d->dirty = 0;
        EXPECT_EQ(f.adjust(inst, &top, i), i);
        EXPECT_EQ(d->test, 1);
        EXPECT_EQ(d->dirty, 3);
    }
    // Events 0 to 2: one reset each, test 1, dirty 3; 3 changes nothing.
    for (int code : {0, 1, 2, 3}) {
        d->test = 0;
        d->dirty = 0;
        // The counter is shared by all tests, so the change is measured and not the total.
        const int resets = FrameIIState().resets;
        f.event(inst, code);
        const bool acts = code != 3;
        EXPECT_EQ(FrameIIState().resets, resets + (acts ? 1 : 0)) << code;
        EXPECT_EQ(d->test, acts ? 1 : 0) << code;
        EXPECT_EQ(d->dirty, acts ? 3 : 0) << code;
    }
    // Dirty answers 3 for any dirty value but 0, and 0 after a draw.
    for (int dirty : {1, 3}) {
        // The stored value is only a yes or no: 1 and 3 both come back as 3.
        d->dirty = dirty;
        EXPECT_EQ(run.Dirty(), 3) << dirty;
    }
    LwRecWireDraw draw;
    run.Draw(draw);
    EXPECT_EQ(run.Dirty(), 0);
    // Build: no error, test 0.
    d->test = 1;
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(d->test, 0);
    // Help drains the queue into the error, warning and information log in queue order.
    m_host.ClearLogs();
    // Writable arrays, not literals, are queued as the message texts.
    char first[] = "first", second[] = "second";
    // The number is the kind of message: 0 ends up as an information box and 2 as an error box, as
    // checked below.
    msg.AddMessageToQueue(0, first);
    msg.AddMessageToQueue(2, second);
    EXPECT_EQ(run.Help(), nullptr);
    ASSERT_EQ(m_host.Messages().size(), 2u);
    EXPECT_EQ(m_host.Messages()[0].text, "first");
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Info);
    EXPECT_EQ(m_host.Messages()[1].text, "second");
    EXPECT_EQ(m_host.Messages()[1].kind, LwHost::Error);
    // A second call with an empty queue shows nothing more, so each message appears once.
    EXPECT_EQ(run.Help(), nullptr);
    EXPECT_EQ(m_host.Messages().size(), 2u) << "drained";
    EXPECT_EQ(run.returns.back(), "help null");
}

TEST_F(LwToolFrameTest, FrameIIEndSavesBothFilesAndDoneFreesInReverseOrder)
{
    OptionFiles files;
    const std::string folder = m_home.Joined("Library/Preferences/Ostrafen/LightWave/ver5.5/");
    EXPECT_EQ(files.record, folder + "options.cfg");
    // The two files share a folder and differ only in the doubled last letter.
    EXPECT_EQ(files.tree, folder + "options.cfgg");
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameIITest, 4), 0);
    st_FrameIITestData* d = RecordII(run);
    ASSERT_NE(run.Panel(), nullptr);
    run.Down("Top", {1, 0, 1});
    run.Adjust("Top", {2, 0, 1}, 0);
    // Saves a reference after the drag and removes it, so the files found later were written by
    // End and can be compared byte by byte.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const std::string record = FileBytes(files.record), tree = FileBytes(files.tree);
    files.Remove();
    run.End(false);
    EXPECT_TRUE(files.Exist()) << "both files written at end";
    EXPECT_EQ(FileBytes(files.record), record);
    EXPECT_EQ(FileBytes(files.tree), tree);
    EXPECT_EQ(d->test, 1);
    // The file is exactly as large as the structure, so adding or resizing a field of OPTIONS
    // changes the size of the saved file.
    EXPECT_EQ(FileBytes(files.record).size(), sizeof(OPTIONS));

    // The record stays usable: a new down builds and writes again.
    const int builds = FrameIIState().builds;
    const std::size_t points = m_host.polygons.LivePoints().size();
    run.Down("Top", {3, 0, 1});
    EXPECT_EQ(FrameIIState().builds, builds + 1);
    // The new down adds one result to the mesh, which proves that End left the record working.
    EXPECT_EQ(m_host.polygons.LivePoints().size(), points + 1);
    run.End(true);
    // Emptied just before Done, so the log holds this tear-down and nothing earlier.
    FrameTestOrder().clear();
    run.Done();
    // The reverse of creation once more: the input set goes before the output set because it was
    // made after it.
    const std::vector<std::string> order = {"tool", "snap", "gobj", "in", "out"};
    EXPECT_EQ(FrameTestOrder(), order);
    EXPECT_EQ(lw_scene->m_snap.Obj(), nullptr);
}

TEST_F(LwToolFrameTest, FrameIITwoActivationsShareTheSecondEngine)
{
    // Held by pointer so that the first driver can be destroyed in the middle of the test, while
    // the second tool is still active.
    auto first = std::make_unique<LwToolRun>(m_host);
    ASSERT_EQ(first->Activate(&Activate_q_FrameIITest, 4), 0);
    LwToolRun second(m_host);
    ASSERT_EQ(second.Activate(&Activate_q_FrameIITest, 4), 0);
    EXPECT_EQ(lw_scene->m_snap.Obj(), RecordII(second)->snap);
    first->End(false);
    first->Done();
    first.reset();
    EXPECT_EQ(lw_scene->m_snap.Obj(), RecordII(second)->snap);
    // The second engine works on: a down snaps through it and builds.
    second.Down("Top", {1, 0, 1});
    // The down asked for an update and the host has built it, so no request is left.
    EXPECT_EQ(RecordII(second)->test, 0);
    second.End(false);
    second.Done();
}

TEST_F(LwToolFrameTest, FrameIISnapReadFollowsTheBackgroundSwitch)
{
    LwMeshBuilder b(m_host.polygons);
    b.OnLayer(1).Point({0, 0, 0});
    b.OnLayer(2).Point({5, 0, 0});
    b.SelectAllPoints();
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    for (int background : {1, 0}) {
        // A new run for each setting, so the second round cannot profit from elements read in the
        // first.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_FrameIITest, 4), 0);
        // After the activation, which loads the options.
        options->snapOptions.snapBackgroundLayers = background;
        st_FrameIITestData* d = RecordII(run);
        ASSERT_EQ(run.Build(), nullptr);
        // With the background on, both layers' points are read for snapping; with it off, only the
        // one in layer 1. The output set has one point either way.
        EXPECT_EQ(d->in->PntCount(), background ? 2 : 1) << background;
        EXPECT_EQ(d->out->PntCount(), 1) << "never the background layer";
        run.End(false);
        run.Done();
    }
    // Pins the place of the snap options inside OPTIONS. A field added or resized before them
    // would move them and fail here.
    EXPECT_EQ(reinterpret_cast<const char*>(&options->snapOptions) - reinterpret_cast<const char*>(options.Obj()), 592);
}

TEST_F(LwToolFrameTest, FrameIIReadTakesThePolygonType)
{
    LwMeshBuilder b(m_host.polygons);
    LwPolygonHandle face = b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    LwPolygonHandle curve = b.PolygonAt(kLwTypeWCUR, {{3, 0, 0}, {4, 0, 0}});
    b.SelectPolygon(face);
    b.SelectPolygon(curve);
    // Type 0 sets no filter, so the face and the curve are both read, 2 polygons. The face type
    // leaves only the face, 1.
    for (auto [type, polygons] : {std::pair{std::uint32_t(0), 2}, {std::uint32_t(LwMeshBuilder::kFace), 1}}) {
        LwElements out, in;
        GObj gobj(out);
        CSnap snap(in, options->snapOptions);
        // Each round begins and ends its own edit, and its sets are created after nothing but
        // themselves, so no state passes between the rounds.
        LwMeshEditOp* op = m_host.BeginEdit();
        ASSERT_TRUE(LwFrame::Reread(out, in, gobj, snap, op, type, true, false));
        EXPECT_EQ(out.PolCount(), polygons) << type;
        m_host.EndEdit();
    }
}

TEST_F(LwToolFrameTest, FrameIIToleranceOfTheSceneEventsView)
{
    // As in the first frame's test, the fallback has to be asked for before any event has given
    // the scene a view.
    EXPECT_EQ(LwFrame::PickTolerance(), 1.5873015873015873e-6);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameIITest, 4), 0);
    run.Down("Top", {0, 0, 0}, 0, 0.01);
    EXPECT_DOUBLE_EQ(LwFrame::PickTolerance(), 1e-4);
}

TEST_F(LwToolFrameTest, FrameIIFormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FrameIITest, 4), 0);
    st_FrameIITestData* d = RecordII(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    OptionFiles files;
    // Both files have to exist before the comparison, which is given their paths along with the
    // record's test and dirty values.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    const XPanelTable& table = FrameIIFormTable();
    // One text per difference, so an empty list means that the form fits its table. Only the first
    // is printed on failure.
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {files.record, files.tree}, &d->test, &d->dirty);
    EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs.front());
    EXPECT_EQ(form->StringList(kFrameIIMode).size(), 3u);
    // A table that does not fit is told.
    XPanelTable wrong = table;
    wrong.rows[1].label = "Height";
    wrong.sets = {{kFrameIIMode, XPanelSet::Int, {1}, 2, {2}, false}};
    EXPECT_EQ(XPanelConformance(*form, wrong, {files.record, files.tree}).size(), 3u);
    // The button reaches the record.
    const int presses = FrameIIState().presses;
    EXPECT_TRUE(run.Press(kFrameIIReset));
    EXPECT_EQ(FrameIIState().presses, presses + 1);
}

TEST_F(LwToolFrameTest, FrameIICommandRun)
{
    LwMeshBuilder b(m_host.polygons);
    b.Point({0, 0, 0});
    b.SelectAllPoints();
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    LwToolRun run(m_host);
    m_host.layerListScripted = true;
    // A single foreground layer, the condition under which the command agrees to run.
    m_host.layerListText = "1";
    EXPECT_EQ(run.Command(&Activate_q_FrameIITestCmd), 0);
    EXPECT_EQ(m_host.editModes, std::vector<int>{kLwEditSelUser});
    // The edit is closed exactly once and without an error; an edit left open would give no entry
    // here.
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    EXPECT_EQ(m_host.dones[0].selFlags, 0);
    EXPECT_EQ(localm, m_host.Command());

    // With two foreground layers the command has to refuse before it begins an edit, so that the
    // mesh cannot be touched.
    m_host.layerListText = "1 2";
    m_host.ClearLogs();
    EXPECT_EQ(run.Command(&Activate_q_FrameIITestCmd), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Error);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    // Still the one entry of the first run: these two logs are not emptied by ClearLogs, so a
    // second edit would raise them to 2.
    EXPECT_EQ(m_host.editModes.size(), 1u) << "no edit begun";
    EXPECT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);

    // The command record's evaluate logs each text.
    LwModCommand* cmd = m_host.Command();
    // evaluate is called through the record as the command would do it. It answers 0, and the text
    // both reaches the log and changes the primary layer.
    EXPECT_EQ(cmd->evaluate(cmd->data, "SETALAYER \"2\""), 0);
    EXPECT_EQ(m_host.commands, std::vector<std::string>{"SETALAYER \"2\""});
    EXPECT_EQ(m_host.polygons.primaryLayer, 2);
}

TEST_F(LwToolFrameTest, FrameIIModalForm)
{
    LwToolRun run(m_host);
    // The form's state is global, so it is reset before each run and every value below comes from
    // that run.
    FrameIIFormState() = FrameIIFormRun{};
    // Scripts the modal dialog: the user sets the count to 9 and then confirms with 1.
    m_host.modalAnswers.push_back({{{kFrameIICount, {9, 0, 0}}}, 1});
    EXPECT_EQ(run.Command(&Activate_q_FrameIIFormCmd), 0);
    const FrameIIFormRun& r = FrameIIFormState();
    ASSERT_EQ(r.notes.size(), 1u) << "one set, one notification";
    EXPECT_EQ(r.notes[0].cid, kFrameIICount);
    // The event is a set of bits, so only the value bit is tested and others may be set with it.
    EXPECT_NE(r.notes[0].event & kLwXpEventValue, 0);
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.count, 9);
    ASSERT_EQ(m_host.modalPosts.size(), 1u);
    EXPECT_EQ(m_host.modalPosts[0].title, "Frame II Test");
    EXPECT_EQ(m_host.modalPosts[0].notifications, 1);
    // Each panel the command created has been destroyed by the time it returns.
    EXPECT_EQ(m_host.panelsCreated, m_host.panelsDestroyed);

    // A cancel: the answer 0, the value not read.
    FrameIIFormState() = FrameIIFormRun{};
    m_host.modalAnswers.push_back({{}, 0});
    EXPECT_EQ(run.Command(&Activate_q_FrameIIFormCmd), 0);
    EXPECT_EQ(FrameIIFormState().posted, 0);
    // The count keeps the 0 of the reset, because the controls are read only after a confirm.
    EXPECT_EQ(FrameIIFormState().count, 0);
    EXPECT_TRUE(FrameIIFormState().notes.empty());
}

TEST_F(LwToolFrameTest, FrameIIModelerQueries)
{
    // No tool is activated in this test, so the global function the queries use has to be set by
    // hand.
    SetGlobalFunc(&LwHost::Global);
    // No surfaces: one, named "Default".
    EXPECT_EQ(get_surfcount(nullptr), 1);
    EXPECT_STREQ(get_surfname(nullptr, 0), "Default");
    EXPECT_EQ(*get_surfindex("Default"), 0);
    // The order of creation gives the indexes: Brick 0, Glass 1, Wood 2 and Steel 3.
    for (const char* name : {"Brick", "Glass", "Wood", "Steel"}) m_host.polygons.Surface(name);
    EXPECT_EQ(get_surfcount(nullptr), 4);
    EXPECT_STREQ(get_surfname(nullptr, 2), "Wood");
    // Valid indexes run from 0 to 3. One past the end and a negative one both give the default
    // name and do not fail.
    EXPECT_STREQ(get_surfname(nullptr, 4), "Default");
    EXPECT_STREQ(get_surfname(nullptr, -1), "Default");
    EXPECT_EQ(*get_surfindex("Steel"), 3);
    EXPECT_EQ(*get_surfindex("Glass"), 1) << "searched afresh";
    // An unknown name gives 0, the same as the first surface, so the answer alone does not tell
    // whether the name was found.
    EXPECT_EQ(*get_surfindex("Tin"), 0);
    // Each call returns the address of the same int. A caller has to copy the value before the
    // next call overwrites it.
    EXPECT_EQ(get_surfindex("Steel"), get_surfindex("Wood")) << "one module-wide int";
    // Names compared over at most 1024 characters.
    const std::string longName(1100, 'a');
    // The stored name has 1024 times a and then a b, the searched one 1100 times a. They first
    // differ at character 1025, beyond the compared length, so they match at index 4.
    m_host.polygons.Surface(longName.substr(0, 1024) + "b");
    EXPECT_EQ(*get_surfindex(longName.c_str()), 4);

    EXPECT_EQ(get_active_UVmap_name(), nullptr);
    m_host.currentTextureMap = "TXUV map";
    EXPECT_STREQ(get_active_UVmap_name(), "TXUV map");

    m_host.layerListScripted = true;
    // Any single layer will do, as "3" shows, not only the first. An empty list counts as no.
    for (auto [text, one] : {std::pair{"1", true}, {"1 2", false}, {"3", true}, {"", false}}) {
        m_host.layerListText = text;
        EXPECT_EQ(isPrimaryLyrOnlySelcted(), one) << text;
    }
    m_host.Withdraw(kLwStateQueryName);
    EXPECT_FALSE(isPrimaryLyrOnlySelcted());
    // The four names above plus the long one make 5.
    EXPECT_EQ(get_surfcount(nullptr), 5) << "the current object without the state query";
}

TEST_F(LwToolFrameTest, NoClassicSourceDefinesATagList)
{
    // Scans the source tree on disk, so the folder named by the build setting must be present
    // where the test runs.
    const std::filesystem::path classic = std::filesystem::path(KALDO_LW_SOURCE_DIR) / "classic";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(classic)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string text = FileBytes(entry.path().string());
        EXPECT_EQ(text.find("LwTagInfo srvtag_"), std::string::npos) << entry.path();
    }
    // A wrong or empty folder would pass the loop without checking anything, so at least one file
    // must have been read.
    EXPECT_GT(files, 0);
}
