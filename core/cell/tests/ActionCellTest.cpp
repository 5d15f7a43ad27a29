#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/StreamFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for the widgets the actions ask (the toolkit's classes come with it): a target is
// recognised by its class key.
template <unsigned long long Key>
struct StandInWidget : HCell {
    unsigned long long ShortKey() const override { return Key; }
    bool answer = false;
};
using StandInScrollView = StandInWidget<Crc64OfName("UiScrollView")>;
using StandInEnum = StandInWidget<Crc64OfName("UiEnum")>;

TEST(ActionCell, ActionsAreRegisteredOnTheirValueCells)
{
    struct {
        unsigned long long key, base;
    } cases[] = {{UiEnum_Button_State_Act::kShortKey, BoolCell::kShortKey},
                 {UiEnum_Button_Visibility_Act::kShortKey, BoolCell::kShortKey},
                 {UiScrollView_Button_Vis_Act::kShortKey, BoolCell::kShortKey},
                 {UiBox_Process_TimeDelta_Act::kShortKey, FloatCell::kShortKey},
                 {BShapeLibrary_ShapeLoaded::kShortKey, IdxCell::kShortKey}};
    for (const auto& c : cases) {
        const s_CellDescriptor* d = Cell::FindDescriptor(c.key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BaseShortKeyStat(), c.base);
        SObject<Cell> made(d->Create());
        ASSERT_NE(made.Obj(), nullptr);
        EXPECT_EQ(made->ShortKey(), c.key);
    }
}

TEST(ActionCell, ButtonIndexActionsStreamTheIndexThenTheValue)
{
    UiEnum_Button_State_Act act(-2);
    act.Ini(true);
    EXPECT_EQ(ExportBytes(act), (std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff, 1}));

    UiEnum_Button_Visibility_Act back;
    MemBlock block;
    MemBlockWriter writer(block);
    const uint8_t bytes[] = {7, 0, 0, 0, 2};  // any non-zero byte is true
    writer.AddRaw(bytes, sizeof(bytes));
    MemBlockReader reader(block);
    ASSERT_TRUE(back.Import(reader, 0.0, nullptr));
    EXPECT_EQ(back.Index(), 7);
    EXPECT_TRUE(back.Value());

    MemBlock cut;
    MemBlockWriter cutWriter(cut);
    cutWriter.AddRaw(bytes, 4);
    MemBlockReader cutReader(cut);
    EXPECT_FALSE(back.Import(cutReader, 0.0, nullptr));

    // Copy and Clone (what a script run does with each step) keep the index.
    UiEnum_Button_State_Act copy;
    copy.Copy(act);
    EXPECT_EQ(copy.Index(), -2);
    EXPECT_TRUE(copy.Value());
    SObject<Cell> clone(act.Clone());
    ASSERT_NE(clone.Obj(), nullptr);
    EXPECT_EQ(ExportBytes(*clone), ExportBytes(act));

    // The other actions stream as their bases.
    EXPECT_EQ(ExportBytes(UiScrollView_Button_Vis_Act(true)), (std::vector<uint8_t>{1}));
    EXPECT_EQ(ExportBytes(UiBox_Process_TimeDelta_Act(0.5f)).size(), 4u);
    EXPECT_EQ(ExportBytes(BShapeLibrary_ShapeLoaded(3)), (std::vector<uint8_t>{3, 0, 0, 0}));
}

TEST(ActionCell, ScrollButtonVisibilityFromABoolCellOrAScrollView)
{
    // The script [UiScrollView_Button_Vis_Act, BoolCell true] runs to an action holding true.
    ScriptCell script;
    script.AddCmd(UiScrollView_Button_Vis_Act(), 2);
    script.AddCmd(BoolCell(true), 2);
    SObject<Cell> result = script.ExeSM();
    ASSERT_NE(result.Obj(), nullptr);
    ASSERT_EQ(result->ShortKey(), UiScrollView_Button_Vis_Act::kShortKey);
    EXPECT_TRUE(static_cast<const BoolCell*>(result.Obj())->Value());

    UiScrollView_Button_Vis_Act act(true);
    act.Processing(IntCell(0));  // neither a scroll view nor a BoolCell
    EXPECT_TRUE(act.Value());
    act.Processing(UiEnum_Button_State_Act());  // derives from BoolCell: its value (false)
    EXPECT_FALSE(act.Value());

    StandInScrollView view;
    view.answer = true;
    act.Processing(view);  // no toolkit answer installed: unchanged
    EXPECT_FALSE(act.Value());
    UiScrollView_Button_Vis_Act::SetQuery(
        [](const Cell& v) { return static_cast<const StandInScrollView&>(v).answer; });
    act.Processing(view);
    UiScrollView_Button_Vis_Act::SetQuery(nullptr);
    EXPECT_TRUE(act.Value());

    EXPECT_TRUE(act.IsProcess(Crc64OfName("UiScrollView")));
    EXPECT_FALSE(act.IsProcess(BoolCell::kShortKey));
    EXPECT_FALSE(act.IsProcess(0));
}

TEST(ActionCell, EnumButtonActionsAskTheirButton)
{
    StandInEnum widget;
    static std::vector<int> s_asked;
    UiEnum_Button_State_Act::SetQuery([](const Cell&, int index) {
        s_asked.push_back(index);
        return index == 2;
    });
    UiEnum_Button_Visibility_Act::SetQuery([](const Cell&, int index) {
        s_asked.push_back(-index);
        return index != 2;
    });
    UiEnum_Button_State_Act state(2);
    UiEnum_Button_Visibility_Act visibility(2);
    state.Processing(widget);
    visibility.Processing(widget);
    EXPECT_TRUE(state.Value());
    EXPECT_FALSE(visibility.Value());
    EXPECT_EQ(s_asked, (std::vector<int>{2, -2}));
    UiEnum_Button_State_Act::SetQuery(nullptr);
    UiEnum_Button_Visibility_Act::SetQuery(nullptr);

    // A BoolCell target gives its value; any other target leaves it.
    state.Processing(BoolCell(false));
    EXPECT_FALSE(state.Value());
    visibility.Processing(TestDblCell(1.0));
    EXPECT_FALSE(visibility.Value());
}

}  // namespace
