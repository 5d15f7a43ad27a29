// The box, element, product mesh, wall, floor and stair object panels through their factories,
// against row lists written from their tables: kinds, labels, paths, items, flags, conditions, ids and registered
// paths; labels translated once and those passed as they stand; the product object's stable ids
// and a host copy of a collapsed wall rebuilt from its container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/foundation/Language.h"
#include "core/foundation/MemBlock.h"
#include "core/library/host/ElementObj.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Choice.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/PanelDumpLines.h"
#include "hosts/c4d/tests/TableRecord.h"
#include "testing/c4d/C4dPanelDump.h"

// The two keys are pinned at compile time because they are spelled out again further down: in hex
// inside the BOX and ELEM texts, and as literals in the factory test. If a class key changed, the
// build would stop here instead of failing in row comparisons.
static_assert(BoxObj::kShortKey == 0xbcdf0cb64ec15917ULL);
// This key has 15 hex digits, not 16, so the ELEM text carries it without a leading zero.
static_assert(ElementObj::kShortKey == 0xcc6284d50edcee2ULL);

namespace {

using namespace panel_dump;

// These are macros and not constants because the rows paste them between raw string pieces: the
// compiler joins R"(... "" )" BOX R"(->Prim...)" into one literal, which only works with literal
// text.
#define BOX "BoxObj(bcdf0cb64ec15917)"
#define ELEM "ElementObj(cc6284d50edcee2)"
#define KALDO "KaldoObj(43721c89aab0129f)"
// The greatest finite double, as the dump prints it. A row with min=- and max= this value is in
// effect unbounded, while min=0 with this max only bars negatives.
#define LARGEST "1.7976931348623157e+308"

// From the group "Boolean" on: the boolean section with the auto-parent rows, "Box", the
// rectangle tool's section with its depth, the UV section.
const Lines kBoxOwnRows = {
    R"(C4dGroupControl "Boolean"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
    R"(C4dEnumControl "Boolean Mode" BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->BoolMode(ac193ca9147a4c53) items=[Off|Add|Sub|Int] cond=0 id=* parent=* ids=5)",
    R"(C4dBoolControl "Reduce" BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->Reduce(df95f7aa8d070204) cond=1 id=* parent=* ids=1)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
    R"(C4dBtnControl "Change Parent" Choice(bcdf0cb64ec15917) cond=0 id=* parent=* ids=1)",
    R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->BoolAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
    R"(C4dGroupControl "Box"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dEnumControl "" )" BOX R"(->Prim(d9861f4b628dd5af) items=[Box|Pyramid] cond=0 id=* parent=G3 ids=3)",
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" RectTool(2b792b227ece4418)->Mode(64f16b900d28cd3c) items=[Center|Corner|Rotate] cond=0 id=* parent=G4 ids=4)",
    R"(C4dDblVec3Control "Center" RectTool(2b792b227ece4418)->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G4 ids=3)",
    R"(C4dDblControl "Size X" RectTool(2b792b227ece4418)->Size(e51a343c738fc65f)->X(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G4 ids=1)",
    R"(C4dDblControl "Size Y" RectTool(2b792b227ece4418)->Size(e51a343c738fc65f)->Y(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G4 ids=1)",
    R"(C4dEnumControl "" CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5) items=[2D|3D] cond=0 id=* parent=G4 ids=3)",
    R"(C4dDblControl "Height" CsTool(b7ac79c6e1e21463)->Depth(c192119123276a27) unit=1 min=-)" LARGEST " max=" LARGEST
    R"( step=1 cond=1 id=* parent=G4 ids=1)",
    R"(C4dGroupControl "UV Maps" GObj(e5c5a9c57e4526ba) flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dBoolControl "Make UV Map" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->Active(df95f7aa8d070204) cond=0 id=* parent=G5 ids=1)",
    R"(C4dBoolControl "Real-World Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->RealWorld(df95f7aa8d070204) cond=1 id=* parent=G5 ids=1)",
    R"(C4dDblControl "U Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeU(c192119123276a27) unit=1 min=-)" LARGEST
    " max=" LARGEST R"( step=1 cond=1 id=* parent=G5 ids=1)",
    R"(C4dDblControl "V Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeV(c192119123276a27) unit=1 min=-)" LARGEST
    " max=" LARGEST R"( step=1 cond=1 id=* parent=G5 ids=1)",
};

// Own groups start at G2 because the edit section takes G0 and "Snapping" takes G1. Both Lib rows
// name the same path, which is why that path is registered twice. An id of * stands for a masked
// number, so only group ids are compared here.
const Lines kElementOwnRows = {
    R"(C4dGroupControl "Element"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dGxControl "Lib"  views=[)" ELEM R"(->Lib(9f7d0e96324b3c38)] cond=0 id=* parent=G2 ids=1)",
    R"(C4dLibViewControl "Lib" )" ELEM R"(->Lib(9f7d0e96324b3c38) cond=0 id=* parent=G2 ids=4)",
};

