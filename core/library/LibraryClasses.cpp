// The library module's class list function (AddLibraryModuleClasses).
#include "core/library/LibraryClasses.h"

#include "core/library/AddLibTool.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/BShapeLibrary.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/ShinglesPresetCell.h"

// Pins the short keys and base keys of the library classes at compile time, then adds the module's
// classes to a class list. A key that changes stops the build instead of surfacing at run time.
// The registered classes come from KALDO_LIBRARY_CLASSES, so a new class needs a row there; the
// asserts are a separate list kept by hand, and ShinglesPresetCell has none here.
static_assert(Lib::kShortKey == 0x4351ca20ccc1ab52ull);
static_assert(LibItem::kShortKey == 0x2a1c452b2f3f5146ull);
static_assert(LibDir::kShortKey == 0x7e20f3154fba2ecfull);
static_assert(LibFile::kShortKey == 0xb1bdbf62edaa9ad6ull);
static_assert(LibDir::kBaseShortKey == LibItem::kShortKey && LibFile::kBaseShortKey == LibItem::kShortKey);
static_assert(BShapeLibrary::kShortKey == 0x84f3ca666584cde4ull);
static_assert(AddLibTool::kShortKey == 0x733f94c4d21e006cull && CsTool::kShortKey == 0xb7ac79c6e1e21463ull);
static_assert(AddLibTool::kBaseShortKey == CsTool::kShortKey);
static_assert(AddToLibUtil::kShortKey == 0x41737ae689841b6dull && AddToLibUtil::kBaseShortKey == Util::kShortKey);
static_assert(Util::kShortKey == 0xd1edf351e03028f6ull);
static_assert(AddLibView::kShortKey == 0x6ecb2a1fbfbee7daull && AddLibView::kBaseShortKey == LibView::kShortKey);
static_assert(LibView::kShortKey == 0x89fe5c5dc985a1e5ull && HCell::kShortKey == 0x3c9b5c209794d713ull);
static_assert(WinDoorView::kShortKey == 0xc61d0d1908407adfull && WinDoorView::kBaseShortKey == LibView::kShortKey);
static_assert(LibTypeView::kShortKey == 0x9f7d0e96324b3c38ull && LibTypeView::kBaseShortKey == LibView::kShortKey);

void AddLibraryModuleClasses(CellClassList& list)
{
    // The rows follow each other without separators, so each macro passed in has to complete its
    // own statement.
    KALDO_LIBRARY_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
