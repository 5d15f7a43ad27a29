// The 40 template panels the plug-in's initialisation builds: their descriptions, the parameter ids they
// claim from the table, the service and obsolete parameters, and the shared sections' rows.
#include "hosts/max/MaxTemplatePanels.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/cell/args/ParameterMap.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/scene/Choice.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxParameterTable.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxFixture.h"
#include "hosts/max/tests/MaxPanelDump.h"
#include "hosts/max/tests/MaxPanelTables.h"

namespace {

// The templates exist from the plug-in's initialisation on.
class MaxTemplatePanels : public MaxModuleTest {
protected:
    // The assert stops a test at once if the initialisation fails, since the tests go on to use
    // template pointers that would then be null.
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        ASSERT_EQ(LibInitialize(), 1);
    }
};

// The expected build order: entry i is the class whose template MaxTemplatePanelAt(i) returns. The
// names also serve as lookup keys through Crc64OfName, so a misspelt one fails the lookups as well
// as the order check.
const char* const kOrder[kMaxTemplateCount] = {
    "ElementObj",     "FenceObj",     "FloorObj",       "WallObj",      "WinDoorObj",       "KaldoObj",
    "ArcsecObj",      "BoxObj",       "CylObj",         "PipeObj",      "SphObj",           "AutoRoofObj",
    "ExtendRoofObj",  "LineRoofObj",  "NGonRoofObj",    "RectRoofObj",  "ShinglesObj",      "ArcStairObj",
    "LineStairObj",   "RectStairObj", "SpiralStairObj", "AddToLibUtil", "ArcCutUtil",       "CircCutUtil",
    "KnifeUtil",      "LineCutUtil",  "PointCutUtil",   "RectCutUtil",  "HCellVerTestUtil", "ExplodeUtil",
    "JoinUtil",       "KaldoOptUtil", "MirrorUtil",     "MoveUtil",     "RotateUtil",       "ScaleUtil",
    "EdgToStairUtil", "QuadUVUtil",   "RandUVUtil",     "RectUVUtil",
};

// Every row of the panel, depth first, the switches' cases included.
void EachRow(const HCell& cell, const std::function<void(const ObjPanelControl&)>& f)
{
    // A parent is visited before its children, and the cell passed in is not visited itself. A
    // child that is no row is still searched for rows below it, and a null child is skipped.
    for (int i = 0; i < cell.ChildCount(); ++i) {
        const HCell* child = cell.ChildAt(i);
        if (const ObjPanelControl* c = dynamic_cast<const ObjPanelControl*>(child)) f(*c);
        if (child) EachRow(*child, f);
    }
}

// Gives the first row with exactly this label in depth-first order, or null. Labels can occur more
// than once in a panel, so a later row of the same name is not reached this way.
const ObjPanelControl* RowLabelled(const MaxNumPanel& panel, const char* label)
{
    const ObjPanelControl* found = nullptr;
    EachRow(panel, [&](const ObjPanelControl& c) {
        // The walk cannot be stopped early, so the test on found keeps the first match from being
        // overwritten.
        if (!found && std::string(c.Label().Text()) == label) found = &c;
    });
    return found;
}

using max_panel_tables::Reduced;

// The reduced dump lines of a template from the group of the label on, as many as want holds.
void ExpectSection(const char* owner, const char* group, const std::vector<std::string>& want)
{
    SCOPED_TRACE(std::string(owner) + " " + group);
    const std::vector<std::string> dump = MaxPanelDump(*MaxTemplatePanelOf(Crc64OfName(owner)));
    // The closing quote is part of the search text, so a group whose label merely begins the same
    // way does not match. The text has to stand at the start of the line, which leaves out
    // indented rows inside another group.
    const std::string head = std::string("MaxGroupControl \"") + group + "\"";
    std::size_t at = 0;
    while (at < dump.size() && dump[at].rfind(head, 0) != 0) ++at;
    // Guards the indexing below. If the group is missing, at equals the size of the dump, and any
    // non-empty list fails here instead of reading past the end.
    ASSERT_LE(at + want.size(), dump.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Reduced(dump[at + i]), want[i]) << i;
}

