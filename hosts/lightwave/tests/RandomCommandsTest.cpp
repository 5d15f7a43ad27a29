// The select random and surface random commands in the headless Modeler: the seeded draws, the
// selections and surfaces they give, their forms' rules, and the undo of their live changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_Random.h"
#include "hosts/lightwave/classic/q_SurfaceRandom.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

// Tests two Modeler commands end to end: one selects points, faces or parts at random, the other
// spreads faces or parts over up to five surfaces. Most tests build a mesh in a headless host,
// write options, queue an answer for the form and run the command, then read back the flags,
// surfaces, command strings and edit logs the host kept. The draws come from the C library's
// seeded sequence, so expected results are the first draws of seed 1234 compared with the ratios.
// Other tests call the draw functions and slot rules directly, or check the server table and the
// form's controls.
int Activate_q_SelectRandom(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_SurfaceRandom(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using Set = LwHost::ModalSet;
// One control change for the form script: the control's id and a scalar in the first of three
// components. Colours need all three, so they are written as a Set directly.
Set Value(std::uint32_t cid, double v) { return Set{cid, {v, 0, 0}}; }

// Each test gets its own host and default options. Tests change options through O() and start
// commands through Run, which writes those options out first.
class RandomCommands : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The load comes before DefaultOptions, so stored values do not carry over into the test;
        // the save then puts the defaults where the next load finds them.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    OPTIONS& O() { return *options.Obj(); }
    // Runs one command with a scripted form: sets are the control changes made while it is open,
    // and answer closes it, 1 to accept and 0 to cancel. The result is the command's return code,
    // which is also 0 when the command refuses the layers.
    int Run(LwActivateFunc f, std::vector<Set> sets = {}, int answer = 1)
    {
        SaveOptions(options, g_opt);
        // The logs are emptied before each run, so counts of edits, commands and forms belong to
        // this run alone. References into modalPosts from an earlier Run are no longer valid after
        // this.
        m_host.ClearLogs();
        m_host.commands.clear();
        m_host.dones.clear();
        m_host.editModes.clear();
        m_host.modalPosts.clear();
        // The answer is queued before the command starts, because the form opens and closes inside
        // run.Command and nothing can be fed to it from here in between.
        m_host.modalAnswers.push_back({std::move(sets), answer});
        LwToolRun run(m_host);
        return run.Command(f);
    }
    // Gives the points' own indices, in the order of the live list.
    std::vector<int> SelectedPoints() const
    {
        std::vector<int> out;
        for (const LwCorePoint* p : m_host.polygons.LivePoints())
            if (p->flags & kLwFlagSelected) out.push_back(p->index);
        return out;
    }
    // Gives positions in the live list, not handles, so the numbers line up with the order of the
    // draws.
    std::vector<int> SelectedFaces() const
    {
        std::vector<int> out;
        const auto& live = m_host.polygons.Live();
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k]->flags & kLwFlagSelected) out.push_back(int(k));
        return out;
    }
    // Ten selected faces in a row.
    std::vector<LwPolygonHandle> TenFaces()
    {
        LwMeshBuilder b(m_host.polygons);
        const std::vector<LwPolygonHandle> faces = b.Grid(10, 1);
        for (LwPolygonHandle h : faces) b.SelectPolygon(h);
        return faces;
    }
    // A polygon with no surface gives an empty string, so a comparison fails cleanly instead of
    // following a null pointer.
    static std::string SurfaceOf(const LwCorePolygon* p) { return p->surface ? p->surface->name : std::string(); }
    // An unknown surface gives an empty vector, which can never equal a three-component colour; a
    // wrong name therefore fails the check.
    std::vector<double> ColorOf(const char* name) const
    {
        const LwSurface* s = m_host.polygons.FindSurface(name);
        if (!s) return {};
        return {s->color[0], s->color[1], s->color[2]};
    }
    LwHost m_host;
};

