/*
 * Tests the panel controls for whole numbers, real numbers, enumerations and combos: their limits,
 * how they read and write a bound tag, and what they stream and copy. Most tests tie a control to
 * one tag of a KindOwner with Bind, put a value into the cell behind it, and then check both the
 * value returned and the value left in the cell, because a read may correct the cell. Dirty marks
 * travel from tag to control, so a test refreshes both before it checks that a write sets them.
 * The stream tests use Exported and ImportInto to turn a control into plain bytes and back, which
 * lets them shorten or damage the bytes in between.
 */
#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/tests/PanKindCells.h"
#include "testing/host/BlockBytes.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {
// Radians in one degree. The angle cells hold radians, so 15 * kDeg stores about 0.2618.
constexpr double kDeg = 0.017453292519943295;

// A failed export is reported by the EXPECT but does not stop the test; the caller still gets
// whatever bytes were written.
template <class C>
std::vector<unsigned char> Exported(const C& c)
{
    MemBlock block;
    {
        // The writer lives in its own scope, so it is finished with the block before the bytes are
        // read out.
        MemBlockWriter w(block);
        EXPECT_TRUE(c.Export(w, true));
    }
    return BlockBytes(block);
}

// Hands back the result of Import itself, so that callers can expect a failure as well as a
// success.
template <class C>
bool ImportInto(C& c, const std::vector<unsigned char>& bytes)
{
    MemBlock block;
    FillBlock(block, bytes);
    MemBlockReader r(block);
    return c.Import(r, kCellProductVersion, nullptr);
}

// Binds a control straight to a tag of the owner and cleans owner and control.
void Bind(ObjPanelControl& c, KindOwner& owner, int tag)
{
    // The binding comes before the two refreshes, so whatever it marks is cleared again and a
    // later IsDirty tells only of what the test did.
    c.IniExTag(owner, owner.TagM(tag));
    owner.Refresh();
    c.Refresh();
}