// The whole product object panel: no edit section; ids from 450000 in row order.
const Lines kKaldoRows = {
    R"(C4dGroupControl "KALDO Object"  flags=0,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dStaticTextControl ""  cond=0 id=450000 parent=G0 ids=1)",
    R"(C4dHiddenDataControl "" )" KALDO R"(->Points(8b586ac0ff02cff2) cond=0 id=450001 parent=G0 ids=1)",
    R"(C4dHiddenDataControl "" )" KALDO R"(->Polys(67b4f4f93a8cfd10) cond=0 id=450002 parent=G0 ids=1)",
    R"(C4dHiddenDataControl "" )" KALDO R"(->UVMaps(ad00246774ac0022) cond=0 id=450003 parent=G0 ids=1)",
    R"(C4dHiddenDataControl "" )" KALDO R"(->Materials(f4112ff31a30d704) cond=0 id=450004 parent=G0 ids=3)",
    "path " KALDO "->Points(8b586ac0ff02cff2) grow=1",
    "path " KALDO "->Polys(67b4f4f93a8cfd10) grow=1",
    "path " KALDO "->UVMaps(ad00246774ac0022) grow=1",
    "path " KALDO "->Materials(f4112ff31a30d704) grow=1",
};

// A cell's stream.
std::string Bytes(const Cell& cell)
{
    // The cell is exported to a block and the block's pieces are joined into one string, so two
    // cells can be compared byte by byte even when their blocks are split into pieces.
    MemBlock block;
    {
        // The inner scope ends the writer before the block's size and pieces are read below.
        MemBlockWriter writer(block);
        // The failure text is exactly 8 characters long, so a failed export does not pass the
        // "more than 8 bytes" check made on points and polygons in the collapse test.
        if (!cell.Export(writer, false)) return "(failed)";
    }
    std::string out;
    // The content size, not the number of pieces, decides where to stop, since the last piece may
    // be only partly filled.
    const unsigned long long size = block.ContentSize();
    // Each round appends a full piece or what is left, whichever is smaller. With pieces of 1024
    // bytes and 1500 bytes of content, it would append 1024, then 476, and stop.
    for (const Block* b = block.FirstPiece(); b && out.size() < size; b = b->next)
        out.append(reinterpret_cast<const char*>(b->data),
                   std::size_t(std::min<unsigned long long>(block.PieceSize(), size - out.size())));
    return out;
}

using C4dObjectPanels = C4dPluginFixture;

}  // namespace

// Each dump is checked in two parts: the opening shared with other objects, then the object's own
// rows from its first own group to the end. A row added, lost or moved in either part fails the
// comparison.
TEST_F(C4dObjectPanels, TemplatesHoldTheirTablesRows)
{
    const Lines box = C4dPanelDump(*BoxObj_GetNumPanel());
    EXPECT_EQ(Opening(box), SnappingOpening());
    EXPECT_EQ(From(box, R"(C4dGroupControl "Boolean")"), kBoxOwnRows);
    // Registered paths are checked apart from the rows. The count of 1 fails both when the "Prim"
    // path is missing and when it is registered twice.
    const Lines boxPaths = Paths(box);
    EXPECT_EQ(std::count(boxPaths.begin(), boxPaths.end(), BOX "->Prim(d9861f4b628dd5af) grow=1"), 1);
    EXPECT_EQ(boxPaths.front(), "G_C4dChoiceTool(9fbe7208e5b44f25) grow=1") << "the edit section's registration";

    const Lines element = C4dPanelDump(*ElementObj_GetNumPanel());
    EXPECT_EQ(Opening(element), SnappingOpening());
    EXPECT_EQ(From(element, R"(C4dGroupControl "Element")"), kElementOwnRows);
    // The library row follows the preview's one id.
    const ObjPanel* e = ElementObj_GetNumPanel();
    // The last two children are read by index, so the test must stop here if there are fewer;
    // otherwise the index would go negative.
    ASSERT_GE(e->ChildCount(), 2);
    const auto* preview = dynamic_cast<const ObjPanelControl*>(e->ChildAt(e->ChildCount() - 2));
    const auto* browser = dynamic_cast<const ObjPanelControl*>(e->ChildAt(e->ChildCount() - 1));
    ASSERT_TRUE(preview && browser);
    EXPECT_EQ(browser->ItemId(), preview->ItemId() + 1);
    // ElementObj/Lib registered twice, the copies equal.
    const Lines paths = Paths(element);
    // The two indices below count back from the end, so at least two paths are needed before they
    // are read.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[paths.size() - 1], ELEM "->Lib(9f7d0e96324b3c38) grow=1");
    EXPECT_EQ(paths[paths.size() - 2], ELEM "->Lib(9f7d0e96324b3c38) grow=1");
    // The dump lines above show only that the two paths print alike. This compares the registered
    // TagPath objects themselves.
    const Container<TagPath>& registered = e->TagPaths();
    EXPECT_TRUE(*registered[registered.Count() - 1] == *registered[registered.Count() - 2]);

    // Here the raw dump is compared, real ids and path lines included, because this panel's ids
    // must not move: the collapse test finds mesh data in the container by such ids. A new row in
    // the middle would shift the ids after it.
    EXPECT_EQ(C4dPanelDump(*KaldoObj_GetNumPanel()), kKaldoRows);
}

