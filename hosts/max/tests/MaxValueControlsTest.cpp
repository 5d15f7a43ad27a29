// The value rows: window ids, the layout in a 200-pixel rollout, the recorded parameter
// definitions and the values carried between cell, windows and parameter block.
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/cell/values/ParamCell.h"
#include "core/foundation/MemBlock.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxControlSupport.h"

namespace {

// Angle cells hold radians while their spinners show degrees. The angle test writes and checks its
// cell through this constant.
constexpr double kPi = 3.14159265358979323846;

// The bounds go in through IniRatio along with the starting value. Once a row is bound, it shows
// the owner's cell and not this value: the tests below pass 1 here and then read 0.5.
DblParamCell DRange(double v, double lo, double hi)
{
    DblParamCell c;
    c.IniRatio(v, lo, hi);
    return c;
}
IntParamCell IRange(int v, int lo, int hi)
{
    IntParamCell c;
    c.IniRatio(v, lo, hi);
    return c;
}
// The step of a number row set to 0 through its own stream item (min, max, step).
void ZeroStep(PanDblControl& row, double lo, double hi)
{
    // The block carries the fields in the order they are read back: minimum, maximum, step. The
    // chained && stops at the first Add that fails, which leaves a short block for Import to deal
    // with.
    MemBlock block;
    MemBlockWriter w(block);
    w.Add(lo) && w.Add(hi) && w.Add(0.0);
    MemBlockReader r(block);
    // The qualified call runs the base class import directly, whatever the Max row overrides. In a
    // void helper, ASSERT_TRUE leaves only the helper, so the calling test carries on after a
    // failure.
    ASSERT_TRUE(row.PanDblControl::Import(r, 5.51, nullptr));
}

// Single precision, because it is compared with the float limits of spinners and parameter
// definitions.
const float kInf = std::numeric_limits<float>::infinity();

// A tag whose cell can be replaced, as a stream import replaces it.
class ReplaceableTag : public Tag {
public:
    using Tag::Tag;
    // The tests pass cells made with new, or null, and don't delete them afterwards. The tag
    // object itself stays the same, so a row attached to it has to notice the new cell by itself.
    void Replace(Cell* value) { m_value.SetObj(value); }
};

}  // namespace

using MaxValueRows = MaxRolloutTest;

TEST_F(MaxValueRows, WindowIdAndParameterCounts)
{
    const ConditionWrapper none;
    MaxDblControl d(1, TagPath(), e_UnitType_Plain, DRange(1, 0, 10), "D", none);
    MaxIntControl i(1, TagPath(), IRange(1, 0, 10), "I", none);
    MaxBoolControl b(1, TagPath(), "B", none);
    MaxStringControl s(1, TagPath(), "S", none);
    MaxComboControl c(1, TagPath(), PanStrItems{"a", "b"}, "C", none);
    MaxEnumControl e(1, TagPath(), e_EnumControlType_List, PanStrItems{"a", "b", "c", "d"}, "E", none);
    MaxIntVec2Control v2(1, TagPath(), Cell::kShortKey, "V", none);
    MaxDblVec3Control v3(1, TagPath(), Cell::kShortKey, "V", none);
    MaxDblVec4Control v4(1, TagPath(), Cell::kShortKey, "V", none);
    const MaxControl* rows[] = {&d, &i, &b, &s, &c, &e, &v2, &v3, &v4};
    // In the same order as rows. A number row takes an edit field, a spinner and a caption. Four
    // enumeration items take 4 + 1 ids. A vector of n components takes 3n + 1: n edit and spinner
    // pairs, one frame and n labels, so 7, 10 and 13.
    const int ids[] = {3, 3, 1, 2, 2, 4 + 1, 7, 10, 13};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(rows[k]->WindowIdCount(), ids[k]) << k;
        // Index 6 is the integer pair, which needs one parameter per component. The three and four
        // component rows each fit in a single one.
        EXPECT_EQ(rows[k]->ParamCount(), k == 6 ? 2 : 1) << k;
    }
    EXPECT_STREQ(d.FullKey(), "MaxDblControl");
    // The base key is the checksum of the panel class name, not of the Max class name that FullKey
    // returns.
    EXPECT_EQ(d.BaseShortKey(), Crc64OfName("PanDblControl"));
    EXPECT_EQ(v4.BaseShortKey(), Crc64OfName("PanDblVec4Control"));
}