std::vector<std::string> Texts(const DynamicArray<const char*>& texts)
{
    std::vector<std::string> out;
    // A null entry becomes a visible word, since building a std::string from a null pointer is
    // undefined.
    for (int i = 0; i < texts.m_count; ++i) out.push_back(texts.m_array[i] ? texts.m_array[i] : "(null)");
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Limits

TEST(PanNumberControls, LimitsAndStepComeFromTheRangeCell)
{
    IntParamCell count;
    count.IniRatio(0, 1, INT_MAX);  // the cell clamps its value to 1
    TestIntControl i(1, TagPath(), count, "Count", ConditionWrapper());
    EXPECT_EQ(i.Minimum(), 1);
    EXPECT_EQ(i.Maximum(), INT_MAX);
    // The step is the range cell's value after clamping: the 0 given above was raised to the
    // minimum 1, so the step is 1 too.
    EXPECT_EQ(i.Step(), 1);
    IntParamCell by5;
    by5.IniRatio(5, 0, 10);
    // A value inside its limits is kept as the step: 5 lies between 0 and 10.
    EXPECT_EQ(TestIntControl(1, TagPath(), by5, "", ConditionWrapper()).Step(), 5);

    DblParamCell dist;
    dist.IniRatio(0, 0, DBL_MAX);
    TestDblControl d(1, TagPath(), e_UnitType_Distance, dist, "Length", ConditionWrapper());
    EXPECT_EQ(d.Minimum(), 0.0);
    EXPECT_EQ(d.Maximum(), 1.7976931348623157e308);
    // The value 0 is inside these limits and stays 0, so this 1.0 is the default a real control
    // takes for a distance when the range gives no step.
    EXPECT_EQ(d.Step(), 1.0);
    EXPECT_EQ(d.Unit(), e_UnitType_Distance);
    DblParamCell half;
    half.IniRatio(0.5, 0, 2);
    EXPECT_EQ(TestDblControl(1, TagPath(), e_UnitType_Plain, half, "", ConditionWrapper()).Step(), 0.5);

    // Made by key, before an import.
    TestIntControl di;
    // These starting limits matter later: a failed import is recognised by the maximum still being
    // 1000.
    EXPECT_EQ(di.Minimum(), 0);
    EXPECT_EQ(di.Maximum(), 1000);
    EXPECT_EQ(di.Step(), 0);
    TestDblControl dd;
    EXPECT_EQ(dd.Minimum(), 0.0);
    EXPECT_EQ(dd.Maximum(), 1.7976931348623157e308);
    EXPECT_EQ(dd.Step(), 0.0);
    // The unit is compared as a number because it holds -1 until one is given.
    EXPECT_EQ(int(dd.Unit()), -1);
}

// ---------------------------------------------------------------------------------------------
// Numbers

TEST(PanNumberControls, ReadingCorrectsTheCellWritingStoresAsGiven)
{
    KindOwner owner;
    IntParamCell range;
    range.IniRatio(0, 0, 1000);
    TestIntControl c(1, KindPath(KindOwner::kInt), range, "N", ConditionWrapper());
    *owner.ValueM<IntCell>(KindOwner::kInt).IntM() = 5000;
    // The cell already holds 5000 at this point, so binding and cleaning alone must not correct
    // it; the correction belongs to the first read.
    Bind(c, owner, KindOwner::kInt);
    ASSERT_FALSE(owner.TagM(KindOwner::kInt).IsDirty());
    // The read clamps 5000 to the maximum 1000, writes that back into the cell and marks the tag,
    // so reading through a control can change the owner's data.
    EXPECT_EQ(c.ValueFromData(), 1000);
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 1000);
    EXPECT_TRUE(owner.TagM(KindOwner::kInt).IsDirty());
    EXPECT_TRUE(c.IsDirty());  // it is linked to the tag

    *owner.ValueM<IntCell>(KindOwner::kInt).IntM() = -3;
    // The lower limit works the same way: -3 becomes 0 in the result and in the cell.
    EXPECT_EQ(c.ValueFromData(), 0);
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 0);

    // The corrections above left tag and control dirty. Without this cleaning, the checks after
    // the write would pass even if the write marked nothing.
    owner.Refresh();
    c.Refresh();
    c.ValueToDataDirt(5000);  // not clamped
    // The value beyond the limits stays in the cell until the next read corrects it.
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 5000);
    EXPECT_TRUE(owner.TagM(KindOwner::kInt).IsDirty());
    EXPECT_TRUE(c.IsDirty());

    DblParamCell drange;
    drange.IniRatio(0, -1, 1);
    TestDblControl d(2, KindPath(KindOwner::kDbl), e_UnitType_Plain, drange, "X", ConditionWrapper());
    owner.ValueM<DblCell>(KindOwner::kDbl).ValueM() = -7.5;
    Bind(d, owner, KindOwner::kDbl);
    // The real control corrects in the same manner: -7.5 is below -1 and becomes -1.0 in both
    // places.
    EXPECT_EQ(d.ValueFromData(), -1.0);
    EXPECT_EQ(owner.ValueM<DblCell>(KindOwner::kDbl).Value(), -1.0);
    d.ValueToDataDirt(9.25);
    EXPECT_EQ(owner.ValueM<DblCell>(KindOwner::kDbl).Value(), 9.25);

    // An angle is a real number too.
    TestDblControl a(3, KindPath(KindOwner::kAngle), e_UnitType_Angle, drange, "A", ConditionWrapper());
    owner.ValueM<AngleCell>(KindOwner::kAngle).ValueM() = 0.25;
    Bind(a, owner, KindOwner::kAngle);
    // 0.25 lies inside the limits and differs from the minimum -1, which is what a control returns
    // for a cell it cannot read as a number.
    EXPECT_EQ(a.ValueFromData(), 0.25);
}

// Binds number controls to a text cell, which can neither give nor take a number. Both kinds read
// their minimum and leave the text alone, but they differ on a write: the whole number control
// stays clean, while the real one marks itself dirty although nothing was stored.
TEST(PanNumberControls, OnATextTheWholeNumberStaysCleanTheRealDirties)
{
    KindOwner owner;
    IntParamCell range;
    // Value 4 and minimum 3 differ on purpose: reading 3 shows that the fallback is the minimum
    // and not the step.
    range.IniRatio(4, 3, 10);
    TestIntControl i(1, KindPath(KindOwner::kStr), range, "N", ConditionWrapper());
    Bind(i, owner, KindOwner::kStr);
    EXPECT_EQ(i.ValueFromData(), 3);  // the minimum
    i.ValueToDataDirt(7);
    EXPECT_FALSE(i.IsDirty());
    EXPECT_FALSE(owner.TagM(KindOwner::kStr).IsDirty());

    DblParamCell drange;
    drange.IniRatio(0, 2, 5);
    TestDblControl d(2, KindPath(KindOwner::kStr), e_UnitType_Plain, drange, "X", ConditionWrapper());
    Bind(d, owner, KindOwner::kStr);
    EXPECT_EQ(d.ValueFromData(), 2.0);
    d.ValueToDataDirt(3.0);
    // Only the control is marked. The tag stays clean because its text did not change.
    EXPECT_TRUE(d.IsDirty());
    EXPECT_FALSE(owner.TagM(KindOwner::kStr).IsDirty());
    EXPECT_STREQ(owner.ValueM<StringCell>(KindOwner::kStr).Text(), "");
}