// Each factory is called twice and must hand back the same panel, so callers share one template
// per class and a change made to it is seen by the others.
TEST_F(C4dObjectPanels, OneTemplatePerFactoryKeyedByItsClass)
{
    // The key look-up comes after the factory call in each round, so it is tested against a panel
    // that has already been built.
    const struct {
        ObjPanel* (*factory)();
        unsigned long long key;
    } cases[] = {{&BoxObj_GetNumPanel, 0xbcdf0cb64ec15917ULL},
                 {&ElementObj_GetNumPanel, 0xcc6284d50edcee2ULL},
                 {&KaldoObj_GetNumPanel, KaldoObj::kShortKey}};
    for (const auto& c : cases) {
        ObjPanel* first = c.factory();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.factory(), first);
        EXPECT_EQ(Choice::GetNumPanel(c.key), first);
        EXPECT_EQ(first->OwnerKey(), c.key);
    }
    EXPECT_NE(BoxObj_GetNumPanel(), ElementObj_GetNumPanel());

    // The index is the tag's position in the class, counted from 0. The last three names must give
    // -1: "pan" shows that case counts, "" that an empty name matches nothing, and "Lib" is a tag
    // of another object.
    const struct {
        const char* name;
        int index;
    } tags[] = {{"SetSuggest", 0}, {"UV", 1},  {"Points", 2}, {"Polys", 3}, {"UVMaps", 4},
                {"Materials", 5},  {"Pan", 6}, {"pan", -1},   {"", -1},     {"Lib", -1}};
    for (const auto& t : tags) EXPECT_EQ(KaldoObj::StatTagFind(t.name), t.index) << t.name;
}

// The look-up set here marks a translated text with a leading "~", so one glance at a row tells
// whether its label went through translation or was passed as it stands.
TEST_F(C4dObjectPanels, LabelsAreTranslatedOnceButThoseTheTablesPassAsTheyStand)
{
    // The look-up must be in place before the first factory call, since labels are translated
    // while a panel is built and then kept, as the last check of this test shows.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines box = C4dPanelDump(*BoxObj_GetNumPanel());
    const Lines element = C4dPanelDump(*ElementObj_GetNumPanel());
    const Lines kaldo = C4dPanelDump(*KaldoObj_GetNumPanel());
    // The former look-up goes back before the first assertion: a failing ASSERT leaves the test at
    // once and would otherwise leave the "~" look-up set.
    SetLabelLookupHook(previous);
    const Lines boxOwn = From(box, R"(C4dGroupControl "~Box")");
    // Stops the test before rows 0 and 1 are indexed, for instance if the group label was not
    // translated and the head was not found.
    ASSERT_GE(boxOwn.size(), 2u);
    EXPECT_EQ(boxOwn[0], R"(C4dGroupControl "~Box"  flags=0,1 cond=0 id=G3 parent=802 ids=3)");
    // Item texts are translated like labels, but an empty label stays empty instead of turning
    // into "~".
    EXPECT_EQ(boxOwn[1], R"(C4dEnumControl "" )" BOX
                         R"(->Prim(d9861f4b628dd5af) items=[~Box|~Pyramid] cond=0 id=* parent=G3 ids=3)");
    // This row is taken straight from the dump and still holds its real id, so it has to be masked
    // by hand; the rows returned by From already have theirs masked.
    EXPECT_EQ(Masked(box[1]), R"(C4dBtnControl "~Edit" G_C4dChoiceTool(9fbe7208e5b44f25) cond=1 id=* parent=G0 ids=1)");
    const Lines elementOwn = From(element, R"(C4dGroupControl "~Element")");
    ASSERT_EQ(elementOwn.size(), 3u);
    // Only the group's label is translated; the two "Lib" rows keep theirs without "~".
    EXPECT_NE(elementOwn[1].find(R"(C4dGxControl "Lib" )"), std::string::npos);
    EXPECT_NE(elementOwn[2].find(R"(C4dLibViewControl "Lib" )"), std::string::npos);
    ASSERT_GE(kaldo.size(), 2u);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "starts with". The same idiom is used throughout these tests.
    EXPECT_EQ(kaldo[0].rfind(R"(C4dGroupControl "~KALDO Object" )", 0), 0u);
    EXPECT_EQ(kaldo[1].rfind(R"(C4dStaticTextControl "" )", 0), 0u);
    // Kept once built: the same texts after the look-up is back.
    EXPECT_EQ(C4dPanelDump(*BoxObj_GetNumPanel()), box);
}