TEST(RandomDraws, GlibcSequenceAndTheSlotChooser)
{
    std::srand(1234);
    // The first ten draws after seed 1234, compared exactly. They hold for glibc's rand; another C
    // library would give other numbers, and with them other selections in the tests below. Only
    // draws 4, 8 and 9, counted from 0, are above 0.5, which explains most of the expected lists.
    const double expected[] = {0.22311807330697775, 0.21679622074589133, 0.44755924260243773, 0.4926165877841413,
                               0.5693650152534246,  0.4737874218262732,  0.4749185196124017,  0.03365925420075655,
                               0.9540410581976175,  0.9585023173131049};
    for (double e : expected) EXPECT_EQ(LwRandom::Draw(), e);
    // Rounding leaves c above every running sum: the last slot with a positive ratio.
    const double c = 1.0 - 0x1p-53;
    // The two positive ratios add up to 1 - 2^-52, just below c = 1 - 2^-53, so no running sum
    // exceeds c. The trailing zero slot must not be picked as the fallback.
    const double ratios[] = {0.5, 0.5 - 0x1p-52, 0.0};
    EXPECT_EQ(LwRandom::PickSlot(ratios, 3, c), 1);
    // A draw equal to a running sum belongs to the next slot: 0.5 is not below the first sum 0.5,
    // so slot 1 takes it, while 0.25 stays in slot 0.
    EXPECT_EQ(LwRandom::PickSlot(ratios, 3, 0.5), 1);
    EXPECT_EQ(LwRandom::PickSlot(ratios, 3, 0.25), 0);
    const double none[] = {0.0, 0.0};
    // With no positive ratio there is no slot to give, and the result is -1 even for a draw of 0.
    // Callers have to handle that before using it as an index.
    EXPECT_EQ(LwRandom::PickSlot(none, 2, 0.0), -1);
}

