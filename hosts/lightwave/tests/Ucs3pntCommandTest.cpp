// The "UCS 3pnt" command in the headless Modeler: the fixed UCS from the first three selected
// points, the mode saved, the messages, the snap panel, and the table of refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using P3 = LwMeshBuilder::P3;

// A point to build and whether it starts out selected; its place in the list is its creation
// order, which decides the points the command takes.
struct Pnt {
    P3 p;
    bool selected;
};

// Each test starts with mode 1 in memory and on disk, so a saved 2 can only come from the command
// and a saved 1 shows that a refusal wrote nothing.
class Ucs3pnt : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        *UcsModeTag()->IntDirt() = 1;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    void TearDown() override
    {
        // The same call opens a closed panel and closes an open one, so without the count check
        // this would open a panel instead of clearing one away.
        if (m_host.ClassicPanelCount() > 0) showSNAPpanel(true);
        LwModuleTest::TearDown();
    }
    void Points(const std::vector<Pnt>& ps) { Points(m_host, ps); }
    // Takes the host as an argument so that the refusals test can fill a new host for each case.
    static void Points(LwHost& host, const std::vector<Pnt>& ps)
    {
        LwMeshBuilder b(host.polygons);
        for (const Pnt& p : ps) {
            const int i = b.Point(p.p);
            if (p.selected) b.SelectPoint(i);
        }
    }
    // The mode the files hold: memory spoilt first, then the files read.
    int Saved()
    {
        *UcsModeTag()->IntDirt() = 0;
        // No caller expects the spoilt 0 (2 after success, 1 after a refusal), so a load that left
        // the mode untouched would show.
        EXPECT_TRUE(LoadOptions(options, g_opt));
        return UcsModeTag()->Int();
    }
    static void ExpectAxes(const CSys<double>& cs, const Vec3<double>& o, const Vec3<double>& i, const Vec3<double>& j,
                           const Vec3<double>& k)
    {
        const auto near = [](const Vec3<double>& a, const Vec3<double>& b) {
            EXPECT_NEAR(a.x, b.x, 1e-12);
            EXPECT_NEAR(a.y, b.y, 1e-12);
            EXPECT_NEAR(a.z, b.z, 1e-12);
        };
        near(cs.origin, o);
        near(cs.I, i);
        near(cs.J, j);
        near(cs.K, k);
    }
    LwHost m_host;
};
}  // namespace

TEST_F(Ucs3pnt, ThreeSelectedPointsMakeTheFixedUcs)
{
    Points({{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 1, 0}, true}});
    m_host.classicPanelLog.clear();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Command(&Activate_q_UCS3pnt), 0);
    ExpectAxes(lw_ucs->m_csys, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1});
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].kind, LwHost::Info);
    EXPECT_EQ(m_host.Messages()[0].text, "UCS fixed created from 3 points!");
    ASSERT_EQ(m_host.editModes, std::vector<int>{1});
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].selFlags, 0);
    // A closed snap panel: opened and closed by the two calls.
    EXPECT_EQ(m_host.classicPanelLog,
              (std::vector<std::string>{"create \"Snap Panel\"", "open 192", "close", "destroy"}));
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(run.Command(&Activate_q_UCS3pnt, 4), 1);
}

TEST_F(Ucs3pnt, TheFirstThreeSelectedInCreationOrderAreUsed)
{
    // Used are (0,0,1), (0,0,3) and (2,0,1): the unselected points are skipped and the fourth
    // selected one, (7,1,2), is ignored.
    Points({{{5, 5, 5}, false},
            {{0, 0, 1}, true},
            {{9, 9, 9}, false},
            {{0, 0, 3}, true},
            {{2, 0, 1}, true},
            {{7, 1, 2}, true}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Command(&Activate_q_UCS3pnt), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "UCS fixed created from 3 points!");
    // X along +z, the third point towards +x.
    const CSys<double>& cs = lw_ucs->m_csys;
    ExpectAxes(cs, {0, 0, 1}, {0, 0, 1}, cs.J, cs.K);
    // (0,0,1) × (2,0,0) lies along y, so K.y is 1 or -1. With (7,1,2) as third point it would be
    // about 0.99 in size and fail.
    EXPECT_NEAR(std::abs(cs.K.y), 1.0, 1e-12);
    EXPECT_EQ(Saved(), 2);
}

TEST_F(Ucs3pnt, RefusalsLeaveTheUcsAndTheMode)
{
    // In order: too few points, third equal to second, third equal to first, three in a line,
    // third not selected.
    const std::vector<std::vector<Pnt>> cases = {
        {{{0, 0, 0}, true}, {{1, 0, 0}, true}},
        {{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{1, 0, 0}, true}},
        {{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 0, 0}, true}},
        {{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{2, 0, 0}, true}},
        {{{0, 0, 0}, true}, {{1, 0, 0}, true}, {{0, 1, 0}, false}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        LwHost host;
        host.MakeCurrent();
        Points(host, cases[k]);
        // Every case has its first point at (0,0,0), so an origin written by mistake would differ
        // from this one.
        lw_ucs->m_csys.origin = Vec3<double>(3, 4, 5);
        const CSys<double> before = lw_ucs->m_csys;
        LwToolRun run(host);
        // A refusal also returns 0; only the message tells it from a success.
        ASSERT_EQ(run.Command(&Activate_q_UCS3pnt), 0);
        ExpectAxes(lw_ucs->m_csys, before.origin, before.I, before.J, before.K);
        EXPECT_EQ(UcsModeTag()->Int(), 1);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].kind, LwHost::Error);
        EXPECT_EQ(host.Messages()[0].text, "3 points must be selected!");
        ASSERT_EQ(host.dones.size(), 1u);
        EXPECT_EQ(host.dones[0].selFlags, 0);
        EXPECT_EQ(Saved(), 1);
    }
    // The loop's hosts are destroyed by now, and TearDown needs a live current host.
    m_host.MakeCurrent();
}
