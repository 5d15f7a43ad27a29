// The headless Modeler on its own: the listing of a small table, refused modules, the global
// function's log and answers, mesh-edit ids.
#include <gtest/gtest.h>

#include <string>

#include "standins/lightwave/LwHost.h"

namespace {
int Activate(int version, LwGlobalFunc, void*, void*) { return version == 4 ? 0 : 1; }

const LwTagInfo kToolTags[] = {{"Wall 5.51", 0}, {"KALDO5_ArchViz", 0x20000}, {"Wall", 0x10000}, {"", 0}};
const LwTagInfo kPolTags[] = {{"Bool 5.51", 0}, {"KALDO5_Edit", 0x20000}, {"Bool", 0x10000}, {"pol", 0x50000}, {"", 0}};
const LwTagInfo kHandlerTags[] = {{"InstanceType", 0}, {nullptr, 0}};
const LwServerRecord kTable[] = {{"MeshEditTool", "MENU_KALDO5_WallTool", &Activate, kToolTags},
                                 {"MeshEditTool", "MENU_KALDO5_BoolTool", &Activate, kPolTags},
                                 {"PolygonHandler", "MENU_KALDO5_InstanceType", &Activate, kHandlerTags},
                                 {nullptr, nullptr, nullptr, nullptr}};
}  // namespace

TEST(LwHost, ListingOfATable)
{
    EXPECT_EQ(LwHost::Listing(kTable),
              "0\tMeshEditTool\tMENU_KALDO5_WallTool\tKALDO5_ArchViz\tWall\t0\n"
              "1\tMeshEditTool\tMENU_KALDO5_BoolTool\tKALDO5_Edit\tBool\t1\n"
              "2\tPolygonHandler\tMENU_KALDO5_InstanceType\t\t\t0\n");
    EXPECT_EQ(LwHost::Listing(nullptr), "");
}

TEST(LwHost, RefusedModules)
{
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"/nonexistent/kaldo_lw.so", "cannot load the module: "},
        {"libm.so.6", "the module exports no _mod_descrip or no ServerDesc"},
    };
    for (const Case& c : cases) {
        LwHost host;
        std::string error;
        EXPECT_FALSE(host.Load(c.path, error)) << c.path;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_FALSE(host.IsLoaded());
        EXPECT_EQ(host.ServerCount(), 0);
        EXPECT_EQ(host.Startup(), nullptr);
        EXPECT_EQ(host.Activate(0, 4), -1);
    }
}

TEST(LwHost, GlobalFunctionLogsAndAnswersTheCurrentHost)
{
    {
        LwHost host;
        host.productWord = 0x00B50000;
        EXPECT_NE(LwHost::Global(kLwMessageFuncsName, 0), nullptr);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(LwHost::Global(kLwProductInfoName, 0)), 0x00B50000);
        EXPECT_EQ(LwHost::Global("Unknown Service", 2), nullptr);
        host.Withdraw(kLwXPanelName);
        EXPECT_EQ(LwHost::Global(kLwXPanelName, 0), nullptr);
        ASSERT_EQ(host.Requests().size(), 4u);
        EXPECT_EQ(host.Requests()[2].name, "Unknown Service");
        EXPECT_EQ(host.Requests()[2].useMode, 2);
        EXPECT_EQ(host.Requests()[3].name, kLwXPanelName);

        // A second host takes over; the first answers again once current.
        LwHost other;
        LwHost::Global(kLwDirInfoName, 0);
        EXPECT_EQ(other.Requests().size(), 1u);
        EXPECT_EQ(host.Requests().size(), 4u);
        host.MakeCurrent();
        EXPECT_EQ(LwHost::Current(), &host);
    }
    // No host: nothing answers.
    EXPECT_EQ(LwHost::Current(), nullptr);
    EXPECT_EQ(LwHost::Global(kLwMessageFuncsName, 0), nullptr);
}

TEST(LwHost, MeshEditIdsAndRefusedCurves)
{
    LwHost host;
    LwMeshEditOp op = host.MeshEdit();
    double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    const LwPntID pa = op.addPoint(op.state, a);
    const LwPntID pb = op.addPoint(op.state, b);
    EXPECT_NE(pa, nullptr);
    EXPECT_NE(pa, pb);
    const LwPntID both[2] = {pa, pb};
    EXPECT_NE(op.addCurve(op.state, "Surf", 2, both, 3), nullptr);
    const LwPntID unknown[2] = {pa, reinterpret_cast<LwPntID>(std::uintptr_t(99))};
    EXPECT_EQ(op.addCurve(op.state, nullptr, 2, unknown, 0), nullptr);
    ASSERT_EQ(host.Curves().size(), 1u);
    EXPECT_TRUE(host.Curves()[0].hasSurface);
    EXPECT_EQ(host.Curves()[0].surface, "Surf");
    EXPECT_EQ(host.Curves()[0].points, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.Curves()[0].flags, 3);
}