TEST_F(RandomCommands, SelectRandomPointsByRatio)
{
    LwMeshBuilder b(m_host.polygons);
    for (int k = 0; k < 10; ++k) b.Point({double(k), 0, 0});
    // An element is selected when its draw is below the ratio. At 0.1 only draw 7 (0.034) passes;
    // at 0.5 draws 4 (0.569), 8 (0.954) and 9 (0.959) fail. Ratio 0 takes nothing and ratio 1
    // takes everything, as the draws stay below 1.
    const struct {
        double ratio;
        std::vector<int> selected;
    } rows[] = {{0.1, {7}}, {0.5, {0, 1, 2, 3, 5, 6, 7}}, {0.0, {}}, {1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const auto& row : rows) {
        // Point 9 is selected beforehand to show that the old selection is dropped: at ratios 0.1,
        // 0.5 and 0 it must be gone afterwards.
        b.SelectPoint(9);
        O().selectRandomMode = 0;
        O().randomSeed = 1234;
        O().selectRandomRatio = row.ratio;
        ASSERT_EQ(Run(&Activate_q_SelectRandom), 0);
        EXPECT_EQ(SelectedPoints(), row.selected) << row.ratio;
        ASSERT_EQ(m_host.commands, std::vector<std::string>{"SEL_POINT CLEAR"});
        ASSERT_EQ(m_host.dones.size(), 1u);
        EXPECT_EQ(m_host.dones[0].selFlags, 0);
        // The selection is changed through one edit opened in direct mode, unlike the surface
        // command, which opens its edit on the user's selection.
        EXPECT_EQ(m_host.editModes, std::vector<int>{kLwEditSelDirect});
    }
    // The same seed twice: the same selection.
    O().selectRandomRatio = 0.5;
    // The generator has to be seeded anew on each run. If the second run went on with the
    // sequence, it would use draws 10 to 19 and the selection would in general differ.
    ASSERT_EQ(Run(&Activate_q_SelectRandom), 0);
    const std::vector<int> first = SelectedPoints();
    ASSERT_EQ(Run(&Activate_q_SelectRandom), 0);
    EXPECT_EQ(SelectedPoints(), first);
}

TEST_F(RandomCommands, SelectRandomFacesAndParts)
{
    LwMeshBuilder b(m_host.polygons);
    b.Grid(10, 1);
    O().selectRandomMode = 1;
    O().selectRandomRatio = 0.5;
    ASSERT_EQ(Run(&Activate_q_SelectRandom), 0);
    // Faces take one draw each in list order, so the same ratio gives the same indices as the
    // points did. The seed is left at its default here, and the result is that of seed 1234.
    EXPECT_EQ(SelectedFaces(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(m_host.commands, std::vector<std::string>{"SEL_POLYGON CLEAR"});
    ASSERT_EQ(m_host.dones.size(), 1u);
    // Polygon selections finish the edit with flag 2, point selections with 0.
    EXPECT_EQ(m_host.dones[0].selFlags, 2);

    // A second host keeps the grid's faces out of the part count. It must be current while the
    // command runs.
    LwHost cubes;
    cubes.MakeCurrent();
    LwMeshBuilder c(cubes.polygons);
    // Boxes one unit wide at a spacing of three do not touch, so each is a connected part of its
    // own with six faces.
    for (int k = 0; k < 3; ++k) c.Box({3.0 * k, 0, 0}, {3.0 * k + 1, 1, 1});
    O().selectRandomMode = 2;
    O().selectRandomRatio = 0.3;
    // Run works on the fixture's host, so its steps are repeated here for the other one: save the
    // options, queue the answer, run.
    SaveOptions(options, g_opt);
    cubes.modalAnswers.push_back({{}, 1});
    LwToolRun run(cubes);
    ASSERT_EQ(run.Command(&Activate_q_SelectRandom), 0);
    const auto& live = cubes.polygons.Live();
    ASSERT_EQ(live.size(), 18u);
    // One draw decides a whole part. Against 0.3 the draws 0.223 and 0.217 pass and 0.448 fails,
    // so the first two boxes, faces 0 to 11, are selected and the third is not.
    for (std::size_t k = 0; k < live.size(); ++k) EXPECT_EQ((live[k]->flags & kLwFlagSelected) != 0, k < 12) << k;
    ASSERT_EQ(cubes.dones.size(), 1u);
    EXPECT_EQ(cubes.dones[0].selFlags, 2);
    // The cubes host is destroyed when this test ends, so the fixture's host is made current again
    // before that.
    m_host.MakeCurrent();
}

TEST_F(RandomCommands, SelectRandomFormBoundsItsValuesAndRedoesOncePerChange)
{
    LwMeshBuilder b(m_host.polygons);
    for (int k = 0; k < 10; ++k) b.Point({double(k), 0, 0});
    O().selectRandomMode = 0;
    // Both values lie outside their ranges: the seed -3 is raised to 0 and the ratio 1.5 lowered
    // to 1.
    ASSERT_EQ(Run(&Activate_q_SelectRandom, {Value(0x8000, -3), Value(0x8002, 1.5)}), 0);
    ASSERT_EQ(m_host.modalPosts.size(), 1u);
    EXPECT_EQ(m_host.modalPosts[0].title, "Select Random");
    EXPECT_EQ(m_host.modalPosts[0].notifications, 2);
    // One edit when the form opens and one for each of the two changes. Accepting the form adds
    // none, so the result shown last is the one kept.
    EXPECT_EQ(m_host.dones.size(), 3u);
    EXPECT_EQ(m_host.commands.size(), 3u);
    // Reloading shows what the command stored, which has to be the bounded values and not the
    // typed ones.
    LoadOptions(options, g_opt);
    EXPECT_EQ(O().randomSeed, 0);
    EXPECT_EQ(O().selectRandomRatio, 1.0);
    // The same two values are read from the raw object, the seed as a 32-bit integer at byte 1812
    // and the ratio as a double at byte 1824. Moving fields ahead of them in OPTIONS can break
    // this check.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(options.Obj());
    EXPECT_EQ(*reinterpret_cast<const std::int32_t*>(bytes + 1812), 0);
    EXPECT_EQ(*reinterpret_cast<const double*>(bytes + 1824), 1.0);
    EXPECT_EQ(SelectedPoints().size(), 10u);
    // A late notification into the closed form is logged and does nothing.
    ASSERT_GT(m_host.ClosedCommandFormCount(), 0);
    LwHostForm* form = m_host.ClosedCommandForm(m_host.ClosedCommandFormCount() - 1);
    m_host.formLog.clear();
    const std::size_t dones = m_host.dones.size();
    form->LateNotify(0x8000);
    EXPECT_EQ(m_host.formLog, std::vector<std::string>{"a notification into a destroyed form"});
    EXPECT_EQ(m_host.dones.size(), dones);
    EXPECT_EQ(m_host.commands.size(), 3u);
}

TEST_F(RandomCommands, TwoForegroundLayersAreRefused)
{
    LwMeshBuilder b(m_host.polygons);
    b.Grid(2, 1);
    // Scripts the host's answer about foreground layers, so that two are reported without a second
    // layer being built.
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    ASSERT_EQ(Run(&Activate_q_SelectRandom), 0);
    ASSERT_FALSE(m_host.Messages().empty());
    EXPECT_EQ(m_host.Messages().back().text, "Select only one foreground layer!");
    // The refusal has to come before any work: no command sent, no edit opened, and so the
    // selection is left as it was.
    EXPECT_TRUE(m_host.commands.empty());
    EXPECT_TRUE(m_host.dones.empty());
    EXPECT_TRUE(m_host.editModes.empty());
}

TEST_F(RandomCommands, SurfaceRandomFacesBySlots)
{
    const std::vector<LwPolygonHandle> faces = TenFaces();
    O().surfaceRandomMode = 0;
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom), 0);
    // With two slots at one half each, the draws above 0.5 (faces 4, 8 and 9) go to slot 2 and the
    // rest to slot 1.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(SurfaceOf(faces[std::size_t(k)]), k == 4 || k == 8 || k == 9 ? "new surface 2" : "new surface 1")
            << k;
    EXPECT_EQ(ColorOf("new surface 1"), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(ColorOf("new surface 2"), (std::vector<double>{0, 1, 0}));
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].selFlags, 0);
    // The edit is opened on the user's selection, which is why TenFaces selects each face first.
    EXPECT_EQ(m_host.editModes, std::vector<int>{kLwEditSelUser});

    O().surfaceRandomCount = 3;
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom), 0);
    // Three equal slots put the borders at 1/3 and 2/3. Draws 0.223, 0.217 and 0.034 fall in slot
    // 1, 0.954 and 0.959 in slot 3, and the five between 0.447 and 0.570 in slot 2.
    const int slots[] = {1, 1, 2, 2, 2, 2, 2, 1, 3, 3};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(SurfaceOf(faces[std::size_t(k)]), "new surface " + std::to_string(slots[k])) << k;
    EXPECT_EQ(ColorOf("new surface 3"), (std::vector<double>{0, 0, 1}));
}

