// The choice, group, check box, vector, integer and string rows: their description settings in
// order, their dialog gadgets and the values they carry between cells, containers and dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "hosts/c4d/C4dEnumControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dValueControls.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dDocument.h"
#include "standins/c4d/C4dTool.h"

namespace {
// Radians per degree. The angle cells hold radians while the rows show degrees, so 45 * kDeg,
// about 0.7854, appears as "45".
constexpr double kDeg = 0.017453292519943295;
constexpr double kMax = 1.7976931348623157e308;
// The key the panel is built with. The parameter map lookup at the end of the first test uses the
// same key, so the two must stay equal.
constexpr unsigned long long kOwner = Crc64OfName("ChoiceRowsTestOwner");
// Holds a two-byte UTF-8 character, so a text that passes through the host's String in another
// encoding no longer compares equal.
const char* const kZurich = "Z\xC3\xBCrich";

// The cells the rows edit, one tag each.
enum Tags { kIndex, kAngle, kPlainDbl, kOpen, kBool, kCount, kVec3, kVec4, kInt, kText, kPath, kName, kNames };

class Panel : public C4dNumPanel {
public:
    Panel() : C4dNumPanel(kOwner) {}
    // Casts the added row back to its own class, so a test can create it and keep its concrete
    // pointer in one expression. The row goes under whichever parent is open, so calls between
    // BeginHGroup and EndHGroup land in the horizontal group.
    template <class T>
    T* Put(T* row)
    {
        return static_cast<T*>(AddToCurrentParent(row));
    }
};

// Gives a test a root cell with one tag per kind of value, a panel for the rows, and an object
// that receives what the rows send while describing themselves. Rows come in through Bind when the
// test wants ids counted from next, or through panel.Put when PreprocessIDs or the test itself
// numbers them.
class Rows : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        // The counter belongs to the class and not to one panel, so without the reset the group
        // ids would depend on the tests that ran earlier in the process.
        C4dNumPanel::ResetGroupIdCounterForTest();
        root.SetObj(new HCell());
        HCell& r = *root.Obj();
        // The tags are found by position, so these calls must follow the order of the Tags
        // enumeration: Index is tag 0 and Names is tag 12. A tag inserted here without its
        // enumerator would bind the later rows to the wrong cells.
        r.AddValueTag("Index", new IntCell(1));
        // Angle and Plain hold the same number in different cell classes. The preset buttons show
        // a degree sign for the first and none for the second.
        r.AddValueTag("Angle", new AngleCell(45 * kDeg));
        r.AddValueTag("Plain", new DblCell(45 * kDeg));
        r.AddValueTag("Open", new BoolCell(false));
        r.AddValueTag("Bool", new BoolCell(true));
        r.AddValueTag("Count", new IntCell(5));
        r.AddValueTag("Vec3", new Vec3DCell(Vec3<double>(1, 2, 3)));
        r.AddValueTag("Vec4", new Vec4DCell(Vec4<double>(1, 2, 3, 4)));
        // Starts at 0 on purpose: the integer row is given the limits 1 to 10, so its cell begins
        // below the range.
        r.AddValueTag("Int", new IntCell(0));
        r.AddValueTag("Text", new StringCell("abc"));
        r.AddValueTag("Path", new PathCell(Path<char>(DynamicString<char>("/tmp/a b"))));
        r.AddValueTag("Name", new StringCell(""));
        StringContCell* names = new StringContCell();
        for (const char* t : {"Red", kZurich}) names->m_cont.Move(new DynamicString<char>(t), 4);
        r.AddValueTag("Names", names);
        node = BaseObject::Alloc(5100);
        ASSERT_NE(node, nullptr);
    }
    void TearDown() override
    {
        // The object is not inserted into a document, so the test frees it itself. This comes
        // before the base TearDown, which ends the host and then expects no live links.
        BaseObject::Free(node);
        C4dPluginFixture::TearDown();
    }
    // Adds row, bound to tag (-1: unbound), numbered from next.
    template <class T>
    T* Bind(T* row, int tag)
    {
        // The row joins the panel and is bound to its cell before it gets its ids. A tag such as
        // kOpen needs no path, because the tag is handed over directly.
        panel.Put(row);
        row->SetPanel(panel);
        if (tag >= 0) row->IniExTag(*root.Obj(), *root.Obj()->TagAt(tag));
        row->SetIds(next, C4dControl::kTopGroup);
        // Moves on by as many ids as the row takes, so rows bound one after another do not
        // overlap. Tabs() at 450000 takes 4 ids, one for itself and one per item, and the next row
        // starts at 450004.
        next += row->WindowIdCount();
        return row;
    }
    C4dEnumControl* Tabs(int tag = kIndex)
    {
        return Bind(new C4dEnumControl(-1, TagPath(), e_EnumControlType_List, PanStrItems{"A", kZurich, "C"}, "Mode",
                                       ConditionWrapper()),
                    tag);
    }
    C4dEnumControl* Presets(int tag = kAngle)
    {
        // The leading number counts the texts and values that follow, not the pairs: 8 for four
        // presets. Adding a preset means raising it by 2.
        const PanStrValItems<double, AngleCell> items(8, "90", 90 * kDeg, "45", 45 * kDeg, "30", 30 * kDeg, "10",
                                                      10 * kDeg);
        return Bind(new C4dEnumControl(-1, TagPath(), e_EnumControlType_Buttons, items, "Snap", ConditionWrapper()),
                    tag);
    }
    C4dIntControl* Int(int lo, int hi)
    {
        // The limits reach the row through a parameter cell, not as plain arguments. The row is
        // bound to kInt whatever the limits are.
        IntParamCell range;
        range.IniRatio(1, lo, hi);
        return Bind(new C4dIntControl(-1, TagPath(), range, "Steps", ConditionWrapper()), kInt);
    }
    // The cast is unchecked, so C must be the class SetUp stored under this tag. The reference is
    // to the live cell, so a test can also change the value behind the row's back.
    template <class C>
    C& Value(int tag)
    {
        return *static_cast<C*>(root.Obj()->TagValueAt(tag)->Value());
    }
    static std::vector<int> Keys(const BaseContainer& c)
    {
        std::vector<int> ids;
        for (int i = 1; i < c.GetCount(); ++i) ids.push_back(c.GetIndexId(i));  // entry 0: the type
        return ids;
    }
    // A missing cycle and an empty one both give an empty list. A test that must tell them apart
    // looks at the container pointer itself, as the combo test does.
    static std::vector<std::string> Cycle(const BaseContainer& settings)
    {
        std::vector<std::string> out;
        if (const BaseContainer* c = settings.GetContainerInstance(DESC_CYCLE))
            for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetString(c->GetIndexId(i)).ToUtf8());
        return out;
    }
    // The object's message list keeps growing during a test, so callers compare the count before
    // and after a call instead of using it as it is.
    int Messages7() const
    {
        int n = 0;
        for (Int32 m : node->messages) n += m == 7;
        return n;
    }

    // Declared before panel and so destroyed after it: the cells and tags the rows are bound to
    // still exist while the panel goes away.
    SObject<HCell> root;
    Panel panel;
    BaseObject* node = nullptr;
    int next = 450000;
};
}  // namespace