// Looks at the first row with the label and at no other. If that row is of another kind, the
// answer is false even when a group of the same name follows.
bool HasGroup(const MaxNumPanel& panel, const char* label)
{
    const ObjPanelControl* c = RowLabelled(panel, label);
    return c && dynamic_cast<const MaxGroupControl*>(c);
}

}  // namespace

TEST_F(MaxTemplatePanels, FortyBuiltInOrderEachWithItsDescription)
{
    for (int i = 0; i < kMaxTemplateCount; ++i) {
        SCOPED_TRACE(kOrder[i]);
        unsigned long long key = 0;
        const char* name = nullptr;
        // Fills in the key and the name of entry i. The key is used below to ask Choice for the
        // panel, which has to be the very object the template list holds.
        ASSERT_NE(MaxTemplateRowsAt(i, key, name), nullptr);
        EXPECT_STREQ(name, kOrder[i]);
        MaxNumPanel* t = MaxTemplatePanelAt(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->OwnerKey(), Crc64OfName(kOrder[i]));
        EXPECT_EQ(Choice::GetNumPanel(key), t);
        const ParamBlockDesc2* desc = t->DescP();
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->flags, 0x226);
        EXPECT_EQ(desc->version, 55100);
        ASSERT_EQ(desc->ConstructorArgs().size(), 6u);
        // The third constructor argument carries the class description as a bare pointer. It is
        // read back as a ClassDesc2 and then cast dynamically, so that the name in its own row can
        // be compared with the template's.
        const ClassDesc2* cd = static_cast<const ClassDesc2*>(desc->ConstructorArgs()[2].PointerValue());
        ASSERT_NE(cd, nullptr);
        const MaxClassDescBase* base = dynamic_cast<const MaxClassDescBase*>(cd);
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->Row().name, kOrder[i]);
        // Each group is a rollout of the description, in child order.
        std::size_t groups = 0;
        for (int k = 0; k < t->ChildCount(); ++k)
            if (const MaxGroupControl* g = dynamic_cast<const MaxGroupControl*>(t->ChildAt(k))) {
                // Checked before the index is used, so a panel with more groups than rollout
                // records fails here. The count after the loop catches the opposite case, a record
                // without a group.
                ASSERT_LT(groups, desc->map_specs.size());
                EXPECT_EQ(desc->map_specs[groups].map_id, g->MapId());
                // The flag is 0 for a group that starts open and 1 for one that starts closed.
                EXPECT_EQ(desc->map_specs[groups].rollup_flags, g->IsOpen() ? 0 : 1);
                ++groups;
            }
        EXPECT_EQ(groups, desc->map_specs.size());
    }
    // A class without a template gives null, not some default panel.
    EXPECT_EQ(Choice::GetNumPanel(Crc64OfName("NoSuchClass")), nullptr);
    // Gone with the shut-down, the hook with them.
    ASSERT_EQ(LibShutdown(), 1);
    // Asked after the shut-down on purpose: neither the list nor the lookup through Choice may
    // still hand out a panel that is gone.
    EXPECT_EQ(MaxTemplatePanelAt(0), nullptr);
    EXPECT_EQ(Choice::GetNumPanel(Crc64OfName("WallObj")), nullptr);
}

// The table's records all belong to the 40 maps; a claimed item is never marked obsolete, and every
// record the table marks obsolete stays so.
TEST_F(MaxTemplatePanels, ObsoleteMarksOnlyWhatNoRowClaimed)
{
    int recorded = 0;
    for (int i = 0; i < kMaxTemplateCount; ++i) {
        SCOPED_TRACE(kOrder[i]);
        SSlave<ParameterMap> map = ParameterMap::FindParameterMap(Crc64OfName(kOrder[i]));
        ASSERT_TRUE(map.Obj());
        for (int k = 0; k < map->Items().Count(); ++k) {
            const ParameterMapItem* item = map->Items()[k];
            // Ids below 1864 are counted as coming from the table. Summed over the 40 maps they
            // have to match the number of records, so a record whose owner is not among these
            // classes would leave the sum short.
            if (item->Id() < 1864) ++recorded;
            // Together with the next check this allows exactly one state per item: handed out to a
            // row, or obsolete. Neither both nor none will pass.
            EXPECT_FALSE(item->m_handed_out && item->IsObsolete()) << item->Path().m_text.Text();
            EXPECT_TRUE(item->m_handed_out || item->IsObsolete()) << item->Path().m_text.Text();
        }
    }
    EXPECT_EQ(recorded, kMaxParameterRecordCount);
    // The other direction, from the table to the maps: a record marked obsolete has to be found
    // under its owner with the same id and type and still carry the mark.
    for (int i = 0; i < kMaxParameterRecordCount; ++i) {
        const s_ParameterMapRecord& r = g_parameter_item_map[i];
        if (!r.obsolete) continue;
        SSlave<ParameterMap> map = ParameterMap::FindParameterMap(r.owner);
        ASSERT_TRUE(map.Obj());
        bool found = false;
        // The loop ends with the first match, so found keeps its value and is not overwritten by
        // the items after it.
        for (int k = 0; k < map->Items().Count() && !found; ++k) {
            const ParameterMapItem* item = map->Items()[k];
            found = item->Id() == r.id && item->Type() == r.type && item->IsObsolete();
        }
        EXPECT_TRUE(found) << r.tag_path;
    }
}