TEST_F(RandomCommands, SurfaceRandomObjectsKeepOneSurfacePerPart)
{
    LwMeshBuilder b(m_host.polygons);
    for (int k = 0; k < 2; ++k) b.Box({3.0 * k, 0, 0}, {3.0 * k + 1, 1, 1});
    for (LwPolygonHandle h : m_host.polygons.Live()) b.SelectPolygon(h);
    O().surfaceRandomMode = 1;
    O().randomSeed = 1234;
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom), 0);
    const auto& live = m_host.polygons.Live();
    ASSERT_EQ(live.size(), 12u);
    // c0 = 0.223 and c1 = 0.217: both parts on slot 1.
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(SurfaceOf(live[k]), SurfaceOf(live[k < 6 ? 0 : 6])) << k;
    EXPECT_EQ(SurfaceOf(live[0]), "new surface 1");
}

TEST_F(RandomCommands, SurfaceRandomSlotRules)
{
    st_SurfaceRandomData d;
    d.surfList = {"(new surface)", "a", "b"};
    d.slotName[0] = "new surface 1";
    // The slot functions take no data argument and work on this global pointer, so it has to be
    // set before the first call.
    surfRandom = &d;
    // The count is held to 2 to 5. Here 9 becomes 5, the option is updated with it, and each slot
    // gets 1/5.
    RefreshCount_SurfaceRandom(9);
    EXPECT_EQ(d.count, 5);
    EXPECT_EQ(O().surfaceRandomCount, 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d.slotRatio[k], 0.2);
    // Slot 2 is given a listed surface first, to show that a count change also sets the slots'
    // surfaces back to entry 0 and the ratios above the new count to 0.
    d.slotSurf[1] = 2;
    RefreshCount_SurfaceRandom(1);
    EXPECT_EQ(d.count, 2);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(d.slotRatio[k], k < 2 ? 0.5 : 0.0);
        EXPECT_EQ(d.slotSurf[k], 0);
    }
    // Slots above the count show "----" for every entry.
    EXPECT_EQ(PopCnt_surfrandINDEX(nullptr), 3);
    EXPECT_STREQ(PopFnc_surfrandINDEX(nullptr, 1), "a");
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(PopFnc_surfrandINDEX3(nullptr, i), "----");
        EXPECT_STREQ(PopFnc_surfrandINDEX5(nullptr, i), "----");
    }
    // Raising the count to 3 opens the third popup, while the fourth still shows the placeholder.
    RefreshCount_SurfaceRandom(3);
    EXPECT_STREQ(PopFnc_surfrandINDEX3(nullptr, 2), "b");
    EXPECT_STREQ(PopFnc_surfrandINDEX4(nullptr, 2), "----");
    // The changed slot keeps its value and the others share the rest: 1 - 0.7 leaves 0.3, so 0.15
    // each. The comparison allows for rounding in that subtraction.
    d.slotRatio[0] = 0.7;
    RefreshRatio_SurfaceRandom(0);
    EXPECT_NEAR(d.slotRatio[1], 0.15, 1e-15);
    EXPECT_NEAR(d.slotRatio[2], 0.15, 1e-15);
    d.slotRatio[0] = 1.0;
    RefreshRatio_SurfaceRandom(0);
    EXPECT_EQ(d.slotRatio[1], 0.0);
    EXPECT_EQ(d.slotRatio[2], 0.0);
    // From zero the others share what is left alike; a slot above the count gets nothing.
    d.slotRatio[0] = 0.4;
    RefreshRatio_SurfaceRandom(0);
    EXPECT_EQ(d.slotRatio[1], 0.3);
    d.slotRatio[4] = 0.5;
    RefreshRatio_SurfaceRandom(4);
    EXPECT_EQ(d.slotRatio[4], 0.0);
    // A surface index past the list is its last entry.
    d.slotSurf[0] = 99;
    EXPECT_EQ(d.SurfName(0), "b");
    // A negative index counts as entry 0, which stands for the slot's own new surface, so the name
    // comes from slotName and not from the list text.
    d.slotSurf[0] = -4;
    EXPECT_EQ(d.SurfName(0), "new surface 1");
    // The data is a local variable, so the pointer is cleared before it goes out of scope. The
    // checks above are all EXPECT, which do not leave the test early, so this line is reached.
    surfRandom = nullptr;
}