TEST_F(MaxValueRows, NumberRowLayoutWithAndWithoutCaption)
{
    MaxDblControl with(100, TagPath(), e_UnitType_Plain, DRange(1, 0, 10), "Width", ConditionWrapper());
    Bind(with, MaxRowOwner::kDbl);
    // Layout returns the height used. Across the 200 pixels the caption covers 2 to 100, the edit
    // field 100 to 188 and the spinner 188 to 198, which leaves 2 on the right.
    EXPECT_EQ(Layout(with), 20);
    EXPECT_EQ(Item(102).x, 2);
    EXPECT_EQ(Item(102).w, 98);
    EXPECT_EQ(Item(100).x, 100);
    EXPECT_EQ(Item(100).w, 88);
    EXPECT_EQ(Item(101).x, 188);
    EXPECT_EQ(Item(101).w, 10);

    MaxDblControl without(200, TagPath(), e_UnitType_Plain, DRange(1, 0, 10), "", ConditionWrapper());
    Bind(without, MaxRowOwner::kDbl);
    Layout(without);
    // With an empty caption the floating-point row still creates its caption window, but with zero
    // width. The edit field then starts at 0 and still ends at 188.
    EXPECT_EQ(Item(202).id, 202);
    EXPECT_EQ(Item(202).w, 0);
    EXPECT_EQ(Item(200).x, 0);
    EXPECT_EQ(Item(200).w, 188);

    MaxIntControl bare(300, TagPath(), IRange(1, 0, 10), "", ConditionWrapper());
    Bind(bare, MaxRowOwner::kInt);
    Layout(bare);
    // The integer row creates no caption window at all. Its edit field keeps the left margin of 2,
    // so a width of 186 again ends at 188.
    EXPECT_EQ(GetDlgItem(dialog, 302), nullptr);
    EXPECT_EQ(Item(300).x, 2);
    EXPECT_EQ(Item(300).w, 186);
}

TEST_F(MaxValueRows, SecondInitialisationReusesEveryWindow)
{
    MaxDblVec4Control row(100, TagPath(), Cell::kShortKey, "P", ConditionWrapper());
    Bind(row, MaxRowOwner::kVec4);
    const int first = Layout(row);
    // Taken after the first layout, so a window created by the second one would raise the count.
    const int made = win32_standin::CreatedWindowCount();
    EXPECT_EQ(Layout(row), first);
    EXPECT_EQ(win32_standin::CreatedWindowCount(), made);
    // Four component lines of 20 plus 20 above and 20 below give 120. The frame, id 108, comes
    // after the four edit and spinner pairs (100 to 107) and before the labels (109 to 112).
    EXPECT_EQ(first, 20 + 4 * 20 + 20);
    EXPECT_EQ(Item(108).h, 5 * 20 + 10);
    EXPECT_EQ(Item(109).text, "X:");
    EXPECT_EQ(Item(112).text, "W:");
}

