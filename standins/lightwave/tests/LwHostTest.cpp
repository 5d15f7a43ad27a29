// The headless Modeler on its own: the listing of a small table, refused modules, the global
// function's log and answers, the mesh edit's table over the mesh database and the services
// over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
// Drives one LwHost per test through the same entry points a plug-in module uses: the table of
// server records, the static Global lookup, the edit's function table and the command record. Most
// tests fill host.polygons through LwMeshBuilder, open an edit, call the table with op->state as
// first argument, then check both the answers and the mesh behind them. Global takes no host
// argument and goes to the current one, so which host is current decides every service answer. The
// listing test needs only a constant table, while the handler test shares the global g_calls and
// g_record between its callbacks and its checks.
int Activate(int version, LwGlobalFunc, void*, void*) { return version == 4 ? 0 : 1; }

// The second number routes a text to its listing column: the 0x20000 text comes fourth, the
// 0x10000 text fifth. The entry typed 0 before them, "Wall 5.51", appears nowhere in the expected
// line.
const LwTagInfo kToolTags[] = {{"Wall 5.51", 0}, {"KALDO5_ArchViz", 0x20000}, {"Wall", 0x10000}, {"", 0}};
// The extra 0x50000 entry turns the last listing column from 0 to 1; its text "pol" is not
// printed.
const LwTagInfo kPolTags[] = {{"Bool 5.51", 0}, {"KALDO5_Edit", 0x20000}, {"Bool", 0x10000}, {"pol", 0x50000}, {"", 0}};
// Has neither a 0x20000 nor a 0x10000 entry, so those two columns come out blank but keep their
// tabs.
const LwTagInfo kHandlerTags[] = {{"InstanceType", 0}, {nullptr, 0}};
// The position of a row is the server index that starts its listing line. Listing gets no count,
// so the row of nulls has to stay last.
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
    // Two stages of failure: a file that cannot be opened at all, and a real library that opens
    // but lacks the module's exports. The second needs a system where the maths library goes by
    // the name libm.so.6.
    const Case cases[] = {
        {"/nonexistent/kaldo_lw.so", "cannot load the module: "},
        {"libm.so.6", "the module exports no _mod_descrip or no ServerDesc"},
    };
    for (const Case& c : cases) {
        LwHost host;
        std::string error;
        EXPECT_FALSE(host.Load(c.path, error)) << c.path;
        // rfind from position 0 tests for a prefix, which leaves the text after "cannot load the
        // module: " free to differ between systems.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_FALSE(host.IsLoaded());
        EXPECT_EQ(host.ServerCount(), 0);
        // A host whose load failed must still take these calls. Its -1 from Activate cannot be
        // mistaken for the 0 or 1 that a server's own function like the one above returns.
        EXPECT_EQ(host.Startup(), nullptr);
        EXPECT_EQ(host.Activate(0, 4), -1);
    }
}