TEST_F(RandomCommands, SurfaceRandomFormRedoesAndUndoesOnlyItsOwnEdits)
{
    const std::vector<LwPolygonHandle> faces = TenFaces();
    // The user's earlier edit: one surface set.
    LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
    ASSERT_NE(op, nullptr);
    op->polSurf(op->state, faces[0], "wood");
    op->done(op->state, kLwEditOk, 0);
    // This step belongs to the user. The command's own undos must never reach it.
    ASSERT_EQ(m_host.polygons.UndoStepCount(), 1);
    O().surfaceRandomMode = 0;
    // Slot 1 at 100%, the form's count typed as 9, slot 2 on index 99 (the last surface).
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Value(0x8002, 9), Value(0x8012, 1.0), Value(0x8000, -3)}), 0);
    EXPECT_EQ(m_host.modalPosts.at(0).notifications, 3);
    // The run makes one edit on opening, then an undo and a new edit for each of the three
    // changes: four edits less three undos leave one, on top of the user's.
    EXPECT_EQ(m_host.polygons.UndoStepCount(), 2);
    for (LwPolygonHandle h : faces) EXPECT_EQ(SurfaceOf(h), "new surface 1");
    LoadOptions(options, g_opt);
    EXPECT_EQ(O().surfaceRandomCount, 5);
    EXPECT_EQ(O().randomSeed, 0);
    std::size_t undos = 0;
    for (const std::string& c : m_host.commands) undos += c == "UNDO";
    EXPECT_EQ(undos, 3u);

    // A slot index 99 takes the last surface of the list.
    std::string last;
    for (const auto& surface : m_host.polygons.Surfaces())
        if (surface->listed) last = surface->name;
    // The order matters: a count change puts the slot surfaces back to 0, so slot 2's index is set
    // last. Slot 1 at 0 leaves the whole ratio to slot 2, and every face goes to that slot's
    // surface.
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Value(0x8002, 2), Value(0x8012, 0.0), Value(0x8020, 99)}), 0);
    for (LwPolygonHandle h : faces) EXPECT_EQ(SurfaceOf(h), last);

    // Cancel: every face's surface and id as before the command.
    std::vector<std::string> before;
    for (LwPolygonHandle h : faces) before.push_back(SurfaceOf(h));
    const std::vector<LwCorePolygon*> ids = m_host.polygons.Live();
    const int steps = m_host.polygons.UndoStepCount();
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Value(0x8000, 7), Value(0x8001, 0)}, 0), 0);
    // Comparing the pointers shows that cancelling gives back the same polygons in the same order,
    // not new ones that look alike.
    EXPECT_EQ(m_host.polygons.Live(), ids);
    for (std::size_t k = 0; k < faces.size(); ++k) EXPECT_EQ(SurfaceOf(faces[k]), before[k]) << k;
    EXPECT_EQ(m_host.polygons.UndoStepCount(), steps);
    // The form closed, a late notification into it does nothing.
    ASSERT_GT(m_host.ClosedCommandFormCount(), 0);
    m_host.commands.clear();
    m_host.formLog.clear();
    m_host.ClosedCommandForm(m_host.ClosedCommandFormCount() - 1)->LateNotify(0x8000);
    EXPECT_EQ(m_host.formLog, std::vector<std::string>{"a notification into a destroyed form"});
    EXPECT_TRUE(m_host.commands.empty());
    EXPECT_EQ(m_host.polygons.UndoStepCount(), steps);
}