TEST_F(MaxValueRows, NumberRowParameterAndSpinner)
{
    // 1e39 lies beyond the largest float, about 3.4e38, so both limits have to come out as plus
    // and minus FLT_MAX rather than overflow to infinity.
    MaxDblControl row(100, TagPath(), e_UnitType_Plain, DRange(1, -1e39, 1e39), "Width", ConditionWrapper());
    // The step has to be 0 before the definition and the windows are made, since both carry it.
    // The definition then records -1.0, while the spinner gets a scale of 0.1.
    ZeroStep(row, -1e39, 1e39);
    Bind(row, MaxRowOwner::kDbl);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    ASSERT_EQ(desc.Count(), 1);
    const float fmax = FLT_MAX;
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"Width"), I(TYPE_FLOAT), I(P_ANIMATABLE), I(0), I(p_default), F(0.0),
                                           I(p_range), F(-fmax), F(fmax), I(p_ui), I(0), I(TYPE_SPINNER),
                                           I(EDITTYPE_FLOAT), I(100), I(101), F(-1.0), I(0xC0000400)}));
    EXPECT_EQ(desc.Params()[0].id, row.ParamId());
    Layout(row);
    maxcust::CustState* spin = Cust(101);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->scale, 0.1f);
    EXPECT_EQ(spin->editType, EDITTYPE_FLOAT);
    EXPECT_EQ(spin->fmax, fmax);
    // The value of the bound owner cell, not the 1 given to DRange.
    EXPECT_EQ(spin->fval, 0.5f);

    // 3e-11 from the spinner is stored as 0.
    spin->fval = 3e-11f;
    MaxPanelEvent e(ObjPanelEvent::kValueChanged, 101, 0, dialog);
    EXPECT_TRUE(row.HandlePanelEvent(e));
    EXPECT_EQ(owner.ValueM<DblCell>(MaxRowOwner::kDbl).Value(), 0.0);
    // The row owns ids 100 to 102, so 103 is the first one it must leave to others.
    MaxPanelEvent other(ObjPanelEvent::kValueChanged, 103, 0, dialog);
    EXPECT_FALSE(row.HandlePanelEvent(other));
}

TEST_F(MaxValueRows, LengthAndAngleRows)
{
    // Set before AddParamToDesc, because the limits are converted to scene units when the
    // definition is recorded.
    maxsim::SetMasterScale(0.01);
    MaxDblControl length(100, TagPath(), e_UnitType_Distance, DRange(1, 0, 1), "L", ConditionWrapper());
    Bind(length, MaxRowOwner::kDbl);
    ParamBlockDesc2 desc(0, L"test");
    length.AddParamToDesc(&desc, 0);
    // Index 12 is the edit type and index 8 the upper limit, counted as in the full argument list
    // of the previous test.
    EXPECT_EQ(desc.Params()[0].args[12], I(EDITTYPE_UNIVERSE));
    EXPECT_EQ(desc.Params()[0].args[8], F(100.0f));  // 1 m at 0.01 m per unit
    Layout(length);
    EXPECT_EQ(Cust(101)->editType, EDITTYPE_UNIVERSE);

    MaxDblControl angle(200, TagPath(), e_UnitType_Angle, DRange(0.1, 0, 7), "A", ConditionWrapper());
    Bind(angle, MaxRowOwner::kDbl);
    // This row shares the owner cell with the length row above, so the value is set afresh before
    // Layout reads it into the spinner.
    owner.ValueM<DblCell>(MaxRowOwner::kDbl).ValueM() = kPi / 2;
    Layout(angle);
    EXPECT_FLOAT_EQ(Cust(201)->fval, 90.0f);
    Cust(201)->fval = 45.0f;
    // The event names the edit field, 200, yet the number comes from the state of spinner 201. The
    // result went through a float in degrees, hence the tolerance.
    EXPECT_TRUE(angle.ImportFromDialog(0, 200, dialog));
    EXPECT_NEAR(owner.ValueM<DblCell>(MaxRowOwner::kDbl).Value(), kPi / 4, 1e-6);
}

