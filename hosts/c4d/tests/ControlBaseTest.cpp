// C4dControl and the number rows: copies, the parent id's stream, event dispatch, refreshes into
// the bound container, unit conversions, and the real and integer-pair rows in descriptions,
// dialogs and containers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/C4dRecordingControl.h"
#include "standins/c4d/C4dDescription.h"
#include "standins/c4d/C4dTool.h"

namespace {
// The largest finite double. Multiplying it by any factor above 1 overflows to infinity, which
// makes it the hard case for the limit conversions below.
constexpr double kMax = 1.7976931348623157e308;
constexpr unsigned long long kOwner = Crc64OfName("ControlBaseTestOwner");

// A row that logs its reads and keeps the base's accept.
class ReadingRow : public C4dControl {
public:
    ReadingRow() : C4dControl(-1, TagPath(), "r", ConditionWrapper()) {}
    // Records only the address of the container, so a test can check that the very same object was
    // handed through. The container has to outlive the entries.
    void ImportFromPanel(const BaseContainer* c, int id) override { reads.push_back({c, id}); }
    std::vector<std::pair<const BaseContainer*, int>> reads;
};

// A panel that takes rows as they are.
class BarePanel : public C4dNumPanel {
public:
    // The default key is the one the parameter map lookups below search with, so rows put into a
    // default panel can be found under kOwner.
    explicit BarePanel(unsigned long long key = kOwner) : C4dNumPanel(key) {}
    template <class T>
    T* Put(T* row)
    {
        // The cast back to T presumes that AddToCurrentParent hands back the row it was given.
        // "Current parent" is the panel itself or, between BeginHGroup and EndHGroup, the open
        // group.
        return static_cast<T*>(AddToCurrentParent(row));
    }
};

// The value argument also sets a row's step: Limits(0.5, 0, 1) gives a HostStep of 0.5, while a
// value of 0 makes the row fall back to the default step of its unit.
DblParamCell Limits(double value, double min, double max)
{
    DblParamCell p;
    p.IniRatio(value, min, max);
    return p;
}
}  // namespace

TEST(C4dControlBase, TextCopyAndStream)
{
    std::vector<std::string> log;
    // A null label is accepted and reads back as an empty string, not as a null pointer.
    C4dDblControl unnamed(-1, TagPath(), e_UnitType_Plain, Limits(0, 0, 1), nullptr, ConditionWrapper());
    EXPECT_STREQ(unnamed.Label().Text(), "");

    C4dRecordingControl source(log, 1, "Width");
    source.SetIds(450007, 500003);
    // Starts with another label and without SetIds, so the three checks after Copy can only pass
    // if the label and both ids were really taken over.
    C4dRecordingControl copy(log, 1, "other");
    copy.Copy(source);
    EXPECT_EQ(copy.ItemId(), 450007);
    EXPECT_EQ(copy.ParentId(), 500003);
    EXPECT_STREQ(copy.Label().Text(), "Width");

    // The stream holds the parent id, 4 bytes little-endian, and nothing else.
    MemBlock block;
    {
        // The inner scope ends the writer before the block is measured and read, so the checks do
        // not depend on when the writer finishes its work.
        MemBlockWriter w(block);
        ASSERT_TRUE(source.Export(w, false));
    }
    ASSERT_EQ(block.ContentSize(), 4u);
    const unsigned char* b = block.FirstPiece()->data;
    // Puts the number together byte by byte, so the check does not depend on the byte order of the
    // machine. 500003 is 0x0007A123, stored as 23 A1 07 00: 35 + 161 * 256 + 7 * 65536 = 500003.
    EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24, 500003);
    C4dRecordingControl restored(log, 1, "kept");
    MemBlockReader r(block);
    ASSERT_TRUE(restored.Import(r, 0.0, nullptr));
    EXPECT_EQ(restored.ParentId(), 500003);
    // The item id and the label are not part of the stream, so an import leaves both as the
    // constructor set them.
    EXPECT_EQ(restored.ItemId(), -1);
    EXPECT_STREQ(restored.Label().Text(), "kept");

    // Three bytes: false.
    MemBlock shortBlock;
    {
        MemBlockWriter w(shortBlock);
        const unsigned char three[3] = {1, 2, 3};
        ASSERT_TRUE(w.AddRaw(three, 3));
    }
    MemBlockReader rs(shortBlock);
    EXPECT_FALSE(restored.Import(rs, 0.0, nullptr));
}