TEST(LwHost, GlobalFunctionLogsAndAnswersTheCurrentHost)
{
    {
        // The inner block ends both hosts before the last checks, which need a moment with no host
        // alive.
        LwHost host;
        host.productWord = 0x00B50000;
        EXPECT_NE(LwHost::Global(kLwMessageFuncsName, 0), nullptr);
        // This service's answer is a number carried in the pointer, not an address, so it is cast
        // back and must never be read through.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(LwHost::Global(kLwProductInfoName, 0)), 0x00B50000);
        EXPECT_EQ(LwHost::Global("Unknown Service", 2), nullptr);
        // A withdrawn service answers null like an unknown one, which lets a test play a host that
        // lacks it.
        host.Withdraw(kLwXPanelName);
        EXPECT_EQ(LwHost::Global(kLwXPanelName, 0), nullptr);
        // Every lookup so far is logged, answered or not: the message functions, the product word,
        // the unknown name and the withdrawn panel make four, so the last two sit at indices 2 and
        // 3.
        ASSERT_EQ(host.Requests().size(), 4u);
        EXPECT_EQ(host.Requests()[2].name, "Unknown Service");
        EXPECT_EQ(host.Requests()[2].useMode, 2);
        EXPECT_EQ(host.Requests()[3].name, kLwXPanelName);

        // A second host takes over; the first answers again once current.
        LwHost other;
        // The newer host became current by being constructed, so this lookup lands in its log (1
        // entry) and the first host's stays at 4.
        LwHost::Global(kLwDirInfoName, 0);
        EXPECT_EQ(other.Requests().size(), 1u);
        EXPECT_EQ(host.Requests().size(), 4u);
        // Leaves the older host current when the block ends. The newer one is destroyed first,
        // then the current one, and after that Current must be null rather than point at a dead
        // host.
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
    LwMeshEditOp* op = host.BeginEdit();
    double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    const LwPntID pa = op->addPoint(op->state, a);
    const LwPntID pb = op->addPoint(op->state, b);
    EXPECT_NE(pa, nullptr);
    EXPECT_NE(pa, pb);
    const LwPntID both[2] = {pa, pb};
    // The trailing 3 is stored unchanged as the curve's curveFlags; the 2 is the number of ids in
    // the array.
    const LwPolID curve = op->addCurve(op->state, "Surf", 2, both, 3);
    ASSERT_NE(curve, nullptr);
    // One good id and one address that is no point record. The edit has to look ids up among its
    // own records, since reading through address 99 would crash.
    const LwPntID unknown[2] = {pa, reinterpret_cast<LwPntID>(std::uintptr_t(99))};
    EXPECT_EQ(op->addCurve(op->state, nullptr, 2, unknown, 0), nullptr);
    // Still one polygon: the refused curve left nothing half made behind.
    ASSERT_EQ(host.polygons.Live().size(), 1u);
    const LwCorePolygon* c = host.polygons.Live()[0];
    EXPECT_EQ(c->type, LwMeshBuilder::kCurve);
    ASSERT_NE(c->surface, nullptr);
    EXPECT_EQ(c->surface->name, "Surf");
    // Polygons hold point indices in creation order, so the ids pa and pb show up here as 0 and 1.
    EXPECT_EQ(c->points, (std::vector<int>{0, 1}));
    EXPECT_EQ(c->curveFlags, 3);
    EXPECT_EQ(host.polygons.Point(1)->xyz[2], 6.0);
    // A finished edit's table keeps its address and reads nothing.
    host.EndEdit();
    // The cleared state is what marks the table as finished. The calls below pass that null on and
    // must answer 0 or null without touching the mesh.
    EXPECT_EQ(op->state, nullptr);
    EXPECT_EQ(op->pointCount(op->state, kLwLayerAll, kLwCountAll), 0);
    EXPECT_EQ(op->pointInfo(op->state, pa), nullptr);
    EXPECT_EQ(op->addPoint(op->state, a), nullptr);
    // This check also opens a second edit. It fills the same table again, so the old op pointer
    // works once more and sees the two points the first edit committed.
    EXPECT_EQ(host.BeginEdit(), op);
    EXPECT_EQ(op->pointCount(op->state, kLwLayerAll, kLwCountAll), 2);
}

namespace {
// Copies each record by value, so the checks after the scan do not depend on how long the host
// keeps the one it passed. Answering 0 asks for the next point.
int CollectPoint(void* data, const LwPointInfo* info)
{
    static_cast<std::vector<LwPointInfo>*>(data)->push_back(*info);
    return 0;
}
// Counts its calls through data and answers 7 on the second. Any non-zero value would stop the
// scan; 7 is easy to recognise when polyScan hands it back.
int StopAtSecond(void* data, const LwPolygonInfo*) { return ++*static_cast<int*>(data) == 2 ? 7 : 0; }
}  // namespace

TEST(LwHost, TheEditCountsScansAndQueriesByLayerAndSelection)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> grid = b.Grid(2, 1);  // layer 1: 6 points, 2 quads
    b.OnLayer(3).WithSurface("Glass");
    // The grid took points 0 to 5, so this triangle gets 6, 7 and 8, all on layer 3.
    LwPolygonHandle tri = b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    b.SelectPoint(0);
    // Point 7 is the triangle's second corner. With point 0 on layer 1, the selected count is 1
    // for the primary layer and 2 over all layers.
    b.SelectPoint(7);
    b.SelectPolygon(grid[1]);
    // The foreground now covers both layers in use: 6 + 3 = 9 points and 2 + 1 = 3 polygons.
    host.polygons.foreground = {1, 3};
    LwMeshEditOp* op = host.BeginEdit();
    struct Case {
        // layers is a choice of which layers to look at, not a layer number. The last row passes
        // 2, which is none of the three named choices, and counts nothing.
        int layers, mode, points, polygons;
    } cases[] = {{kLwLayerPrimary, kLwCountAll, 6, 2},    {kLwLayerPrimary, kLwCountSelected, 1, 1},
                 {kLwLayerForeground, kLwCountAll, 9, 3}, {kLwLayerAll, kLwCountSelected, 2, 1},
                 {kLwLayerAll, kLwCountAll, 9, 3},        {2, kLwCountAll, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(op->pointCount(op->state, c.layers, c.mode), c.points) << c.layers << " " << c.mode;
        EXPECT_EQ(op->polyCount(op->state, c.layers, c.mode), c.polygons) << c.layers << " " << c.mode;
    }
    // Changed while the edit is open: the scan reads the primary layer at the time of the call, so
    // it now delivers the triangle's three points instead of the grid's six.
    host.polygons.primaryLayer = 3;
    std::vector<LwPointInfo> seen;
    EXPECT_EQ(op->pointScan(op->state, &CollectPoint, &seen, kLwLayerPrimary), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].layer, 2);  // zero-based
    EXPECT_EQ(seen[1].flags, kLwFlagSelected);
    EXPECT_EQ(seen[2].position[1], 1.0);
    int calls = 0;
    // Three polygons are there to visit, so a result of 7 with two calls shows that the scan
    // stopped early and passed the callback's answer through.
    EXPECT_EQ(op->polyScan(op->state, &StopAtSecond, &calls, kLwLayerAll), 7);
    EXPECT_EQ(calls, 2);

    const LwPolygonInfo* info = op->polyInfo(op->state, tri);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->numPnts, 3);
    EXPECT_EQ(info->points[0], host.polygons.Point(6));
    EXPECT_STREQ(info->surface, "Glass");
    // One stable text per surface.
    EXPECT_EQ(op->polyInfo(op->state, tri)->surface, host.polygons.FindSurface("Glass")->name.c_str());
    EXPECT_EQ(info->type, LwMeshBuilder::kFace);
    // An address that is no polygon record has to be recognised by lookup, as with the point id in
    // the curve test.
    EXPECT_EQ(op->polyInfo(op->state, reinterpret_cast<LwPolID>(std::uintptr_t(64))), nullptr);
    EXPECT_EQ(op->polSelect(op->state, tri, 1), 1);
    EXPECT_EQ(tri->flags & kLwFlagSelected, kLwFlagSelected);
    const double to[3] = {5, 6, 7};
    EXPECT_EQ(op->pntMove(op->state, host.polygons.Point(6), to), 1);
    EXPECT_EQ(op->pointInfo(op->state, host.polygons.Point(6))->position[2], 7.0);
    // A removed polygon is unknown until its record is made again.
    host.polygons.RemovePolygon(tri);
    // The handle still points at the record's memory, yet the edit must treat it as unknown, for
    // reading as well as for selecting.
    EXPECT_EQ(op->polyInfo(op->state, tri), nullptr);
    EXPECT_EQ(op->polSelect(op->state, tri, 1), 0);
}

