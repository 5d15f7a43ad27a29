// The offset tool's form: the mode, the segment tool's distance, the approximation and what the
// tool shows. A change does not refresh the tool: its next build reads the values.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_OffsetTool.h"

// Edits the shared offset options, except for the distance, which lives in the segment tool.
// GetOffset hands out the addresses of the stored values; SetOffset checks, stores and saves them.
// The approximation and handle switches decide whether the tolerance and the distance display have
// a value. An accepted change saves the options, marks the record for update and returns 2; a
// refused one returns 0 before any of that.
LwXPanelFuncs* xpanfOffset = nullptr;

void* GetOffset(void* inst, std::uint32_t id)
{
    st_OffsetData* d = static_cast<st_OffsetData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kOffsetMode:
            return &o->offsetMode;
        case kOffsetDistance:
            return d->tool ? d->tool->ValueP() : nullptr;
        case kOffsetApprox:
            return &o->offsetApproximation;
        case kOffsetTolerance:
            return o->offsetApproximation ? &o->offsetTolerance : nullptr;
        case kOffsetShowHandles:
            return &o->offsetShowHandles;
        case kOffsetShowDist:
            return o->offsetShowHandles ? &o->offsetShowDistance : nullptr;
        default:
            return nullptr;
    }
}

int SetOffset(void* inst, std::uint32_t id, void* value)
{
    st_OffsetData* d = static_cast<st_OffsetData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kOffsetMode:
            // FoldChoice writes into the option itself. The 2 is the number of names in
            // PanelOffset's mode list, and both must change together.
            if (!LwFrame::FoldChoice(iv, 2, o->offsetMode)) return 0;
            break;
        case kOffsetDistance: {
            const double v = *static_cast<const double*>(value);
            if (!d->tool || !LwFrame::Storable(v)) return 0;
            d->tool->SetValues(v);
            break;
        }
        case kOffsetApprox:
            o->offsetApproximation = iv;
            break;
        case kOffsetTolerance: {
            const double v = *static_cast<const double*>(value);
            // This check comes before the lower limit because NaN compares false with least and
            // would be stored as it is.
            if (!LwFrame::Storable(v)) return 0;
            // Never below a tenth of a screen pixel.
            const double least = 0.1 * LwFrame::PixelSize();
            // With a pixel size of 0.02 the limit is 0.002: 0.001 and -1 are both stored as 0.002,
            // and 0.5 stays 0.5.
            o->offsetTolerance = v < least ? least : v;
            break;
        }
        case kOffsetShowHandles:
            o->offsetShowHandles = iv;
            break;
        case kOffsetShowDist:
            o->offsetShowDistance = iv;
            break;
        default:
            return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelOffset(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kOffsetMode, "Mode", "iChoice", "integer"},
        {kOffsetDistance, "Offset <shift>", "distance", "distance"},
        {kOffsetApprox, "Approximation", "iBoolean", "integer"},
        {kOffsetTolerance, "Offset Tolerance", "distance", "distance"},
        {kOffsetShowHandles, "Show Handles", "iBoolean", "integer"},
        {kOffsetShowDist, "Show Distance", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<6> tables(kRows);
    // The third slot stays null and ends the list. The array is static since the hints carry only
    // its address.
    static const char* names[3] = {};
    names[0] = LWMakeString("single");
    names[1] = LWMakeString("double");
    const LwXPanelHint hints[] = {
        kLwXpStringList, kOffsetMode, LwFrame::HintWord(names), 0, kLwXpDivider, kOffsetTolerance, 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetOffset, &SetOffset, hints, inst, &xpanfOffset);
}
