// C4dNumPanel: the id walk of templates, the ids rows own, the enabled state and the host
// object's container writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/SObject.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/BUndo.h"
#include "core/scene/GObj.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/C4dRecordingControl.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/TableRecord.h"
#include "standins/c4d/C4dTool.h"

namespace {
// A template panel whose rows are recording rows.
class RecPanel : public C4dNumPanel {
public:
    // The log is kept by reference and shared with the rows, so it must outlive the panel.
    explicit RecPanel(std::vector<std::string>& log) : m_log(log) {}
    // A button kind that records its description (the kinds' own arrive with their buttons).
    void Button(const char* label)
    {
        struct Btn : PanBtnControl {
            Btn(std::vector<std::string>& log, const char* text)
                : PanBtnControl(-1, TagPath(), ScriptCell(), text, ConditionWrapper()), m_log(log)
            {
            }
            // Records the call and adds nothing to the description, so the log alone shows which
            // buttons were described and in what order.
            void CreateC4DWindowControl(BaseList2D*, const DescID*, Description*) override
            {
                m_log.push_back(std::string(Label().Text()) + " Create");
            }
            std::vector<std::string>& m_log;
        };
        AddToCurrentParent(new Btn(m_log, label));
    }
    // Adds a row that takes idCount consecutive ids in the walk. It goes into whatever is open at
    // the time: the panel, a horizontal group or a switch case. The cast relies on getting back
    // the very control that was passed in.
    C4dRecordingControl* Row(int idCount, const char* label = "row")
    {
        return static_cast<C4dRecordingControl*>(AddToCurrentParent(new C4dRecordingControl(m_log, idCount, label)));
    }
    // Returns the newest child of the current parent, so it has to be called right after the add.
    // The parent must have a child, because the index is ChildCount() - 1.
    C4dControl* Last() const
    {
        const HCell* p = const_cast<RecPanel*>(this)->CurrentParentP();
        return dynamic_cast<C4dControl*>(p->ChildAt(p->ChildCount() - 1));
    }
    // Adds a group without the keep flag, the second argument; tests that need a group to stay
    // enabled call AddGroup themselves with true.
    void Group() { AddGroup(TagPath(), false, "g", true); }

private:
    std::vector<std::string>& m_log;
};

struct Ids {
    int id, parent;
};
Ids Of(const C4dControl* c) { return {c->ItemId(), c->ParentId()}; }

// The group id counter is static and goes on from panel to panel, so it is reset before each test
// for fixed numbers and after it to leave nothing behind. The item counter belongs to each panel
// and needs no reset.
class NumPanelIds : public ::testing::Test {
protected:
    void SetUp() override { C4dNumPanel::ResetGroupIdCounterForTest(); }
    void TearDown() override { C4dNumPanel::ResetGroupIdCounterForTest(); }
    std::vector<std::string> log;
};

// The same with the plug-in started (its class table registered).
class NumPanelStarted : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        // Comes after the base set-up, so that group ids taken while the plug-in starts cannot
        // shift the numbers the tests expect.
        C4dNumPanel::ResetGroupIdCounterForTest();
    }
};

// A macro rather than a function, so a failure reports the line of the caller and the row's
// expression. The do-while makes it one statement, which lets it stand as the body of a loop
// without braces.
#define EXPECT_IDS(row, i, p)               \
    do {                                    \
        const Ids got = Of(row);            \
        EXPECT_EQ(got.id, (i)) << #row;     \
        EXPECT_EQ(got.parent, (p)) << #row; \
    } while (0)
}  // namespace

// Two counters run side by side. Groups count from 500000 in steps of 3, giving 500000 and 500003
// and leaving 500006. Rows count from 450000: real takes one id, the horizontal group 450001 and
// 450002, a and b one each, pair 450005 to 450007, which leaves 450008.
TEST_F(NumPanelIds, WorkedExample)
{
    RecPanel p(log);
    p.Group();
    C4dControl* g1 = p.Last();
    C4dControl* real = p.Row(1);
    p.BeginHGroup();
    // Fetched by position, after g1 and real. Last() would look inside the horizontal group here,
    // since that is the current parent until EndHGroup.
    C4dControl* hg = dynamic_cast<C4dControl*>(p.ChildAt(2));
    C4dControl* a = p.Row(1);
    C4dControl* b = p.Row(1);
    p.EndHGroup();
    p.Group();
    C4dControl* g2 = p.Last();
    C4dControl* pair = p.Row(3);
    ASSERT_NE(hg, nullptr);
    ASSERT_EQ(hg->ChildCount(), 2);
    // Ids exist only after this walk, which has to follow the building of the whole template; the
    // pointers collected above stay valid through it.
    p.PreprocessIDs();
    EXPECT_IDS(g1, 500000, 802);
    EXPECT_IDS(real, 450000, 500000);
    EXPECT_IDS(hg, 450001, 500000);
    EXPECT_EQ(hg->WindowIdCount(), 2);
    EXPECT_IDS(a, 450003, 450001);
    EXPECT_IDS(b, 450004, 450001);
    EXPECT_IDS(g2, 500003, 802);
    EXPECT_EQ(g2->WindowIdCount(), 3);
    EXPECT_IDS(pair, 450005, 500003);
    EXPECT_EQ(p.IdCounter(), 450008);
    EXPECT_EQ(C4dNumPanel::GroupIdCounter(), 500006);
}