TEST_F(MaxValueRows, RefreshWritesTheBlockAndTheBlockReadsBack)
{
    MaxDblControl row(100, TagPath(), e_UnitType_Plain, DRange(1, 0, 10), "W", ConditionWrapper());
    MaxIntControl count(110, TagPath(), IRange(1, 0, 10), "N", ConditionWrapper());
    Bind(row, MaxRowOwner::kDbl);
    Bind(count, MaxRowOwner::kInt);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    count.AddParamToDesc(&desc, 0);
    EXPECT_EQ(desc.Params()[1].args,
              Args({T(L"N"), I(TYPE_INT), I(0), I(0), I(p_default), I(0), I(p_range), I(0), I(10), I(p_ui), I(0),
                    I(TYPE_SPINNER), I(EDITTYPE_INT), I(110), I(111), F(1.0), I(p_end)}));
    // The block is built from the description, so both rows have to add their parameters before
    // this line.
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);
    count.SetParamBlock(&block);
    // There is no Layout call in this test: values travel between cell and block without the
    // dialog windows being laid out.
    row.Dirty();
    row.Refresh();
    count.Dirty();
    count.Refresh();
    float f = 0;
    int n = 0;
    ASSERT_TRUE(block.GetValue(ParamID(row.ParamId()), 0, f, FOREVER));
    ASSERT_TRUE(block.GetValue(ParamID(count.ParamId()), 0, n, FOREVER));
    // 0.5 and 3 are the owner's cell values. The 1 passed to each range doesn't reach the block.
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(n, 3);
    // 7.25 is exact in single precision, so the double read back from the cell can be compared for
    // equality.
    block.SetValue(ParamID(row.ParamId()), 0, 7.25f);
    block.SetValue(ParamID(count.ParamId()), 0, 9);
    row.ImportFromParamBlock(0);
    count.ImportFromParamBlock(0);
    EXPECT_EQ(owner.ValueM<DblCell>(MaxRowOwner::kDbl).Value(), 7.25);
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kInt).Int(), 9);
}

TEST_F(MaxValueRows, CheckBoxOnAnIntCellStoresOneAndZero)
{
    MaxBoolControl row(100, TagPath(), "On", ConditionWrapper());
    Bind(row, MaxRowOwner::kIntFlag);
    ParamBlockDesc2 desc(0, L"test");
    // The second argument reappears in the definition right after p_ui, here as 3.
    row.AddParamToDesc(&desc, 3);
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"On"), I(TYPE_BOOL), I(0), I(0), I(p_default), I(0), I(p_ui), I(3),
                                           I(TYPE_SINGLECHEKBOX), I(100), I(p_end)}));
    IParamBlock2 block(desc);
    row.SetParamBlock(&block);
    Layout(row);
    HWND box = GetDlgItem(dialog, 100);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(row.ImportFromDialog(0, 100, dialog));
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 1);
    // Starts at -1 so that a failed read can't pass for a stored 0 or 1. No Refresh comes before
    // it: ImportFromDialog itself carries the new state into the block as well as the cell.
    int v = -1;
    block.GetValue(ParamID(row.ParamId()), 0, v, FOREVER);
    EXPECT_EQ(v, 1);
    SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
    row.ImportFromDialog(0, 100, dialog);
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 0);
}

TEST_F(MaxValueRows, TypedTextIsCutTo1023Characters)
{
    MaxStringControl row(100, TagPath(), "Name", ConditionWrapper());
    Bind(row, MaxRowOwner::kStr);
    ParamBlockDesc2 desc(0, L"test");
    row.AddParamToDesc(&desc, 0);
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"Name"), I(TYPE_STRING), I(0), I(0), I(p_default), T(L""), I(p_ui), I(0),
                                           I(TYPE_EDITBOX), I(100), I(p_end)}));
    Layout(row);
    EXPECT_EQ(Item(100).text, "abc");
    const WinText typed(2000, WCHAR('x'));
    SetWindowTextW(GetDlgItem(dialog, 100), typed.c_str());
    // Cutting the text doesn't count as a failure: the import still returns true, and the cell
    // keeps the first 1023 of the 2000 characters.
    EXPECT_TRUE(row.ImportFromDialog(0, 100, dialog));
    EXPECT_EQ(owner.ValueM<StringCell>(MaxRowOwner::kStr).Value().Length(), 1023);
}

