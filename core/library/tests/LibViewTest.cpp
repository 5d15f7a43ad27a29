#include <gtest/gtest.h>

#include <memory>

#include "core/library/LibView.h"

TEST(LibView, TheBaseViewIsNeverMadeAndTheAddViewHasNoShapeYet)
{
    EXPECT_EQ(Cell::CreateByKey(LibView::kShortKey), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(AddLibView::kShortKey));
    AddLibView* view = dynamic_cast<AddLibView*>(made.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ShapeDeferMP(), nullptr);
    EXPECT_TRUE(Cell::IsInherited(AddLibView::kShortKey, LibView::kShortKey));
}