// The user's new face is the latest undo step and nothing is selected by the test. An UNDO sent on
// a change or on cancel, with no edit of the command's own behind it, would take that face away.
TEST_F(RandomCommands, SurfaceRandomCancelWithNoFaceKeepsTheUsersEdit)
{
    LwMeshBuilder b(m_host.polygons);
    const std::vector<int> pts = b.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
    ASSERT_NE(op, nullptr);
    const LwPntID ids[3] = {m_host.polygons.Point(pts[0]), m_host.polygons.Point(pts[1]),
                            m_host.polygons.Point(pts[2])};
    const LwPolID added = op->addFace(op->state, "user", 3, ids);
    ASSERT_NE(added, nullptr);
    op->done(op->state, kLwEditOk, 0);
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Value(0x8000, 5)}, 0), 0);
    ASSERT_EQ(m_host.polygons.Live().size(), 1u);
    EXPECT_EQ(m_host.polygons.Live()[0], added);
    EXPECT_EQ(SurfaceOf(m_host.polygons.Live()[0]), "user");
}

TEST_F(RandomCommands, SurfaceRandomRefusesTwoForegroundLayers)
{
    TenFaces();
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom), 0);
    ASSERT_FALSE(m_host.Messages().empty());
    EXPECT_EQ(m_host.Messages().back().text, "Select only one foreground layer!");
    EXPECT_TRUE(m_host.commands.empty());
    EXPECT_TRUE(m_host.dones.empty());
    // The surfaces are checked as well as the logs: the faces still have the one they were built
    // with.
    for (const LwCorePolygon* p : m_host.polygons.Live()) EXPECT_EQ(SurfaceOf(p), "Default");
}