TEST_F(MaxValueRows, ComboListHeightsAndIgnoredSelections)
{
    MaxComboControl one(100, TagPath(), PanStrItems{"a"}, "C", ConditionWrapper());
    Bind(one, MaxRowOwner::kChoice);
    Layout(one);
    // The height covers the dropped-down list too. It grows far less than the item count: 60 for
    // one item, 400 for thirty.
    EXPECT_EQ(Item(100).h, 60);
    static const char* const kTexts[30] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e",
                                           "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    // This form takes the count first and then the texts one by one, so the 30 must agree with the
    // number of entries passed.
    MaxComboControl thirty(
        200, TagPath(),
        PanStrItems(30, kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4], kTexts[5], kTexts[6], kTexts[7],
                    kTexts[8], kTexts[9], kTexts[10], kTexts[11], kTexts[12], kTexts[13], kTexts[14], kTexts[15],
                    kTexts[16], kTexts[17], kTexts[18], kTexts[19], kTexts[20], kTexts[21], kTexts[22], kTexts[23],
                    kTexts[24], kTexts[25], kTexts[26], kTexts[27], kTexts[28], kTexts[29]),
        "C", ConditionWrapper());
    Bind(thirty, MaxRowOwner::kChoice);
    *owner.ValueM<IntCell>(MaxRowOwner::kChoice).IntM() = 1;  // the one-item row corrected it to 0
    Layout(thirty);
    EXPECT_EQ(Item(200).h, 400);
    ParamBlockDesc2 desc(0, L"test");
    thirty.AddParamToDesc(&desc, 1);
    EXPECT_EQ(desc.Params()[0].args,
              Args({T(L"C"), I(TYPE_INT), I(0), I(0), I(p_ui), I(1), I(13), I(200), I(0), I(p_end)}));
    std::vector<std::string> rows;
    int selected = -2;
    win32_standin::ComboItems(GetDlgItem(dialog, 200), rows, selected);
    EXPECT_EQ(rows.size(), 30u);
    EXPECT_EQ(selected, 1);
    // Selecting -1 clears the combo box. The import still reports the event as handled but leaves
    // the cell at 1, so an empty selection never becomes a stored index.
    SendMessageW(GetDlgItem(dialog, 200), CB_SETCURSEL, WPARAM(-1), 0);
    EXPECT_TRUE(thirty.ImportFromDialog(0, 200, dialog));
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kChoice).Int(), 1);
    SendMessageW(GetDlgItem(dialog, 200), CB_SETCURSEL, 4, 0);
    EXPECT_TRUE(thirty.ImportFromDialog(0, 200, dialog));
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kChoice).Int(), 4);
}