// Per kind: the parameters it describes (id, type, keys in order, parent).
TEST_F(Rows, DescriptionSettingsOfEveryKind)
{
    // One expected parameter. Ids are given as distances from the row's own id, so the table does
    // not depend on the number Bind hands out.
    struct Param {
        int offset, dtype;
        std::vector<int> keys;
        int parentOffset;  // from the row's id; kTop: the top group
    };
    // A marker far outside the real offsets. It is compared before any addition, and then the
    // expected parent is 802 instead of an id near the row.
    constexpr int kTop = -1000000;
    const std::vector<int> real = {1, 30, 16, 5, 6, 9, 12, 10};
    struct Case {
        const char* name;
        C4dControl* row;
        std::vector<Param> params;
        // How many messages with id 7 one description call sends to the object: 1 for the tabs,
        // presets and combo, 0 for the other kinds.
        int messages7;
    };
    // Its own flag says open while the bound cell holds false, so the description shows which of
    // the two wins.
    auto* group = Bind(new C4dGroupControl(-1, TagPath(), false, "Body", true), kOpen);
    panel.BeginHGroup();
    std::vector<C4dBoolControl*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(panel.Put(new C4dBoolControl(-1, TagPath(), "c", ConditionWrapper())));
    panel.EndHGroup();
    // EndHGroup leaves the finished group as the panel's last child. It has to be fetched before
    // the table below binds more rows, since each of those becomes the last child in turn.
    auto* hgroup = dynamic_cast<C4dHGroupControl*>(panel.ChildAt(panel.ChildCount() - 1));
    ASSERT_NE(hgroup, nullptr);
    hgroup->SetIds(next, C4dControl::kTopGroup);
    // The horizontal group takes two ids, so its three check boxes get the ids 2, 3 and 4 after
    // it, which are the offsets in the table.
    next += 2;
    for (C4dBoolControl* child : children) child->SetIds(next++, hgroup->ItemId());
    // The checks after the loop pick entries by index: 0 tabs, 1 presets, 2 combo, 7 the 4-vector,
    // 8 the integer. A new entry belongs at the end, or those indices must move with it.
    const Case cases[] = {
        {"tabs", Tabs(), {{0, 15, {21, 1, 30, 10, 14}, kTop}}, 1},
        {"presets",
         Presets(),
         {{0, 1, {1, 22, 16, 30, 10}, kTop},
          {1, 8, {21, 1, 10, 30}, 0},
          {2, 8, {21, 1, 10, 30}, 0},
          {3, 8, {21, 1, 10, 30}, 0},
          {4, 8, {21, 1, 10, 30}, 0}},
         1},
        {"combo",
         Bind(new C4dComboControl(-1, TagPath(), PanStrItems{"x", kZurich}, "Pick", ConditionWrapper()), kIndex),
         {{0, 15, {21, 1, 30, 10, 14}, kTop}},
         1},
        {"group", group, {{0, 1, {1, 22, 16, 30, 10}, kTop}}, 0},
        {"hgroup",
         hgroup,
         {{0, 1, {1, 22, 16, 30, 10}, kTop},
          {2, 400006001, {1, 10}, 0},
          {3, 400006001, {1, 10}, 0},
          {4, 400006001, {1, 10}, 0}},
         0},
        {"bool",
         Bind(new C4dBoolControl(-1, TagPath(), "On", ConditionWrapper()), kBool),
         {{0, 400006001, {1, 10}, kTop}},
         0},
        {"vec3",
         Bind(new C4dDblVec3Control(-1, TagPath(), Cell::kShortKey, "P", ConditionWrapper()), kVec3),
         {{0, 19, real, kTop}, {1, 19, real, kTop}, {2, 19, real, kTop}},
         0},
        {"vec4",
         Bind(new C4dDblVec4Control(-1, TagPath(), Cell::kShortKey, "Q", ConditionWrapper()), kVec4),
         {{0, 19, real, kTop}, {1, 19, real, kTop}, {2, 19, real, kTop}, {3, 19, real, kTop}},
         0},
        {"int", Int(1, 10), {{0, 15, {1, 30, 5, 6, 9, 16, 12, 10}, kTop}}, 0},
        {"string",
         Bind(new C4dStringControl(-1, TagPath(), "Name", ConditionWrapper()), kText),
         {{0, 130, {1, 10}, kTop}},
         0},
    };
    for (const Case& c : cases) {
        Description d;
        const int before = Messages7();
        // The null request asks for the whole row. The request for a single id is tested
        // separately below.
        c.row->CreateC4DWindowControl(node, nullptr, &d);
        EXPECT_EQ(Messages7() - before, c.messages7) << c.name;
        // Fatal on purpose: the loop below indexes the parameters by the expected count and would
        // read past the end if fewer came.
        ASSERT_EQ(d.Parameters().size(), c.params.size()) << c.name;
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            const Description::Parameter& p = d.Parameters()[i];
            const Param& want = c.params[i];
            EXPECT_EQ(p.id[0].id, c.row->ItemId() + want.offset) << c.name << i;
            EXPECT_EQ(p.id[0].dtype, want.dtype) << c.name << i;
            // Compares the order as well as the set of keys, so a setting written earlier or later
            // in the row's code shows up here.
            EXPECT_EQ(Keys(p.settings), want.keys) << c.name << i;
            EXPECT_EQ(p.parent[0].id, want.parentOffset == kTop ? 802 : c.row->ItemId() + want.parentOffset)
                << c.name << i;
        }
    }

    // The values that matter, kind by kind.
    Description d;
    cases[0].row->CreateC4DWindowControl(node, nullptr, &d);
    EXPECT_EQ(d.Parameters()[0].settings.GetInt32(21), 200000281);
    EXPECT_EQ(Cycle(d.Parameters()[0].settings), (std::vector<std::string>{"A", kZurich, "C"}));
    EXPECT_EQ(cases[0].row->WindowIdCount(), 4);

    Description presets;
    cases[1].row->CreateC4DWindowControl(node, nullptr, &presets);
    // The entry matches the number of members: 4 for the four buttons here, 3 for the horizontal
    // group's check boxes and 1 for the plain group below.
    EXPECT_EQ(presets.Parameters()[0].settings.GetInt32(22), 4);
    EXPECT_TRUE(presets.Parameters()[0].settings.GetBool(16));
    // The arrows mark the preset whose value equals the cell's. The Angle cell starts at 45
    // degrees, so the second title carries them.
    const char* titles[] = {"90  \xC2\xB0", "-->  45  \xC2\xB0  <--", "30  \xC2\xB0", "10  \xC2\xB0"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(presets.Parameters()[std::size_t(i + 1)].settings.GetString(1).ToUtf8(), titles[i]);
        EXPECT_EQ(presets.Parameters()[std::size_t(i + 1)].settings.GetInt32(21), 8);
    }

    Description combo;
    cases[2].row->CreateC4DWindowControl(node, nullptr, &combo);
    EXPECT_EQ(combo.Parameters()[0].settings.GetInt32(21), 200000180);
    EXPECT_EQ(Cycle(combo.Parameters()[0].settings), (std::vector<std::string>{"x", kZurich}));

    // Bound to a BoolCell holding false: closed, although its own flag is open.
    Description g;
    group->CreateC4DWindowControl(node, nullptr, &g);
    EXPECT_EQ(g.Parameters()[0].settings.GetInt32(22), 1);
    // The fallback is true, so the check fails if the entry is missing and passes only when false
    // was really stored.
    EXPECT_FALSE(g.Parameters()[0].settings.GetBool(16, true));
    auto* unboundGroup = Bind(new C4dGroupControl(-1, TagPath(), false, "Free", false), -1);
    Description free;
    unboundGroup->CreateC4DWindowControl(node, nullptr, &free);
    EXPECT_FALSE(free.Parameters()[0].settings.GetBool(16, true));

    Description h;
    hgroup->CreateC4DWindowControl(node, nullptr, &h);
    EXPECT_EQ(h.Parameters()[0].settings.GetInt32(22), 3);

    Description v4;
    cases[7].row->CreateC4DWindowControl(node, nullptr, &v4);
    const char* v4names[] = {"Q X", "Q Y", "Q Z", "Q W"};
    for (int k = 0; k < 4; ++k) {
        const BaseContainer& s = v4.Parameters()[std::size_t(k)].settings;
        EXPECT_EQ(s.GetString(1).ToUtf8(), v4names[k]);
        EXPECT_EQ(s.GetInt32(12), 1718445428);
        EXPECT_EQ(s.GetFloat(5), -kMax);
        EXPECT_EQ(s.GetFloat(6), kMax);
        EXPECT_EQ(s.GetFloat(9), 1.0);
    }
    // Four parameters are described but five ids are taken. The fifth has no value of its own, yet
    // an event for it still reaches the row.
    EXPECT_EQ(cases[7].row->WindowIdCount(), 5);

    Description i;
    cases[8].row->CreateC4DWindowControl(node, nullptr, &i);
    const BaseContainer& is = i.Parameters()[0].settings;
    EXPECT_EQ(is.GetInt32(12), 1718382183);
    EXPECT_EQ(is.GetInt32(5), 1);
    EXPECT_EQ(is.GetInt32(6), 10);
    EXPECT_EQ(is.GetInt32(9), 1);

    // A single request for the third button of the presets: the group and that button.
    const DescID third(cases[1].row->ItemId() + 3);
    Description single;
    cases[1].row->CreateC4DWindowControl(node, &third, &single);
    ASSERT_EQ(single.Parameters().size(), 2u);
    EXPECT_EQ(single.Parameters()[1].id[0].id, cases[1].row->ItemId() + 3);

    // The stable ids come from the parameter map with each kind's type and count.
    const struct {
        // The count is the number of ids a row takes: 4 for three tabs, 5 for four presets, 3 and
        // 5 for the vectors. A kind that changes its count or type is no longer found under the
        // old key.
        int count, type;
    } ids[] = {{4, 2}, {5, 2}, {1, 2}, {1, 1}, {3, 10}, {5, 11}, {1, 8}};
    for (const auto& id : ids)
        EXPECT_NE(
            ParameterMap::FindParameterMapItem(kOwner, id.count, ec_ParamMapItemType(id.type), 0, TagPath()).Obj(),
            nullptr)
            << id.count << " " << id.type;
}

