// WinDoorView and LibTypeView: their declared tags, the window or door switch and the lookups.
#include "core/library/ObjectViews.h"

#include <cstring>

#include "core/cell/values/IntCell.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"

namespace {
// Builds two library views whose Pointer is linked to one of their own LibOpt tags, so the
// browsing code in LibView works on that option. The templates create such options and put back
// their library type. WinDoorView relinks Pointer when its choice changes, before the base
// refresh; LibTypeView links once, in its constructor.
template <int Type>
Cell* MakeTypedOpt()
{
    return new LibOpt(Type, "", "");
}

template <int Type>
void DefaultType(Cell& cell)
{
    // Only the type is put back; a cell that is no LibOpt is left alone.
    if (LibOpt* opt = dynamic_cast<LibOpt*>(&cell))
        if (Tag* tag = opt->TagValueAt(LibOpt::kLType))
            if (int* v = tag->IntM()) *v = Type;
}

template <int Type>
constexpr s_TagDecl TypedOptTag(const char* name)
{
    return s_TagDecl{name, &MakeTypedOpt<Type>, &DefaultType<Type>, false};
}

int FindIn(const s_TagDecl* tags, int count, int first, const char* name)
{
    if (!name) return -1;
    // Backwards, so the last of equal names wins. The index is shifted by the class's first
    // position: "DoorOpt", index 2 after four base tags, gives 6.
    for (int i = count - 1; i >= 0; --i)
        if (std::strcmp(tags[i].name, name) == 0) return first + i;
    return -1;
}

int LibViewTagFind(const char* name) { return FindIn(LibView::kTags, LibView::kOwnTags, LibView::kBaseTags, name); }
}  // namespace

const s_TagDecl WinDoorView::kTags[] = {
    ValueTag<IntCell, 0>("OptI"),
    TypedOptTag<WinDoorView::kWindowType>("WinOpt"),
    TypedOptTag<WinDoorView::kDoorType>("DoorOpt"),
};

const s_TagDecl LibTypeView::kTags[] = {
    ValueTag<LibOpt>("LOpt"),
};

WinDoorView::WinDoorView()
{
    if (Tag* win = TagValueAt(kWinOpt)) SetPointer(*win);
}

void WinDoorView::Refresh()
{
    // A clean view also skips the base refresh.
    if (!IsDirty()) return;
    Tag* choice = TagValueAt(kOptI);
    if (choice && choice->IsDirty()) {
        // The choice is refreshed before its value is read.
        choice->Refresh();
        const int which = choice->Int();
        Tag* target = which == 1 ? TagValueAt(kDoorOpt) : which == 0 ? TagValueAt(kWinOpt) : nullptr;
        if (target) SetPointer(*target);
        const ExTag* ex = dynamic_cast<const ExTag*>(TagAt(kPointer));
        // The target is dirtied even when Pointer kept its link, and before LibView::Refresh runs.
        if (Tag* pointed = ex ? ex->Target() : nullptr) pointed->Dirty();
    }
    LibView::Refresh();
}

int WinDoorView::StatTagFind(const char* name)
{
    // Own tags come first because both tables hold "OptI": the name gives 4 here, not LibView's 0.
    const int own = FindIn(kTags, kOwnTags, kBaseTags, name);
    return own >= 0 ? own : LibViewTagFind(name);
}

LibTypeView::LibTypeView()
{
    if (Tag* opt = TagValueAt(kLOpt)) SetPointer(*opt);
}

int LibTypeView::StatTagFind(const char* name)
{
    const int own = FindIn(kTags, kOwnTags, kBaseTags, name);
    return own >= 0 ? own : LibViewTagFind(name);
}

// The fence options reach a view's sub-types and option by position.
static_assert(int(FenceObjOpt::kViewSubType) == int(LibView::kSubType));
static_assert(int(FenceObjOpt::kViewSubType2) == int(LibView::kSubType2));
static_assert(int(FenceObjOpt::kViewLOpt) == int(LibTypeView::kLOpt));