TEST_F(NumPanelIds, WalkTable)
{
    {  // no rows: both counters unchanged
        RecPanel p(log);
        p.PreprocessIDs();
        EXPECT_EQ(p.IdCounter(), 450000);
        EXPECT_EQ(C4dNumPanel::GroupIdCounter(), 500000);
    }
    {  // rows before the first group, then three plain rows, a group, two plain rows
        RecPanel p(log);
        // Braced initializers run from left to right, so the three rows are added in order. The
        // last two places stay null until the group has been added, because those rows must follow
        // it.
        C4dControl* r[5] = {p.Row(1), p.Row(1), p.Row(1), nullptr, nullptr};
        p.Group();
        C4dControl* g = p.Last();
        r[3] = p.Row(1);
        r[4] = p.Row(1);
        p.PreprocessIDs();
        // Rows ahead of any group hang directly under 802, the parent that the groups themselves
        // have.
        for (int i = 0; i < 3; ++i) EXPECT_IDS(r[i], 450000 + i, 802);
        EXPECT_IDS(g, 500000, 802);
        EXPECT_IDS(r[3], 450003, 500000);
        EXPECT_IDS(r[4], 450004, 500000);
    }
    // The group in the block above moved the shared counter to 500003; without this reset the next
    // block would start there.
    C4dNumPanel::ResetGroupIdCounterForTest();
    {  // two groups in a row: the second 3 above the first; a second panel goes on from 500006
        RecPanel p(log);
        p.Group();
        C4dControl* g1 = p.Last();
        p.Group();
        C4dControl* g2 = p.Last();
        p.PreprocessIDs();
        EXPECT_IDS(g1, 500000, 802);
        EXPECT_IDS(g2, 500003, 802);
        // The second panel begins its rows at 450000 again while its group continues at 500006.
        // Row ids are therefore unique within one panel only, group ids across panels.
        RecPanel q(log);
        q.Group();
        C4dControl* g3 = q.Last();
        C4dControl* row = q.Row(1);
        q.PreprocessIDs();
        EXPECT_IDS(g3, 500006, 802);
        EXPECT_IDS(row, 450000, 500006);
    }
    {  // a horizontal group first
        // The horizontal group takes 450000 and 450001, a takes 450002 and b takes 450003 and
        // 450004, so the row after the group gets 450005 and is back under 802.
        RecPanel p(log);
        p.BeginHGroup();
        C4dControl* hg = dynamic_cast<C4dControl*>(p.ChildAt(0));
        C4dControl* a = p.Row(1);
        C4dControl* b = p.Row(2);
        p.EndHGroup();
        C4dControl* after = p.Row(1);
        p.PreprocessIDs();
        EXPECT_IDS(hg, 450000, 802);
        EXPECT_IDS(a, 450002, 450000);
        EXPECT_IDS(b, 450003, 450000);
        EXPECT_IDS(after, 450005, 802);
    }
}

// Rows inside a switch case get the group as parent but keep the id -1 and use up no numbers, so
// the row after the switch still receives 450000.
TEST_F(NumPanelIds, SwitchCasesTakeTheParentAndNoId)
{
    RecPanel p(log);
    p.Group();
    p.SwitchBegin(TagPath());
    p.SwitchCase(0);
    C4dControl* a = p.Row(1);
    p.SwitchCase(1);
    C4dControl* b = p.Row(2);
    p.SwitchEnd();
    C4dControl* after = p.Row(1);
    p.PreprocessIDs();
    EXPECT_IDS(a, -1, 500000);
    EXPECT_IDS(b, -1, 500000);
    EXPECT_IDS(after, 450000, 500000);
    EXPECT_EQ(p.IdCounter(), 450001);
    // Two rows hold -1 by now, yet a lookup of -1 must find neither: it marks a missing id and is
    // no key.
    EXPECT_EQ(p.FindControlByPanelItemId(-1).Obj(), nullptr);
}