TEST_F(Rows, EnumerationIndexThroughTheContainer)
{
    C4dEnumControl* row = Tabs();
    // Numbers the panel's rows anew, so the id is read after this call and not taken over from
    // Bind.
    panel.PreprocessIDs();
    const int id = row->ItemId();
    // An event for id + 3 reaches the row, which reads only the entry at id.
    BaseContainer bc;
    bc.SetInt32(id, 2);
    // A decoy under the event's own id: a row that read this entry would store 0 instead of 2.
    bc.SetInt32(id + 3, 0);
    C4dObjPanelEvent e(1, id + 3, &bc);
    EXPECT_TRUE(panel.ProcessPanelEvent(e));
    EXPECT_EQ(Value<IntCell>(kIndex).Int(), 2);

    // 7 of 3 items goes out as it is and comes back unchanged; -1 goes out as 3 and stays -1.
    const struct {
        // The exported 3 is the item count, one past the last index, and stands for no choice.
        // Importing it gives -1 back, while 7 passes through both ways although no such item
        // exists.
        int cell, exported;
    } cases[] = {{7, 7}, {-1, 3}, {0, 0}};
    for (const auto& c : cases) {
        *Value<IntCell>(kIndex).IntM() = c.cell;
        BaseContainer out;
        row->ExportToPanel(&out);
        // The fallback of -99 is none of the expected values, so an entry that was not written
        // cannot pass for an exported one.
        EXPECT_EQ(out.GetInt32(id, -99), c.exported) << c.cell;
        row->ImportFromPanel(&out, -1);
        EXPECT_EQ(Value<IntCell>(kIndex).Int(), c.cell);
    }
    // An entry of another type reads 0.
    BaseContainer text;
    text.SetString(id, String("2"));
    row->ImportFromPanel(&text, -1);
    EXPECT_EQ(Value<IntCell>(kIndex).Int(), 0);

    // A button of the attribute manager chooses its preset and stores the index.
    C4dEnumControl* presets = Presets();
    BaseContainer am;
    // Buttons are numbered from 1 after the row's id and items from 0, so id + 4 chooses item 3,
    // the 10 degree preset, and 3 is stored under the row's own id.
    presets->AcceptInPanel(&am, presets->ItemId() + 4);
    EXPECT_NEAR(Value<AngleCell>(kAngle).Value(), 10 * kDeg, 1e-15);
    EXPECT_EQ(am.GetInt32(presets->ItemId(), -1), 3);
    presets->AcceptInPanel(&am, presets->ItemId() + 5);  // past the buttons
    // The row's own id is not a button either. Neither this call nor the one before changes the
    // stored 3.
    presets->AcceptInPanel(&am, presets->ItemId());
    EXPECT_EQ(am.GetInt32(presets->ItemId(), -1), 3);
}

