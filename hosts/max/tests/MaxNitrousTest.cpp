// The product object's Nitrous display: the answers without a node, with an empty mesh and
// without the mesh's display interface; the default context given to the mesh's display, the
// elements a node hides left out of its render items; the host's redraw, in process and through
// maxhost.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/objects/host/BoxObj.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/MaxGraphics.h"
#include "standins/max/host/MaxHost.h"
#include "testing/max/MaxTestMain.h"

namespace G = MaxSDK::Graphics;

namespace {

// Tests how a MaxObject hands its mesh to the Nitrous viewport in two steps: PrepareDisplay
// readies the mesh's display for a context, then UpdatePerNodeItems asks that display for the
// items of one node. The tests call the two steps by hand, let MaxHost::Redraw drive them, or run
// the maxhost program on a script and read the files it writes. Counters and last contexts kept by
// the display show what reached the mesh. The Nitrous switch in maxsim is shared state, so a test
// that turns it off also restores it.
G::MeshDisplay& DisplayOf(MaxObject& obj)
{
    return *static_cast<G::MeshDisplay*>(obj.MeshM().GetInterface(MESH_DISPLAY2_INTERFACE));
}

G::RenderItem Item(G::MeshElementKind kind)
{
    G::RenderItem item;
    item.kind = kind;
    return item;
}

// Binary mode keeps the bytes as they were written, so two texts can be compared exactly. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(MaxObjectTest, NitrousWithoutNodeMeshOrInterfaceDoesNothing)
{
    // Unbound, the object does not build: its mesh gets vertices by hand.
    const struct {
        const char* name;
        bool node, built, nitrous, answer;
    } cases[] = {
        {"no node", false, false, true, true},
        {"empty mesh", true, false, true, true},
        {"no display interface", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaxObject* box = NewObject(BoxObj::kShortKey);
        if (c.node) NodeOf(box, L"box");
        SizeBox(box, 1, 2, 3);
        if (c.built) box->BuildGObj();
        if (!c.node) box->MeshM().setNumVerts(8);
        EXPECT_EQ(box->MeshM().getNumVerts() > 0, c.built || !c.node);
        maxsim::SetNitrousDisplay(c.nitrous);
        box->renderItems.AddRenderItem(Item(G::kMeshSolid));
        G::UpdateDisplayContext ctx;
        EXPECT_EQ(box->PrepareDisplay(ctx), c.answer);
        // The solid item put in above is gone in all three cases, also where the answer is false:
        // old items are dropped whatever the outcome.
        EXPECT_EQ(box->renderItems.GetNumberOfRenderItems(), 0u);
        G::UpdateNodeContext nodeCtx(box->FindNode());
        G::RenderItemContainer items;
        EXPECT_EQ(box->UpdatePerNodeItems(ctx, nodeCtx, items), c.answer);
        EXPECT_EQ(items.GetNumberOfRenderItems(), 0u);
        EXPECT_EQ(box->MeshM().GetInterface(MESH_DISPLAY2_INTERFACE) != nullptr, c.nitrous);
        // Without the interface DisplayOf would dereference null, so the counters are read only
        // while it is on. They stay at zero because a missing node or an empty mesh ends the work
        // before the mesh's display is asked, although the answer is true.
        if (c.nitrous) {
            EXPECT_EQ(DisplayOf(*box).Prepares(), 0);
            EXPECT_EQ(DisplayOf(*box).ItemRequests(), 0);
        }
        // The third case turned the interface off. It goes back on here so that later tests do not
        // inherit the setting.
        maxsim::SetNitrousDisplay(true);
        if (!c.node) Free(box);
    }
}

TEST_F(MaxObjectTest, NitrousGivesTheMeshItsDefaultContextAndTheNodeItsVisibleItems)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    SizeBox(box, 2, 3, 4);
    box->BuildGObj();
    ASSERT_EQ(box->MeshM().getNumFaces(), 12);
    G::UpdateDisplayContext ctx;
    ctx.SetDisplayTime(160);
    ctx.SetDisplayElements(G::kMeshSolid | G::kMeshWireframe);
    // The expected context is generated separately from the same ctx: two requested elements give
    // two descriptions, at time 160.
    G::GenerateMeshRenderItemsContext want;
    want.GenerateDefaultContext(ctx);
    ASSERT_EQ(want.Descriptions().size(), 2u);
    ASSERT_EQ(want.Time(), 160);

    // A leftover item, so that the zero count after PrepareDisplay shows that the container was
    // emptied.
    box->renderItems.AddRenderItem(Item(G::kMeshWireframe));
    EXPECT_TRUE(box->PrepareDisplay(ctx));
    EXPECT_EQ(box->renderItems.GetNumberOfRenderItems(), 0u);
    G::MeshDisplay& display = DisplayOf(*box);
    EXPECT_EQ(display.Prepares(), 1);
    EXPECT_TRUE(display.LastPrepared() == want);

    // The node hides the wireframe: its items are the solid only, of the object's mesh.
    G::UpdateNodeContext nodeCtx(node);
    nodeCtx.GetRenderNode().SetHiddenElements(G::kMeshWireframe);
    G::RenderItemContainer items;
    EXPECT_TRUE(box->UpdatePerNodeItems(ctx, nodeCtx, items));
    EXPECT_EQ(display.ItemRequests(), 1);
    EXPECT_EQ(display.LastItemsContext().Time(), 160);
    EXPECT_EQ(display.LastItemsContext().Descriptions(), (std::vector<G::MeshElementDescription>{{G::kMeshSolid}}));
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    const G::RenderItem& item = items.GetRenderItem(0);
    EXPECT_EQ(item.kind, G::kMeshSolid);
    EXPECT_EQ(item.node, node);
    EXPECT_TRUE(SameVerts(item.mesh, box->MeshM()));
    // Equal vertices could also come from a copy. The same MeshObj behind both shows that the item
    // refers to the object's own mesh.
    EXPECT_EQ(MaxHost::MeshObj(item.mesh), MaxHost::MeshObj(box->MeshM()));

    // Shown whole, the node gets both elements; the container is the host's, added to.
    G::UpdateNodeContext whole(node);
    // The container still holds the solid item of the call above, so one plus two makes three and
    // the new items start at index 1.
    EXPECT_TRUE(box->UpdatePerNodeItems(ctx, whole, items));
    ASSERT_EQ(items.GetNumberOfRenderItems(), 3u);
    EXPECT_EQ(items.GetRenderItem(1).kind, G::kMeshSolid);
    EXPECT_EQ(items.GetRenderItem(2).kind, G::kMeshWireframe);
    EXPECT_TRUE(display.LastItemsContext() == want);
}

TEST_F(MaxObjectTest, TheHostsRedrawAsksEachObjectOnceAndEachNodeForItsItems)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    SizeBox(box, 1, 1, 1);
    ViewExp view;
    // The redraw displays the object first: the first redraw has the built mesh's items.
    MaxHost::Redraw(view);
    const G::RenderItemContainer* items = MaxHost::RenderItemsOf(node);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->GetNumberOfRenderItems(), 2u);
    EXPECT_EQ(items->GetRenderItem(0).mesh.getNumFaces(), 12);
    EXPECT_EQ(DisplayOf(*box).Prepares(), 1);
    MaxHost::Redraw(view);
    // Nothing changed between the two redraws, yet the count rises from 1 to 2: the mesh's display
    // is prepared again on every redraw.
    EXPECT_EQ(DisplayOf(*box).Prepares(), 2);

    maxsim::SetNitrousDisplay(false);
    MaxHost::Redraw(view);
    // With the interface off the node has no container at all, which differs from an empty one.
    EXPECT_EQ(MaxHost::RenderItemsOf(node), nullptr);
    maxsim::Reset();
    EXPECT_TRUE(maxsim::NitrousDisplay());
}

