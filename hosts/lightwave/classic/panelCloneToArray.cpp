// The clone-to-array tool's form: its rows, get and set.
#include <vector>

#include "core/edit/ArrayTool.h"
#include "core/foundation/Language.h"
#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToArray.h"
#include "hosts/lightwave/classic/FormCells.h"

namespace {
using namespace form_cells;
using D = st_CloneToArrayData;

// Drives the clone-to-array form on top of the rows that the clone forms share. GetArray and
// SetArray first offer each id to clone_form and handle it themselves only when it is not a shared
// one. The spacing and priority cells decide which of the count, gap and scaling rows have a
// value, so a change to one of them alters what later reads return. PanelCloneToArray builds the
// form and keeps its function table and panel in two file-level pointers, which SetArray passes on
// to clone_form; they describe the form built last.
enum : std::uint32_t {
    kSizeX = 0x8013,
    kSizeY = 0x8014,
    kSizeZ = 0x8015,
    kSpacing = 0x8020,
    kPriority = 0x8021,
    kScaling = 0x8022,
    kCountX = 0x8023,
    kCountY = 0x8024,
    kCountZ = 0x8025,
    kGapX = 0x8028,
    kGapY = 0x8029,
    kGapZ = 0x802A,
    kDriftX = 0x802B,
    kZipper = 0x802C,
};

// Null until CreateForm fills it in through the pointer it is given.
LwXPanelFuncs* xpanfArray = nullptr;
// Assigned after CreateForm has returned, so a set that arrives during creation sees the previous
// panel or null.
LwXPanel* panelArray = nullptr;

// Null when the clone has no data object. DataInt turns that null into 0 for the tests that need a
// number.
Tag* DataTag(const ArrayCloneObj& c, int position) { return c.DataP() ? c.DataP()->TagValueAt(position) : nullptr; }
Tag* SizeTag(const ArrayCloneObj& c, std::uint32_t id)
{
    ArrayTool* t = c.ToolP();
    // The axis is found by offset: kSizeZ is 0x8015, less 0x8013 gives 2, the second cell after
    // ArrayTool::kSizeX. The ids and the tool's positions must both stay consecutive and in X, Y,
    // Z order.
    return t ? t->TagValueAt(ArrayTool::kSizeX + int(id - kSizeX)) : nullptr;
}
int DataInt(const ArrayCloneObj& c, int position)
{
    const Tag* t = DataTag(c, position);
    return t ? t->Int() : 0;
}
// The 1 is the position of "Bound" in the spacings list of PanelCloneToArray, so reordering that
// list changes this test.
bool Bound(const ArrayCloneObj& c) { return DataInt(c, ArrayCloneOpt::kSpacing) == 1; }
// Priority counts only under bound spacing; a stored priority of 1 has no effect while spacing is
// 0. Without data both tests read 0 and the answer is false.
bool GapsFirst(const ArrayCloneObj& c) { return Bound(c) && DataInt(c, ArrayCloneOpt::kPriority) == 1; }

void* GetArray(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    ArrayCloneObj& c = *d->clone;
    bool shared = false;
    // The flag is needed because a shared row may have null as its value, which alone would not
    // show whether the id was recognised.
    void* value = clone_form::Get(c, id, shared);
    if (shared) return value;
    switch (id) {
        case kSizeX:
        case kSizeY:
        case kSizeZ:
            return DblOf(SizeTag(c, id));
        case kSpacing:
            return IntOf(DataTag(c, ArrayCloneOpt::kSpacing));
        case kPriority:
            // With spacing 0 the counts are shown and priority, scaling and gaps are null. With
            // spacing 1 and priority 0, priority and counts are shown. With both at 1, priority,
            // scaling and gaps are shown and the counts are null.
            return Bound(c) ? IntOf(DataTag(c, ArrayCloneOpt::kPriority)) : nullptr;
        case kScaling:
            return GapsFirst(c) ? IntOf(DataTag(c, ArrayCloneOpt::kScaling)) : nullptr;
        case kCountX:
        case kCountY:
        case kCountZ:
            return GapsFirst(c) ? nullptr : IntOf(DataTag(c, ArrayCloneOpt::kCountX + int(id - kCountX)));
        case kGapX:
        case kGapY:
        case kGapZ:
            return GapsFirst(c) ? DblOf(DataTag(c, ArrayCloneOpt::kGapX + int(id - kGapX))) : nullptr;
        case kDriftX:
            return DblOf(DataTag(c, ArrayCloneOpt::kDriftX));
        case kZipper:
            return IntOf(DataTag(c, ArrayCloneOpt::kZipper));
        default:
            return nullptr;
    }
}

// Writes do not repeat the visibility tests of GetArray, so a gap sent while the counts lead is
// still stored and appears once the gaps lead.
int SetArray(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || !value) return 0;
    ArrayCloneObj& c = *d->clone;
    // The result has three meanings: 0 is a shared id that was refused, a negative number is an id
    // that clone_form does not handle, and a positive one is a shared value already stored.
    const int shared = clone_form::Set(c, id, value, xpanfArray, panelArray);
    if (shared == 0) return 0;
    if (shared < 0) {
        const int iv = *static_cast<int*>(value);
        // Read only for the rows that carry a double.
        auto dv = [value] { return *static_cast<const double*>(value); };
        int folded = 0;
        // Stays false for an unknown id, which therefore ends as a refusal.
        bool stored = false;
        switch (id) {
            case kSizeX:
            case kSizeY:
            case kSizeZ:
                stored = StoreDblDirt(SizeTag(c, id), dv());
                break;
            case kSpacing:
            case kPriority:
                // FoldChoice has to succeed before StoreDirt runs, since it is what fills folded.
                // The 2 matches the two texts of each list.
                stored =
                    LwFrame::FoldChoice(iv, 2, folded) &&
                    StoreDirt(DataTag(c, id == kSpacing ? ArrayCloneOpt::kSpacing : ArrayCloneOpt::kPriority), folded);
                break;
            case kScaling:
                stored = StoreDirt(DataTag(c, ArrayCloneOpt::kScaling), iv != 0 ? 1 : 0);
                break;
            case kCountX:
            case kCountY:
            case kCountZ:
                // Works by offset as SizeTag does: kCountY is 0x8024, less 0x8023 gives 1, the
                // cell after ArrayCloneOpt::kCountX.
                stored = StoreDirt(DataTag(c, ArrayCloneOpt::kCountX + int(id - kCountX)), iv);
                break;
            case kGapX:
            case kGapY:
            case kGapZ:
                stored = StoreDblDirt(DataTag(c, ArrayCloneOpt::kGapX + int(id - kGapX)), dv());
                break;
            case kDriftX:
                stored = StoreDblDirt(DataTag(c, ArrayCloneOpt::kDriftX), dv());
                break;
            case kZipper:
                stored = StoreDirt(DataTag(c, ArrayCloneOpt::kZipper), iv != 0 ? 1 : 0);
                break;
            default:
                break;
        }
        // Leaving here keeps the record's test and dirty fields untouched for a value that was not
        // stored.
        if (!stored) return 0;
    }
    return clone_form::Accepted(c, d->test, d->dirty);
}
}  // namespace