TEST_F(Rows, EnumerationInADialog)
{
    SubDialog dialog;
    C4dEnumControl* presets = Presets();
    presets->IniDlg(&dialog);
    presets->CreateDialogControl();
    const int id = presets->ItemId();
    const auto& layout = dialog.Layout();
    // Seven gadgets: the label, the start of the button group, four buttons and the end of the
    // group. The buttons begin at index 2, so layout[3] is the second one, 45 degrees.
    ASSERT_EQ(layout.size(), 7u);
    EXPECT_EQ(layout[0].flags, 24);
    EXPECT_EQ(layout[1].kind, GeModalDialog::kGroup);
    EXPECT_EQ(layout[1].cols, 4);
    EXPECT_EQ(layout[3].text.ToUtf8(), "-->  45  \xC2\xB0  <--");
    EXPECT_EQ(layout[3].flags, 56);

    // The third button copies item 2's value and moves the arrows first.
    presets->AcceptInPanel(nullptr, id + 3);
    EXPECT_NEAR(Value<AngleCell>(kAngle).Value(), 30 * kDeg, 1e-15);
    String t;
    ASSERT_TRUE(dialog.GetString(id + 3, t));
    EXPECT_EQ(t.ToUtf8(), "-->  30  \xC2\xB0  <--");
    ASSERT_TRUE(dialog.GetString(id + 2, t));
    EXPECT_EQ(t.ToUtf8(), "45  \xC2\xB0");

    // Reading all rows (-1) copies nothing but dirties the row.
    presets->Refresh();
    EXPECT_FALSE(presets->IsDirty());
    presets->ImportFromPanel(nullptr, -1);
    EXPECT_NEAR(Value<AngleCell>(kAngle).Value(), 30 * kDeg, 1e-15);
    EXPECT_TRUE(presets->IsDirty());

    // A plain real shows no degree sign; a cell matching no item shows no arrows.
    C4dEnumControl* plain = Presets(kPlainDbl);
    String unit;
    plain->CalcUnit(unit);
    EXPECT_TRUE(unit.IsEmpty());
    // 0.3 radians is about 17.2 degrees, between the presets of 10 and 30, so no item matches.
    Value<DblCell>(kPlainDbl).ValueM() = 0.3;
    // Shares the dialog with the first row. Their gadgets stay apart because presets took five ids
    // from 450000 and this row starts at 450005.
    plain->IniDlg(&dialog);
    plain->CreateDialogControl();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(dialog.GetString(plain->ItemId() + i + 1, t));
        EXPECT_EQ(t.ToUtf8().find("-->"), std::string::npos);
        EXPECT_EQ(t.ToUtf8().find("\xC2\xB0"), std::string::npos);
    }

    // Item texts pass to the buttons as they are.
    const PanStrValItems<double, AngleCell> named(4, kZurich, 10 * kDeg, "B", 20 * kDeg);
    auto* zurich =
        Bind(new C4dEnumControl(-1, TagPath(), e_EnumControlType_Buttons, named, "Z", ConditionWrapper()), kAngle);
    zurich->IniDlg(&dialog);
    zurich->CreateDialogControl();
    ASSERT_TRUE(dialog.GetString(zurich->ItemId() + 1, t));
    EXPECT_EQ(t.ToUtf8(), std::string(kZurich) + "  \xC2\xB0");

    // Index tabs: a quick tab without a title bar, the chosen tab selected, texts unchanged.
    C4dEnumControl* tabs = Tabs();
    tabs->IniDlg(&dialog);
    tabs->CreateDialogControl();
    QuickTabCustomGui* q = tabs->QuickTab();
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->Settings().GetBool(6447474, true));
    ASSERT_EQ(q->Entries().size(), 3u);
    EXPECT_EQ(q->Entries()[1].text.ToUtf8(), kZurich);
    EXPECT_TRUE(q->IsSelected(1));
    // Stands for the user's click. Tab 1 is unselected by hand first, so that tab 2 is the one
    // selected when the row reads the gadget.
    q->Select(1, false);
    q->Select(2, true);
    tabs->ImportFromPanel(nullptr, tabs->ItemId());
    EXPECT_EQ(Value<IntCell>(kIndex).Int(), 2);
    // No choice: the first tab selected and unselected, none left.
    *Value<IntCell>(kIndex).IntM() = -1;
    tabs->ExportToPanel(nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(q->IsSelected(i));
    EXPECT_EQ(q->selects.back(), (std::pair<Int32, Bool>(0, false)));
    // A host without the quick tab: the label only, and reading gives -1.
    m_host.refuseCustomGui = true;
    // The row already holds a quick tab from the first layout. Laying it out again with the host
    // refusing must drop that pointer, which the check on QuickTab() confirms.
    tabs->IniDlg(&dialog);
    tabs->CreateDialogControl();
    EXPECT_EQ(tabs->QuickTab(), nullptr);
    *Value<IntCell>(kIndex).IntM() = 1;
    tabs->ImportFromPanel(nullptr, -1);
    EXPECT_EQ(Value<IntCell>(kIndex).Int(), -1);
}