// A row answers for its whole range, not just for its first id. The middle row covers 450001 to
// 450003, with 450000 and 450004 belonging to its neighbours and 450005 to nobody.
TEST_F(NumPanelIds, IdsReachTheirOneRowAndUnownedIdsAreEnabled)
{
    RecPanel p(log);
    C4dControl* one = p.Row(1);
    C4dControl* three = p.Row(3);
    C4dControl* last = p.Row(1);
    p.PreprocessIDs();
    const int id = three->ItemId();
    ASSERT_EQ(id, 450001);
    EXPECT_EQ(p.FindControlByPanelItemId(id - 1).Obj(), one);
    EXPECT_EQ(p.FindControlByPanelItemId(id).Obj(), three);
    EXPECT_EQ(p.FindControlByPanelItemId(id + 2).Obj(), three);
    EXPECT_EQ(p.FindControlByPanelItemId(id + 3).Obj(), last);
    EXPECT_EQ(p.FindControlByPanelItemId(id + 4).Obj(), nullptr);
    EXPECT_TRUE(p.CalculateEnabled(id + 1));
    // An id without an owner counts as enabled, also a negative one, so the panel's flag cannot
    // grey out parameters that are not its own.
    EXPECT_TRUE(p.CalculateEnabled(123));
    EXPECT_TRUE(p.CalculateEnabled(-5));
}

TEST_F(NumPanelStarted, EnabledFollowsThePanelsFlagAndTheGroupsKeepFlag)
{
    std::vector<std::string> rows;
    RecPanel p(rows);
    p.AddGroup(TagPath(), true, "kept", true);
    C4dRecordingControl* kept = p.Row(1, "kept");
    p.Group();
    C4dRecordingControl* plain = p.Row(1, "plain");
    p.PreprocessIDs();
    // The rows are linked to the panel by hand, and the log is cleared after that so it holds just
    // the two passes of Enable.
    kept->SetPanel(p);
    plain->SetPanel(p);
    rows.clear();
    p.Enable(false);
    EXPECT_TRUE(p.CalculateEnabled(kept->ItemId()));
    EXPECT_FALSE(p.CalculateEnabled(plain->ItemId()));
    p.Enable(true);
    EXPECT_TRUE(p.CalculateEnabled(plain->ItemId()));
    // The first pair comes from Enable(false): the row in the keep group is still told 1, the
    // plain one 0. The second pair comes from Enable(true).
    EXPECT_EQ(rows, (std::vector<std::string>{"kept Enable 1", "plain Enable 0", "kept Enable 1", "plain Enable 1"}));
}

TEST_F(NumPanelIds, LogsOneLinePerTemplateWithTheCounters)
{
    const std::string path = ::testing::TempDir() + "c4d_num_panel_ids.log";
    // A file left by an earlier run would add lines to the text compared below.
    std::remove(path.c_str());
    // The log path is global. It is put back before the first check, so a failure cannot leave
    // later tests writing into this file.
    const Path<char> before = g_log_path;
    g_log_path.SetString(path.c_str());
    {
        RecPanel p(log);
        // This row takes two ids, yet the panel's line is expected to show 450000 and not 450002,
        // the same as for the empty panel.
        p.Row(2);
        p.PreprocessIDs();
        RecPanel q(log);
        q.PreprocessIDs();
    }
    g_log_path = before;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string line = "pmap max id: " + std::to_string(ParameterMap::m_max_id) + "   id gen: 450000\n";
    EXPECT_EQ(text.str(), line + line);
    std::remove(path.c_str());
}

TEST_F(NumPanelIds, ForceWriteToParamMapOutsideAWrappedObjectWritesNothing)
{
    RecPanel p(log);
    p.Row(1);
    p.PreprocessIDs();
    log.clear();
    p.ForceWriteToParamMap();
    EXPECT_TRUE(log.empty());
    // The same row does log a direct export, which proves that the empty log above comes from the
    // missing object and not from a missing row.
    p.ExportToPanel(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"row Export"}));
}

namespace {
// A panel of three recording rows (ids 450000, 450001 to 450003, 450004) outside any object.
class NumPanelEvents : public NumPanelStarted {
protected:
    void SetUp() override
    {
        NumPanelStarted::SetUp();
        panel.Row(1, "a");
        panel.Row(3, "b");
        panel.Row(1, "c");
        panel.PreprocessIDs();
        op = Add(Onull, "node");
        // Drops whatever the set-up logged, so each test sees only its own calls.
        rows.clear();
    }
    // Counts refreshes by the host's draw calls, one for each refresh of the panel.
    int Refreshes() const { return int(m_host.drawViews.size()); }

    std::vector<std::string> rows;
    // Declared after rows on purpose: members are destroyed in reverse order, so the log still
    // exists while the panel and its rows go away.
    RecPanel panel{rows};
    BaseObject* op = nullptr;
};
}  // namespace