// Follows a value both ways between a host and a cell. An event carries it in through the live
// panel, and a refresh carries the corrected cell value out to the host's parameters.
TEST(PanNumberControls, HostValuesGoInAndOutThroughTheTestHost)
{
    KindOwner owner;
    TestNumPanel tmpl(1);
    IntParamCell range;
    range.IniRatio(0, 0, 100);
    tmpl.AddIntControl(KindPath(KindOwner::kInt), range, "N", ConditionWrapper());
    ObjPanel* live = NewKindPanel(owner, tmpl);
    // The id is read from the live panel's control and not from the template's, because the event
    // is handled by the live panel.
    const int id = static_cast<ObjPanelControl*>(live->ChildAt(0))->ItemId();
    TestObjPanelEvent e(ObjPanelEvent::kValueChanged, id);
    // The parameter is stored under the same id that the event names, which is how the panel finds
    // the new value for the control.
    e.m_params.Set(id, 42);
    EXPECT_TRUE(live->ProcessPanelEvent(e));
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 42);
    *owner.TagM(KindOwner::kInt).IntDirt() = 500;
    // The refresh reads the cell through the control, so 500 is cut to 100 both in the host's
    // parameter and in the cell.
    live->Refresh();
    double shown = 0;
    ASSERT_TRUE(static_cast<TestHostPanel*>(live)->ParamsC().Get(id, shown));
    EXPECT_EQ(shown, 100.0);  // read through the limits
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 100);
}

// ---------------------------------------------------------------------------------------------
// Choices

TEST(PanStrItems, KeepsTheCallShapeAndTakesOnlyTheGivenTexts)
{
    PanStrItems three(3, "a", "b", "c");
    EXPECT_EQ(Texts(three.Texts()), (std::vector<std::string>{"a", "b", "c"}));
    PanStrItems fewer(5, "a", "b");  // a count past the texts takes only the texts
    EXPECT_EQ(fewer.Count(), 2);
    // A count below the number of texts wins: only the first two of the three are taken.
    PanStrItems two(2, "a", "b", "c");
    EXPECT_EQ(two.Count(), 2);
    PanStrItems list{"x", "y"};
    EXPECT_EQ(list.Count(), 2);
    // Items without values report key 0 and clone nothing, even for an index that does have a
    // text.
    EXPECT_EQ(list.ValueShortKey(), 0u);
    EXPECT_EQ(list.CloneValue(0), nullptr);

    // The count covers texts and values together, so 4 arguments make 2 items.
    PanStrValItems<double, AngleCell> angles(4, "0", 0.0, "15", 15 * kDeg);
    ASSERT_EQ(angles.Count(), 2);
    EXPECT_EQ(angles.ValueShortKey(), AngleCell::kShortKey);
    SObject<Cell> v(angles.CloneValue(1));
    ASSERT_NE(v.Obj(), nullptr);
    EXPECT_EQ(v->ShortKey(), AngleCell::kShortKey);
    EXPECT_EQ(static_cast<AngleCell*>(v.Obj())->Value(), 15 * kDeg);
    // Valid indexes run from 0 to Count() - 1; the one just past the end and a negative one both
    // give null.
    EXPECT_EQ(angles.CloneValue(2), nullptr);
    EXPECT_EQ(angles.CloneValue(-1), nullptr);
}