TEST_F(Rows, GroupsInADialog)
{
    auto* closed = panel.Put(new C4dGroupControl(-1, TagPath(), false, "Closed", false));
    auto* row = panel.Put(new C4dBoolControl(-1, TagPath(), "On", ConditionWrapper()));
    panel.BeginHGroup();
    for (const char* n : {"a", "b", "c"}) panel.Put(new C4dBoolControl(-1, TagPath(), n, ConditionWrapper()));
    panel.EndHGroup();
    // A plain group does not become the parent of what follows it. The group, the check box and
    // the horizontal group are siblings in the panel, which makes the last one child 2.
    auto* hgroup = dynamic_cast<C4dHGroupControl*>(panel.ChildAt(2));
    ASSERT_NE(hgroup, nullptr);
    panel.PreprocessIDs();
    row->IniExTag(*root.Obj(), *root.Obj()->TagAt(kBool));
    // Comes after PreprocessIDs, which would otherwise replace the number. The fixed 450000 lets
    // the loop below find this check box in the layout.
    row->SetIds(450000, closed->ItemId());
    const int g = closed->ItemId();
    // The first id is the row of columns itself, the second the two-column grid that is opened
    // again after it.
    EXPECT_EQ(hgroup->WindowIdCount(), 2);

    SubDialog dialog;
    panel.BeginEditUtil(dialog);
    ASSERT_EQ(dialog.CustomGuis().size(), 1u);
    QuickTabCustomGui* header = dialog.CustomGuis()[0].get();
    EXPECT_EQ(header->Id(), g);
    EXPECT_TRUE(header->Settings().GetBool(6447474));
    EXPECT_EQ(header->Settings().GetString(1651796340).ToUtf8(), "Closed");
    EXPECT_TRUE(header->Settings().GetBool(1937072743));
    EXPECT_TRUE(header->IsSelected(0));
    // The flag passed at construction was closed, so the body, one id after the header, starts
    // hidden.
    EXPECT_TRUE(dialog.IsHidden(g + 1));
    ASSERT_EQ(dialog.borderSpaces.size(), 1u);
    EXPECT_EQ(dialog.borderSpaces[0].first, g + 1);
    EXPECT_EQ(dialog.borderSpaces[0].second, (std::vector<Int32>{20, 0, 0, 0}));
    // The two-column grids are the ones weighted: the one inside the body and the one reopened
    // after the horizontal row.
    ASSERT_EQ(dialog.weights.size(), 2u);
    EXPECT_EQ(dialog.weights[0].first, g + 2);
    EXPECT_EQ(dialog.weights[1].first, hgroup->ItemId() + 1);
    const BaseContainer& w = dialog.weights[0].second;
    EXPECT_EQ(w.GetInt32(2000), 2);
    EXPECT_EQ(w.GetFloat(2001), 1.0);
    EXPECT_EQ(w.GetFloat(2002), 99.0);

    // The groups in order: 802, body, grid, the row of 6 columns, the grid reopened.
    std::vector<std::pair<int, int>> groups;
    for (const GeModalDialog::Gadget& x : dialog.Layout())
        if (x.kind == GeModalDialog::kGroup) groups.emplace_back(x.id, x.cols);
    // The row has 6 columns because each of its three check boxes takes two, a label and a box.
    // The grid has to be closed for it and opened again afterwards, under an id of its own.
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{
                          {802, 1}, {g + 1, 1}, {g + 2, 2}, {hgroup->ItemId(), 6}, {hgroup->ItemId() + 1, 2}}));
    // The check box: the label right-aligned, then the box.
    const auto& layout = dialog.Layout();
    // Starts at 1 because the label is looked up at the index before the box.
    for (std::size_t i = 1; i < layout.size(); ++i)
        if (layout[i].kind == GeModalDialog::kCheckbox && layout[i].id == 450000) {
            EXPECT_EQ(layout[i - 1].flags, 16);
            EXPECT_EQ(layout[i].flags, 9);
            EXPECT_EQ(layout[i].initw, 40);
            EXPECT_EQ(layout[i].value, 1);
        }

    // Two header clicks: open, closed again, the parent laid out each time.
    const std::size_t changes = dialog.LayoutChanges().size();
    C4dObjPanelEvent click(2, g, nullptr);
    panel.ProcessPanelEvent(click);
    EXPECT_FALSE(dialog.IsHidden(g + 1));
    EXPECT_TRUE(closed->IsOpen());
    panel.ProcessPanelEvent(click);
    EXPECT_TRUE(dialog.IsHidden(g + 1));
    EXPECT_FALSE(closed->IsOpen());
    ASSERT_EQ(dialog.LayoutChanges().size(), changes + 2);
    // The group that contains the body is laid out again, not the body at g + 1, since showing or
    // hiding the body changes the room its neighbours get.
    EXPECT_EQ(dialog.LayoutChanges()[changes], 802);
    // Without a dialog a click does nothing.
    C4dGroupControl lone(-1, TagPath(), false, "Lone", false);
    lone.SetIds(g, 802);
    lone.AcceptInPanel(nullptr, g);
    EXPECT_FALSE(lone.IsOpen());
}