// The test follows one mesh through three places: the collapsed object's cells, the ids its panel
// and parameter table give them, and the host container. A copy that has only the container must
// then yield the same bytes.
TEST_F(C4dObjectPanels, ACollapsedWallsProductObjectTakesItsStableIdsAndACopyRebuildsFromItsContainer)
{
    BaseObject* wall = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(wall), nullptr);
    // Execute is handed only the scene, so the wall has to be the active object before the command
    // runs.
    doc->SetActiveObject(wall, SELECTION_NEW);
    CollapseCmd command;
    command.Execute(*scene);
    // The result is expected as the document's first object; the cast below confirms that it is a
    // product object and not the wall still standing there.
    BaseObject* product = doc->GetFirstObject();
    ASSERT_NE(product, nullptr);
    C4dObject* bridge = C4dWrap::BridgeOf(product);
    ASSERT_NE(bridge, nullptr);
    auto* kaldo = dynamic_cast<KaldoObj*>(&bridge->GObjM());
    ASSERT_NE(kaldo, nullptr);
    // This is the panel of the object itself, not the shared template: it has 11 hidden rows where
    // the template has 4.
    ObjPanel* panel = bridge->PanelM();
    ASSERT_NE(panel, nullptr);
    std::vector<int> ids;
    std::vector<int> counts;
    // Other controls, such as the group and the static text, are skipped. Ids and counts are
    // pushed together, so position i in both lists means the same hidden row.
    for (int i = 0; i < panel->ChildCount(); ++i)
        if (const auto* h = dynamic_cast<const C4dHiddenDataControl*>(panel->ChildAt(i))) {
            ids.push_back(h->ItemId());
            counts.push_back(h->WindowIdCount());
        }
    // The mesh rows, then the hidden tags of the object: "SetSuggest" and the UV options, each
    // with the id of its record in the build's table.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1}));
    // The class must have a parameter table by now; the records are then looked up in it one by
    // one through their paths.
    SSlave<ParameterMap> map = ParameterMap::FindParameterMap(KaldoObj::kShortKey);
    ASSERT_TRUE(map.Obj());
    // The order matters: entry i is compared with the i-th hidden row of the panel. The counts
    // repeat those checked above, so "Materials", fourth in both lists, takes 3 ids and the others
    // 1.
    const struct {
        const char* path;
        int count, type;
    } records[] = {
        {KALDO "->Points(8b586ac0ff02cff2)", 1, 25},
        {KALDO "->Polys(67b4f4f93a8cfd10)", 1, 29},
        {KALDO "->UVMaps(ad00246774ac0022)", 1, 29},
        {KALDO "->Materials(f4112ff31a30d704)", 3, 27},
        {KALDO "->SetSuggest(ff2d53f85c342a6e)", 1, 2},
        {KALDO "->UV(9024a2d9309f72af)->Active(df95f7aa8d070204)", 1, 2},
        {KALDO "->UV(9024a2d9309f72af)->RealWorld(df95f7aa8d070204)", 1, 2},
        {KALDO "->UV(9024a2d9309f72af)->StretchMode(7f8256ccd17e9c23)", 1, 2},
        {KALDO "->UV(9024a2d9309f72af)->SizeU(c192119123276a27)", 1, 5},
        {KALDO "->UV(9024a2d9309f72af)->SizeV(c192119123276a27)", 1, 5},
        {KALDO "->UV(9024a2d9309f72af)->Ratio(8a5ac86916b5e1e4)", 1, 4},
    };
    // Equal lengths are required before the loop, which uses one index for both lists.
    ASSERT_EQ(ids.size(), std::size(records));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The record is found by path and only then compared by id, so a row that kept its id but
        // changed its path, or the reverse, is caught.
        const s_ParameterMapRecord* found = TableRecord(KaldoObj::kShortKey, records[i].path);
        ASSERT_NE(found, nullptr) << records[i].path;
        EXPECT_EQ(found->id, ids[i]) << records[i].path;
        EXPECT_EQ(found->id_count, records[i].count) << records[i].path;
        EXPECT_EQ(int(found->type), records[i].type) << records[i].path;
    }

    // Only the first four ids are looked up: points, polygons, UV maps and materials. They are the
    // data the copy below needs, and each must have an entry in the container.
    const BaseContainer* data = product->GetDataInstance();
    for (int i = 0; i < 4; ++i) EXPECT_NE(data->GetDataPointer(ids[std::size_t(i)]), nullptr) << ids[std::size_t(i)];
    // A host copy (its node data copies nothing) rebuilds its mesh from the container.
    BaseObject* copy = product->GetClone(0);
    ASSERT_NE(copy, nullptr);
    // The copy goes in right after the product at the top level, and the document owns it from
    // here on.
    doc->InsertObject(copy, nullptr, product);
    C4dObject* copyBridge = C4dWrap::BridgeOf(copy);
    ASSERT_NE(copyBridge, nullptr);
    // This call must come before the tags are read: the node data copies nothing, so until then
    // the copy's mesh exists only as entries in its container.
    copyBridge->InitGObj(copy);
    auto* copied = dynamic_cast<KaldoObj*>(&copyBridge->GObjM());
    ASSERT_NE(copied, nullptr);
    // The casts to int give the list one element type, so the loop variable can be passed to
    // TagValueAt and printed in the messages.
    for (int tag : {int(KaldoObj::kPoints), int(KaldoObj::kPolys), int(KaldoObj::kUVMaps), int(KaldoObj::kMaterials)}) {
        const Tag* a = kaldo->TagValueAt(tag);
        const Tag* b = copied->TagValueAt(tag);
        ASSERT_TRUE(a && b && a->Value() && b->Value()) << tag;
        // Points and polygons must also be longer than 8 bytes. Without this, two meshes that both
        // came out empty could compare equal and the test would prove nothing.
        if (tag == KaldoObj::kPoints || tag == KaldoObj::kPolys) {
            EXPECT_GT(Bytes(*a->Value()).size(), 8u) << tag;
        }
        // Comparing exported bytes needs no knowledge of each cell's layout, so one line serves
        // four different kinds of data.
        EXPECT_EQ(Bytes(*a->Value()), Bytes(*b->Value())) << tag;
    }
}

