// The stand-in's descriptions and dialog groups: parameter ids of up to three levels, the base
// description's load and its failure switch, parameters in call order, the single request, and
// a dialog group flushed and laid out again.
#include <gtest/gtest.h>

#include "standins/c4d/C4dDescription.h"

TEST(C4dDescription, IdsOfUpToThreeLevels)
{
    // The three ids share their leading levels, 7 and then 2, but not the data type: level 7 has
    // DTYPE_LONG in two and 0 in three. The prefix checks below therefore hold only if the levels
    // are matched by id.
    const DescID one(7), two(DescLevel{7, DTYPE_LONG, 0}, DescLevel{2, 0, 0}),
        three(DescLevel{7, 0, 0}, DescLevel{2, 0, 0}, DescLevel{5, 0, 0});
    EXPECT_EQ(DescID().GetDepth(), 0);
    EXPECT_EQ(three.GetDepth(), 3);
    EXPECT_EQ(two[0].dtype, DTYPE_LONG);
    // Index 5 lies past the two levels that are set, and reads as a level of id 0.
    EXPECT_EQ(two[5].id, 0);
    // Starts at -1 so that the write shows: three extends two, and the position becomes 2, the
    // number of levels matched.
    Int32 pos = -1;
    EXPECT_TRUE(three.IsPartOf(two, &pos));
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(three.IsPartOf(one, nullptr));
    EXPECT_FALSE(one.IsPartOf(two, nullptr));
    EXPECT_FALSE(two.IsPartOf(DescID(8), nullptr));
    EXPECT_TRUE(one == DescID(DescLevel{7, 1, 2}));
}

TEST(C4dDescription, LoadsTheBaseAndRecordsParametersInOrder)
{
    Description d;
    EXPECT_FALSE(d.LoadDescription(String("Onull")));
    EXPECT_TRUE(d.Parameters().empty());
    d.failLoad = true;
    EXPECT_FALSE(d.LoadDescription(String("Obase")));
    EXPECT_TRUE(d.Parameters().empty());
    d.failLoad = false;
    ASSERT_TRUE(d.LoadDescription(String("Obase")));
    ASSERT_EQ(d.Parameters().size(), 3u);
    EXPECT_EQ(d.Parameters()[0].id[0].id, ID_BASELIST_NAME);
    // An empty id names no parameter and is refused, so the id 450001 added next is the last
    // entry.
    EXPECT_FALSE(d.SetParameter(DescID(), BaseContainer(), DescID()));
    EXPECT_TRUE(d.SetParameter(DescID(450001), GetCustomDataTypeDefault(DTYPE_REAL), DescID(802)));
    EXPECT_EQ(d.Parameters().back().settings.GetInt32(0), DTYPE_REAL);
    EXPECT_EQ(d.Parameters().back().parent[0].id, 802);
    EXPECT_EQ(d.GetSingleDescID(), nullptr);
    d.RequestSingle(DescID(450001));
    ASSERT_NE(d.GetSingleDescID(), nullptr);
    EXPECT_EQ((*d.GetSingleDescID())[0].id, 450001);
}

TEST(C4dDescription, AFlushedGroupIsLaidOutAfresh)
{
    SubDialog dialog;
    EXPECT_FALSE(dialog.LayoutFlushGroup(802));
    dialog.AddStaticText(1, 0, 0, 0, String("before"), 0);
    dialog.GroupBegin(802, 63, 1, 0, String(""), 0);
    dialog.GroupBegin(803, 0, 1, 0, String(""), 0);
    dialog.AddStaticText(2, 0, 0, 0, String("inner"), 0);
    dialog.GroupEnd();
    dialog.GroupEnd();
    dialog.AddStaticText(3, 0, 0, 0, String("after"), 0);
    EXPECT_TRUE(dialog.LayoutFlushGroup(802));
    // The flush takes the nested group 803 and its text 2 along with 802's content; only the texts
    // 1 and 3 around the group stay.
    ASSERT_EQ(dialog.Layout().size(), 2u);
    EXPECT_EQ(dialog.Layout()[0].id, 1);
    EXPECT_EQ(dialog.Layout()[1].id, 3);
    EXPECT_TRUE(dialog.LayoutChanged(802));
    // One entry, from the LayoutChanged call above: the flush itself logs no change.
    EXPECT_EQ(dialog.LayoutChanges(), (std::vector<Int32>{802}));
    EXPECT_TRUE(dialog.IsEnabled(3));
    dialog.Enable(3, false);
    dialog.Enable(3, false);
    EXPECT_FALSE(dialog.IsEnabled(3));
    // One call undoes two disables: the state is a flag, not a count.
    dialog.Enable(3, true);
    EXPECT_TRUE(dialog.IsEnabled(3));
}
