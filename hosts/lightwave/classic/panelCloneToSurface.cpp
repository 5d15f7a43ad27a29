// The clone-to-surface tool's form: its rows, get and set.
#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToSurface.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Builds the clone-to-surface form and serves its rows. PanelCloneToSurface creates the panel with
// GetSpray and SetSpray as its callbacks, and both work on the clone object held by the instance
// data. Rows particular to this tool are handled here, and other ids fall through to the shared
// clone_form code. The panel and its function table stay in globals because SetSpray passes them
// on to clone_form::Set; ReleaseCloneToSurfaceForm clears both.
LwXPanel* panelSpray = nullptr;
// Goes up by one for each value SetSpray stores; a refused value leaves it alone.
int sprayFormRefreshes = 0;

namespace {
using namespace form_cells;
using D = st_CloneToSurfaceData;

// Ids of the tool's own rows. They share one row table and one id space with the clone_form rows,
// so a new id must not equal one of those.
enum : std::uint32_t {
    kAreaCut = 0x8000,
    kCountMode = 0x8001,
    kCount = 0x8002,
    kRandRotate = 0x8003,
    kRandScaling = 0x8004,
};

// The copies one layout may hold (the surface clone lays none above it).
constexpr int kMaxCount = int(SurfaceCloneObj::kMaxCopies);

LwXPanelFuncs* xpanfSpray = nullptr;

// Values Get hands out live until the next Get.
double g_pivotOut = 0.0;

// Null when the clone has no data object, otherwise the tag at that SurfaceCloneOpt position.
Tag* DataTag(const SurfaceCloneObj& c, int position) { return c.DataP() ? c.DataP()->TagValueAt(position) : nullptr; }
// Points at the clone's own pivot, not at a copy. Null when there is no source object, no pivot
// tag, or a tag whose value is not a Vec3DCell.
Vec3<double>* PivotOf(const SurfaceCloneObj& c)
{
    Tag* t = c.SrcP() ? c.SrcP()->TagValueAt(CloneSrcOpt::kPivot) : nullptr;
    Vec3DCell* cell = t ? dynamic_cast<Vec3DCell*>(t->Value()) : nullptr;
    return cell ? &cell->ValueM() : nullptr;
}
}  // namespace

