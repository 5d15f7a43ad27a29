// The UCS face tool through the tool-run driver: the help text, the modes at down and at End,
// the face system in the live and the previous UCS, the "Rotate" and "Set Origin" buttons, the
// snap panel at End, and the form's table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/UCSface.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;

void ExpectNear(const V3& a, const V3& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Compares the origin and all three axes, so a flipped or swapped axis fails even when the origin
// agrees.
void ExpectSame(const CSys<double>& a, const CSys<double>& b, double tol = 1e-12)
{
    ExpectNear(a.origin, b.origin, tol);
    ExpectNear(a.I, b.I, tol);
    ExpectNear(a.J, b.J, tol);
    ExpectNear(a.K, b.K, tol);
}

// Each test gets a cube from (0,0,0) to (2,2,2) to click on and starts with mode 0 in memory and
// on disk. Tests that need another mode call Store before activating the tool.
class UcsFaceTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LwMeshBuilder(m_host.polygons).Box({0, 0, 0}, {2, 2, 2});
        Store(0);
    }
    void TearDown() override
    {
        // Closes a panel left open while m_host still exists; with none open the same call would
        // open one, hence the check.
        if (m_host.ClassicPanelCount() > 0) showSNAPpanel(true);
        LwModuleTest::TearDown();
    }
    void Store(int mode)
    {
        // The load comes first because it overwrites the mode in memory; after the save, memory
        // and files agree.
        LoadOptions(options, g_opt);
        *UcsModeTag()->IntDirt() = mode;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The mode the files hold: memory spoilt first, then the files read.
    int Saved()
    {
        // The mode in memory is put back at the end, so a test can call this between other checks
        // without changing what they see. The 7 is outside the 0 to 2 used here, so a load that
        // did nothing would show.
        const int now = UcsModeTag()->Int();
        *UcsModeTag()->IntDirt() = 7;
        EXPECT_TRUE(LoadOptions(options, g_opt));
        const int saved = UcsModeTag()->Int();
        *UcsModeTag()->IntDirt() = now;
        return saved;
    }
    // The cast holds only for a run activated with the UCS face tool, and the reference is for use
    // before Done.
    static st_UCSfaceData& Rec(LwToolRun& run) { return *static_cast<st_UCSfaceData*>(run.Tool().instance); }
    // Asks the tool for its system at the time of the call and returns a copy, which stays usable
    // after the tool is done or has moved on.
    static CSys<double> Face(LwToolRun& run)
    {
        CSys<double> cs;
        EXPECT_TRUE(Rec(run).tool->CalcToolCSys(cs));
        return cs;
    }
    LwHost m_host;
};
}  // namespace

TEST_F(UcsFaceTool, DownSetsAutoAndEndFixesTheFaceSystemInBothUcs)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_UCSface), 0);
    const char* help = run.Help();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, "UCS disabled!");
    // The point is the centre of the cube's y = 2 face. The down alone moves the mode from 0 to 1,
    // which also ends the "UCS disabled!" help text.
    EXPECT_EQ(run.Down("Top", {1, 2, 1}), 1);
    EXPECT_EQ(UcsModeTag()->Int(), 1);
    EXPECT_EQ(run.Help(), nullptr);
    ASSERT_TRUE(Rec(run).tool->IsPhased());
    // Taken before End and Done, since the tool is not to be asked afterwards; both UCS are
    // compared with this copy.
    const CSys<double> face = Face(run);
    // Drops earlier entries so that the comparison below sees only what End does to the panel.
    m_host.classicPanelLog.clear();
    run.End(true);
    // A closed snap panel: opened and closed by the two calls.
    EXPECT_EQ(m_host.classicPanelLog,
              (std::vector<std::string>{"create \"Snap Panel\"", "open 192", "close", "destroy"}));
    run.Done();
    EXPECT_EQ(UcsModeTag()->Int(), 2);
    EXPECT_EQ(Saved(), 2);
    ExpectSame(lw_ucs->m_csys, face);
    ASSERT_NE(lw_scene->PrevUcsP(), nullptr);
    ExpectSame(lw_scene->PrevUcsP()->m_csys, face);
    // The next tool loads the options: the fixed mode over the face system.
    LwToolRun wall(m_host);
    ASSERT_EQ(wall.Activate(&Activate_q_WallTool), 0);
    EXPECT_EQ(UcsModeTag()->Int(), 2);
    ExpectSame(lw_ucs->m_csys, face);
    ExpectSame(lw_scene->PrevUcsP()->m_csys, face);
    wall.End(true);
    wall.Done();
}