TEST_F(MaxValueRows, EnumerationColumnsAndRadioParameter)
{
    // The arguments are item count, row width, margin and widest text. A text wider than the row
    // still gets one column, as with 500 pixels in 200.
    const struct {
        int items, widest, columns;
    } cases[] = {{5, 30, 5}, {5, 60, 2}, {5, 120, 1}, {1, 30, 1}, {1, 500, 1}};
    for (const auto& c : cases) EXPECT_EQ(MaxEnumControl::Columns(c.items, 200, 2, c.widest), c.columns) << c.widest;

    // Five texts of 10 characters (60 pixels): two columns, three rows.
    MaxEnumControl row(100, TagPath(), e_EnumControlType_List,
                       PanStrItems{"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee"}, "",
                       ConditionWrapper());
    Bind(row, MaxRowOwner::kChoice);
    EXPECT_EQ(Layout(row), 2 + 3 * 20 + 2);
    // Two columns share 200 - 2 * 2 = 196 pixels, 98 each. Items fill a line before starting the
    // next, so the third, 102, opens the second line.
    EXPECT_EQ(Item(101).x, 2 + 98);
    EXPECT_EQ(Item(102).y, 2 + 20);
    // WS_GROUP on the first button starts the group. The bound cell holds 1, so the second button
    // is the checked one.
    EXPECT_TRUE(Item(100).style & WS_GROUP);
    EXPECT_EQ(Cust(101)->type, CBT_CHECK);
    EXPECT_TRUE(Cust(101)->checked);
    EXPECT_FALSE(Cust(100)->checked);

    ParamBlockDesc2 desc(0, L"test");
    MaxEnumControl two(200, TagPath(), e_EnumControlType_List, PanStrItems{"a", "b"}, "T", ConditionWrapper());
    // Recording a definition needs only the panel, so these two rows are neither bound to a value
    // nor laid out.
    two.SetPanel(panel);
    two.AddParamToDesc(&desc, 0);
    EXPECT_EQ(desc.Params()[0].args, Args({T(L"T"), I(TYPE_INT), I(0), I(0), I(p_default), I(0), I(p_range), I(0), I(1),
                                           I(p_ui), I(0), I(TYPE_RADIO), I(2), I(200), I(201), I(p_end)}));
    MaxEnumControl nine(300, TagPath(), e_EnumControlType_List,
                        PanStrItems{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "N", ConditionWrapper());
    nine.SetPanel(panel);
    nine.AddParamToDesc(&desc, 0);
    // Nine items add no definition, so the count stays at 1 from the two-item row. The row still
    // receives a parameter id, so a nonzero id doesn't prove that the description holds the
    // parameter.
    EXPECT_EQ(desc.Count(), 1);
    EXPECT_NE(nine.ParamId(), 0);
}

TEST_F(MaxValueRows, VectorRowsParametersAndInfiniteLimits)
{
    MaxIntVec2Control pair(100, TagPath(), Cell::kShortKey, "Size", ConditionWrapper());
    MaxDblVec3Control point(200, TagPath(), Cell::kShortKey, "At", ConditionWrapper());
    Bind(pair, MaxRowOwner::kVec2);
    Bind(point, MaxRowOwner::kVec3);
    EXPECT_EQ(Layout(pair), 20 + 2 * 20 + 20);
    EXPECT_EQ(Item(104).h, 3 * 20 + 10);
    EXPECT_EQ(Item(104).text, "Size");
    EXPECT_EQ(Item(100).x, 100);
    // The edit field runs from 100 to 186 and the 10-pixel spinner from 186 to 196, which leaves a
    // margin of 4 inside the frame.
    EXPECT_EQ(Item(100).w, 200 / 2 - 4 - 10);
    EXPECT_EQ(Item(101).x, 200 - 4 - 10);
    EXPECT_EQ(Item(105).x, 4);
    EXPECT_EQ(Cust(101)->scale, 1.0f);
    Layout(point);
    // Infinite limits reach the spinner unchanged, unlike the finite 1e39 of the number row, which
    // is brought down to FLT_MAX.
    EXPECT_EQ(Cust(201)->fmin, -kInf);
    EXPECT_EQ(Cust(201)->fmax, kInf);

    ParamBlockDesc2 desc(0, L"test");
    pair.AddParamToDesc(&desc, 0);
    point.AddParamToDesc(&desc, 0);
    ASSERT_EQ(desc.Count(), 3);
    // The pair's two parameters have consecutive ids. The read of y further down relies on this
    // when it adds 1 to ParamId().
    EXPECT_EQ(desc.Params()[1].id, desc.Params()[0].id + 1);
    EXPECT_EQ(desc.Params()[0].args[0], T(L"Size"));
    EXPECT_EQ(desc.Params()[1].args[0], T(L"Size"));
    // Index 13 is the first window id. The second component starts at 102, after the edit field
    // and spinner of the first.
    EXPECT_EQ(desc.Params()[1].args[13], I(102));
    // One point parameter lists all six windows, an edit and spinner pair for each of x, y and z.
    EXPECT_EQ(desc.Params()[2].args, Args({T(L"At"),
                                           I(TYPE_POINT3),
                                           I(0x40000003),
                                           I(0),
                                           I(p_default),
                                           PBArg::Point(0, 0, 0),
                                           I(p_range),
                                           F(-kInf),
                                           F(kInf),
                                           I(p_ui),
                                           I(0),
                                           I(TYPE_SPINNER),
                                           I(EDITTYPE_UNIVERSE),
                                           I(200),
                                           I(201),
                                           I(202),
                                           I(203),
                                           I(204),
                                           I(205),
                                           F(1.0),
                                           I(p_end)}));

    IParamBlock2 block(desc);
    pair.SetParamBlock(&block);
    point.SetParamBlock(&block);
    pair.Dirty();
    pair.Refresh();
    int y = 0;
    block.GetValue(ParamID(pair.ParamId() + 1), 0, y, FOREVER);
    EXPECT_EQ(y, 2);
    // The z value is tiny on purpose: values read from the block are flushed to 0 just like those
    // from a spinner, while 4 and 5 pass through untouched.
    block.SetValue(ParamID(point.ParamId()), 0, Point3(4, 5, 6e-11f));
    point.ImportFromParamBlock(0);
    const Vec3<double> v = owner.ValueM<Vec3DCell>(MaxRowOwner::kVec3).Value();
    EXPECT_EQ(v.x, 4.0);
    EXPECT_EQ(v.z, 0.0);
}

// A point row writes the cell its tag holds at the refresh: a replaced cell, a cell of another
// class, none, and nothing once the tag is gone.
TEST_F(MaxValueRows, PointRowFollowsItsTagsCell)
{
    MaxDblVec3Control point(200, TagPath(), Cell::kShortKey, "At", ConditionWrapper());
    ParamBlockDesc2 desc(0, L"test");
    // The row gets only a panel here, because its value comes from the test's own tag and not from
    // the shared owner.
    point.SetPanel(panel);
    point.AddParamToDesc(&desc, 0);
    IParamBlock2 block(desc);
    point.SetParamBlock(&block);
    HCell host;
    // Allocated on the heap so that the test can end the tag's life while the row still exists.
    auto* tag = new ReplaceableTag(host, new Vec3DCell(Vec3<double>(1, 2, 3)), DynamicString<char>("p"));
    point.IniExTag(host, *tag);
    // The point starts at -1 in each component, so a result of zeros shows that the block really
    // returned zeros and that the read didn't simply fail.
    const auto written = [&]() {
        point.Dirty();
        point.Refresh();
        Point3 p(-1, -1, -1);
        block.GetValue(ParamID(point.ParamId()), 0, p, FOREVER);
        return std::vector<float>{p.x, p.y, p.z};
    };
    EXPECT_EQ(written(), (std::vector<float>{1, 2, 3}));
    tag->Replace(new Vec3DCell(Vec3<double>(4, 5, 6)));
    EXPECT_EQ(written(), (std::vector<float>{4, 5, 6}));
    // A ray cell supplies its first vector, the position 7, 8, 9. The direction is dropped.
    tag->Replace(new RayDCell(BRay<double>(Vec3<double>(7, 8, 9), Vec3<double>(0, 0, 1))));
    EXPECT_EQ(written(), (std::vector<float>{7, 8, 9}));
    // Without a cell the row writes zeros and doesn't keep the last point.
    tag->Replace(nullptr);
    EXPECT_EQ(written(), (std::vector<float>{0, 0, 0}));
    // The row picks up a cell again after having none, with no second IniExTag call.
    tag->Replace(new Vec3DCell(Vec3<double>(10, 11, 12)));
    EXPECT_EQ(written(), (std::vector<float>{10, 11, 12}));
    // From here on the row must not reach through its old tag. It falls back to zeros, as it does
    // for a tag without a cell, and the 10, 11, 12 from before must not linger.
    delete tag;
    EXPECT_EQ(written(), (std::vector<float>{0, 0, 0}));
}