// The clone must exist before the form is built, because UseLibrary is given a reference to it.
LwXPanel* PanelCloneToArray(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    using namespace clone_form;
    static constexpr LwFrame::FormRow kRows[] = {
        {kSource, "Source", "iChoice", "integer"},
        {kSourceViewport, "Source Viewport", "iPopChoice", "integer"},
        {kPivotX, "Pivot X", "percent", "percent"},
        {kPivotY, "Pivot Y", "percent", "percent"},
        {kPivotZ, "Pivot Z", "percent", "percent"},
        {kScale, "Scale", "percent", "percent"},
        {kLibType, "Lib Type", "iChoice", "integer"},
        {kInstances, "Instances", "iBoolean", "integer"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kShape, "Shape", "iPopChoice", "integer"},
        {kLibrary, "Library", "iPopChoice", "integer"},
        {kPreviewRows, "preview rows", "integer", "integer"},
        {kSizeX, "Size X", "distance", "distance"},
        {kSizeY, "Size Y", "distance", "distance"},
        {kSizeZ, "Size Z", "distance", "distance"},
        {kSpacing, "Spacing", "iChoice", "integer"},
        {kPriority, "Priority", "iChoice", "integer"},
        {kScaling, "Clone Scaling", "iBoolean", "integer"},
        {kCountX, "Count X", "integer", "integer"},
        {kCountY, "Count Y", "integer", "integer"},
        {kCountZ, "Count Z", "integer", "integer"},
        {kGapX, "Gap X", "distance", "distance"},
        {kGapY, "Gap Y", "distance", "distance"},
        {kGapZ, "Gap Z", "distance", "distance"},
        {kDriftX, "Drift X", "percent", "percent"},
        {kZipper, "Zipper", "iBoolean", "integer"},
        {kRandom, "Random", "iBoolean", "integer"},
        {kRandPos, "Pos", "distance3", "distance3"},
        {kRandRot, "Rotate", "angle", "angle"},
        {kRandScale, "Scale", "percent", "percent"},
        {kCollision, "Collision", "iChoice", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
        {kSelf, "Self", "iChoice", "integer"},
        {kScene, "Scene", "iChoice", "integer"},
    };
    // The 34 must equal the number of entries in kRows.
    static const LwFrame::FormTables<34> tables(kRows);
    static const char* spacings[] = {LWMakeString("Pivot"), LWMakeString("Bound"), nullptr};
    static const char* priorities[] = {LWMakeString("Count"), LWMakeString("Spacing"), nullptr};
    std::vector<LwXPanelHint> hints;
    AppendHints(hints, true);
    // This block has to be appended last: after the divider's ids, the first 0 closes the divider
    // and the second ends the list, so hints added later would not be read.
    hints.insert(hints.end(),
                 {kLwXpStringList, kSpacing, LwFrame::HintWord(spacings), 0, kLwXpStringList, kPriority,
                  LwFrame::HintWord(priorities), 0, kLwXpDivider, kPreviewRows, kSizeZ, kZipper, kRandScale, 0, 0});
    // Called on both sides of CreateForm because the function table may change there: on the first
    // build this call still passes null, and the second passes the table that CreateForm supplied.
    UseLibrary(*d->clone, xpanfArray);
    // The address of the vector's data is taken only here, after the last insertion, as growing
    // the vector may move its contents.
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArray, &SetArray, hints.data(), d, &xpanfArray);
    UseLibrary(*d->clone, xpanfArray);
    panelArray = panel;
    return panel;
}