// Buttons with angle values are chosen by nearness, not by exact equality, and picking one writes
// its value into the cell. Anything outside the tolerance reads as -1, meaning no button.
TEST(PanEnumControl, ButtonsMatchAnglesWithinATenthOfADegree)
{
    KindOwner owner;
    PanStrValItems<double, AngleCell> items(6, "0", 0.0, "15", 15 * kDeg, "45", 45 * kDeg);
    TestEnumControl e(1, KindPath(KindOwner::kAngle), e_EnumControlType_Buttons, items, "Step", ConditionWrapper());
    ASSERT_EQ(e.Values().Count(), 3);
    EXPECT_EQ(e.ReadIdxValue(), -1);  // unbound
    Bind(e, owner, KindOwner::kAngle);
    // This reference points into the cell, so the loop can change what the control reads, and the
    // later checks see what it wrote. It relies on the control writing into the existing cell and
    // not replacing it.
    double& angle = owner.ValueM<AngleCell>(KindOwner::kAngle).ValueM();
    // 15.05 is 0.05 degrees from the second item and matches, while 15.2 is 0.2 away and gives -1.
    // The distance counts on both sides, as 14.95 and -0.05 show, and 45.09 and 45.11 lie just
    // inside and just outside the limit.
    const struct {
        double degrees;
        int index;
    } cases[] = {{15.05, 1}, {15.2, -1}, {14.95, 1}, {0, 0}, {-0.05, 0}, {45.09, 2}, {45.11, -1}, {30, -1}};
    for (const auto& c : cases) {
        angle = c.degrees * kDeg;
        EXPECT_EQ(e.ReadIdxValue(), c.index) << c.degrees;
    }
    // The tolerance is in radians like the cell: a tenth of kDeg.
    EXPECT_EQ(PanEnumControl::kAngleTolerance, 0.0017453292519943296);

    owner.Refresh();
    e.WriteIdxValueDirt(2);
    EXPECT_EQ(angle, 45 * kDeg);
    EXPECT_TRUE(owner.TagM(KindOwner::kAngle).IsDirty());
    // One radian matches none of the items, so a write by either of the next two calls would show.
    angle = 1;
    e.WriteIdxValueDirt(-1);  // nothing written
    e.WriteIdxValueDirt(3);   // outside the values: nothing written
    EXPECT_EQ(angle, 1.0);

    // A plain real number is no angle: values are matched by equality, which a DblCell never
    // shares with an AngleCell.
    TestEnumControl onDbl(2, KindPath(KindOwner::kDbl), e_EnumControlType_Buttons, items, "", ConditionWrapper());
    Bind(onDbl, owner, KindOwner::kDbl);
    // The number is exactly that of the second item, so the -1 comes from the cell's class alone.
    owner.ValueM<DblCell>(KindOwner::kDbl).ValueM() = 15 * kDeg;
    EXPECT_EQ(onDbl.ReadIdxValue(), -1);
}

// Without item values, the chosen index itself is stored. This works on whole numbers and
// enumerations; a text cell has no index to give and reads as -1.
TEST(PanEnumControl, ListsStoreTheIndexInWholeNumbersAndEnumerations)
{
    KindOwner owner;
    PanStrItems items(2, "H", "V");
    for (int tag : {KindOwner::kInt, KindOwner::kEnum}) {
        TestEnumControl e(1, KindPath(tag), e_EnumControlType_List, items, "", ConditionWrapper());
        // Plain texts bring no values along, which is what makes the control store the index
        // instead of a value.
        EXPECT_EQ(e.Values().Count(), 0);
        e.WriteIdxValueDirt(1);  // unbound: nothing, not even the control dirtied
        Bind(e, owner, tag);
        e.WriteIdxValueDirt(1);
        EXPECT_TRUE(e.IsDirty());
        EXPECT_TRUE(owner.TagM(tag).IsDirty());
        EXPECT_EQ(e.ReadIdxValue(), 1) << tag;
    }
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 1);
    EXPECT_EQ(static_cast<EnumICell*>(owner.TagM(KindOwner::kEnum).Value())->Int(), 1);
    TestEnumControl onText(1, KindPath(KindOwner::kStr), e_EnumControlType_List, items, "", ConditionWrapper());
    Bind(onText, owner, KindOwner::kStr);
    EXPECT_EQ(onText.ReadIdxValue(), -1);
}