TEST(LwHost, VertexMapsReadByPointAndByPolygon)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    const std::vector<LwPolygonHandle> q = b.Grid(2, 1);
    LwVertexMap* uv = b.Map(0x54585556, "UV", 2);
    // Point 1 is a corner of both quads. It gets one value for the point itself and, on the next
    // line, another that holds for quad q[1] only.
    b.Value(uv, 1, {0.5f, 0.25f});
    b.PolyValue(uv, 1, q[1], {0.75f, 1.0f});
    b.Map(0x54585556, "Wide", 7);
    LwMeshEditOp* op = host.BeginEdit();
    float v[2] = {0, 0};
    // Reads go to the map last chosen with pointVSet, so before any choice there is nothing to
    // read and the answer is 0.
    EXPECT_EQ(op->pointVGet(op->state, host.polygons.Point(1), v), 0);  // nothing selected yet
    EXPECT_EQ(op->pointVSet(op->state, nullptr, 0x54585556, "UV"), uv);
    EXPECT_EQ(op->pointVGet(op->state, host.polygons.Point(1), v), 1);
    EXPECT_EQ(v[1], 0.25f);
    // The quad q[0] has no value of its own at this point. The answer is 0, not a silent fall back
    // to the point's value, so the caller has to ask for that itself.
    EXPECT_EQ(op->pointVPGet(op->state, host.polygons.Point(1), q[0], v), 0);
    EXPECT_EQ(op->pointVPGet(op->state, host.polygons.Point(1), q[1], v), 1);
    EXPECT_EQ(v[0], 0.75f);
    // A null polygon asks for the point's own value, hence 0.5 again after the 0.75 read for q[1].
    EXPECT_EQ(op->pointVPGet(op->state, host.polygons.Point(1), nullptr, v), 1);
    EXPECT_EQ(v[0], 0.5f);
    // A choice that finds no map also drops the earlier one: the read that follows answers 0
    // although "UV" was readable a moment ago.
    EXPECT_EQ(op->pointVSet(op->state, nullptr, 0x57474854, "UV"), nullptr);  // another type
    EXPECT_EQ(op->pointVGet(op->state, host.polygons.Point(1), v), 0);

    auto* scene = static_cast<LwSceneObjectFuncs*>(LwHost::Global(kLwSceneObjectsName, 0));
    ASSERT_NE(scene, nullptr);
    // Type 0 stands for all types, so both maps count. Given a type, the index in the calls below
    // runs within that type only.
    EXPECT_EQ(scene->vmapCount(0), 2);
    EXPECT_EQ(scene->vmapCount(0x57474854), 0);
    EXPECT_STREQ(scene->vmapName(0x54585556, 1), "Wide");
    EXPECT_EQ(scene->vmapDim(0, 1), 7);
    EXPECT_EQ(scene->vmapType(0), 0x54585556u);
    // The indices 2 and -1 lie just outside the two maps on either side and must give null or 0.
    EXPECT_EQ(scene->vmapName(0, 2), nullptr);
    EXPECT_EQ(scene->vmapType(-1), 0u);
}