namespace {

// Like BOX and ELEM, these are literals to be pasted into rows. WALL, NETT, ARCT and ANGT are path
// starts, while DEPTH is a whole path and FLOOR the first two steps of one.
#define WALL "WallObj(5c1ed0408b2e4e42)"
#define NETT "NetTool(ee7a389c9cc9edae)"
#define DEPTH "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"
#define FLOOR "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)"
#define ARCT "ArcTool(2211fb2c6da7b762)"
#define ANGT "AngleTool(9133e7b64c87761)"
// DIST and INTC close a path with the key in brackets that the dump prints after the last step.
// INTC follows switches, counts and choices alike, for example "CustSurf", "Count" and "Mode2D3D".
#define DIST "(c192119123276a27)"
#define INTC "(df95f7aa8d070204)"
// The two ranges differ only in their minimum. Heights use ANY_LENGTH and may be negative; widths,
// radii, offsets and thicknesses use POS_LENGTH and stop at 0.
#define ANY_LENGTH "unit=1 min=-" LARGEST " max=" LARGEST " step=1"
#define POS_LENGTH "unit=1 min=0 max=" LARGEST " step=1"

// The wall's group: "Side Surfaces", "Side", "Width" and "Height" passed as they stand.
const Lines kWallOwnRows = {
    R"(C4dGroupControl "Wall"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dBoolControl "Side Surfaces" )" WALL "->CustSurf" INTC R"( cond=0 id=* parent=G3 ids=1)",
    R"(C4dEnumControl "Side" )" NETT
    R"(->Side(8c996939f313b6db) items=[Left|Right|Center] cond=0 id=* parent=G3 ids=4)",
    R"(C4dDblControl "Width" )" NETT "->Width" DIST " " POS_LENGTH " cond=0 id=* parent=G3 ids=1",
    R"(C4dEnumControl "" )" DEPTH R"( items=[2D|3D] cond=0 id=* parent=G3 ids=3)",
    R"(C4dDblControl "Height" )" WALL "->Height" DIST " " ANY_LENGTH " cond=1 id=* parent=G3 ids=1",
};
// One path for each of the five controls above, in row order; the group row has none. The paths
// belong to three classes, since side and width sit in the chain tool and the 2D/3D choice in its
// base settings.
const Lines kWallOwnPaths = {
    WALL "->CustSurf" INTC " grow=1", NETT "->Side(8c996939f313b6db) grow=1",
    NETT "->Width" DIST " grow=1",    DEPTH " grow=1",
    WALL "->Height" DIST " grow=1",
};

// The whole floor panel: the edit section, "Auto Parent" with the picked objects' rows, "Floor".
const Lines kFloorRows = {
    kEditRows[0],
    kEditRows[1],
    R"(C4dGroupControl "Auto Parent"  flags=0,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G1 ids=2)",
    R"(C4dBtnControl "Change Parent" Choice(272215b8bb8cfe5c) cond=0 id=* parent=* ids=1)",
    R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
    R"(C4dGroupControl "Floor"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dEnumControl "" )" FLOOR R"(->Mode(ac21933b443f24e3) items=[Floor|Ceiling] cond=0 id=* parent=G2 ids=3)",
    R"(C4dBoolControl "Reduce" )" FLOOR "->Reduce" INTC R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dIntControl "Count" )" FLOOR "->Count" INTC R"( min=1 max=2147483647 step=1 cond=0 id=* parent=G2 ids=1)",
    R"(C4dDblControl "Offset" )" FLOOR "->Offset" DIST " " POS_LENGTH " cond=0 id=* parent=G2 ids=1",
    R"(C4dEnumControl "" )" FLOOR "->Mode2D3D" INTC R"( items=[2D|3D] cond=0 id=* parent=G2 ids=3)",
    R"(C4dDblControl "Thickness" )" FLOOR "->Thickness" DIST " " POS_LENGTH " cond=1 id=* parent=G2 ids=1",
};
// The auto-parent section registers its two paths growing by 4.
const Lines kFloorPaths = {
    "G_C4dChoiceTool(9fbe7208e5b44f25) grow=1",
    "Choice(272215b8bb8cfe5c) grow=4",
    "Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) grow=4",
    FLOOR "->Mode(ac21933b443f24e3) grow=1",
    FLOOR "->Reduce" INTC " grow=1",
    FLOOR "->Count" INTC " grow=1",
    FLOOR "->Offset" DIST " grow=1",
    FLOOR "->Mode2D3D" INTC " grow=1",
    FLOOR "->Thickness" DIST " grow=1",
};