// A combo on a whole number treats the cell as an index into its items, and reading it repairs the
// cell. Writing does not check the range, so a bad index can sit in the cell until the next read.
TEST(PanComboControl, AWholeNumberIsCorrectedIntoTheItems)
{
    KindOwner owner;
    PanStrItems three(3, "a", "b", "c");
    // With three items, 7 is pulled back to the last index 2 and everything below -1 becomes -1,
    // which itself is allowed as no choice. With no items there is no valid index, so even 0 turns
    // into -1.
    const struct {
        int stored;
        bool items;
        int result;
    } cases[] = {{7, true, 2}, {-5, true, -1}, {-1, true, -1}, {1, true, 1}, {7, false, -1}, {0, false, -1}};
    for (const auto& c : cases) {
        TestComboControl combo(1, KindPath(KindOwner::kInt), c.items ? three : PanStrItems(), "", ConditionWrapper());
        Bind(combo, owner, KindOwner::kInt);
        *owner.ValueM<IntCell>(KindOwner::kInt).IntM() = c.stored;
        EXPECT_EQ(combo.IntValue(), c.result) << c.stored << " " << c.items;
        EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), c.result) << c.stored << " " << c.items;
    }
    // The same on an enumeration; unbound or on another class: 0.
    TestComboControl onEnum(1, KindPath(KindOwner::kEnum), three, "", ConditionWrapper());
    // Unbound gives 0, not -1, so a caller cannot tell it from the first item by the value;
    // IsEnabled makes the difference.
    EXPECT_EQ(onEnum.IntValue(), 0);
    EXPECT_FALSE(onEnum.IsEnabled());
    Bind(onEnum, owner, KindOwner::kEnum);
    EXPECT_TRUE(onEnum.IsEnabled());
    static_cast<EnumICell*>(owner.TagM(KindOwner::kEnum).Value())->IntM() = 9;
    EXPECT_EQ(onEnum.IntValue(), 2);
    TestComboControl onDbl(1, KindPath(KindOwner::kDbl), three, "", ConditionWrapper());
    Bind(onDbl, owner, KindOwner::kDbl);
    EXPECT_EQ(onDbl.IntValue(), 0);

    TestComboControl set(1, KindPath(KindOwner::kInt), three, "", ConditionWrapper());
    Bind(set, owner, KindOwner::kInt);
    // The index 11 is kept as it is, though a read with three items would bring it down to 2.
    set.SetValueDirt(11);  // no range check on write
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 11);
    EXPECT_TRUE(set.IsDirty());
}

// On a text cell the combo stores the item's text and finds the index by comparing. A text that
// matches no item is emptied on reading, which loses it and marks the tag.
TEST(PanComboControl, ATextIsMatchedAgainstTheItemsOrEmptied)
{
    KindOwner owner;
    PanStrItems items(3, "Red", "Green", "Blue");
    TestComboControl combo(1, KindPath(KindOwner::kStr), items, "", ConditionWrapper());
    Bind(combo, owner, KindOwner::kStr);
    StringCell& text = owner.ValueM<StringCell>(KindOwner::kStr);
    text.ValueM().SetString("Green");
    EXPECT_EQ(combo.IntValue(), 1);
    text.ValueM().SetString("Purple");
    EXPECT_EQ(combo.IntValue(), -1);
    EXPECT_STREQ(text.Text(), "");
    EXPECT_TRUE(owner.TagM(KindOwner::kStr).IsDirty());
    // Cleans the mark left by emptying "Purple", so the next read can show that an already empty
    // text is left alone.
    owner.Refresh();
    EXPECT_EQ(combo.IntValue(), -1);  // empty: unchanged, nothing dirtied
    EXPECT_STREQ(text.Text(), "");
    EXPECT_FALSE(owner.TagM(KindOwner::kStr).IsDirty());

    combo.SetValueDirt(2);
    EXPECT_STREQ(text.Text(), "Blue");
    // Index 3 is one past the last of the three items, and the text is emptied instead of keeping
    // "Blue".
    combo.SetValueDirt(3);
    EXPECT_STREQ(text.Text(), "");
    // Puts "Red" in first, so that the empty text afterwards is the work of -1 and not a leftover.
    combo.SetValueDirt(0);
    combo.SetValueDirt(-1);
    EXPECT_STREQ(text.Text(), "");
}