TEST(LwHost, StateQueryAndSurfaceServices)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    b.WithSurface("Red").PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    host.polygons.SetSurfaceColor("Red", 1, 0, 0);
    host.polygons.Surface("Plain");
    host.polygons.Surface("Default");
    host.polygons.foreground = {1, 3};
    host.polygons.objectName = "Thing";
    auto* state = static_cast<LwStateQueryFuncs*>(LwHost::Global(kLwStateQueryName, 0));
    auto* surfaces = static_cast<LwSurfaceFuncs*>(LwHost::Global(kLwSurfaceFuncsName, 0));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(surfaces, nullptr);
    EXPECT_STREQ(state->layerList(kLwLayerListForeground, nullptr), "1 3");
    EXPECT_STREQ(state->layerList(0, nullptr), "");
    // The object argument has to match objectName, here "Thing"; another name gives null, while a
    // null argument means the current object.
    EXPECT_EQ(state->layerList(kLwLayerListForeground, "Other"), nullptr);
    // With the switch on, layerListText is handed out as it stands whatever the arguments, so a
    // test can feed a module a malformed list such as "1 x 3".
    host.layerListScripted = true;
    host.layerListText = "1 x 3";
    EXPECT_STREQ(state->layerList(0, nullptr), "1 x 3");
    EXPECT_STREQ(state->object(), "Thing");
    EXPECT_EQ(state->surface(), nullptr);
    host.currentSurface = "Red";
    EXPECT_STREQ(state->surface(), "Red");

    void* red = surfaces->byName("Red", "Thing");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(surfaces->byName("Red", "Other"), nullptr);
    EXPECT_EQ(surfaces->byName("None", nullptr), nullptr);
    EXPECT_EQ(surfaces->getFlt(red, "BaseColor")[0], 1.0);
    EXPECT_EQ(surfaces->getFlt(red, "Luminosity"), nullptr);
    // Every surface has a colour of its own, made from the default: a write changes that surface
    // alone. One kept on the shared default answers the shared storage.
    double* shared = surfaces->getFlt(nullptr, "BaseColor");
    double* plain = surfaces->getFlt(surfaces->byName("Plain", nullptr), "BaseColor");
    double* byDefault = surfaces->getFlt(surfaces->byName("Default", nullptr), "BaseColor");
    ASSERT_NE(plain, nullptr);
    // These checks compare addresses: separate storage per surface is what keeps a write to one
    // colour from showing up in another.
    EXPECT_NE(plain, shared);
    EXPECT_NE(plain, byDefault);
    EXPECT_EQ(plain[1], LwPolygonMesh::kDefaultColor[1]);
    // getFlt hands out the surface's own storage, so this plain assignment recolours "Plain" at
    // once, with no call to store it.
    plain[0] = 0.5;
    EXPECT_EQ(host.polygons.FindSurface("Plain")->color[0], 0.5);
    EXPECT_EQ(byDefault[0], LwPolygonMesh::kDefaultColor[0]);
    EXPECT_EQ(shared[0], LwPolygonMesh::kDefaultColor[0]);
    // Without a colour of its own the surface answers the shared default, and a write through that
    // pointer would reach every surface in the same position.
    host.polygons.FindSurface("Default")->ownColor = false;
    EXPECT_EQ(surfaces->getFlt(surfaces->byName("Default", nullptr), "BaseColor"), shared);
    // The surface list in creation order, the layer count, the texture map.
    std::vector<std::string> names;
    for (void* s = surfaces->first("Thing"); s; s = surfaces->next(s)) names.push_back(surfaces->name(s));
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Plain", "Default"}));
    EXPECT_EQ(surfaces->first("Other"), nullptr);
    // The answer is 3 although the foreground lists only two layers and the one polygon is on
    // layer 1: it is not a count of layers in use.
    EXPECT_EQ(state->layerCount(), 3);
    EXPECT_EQ(state->vmap(kLwVMapQueryTexture), nullptr);
    host.currentTextureMap = "UV";
    EXPECT_STREQ(state->vmap(kLwVMapQueryTexture), "UV");
    EXPECT_EQ(state->vmap(0), nullptr);
    host.Withdraw(kLwStateQueryName);
    EXPECT_EQ(LwHost::Global(kLwStateQueryName, 0), nullptr);
}