TEST_F(RandomCommands, ServerTagsAndVersions)
{
    const struct {
        const char* text;
        std::uint32_t code;
    } surface[] = {{"Surface Random 5.51", 0},
                   {"KALDO5_Random", 0x20000},
                   {"Surface Random", 0x10000},
                   {"pol", 0x50000},
                   {"", 0}},
      select[] = {{"Select Random 5.51", 0}, {"KALDO5_Random", 0x20000}, {"Select Random", 0x10000}, {"", 0}};
    // The commands are checked at fixed positions in the server table, so an entry inserted ahead
    // of them has to be matched here. The tags are compared in order, text and code together.
    EXPECT_EQ(ServerDesc[56].activate, &Activate_q_SurfaceRandom);
    EXPECT_EQ(ServerDesc[55].activate, &Activate_q_SelectRandom);
    for (int e = 0; e < 5; ++e) {
        EXPECT_STREQ(ServerDesc[56].tags[e].text, surface[e].text) << e;
        EXPECT_EQ(ServerDesc[56].tags[e].code, surface[e].code) << e;
    }
    for (int e = 0; e < 4; ++e) {
        EXPECT_STREQ(ServerDesc[55].tags[e].text, select[e].text) << e;
        EXPECT_EQ(ServerDesc[55].tags[e].code, select[e].code) << e;
    }
    for (LwActivateFunc f : {&Activate_q_SelectRandom, &Activate_q_SurfaceRandom}) {
        LwToolRun run(m_host);
        // Version 4 is turned down with 1, version 3 is accepted with 0.
        EXPECT_EQ(run.Command(f, 4), 1);
        EXPECT_EQ(run.Command(f, 3), 0);
    }
}