// A combo may take its items from a list cell found by a second path. It is then linked to both
// tags: one for its value, one for its items, and a change of either must reach it.
TEST(PanComboControl, ItemsFromAListTagFollowTheList)
{
    KindOwner owner;
    TestNumPanel tmpl(1);
    tmpl.AddComboControl(KindPath(KindOwner::kStr), KindPath(KindOwner::kItems), "Colour", ConditionWrapper());
    tmpl.AddComboControl(KindPath(KindOwner::kInt), KindPath(KindOwner::kNothing), "None", ConditionWrapper());
    ObjPanel* live = NewKindPanel(owner, tmpl);
    TestComboControl& combo = *static_cast<TestComboControl*>(live->ChildAt(0));
    TestComboControl& none = *static_cast<TestComboControl*>(live->ChildAt(1));
    Tag& items = owner.TagM(KindOwner::kItems);
    ASSERT_EQ(combo.ItemsTagP(), &items);
    // Exactly one link: through it the list's dirty mark reaches the combo.
    EXPECT_EQ(LinksTo(items, &combo), 1);
    EXPECT_EQ(combo.ItemCount(), 3);

    Container<DynamicString<char>> out;
    out.Move(new DynamicString<char>("kept"), 1);
    // The container already holds one text, so the three from the list bring it to four and the
    // old one stays in front.
    combo.CalcItems(out);  // appends
    ASSERT_EQ(out.Count(), 4);
    EXPECT_STREQ(out[0]->Text(), "kept");
    EXPECT_STREQ(out[3]->Text(), "Blue");
    none.CalcItems(out);  // a tag without a cell: nothing
    EXPECT_EQ(out.Count(), 4);
    EXPECT_EQ(none.ItemCount(), 0);

    StringCell& text = owner.ValueM<StringCell>(KindOwner::kStr);
    text.ValueM().SetString("Blue");
    EXPECT_EQ(combo.IntValue(), 2);
    combo.SetValueDirt(0);
    EXPECT_STREQ(text.Text(), "Red");
    combo.SetValueDirt(3);
    EXPECT_STREQ(text.Text(), "");

    // A change of the list reaches the combo.
    live->Refresh();
    EXPECT_FALSE(combo.IsDirty());
    items.Dirty();
    EXPECT_TRUE(combo.IsDirty());

    // A row of a switch case takes both tags over, without entering the lists.
    TestComboControl taker;
    // Both are cleaned first, so that the dirty mark found on taker comes from CopyTagsLinks.
    live->Refresh();
    taker.Refresh();
    taker.CopyTagsLinks(combo);
    EXPECT_EQ(taker.ItemsTagP(), &items);
    EXPECT_EQ(BoundTag(&taker), &owner.TagM(KindOwner::kStr));
    EXPECT_TRUE(taker.IsDirty());
    // Taker reads the items through the tag but is not in the tag's list of links, unlike the
    // combo it copied from.
    EXPECT_EQ(LinksTo(items, &taker), 0);
    EXPECT_EQ(taker.ItemCount(), 3);

    // Releasing must undo the link as well as forget the tag; otherwise the list would keep
    // pointing at a control that has let go of it.
    combo.ReleaseTags();
    EXPECT_EQ(LinksTo(items, &combo), 0);
    EXPECT_EQ(combo.ItemsTagP(), nullptr);
    EXPECT_FALSE(combo.IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// Streams and copies

TEST(PanNumberControls, StreamTheirLimitsOnly)
{
    IntParamCell range;
    range.IniRatio(2, -1, 300);
    TestIntControl i(9, TagPath(), range, "N", ConditionWrapper());
    // The stream holds minimum, maximum and step in that order and nothing else; the id 9 and the
    // label are not part of it.
    EXPECT_EQ(Exported(i), HexBytes("ff ff ff ff 2c 01 00 00 02 00 00 00"));
    TestIntControl ib;
    ASSERT_TRUE(ImportInto(ib, Exported(i)));
    EXPECT_EQ(ib.Minimum(), -1);
    EXPECT_EQ(ib.Maximum(), 300);
    EXPECT_EQ(ib.Step(), 2);
    std::vector<unsigned char> cut = Exported(i);
    // Dropping the last byte damages only the step; both limits are still whole. The maximum
    // staying 1000 shows that nothing is taken over until everything has been read.
    cut.pop_back();
    TestIntControl ic;
    EXPECT_FALSE(ImportInto(ic, cut));
    EXPECT_EQ(ic.Maximum(), 1000);  // a failed read changes nothing

    DblParamCell drange;
    drange.IniRatio(0.5, 0, 2);
    TestDblControl d(9, TagPath(), e_UnitType_Percent, drange, "X", ConditionWrapper());
    EXPECT_EQ(Exported(d), HexBytes("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 40  00 00 00 00 00 00 e0 3f"));
    TestDblControl db;
    ASSERT_TRUE(ImportInto(db, Exported(d)));
    EXPECT_EQ(db.Maximum(), 2.0);
    EXPECT_EQ(db.Step(), 0.5);
    EXPECT_EQ(int(db.Unit()), -1);  // the unit is not streamed
}

// Texts must be held as copies of their own, apart from the strings they came from. The test also
// fixes the layout, in which an enum control's stream begins with the same texts as a combo's, and
// expects shortened or impossible streams to fail.
TEST(PanChoiceControls, TextsSurviveExportAndImportAfterTheSourceTextsAreGone)
{
    std::vector<unsigned char> enumBytes, comboBytes;
    {
        std::string a = "North", b = "South";
        PanStrValItems<double, AngleCell> items(4, a.c_str(), 0.0, b.c_str(), 3.0);
        TestEnumControl e(1, TagPath(), e_EnumControlType_Buttons, items, "", ConditionWrapper());
        enumBytes = Exported(e);
        PanStrItems plain(2, a.c_str(), b.c_str());
        TestComboControl c(1, TagPath(), plain, "", ConditionWrapper());
        comboBytes = Exported(c);
        // The buffers are overwritten before they go away, so a kept text that still pointed at
        // them would read "#####" and not "North".
        a.assign(a.size(), '#');
        b.assign(b.size(), '#');
    }
    // The count, then a presence byte and the text per item.
    const std::vector<unsigned char> texts = HexBytes(
        "02 00 00 00 01 05 00 00 00 4e 00 6f 00 72 00 74 00 68 00 01 05 00 00 00 53 00 6f 00 75 00 74 00 68 00");
    EXPECT_EQ(comboBytes, texts);
    ASSERT_GT(enumBytes.size(), texts.size());
    // The enum stream starts with exactly the combo's bytes; its values follow after them.
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), enumBytes.begin()));

    TestEnumControl e;
    ASSERT_TRUE(ImportInto(e, enumBytes));
    EXPECT_EQ(Texts(e.Texts()), (std::vector<std::string>{"North", "South"}));
    ASSERT_EQ(e.Values().Count(), 2);
    ASSERT_NE(e.Values()[1], nullptr);
    EXPECT_EQ(e.Values()[1]->ShortKey(), AngleCell::kShortKey);
    EXPECT_EQ(static_cast<const AngleCell*>(e.Values()[1])->Value(), 3.0);
    TestComboControl c;
    ASSERT_TRUE(ImportInto(c, comboBytes));
    EXPECT_EQ(Texts(c.Texts()), (std::vector<std::string>{"North", "South"}));
    // Equal texts share one kept copy.
    EXPECT_EQ(e.Texts().m_array[0], c.Texts().m_array[0]);

    // Every shorter stream fails; a value class the registry does not know fails too.
    for (size_t n = 0; n < enumBytes.size(); ++n) {
        // Each length, from empty up to one byte short, gets a fresh control, so no attempt can
        // lean on what an earlier one left behind.
        TestEnumControl cut;
        EXPECT_FALSE(ImportInto(cut, std::vector<unsigned char>(enumBytes.begin(), enumBytes.begin() + long(n)))) << n;
    }
    std::vector<unsigned char> unknown = HexBytes("00 00 00 00 01 00 00 00 01 ef be ad de ef be ad de");
    TestEnumControl bad;
    EXPECT_FALSE(ImportInto(bad, unknown));
    // The count announces far more items than the single byte behind it could hold.
    std::vector<unsigned char> huge = HexBytes("ff ff ff 7f 01");
    TestComboControl big;
    EXPECT_FALSE(ImportInto(big, huge));
}