// The stairs' own groups (after the snapping and steps sections: group 5).
const Lines kArcStairOwnRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dEnumControl "" )" ARCT
    R"(->Mode(a06e509ce2742276) items=[3 point|Tangent|Angle] cond=0 id=* parent=G5 ids=4)",
    R"(C4dDblVec3Control "Center" )" ARCT R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G5 ids=3)",
    R"(C4dDblControl "Radius" )" ARCT "->Size(e03705ad3574711c)->Radius" DIST " " POS_LENGTH
    " cond=0 id=* parent=G5 ids=1",
    R"(C4dDblControl "Angle" )" ARCT
    "->Size(e03705ad3574711c)->Angle(8a5ac86916b5e1e4) unit=2 min=-6.2831853071795862"
    " max=6.2831853071795862 step=0.017453292519943295 cond=0 id=* parent=G5 ids=1",
    R"(C4dEnumControl "" )" DEPTH R"( items=[2D|3D] cond=0 id=* parent=G5 ids=3)",
    R"(C4dDblControl "Height" ArcStairObj(1345dc7006da498f)->Height)" DIST " " ANY_LENGTH
    " cond=1 id=* parent=G5 ids=1",
};
// The separator at the end belongs to this group: the chain tool's "Line" section must start right
// after it.
const Lines kLineStairOwnRows = {
    R"(C4dGroupControl "Stairs"  flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dEnumControl "" )" NETT R"(->Side(8c996939f313b6db) items=[Left|Right|Center] cond=0 id=* parent=G5 ids=4)",
    R"(C4dDblControl "Width" )" NETT "->Width" DIST " " POS_LENGTH " cond=0 id=* parent=G5 ids=1",
    R"(C4dEnumControl "" )" DEPTH R"( items=[2D|3D] cond=0 id=* parent=G5 ids=3)",
    R"(C4dDblControl "Height" LineStairObj(96d55c701af44720)->Height)" DIST " " ANY_LENGTH
    " cond=1 id=* parent=G5 ids=1",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G5 ids=1)",
};
const Lines kSpiralStairOwnRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dDblControl "Angle" )" ANGT "->Angle(8a5ac86916b5e1e4) unit=2 min=-" LARGEST " max=" LARGEST
    " step=0.017453292519943295 cond=0 id=* parent=G5 ids=1",
    R"(C4dDblControl "Radius" )" ANGT "->Radius" DIST " " POS_LENGTH " cond=0 id=* parent=G5 ids=1",
    R"(C4dEnumControl "" )" DEPTH R"( items=[2D|3D] cond=0 id=* parent=G5 ids=3)",
    R"(C4dDblControl "Height" SpiralStairObj(b1c1c72269112a3f)->Height)" DIST " " ANY_LENGTH
    " cond=1 id=* parent=G5 ids=1",
};

// The lines of the dump from the first one starting with head, n of them.
Lines Slice(const Lines& dump, const std::string& head, std::size_t n)
{
    // From runs to the end of the dump, so the list is cut to n rows. If fewer are left, the
    // shorter list is returned as it is and the caller's comparison fails on length.
    Lines out = From(dump, head);
    if (out.size() > n) out.resize(n);
    return out;
}

// Whether the registered paths hold want as one run.
bool HoldsRun(const Lines& paths, const Lines& want)
{
    // The wanted paths must stand next to each other and in order: for want {a, b}, the list {x,
    // a, b} passes and {a, x, b} does not. That leaves room for the paths of shared sections
    // before and after.
    return std::search(paths.begin(), paths.end(), want.begin(), want.end()) != paths.end();
}

// The panel's group lines: label and flags.
Lines Groups(const Lines& dump)
{
    // The text is cut before " cond=", so 'C4dGroupControl "Wall"  flags=0,1 cond=0 id=G3 ...'
    // becomes 'C4dGroupControl "Wall"  flags=0,1'. A path printed between label and flags stays
    // in, as with "UV Maps". Horizontal groups start with another word and are left out.
    Lines out;
    for (const std::string& l : dump)
        if (l.rfind("C4dGroupControl ", 0) == 0) out.push_back(l.substr(0, l.find(" cond=")));
    return out;
}