TEST(C4dControlBase, EventsReachTheReadUnlessTheKindAccepts)
{
    const BaseContainer bc;
    ReadingRow row;
    // Kind 1 is the value set and kind 2 the command. Kinds 0 and 3 must pass without a read,
    // which is why four events leave two entries.
    for (int kind : {0, 1, 2, 3}) {
        C4dObjPanelEvent e(kind, 450001, &bc);
        row.ProcessPanelEvent(e);
    }
    ASSERT_EQ(row.reads.size(), 2u);  // the value set and the command
    EXPECT_EQ(row.reads[0].first, &bc);
    EXPECT_EQ(row.reads[1].second, 450001);

    std::vector<std::string> log;
    // This row has an accept of its own that takes the command. The single log entry shows that
    // the event stopped there, where the same kind made ReadingRow read.
    C4dRecordingControl accepting(log, 1, "a");
    C4dObjPanelEvent command(2, 9, &bc);
    accepting.ProcessPanelEvent(command);
    EXPECT_EQ(log, (std::vector<std::string>{"a Accept 9"}));
}

TEST(C4dControlBase, RefreshWritesOnlyADirtyDirectChildOfABoundPanel)
{
    // The log and the container are declared before the panel, so they outlive the rows that write
    // to the log and the panel that is bound to the container.
    std::vector<std::string> log;
    BaseContainer bc;
    BarePanel panel;
    C4dRecordingControl* direct = panel.Put(new C4dRecordingControl(log, 1, "direct"));
    // Rows put in between belong to the group, so "inner" is no direct child of the panel.
    // EndHGroup makes the panel the current parent again.
    panel.BeginHGroup();
    C4dRecordingControl* inner = panel.Put(new C4dRecordingControl(log, 1, "inner"));
    panel.EndHGroup();

    // No container: nothing written.
    direct->Dirty();
    inner->Dirty();
    direct->Refresh();
    inner->Refresh();
    EXPECT_TRUE(log.empty());

    panel.BindContainer(&bc);
    // Both rows are marked again because a refresh may clear the mark even when no container is
    // bound. Without this, a clean row could be the reason for a missing export.
    direct->Dirty();
    inner->Dirty();
    direct->Refresh();
    inner->Refresh();
    EXPECT_EQ(log, (std::vector<std::string>{"direct Export"}));
    // Clean now: a second refresh writes nothing.
    direct->Refresh();
    EXPECT_EQ(log.size(), 1u);
}

// The angle step is one degree in radians, pi / 180, and unit 3 steps by 0.01. Values outside the
// known units, here 7 and -1, get 1.0 and must not fail.
TEST(C4dControlBase, DefaultSteps)
{
    const struct {
        int unit;
        double step;
    } cases[] = {{0, 1.0}, {1, 1.0}, {2, 0.017453292519943295}, {3, 0.01}, {7, 1.0}, {-1, 1.0}};
    for (const auto& c : cases) EXPECT_EQ(C4dControl::DefaultPanelStep(e_UnitType(c.unit)), c.step) << c.unit;
    // The Var conversions return the value unchanged even for distances. Only
    // TransformToPanelConst scales: 2.0 becomes 200.0 in a centimetre document, while 2.5 stays
    // 2.5 here.
    EXPECT_EQ(C4dControl::TransformToPanelVar(2.5, e_UnitType_Distance), 2.5);
    EXPECT_EQ(C4dControl::TransformFromPanelVar(2.5, e_UnitType_Angle), 2.5);
}

// The conversion of constants depends on the document unit of the host, so these tests need the
// plugin fixture, unlike the steps above.
class C4dControlUnits : public C4dPluginFixture {};