// Copy adds to what the target already has and does not replace it. Values are cloned, so each
// control has its own cells.
TEST(PanChoiceControls, CopyAppendsItemsAndValues)
{
    PanStrValItems<double, AngleCell> items(4, "A", 1.0, "B", 2.0);
    TestEnumControl from(1, TagPath(), e_EnumControlType_Buttons, items, "", ConditionWrapper());
    TestEnumControl to;
    to.Copy(from);
    EXPECT_EQ(to.Kind(), e_EnumControlType_Buttons);
    ASSERT_EQ(to.Values().Count(), 2);
    EXPECT_NE(to.Values()[0], from.Values()[0]);  // clones
    EXPECT_TRUE(*to.Values()[1] == *from.Values()[1]);
    // The second copy adds the same two items again: 2 + 2 = 4 texts.
    to.Copy(from);
    EXPECT_EQ(to.Texts().m_count, 4);

    TestComboControl listed(1, TagPath(), KindPath(KindOwner::kItems), "", ConditionWrapper());
    TestComboControl fixed(1, TagPath(), PanStrItems(1, "x"), "", ConditionWrapper());
    TestComboControl copy;
    copy.Copy(listed);
    EXPECT_TRUE(copy.ItemsPath() == listed.ItemsPath());
    copy.Copy(fixed);  // an empty items path is not taken
    EXPECT_TRUE(copy.ItemsPath() == listed.ItemsPath());
    // The first copy brought a path and no texts, the second one text and no path, so the control
    // now has both.
    EXPECT_EQ(copy.Texts().m_count, 1);
}

