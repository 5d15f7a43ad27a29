// The clone-to-point tool's form: its rows, get and set.
#include <vector>

#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToPoint.h"
#include "hosts/lightwave/classic/FormCells.h"

namespace {
using namespace form_cells;
using D = st_CloneToPointData;

// Drives the clone-to-point form, which adds a rotate handle row to the shared clone rows. Unlike
// the array, line and radial forms, its callbacks look at their own cases first and leave the rest
// to clone_form, because two shared ids, random rotation and random scale, are kept in this
// clone's own data. Absent turns away the shared ids that have no row here, for reads and writes
// alike. PanelCloneToPoint builds the form and records the function table and panel that SetClone
// hands on.
constexpr std::uint32_t kRotHandle = 0x8000;

LwXPanelFuncs* xpanfPointClone = nullptr;
// Set once CreateForm has returned; until the first build SetClone would pass null.
LwXPanel* panelPointClone = nullptr;

Tag* DataTag(const PointCloneObj& c, int position) { return c.DataP() ? c.DataP()->TagValueAt(position) : nullptr; }

// The shared ids this form has no control for.
bool Absent(std::uint32_t id)
{
    // Each id listed here is missing from kRows below. Giving one of them a row also means
    // removing it here, or the row would read null and refuse every value.
    return id == clone_form::kRandom || id == clone_form::kRandPos || id == clone_form::kSelf;
}

void* GetClone(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || Absent(id)) return nullptr;
    PointCloneObj& c = *d->clone;
    switch (id) {
        case kRotHandle:
            return IntOf(DataTag(c, PointCloneOpt::kRotHnd));
        // Must be caught before the default case, so that the value comes from PointCloneOpt and
        // not from clone_form.
        case clone_form::kRandRot:
            return DblOf(DataTag(c, PointCloneOpt::kRandRot));
        case clone_form::kRandScale:
            return DblOf(DataTag(c, PointCloneOpt::kRandScale));
        default: {
            // Required by the call but not looked at afterwards, since no other place is left to
            // search for the id.
            bool shared = false;
            return clone_form::Get(c, id, shared);
        }
    }
}

int SetClone(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || !value || Absent(id)) return 0;
    PointCloneObj& c = *d->clone;
    // Read only for the rows that carry a double.
    auto dv = [value] { return *static_cast<const double*>(value); };
    bool stored = false;
    switch (id) {
        case kRotHandle:
            // The value is read as an int in this case alone, and any nonzero number becomes 1.
            stored = StoreDirt(DataTag(c, PointCloneOpt::kRotHnd), *static_cast<int*>(value) != 0 ? 1 : 0);
            break;
        case clone_form::kRandRot:
            stored = StoreDblDirt(DataTag(c, PointCloneOpt::kRandRot), dv());
            break;
        case clone_form::kRandScale:
            stored = StoreDblDirt(DataTag(c, PointCloneOpt::kRandScale), dv());
            break;
        default:
            // Both a refusal (0) and an id unknown to clone_form (negative) count as not stored,
            // so no separate branch is needed as in the other clone forms.
            stored = clone_form::Set(c, id, value, xpanfPointClone, panelPointClone) > 0;
            break;
    }
    return stored ? clone_form::Accepted(c, d->test, d->dirty) : 0;
}
}  // namespace

LwXPanel* PanelCloneToPoint(void* inst)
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
        {kRotHandle, "Rotate Handle", "iBoolean", "integer"},
        {kRandRot, "Rand Rotate", "angle", "angle"},
        {kRandScale, "Rand Scale", "percent", "percent"},
        {kCollision, "Collision", "iChoice", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
        {kScene, "Scene", "iChoice", "integer"},
    };
    // The 18 must equal the number of entries in kRows.
    static const LwFrame::FormTables<18> tables(kRows);
    std::vector<LwXPanelHint> hints;
    AppendHints(hints, false);
    // The form has no string lists of its own, so just the divider and the two closing zeros
    // follow the shared hints.
    hints.insert(hints.end(), {kLwXpDivider, kPreviewRows, kRotHandle, kRandScale, 0, 0});
    // Repeated after CreateForm, because the first build enters here with a null function table
    // and leaves CreateForm with a filled one.
    UseLibrary(*d->clone, xpanfPointClone);
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetClone, &SetClone, hints.data(), d, &xpanfPointClone);
    UseLibrary(*d->clone, xpanfPointClone);
    panelPointClone = panel;
    return panel;
}