// The module's road: a face added under a new surface name, then that surface coloured by name;
// the colour stays through the commit, and a rolled-back edit takes its surface with it.
TEST(LwHost, SurfacesAnEditMakesAreColouredByName)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto* surfaces = static_cast<LwSurfaceFuncs*>(LwHost::Global(kLwSurfaceFuncsName, 0));
    ASSERT_NE(surfaces, nullptr);
    // A copy of the ids, taken before any edit, so that both rounds can build their faces on the
    // same three points.
    const std::vector<LwPntID> ids = host.polygons.Live()[0]->ids;
    // The rolled-back round comes first. The committing round then has to make both surfaces
    // afresh, with no colour left over from the first.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        LwMeshEditOp* op = host.BeginEdit();
        ASSERT_NE(op->addFace(op->state, "Left Wall", 3, ids.data()), nullptr);
        ASSERT_NE(op->addFace(op->state, "Right Wall", 3, ids.data()), nullptr);
        // Looked up while the edit is still open: a new surface can be found by name as soon as
        // addFace returns, before any commit.
        double* left = surfaces->getFlt(surfaces->byName("Left Wall", nullptr), "BaseColor");
        double* right = surfaces->getFlt(surfaces->byName("Right Wall", nullptr), "BaseColor");
        ASSERT_NE(left, nullptr);
        ASSERT_NE(left, right);
        ASSERT_NE(left, surfaces->getFlt(nullptr, "BaseColor"));
        for (int k = 0; k < 3; ++k) {
            left[k] = k == 0 ? 1 : 0;
            right[k] = k == 1 ? 1 : 0;
        }
        // done ends the edit either way: 0 commits, kLwEditFailed rolls back. After a rollback
        // left and right belong to surfaces that no longer exist and must not be used.
        op->done(op->state, commit ? 0 : kLwEditFailed, 0);
        if (!commit) {
            EXPECT_EQ(host.polygons.FindSurface("Left Wall"), nullptr);
            continue;
        }
        const LwSurface* l = host.polygons.FindSurface("Left Wall");
        const LwSurface* r = host.polygons.FindSurface("Right Wall");
        ASSERT_NE(l, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::vector<double>(l->color, l->color + 3), (std::vector<double>{1, 0, 0}));
        EXPECT_EQ(std::vector<double>(r->color, r->color + 3), (std::vector<double>{0, 1, 0}));
        // "Default" exists because the first triangle was made without naming a surface; colouring
        // the walls must leave it and the shared default alone.
        const LwSurface* d = host.polygons.FindSurface("Default");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->color[0], LwPolygonMesh::kDefaultColor[0]);
        EXPECT_EQ(host.polygons.DefaultColor()[1], LwPolygonMesh::kDefaultColor[1]);
        const std::string side = LwHost::SidecarText(host.polygons);
        EXPECT_NE(side.find("{\"name\": \"Left Wall\", \"ownColor\": true, \"color\": [1, 0, 0]}"), std::string::npos)
            << side;
    }
}

