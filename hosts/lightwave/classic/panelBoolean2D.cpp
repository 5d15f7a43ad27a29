// The Boolean 2D tool's form and its threshold button.
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Boolean2DTool.h"

// Edits the two choices and the threshold that the Boolean 2D tool keeps in the global options.
// GetBoolean2D hands out pointers straight into those options, and SetBoolean2D checks a value,
// stores it and passes the tool record's test and dirty to Accepted. The button takes a shorter
// path: it writes the viewport's pick tolerance, refreshes the form and marks the record itself.
// It finds that record through the form data, so PanelBoolean2D has to attach the record after
// creating the form. The two globals here tie the parts together and describe one form at a time.
LwXPanelFuncs* xpanfBoolean2D = nullptr;
LwXPanel* panelBoolean2D = nullptr;

namespace {
st_Boolean2DData* Rec(void* inst) { return static_cast<st_Boolean2DData*>(inst); }

// "Threshold" raised to the least one of the current viewport when below it.
void RaiseThreshold(OPTIONS& o)
{
    const double least = LwFrame::PickTolerance();
    // The negated test also catches NaN, for which every comparison is false. With a least value
    // of 0.01, a stored 0.002 becomes 0.01 while 0.05 stays.
    if (!(o.boolean2dThreshold >= least)) o.boolean2dThreshold = least;
}
}  // namespace

void* GetBoolean2D(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kBoolean2DOperation:
            return &o->boolean2dOperation;
        case kBoolean2DThresholdMode:
            return &o->boolean2dThresholdMode;
        case kBoolean2DThreshold:
            // Mode 0 is "Auto" in the list below, and there the row has no value; "Custom" exposes
            // the stored number.
            return o->boolean2dThresholdMode != 0 ? &o->boolean2dThreshold : nullptr;
        default:
            return nullptr;
    }
}

int SetBoolean2D(void* inst, std::uint32_t id, void* value)
{
    st_Boolean2DData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kBoolean2DOperation:
            if (!LwFrame::FoldChoice(iv, 2, o->boolean2dOperation)) return 0;
            break;
        case kBoolean2DThresholdMode:
            if (!LwFrame::FoldChoice(iv, 2, o->boolean2dThresholdMode)) return 0;
            // The pick tolerance may have changed since the threshold was stored, so a mode change
            // checks it again before the row shows it.
            RaiseThreshold(*o);
            break;
        case kBoolean2DThreshold: {
            const double dv = *static_cast<const double*>(value);
            if (!LwFrame::Storable(dv)) return 0;
            // Stored in both modes, although the getter exposes it only in "Custom"; a later
            // switch to that mode finds it.
            o->boolean2dThreshold = dv;
            RaiseThreshold(*o);
            break;
        }
        default:
            return 0;
    }
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

// Unlike RaiseThreshold this can also lower the value: a threshold of 0.05 becomes 0.01 when that
// is the tolerance. Calls from a panel other than the current one are ignored.
void BtnSetBoolean2DViewportThreshold(LwXPanel* panel, std::uint32_t)
{
    OPTIONS* o = options.Obj();
    if (!o || !panel || panel != panelBoolean2D) return;
    st_Boolean2DData* d = Rec(LwFrame::FormData(xpanfBoolean2D, panelBoolean2D, kBoolean2DSetThreshold));
    o->boolean2dThreshold = LwFrame::PickTolerance();
    if (xpanfBoolean2D->viewRefresh) xpanfBoolean2D->viewRefresh(panelBoolean2D);
    if (d) d->test = kLwTestUpdate;
}

void ReleaseBoolean2DForm() { LwFrame::ClearForm(xpanfBoolean2D, panelBoolean2D, kBoolean2DSetThreshold); }

LwXPanel* PanelBoolean2D(void* inst)
{
    st_Boolean2DData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kBoolean2DOperation, "operation", "iChoice", "integer"},
        {kBoolean2DThresholdMode, "Threshold Mode", "iChoice", "integer"},
        {kBoolean2DThreshold, "Threshold", "distance", "distance"},
        {kBoolean2DSetThreshold, "Set Viewport Threshold", "vButton", "integer"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    // The position in the list is the stored integer, so reordering the names changes what saved
    // choices mean. The null ends the list.
    static const char* boolOperation[] = {LWMakeString("Self-intersect"), LWMakeString("Outline"), nullptr};
    static const char* threshold_mode[] = {LWMakeString("Auto"), LWMakeString("Custom"), nullptr};
    static const LwXPanelHint hints[] = {kLwXpButton,
                                         kBoolean2DSetThreshold,
                                         LwFrame::HintWord(&BtnSetBoolean2DViewportThreshold),
                                         kLwXpStringList,
                                         kBoolean2DOperation,
                                         LwFrame::HintWord(boolOperation),
                                         0,
                                         kLwXpStringList,
                                         kBoolean2DThresholdMode,
                                         LwFrame::HintWord(threshold_mode),
                                         0,
                                         kLwXpValue,
                                         kBoolean2DOperation,
                                         1,
                                         kLwXpDivider,
                                         kBoolean2DOperation,
                                         0,
                                         0};
    panelBoolean2D =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetBoolean2D, &SetBoolean2D, hints, d, &xpanfBoolean2D);
    if (!panelBoolean2D) return nullptr;
    // The key must be the one BtnSetBoolean2DViewportThreshold and ReleaseBoolean2DForm pass, or
    // the button would not find its record.
    if (xpanfBoolean2D && xpanfBoolean2D->setData) xpanfBoolean2D->setData(panelBoolean2D, kBoolean2DSetThreshold, d);
    return panelBoolean2D;
}