TEST(PanChoiceControls, DamagedStreamsFailOrReadSafely)
{
    // A value of a hierarchical class is refused.
    std::vector<unsigned char> hcell = HexBytes("00 00 00 00 01 00 00 00 01");
    const unsigned long long key = KindOwner::kShortKey;
    // Appends the 64-bit key as eight bytes, lowest first.
    for (int i = 0; i < 8; ++i) hcell.push_back((unsigned char)(key >> (8 * i)));
    TestEnumControl refused;
    EXPECT_FALSE(ImportInto(refused, hcell));

    // A refused stream interns none of its texts: one new text, then a value of no class.
    const int interned = InternedPanelTextCount();
    std::vector<unsigned char> unknown = HexBytes("01 00 00 00 01");
    // The text must be one that nothing else in the test program has interned; otherwise the count
    // would stay the same even if the import did intern it.
    DynamicString<char> fresh("never interned before");
    MemBlock text;
    MemBlockWriter tw(text);
    ASSERT_TRUE(fresh.Export(tw));
    for (unsigned char b : BlockBytes(text)) unknown.push_back(b);
    for (unsigned char b : HexBytes("01 00 00 00 01 EF CD AB 89 67 45 23 01")) unknown.push_back(b);
    EXPECT_FALSE(ImportInto(refused, unknown));
    TestComboControl cut;
    // The tail added last is 13 bytes: a 4-byte count, a presence byte and an 8-byte key. Cutting
    // 14 also takes the last byte of the text, so the combo meets a text that ends too early.
    EXPECT_FALSE(ImportInto(cut, std::vector<unsigned char>(unknown.begin(), unknown.end() - 14)));
    EXPECT_EQ(InternedPanelTextCount(), interned);

    // Pseudo-random streams with a valid start: every read ends, none runs past the bytes.
    unsigned seed = 12345;
    // A simple generator with a fixed seed, so each run tests the same streams. Unsigned overflow
    // wraps by definition, and the shift keeps the upper 16 bits.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 400; ++round) {
        // The first four bytes form a small count of 0 to 3, so that the import gets past it and
        // into the items.
        std::vector<unsigned char> bytes = {(unsigned char)(next() % 4), 0, 0, 0};
        const int n = int(next() % 40);
        // About two thirds of the bytes are 0 to 5, which makes short lengths and presence bytes
        // likely; the rest can be anything.
        for (int i = 0; i < n; ++i) bytes.push_back((unsigned char)(next() % 3 == 0 ? next() : next() % 6));
        TestEnumControl e;
        TestComboControl c;
        TestDblVec3Control v;
        // Reading every text back is what a host does with the items.
        if (ImportInto(e, bytes)) {
            EXPECT_EQ(int(Texts(e.Texts()).size()), e.Texts().m_count);
        }
        if (ImportInto(c, bytes)) {
            Container<DynamicString<char>> out;
            c.CalcItems(out);
            EXPECT_EQ(out.Count(), c.Texts().m_count);
        }
        // Whether this one succeeds does not matter; the read only has to come to an end.
        ImportInto(v, bytes);
    }
}