TEST(LwHost, TheCommandRecordLogsTextsModesAndDones)
{
    LwHost host;
    host.MakeCurrent();
    LwMeshBuilder b(host.polygons);
    b.Point({0, 0, 0});
    LwModCommand* cmd = host.Command();
    host.polygons.objectName = "Old";
    // NEW also clears the object name, and as an accepted command it adds nothing to commandLog,
    // which the count of refusals below relies on.
    EXPECT_EQ(cmd->evaluate(cmd->data, "NEW"), 0);
    EXPECT_TRUE(host.polygons.LivePoints().empty()) << "a new empty object";
    EXPECT_EQ(host.polygons.objectName, "");
    // The layer commands: one quoted argument, nothing after it.
    struct Case {
        const char* text;
        int answer;
        int primary;
        std::vector<int> foreground;
    } cases[] = {
        {"SETALAYER \"3\"", 0, 3, {3}},         {"SETALAYER \"1 2 3 \"", 0, 1, {1, 2, 3}},
        {"SETALAYER \"\"", 0, 1, {1, 2, 3}},    {"SETALAYER 3", 1, 1, {1, 2, 3}},
        {"SETALAYER \"2\" x", 1, 1, {1, 2, 3}}, {"SETALAYER \"0\"", 1, 1, {1, 2, 3}},
        {"SETALAYER \"2x\"", 1, 1, {1, 2, 3}},  {"SETALAYER \"99999999999\"", 1, 1, {1, 2, 3}},
        {"SETALAYER \"2", 1, 1, {1, 2, 3}},     {"NEW x", 1, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmd->evaluate(cmd->data, c.text), c.answer) << c.text;
        EXPECT_EQ(host.polygons.primaryLayer, c.primary) << c.text;
        EXPECT_EQ(host.polygons.foreground, c.foreground) << c.text;
    }
    // Counts the rows with answer 1. Adding a refused row above changes this number.
    EXPECT_EQ(host.commandLog.size(), 7u) << "each refusal logged";
    EXPECT_EQ(host.polygons.layerCount, 3);
    EXPECT_EQ(cmd->evaluate(cmd->data, "SETLAYERNAME \"Walls A\""), 0);
    EXPECT_EQ(host.polygons.layerNames[1], "Walls A");
    // A quote inside the argument makes the command malformed; it is refused whole and the earlier
    // name stays.
    EXPECT_EQ(cmd->evaluate(cmd->data, "SETLAYERNAME \"a\"b\""), 1);
    EXPECT_EQ(host.polygons.layerNames[1], "Walls A");
    EXPECT_NE(LwHost::SidecarText(host.polygons).find("{\"number\": 1, \"name\": \"Walls A\"}"), std::string::npos);
    // Makes the host answer 1 to a command, so a module's handling of failure can be tried.
    host.evaluateAnswer = 1;
    EXPECT_EQ(cmd->evaluate(cmd->data, "SAVE"), 1);
    // commands keeps refused texts too: NEW, the ten rows, two SETLAYERNAME and SAVE make 14. NEW
    // is at index 0, so the first row is at index 1.
    EXPECT_EQ(host.commands.size(), std::size(cases) + 4);
    EXPECT_EQ(host.commands[1], "SETALAYER \"3\"") << "verbatim";
    for (int mode : {kLwEditSelUser, kLwEditSelDirect, kLwEditSelGlobal}) {
        LwMeshEditOp* op = cmd->editBegin(0, 0, mode);
        ASSERT_NE(op, nullptr);
        double xyz[3] = {1, 2, 3};
        EXPECT_NE(op->addPoint(op->state, xyz), nullptr);
        // The first two edits commit and the third fails. NEW had emptied the mesh, so two added
        // points remain out of three.
        op->done(op->state, mode == kLwEditSelGlobal ? kLwEditFailed : kLwEditOk, mode);
        EXPECT_EQ(op->state, nullptr);
    }
    EXPECT_EQ(host.editModes, (std::vector<int>{kLwEditSelUser, kLwEditSelDirect, kLwEditSelGlobal}));
    ASSERT_GE(host.dones.size(), 3u);
    EXPECT_EQ(host.dones[1].selFlags, kLwEditSelDirect);
    EXPECT_EQ(host.dones[2].error, kLwEditFailed);
    EXPECT_EQ(host.polygons.LivePoints().size(), 2u) << "the failed edit rolled back";
    // Evaluated inside an open edit: allowed and logged; a refused edit-begin answers null.
    LwMeshEditOp* open = cmd->editBegin(0, 0, kLwEditSelUser);
    // Taken just before the command, so the check sees exactly one new line for a command accepted
    // inside an open edit; an accepted command outside one adds none.
    const std::size_t logged = host.commandLog.size();
    EXPECT_EQ(cmd->evaluate(cmd->data, "SETALAYER \"2\""), 0);
    EXPECT_EQ(host.commandLog.size(), logged + 1);
    open->done(open->state, kLwEditOk, 0);
    host.refuseEditBegin = true;
    EXPECT_EQ(cmd->editBegin(0, 0, kLwEditSelUser), nullptr);
    host.refuseEditBegin = false;
    // The host's own commit is not a module's done.
    const std::size_t dones = host.dones.size();
    // dones records only calls a module makes to done; a commit through EndEdit must not look like
    // one.
    host.BeginEdit();
    host.EndEdit();
    EXPECT_EQ(host.dones.size(), dones);
}