TEST_F(C4dControlUnits, DistanceLimitsConvertAndStayFinite)
{
    m_host.unitDocument = DOCUMENT_UNIT_CM;
    EXPECT_EQ(C4dControl::TransformToPanelConst(2.0, e_UnitType_Distance), 200.0);
    // Two metres are 200 cm, so the factor is 100 and kMax * 100 would be infinite. The expected
    // result is kMax * 0.01 instead, with the sign kept for the negative limit.
    const double l = C4dControl::TransformToPanelConst(kMax, e_UnitType_Distance);
    EXPECT_EQ(l, 1.7976931348623156e306);
    EXPECT_EQ(l, kMax * 0.01);
    EXPECT_EQ(C4dControl::TransformToPanelConst(-kMax, e_UnitType_Distance), -l);
    // Angles and percentages pass as they are.
    EXPECT_EQ(C4dControl::TransformToPanelConst(kMax, e_UnitType_Angle), kMax);
    EXPECT_EQ(C4dControl::TransformToPanelConst(0.5, e_UnitType_Percent), 0.5);

    // At 1 km per unit the limit is infinite: every limit is divided and stays finite.
    m_host.unitDocument = DOCUMENT_UNIT_KM;
    EXPECT_EQ(C4dControl::TransformToPanelConst(kMax, e_UnitType_Distance), kMax / 1000.0);
    EXPECT_EQ(C4dControl::TransformToPanelConst(-kMax, e_UnitType_Distance), -kMax / 1000.0);
    EXPECT_EQ(C4dControl::TransformToPanelConst(2.0, e_UnitType_Distance), 0.002);
}

// ---------------------------------------------------------------------------------------------
// The number rows on cells of a root.

namespace {
// Gives each test a root cell with two tags, the real "Len" at index 0 and the integer pair "Pair"
// at index 1. Real and Pair bind their rows by these indices, so the order of the AddValueTag
// calls in SetUp matters.
class NumberRows : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        root.SetObj(new HCell());
        // The pointers kept here do not own the cells; the tests use them to look at a value
        // behind the row's back. The casts hold because each tag was just given a cell of that
        // type.
        dbl = static_cast<DblCell*>(root.Obj()->AddValueTag("Len", new DblCell(0.5))->Value());
        pair = static_cast<Vec2ICell*>(root.Obj()->AddValueTag("Pair", new Vec2ICell(Vec2<int>(3, -4)))->Value());
    }
    C4dDblControl* Real(e_UnitType unit, const DblParamCell& range, const char* label = "Len")
    {
        auto* row = panel.Put(new C4dDblControl(-1, TagPath(), unit, range, label, ConditionWrapper()));
        row->SetPanel(panel);
        row->IniExTag(*root.Obj(), *root.Obj()->TagAt(0));
        return row;
    }
    // With bound set to false the row gets its panel but no tag, which is the state the unbound
    // test needs.
    C4dIntVec2Control* Pair(bool bound = true)
    {
        auto* row = panel.Put(new C4dIntVec2Control(-1, TagPath(), Cell::kShortKey, "Size", ConditionWrapper()));
        row->SetPanel(panel);
        if (bound) row->IniExTag(*root.Obj(), *root.Obj()->TagAt(1));
        return row;
    }
    // Lists the ids by index and does not sort them, so a comparison also catches a changed order
    // or a setting written twice.
    static std::vector<int> SettingIds(const BaseContainer& c)
    {
        std::vector<int> ids;
        for (int i = 0; i < c.GetCount(); ++i) ids.push_back(c.GetIndexId(i));
        return ids;
    }

    // Members are destroyed in reverse order, so the panel goes before the root whose tags its
    // rows are bound to.
    SObject<HCell> root;
    DblCell* dbl = nullptr;
    Vec2ICell* pair = nullptr;
    BarePanel panel;
};
}  // namespace

TEST_F(NumberRows, UnitCodesTypesAndSteps)
{
    const struct {
        int unit;
        int code;
        int type;
    } cases[] = {{1, 0x666d6574, 5}, {2, 0x66646772, 6}, {3, 0x66706374, 7}, {0, 0x66726561, 4}, {7, 0x66726561, 4}};
    // Unit 7 is not a known unit and must give the same format code and item type as unit 0.
    for (const auto& c : cases) {
        EXPECT_EQ(C4dDblControl::CalcC4dUnitFormat(e_UnitType(c.unit)), c.code) << c.unit;
        EXPECT_EQ(C4dDblControl::ItemTypeOf(e_UnitType(c.unit)), c.type) << c.unit;
    }
    EXPECT_EQ(Real(e_UnitType_Angle, Limits(0, 0, 1))->HostStep(), 0.017453292519943295);
    EXPECT_EQ(Real(e_UnitType_Angle, Limits(0.5, 0, 1))->HostStep(), 0.5);
    C4dDblControl* other = Real(e_UnitType(7), Limits(0, 0, 1));
    EXPECT_EQ(other->HostStep(), 1.0);
    // The rows with an angle unit have item type 6, so the entry of type 4 has to come from the
    // row with unit 7.
    EXPECT_NE(ParameterMap::FindParameterMapItem(kOwner, 1, ec_ParamMapItemType(4), 0, TagPath()).Obj(), nullptr);
}