TEST_F(NumPanelEvents, DescriptionMessagesReachTheOwningRow)
{
    // The second of the three ids of row b. The row is found by its range but receives the exact
    // id, so it can tell which of its values changed.
    const DescID id(450002);
    DescriptionEditBegin begin{op, &id};
    DescriptionValueSet set{&id, 0};
    EXPECT_TRUE(panel.Message(op, MSG_DESCRIPTION_EDIT_BEGIN, &begin));
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_TRUE(panel.Message(op, MSG_DESCRIPTION_VALUE_SET, &set));
    EXPECT_TRUE(panel.Message(op, MSG_DESCRIPTION_EDIT_END, nullptr));
    EXPECT_EQ(rows, (std::vector<std::string>{"b Import 450002"}));
    // One value set gives one refresh; the begin and the end of the edit are answered with true
    // but add none.
    ASSERT_EQ(m_host.drawViews, (std::vector<int>{258}));
    EXPECT_EQ(m_host.eventAdds, 1);
    EXPECT_EQ(m_host.uiUpdates, 1);

    rows.clear();
    DescriptionCommand press{DescID(450004)};
    EXPECT_TRUE(panel.Message(op, MSG_DESCRIPTION_COMMAND, &press));
    EXPECT_EQ(rows, (std::vector<std::string>{"c Accept 450004"}));
    // The host's record was not cleared, so this is the earlier refresh plus the one from the
    // button.
    EXPECT_EQ(Refreshes(), 2);
}

TEST_F(NumPanelEvents, UnownedIdsUnknownTypesAndMissingRecordsChangeNothing)
{
    // The values 450005 and 449999 lie just outside the panel's range. 802 and 500000 are parent
    // and group numbers, which must not be taken for rows.
    for (int bad : {450005, 449999, -1, 0, 802, 500000, 0x7fffffff}) {
        const DescID id(bad);
        DescriptionValueSet set{&id, 0};
        EXPECT_FALSE(panel.Message(op, MSG_DESCRIPTION_VALUE_SET, &set)) << bad;
        DescriptionCommand press{DescID(bad)};
        EXPECT_FALSE(panel.Message(op, MSG_DESCRIPTION_COMMAND, &press)) << bad;
    }
    for (Int32 type : {MSG_DESCRIPTION_EDIT_BEGIN, MSG_DESCRIPTION_COMMAND, MSG_DESCRIPTION_VALUE_SET})
        EXPECT_FALSE(panel.Message(op, type, nullptr)) << type;
    // A DescID without any level has no first id to read, so the message must be turned down
    // before the id is used.
    const DescID empty;
    DescriptionValueSet none{&empty, 0};
    EXPECT_FALSE(panel.Message(op, MSG_DESCRIPTION_VALUE_SET, &none));
    EXPECT_FALSE(panel.Message(op, 17, nullptr));
    EXPECT_FALSE(panel.Message(nullptr, 1001078, nullptr));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_EQ(m_host.eventAdds, 0);
}

TEST_F(NumPanelEvents, DialogCommandsWithoutASceneStillRefresh)
{
    const BaseContainer message;
    // The message is empty: the id alone selects the row. This panel belongs to no object, so the
    // command runs without an undo step and still has to reach the refresh.
    EXPECT_TRUE(panel.C4dDlgCommand(450001, message));
    // The panel's refresh ends with every row's enabled state.
    EXPECT_EQ(rows, (std::vector<std::string>{"b Accept 450001", "a Enable 1", "b Enable 1", "c Enable 1"}));
    EXPECT_EQ(m_host.drawViews, (std::vector<int>{258}));
    EXPECT_EQ(m_host.eventAdds, 1);
    EXPECT_EQ(m_host.uiUpdates, 1);
    // An id no row owns is refused and causes no refresh, so the count stays at the one from the
    // command before.
    EXPECT_FALSE(panel.C4dDlgCommand(7, message));
    EXPECT_EQ(Refreshes(), 1);
}

TEST_F(NumPanelEvents, TheAttributeManagerSendsItsMessagesInOrder)
{
    EXPECT_FALSE(m_host.SetParameterByUser(nullptr, 1, GeData(Int32(2))));
    EXPECT_FALSE(m_host.PressButtonByUser(nullptr, 1));
    EXPECT_FALSE(m_host.SetParameterByUser(op, 1, GeData(Int32(2))));
    BaseObject* wall = Add(kWallObjId, "w");
    ASSERT_TRUE(m_host.SetParameterByUser(wall, 450002, GeData(Int32(7))));
    // The value has to end up in the wall's own container, not only in the message sent for it.
    EXPECT_EQ(wall->GetDataInstance()->GetInt32(450002), 7);
    ASSERT_TRUE(m_host.PressButtonByUser(wall, 450004));
    // The list covers both accepted calls in order. The three refused calls at the top must have
    // sent nothing, or they would show up here first.
    const std::vector<std::pair<int, bool>> sent{{16, true}, {19, true}, {31, true}, {18, true}};
    EXPECT_EQ(m_host.descriptionMessages, sent);
}