namespace {
// A handler that draws one move-to per polygon at its first point and records the calls.
std::vector<std::string> g_calls;
// Lives outside the functions because PCreate returns its address and the driver calls through it
// later. PCreate clears it first, so nothing carries over from an earlier run.
LwPolygonHandler g_record;
// Draws a move-to and a line-to at the polygon's first point, so each polygon leaves two draws. It
// asks for point 0 without checking, so the polygons shown need at least one point.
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
// The address of g_calls serves only as a non-null token; PFree ignores what it gets, and nothing
// is really allocated.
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
// Follows the activation protocol: answer 1 for a version it does not know, otherwise fill the
// caller's instance table and answer 0. The slots left null are ones this handler does not offer.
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
    // One unknown index, 7 with two points in the mesh, refuses the whole polygon.
    EXPECT_EQ(mesh.AddPolygon(1, {a, 7}), nullptr);
    // The points are given in reverse, so the position check below reads 4 and 6 from b; a polygon
    // that sorted its points would fail it.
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
    // One character over the limit is refused outright, not cut to 255, and leaves no tag under
    // that identifier.
    EXPECT_FALSE(mesh.SetTag(p, 0x4E4B4E54, std::string(256, 'x')));
    EXPECT_EQ(access->tag(access->data, p, 0x4E4B4E54), nullptr);
    EXPECT_EQ(std::string(access->tag(access->data, p, 0x4E555242)), std::string(255, 'x'));
    // A removed polygon's record is the next one made, with no tags left.
    mesh.RemovePolygon(p);
    EXPECT_EQ(mesh.Polygons(1).size(), 0u);
    // The new polygon gets the very address of the removed one, so an old handle kept by a caller
    // would now name a different polygon. Its tags must therefore be cleared on reuse.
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
    // g_calls is global and may hold entries from an earlier run of this test in the same process.
    g_calls.clear();
    {
        // The block destroys the driver before g_calls is compared, so the calls made on its way
        // out are in the list.
        LwHandlerDriver driver(mesh);
        std::string error;
        ASSERT_TRUE(driver.Start(&PActivate, &LwHost::Global, error)) << error;
        EXPECT_EQ(driver.Description(), "test type");
        driver.Redraw();
        // Two polygons of the handler's type times two draws each; the third polygon has another
        // type and adds none.
        ASSERT_EQ(driver.Draws().size(), 4u);
        EXPECT_EQ(driver.DrawsOf(q)[0].x, 2.0f);
        EXPECT_EQ(driver.DrawsOf(p)[0].a, 1);
        EXPECT_TRUE(driver.DrawsOf(p)[1].lineTo);
        EXPECT_EQ(driver.Tests(), (std::vector<int>{1, 1}));
        EXPECT_EQ(driver.Meshes().size(), 2u);
    }
    // alloc, update and free happen once around the whole redraw, while tstMesh, display and
    // genMesh repeat per polygon, all three for p before any for q.
    const std::vector<std::string> expected = {"create",  "describe", "alloc",   "tstMesh",    "display", "genMesh",
                                               "tstMesh", "display",  "genMesh", "update 0 1", "free",    "destroy"};
    EXPECT_EQ(g_calls, expected);
    LwHandlerDriver refused(mesh);
    std::string error;
    EXPECT_FALSE(refused.Start(nullptr, &LwHost::Global, error));
}