TEST_F(NumberRows, RealDescriptionSettingsInOrder)
{
    m_host.unitDocument = DOCUMENT_UNIT_CM;
    // The value 0 lies below the minimum of 2.0. The range then holds 2.0, which is why setting 9
    // is expected to be 200.0 and not 0.
    C4dDblControl* row = Real(e_UnitType_Distance, Limits(0, 2.0, kMax));
    row->SetIds(row->ItemId(), 500000);
    Description d;
    row->CreateC4DWindowControl(nullptr, nullptr, &d);
    ASSERT_EQ(d.Parameters().size(), 1u);
    const Description::Parameter& p = d.Parameters()[0];
    EXPECT_EQ(p.id[0].id, row->ItemId());
    EXPECT_EQ(p.id[0].dtype, 19);
    EXPECT_EQ(p.id[0].creator, 0);
    EXPECT_EQ(p.parent, DescID(500000));
    EXPECT_EQ(SettingIds(p.settings), (std::vector<int>{0, 1, 30, 5, 6, 9, 16, 10, 12}));
    EXPECT_EQ(p.settings.GetString(1), String("Len"));
    EXPECT_EQ(p.settings.GetInt32(30), 1);
    EXPECT_EQ(p.settings.GetFloat(5), 200.0);
    EXPECT_EQ(p.settings.GetFloat(6), kMax * 0.01);
    EXPECT_EQ(p.settings.GetFloat(9), 200.0);  // the range's value, 2 m
    // The fallback of -1.0 differs from the expected 0, so a missing setting cannot pass for one
    // that is there with the value 0. The next check does the same.
    EXPECT_EQ(p.settings.GetFloat(16, -1.0), 0.0);
    EXPECT_EQ(p.settings.GetInt32(10, -1), 0);
    EXPECT_EQ(p.settings.GetInt32(12), 0x666d6574);

    // A single id naming another parameter: nothing; its own: the parameter.
    const DescID other(row->ItemId() + 1);
    Description none;
    row->CreateC4DWindowControl(nullptr, &other, &none);
    EXPECT_TRUE(none.Parameters().empty());
    const DescID own(row->ItemId());
    Description one;
    row->CreateC4DWindowControl(nullptr, &own, &one);
    EXPECT_EQ(one.Parameters().size(), 1u);
}

TEST_F(NumberRows, RealValuesThroughTheContainer)
{
    C4dDblControl* row = Real(e_UnitType_Plain, Limits(0, 1.0, 10.0));
    BaseContainer bc;
    // Below the minimum: the minimum goes out and into the cell; a second export changes nothing.
    EXPECT_EQ(dbl->Value(), 0.5);
    row->ExportToPanel(&bc);
    EXPECT_EQ(bc.GetFloat(row->ItemId()), 1.0);
    EXPECT_EQ(dbl->Value(), 1.0);
    // The panel has no container here, yet Refresh leaves the row clean. That way the last IsDirty
    // check speaks for the second export alone.
    row->Refresh();
    EXPECT_FALSE(row->IsDirty());
    row->ExportToPanel(&bc);
    EXPECT_EQ(bc.GetFloat(row->ItemId()), 1.0);
    EXPECT_FALSE(row->IsDirty());

    // Out of range from the host: stored as it is, dirtying the row.
    bc.SetFloat(row->ItemId(), 25.0);
    row->ImportFromPanel(&bc, -1);
    EXPECT_EQ(dbl->Value(), 25.0);
    EXPECT_TRUE(row->IsDirty());

    // A missing entry or one of another kind leaves the cell.
    BaseContainer empty;
    row->ImportFromPanel(&empty, -1);
    EXPECT_EQ(dbl->Value(), 25.0);
    // An integer entry under the right id is not converted. If it were, the cell would become 3.0.
    empty.SetInt32(row->ItemId(), 3);
    row->ImportFromPanel(&empty, -1);
    EXPECT_EQ(dbl->Value(), 25.0);
    // So does a value that is not finite.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        bc.SetFloat(row->ItemId(), bad);
        row->ImportFromPanel(&bc, -1);
        EXPECT_EQ(dbl->Value(), 25.0);
    }
}