namespace clone_to_surface {

// Returns the address of the row's value, or null when the row has none to show. The pivot rows
// share g_pivotOut, so asking for Pivot Y overwrites the number handed out for Pivot X.
void* GetSpray(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    SurfaceCloneObj& c = *d->clone;
    using namespace clone_form;
    switch (id) {
        // The pivots show whatever the clone's bounds.
        case kPivotX:
        case kPivotY:
        case kPivotZ: {
            const Vec3<double>* p = PivotOf(c);
            if (!p) return nullptr;
            g_pivotOut = id == kPivotX ? p->x : id == kPivotY ? p->y : p->z;
            return &g_pivotOut;
        }
        case kAreaCut:
            // The switch has a value only while the clone is an area pick.
            return c.IsAreaPick() ? IntOf(c.TagValueAt(CloneObj::kBoolean)) : nullptr;
        case kCountMode:
            return IntOf(DataTag(c, SurfaceCloneOpt::kCountMode));
        case kCount:
            return IntOf(DataTag(c, SurfaceCloneOpt::kCount));
        case kRandRotate:
            return IntOf(DataTag(c, SurfaceCloneOpt::kRandRot));
        case kRandScaling:
            return DblOf(DataTag(c, SurfaceCloneOpt::kRandScale));
        // These clone_form rows are not in this form; without the cases they would reach
        // clone_form::Get below.
        case kRandom:
        case kRandPos:
        case kRandRot:
        case clone_form::kRandScale:
            return nullptr;
        default: {
            bool shared = false;
            void* value = clone_form::Get(c, id, shared);
            // The value counts only if clone_form::Get set the flag for this id.
            return shared ? value : nullptr;
        }
    }
}

// Returns 0 for a refused value; otherwise the result of clone_form::Accepted.
int SetSpray(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || !value) return 0;
    SurfaceCloneObj& c = *d->clone;
    const int iv = *static_cast<const int*>(value);
    // Read only for the rows that carry a double.
    auto dv = [value] { return *static_cast<const double*>(value); };
    bool stored = false;
    int folded = 0;
    switch (id) {
        case kAreaCut:
            stored = StoreDirt(c.TagValueAt(CloneObj::kBoolean), iv != 0 ? 1 : 0);
            break;
        case kCountMode:
            // The fold comes first: if it fails, the && skips the store and the old mode stays.
            stored = LwFrame::FoldChoice(iv, 2, folded) && StoreDirt(DataTag(c, SurfaceCloneOpt::kCountMode), folded);
            break;
        case kCount:
            // Clamped rather than refused: 0 becomes 1, and anything above kMaxCount becomes
            // kMaxCount.
            stored = StoreDirt(DataTag(c, SurfaceCloneOpt::kCount), iv < 1 ? 1 : iv > kMaxCount ? kMaxCount : iv);
            break;
        case kRandRotate:
            stored = StoreDirt(DataTag(c, SurfaceCloneOpt::kRandRot), iv != 0 ? 1 : 0);
            break;
        case kRandScaling:
            stored = StoreDblDirt(DataTag(c, SurfaceCloneOpt::kRandScale), dv());
            break;
        case clone_form::kRandom:
        case clone_form::kRandPos:
        case clone_form::kRandRot:
        case clone_form::kRandScale:
            return 0;
        default:
            stored = clone_form::Set(c, id, value, xpanfSpray, panelSpray) == 1;
            break;
    }
    // Leaving here keeps the counter, d->test and d->dirty as they were.
    if (!stored) return 0;
    ++sprayFormRefreshes;
    return clone_form::Accepted(c, d->test, d->dirty);
}

}  // namespace clone_to_surface

// Clears both pointers after the release, so a later SetSpray passes null and not a stale address.
void ReleaseCloneToSurfaceForm()
{
    glvRelease(xpanfSpray);
    xpanfSpray = nullptr;
    panelSpray = nullptr;
}

LwXPanel* PanelCloneToSurface(void* inst)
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
        {kAreaCut, "Area Cut", "iBoolean", "integer"},
        {kCountMode, "Count Mode", "iChoice", "integer"},
        {kCount, "Count", "integer", "integer"},
        {kRandRotate, "Rand Rotate", "iBoolean", "integer"},
        {kRandScaling, "Rand Scale", "percent", "percent"},
        {kCollision, "Collision", "iChoice", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
        {kSelf, "Self", "iChoice", "integer"},
        {kScene, "Scene", "iChoice", "integer"},
    };
    // The 21 is the number of rows in kRows; change them together.
    static const LwFrame::FormTables<21> tables(kRows);
    // Static because the hints carry the array's address. The null ends the list, and the order
    // gives the stored number: "per sq.unit" is 1.
    static const char* countModes[] = {LWMakeString("absolute"), LWMakeString("per sq.unit"), nullptr};
    std::vector<LwXPanelHint> hints;
    AppendList(hints, kSource);
    AppendList(hints, kSourceViewport);
    AppendList(hints, kLibType);
    hints.insert(hints.end(), {kLwXpStringList, kCountMode, LwFrame::HintWord(countModes), 0});
    AppendList(hints, kCollision);
    AppendList(hints, kSelf);
    AppendList(hints, kScene);
    AppendLibraryHints(hints);
    // The first 0 ends the divider's ids, the second ends the whole hint list.
    hints.insert(hints.end(), {kLwXpDivider, kPreviewRows, kRandScaling, 0, 0});
    // Runs before and after CreateForm, which is given the address of xpanfSpray: on a first build
    // this call still passes null.
    UseLibrary(*d->clone, xpanfSpray);
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &clone_to_surface::GetSpray,
                                          &clone_to_surface::SetSpray, hints.data(), d, &xpanfSpray);
    UseLibrary(*d->clone, xpanfSpray);
    glv.paramObj = nullptr;
    panelSpray = panel;
    return panel;
}