TEST(LwHost, TagWritesThroughTheEdit)
{
    LwHost host;
    LwMeshBuilder b(host.polygons);
    LwPolygonHandle p = b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LwMeshEditOp* op = host.BeginEdit();
    EXPECT_EQ(op->polSetTag(op->state, p, 0x434F4C52, "Red"), 1);
    EXPECT_STREQ(op->polyTag(op->state, p, 0x434F4C52), "Red");
    // A refused write leaves the earlier text in place, so "Red" is still read afterwards.
    EXPECT_EQ(op->polSetTag(op->state, p, 0x434F4C52, std::string(256, 'x').c_str()), 0);
    EXPECT_STREQ(op->polyTag(op->state, p, 0x434F4C52), "Red");
    ASSERT_EQ(host.polygons.editLog.size(), 1u);
    host.polygons.refuseTagWrites = true;
    // A text that would otherwise be accepted: here only the switch refuses it, and the refusal
    // adds one line to editLog, from 1 to 2.
    EXPECT_EQ(op->polSetTag(op->state, p, 0x434F4C52, "Blue"), 0);
    EXPECT_EQ(host.polygons.editLog.size(), 2u);
    host.polygons.refuseTagWrites = false;
    // A null text removes the tag and counts as success, unlike the refused writes, which answer
    // 0.
    EXPECT_EQ(op->polSetTag(op->state, p, 0x434F4C52, nullptr), 1);  // removed
    EXPECT_EQ(op->polyTag(op->state, p, 0x434F4C52), nullptr);
    EXPECT_EQ(op->polSetTag(op->state, reinterpret_cast<LwPolID>(std::uintptr_t(8)), 1, "x"), 0);
}