TEST_F(NumberRows, RealDialogField)
{
    C4dDblControl* row = Real(e_UnitType_Angle, Limits(0.25, -1.0, 1.0), "Angle");
    SubDialog dialog;
    // IniDlg has to come first, since it tells the row which dialog CreateDialogControl adds the
    // gadgets to.
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    const auto& layout = dialog.Layout();
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].kind, GeModalDialog::kStaticText);
    EXPECT_EQ(layout[0].id, -1);
    EXPECT_EQ(layout[0].flags, 0);
    EXPECT_EQ(layout[0].text, String("Angle"));
    EXPECT_EQ(layout[1].kind, GeModalDialog::kEditNumber);
    EXPECT_EQ(layout[1].id, row->ItemId());
    EXPECT_EQ(layout[1].flags, 57);
    EXPECT_EQ(layout[1].initw, 70);
    const GeModalDialog::NumberSettings* n = dialog.Number(row->ItemId());
    ASSERT_NE(n, nullptr);
    // The field shows the value of the cell, 0.5, while the 0.25 given to Limits turns up as the
    // step.
    EXPECT_EQ(n->value, 0.5);
    EXPECT_EQ(n->min, -1.0);
    EXPECT_EQ(n->max, 1.0);
    EXPECT_EQ(n->step, 0.25);
    EXPECT_EQ(n->format, 0x66646772);
    EXPECT_EQ(n->sliderMin, 0.0);
    EXPECT_EQ(n->sliderMax, 0.0);
    EXPECT_FALSE(n->quadratic);
    EXPECT_FALSE(n->tristate);

    // The field is read, not the container; a failed read leaves the cell.
    BaseContainer bc;
    // 0.9 is a decoy: if the row read the container, the cell would not become -0.75.
    bc.SetFloat(row->ItemId(), 0.9);
    dialog.SetFloat(row->ItemId(), -0.75, -1, 1, 0.25, 0, 0, 0, false, false);
    row->ImportFromPanel(&bc, -1);
    EXPECT_EQ(dbl->Value(), -0.75);
    // Makes the host fail reads of this gadget, so the 0.1 set next must not reach the cell. The
    // pair row behaves differently and stores 0.
    m_host.failGadgetReads = {row->ItemId()};
    dialog.SetFloat(row->ItemId(), 0.1, -1, 1, 0.25, 0, 0, 0, false, false);
    row->ImportFromPanel(&bc, -1);
    EXPECT_EQ(dbl->Value(), -0.75);

    // Enabling follows the row in the dialog.
    row->RefreshEnable();
    EXPECT_TRUE(dialog.IsEnabled(row->ItemId()));
}

TEST_F(NumberRows, PairParametersAndContainer)
{
    C4dIntVec2Control* row = Pair();
    // The row reserves three ids but makes only two parameters, at its item id and the one after
    // it. The ids of later rows depend on this count.
    EXPECT_EQ(row->WindowIdCount(), 3);
    EXPECT_NE(ParameterMap::FindParameterMapItem(kOwner, 3, ec_ParamMapItemType(12), 0, TagPath()).Obj(), nullptr);
    Description d;
    row->CreateC4DWindowControl(nullptr, nullptr, &d);
    ASSERT_EQ(d.Parameters().size(), 2u);
    const char* names[] = {"Size X", "Size Y"};
    for (int i = 0; i < 2; ++i) {
        const Description::Parameter& p = d.Parameters()[std::size_t(i)];
        EXPECT_EQ(p.id[0].id, row->ItemId() + i);
        EXPECT_EQ(p.id[0].dtype, 15);
        EXPECT_EQ(SettingIds(p.settings), (std::vector<int>{0, 1, 5, 6, 30, 16, 12, 10}));
        EXPECT_EQ(p.settings.GetString(1), String(names[i]));
        // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
        // would have a wider type.
        EXPECT_EQ(p.settings.GetInt32(5), -2147483647 - 1);
        EXPECT_EQ(p.settings.GetInt32(6), 2147483647);
        EXPECT_EQ(p.settings.GetInt32(12), 0x666c6e67);
        EXPECT_EQ(p.settings.GetInt32(10, -1), 0);
    }
    const DescID y(row->ItemId() + 1);
    Description single;
    row->CreateC4DWindowControl(nullptr, &y, &single);
    ASSERT_EQ(single.Parameters().size(), 1u);
    EXPECT_EQ(single.Parameters()[0].settings.GetString(1), String("Size Y"));

    BaseContainer bc;
    row->ExportToPanel(&bc);
    EXPECT_EQ(bc.GetInt32(row->ItemId()), 3);
    EXPECT_EQ(bc.GetInt32(row->ItemId() + 1), -4);
    // An event for id + 1 reads both.
    bc.SetInt32(row->ItemId(), 8);
    bc.SetInt32(row->ItemId() + 1, 9);
    // The event names only the second component, but the row must read both. Otherwise the first
    // would stay 3 instead of becoming 8.
    C4dObjPanelEvent e(1, row->ItemId() + 1, &bc);
    row->ProcessPanelEvent(e);
    EXPECT_EQ(pair->Value(), Vec2<int>(8, 9));
    // Missing entries read 0.
    BaseContainer empty;
    // Unlike the real row, which keeps its cell when the entry is missing, the pair overwrites
    // both components with 0.
    row->ImportFromPanel(&empty, -1);
    EXPECT_EQ(pair->Value(), Vec2<int>(0, 0));
}