TEST_F(MaxTemplatePanels, ServiceParametersTakeTheTableIds)
{
    // The eight service parameters take consecutive ids from first on. For WallObj that is 32 for
    // the refresh, 33 for the node matrix and so on up to 39. WinDoorObj starts at 37, so the
    // ranges of two owners overlap and an id is unique only within its owner.
    const struct {
        const char* owner;
        int first;
    } cases[] = {{"WallObj", 32}, {"WinDoorObj", 37}, {"FenceObj", 30}, {"FloorObj", 7}, {"HCellVerTestUtil", 1714}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        MaxNumPanel* t = MaxTemplatePanelOf(Crc64OfName(c.owner));
        ASSERT_NE(t, nullptr);
        // The order is that of the ids in the table, where the string comes before the vector of
        // four. Swapping two entries here would fail even with correct ids.
        const int ids[] = {t->RefreshId(),  t->NodeMatrixId(), t->DynIdBool(),   t->DynIdInt(),
                           t->DynIdFloat(), t->DynIdVec3(),    t->DynIdString(), t->DynIdVec4(0)};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(ids[k], c.first + k) << k;
    }
}

TEST_F(MaxTemplatePanels, UnclaimedItemsAreDeclaredObsolete)
{
    MaxNumPanel* kaldo = MaxTemplatePanelOf(Crc64OfName("KaldoObj"));
    ASSERT_NE(kaldo, nullptr);
    std::map<int, std::vector<PBArg>> obsolete;
    // The first argument of a parameter is its name. Obsolete entries are recognised by one of two
    // fixed names, and their whole argument lists are collected by id.
    for (const auto& def : kaldo->DescP()->Params())
        if (def.args[0] == PBArg::Text(L"OBSOLETE TABLE") || def.args[0] == PBArg::Text(L"OBSOLETE ITEM"))
            obsolete[def.id] = def.args;
    // Exactly three, so an unexpected fourth entry fails too. Should one of the ids below be
    // absent, operator[] adds an empty list, which then compares unequal.
    ASSERT_EQ(obsolete.size(), 3u);
    // The full argument list expected for an obsolete table, in which the type alone varies. It is
    // compared as a whole, so the closing p_end and the order of the arguments count as well.
    const auto table = [](int type) {
        return std::vector<PBArg>{PBArg::Text(L"OBSOLETE TABLE"), PBArg::Int(type), PBArg::Int(0),
                                  PBArg::Int(0x40000000),         PBArg::Int(0),    PBArg::Int(p_end)};
    };
    EXPECT_TRUE(obsolete[1397] == table(0x803));  // Points
    EXPECT_TRUE(obsolete[1396] == table(0x801));  // Polys
    EXPECT_TRUE(obsolete[1395] == table(0x801));  // UVMaps
}