TEST_F(Rows, HorizontalGroupFirstInAPanelOpensOnlyItsRow)
{
    panel.BeginHGroup();
    for (const char* n : {"a", "b"}) panel.Put(new C4dBoolControl(-1, TagPath(), n, ConditionWrapper()));
    panel.EndHGroup();
    panel.PreprocessIDs();
    SubDialog dialog;
    panel.BeginEditUtil(dialog);
    // depth follows the open groups and lowest keeps its minimum. A lowest below 0 would mean an
    // end without a start, which the final depth alone could hide if a later start made up for it.
    int depth = 0, lowest = 0, groups = 0;
    for (const GeModalDialog::Gadget& x : dialog.Layout()) {
        if (x.kind == GeModalDialog::kGroup) ++depth, ++groups;
        if (x.kind == GeModalDialog::kGroupEnd) --depth;
        lowest = std::min(lowest, depth);
    }
    EXPECT_EQ(groups, 2);  // 802 and the row
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(lowest, 0);
    // With nothing before the row there is no two-column grid to close, so none is reopened after
    // it and nothing is weighted.
    EXPECT_TRUE(dialog.weights.empty());

    // A group whose header the host does not make opens and closes nothing.
    m_host.refuseCustomGui = true;
    // A fresh panel, because the horizontal group has to follow a plain group this time.
    Panel other;
    auto* group = other.Put(new C4dGroupControl(-1, TagPath(), false, "G", true));
    other.BeginHGroup();
    other.Put(new C4dBoolControl(-1, TagPath(), "a", ConditionWrapper()));
    other.EndHGroup();
    other.PreprocessIDs();
    SubDialog second;
    other.BeginEditUtil(second);
    // False although the group was created open: the header was refused, so no body was started
    // and none may be ended.
    EXPECT_FALSE(group->BodyOpen());
    depth = groups = 0;
    for (const GeModalDialog::Gadget& x : second.Layout()) {
        if (x.kind == GeModalDialog::kGroup) ++depth, ++groups;
        if (x.kind == GeModalDialog::kGroupEnd) --depth;
    }
    // Again the outer group and the row. A body or grid opened without its header would raise this
    // count.
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(depth, 0);
}

// An integer cell works as a switch: any of its nonzero values tested here reads as on, and what
// is written back is 0 or 1, so the original 5 is lost after one round.
TEST_F(Rows, CheckBoxOnAnIntCell)
{
    auto* row = Bind(new C4dBoolControl(-1, TagPath(), "On", ConditionWrapper()), kCount);
    SubDialog dialog;
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    Bool on = false;
    ASSERT_TRUE(dialog.GetBool(row->ItemId(), on));
    EXPECT_TRUE(on);
    for (bool b : {false, true}) {
        dialog.SetBool(row->ItemId(), b, false);
        row->ImportFromPanel(nullptr, -1);
    }
    EXPECT_EQ(Value<IntCell>(kCount).Int(), 1);
    // Through the container, a missing entry reads off; stored as 0.
    row->IniDlg(nullptr);
    BaseContainer empty;
    row->ImportFromPanel(&empty, -1);
    EXPECT_EQ(Value<IntCell>(kCount).Int(), 0);
    // Unbound: false out, nothing written, still dirtied.
    auto* unbound = Bind(new C4dBoolControl(-1, TagPath(), "Off", ConditionWrapper()), -1);
    BaseContainer bc;
    unbound->ExportToPanel(&bc);
    EXPECT_FALSE(bc.GetBool(unbound->ItemId(), true));
    root.Obj()->Refresh();
    unbound->ImportFromPanel(&bc, -1);
    EXPECT_TRUE(unbound->IsDirty());
}

