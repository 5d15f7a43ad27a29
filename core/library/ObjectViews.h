// The library views of the objects: a window or door layer that switches between the window and
// the door library, each keeping its own choice, and a view on one library option.
#pragma once

#include "core/library/LibView.h"

// Pointer follows OptI: 0 the window choice, 1 the door choice; any other value leaves it.
// Its own OptI (position 4) is the one found by the name; position 0 keeps LibView's meaning.
class WinDoorView : public DeclaredHCell<WinDoorView, LibView> {
    KALDO_CELL_KEYS(WinDoorView, LibView)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kOptI = kBaseTags, kWinOpt, kDoorOpt };
    enum : int { kWindowType = 3, kDoorType = 4 };
    static HCell* Create() { return new WinDoorView(); }

    WinDoorView();
    void Refresh() override;
    // Own tags by name (from the last to the first), then LibView's; -1 when none matches.
    static int StatTagFind(const char* name);
};

// A view on one library option (LOpt); its creator sets the option's type. DefaultTags changes no
// value of the option.
class LibTypeView : public DeclaredHCell<LibTypeView, LibView> {
    KALDO_CELL_KEYS(LibTypeView, LibView)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kLOpt = kBaseTags };
    static HCell* Create() { return new LibTypeView(); }

    LibTypeView();
    static int StatTagFind(const char* name);
};