namespace {
#define KALDO_MATERIALS "KaldoObj(43721c89aab0129f)->Materials(f4112ff31a30d704)"

TagPath PathOf(const char* text)
{
    TagPath path;
    path.m_text.SetString(text);
    return path;
}

// The build's records imported afresh; the maps of the process dropped afterwards.
class NumPanelParamRecords : public ::testing::Test {
protected:
    // The maps are emptied before the records are installed, so ids handed out by earlier tests
    // cannot be matched. The table that was in force is kept for TearDown.
    void SetUp() override
    {
        ParameterMap::ResetGlobalMaps();
        m_previous = C4dNumPanel::InstallParamRecords();
    }
    void TearDown() override
    {
        // The old table is put back before the maps are dropped, so nothing built from the test's
        // records is left for later tests.
        ParameterMap::SetGeneratedTable(m_previous.records, m_previous.count, m_previous.first_fresh_id);
        ParameterMap::ResetGlobalMaps();
    }
    ParameterMap::GeneratedTable m_previous;
};
}  // namespace

TEST_F(NumPanelParamRecords, RecordsGiveTheirIdsAndFreshIdsStartAtTheFloor)
{
    int count = 0;
    const s_ParameterMapRecord* records = C4dNumPanel::ParamRecords(count);
    ASSERT_EQ(count, g_parameter_item_count);
    ASSERT_EQ(records, g_parameter_item_map);
    // The last record closes the table and describes no parameter, which is why the loop below
    // stops one short of count.
    const s_ParameterMapRecord& closing = records[count - 1];
    EXPECT_EQ(closing.owner, 0u);
    EXPECT_EQ(closing.id, -1);
    EXPECT_EQ(closing.id_count, 0);
    EXPECT_EQ(ParameterMap::IdGenerator(), 5360);
    for (int i = 0; i + 1 < count; ++i) {
        const s_ParameterMapRecord& r = records[i];
        // An obsolete record never matches, so asking for it would hand out a fresh id and move
        // the generator away from 5360, the value the checks after the loop start from.
        if (r.obsolete) continue;
        const TagPath path = PathOf(r.tag_path);
        const int id = ParameterMap::ObtainId(r.owner, r.id_count, ec_ParamMapItemType(r.type), r.table_count, path);
        EXPECT_EQ(id, r.id) << r.tag_path;
    }
    // A changed type or id count: a fresh id at or above the floor.
    const s_ParameterMapRecord& r = *TableRecord(KaldoObj::kShortKey, KALDO_MATERIALS);
    // The two requests depend on their order. The first matches nothing because of the type and
    // gets 5360; it takes r.id_count ids, so the second, with a changed count, starts at 5360 +
    // r.id_count.
    const int byType =
        ParameterMap::ObtainId(r.owner, r.id_count, ec_ParamMapItemType(r.type + 1), 0, PathOf(r.tag_path));
    const int byCount =
        ParameterMap::ObtainId(r.owner, r.id_count + 1, ec_ParamMapItemType(r.type), 0, PathOf(r.tag_path));
    EXPECT_EQ(byType, 5360);
    EXPECT_EQ(byCount, 5360 + r.id_count);
    // An obsolete item never matches.
    SSlave<ParameterMapItem> item =
        ParameterMap::FindParameterMapItem(r.owner, r.id_count, ec_ParamMapItemType(r.type), 0, PathOf(r.tag_path));
    // The same arguments must find an item before it is marked, or the null result afterwards
    // would prove nothing.
    ASSERT_NE(item.Obj(), nullptr);
    item.Obj()->SetObsolete(true);
    EXPECT_EQ(
        ParameterMap::FindParameterMapItem(r.owner, r.id_count, ec_ParamMapItemType(r.type), 0, PathOf(r.tag_path))
            .Obj(),
        nullptr);
    // The original request, which returned r.id in the loop, now gets a new id from the floor
    // upwards; the number of the obsolete item is not used again.
    EXPECT_GE(ParameterMap::ObtainId(r.owner, r.id_count, ec_ParamMapItemType(r.type), 0, PathOf(r.tag_path)), 5360);
}

TEST_F(NumPanelParamRecords, LoadingTwiceAddsNothingAndTheClosingMapStaysApart)
{
    // SetUp has installed the records already, so this is a repeated import, and the count taken
    // below must still equal the number of records for that owner.
    ParameterMap::ImportFromCpp();
    SSlave<ParameterMap> kaldo = ParameterMap::FindParameterMap(KaldoObj::kShortKey);
    ASSERT_NE(kaldo.Obj(), nullptr);
    const int items = kaldo.Obj()->Items().Count();
    int records = 0;
    for (int i = 0; i < g_parameter_item_count; ++i) records += g_parameter_item_map[i].owner == KaldoObj::kShortKey;
    EXPECT_EQ(items, records);
    ParameterMap::ImportFromCpp();
    EXPECT_EQ(kaldo.Obj()->Items().Count(), items);
    // The closing record lands in a map of its own under owner 0, where it cannot mix with the
    // items of a real owner.
    SSlave<ParameterMap> closing = ParameterMap::FindParameterMap(0);
    ASSERT_NE(closing.Obj(), nullptr);
    EXPECT_EQ(closing.Obj()->Items().Count(), 1);
    // No panel meets it: the id walk and the rows' ids never ask for owner 0's id -1.
    std::vector<std::string> log;
    RecPanel p(log);
    p.Row(1);
    p.PreprocessIDs();
    EXPECT_EQ(p.FindControlByPanelItemId(-1).Obj(), nullptr);
}

