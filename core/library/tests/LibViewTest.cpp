/*
 * Checks library views without a library on disk: which of them can be created by key, and how
 * AddLibView follows its tags. Writing the library index and refreshing moves the view to another
 * of its options and refills the list of shape types. DefaultTags undoes both and restores the
 * type of each option.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ContCell.h"
#include "core/library/LibView.h"
#include "core/objects/LibOpt.h"

TEST(LibView, TheBaseViewIsNeverMadeAndTheAddViewHasNoShapeYet)
{
    EXPECT_EQ(Cell::CreateByKey(LibView::kShortKey), nullptr);
    std::unique_ptr<Cell> made(Cell::CreateByKey(AddLibView::kShortKey));
    AddLibView* view = dynamic_cast<AddLibView*>(made.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ShapeDeferMP(), nullptr);
    EXPECT_TRUE(Cell::IsInherited(AddLibView::kShortKey, LibView::kShortKey));
}

TEST(LibView, TheAddViewPointsAtTheChosenLibraryAndListsItsVariants)
{
    AddLibView view;
    const char* names[] = {"ShapeTypeList", "ShapeTypeI", "LibI",    "WinOpt", "DoorOpt",
                           "FenOpt",        "ColOpt",     "ShinOpt", "ElemOpt"};
    ASSERT_EQ(view.TagCount(), 13);
    // The first four positions belong to the base view; the nine named here follow, which makes
    // 13.
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(view.TagAt(4 + i)->Name().Text(), names[i]) << i;
    for (int lib = 0; lib < AddLibView::kLibCount; ++lib) {
        const LibOpt* opt = dynamic_cast<const LibOpt*>(view.OptTag(lib)->Value());
        ASSERT_NE(opt, nullptr);
        // Each option is fixed to one type, offset by 3: library 0 browses type 3 and library 4
        // type 7.
        EXPECT_EQ(opt->TagValueAt(LibOpt::kLType)->Int(), 3 + lib);
    }
    EXPECT_EQ(view.OptP(), view.OptTag(0)->Value());
    view.Dirty();
    view.Refresh();

    // The shape type is set to 3 first, so that reading 0 afterwards proves a change of library
    // resets it. The index is written through IntM, so its tag is marked by hand before Refresh.
    const auto choose = [&view](int lib) {
        *view.TagValueAt(AddLibView::kShapeTypeI)->IntM() = 3;
        Tag* t = view.TagValueAt(AddLibView::kLibI);
        *t->IntM() = lib;
        t->Dirty();
        view.Refresh();
        std::vector<std::string> list;
        const auto* cell = dynamic_cast<const StringContCell*>(view.TagValueAt(AddLibView::kShapeTypeList)->Value());
        for (int i = 0; i < cell->m_cont.Count(); ++i) list.push_back(cell->m_cont[i]->Text());
        EXPECT_EQ(view.ShapeTypeI(), 0);
        return list;
    };
    EXPECT_EQ(choose(4), (std::vector<std::string>{"Shingle", "Left", "Right", "Top", "Top Start", "Top End", "Slope",
                                                   "Slope End", "Barge Left", "Barge Right", "Connector"}));
    EXPECT_EQ(view.OptP(), view.OptTag(4)->Value());
    // Library 2 has no variants. Coming right after the eleven names of library 4, the empty list
    // shows that old entries are removed.
    EXPECT_TRUE(choose(2).empty());
    EXPECT_EQ(choose(1), (std::vector<std::string>{"Front Wall", "Front-Back Wall"}));
    const LibOpt* door = view.OptP();
    ASSERT_EQ(door, view.OptTag(1)->Value());
    EXPECT_EQ(door->TagValueAt(LibOpt::kLType)->Int(), 4);

    // The defaults: the types again, the first library, no variants.
    const auto fence = [&view] { return dynamic_cast<LibOpt*>(view.OptTag(2)->Value())->TagValueAt(LibOpt::kLType); };
    *fence()->IntM() = 0;
    view.DefaultTags();
    EXPECT_EQ(view.LibI(), 0);
    // The type was overwritten with 0 above; the default for library 2 is 3 + 2 = 5.
    EXPECT_EQ(fence()->Int(), 5);
    EXPECT_EQ(dynamic_cast<const StringContCell*>(view.TagValueAt(AddLibView::kShapeTypeList)->Value())->m_cont.Count(),
              0);
    EXPECT_EQ(view.SubType(), -1);
}