TEST_F(MaxTemplatePanels, SharedSectionsAsTheBuildHasThem)
{
    // These four templates have none of the shared sections. For them the test checks that the
    // typical rows are absent and then goes on to the next template.
    const std::string none[] = {"KaldoObj", "KaldoOptUtil", "HCellVerTestUtil", "RandUVUtil"};
    for (int i = 0; i < kMaxTemplateCount; ++i) {
        const std::string name = kOrder[i];
        SCOPED_TRACE(name);
        const MaxNumPanel& t = *MaxTemplatePanelAt(i);
        const bool withoutSections = std::find(std::begin(none), std::end(none), name) != std::end(none);
        if (withoutSections) {
            for (const char* row : {"Auto Corner", "Rul Count", "Reduce", "Make UV Map", "Locked", "Cut Mode",
                                    "Rescan Materials", "Step Depth", "Center"})
                EXPECT_EQ(RowLabelled(t, row), nullptr) << row;
            continue;
        }
        const ObjPanelControl* snapping = RowLabelled(t, "Snapping");
        // A template outside the list above may also lack a snapping section. It is passed over,
        // and the checks below, the depth rows included, do not apply to it.
        if (!snapping) continue;
        const MaxGroupControl* g = dynamic_cast<const MaxGroupControl*>(snapping);
        ASSERT_NE(g, nullptr);
        // The section starts open except in the two stair templates named here.
        EXPECT_EQ(g->IsOpen(), name != "ArcStairObj" && name != "SpiralStairObj");
        const ObjPanelControl* corner = RowLabelled(t, "Auto Corner");
        ASSERT_NE(corner, nullptr);
        ASSERT_GE(corner->Path().Count(), 1);
        // The path of this row starts at the Ucs cell and ends in its Corner tag. The other
        // snapping rows reach their values through the options instead, so a row built on the
        // wrong root would show here.
        EXPECT_EQ(corner->Path()[0]->m_owner_key, Crc64OfName("Ucs"));
        EXPECT_STREQ(corner->Path()[corner->Path().Count() - 1]->m_name, "Corner");
        const PanIntControl* rul = dynamic_cast<const PanIntControl*>(RowLabelled(t, "Rul Count"));
        ASSERT_NE(rul, nullptr);
        EXPECT_EQ(rul->Minimum(), 1);
        // The cut utilities' tool sections have no depth rows; the objects' have them.
        const std::string objects[] = {"ArcsecObj", "BoxObj", "CylObj", "RectStairObj"};
        // Just three of the cutting utilities are named. KnifeUtil, LineCutUtil and PointCutUtil
        // are in neither list, so nothing is claimed here about their tool or depth rows.
        const std::string cuts[] = {"ArcCutUtil", "CircCutUtil", "RectCutUtil"};
        const bool object = std::find(std::begin(objects), std::end(objects), name) != std::end(objects);
        const bool cut = std::find(std::begin(cuts), std::end(cuts), name) != std::end(cuts);
        if (object || cut) {
            EXPECT_TRUE(HasGroup(t, "Tool"));
            const bool depth = RowLabelled(t, "Depth") || RowLabelled(t, "Height");
            // One comparison covers both lists. An object has to have a Depth or a Height row, and
            // a cut utility has to have neither.
            EXPECT_EQ(depth, object);
        }
    }
}