namespace {
// Takes the first level of each parameter id in the order of description, so the comparisons check
// the order too.
std::vector<int> ParameterIds(const Description& d)
{
    std::vector<int> ids;
    for (const Description::Parameter& p : d.Parameters()) ids.push_back(p.id[0].id);
    return ids;
}
}  // namespace

TEST_F(NumPanelEvents, DescriptionsOfAllRowsOneRowOrNone)
{
    Int32 flags = 0;
    Description failing;
    // A base description that cannot be loaded must leave no trace: no parameters, no loaded flag
    // and no description remembered by the panel.
    failing.failLoad = true;
    EXPECT_FALSE(panel.IniPanel(op, &failing, flags));
    EXPECT_TRUE(failing.Parameters().empty());
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(panel.DescriptionP(), nullptr);

    // The parameters the host itself supplies. They come ahead of the panel's rows in each
    // successful description, even for a panel without rows.
    const std::vector<int> base{ID_BASELIST_NAME, ID_LAYER_LINK, ID_BASEOBJECT_VISIBILITY_EDITOR};
    RecPanel empty(rows);
    Description plain;
    EXPECT_TRUE(empty.IniPanel(op, &plain, flags));
    EXPECT_EQ(ParameterIds(plain), base);
    EXPECT_EQ(flags, DESCFLAGS_DESC_LOADED);

    Description all;
    // A bit set beforehand shows that the loaded flag is added to the caller's flags and does not
    // replace them.
    flags = 4;
    EXPECT_TRUE(panel.IniPanel(op, &all, flags));
    EXPECT_EQ(flags, 4 | DESCFLAGS_DESC_LOADED);
    EXPECT_EQ(panel.DescriptionP(), &all);
    std::vector<int> expected = base;
    // Row b owns three ids but is described once, under its first.
    for (int id : {450000, 450001, 450004}) expected.push_back(id);
    EXPECT_EQ(ParameterIds(all), expected);
    EXPECT_EQ(all.Parameters()[3].parent[0].id, 802);

    Description one;
    // 450003 is the last id of row b. A request for any id in the range has to lead to the row,
    // which then describes itself under 450001.
    one.RequestSingle(DescID(450003));
    EXPECT_TRUE(panel.IniPanel(op, &one, flags));
    expected = base;
    expected.push_back(450001);
    EXPECT_EQ(ParameterIds(one), expected);
}

TEST_F(NumPanelEvents, AFullDescriptionMarksTheOwnersUnusedItemsObsolete)
{
    const unsigned long long owner = Crc64OfName("NumPanelTestOwner");
    C4dNumPanel owned(owner);
    // The item is handed over to the owner's map, and the handle only watches it. That is why the
    // handle is tested for null again after each description.
    ParameterMapItem* item = new ParameterMapItem();
    item->SetId(9000);
    item->SetIdCount(1);
    ParameterMap::Move(owner, item, 4);
    SSlave<ParameterMapItem> handle;
    handle = item;
    Int32 flags = 0;
    Description edit;
    // The edit part covers only some of the rows, so it cannot tell which items are unused and
    // must mark none.
    EXPECT_TRUE(owned.IniEditButtonPanel(op, &edit, flags));
    ASSERT_NE(handle.Obj(), nullptr);
    EXPECT_FALSE(handle.Obj()->IsObsolete());
    Description all;
    // The panel has no rows, so nothing uses item 9000 during the full description and it becomes
    // obsolete.
    EXPECT_TRUE(owned.IniPanel(op, &all, flags));
    ASSERT_NE(handle.Obj(), nullptr);
    EXPECT_TRUE(handle.Obj()->IsObsolete());
}