TEST_F(RandomCommands, FormTablesHintsAndShownValues)
{
    ASSERT_EQ(Run(&Activate_q_SelectRandom, {Value(0x8000, -3), Value(0x8002, 1.5)}), 0);
    // A reference into the host's log, which the next Run clears; everything about this form is
    // checked before then. The same holds for post below.
    const LwHost::ModalPost& sel = m_host.modalPosts.at(0);
    const struct {
        std::uint32_t id;
        const char *label, *cls, *type;
    } selRows[] = {{0x8001, "Mode", "iChoice", "integer"},
                   {0x8000, "Seed", "integer", "integer"},
                   {0x8002, "Ratio", "percent", "percent"}};
    ASSERT_EQ(sel.controls.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(sel.controls[k].id, selRows[k].id);
        EXPECT_EQ(sel.controls[k].label, selRows[k].label);
        EXPECT_EQ(sel.controls[k].ctrlClass, selRows[k].cls);
        EXPECT_EQ(sel.controls[k].dataType, selRows[k].type);
    }
    // Shown as stored: the seed 0, the ratio 100%.
    EXPECT_EQ(sel.values.at(0x8000), std::vector<double>{0});
    EXPECT_EQ(sel.values.at(0x8002), std::vector<double>{1.0});

    TenFaces();
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Value(0x8002, 3), Value(0x8032, 0.5)}), 0);
    const LwHost::ModalPost& post = m_host.modalPosts.at(0);
    // Three general controls and five slots of three: popup, colour and ratio. All five slots are
    // built whatever the count is.
    ASSERT_EQ(post.controls.size(), 18u);
    const std::uint32_t ids[] = {0x8001, 0x8002, 0x8000};
    const char* labels[] = {"Mode", "Count", "Seed"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(post.controls[std::size_t(k)].id, ids[k]);
        EXPECT_EQ(post.controls[std::size_t(k)].label, labels[k]);
    }
    for (int slot = 0; slot < 5; ++slot) {
        const std::size_t at = 3 + 3 * std::size_t(slot);
        // Each slot's ids start 0x10 apart, with the ratio at +2 and the colour at +3. Slot 3, for
        // example, has base 0x8030, its controls start at index 9, and 0x8032 is its ratio.
        const std::uint32_t base = 0x8010 + 0x10 * std::uint32_t(slot);
        EXPECT_EQ(post.controls[at].id, base);
        EXPECT_EQ(post.controls[at].label, "Surface " + std::to_string(slot + 1));
        EXPECT_EQ(post.controls[at].ctrlClass, "iPopChoice");
        EXPECT_EQ(post.controls[at].dataType, "integer");
        EXPECT_EQ(post.controls[at + 1].id, base + 3);
        EXPECT_EQ(post.controls[at + 1].ctrlClass, "color");
        EXPECT_EQ(post.controls[at + 2].id, base + 2);
        EXPECT_EQ(post.controls[at + 2].ctrlClass, "percent");
    }
    int popFuncs = 0, dividers = 0, notify = 0;
    for (const LwHostForm::Hint& h : post.hints) {
        popFuncs += h.tag == kLwXpPopFuncs;
        notify += h.tag == kLwXpNotify;
        if (h.tag == kLwXpDivider) {
            ++dividers;
            // The divider hint names its controls by id and closes the list with 0.
            EXPECT_EQ(h.words, (std::vector<LwXPanelHint>{0x8000, 0x8012, 0x8022, 0x8032, 0x8042, 0}));
        }
    }
    EXPECT_EQ(popFuncs, 5);
    EXPECT_EQ(dividers, 1);
    EXPECT_EQ(notify, 1);
    // Three slots, slot 3 at 50%: the others 25% each, slots 4 and 5 shown empty and black.
    EXPECT_EQ(post.values.at(0x8002), std::vector<double>{3});
    EXPECT_EQ(post.values.at(0x8012), std::vector<double>{0.25});
    EXPECT_EQ(post.values.at(0x8022), std::vector<double>{0.25});
    EXPECT_EQ(post.values.at(0x8032), std::vector<double>{0.5});
    EXPECT_EQ(post.values.at(0x8042), std::vector<double>{0});
    EXPECT_EQ(post.values.at(0x8033), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(post.values.at(0x8043), (std::vector<double>{0, 0, 0}));
    // A colour typed into slot 1 is stored and given to its new surface.
    O().randomSeed = 1234;
    O().surfaceRandomMode = 0;
    // The first draw, 0.223, puts face 0 on slot 1, so its surface is in use and takes the typed
    // colour in place of the red it had.
    ASSERT_EQ(Run(&Activate_q_SurfaceRandom, {Set{0x8013, {0.25, 0.5, 0.75}}}), 0);
    LoadOptions(options, g_opt);
    EXPECT_EQ(O().surfaceRandomColors[0], 0.25);
    EXPECT_EQ(O().surfaceRandomColors[2], 0.75);
    EXPECT_EQ(ColorOf("new surface 1"), (std::vector<double>{0.25, 0.5, 0.75}));
}

}  // namespace
