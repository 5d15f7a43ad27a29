/*
 * Checks UiCombo, a captioned box whose state picks its background colour, and UiEnum, a row of
 * buttons that shows and sets an enumeration. The enumeration lives in a tag of another cell: a
 * press writes to that tag, and each button asks whether its own index is the current value. The
 * tests therefore press a button and then look at the source cell.
 */
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiCombo.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <string>

namespace {
// The only tag sits at index 0, where ModeTag looks for it. Value casts without a check and relies
// on the constructor having put an enumeration cell there.
class EnumSource : public HCell {
public:
    explicit EnumSource(int v) { AddValueTag("Mode", new ec_CloneLibType(v)); }
    Tag& ModeTag() const { return *TagValueAt(0); }
    int Value() const { return static_cast<const EnumICell*>(ModeTag().Value())->Int(); }
};

}  // namespace

class UiCombos : public GxTest {
protected:
    UiEnum* MakeEnum(EnumSource& src)
    {
        m_window = MakeWindow(300, 20);
        UiEnum* e = new UiEnum(e_UiBoxSize(e_UiBoxSize::Fill), src.ModeTag(), 0, "One", "Two", "Three");
        m_window->UiRootM()->ConnectAdd(e);
        // The tests index the buttons as children and expect their states to be up to date, so the
        // frames have to run first.
        for (int i = 0; i < 3; ++i) m_window->Frame();
        return e;
    }
    UiButton* Button(UiEnum& e, int i) const { return dynamic_cast<UiButton*>(e.ChildAt(i)); }
    RecWndGx* m_window = nullptr;
};

TEST_F(UiCombos, TheComboShowsItsStateOnlyWhenRedrawnAndTakesNoEvent)
{
    RecWndGx* window = MakeWindow(100, 20);
    UiCombo* c = new UiCombo("Caption", e_UiBoxSize(e_UiBoxSize::Fill), 2, 2);
    window->UiRootM()->ConnectAdd(c);
    window->Frame();
    EXPECT_EQ(c->TagCount(), 9);
    EXPECT_EQ(c->State(), 0);
    const RecMeshGx* back = static_cast<const RecMeshGx*>(c->m_background_mesh.Obj());
    ASSERT_EQ(back->flat.size(), 6u);
    EXPECT_EQ(back->flat[0].color, 0xFF223344u);
    EXPECT_FALSE(static_cast<const RecMeshGx*>(c->m_text_mesh.Obj())->textured.empty());
    c->SetState(2);
    window->Frame();
    EXPECT_EQ(back->flat[0].color, 0xFF223344u);  // the state alone recolours nothing
    c->DirtyBox();
    window->Frame();
    EXPECT_EQ(back->flat[0].color, 0xFF667788u);
    for (int kind : {WndEvent_LeftDown, WndEvent_Move, WndEvent_KeyDown, WndEvent_LeftDrop}) {
        WndEvent e;
        e.m_kind = kind;
        e.m_x = 50;
        e.m_y = 10;
        EXPECT_FALSE(c->ProcessWndEvent(e));
    }
    UiCombo plain;
    EXPECT_EQ(plain.TagCount(), 9);
}

TEST_F(UiCombos, TheEnumShowsTheValuePressedAndAPressSetsIt)
{
    EnumSource src(1);
    UiEnum* e = MakeEnum(src);
    ASSERT_EQ(e->ChildCount(), 3);
    EXPECT_EQ(std::string(Button(*e, 2)->ButtonTitle()), "Three");
    EXPECT_EQ(Button(*e, 0)->AskScript(UiButton::kIsDownScript), UiButton::False);
    // The item index is the enumeration value, counted from 0, so a source of 1 holds down the
    // second button.
    EXPECT_EQ(Button(*e, 1)->AskScript(UiButton::kIsDownScript), UiButton::True);
    EXPECT_EQ(Button(*e, 1)->m_state, UiButton::kHeld);
    Button(*e, 2)->PressButton(true);
    EXPECT_EQ(src.Value(), 2);
    EXPECT_TRUE(src.ModeTag().IsDirty());
    EXPECT_TRUE(e->UiButtonGetState(2));
    // Three items with a button's minimum width of 20 each: 3 * 20 = 60.
    EXPECT_FLOAT_EQ(e->m_min_width, 60);
    // The tree settles: the buttons are not made again on every layout.
    const HCell* first = e->ChildAt(0);
    m_window->Frame();
    m_window->Frame();
    EXPECT_EQ(e->ChildAt(0), first);
    EXPECT_FALSE(m_window->IsDirty());
}

TEST_F(UiCombos, AVisibilityScriptHidesOneButton)
{
    EnumSource src(0);
    UiEnum* e = MakeEnum(src);
    TestRecorder listener;
    // One script serves all items, so the index of the item must reach it: item 0 is hidden while
    // item 1 shows.
    e->VisibleScript()->Copy(ScriptCell(TestHideIndex()));
    e->TagValueAt(UiEnum::kItemIsVisibleScript)->LinksM().Add(listener);
    EXPECT_FALSE(e->UiButtonGetVisibility(0));
    EXPECT_TRUE(e->UiButtonGetVisibility(1));
    EXPECT_EQ(Button(*e, 0)->CalculateVisibility(), 0);
    EXPECT_EQ(Button(*e, 1)->CalculateVisibility(), 1);
    // Without exactly one listener every item shows.
    e->TagValueAt(UiEnum::kItemIsVisibleScript)->LinksM().Add(listener);
    // Adding the same listener twice makes two links, so the script is no longer asked.
    EXPECT_TRUE(e->UiButtonGetVisibility(0));
}

TEST_F(UiCombos, AnUnlinkedEnumPressesNothing)
{
    UiEnum e;
    EXPECT_EQ(e.ItemCount(), 0);
    // With no items and no source tag the call has to return without doing anything.
    e.ProcessUiButtonSetBool(1);
    EXPECT_FALSE(e.UiButtonGetState(0));
    e.RefreshMinSize();
    EXPECT_FLOAT_EQ(e.m_min_width, 0);
}