// A wall created through maxhost and redrawn: its render items hold the wall's mesh.
TEST(MaxNitrousHost, AWallDrawnInMaxhostGivesItsMeshAsRenderItems)
{
    const std::string home = MaxTestSandbox() + "/../cli_home_nitrous";
    std::filesystem::create_directories(home);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before the command below reads it.
    std::ofstream(home + "/S") << "create Wall W\nset Width 0.3\nset Side 2\nset 1404 1\nset Height 2.5\n"
                                  "press 0 0\nrelease 0 0\nmove 3 0\npress 6 0\nrelease 6 0\nrightclick 6 0\nend\n"
                                  "draw d.png\nobj W wall.obj\nitems W items.txt\n";
    const std::string out = RunCommand("cd '" + home + "' && env -u DISPLAY '" + KALDO_MAXHOST + "' --home '" + home +
                                       "' --script S '" + KALDO_MAX_MODULE_FILE + "' 2>&1");
    // The newlines on both sides make the report match as a whole line, so a longer count or an
    // extra element name would not pass.
    EXPECT_NE(out.find("\nitems W: 2 solid wireframe\n"), std::string::npos) << out;
    const std::string obj = ReadFile(home + "/wall.obj");
    EXPECT_EQ(AssimpFaces(home + "/wall.obj"), 12);
    // The two items share one mesh, so the text of the exported wall must appear twice, once under
    // each item's heading.
    EXPECT_EQ(ReadFile(home + "/items.txt"), "# item 0 solid\n" + obj + "# item 1 wireframe\n" + obj);
}