TEST_F(NumPanelEvents, DialogLayoutsOnceEachTimeAndEnablingComesBack)
{
    std::vector<std::string> log;
    RecPanel p(log);
    p.Group();
    C4dRecordingControl* a = p.Row(1, "a");
    p.BeginHGroup();
    p.Row(1, "h1");
    p.Row(1, "h2");
    p.EndHGroup();
    p.PreprocessIDs();
    for (int i = 0; i < p.ChildCount(); ++i)
        if (auto* c = dynamic_cast<ObjPanelControl*>(p.ChildAt(i))) c->SetPanel(p);
    SubDialog dialog;
    p.BeginEditUtil(dialog);
    // The second call must replace the layout and not add to it: the counts below are those of a
    // single layout, while the change of 802 is reported twice.
    p.BeginEditUtil(dialog);
    std::vector<int> texts;
    int groups = 0, ends = 0;
    for (const GeModalDialog::Gadget& g : dialog.Layout()) {
        if (g.kind == GeModalDialog::kStaticText) texts.push_back(g.id);
        groups += g.kind == GeModalDialog::kGroup;
        ends += g.kind == GeModalDialog::kGroupEnd;
    }
    // Only the rows have texts. The gap between 450000 and 450003 is the horizontal group, which
    // takes 450001 and 450002.
    EXPECT_EQ(texts, (std::vector<int>{450000, 450003, 450004}));
    // 802; the group's body and grid; the row, then the grid reopened after it.
    EXPECT_EQ(groups, 5);
    EXPECT_EQ(ends, 5);
    EXPECT_EQ(dialog.Layout()[0].id, 802);
    EXPECT_EQ(dialog.Layout()[0].flags, 63);
    EXPECT_EQ(dialog.LayoutChanges(), (std::vector<Int32>{802, 802}));
    EXPECT_EQ(a->Dialog(), &dialog);

    p.Enable(false);
    // Disabling has to reach the gadgets of the attached dialog, and enabling has to bring back
    // each text, including the two inside the horizontal group.
    EXPECT_FALSE(dialog.IsEnabled(450000));
    p.Enable(true);
    for (int id : texts) EXPECT_TRUE(dialog.IsEnabled(id)) << id;
}

TEST_F(NumPanelStarted, CreateGivesTheBuildsPanelAndIniCopiesIdsAndTheCounter)
{
    SObject<ObjPanel> made(ObjPanel::Create());
    C4dNumPanel* live = dynamic_cast<C4dNumPanel*>(made.Obj());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->OwnerKey(), 0u);
    EXPECT_TRUE(live->IsPlatfPanelActive());
    EXPECT_TRUE(live->IsConnectable(0));

    // The source mixes plain groups with one nested in a horizontal group, so the copy has to
    // carry children at both levels.
    C4dNumPanel source(Crc64OfName("NumPanelTestOwner"));
    source.AddGroup(TagPath(), false, "first", true);
    source.BeginHGroup();
    source.AddGroup(TagPath(), true, "inner", false);
    source.EndHGroup();
    source.AddGroup(TagPath(), false, "second", true);
    source.PreprocessIDs();
    live->Ini(source);
    EXPECT_EQ(live->OwnerKey(), source.OwnerKey());
    EXPECT_EQ(live->IdCounter(), source.IdCounter());
    ASSERT_EQ(live->ChildCount(), source.ChildCount());
    for (int i = 0; i < source.ChildCount(); ++i) {
        const auto* from = dynamic_cast<const C4dControl*>(source.ChildAt(i));
        const auto* to = dynamic_cast<const C4dControl*>(live->ChildAt(i));
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->ShortKey(), from->ShortKey());
        // Equal ids mean they were copied. A new walk of the copy would draw group ids further up
        // from the shared counter and break this.
        EXPECT_EQ(to->ItemId(), from->ItemId());
        EXPECT_EQ(to->ParentId(), from->ParentId());
        EXPECT_STREQ(to->Label().Text(), from->Label().Text());
    }
    const auto* hg = dynamic_cast<const C4dControl*>(live->ChildAt(1));
    ASSERT_EQ(hg->ChildCount(), 1);
    // A group sits in the outermost group wherever it is.
    EXPECT_EQ(dynamic_cast<const C4dControl*>(hg->ChildAt(0))->ParentId(), 802);
    EXPECT_TRUE(dynamic_cast<const PanGroupControl*>(hg->ChildAt(0))->IsKeepEnabled());
    // The choice tool is optional here. Where one exists, the panel must have it as its first
    // root, with hidden tags not shown.
    if (HCell* tool = C4dChoiceTool::s_state.Obj()) {
        ASSERT_GE(live->RootCount(), 1);
        EXPECT_EQ(live->RootAt(0)->m_cell.Obj(), tool);
        EXPECT_FALSE(live->RootAt(0)->m_hidden_tags);
    }
}