TEST_F(Rows, VectorsAllComponentsTogether)
{
    auto* v4 = Bind(new C4dDblVec4Control(-1, TagPath(), Cell::kShortKey, "Q", ConditionWrapper()), kVec4);
    auto* v3 = Bind(new C4dDblVec3Control(-1, TagPath(), Cell::kShortKey, "P", ConditionWrapper()), kVec3);
    panel.PreprocessIDs();
    const int id = v4->ItemId();
    BaseContainer bc;
    v4->ExportToPanel(&bc);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(bc.GetFloat(id + k), k + 1.0);
    // The spare fifth id gets no entry, so a container holds exactly the four components from id
    // to id + 3.
    EXPECT_EQ(bc.GetDataPointer(id + 4), nullptr);
    // id + 4 belongs to the 4-vector.
    bc.SetFloat(id + 3, 9.0);
    C4dObjPanelEvent e(1, id + 4, &bc);
    EXPECT_TRUE(panel.ProcessPanelEvent(e));
    EXPECT_EQ(Value<Vec4DCell>(kVec4).Value().w, 9.0);

    // An event for id + 2 of the 3-vector writes all three.
    BaseContainer three;
    // Three new values but an event for the last id alone: a row that stored just the component
    // named by the event would give (1, 2, 12).
    for (int k = 0; k < 3; ++k) three.SetFloat(v3->ItemId() + k, 10.0 + k);
    C4dObjPanelEvent e3(1, v3->ItemId() + 2, &three);
    panel.ProcessPanelEvent(e3);
    EXPECT_EQ(Value<Vec3DCell>(kVec3).Value(), Vec3<double>(10, 11, 12));
    // A component that is not finite refuses the vector.
    three.SetFloat(v3->ItemId(), std::nan(""));
    v3->ImportFromPanel(&three, -1);
    EXPECT_EQ(Value<Vec3DCell>(kVec3).Value(), Vec3<double>(10, 11, 12));

    // The dialog: the layout's limits first, then ±1e18 and step 1 after the first export.
    SubDialog dialog;
    v4->IniDlg(&dialog);
    v4->CreateDialogControl();
    // A label and a number field per component make eight gadgets, so the fourth label sits at
    // index 6.
    ASSERT_EQ(dialog.Layout().size(), 8u);
    EXPECT_EQ(dialog.Layout()[6].text.ToUtf8(), "Q W");
    EXPECT_EQ(dialog.Number(id)->max, kMax);
    v4->ExportToPanel(nullptr);
    // The last value is the 9 stored through the event above, not the 4 from SetUp.
    const double shown[] = {1, 2, 3, 9};
    for (int k = 0; k < 4; ++k) {
        const GeModalDialog::NumberSettings* n = dialog.Number(id + k);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->value, shown[k]);
        EXPECT_EQ(n->min, -1e18);
        EXPECT_EQ(n->max, 1e18);
        EXPECT_EQ(n->step, 1.0);
        EXPECT_EQ(n->format, 1718445428);
    }
    EXPECT_EQ(dialog.Number(id + 4), nullptr);
}

TEST_F(Rows, IntegerStartsUnclampedAndReadsInsideItsLimits)
{
    C4dIntControl* row = Int(1, 10);
    SubDialog dialog;
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    EXPECT_EQ(dialog.Number(row->ItemId())->value, 0.0);
    EXPECT_EQ(dialog.Layout()[0].flags, 8);
    row->ExportToPanel(nullptr);
    // Exporting brings the 0 up to the lower limit of 1. The cell itself is changed too, as the
    // check on Value shows, so an export is not free of side effects here.
    EXPECT_EQ(dialog.Number(row->ItemId())->value, 1.0);
    EXPECT_EQ(dialog.Number(row->ItemId())->sliderMin, -2147483648.0);
    EXPECT_EQ(Value<IntCell>(kInt).Int(), 1);

    row->IniDlg(nullptr);
    const struct {
        bool present;
        int given, stored;
    } cases[] = {{false, 0, 1}, {true, 25, 10}, {true, -3, 1}, {true, 7, 7}};
    for (const auto& c : cases) {
        BaseContainer bc;
        if (c.present) bc.SetInt32(row->ItemId(), c.given);
        row->ImportFromPanel(&bc, -1);
        EXPECT_EQ(Value<IntCell>(kInt).Int(), c.stored) << c.given;
    }
}

TEST_F(Rows, StringsRoundTripAsUtf8)
{
    // Characters of two, three and four bytes in UTF-8. The last lies beyond 16 bits, so a
    // conversion that handles one 16-bit unit at a time would break it.
    const char* text = "\xC3\x84\xE2\x82\xAC\xF0\x9D\x84\x9E";  // Ä€𝄞
    for (int tag : {kText, kPath}) {
        auto* row = Bind(new C4dStringControl(-1, TagPath(), "Name", ConditionWrapper()), tag);
        if (tag == kText) Value<StringCell>(kText).ValueM().SetString(text);
        else Value<PathCell>(kPath).ValueM() = Path<char>(DynamicString<char>(text));
        SubDialog dialog;
        row->IniDlg(&dialog);
        row->CreateDialogControl();
        EXPECT_EQ(dialog.Layout()[1].kind, GeModalDialog::kEditText);
        EXPECT_EQ(dialog.Layout()[1].flags, 57);
        // Repeated so that a conversion that loses or doubles something on each pass adds up and
        // shows. The second loop does the same through containers.
        for (int i = 0; i < 3; ++i) {
            row->ExportToPanel(nullptr);
            row->ImportFromPanel(nullptr, -1);
        }
        row->IniDlg(nullptr);
        for (int i = 0; i < 3; ++i) {
            BaseContainer bc;
            row->ExportToPanel(&bc);
            row->ImportFromPanel(&bc, -1);
        }
        EXPECT_STREQ(row->Val(), text) << tag;

        // An edit dirties the tag's owner too; an empty host string stores "".
        root.Obj()->Refresh();
        EXPECT_FALSE(root.Obj()->IsDirty());
        BaseContainer empty;
        empty.SetString(row->ItemId(), String(""));
        row->ImportFromPanel(&empty, -1);
        EXPECT_STREQ(row->Val(), "") << tag;
        EXPECT_TRUE(root.Obj()->IsDirty()) << tag;
        EXPECT_TRUE(row->IsDirty()) << tag;
    }
    // Bound to a cell of another class: empty, and typing is ignored.
    auto* other = Bind(new C4dStringControl(-1, TagPath(), "N", ConditionWrapper()), kInt);
    // Starts the row out unmarked, so the last check proves that the ignored text does not dirty
    // it either.
    other->Refresh();
    other->SetValDirt(String("x"));
    EXPECT_STREQ(other->Val(), "");
    EXPECT_FALSE(other->IsDirty());
}