TEST_F(NumberRows, PairDialogAndAnUnboundPair)
{
    C4dIntVec2Control* row = Pair();
    SubDialog dialog;
    row->IniDlg(&dialog);
    row->CreateDialogControl();
    const auto& layout = dialog.Layout();
    ASSERT_EQ(layout.size(), 4u);
    EXPECT_EQ(layout[0].flags, 24);
    EXPECT_EQ(layout[0].text, String("Size X"));
    EXPECT_EQ(layout[1].id, row->ItemId());
    EXPECT_EQ(layout[2].text, String("Size Y"));
    EXPECT_EQ(layout[3].id, row->ItemId() + 1);
    EXPECT_EQ(layout[3].flags, 57);
    const GeModalDialog::NumberSettings* y = dialog.Number(row->ItemId() + 1);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->value, -4.0);
    EXPECT_EQ(y->step, 1.0);
    EXPECT_EQ(y->sliderMin, -2147483648.0);
    EXPECT_EQ(y->sliderMax, 2147483647.0);
    // A failed read gives 0 for its component.
    dialog.SetInt32(row->ItemId(), 5);
    m_host.failGadgetReads = {row->ItemId() + 1};
    // Once a dialog is set the fields are the source, so a null container is fine. The second
    // component was -4 before, so its 0 comes from the failed read.
    row->ImportFromPanel(nullptr, -1);
    EXPECT_EQ(pair->Value(), Vec2<int>(5, 0));

    C4dIntVec2Control* unbound = Pair(false);
    EXPECT_EQ(unbound->ValueFromData(), Vec2<int>(0, 0));
    EXPECT_FALSE(unbound->IsEnabled());
    unbound->IniDlg(&dialog);
    // Own ids keep the gadgets of this row apart from those of the first one in the same dialog.
    // They must be set before the gadgets are made.
    unbound->SetIds(460000, 802);
    unbound->CreateDialogControl();
    unbound->RefreshEnable();
    EXPECT_FALSE(dialog.IsEnabled(460000));
    EXPECT_FALSE(dialog.IsEnabled(460001));
}

TEST_F(NumberRows, PanelSlotsMakeTheRows)
{
    C4dNumPanel tmpl(kOwner);
    tmpl.AddDblControl(TagPath(), e_UnitType_Distance, Limits(0, 0, 1), "d", ConditionWrapper());
    tmpl.AddIntVec2Control(TagPath(), Cell::kShortKey, "p", ConditionWrapper());
    tmpl.AddHiddenDataControl(TagPath());
    // Hands out the ids in row order. The pair starts at 450001 and takes three, so the hidden row
    // gets 450004, and the counter ends at 450005, the next free id.
    tmpl.PreprocessIDs();
    ASSERT_EQ(tmpl.ChildCount(), 3);
    EXPECT_NE(dynamic_cast<C4dDblControl*>(tmpl.ChildAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<C4dIntVec2Control*>(tmpl.ChildAt(1)), nullptr);
    EXPECT_EQ(static_cast<C4dControl*>(tmpl.ChildAt(1))->ItemId(), 450001);
    EXPECT_EQ(static_cast<C4dControl*>(tmpl.ChildAt(2))->ItemId(), 450004);
    EXPECT_EQ(tmpl.IdCounter(), 450005);
}