// The snapping section of the wall's template against its table (the corner on the UCS cell, the
// group open): kinds, labels, paths, units, limits, items and whether a row has a condition.
TEST_F(MaxTemplatePanels, SnappingSectionOfTheWallAsItsTable)
{
    // One line for each row, in panel order. A leading space marks a row inside the horizontal
    // group above it, so moving a row out of its group changes the text. The angle's number row
    // and the list of 90, 45, 30 and 10 share the path AngleVal and so edit the same value. The
    // field cond tells whether a row has a condition, not what the condition asks.
    const std::vector<std::string> table = {
        R"(MaxGroupControl "Snapping"  cond=0)",
        R"(MaxEnumControl "Ucs" Opt->SnapData->Mode items=[Off,Auto,Fix] cond=0)",
        R"(MaxComboControl "Auto Corner" Ucs->Corner items=[left down,right down,right up,left up] cond=1)",
        R"(MaxHGroupControl ""  cond=0)",
        R"( MaxBoolControl "Grid" Opt->SnapData->Grid cond=1)",
        R"( MaxDblControl "" Opt->SnapData->GridUnit unit=1 min=0 max=max cond=1)",
        R"(MaxHGroupControl ""  cond=0)",
        R"( MaxBoolControl "Angle <ctrl>" Opt->SnapData->AngleCtrl cond=0)",
        R"( MaxDblControl "" Opt->SnapData->AngleVal unit=2 min=0 max=3.14159265 cond=0)",
        R"(MaxEnumControl "" Opt->SnapData->AngleVal items=[90,45,30,10] cond=0)",
        R"(MaxHGroupControl ""  cond=0)",
        R"( MaxBoolControl "Surf" Opt->SnapData->Surf cond=0)",
        R"( MaxBoolControl "Edg" Opt->SnapData->Edg cond=0)",
        R"( MaxBoolControl "Pnt" Opt->SnapData->Pnt cond=0)",
        R"(MaxHGroupControl ""  cond=0)",
        R"( MaxBoolControl "Perp" Opt->SnapData->Perp cond=1)",
        R"( MaxBoolControl "Tan" Opt->SnapData->Tan cond=1)",
        R"( MaxBoolControl "Int" Opt->SnapData->Int cond=1)",
        R"(MaxHGroupControl ""  cond=0)",
        R"( MaxBoolControl "Pivot" Opt->SnapData->Pivot cond=0)",
        R"( MaxBoolControl "Cent" Opt->SnapData->Cent cond=1)",
        R"( MaxBoolControl "Rul" Opt->SnapData->Rul cond=1)",
        R"(MaxIntControl "Rul Count" Opt->SnapData->RulDiv min=1 max=2147483647 cond=1)",
    };
    const std::vector<std::string> dump = MaxPanelDump(*MaxTemplatePanelOf(Crc64OfName("WallObj")));
    // Comes before the loop because the loop indexes the dump by the table's size.
    ASSERT_GE(dump.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(Reduced(dump[i]), table[i]) << i;
    // The line right after the table has to open the next group. An extra row at the end of the
    // snapping section, which the loop would not see, fails here.
    EXPECT_EQ(dump[table.size()].rfind("MaxGroupControl \"Boolean\"", 0), 0u);
    // The ruler count starts at its minimum.
    const PanIntControl* rul =
        dynamic_cast<const PanIntControl*>(RowLabelled(*MaxTemplatePanelOf(Crc64OfName("WallObj")), "Rul Count"));
    ASSERT_NE(rul, nullptr);
    EXPECT_EQ(rul->Step(), 1);
}

// The UV and cutting sections against their tables.
TEST_F(MaxTemplatePanels, UvAndCuttingSectionsAsTheirTables)
{
    // (The group's own path, the object's class alone, reaches no open flag.)
    const std::vector<std::string> uv = {
        R"(MaxGroupControl "UV Maps" GObj cond=0)",
        R"(MaxBoolControl "Make UV Map" GObj->UV->Active cond=0)",
        R"(MaxBoolControl "Real-World Size" GObj->UV->RealWorld cond=1)",
        R"(MaxDblControl "U Size" GObj->UV->SizeU unit=1 min=-max max=max cond=1)",
        R"(MaxDblControl "V Size" GObj->UV->SizeV unit=1 min=-max max=max cond=1)",
    };
    // These eight objects have to show the same five rows in the same order. A change to the
    // shared section therefore needs one change to the list above, while a change made for one
    // owner alone fails under that owner's name.
    for (const char* owner :
         {"WallObj", "WinDoorObj", "ArcsecObj", "BoxObj", "CylObj", "LineRoofObj", "NGonRoofObj", "RectRoofObj"})
        ExpectSection(owner, "UV Maps", uv);
    // Slice Mode and Curve Division have a condition and Cut Mode has none, so the choice of mode
    // itself does not depend on another row.
    const std::vector<std::string> cutting = {
        R"(MaxGroupControl "Cutting"  cond=0)",
        R"(MaxEnumControl "Cut Mode" Opt->Cut->CutMode items=[Slice,Sub,Int] cond=0)",
        R"(MaxEnumControl "Slice Mode" Opt->Cut->SlcType items=[2D,3D] cond=1)",
        R"(MaxIntControl "Curve Division" Opt->Cut->CurDiv min=1 max=2147483647 cond=1)",
    };
    // Covers all six cutting utilities, including the three that the tool section check leaves
    // out.
    for (const char* owner : {"ArcCutUtil", "CircCutUtil", "KnifeUtil", "LineCutUtil", "PointCutUtil", "RectCutUtil"})
        ExpectSection(owner, "Cutting", cutting);
}