TEST_F(Rows, ComboRefillsAtEveryExport)
{
    TagPath names;
    // A path of one step, naming the tag by its position under the root. The row takes two such
    // paths: one to the cell that stores the choice and one to the list of items.
    names.AddItem(HCell::kShortKey, kNames, 0, "");
    TagPath name;
    name.AddItem(HCell::kShortKey, kName, 0, "");
    auto* row = panel.Put(new C4dComboControl(-1, name, names, "Pick", ConditionWrapper()));
    row->SetPanel(panel);
    // Resolves both paths against the root, which is why this row is not added through Bind: that
    // would bind a single tag directly.
    row->IniTags(*root.Obj());
    row->SetIds(next, 802);
    ASSERT_NE(row->ItemsTagP(), nullptr);
    SubDialog dialog;
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    // Points into the dialog's layout and is read again after later exports. Those refill the
    // children of this gadget in place and do not add another one.
    const GeModalDialog::Gadget* box = nullptr;
    for (const GeModalDialog::Gadget& g : dialog.Layout())
        if (g.kind == GeModalDialog::kComboBox) box = &g;
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->children.size(), 2u);
    EXPECT_EQ(box->children[1].text.ToUtf8(), kZurich);
    const GeModalDialog::NumberSettings* range = dialog.Number(row->ItemId());
    ASSERT_NE(range, nullptr);
    // The gadget accepts the whole 32-bit range, not just 0 to 1. Keeping the index within the
    // items is left to the import, as the last case of this test shows.
    EXPECT_EQ(range->min, -2147483648.0);
    EXPECT_EQ(range->max, 2147483647.0);
    EXPECT_EQ(range->step, 1.0);
    static_cast<StringContCell*>(root.Obj()->TagValueAt(kNames)->Value())
        ->m_cont.Move(new DynamicString<char>("Blue"), 4);
    row->ExportToPanel(nullptr);
    ASSERT_EQ(box->children.size(), 3u);
    EXPECT_EQ(box->children[2].text.ToUtf8(), "Blue");
    // Choosing the new entry stores its name.
    dialog.SetInt32(row->ItemId(), 2);
    // The bound cell holds text, so entry 2 is stored as its name. A combo bound to an integer
    // cell stores the index, as the last case shows.
    row->ImportFromPanel(nullptr, -1);
    EXPECT_STREQ(Value<StringCell>(kName).Text(), "Blue");

    // An items path that lists nothing: an empty drop-down and cycle.
    static_cast<StringContCell*>(root.Obj()->TagValueAt(kNames)->Value())->m_cont.Reset();
    row->ExportToPanel(nullptr);
    EXPECT_TRUE(box->children.empty());
    row->IniDlg(nullptr);
    Description d;
    row->CreateC4DWindowControl(node, nullptr, &d);
    ASSERT_EQ(d.Parameters().size(), 1u);
    // Checked apart from the count, because the cycle must be present even when it has no entries.
    ASSERT_NE(d.Parameters()[0].settings.GetContainerInstance(14), nullptr);
    EXPECT_EQ(d.Parameters()[0].settings.GetContainerInstance(14)->GetCount(), 0);
    // What the host gives is brought into the items.
    auto* fixed = Bind(new C4dComboControl(-1, TagPath(), PanStrItems{"x", "y"}, "F", ConditionWrapper()), kCount);
    BaseContainer bc;
    // Two items allow the indices 0 and 1, so 1000000 comes back as 1, the last one.
    bc.SetInt32(fixed->ItemId(), 1000000);
    fixed->ImportFromPanel(&bc, -1);
    EXPECT_EQ(Value<IntCell>(kCount).Int(), 1);
}

// Rows built without arguments, as the registry makes them, must already answer for their ids and
// limits before any cell is bound.
TEST_F(Rows, EmptyRowsFromTheRegistry)
{
    C4dEnumControl e;
    EXPECT_EQ(int(e.Kind()), -1);
    // No items yet, so just the row's own id is left of the usual items plus one.
    EXPECT_EQ(e.WindowIdCount(), 1);
    C4dIntControl i;
    EXPECT_EQ(i.Minimum(), 0);
    EXPECT_EQ(i.Maximum(), 1000);
    C4dDblVec3Control v;
    // A default row has step 0, while the vector rows built with a label above report a step of 1.
    EXPECT_EQ(v.Step(), 0.0);
    EXPECT_EQ(v.Minimum(), -kMax);
    EXPECT_EQ(C4dDblVec4Control().WindowIdCount(), 5);
    for (const char* name : {"C4dEnumControl", "C4dComboControl", "C4dBoolControl", "C4dDblVec3Control",
                             "C4dDblVec4Control", "C4dIntControl", "C4dStringControl"}) {
        // The registry key is the hash of the class name, and the created cell must report the
        // same key. Renaming a class therefore changes the key it is created by.
        SObject<Cell> made(Cell::CreateByKey(Crc64OfName(name)));
        ASSERT_NE(made.Obj(), nullptr) << name;
        EXPECT_EQ(made.Obj()->ShortKey(), Crc64OfName(name));
    }
}
