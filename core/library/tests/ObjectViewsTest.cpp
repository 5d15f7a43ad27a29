/*
 * Checks the views through which objects choose a library item: WinDoorView switches between a
 * window and a door option, and LibTypeView holds a single option, alone or inside FenceObjOpt.
 * The tests create the cells by key, write to their tags and read the result through OptP. Two
 * rules run through them: switching moves the pointer and leaves the contents of the options
 * alone, and DefaultTags restores choices and variants but keeps the file names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/library/Lib.h"
#include "core/library/ObjectViews.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"

namespace {

// Ownership passes to the typed pointer only if the cast succeeds. Otherwise c still deletes the
// cell and the result is null, which the tests assert against before use.
template <class T>
std::unique_ptr<T> Made()
{
    std::unique_ptr<Cell> c(Cell::CreateByKey(T::kShortKey));
    T* t = dynamic_cast<T*>(c.get());
    if (t) c.release();
    return std::unique_ptr<T>(t);
}

// Gives null both for a position without a tag and for a value that is not a LibOpt.
LibOpt* OptAt(const HCell& h, int position)
{
    const Tag* tag = h.TagValueAt(position);
    return tag ? dynamic_cast<LibOpt*>(tag->Value()) : nullptr;
}

// Has no null check, unlike OptAt: the position must exist.
int IntAt(const HCell& h, int position) { return h.TagValueAt(position)->Int(); }

// The view moves its pointer in Refresh, so OptP is read only after both steps.
void SetChoice(WinDoorView& view, int value)
{
    *view.TagValueAt(WinDoorView::kOptI)->IntDirt() = value;
    view.Refresh();
}

}  // namespace

TEST(ObjectViews, AWindowLayerSwitchesLibrariesAndEachKeepsItsChoice)
{
    auto view = Made<WinDoorView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->OptP(), nullptr);
    EXPECT_EQ(view->OptP(), OptAt(*view, WinDoorView::kWinOpt));
    EXPECT_EQ(LibOptType(*view->OptP()), 3);
    EXPECT_EQ(LibOptType(*OptAt(*view, WinDoorView::kDoorOpt)), 4);
    SetLibOptText(*view->OptP(), LibOpt::kDir, "Arched");
    SetLibOptText(*view->OptP(), LibOpt::kFile, "a.s3d");

    SetChoice(*view, 1);
    ASSERT_EQ(view->OptP(), OptAt(*view, WinDoorView::kDoorOpt));
    EXPECT_EQ(LibOptType(*view->OptP()), 4);
    // The door option has its own names and starts empty, although the window option already holds
    // "a.s3d".
    EXPECT_STREQ(LibOptText(*view->OptP(), LibOpt::kFile), "");
    SetLibOptText(*view->OptP(), LibOpt::kFile, "d.s3d");

    // Any other value leaves the pointer where it was.
    SetChoice(*view, 2);
    EXPECT_EQ(view->OptP(), OptAt(*view, WinDoorView::kDoorOpt));

    SetChoice(*view, 0);
    ASSERT_EQ(view->OptP(), OptAt(*view, WinDoorView::kWinOpt));
    EXPECT_STREQ(LibOptText(*view->OptP(), LibOpt::kDir), "Arched");
    EXPECT_STREQ(LibOptText(*view->OptP(), LibOpt::kFile), "a.s3d");
    // Going back to the window leaves the door's file in place too, so neither option overwrites
    // the other.
    EXPECT_STREQ(LibOptText(*OptAt(*view, WinDoorView::kDoorOpt), LibOpt::kFile), "d.s3d");
}

TEST(ObjectViews, LookupsFindTheOwnChoiceFirst)
{
    struct Case {
        const char* name;
        int win;
        int type;
    };
    // The two numbers are the expected positions, with -1 for not found. "OptI" exists twice for
    // WinDoorView: its own at 4 is found before the inherited one at 0, which LibTypeView still
    // reports. A null name is simply not found.
    const Case cases[] = {
        {"OptI", 4, 0},     {"WinOpt", 5, -1}, {"DoorOpt", 6, -1}, {"LOpt", -1, 4},   {"SubType", 1, 1},
        {"SubType2", 2, 2}, {"Pointer", 3, 3}, {"NoSuch", -1, -1}, {nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinDoorView::StatTagFind(c.name), c.win) << (c.name ? c.name : "null");
        EXPECT_EQ(LibTypeView::StatTagFind(c.name), c.type) << (c.name ? c.name : "null");
    }
}

TEST(ObjectViews, DefaultsRestoreTypesAndSubTypesButKeepFoldersAndFiles)
{
    auto win = Made<WinDoorView>();
    auto one = Made<LibTypeView>();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->OptP(), OptAt(*one, LibTypeView::kLOpt));
    // The values are moved away from their defaults first, so that each one checked below must
    // have been restored. LibView::kOptI and WinDoorView::kOptI are different tags, hence the
    // separate write of 1 after the loop.
    for (HCell* h : {static_cast<HCell*>(win.get()), static_cast<HCell*>(one.get())})
        for (int position : {int(LibView::kOptI), int(LibView::kSubType), int(LibView::kSubType2)})
            *h->TagValueAt(position)->IntM() = 7;
    *win->TagValueAt(WinDoorView::kOptI)->IntM() = 1;
    for (LibOpt* opt : {OptAt(*win, WinDoorView::kWinOpt), OptAt(*win, WinDoorView::kDoorOpt), one->OptP()}) {
        *opt->TagValueAt(LibOpt::kLType)->IntM() = 8;
        SetLibOptText(*opt, LibOpt::kFile, "kept.s3d");
    }

    win->DefaultTags();
    one->DefaultTags();
    EXPECT_EQ(IntAt(*win, WinDoorView::kOptI), 0);
    // Both types were set to 8 above. WinDoorView knows which type belongs to each of its options
    // and puts back 3 and 4.
    EXPECT_EQ(LibOptType(*OptAt(*win, WinDoorView::kWinOpt)), 3);
    EXPECT_EQ(LibOptType(*OptAt(*win, WinDoorView::kDoorOpt)), 4);
    EXPECT_EQ(LibOptType(*one->OptP()), 8);  // a view on one option changes none of its values
    for (HCell* h : {static_cast<HCell*>(win.get()), static_cast<HCell*>(one.get())}) {
        EXPECT_EQ(IntAt(*h, LibView::kOptI), 0);
        EXPECT_EQ(IntAt(*h, LibView::kSubType), -1);
        EXPECT_EQ(IntAt(*h, LibView::kSubType2), -1);
    }
    for (LibOpt* opt : {OptAt(*win, WinDoorView::kWinOpt), OptAt(*win, WinDoorView::kDoorOpt), one->OptP()})
        EXPECT_STREQ(LibOptText(*opt, LibOpt::kFile), "kept.s3d");
    // The pointer still leads to the view's own option after the defaults.
    EXPECT_EQ(one->OptP(), OptAt(*one, LibTypeView::kLOpt));
}

TEST(ObjectViews, TheFenceOptionsViewFencesAndColumnsAndDefaultBackToThem)
{
    auto fence = Made<FenceObjOpt>();
    ASSERT_NE(fence, nullptr);
    struct Case {
        int position;
        int type;
    };
    // The two nested views have the same class and differ only in the type of their option: 5 for
    // fences, 6 for columns.
    const Case views[] = {{FenceObjOpt::kFenView, 5}, {FenceObjOpt::kColView, 6}};
    for (const Case& c : views) {
        LibTypeView* v = dynamic_cast<LibTypeView*>(fence->TagValueAt(c.position)->Value());
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->OptP(), nullptr);
        EXPECT_EQ(LibOptType(*v->OptP()), c.type);
        EXPECT_EQ(v->SubType(), -1);
        EXPECT_EQ(v->SubType2(), -1);
        *v->OptP()->TagValueAt(LibOpt::kLType)->IntM() = 2;
        *v->TagValueAt(LibView::kSubType)->IntM() = 3;
        SetLibOptText(*v->OptP(), LibOpt::kFile, "kept.s3d");
    }
    // A LibTypeView leaves the type of its option alone when it defaults, as the test before this
    // one shows. The return from 2 to 5 and 6 therefore has to come from FenceObjOpt itself.
    fence->DefaultTags();
    for (const Case& c : views) {
        Tag* tag = fence->TagValueAt(c.position);
        LibTypeView* v = dynamic_cast<LibTypeView*>(tag->Value());
        // The mark is expected on the fence's own tag that holds the view, so the change can be
        // seen from the outer object.
        EXPECT_TRUE(tag->IsDirty());
        EXPECT_EQ(LibOptType(*v->OptP()), c.type);
        EXPECT_EQ(v->SubType(), -1);
        EXPECT_STREQ(LibOptText(*v->OptP(), LibOpt::kFile), "kept.s3d");
    }
}