namespace {
// A panel of recording rows in a tag of a wall (its owner), read from the wall's container.
class NumPanelOnAWall : public NumPanelStarted {
protected:
    void SetUp() override
    {
        NumPanelStarted::SetUp();
        op = Add(kWallObjId, "w");
        obj = SetWall(op);
        ASSERT_NE(obj, nullptr);
        panel = new RecPanel(rows);
        panel->Row(1, "a");
        panel->Row(3, "b");
        // The ids are assigned and the rows linked before the panel goes into the tag, so it is
        // complete once the wall owns it. The unchecked cast holds because this fixture adds
        // recording rows only.
        panel->PreprocessIDs();
        for (int i = 0; i < panel->ChildCount(); ++i)
            dynamic_cast<ObjPanelControl*>(panel->ChildAt(i))->SetPanel(*panel);
        ASSERT_NE(obj->AddValueTag("TestPan", panel), nullptr);
        ASSERT_EQ(panel->OwnerP(), obj);
        undo = scene->UndoM();
        ASSERT_NE(undo, nullptr);
        rows.clear();
    }

    BaseObject* op = nullptr;
    GObj* obj = nullptr;
    RecPanel* panel = nullptr;  // owned by the wall's tag
    BUndo* undo = nullptr;
    std::vector<std::string> rows;
};
}  // namespace

TEST_F(NumPanelOnAWall, AnEditIsOnePanStepClosedWithToolAdjusted)
{
    ASSERT_TRUE(panel->IsWrap());
    // Steps are counted from here, because making the wall may already have begun some.
    const int begun = undo->BegunCount();
    const DescID id(450002);
    DescriptionEditBegin begin{op, &id};
    DescriptionValueSet set{&id, 0};
    // The begin message opens the step, both value sets fall into it, and the end message closes
    // it. The count therefore rises by one for the whole edit.
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_EDIT_BEGIN, &begin));
    EXPECT_TRUE(undo->m_open);
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_VALUE_SET, &set));
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_VALUE_SET, &set));
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    EXPECT_STREQ(undo->StepName(undo->StepCount() - 1), "Pan");
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_EDIT_END, nullptr));
    EXPECT_FALSE(undo->m_open);
    EXPECT_EQ(rows, (std::vector<std::string>{"b Import 450002", "b Import 450002"}));
    EXPECT_EQ(m_host.drawViews, (std::vector<int>{258, 258}));

    // A value set outside an edit opens its own step; an id no row owns opens none.
    const DescID none(7);
    DescriptionValueSet stray{&none, 0};
    EXPECT_FALSE(panel->Message(op, MSG_DESCRIPTION_VALUE_SET, &stray));
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    // Without a begin message the value set opens a step itself. That step stays open until the
    // end message arrives.
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_VALUE_SET, &set));
    EXPECT_EQ(undo->BegunCount(), begun + 2);
    EXPECT_TRUE(panel->Message(op, MSG_DESCRIPTION_EDIT_END, nullptr));
    EXPECT_FALSE(undo->m_open);
}

TEST_F(NumPanelOnAWall, DialogCommandsModifyTheSceneUnderOneClosedStep)
{
    const int begun = undo->BegunCount();
    const BaseContainer message;
    EXPECT_TRUE(panel->C4dDlgCommand(450000, message));
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    // The event opens the wrapped object's step first; the command runs in it and closes it.
    EXPECT_STREQ(undo->StepName(undo->StepCount() - 1), "Pan");
    EXPECT_FALSE(undo->m_open);
    // Only the first entry is checked, as the refresh after the command logs the enabled state of
    // the rows behind it.
    EXPECT_EQ(rows.front(), "a Accept 450000");
    EXPECT_EQ(m_host.drawViews, (std::vector<int>{258}));
}

TEST_F(NumPanelOnAWall, ForceWriteToParamMapWritesEveryTopLevelRow)
{
    panel->ForceWriteToParamMap();
    // Row b appears once although it owns three ids: the write goes by row, not by id.
    EXPECT_EQ(rows, (std::vector<std::string>{"a Export", "b Export"}));
}

TEST_F(NumPanelEvents, TheEditButtonIsLeftOutAndTheEditPartEndsAtTheFirstButton)
{
    std::vector<std::string> log;
    RecPanel p(log);
    p.Row(1, "a");
    // The label comes from the language table, the same text the panel compares with, so the
    // button is recognized in whatever language is active.
    p.Button(LabelString("Edit"));
    p.Row(1, "b");
    p.Button("other");
    p.Row(1, "c");
    p.PreprocessIDs();
    Int32 flags = 0;
    Description all, edit;
    EXPECT_TRUE(p.IniPanel(op, &all, flags));
    // Leaving out the edit button does not end the description: the rows and the other button
    // behind it still follow in order.
    EXPECT_EQ(log, (std::vector<std::string>{"a Create", "b Create", "other Create", "c Create"}));
    log.clear();
    EXPECT_TRUE(p.IniEditButtonPanel(op, &edit, flags));
    // The edit part takes the rows up to the first button and that button too, then stops, so b,
    // the second button and c are missing.
    EXPECT_EQ(log, (std::vector<std::string>{"a Create", "Edit Create"}));
}