TEST_F(UcsFaceTool, EndWithoutADownLeavesTheModeAndAnOpenSnapPanelEndsOpen)
{
    // Starting from 1 tells the two outcomes apart: an End that fixed the system without a down
    // would leave 2.
    Store(1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_UCSface), 0);
    showSNAPpanel(true);
    ASSERT_EQ(m_host.ClassicPanelCount(), 1);
    EXPECT_EQ(run.Help(), nullptr);
    m_host.classicPanelLog.clear();
    run.End(true);
    run.Done();
    // The order is the reverse of the closed case: the first call closes the open panel and the
    // second builds it again, so the user's panel stays open.
    EXPECT_EQ(m_host.classicPanelLog,
              (std::vector<std::string>{"close", "destroy", "create \"Snap Panel\"", "open 192"}));
    EXPECT_EQ(m_host.ClassicPanelCount(), 1);
    EXPECT_EQ(UcsModeTag()->Int(), 1);
    EXPECT_EQ(Saved(), 1);
}

TEST_F(UcsFaceTool, RotateTurnsTheWorkUcsIntoBothUcs)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_UCSface), 0);
    ASSERT_NE(run.Panel(), nullptr);
    // The angle after activation is pi/4 in radians, so one press of "Rotate" turns by 45 degrees.
    EXPECT_EQ(options->ucsFaceAngle, 0.7853981633974483);
    EXPECT_TRUE(run.Press(kUCSfaceRotate));  // before a down: nothing
    run.Down("Top", {1, 2, 1});
    const Ucs* work = Rec(run).tool->WorkUcsC();
    ASSERT_NE(work, nullptr);
    // A copy, because both presses are checked against the axes as they were before the first one.
    const CSys<double> before = work->m_csys;
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    // The exact values, which differ in the last digit, are pinned because the axes below are
    // compared to within 1e-15.
    EXPECT_EQ(c, 0.7071067811865476);
    EXPECT_EQ(s, 0.7071067811865475);
    ASSERT_TRUE(run.Press(kUCSfaceRotate));
    const V3 x(c * before.I.x + s * before.J.x, c * before.I.y + s * before.J.y, c * before.I.z + s * before.J.z);
    ExpectNear(lw_ucs->m_csys.I, x, 1e-15);
    ASSERT_NE(lw_scene->PrevUcsP(), nullptr);
    ExpectNear(lw_scene->PrevUcsP()->m_csys.I, x, 1e-15);
    ASSERT_TRUE(run.Press(kUCSfaceRotate));
    ExpectNear(lw_ucs->m_csys.I, before.J, 1e-15);
    ExpectNear(lw_scene->PrevUcsP()->m_csys.I, before.J, 1e-15);
    run.End(true);
    run.Done();
}

TEST_F(UcsFaceTool, SetOriginActsOnlyAfterADown)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_UCSface), 0);
    ASSERT_NE(run.Panel(), nullptr);
    // An origin away from the cube, so that a press that acted before the down would be noticed.
    lw_ucs->m_csys.origin = V3(3, 4, 5);
    const CSys<double> untouched = lw_ucs->m_csys;
    run.Press(kUCSfaceSetOrigin);
    ExpectSame(lw_ucs->m_csys, untouched);
    run.Down("Top", {1, 2, 1});
    // Must be read before the press: afterwards the tool's own origin is (0,0,0), and the UCS
    // would be compared with the wrong system.
    const CSys<double> face = Face(run);
    ASSERT_TRUE(run.Press(kUCSfaceSetOrigin));
    ExpectSame(lw_ucs->m_csys, face);
    ExpectSame(lw_scene->PrevUcsP()->m_csys, face);
    ExpectNear(Face(run).origin, V3(0, 0, 0), 1e-12);
    run.End(true);
    run.Done();
}

TEST_F(UcsFaceTool, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_UCSface), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_UCSfaceData& d = Rec(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The last block holds values to set: an angle of 0.5 is answered 2 and reads back as 0.5,
    // while NaN and the id 0x8009 are answered 0.
    const XPanelTable table{
        "UCS face",
        {{kUCSfaceOrigin, "Origin Position", "distance3", "distance3"},
         {kUCSfaceSetOrigin, "Set Origin", "vButton", "integer"},
         {kUCSfaceAngle, "Angle", "angle", "angle"},
         {kUCSfaceRotate, "Rotate", "vButton", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpDivider},
        {kUCSfaceSetOrigin, kUCSfaceRotate},
        {
            {kUCSfaceAngle, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kUCSfaceAngle, S::Double, {NAN}, 0, {0}, false},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each string is one difference. ADD_FAILURE does not stop the test, so all of them are
    // reported and the tool is still ended; the run must stay active here because the check gets
    // pointers into its record.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d.test, &d.dirty))
        ADD_FAILURE() << diff;
    run.End(true);
    run.Done();
}
