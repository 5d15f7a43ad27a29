// The headless Modeler on its own: the listing of a small table, refused modules, the global
// function's log and answers, mesh-edit ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {
// A handler that draws one move-to per polygon at its first point and records the calls.
std::vector<std::string> g_calls;
LwPolygonHandler g_record;
void PDisplay(void*, LwPolygonHandle pol, const LwPtypeWireDrawAccess* wire, LwPolygonTypeAccess* access)
{
    g_calls.push_back("display");
    float xyz[3];
    access->position(access->data, access->point(access->data, pol, 0), xyz);
    wire->moveTo(wire->data, xyz, 1);
    wire->lineTo(wire->data, xyz, 0, 0);
}
int PGenMesh(void*, LwPolygonHandle, LwGPolMeshInfo*, LwPolygonTypeAccess*)
{
    g_calls.push_back("genMesh");
    return 0;
}
int PTstMesh(void*, LwPolygonHandle, LwPolygonTypeAccess*)
{
    g_calls.push_back("tstMesh");
    return 1;
}
void* PAlloc(LwPolygonTypeAccess*)
{
    g_calls.push_back("alloc");
    return &g_calls;
}
void PFree(void*) { g_calls.push_back("free"); }
int PUpdate(void*, int a, int b, LwPolygonTypeAccess*)
{
    g_calls.push_back("update " + std::to_string(a) + " " + std::to_string(b));
    return 0;
}
void* PCreate(void*, void*, const char**)
{
    g_calls.push_back("create");
    g_record = LwPolygonHandler{};
    g_record.type = 0x54455354;
    g_record.display = &PDisplay;
    g_record.genMesh = &PGenMesh;
    g_record.tstMesh = &PTstMesh;
    g_record.alloc = &PAlloc;
    g_record.free = &PFree;
    g_record.update = &PUpdate;
    return &g_record;
}
void PDestroy(void*) { g_calls.push_back("destroy"); }
const char* PDescribe(void*)
{
    g_calls.push_back("describe");
    return "test type";
}
int PActivate(int version, LwGlobalFunc, void* local, void*)
{
    if (version != kLwPolygonHandlerVersion) return 1;
    *static_cast<LwPolygonHandlerLocal*>(local)->inst =
        LwInstanceFuncs{&PCreate, &PDestroy, nullptr, nullptr, nullptr, &PDescribe};
    return 0;
}
}  // namespace

TEST(LwHost, PolygonMeshHandlesTagsAndAccess)
{
    LwHost host;
    LwPolygonMesh& mesh = host.polygons;
    const int a = mesh.AddPoint(1, 2, 3), b = mesh.AddPoint(4, 5, 6);
    EXPECT_EQ(mesh.AddPolygon(1, {a, 7}), nullptr);
    LwPolygonHandle p = mesh.AddPolygon(1, {b, a});
    LwPolygonHandle q = mesh.AddPolygon(2, {a});
    ASSERT_NE(p, nullptr);
    LwPolygonTypeAccess* access = mesh.Access();
    EXPECT_EQ(access->pointCount(access->data, p), 2);
    EXPECT_EQ(access->point(access->data, p, 2), nullptr);
    EXPECT_EQ(access->point(access->data, p, -1), nullptr);
    float xyz[3];
    access->position(access->data, access->point(access->data, p, 0), xyz);
    EXPECT_EQ(xyz[0], 4.0f);
    EXPECT_EQ(xyz[2], 6.0f);
    // Tags by identifier, at most 255 characters each.
    EXPECT_EQ(access->tag(access->data, p, 0x4E555242), nullptr);
    EXPECT_TRUE(mesh.SetTag(p, 0x4E555242, std::string(255, 'x')));
    EXPECT_FALSE(mesh.SetTag(p, 0x4E4B4E54, std::string(256, 'x')));
    EXPECT_EQ(access->tag(access->data, p, 0x4E4B4E54), nullptr);
    EXPECT_EQ(std::string(access->tag(access->data, p, 0x4E555242)), std::string(255, 'x'));
    // A removed polygon's record is the next one made, with no tags left.
    mesh.RemovePolygon(p);
    EXPECT_EQ(mesh.Polygons(1).size(), 0u);
    LwPolygonHandle r = mesh.AddPolygon(1, {a});
    EXPECT_EQ(r, p);
    EXPECT_EQ(access->tag(access->data, r, 0x4E555242), nullptr);
    EXPECT_EQ(mesh.Polygons(2), std::vector<LwPolygonHandle>{q});
}

TEST(LwHost, TheHandlerDriverCallsInModelersOrder)
{
    LwHost host;
    LwPolygonMesh& mesh = host.polygons;
    const int a = mesh.AddPoint(1, 0, 0), b = mesh.AddPoint(2, 0, 0);
    LwPolygonHandle p = mesh.AddPolygon(0x54455354, {a});
    mesh.AddPolygon(0x4F544852, {a});  // another type: not shown
    LwPolygonHandle q = mesh.AddPolygon(0x54455354, {b});
    g_calls.clear();
    {
        LwHandlerDriver driver(mesh);
        std::string error;
        ASSERT_TRUE(driver.Start(&PActivate, &LwHost::Global, error)) << error;
        EXPECT_EQ(driver.Description(), "test type");
        driver.Redraw();
        ASSERT_EQ(driver.Draws().size(), 4u);
        EXPECT_EQ(driver.DrawsOf(q)[0].x, 2.0f);
        EXPECT_EQ(driver.DrawsOf(p)[0].a, 1);
        EXPECT_TRUE(driver.DrawsOf(p)[1].lineTo);
        EXPECT_EQ(driver.Tests(), (std::vector<int>{1, 1}));
        EXPECT_EQ(driver.Meshes().size(), 2u);
    }
    const std::vector<std::string> expected = {"create",  "describe", "alloc",   "tstMesh",    "display", "genMesh",
                                               "tstMesh", "display",  "genMesh", "update 0 1", "free",    "destroy"};
    EXPECT_EQ(g_calls, expected);
    LwHandlerDriver refused(mesh);
    std::string error;
    EXPECT_FALSE(refused.Start(nullptr, &LwHost::Global, error));
}