// The quotes and spaces are part of the search, so only a whole label matches: "Side" is not found
// in a row labelled "Side Surfaces".
bool HasLabel(const Lines& dump, const std::string& label)
{
    for (const std::string& l : dump)
        if (l.find(" \"" + label + "\" ") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(C4dObjectPanels, WallFloorAndStairTemplatesHoldTheirTablesRows)
{
    const Lines wall = C4dPanelDump(*WallObj_GetNumPanel());
    EXPECT_EQ(Slice(wall, R"(C4dGroupControl "Wall")", kWallOwnRows.size()), kWallOwnRows);
    const Lines afterWall = From(wall, R"(C4dGroupControl "Wall")");
    // There must be at least one row after the wall's own, because the next line reads it.
    ASSERT_GT(afterWall.size(), kWallOwnRows.size());
    EXPECT_EQ(afterWall[kWallOwnRows.size()].rfind(R"(C4dGroupControl "Line" )", 0), 0u) << "the chain section";
    EXPECT_TRUE(HoldsRun(Paths(wall), kWallOwnPaths));

    const Lines floor = C4dPanelDump(*FloorObj_GetNumPanel());
    // With an empty head the list starts at the first row, so the whole floor panel is compared.
    // The paths are compared in full too, not as a run.
    EXPECT_EQ(From(floor, ""), kFloorRows);
    EXPECT_EQ(Paths(floor), kFloorPaths);

    const struct {
        ObjPanel* (*factory)();
        const char* head;
        const Lines* rows;
    } stairs[] = {{&ArcStairObj_GetNumPanel, R"(C4dGroupControl "Tool")", &kArcStairOwnRows},
                  {&LineStairObj_GetNumPanel, R"(C4dGroupControl "Stairs")", &kLineStairOwnRows},
                  {&SpiralStairObj_GetNumPanel, R"(C4dGroupControl "Tool")", &kSpiralStairOwnRows}};
    for (const auto& s : stairs) {
        const Lines dump = C4dPanelDump(*s.factory());
        EXPECT_EQ(Slice(dump, s.head, s.rows->size()), *s.rows) << s.head;
        // Each own row registered once with growth 1, in row order.
        Lines own;
        // The expected paths are taken from the rows themselves, so the tables need no second
        // list. The first quote followed by a space closes the label, even an empty one; the path
        // starts two characters later and ends at the next space.
        for (const std::string& row : *s.rows) {
            const std::size_t at = row.find("\" ");
            const std::size_t end = row.find(' ', at + 2);
            // Groups and separators name no path, so what was cut out of them is dropped.
            if (row.rfind("C4dGroupControl", 0) == 0 || row.rfind("C4dSeparatorControl", 0) == 0) continue;
            own.push_back(row.substr(at + 2, end - at - 2) + " grow=1");
        }
        EXPECT_TRUE(HoldsRun(Paths(dump), own)) << s.head;
    }
    // Of the three stairs in the loop, only this one is followed by a chain section, so that is
    // checked separately.
    const Lines line = C4dPanelDump(*LineStairObj_GetNumPanel());
    const Lines lineOwn = From(line, R"(C4dGroupControl "Stairs")");
    ASSERT_GT(lineOwn.size(), kLineStairOwnRows.size());
    EXPECT_EQ(lineOwn[kLineStairOwnRows.size()].rfind(R"(C4dGroupControl "Line" )", 0), 0u);

    // The rectangle stair: the edit, snapping, steps and rectangle tool sections alone.
    const Lines rect = C4dPanelDump(*RectStairObj_GetNumPanel());
    // Exactly seven rows to the end: the group, mode, center, two sizes, the 2D/3D choice and the
    // height. The box has the same seven under G4; here they are under G5.
    const Lines tool = From(rect, R"(C4dGroupControl "Tool")");
    ASSERT_EQ(tool.size(), 7u);
    EXPECT_EQ(tool[1].rfind(R"(C4dEnumControl "" RectTool(2b792b227ece4418)->Mode)", 0), 0u);
    // The height comes from the tool's own depth here, whereas the other three stairs keep a
    // "Height" tag of their own.
    EXPECT_EQ(tool[6], R"(C4dDblControl "Height" CsTool(b7ac79c6e1e21463)->Depth)" DIST " " ANY_LENGTH
                       " cond=1 id=* parent=G5 ids=1");
}

// Only the group lines are compared, but as complete lists, so a section that is added, dropped,
// renamed or moved fails even where the row tables do not reach.
TEST_F(C4dObjectPanels, WallFloorAndStairPanelsSections)
{
    const Lines wall = C4dPanelDump(*WallObj_GetNumPanel());
    const Lines floor = C4dPanelDump(*FloorObj_GetNumPanel());
    const Lines arc = C4dPanelDump(*ArcStairObj_GetNumPanel());
    const Lines line = C4dPanelDump(*LineStairObj_GetNumPanel());
    const Lines spiral = C4dPanelDump(*SpiralStairObj_GetNumPanel());
    const Lines rect = C4dPanelDump(*RectStairObj_GetNumPanel());
    EXPECT_EQ(Groups(wall), (Lines{R"(C4dGroupControl ""  flags=0,1)", R"(C4dGroupControl "Snapping"  flags=1,1)",
                                   R"(C4dGroupControl "Boolean"  flags=0,1)", R"(C4dGroupControl "Wall"  flags=0,1)",
                                   R"(C4dGroupControl "Line"  flags=0,1)",
                                   R"(C4dGroupControl "UV Maps" GObj(e5c5a9c57e4526ba) flags=0,1)"}));
    EXPECT_EQ(Groups(floor), (Lines{R"(C4dGroupControl ""  flags=0,1)", R"(C4dGroupControl "Auto Parent"  flags=0,1)",
                                    R"(C4dGroupControl "Floor"  flags=0,1)"}));
    // These three sections sit between "Snapping" and a stair's own group. With the edit section
    // as G0 and "Snapping" as G1 they take G2 to G4, which is why the own groups are G5.
    const Lines steps = {R"(C4dGroupControl "Steps"  flags=0,1)", R"(C4dGroupControl "Railing"  flags=0,1)",
                         R"(C4dGroupControl "Beams"  flags=0,1)"};
    // One line per stair: its dump, the flags of its "Snapping" group, the label of its own group,
    // and whether the "Platform" and "Sides per Segment" rows must be present or absent.
    const struct {
        const Lines* dump;
        const char* snapFlags;
        const char* own;
        bool platform, sidesPerSegment;
    } stairs[] = {{&arc, "1,0", "Tool", false, true},
                  {&line, "1,1", "Stairs", true, false},
                  {&spiral, "1,0", "Tool", false, true},
                  {&rect, "1,1", "Tool", false, false}};
    for (const auto& s : stairs) {
        Lines want = {R"(C4dGroupControl ""  flags=0,1)",
                      std::string(R"(C4dGroupControl "Snapping"  flags=)") + s.snapFlags};
        want.insert(want.end(), steps.begin(), steps.end());
        want.push_back(std::string("C4dGroupControl \"") + s.own + "\"  flags=0,1");
        // The line stair is recognised by the address of its dump, since its chain section is the
        // one extra group among the four.
        if (s.dump == &line) want.push_back(R"(C4dGroupControl "Line"  flags=0,1)");
        EXPECT_EQ(Groups(*s.dump), want) << s.own;
        EXPECT_EQ(HasLabel(*s.dump, "Platform"), s.platform) << s.own;
        EXPECT_EQ(HasLabel(*s.dump, "Sides per Segment"), s.sidesPerSegment) << s.own;
    }
    // The floor's own paths: two steps, through "Floor" and the option cell.
    for (const std::string& p : Paths(floor)) {
        // Paths of the edit and auto-parent sections begin with other names and are passed over;
        // only those that start at the floor object must go on through its "Floor" tag.
        if (p.rfind("FloorObj(", 0) == 0) {
            EXPECT_EQ(p.rfind(FLOOR "->", 0), 0u) << p;
        }
    }

    // Positions belong to each class: "NetT" is 3 in the wall but 2 in the line stair, and
    // "Height" is 7 in those two but 5 in the arc and spiral stairs. An index from one class must
    // not be used on another.
    const struct {
        int (*find)(const char*);
        const char* name;
        int index;
    } tags[] = {{&WallObj::StatTagFind, "NetT", 3},        {&WallObj::StatTagFind, "CustSurf", 4},
                {&WallObj::StatTagFind, "Height", 7},      {&WallObj::StatTagFind, "Pan", 8},
                {&WallObj::StatTagFind, "height", -1},     {&FloorObj::StatTagFind, "Floor", 2},
                {&LineStairObj::StatTagFind, "NetT", 2},   {&LineStairObj::StatTagFind, "Steps", 3},
                {&LineStairObj::StatTagFind, "Height", 7}, {&LineStairObj::StatTagFind, "Pan", 8},
                {&ArcStairObj::StatTagFind, "Height", 5},  {&SpiralStairObj::StatTagFind, "Height", 5}};
    for (const auto& t : tags) EXPECT_EQ(t.find(t.name), t.index) << t.name;
}

TEST_F(C4dObjectPanels, WallLabelsStayEnglishUnderATranslatingTableWhileFloorLabelsAreTranslated)
{
    // As in the label test above, the look-up is set before the first panel is built and put back
    // before anything is asserted.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines wall = C4dPanelDump(*WallObj_GetNumPanel());
    const Lines floor = C4dPanelDump(*FloorObj_GetNumPanel());
    SetLabelLookupHook(previous);
    // The head needs the "~" because the group's own label is translated, although some labels
    // inside the group are not.
    const Lines own = Slice(wall, R"(C4dGroupControl "~Wall")", kWallOwnRows.size());
    ASSERT_EQ(own.size(), kWallOwnRows.size());
    EXPECT_EQ(own[0], R"(C4dGroupControl "~Wall"  flags=0,1 cond=0 id=G3 parent=802 ids=3)");
    // Rows 1, 3 and 5 must equal the untranslated table exactly, since their labels are passed as
    // they stand and they have no items.
    EXPECT_EQ(own[1], kWallOwnRows[1]);
    // Label and items are handled separately: "Side" stays as it is while its three items are
    // translated.
    EXPECT_EQ(own[2], R"(C4dEnumControl "Side" )" NETT
                      R"(->Side(8c996939f313b6db) items=[~Left|~Right|~Center] cond=0 id=* parent=G3 ids=4)");
    EXPECT_EQ(own[3], kWallOwnRows[3]);
    EXPECT_EQ(own[4], R"(C4dEnumControl "" )" DEPTH R"( items=[~2D|~3D] cond=0 id=* parent=G3 ids=3)");
    EXPECT_EQ(own[5], kWallOwnRows[5]);
    const Lines floorOwn = From(floor, R"(C4dGroupControl "~Floor")");
    // The group and its six controls; the fixed size makes the indices below valid: 3 is the
    // count, 4 the offset and 6 the thickness.
    ASSERT_EQ(floorOwn.size(), 7u);
    EXPECT_EQ(floorOwn[4],
              R"(C4dDblControl "~Offset" )" FLOOR "->Offset" DIST " " POS_LENGTH " cond=0 id=* parent=G2 ids=1");
    EXPECT_EQ(floorOwn[6],
              R"(C4dDblControl "~Thickness" )" FLOOR "->Thickness" DIST " " POS_LENGTH " cond=1 id=* parent=G2 ids=1");
    // A find result of 0 means the row starts with this text, so only the control kind and its
    // label are checked here, not the path or range.
    EXPECT_EQ(floorOwn[3].find(R"(C4dIntControl "~Count" )"), 0u);
}
