// The jitter tool's form: its rows over the jitter settings of the options record, and the
// Clear All button.
#include <algorithm>
#include <cmath>

#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_JitterTool.h"

// Connects the jitter form to the jitter fields of the global options record; the tool's own
// record holds only the marks that ask for an update. GetJitter hands out field addresses and
// returns null for rows that the geometry and random modes rule out, while SetJitter checks or
// bounds a value, stores it, saves the options and marks the record. PanelJitter makes the form
// and ties the tool's record to the Clear All control, and BtnClearJitterFunc finds it there.
// ReleaseJitterForm cuts that tie when the tool is done.
LwXPanelFuncs* xpanfJitter = nullptr;

namespace {
// The form the panel made: done clears its user data.
LwXPanel* panelJitter = nullptr;

// A choice stored when it lies within its list.
bool StoreChoice(int32_t& field, int v, int count)
{
    // Refuses instead of clamping, so the field keeps its old value: with a count of 3, only 0, 1
    // and 2 are stored.
    if (v < 0 || v >= count) return false;
    field = v;
    return true;
}
}  // namespace

// The address returned is that of the field itself. A null is also the way a row is switched off,
// so each condition here decides which rows have a value in the current modes.
void* GetJitter(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    // Choice 0 is "random" and 1 is "uniform", following the order of the list in PanelJitter.
    // Only random mode has a minimum and a seed.
    const bool random = o->jitterRandomMode == 0;
    // Choice 0 is "Points"; rotation, scale and pivot have values only for objects.
    const bool objects = o->jitterGeometryMode != 0;
    switch (id) {
        case kJitterGeometryMode:
            return &o->jitterGeometryMode;
        case kJitterRandomMode:
            return &o->jitterRandomMode;
        case kJitterSeed:
            return random ? &o->randomSeed : nullptr;
        case kJitterMoveMin:
            return random ? o->jitterMoveMin : nullptr;
        case kJitterMoveMax:
            // Present in both modes: in uniform mode this is the one move row that has a value.
            return o->jitterMoveMax;
        case kJitterRotateMin:
            return objects && random ? o->jitterRotateMin : nullptr;
        case kJitterRotateMax:
            return objects ? o->jitterRotateMax : nullptr;
        case kJitterScaleMin:
            return objects && random ? &o->jitterScaleMin : nullptr;
        case kJitterScaleMax:
            return objects ? &o->jitterScaleMax : nullptr;
        case kJitterPivot:
            return objects ? &o->jitterPivot : nullptr;
        case kJitterScaleRestrict:
            return &o->jitterScaleRestrict;
        case kJitterAxis:
            // The axis has a value only while the scale restriction is on.
            return o->jitterScaleRestrict ? &o->jitterAxis : nullptr;
        case kJitterShowPivot:
            return objects ? &o->jitterShowPivot : nullptr;
        default:
            return nullptr;
    }
}

// A refused value returns 0 before anything is saved or marked; an accepted one returns 2.
int SetJitter(void* inst, std::uint32_t id, void* value)
{
    st_JitterData* d = static_cast<st_JitterData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // One untyped value seen as int and as double. The id decides which view is right, so each
    // case must read only the one that fits its row's data type.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    const bool random = o->jitterRandomMode == 0;
    // A range's minimum lowered to its maximum, its maximum raised to its minimum (random mode).
    auto range3 = [&](double* field, const double* bound, bool isMin) {
        // The whole vector is tested before the first component is written, so a refused value
        // never leaves a half changed range.
        if (!LwFrame::Storable3(dv)) return false;
        for (int k = 0; k < 3; ++k) {
            field[k] = dv[k];
            // Each component is bounded on its own. In random mode a minimum of 5 against a
            // maximum of 3 is stored as 3, and a maximum of 1 against a minimum of 2 as 2. In
            // uniform mode the value is stored as given.
            if (random) field[k] = isMin ? std::min(field[k], bound[k]) : std::max(field[k], bound[k]);
        }
        return true;
    };
    switch (id) {
        case kJitterGeometryMode:
            if (!StoreChoice(o->jitterGeometryMode, *iv, 2)) return 0;
            break;
        case kJitterRandomMode:
            if (!StoreChoice(o->jitterRandomMode, *iv, 2)) return 0;
            break;
        case kJitterSeed:
            // A negative seed becomes 0 and is not refused.
            o->randomSeed = *iv < 0 ? 0 : *iv;
            break;
        case kJitterMoveMin:
            if (!range3(o->jitterMoveMin, o->jitterMoveMax, true)) return 0;
            break;
        case kJitterMoveMax:
            if (!range3(o->jitterMoveMax, o->jitterMoveMin, false)) return 0;
            break;
        case kJitterRotateMin:
            if (!range3(o->jitterRotateMin, o->jitterRotateMax, true)) return 0;
            break;
        case kJitterRotateMax:
            if (!range3(o->jitterRotateMax, o->jitterRotateMin, false)) return 0;
            break;
        case kJitterScaleMin:
            if (!LwFrame::Storable(*dv)) return 0;
            o->jitterScaleMin = *dv;
            // The maximum is applied first and zero last, so the result is never negative. With a
            // maximum of 1.2, 1.5 is stored as 1.2 and -0.5 as 0.
            if (random) o->jitterScaleMin = std::max(std::min(o->jitterScaleMin, o->jitterScaleMax), 0.0);
            break;
        case kJitterScaleMax:
            if (!LwFrame::Storable(*dv)) return 0;
            // The floor is the minimum in random mode and zero in uniform mode: with a minimum of
            // 0.8, an entry of 0.5 is stored as 0.8 in the first and as 0.5 in the second.
            o->jitterScaleMax = std::max(*dv, random ? o->jitterScaleMin : 0.0);
            break;
        case kJitterPivot:
            if (!StoreChoice(o->jitterPivot, *iv, 3)) return 0;
            break;
        case kJitterScaleRestrict:
            o->jitterScaleRestrict = *iv != 0 ? 1 : 0;
            break;
        case kJitterAxis:
            if (o->jitterScaleRestrict && !StoreChoice(o->jitterAxis, *iv, 3)) return 0;
            break;
        case kJitterShowPivot:
            o->jitterShowPivot = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    // No tool refresh: the next build reads the settings.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

// The tool's record comes from the user data of the Clear All control, where PanelJitter put it.
// Once that data has been cleared there is no record, and the press does nothing.
void BtnClearJitterFunc(LwXPanel* panel, std::uint32_t)
{
    st_JitterData* d = static_cast<st_JitterData*>(LwFrame::FormData(xpanfJitter, panel, kJitterClearAll));
    OPTIONS* o = options.Obj();
    if (!d || !o) return;
    for (int k = 0; k < 3; ++k) {
        o->jitterMoveMax[k] = o->jitterMoveMin[k] = 0.0;
        o->jitterRotateMax[k] = o->jitterRotateMin[k] = 0.0;
    }
    // A scale of 1.0 leaves the size unchanged, as 0 does for moves and rotations; zero here would
    // shrink objects to nothing.
    o->jitterScaleMax = o->jitterScaleMin = 1.0;
    // The fields were written behind the form's back, so it must be told to read them again.
    if (xpanfJitter && xpanfJitter->viewRefresh) xpanfJitter->viewRefresh(panel);
    d->test = kLwTestUpdate;
}

void ReleaseJitterForm() { LwFrame::ClearForm(xpanfJitter, panelJitter, kJitterClearAll); }

// Returns null without a record. The form reads and writes the global options, so a new form shows
// the settings the last one left.
LwXPanel* PanelJitter(void* inst)
{
    st_JitterData* d = static_cast<st_JitterData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kJitterGeometryMode, "Geometry Mode", "iChoice", "integer"},
        {kJitterRandomMode, "Random Mode", "iChoice", "integer"},
        {kJitterSeed, "Seed", "integer", "integer"},
        {kJitterClearAll, "Clear All", "vButton", "vButton"},
        {kJitterMoveMin, "Move Min", "distance3", "distance3"},
        {kJitterMoveMax, "Move Max", "distance3", "distance3"},
        {kJitterRotateMin, "Rotate Min", "angle3", "angle3"},
        {kJitterRotateMax, "Rotate Max", "angle3", "angle3"},
        {kJitterScaleMin, "Scale Min", "percent", "percent"},
        {kJitterScaleMax, "Scale Max", "percent", "percent"},
        {kJitterPivot, "Pivot", "iChoice", "integer"},
        {kJitterScaleRestrict, "Scale Restrict", "iBoolean", "integer"},
        {kJitterAxis, "Axis", "iChoice", "integer"},
        {kJitterShowPivot, "Show Object pivot", "iBoolean", "integer"},
    };
    // The 14 must match the number of rows above.
    static const LwFrame::FormTables<14> tables(kRows);
    // Translated once, at the first call, and then kept. The order gives the stored numbers:
    // GetJitter takes any value but 0 as objects.
    static const char* geometries[] = {LWMakeString("Points"), LWMakeString("Objects"), nullptr};
    static const char* randoms[] = {LWMakeString("random"), LWMakeString("uniform"), nullptr};
    // Three entries before the closing null, matching the count of 3 that SetJitter passes to
    // StoreChoice; a new entry needs both changed. The axis list below follows the same rule.
    static const char* pivots[] = {LWMakeString("object bottom"), LWMakeString("object center"),
                                   LWMakeString("object top"), nullptr};
    static const char* axes[] = {LWMakeString("X"), LWMakeString("Y"), LWMakeString("Z"), nullptr};
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kJitterClearAll,
                                  LwFrame::HintWord(&BtnClearJitterFunc),
                                  kLwXpStringList,
                                  kJitterGeometryMode,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kJitterRandomMode,
                                  LwFrame::HintWord(randoms),
                                  0,
                                  kLwXpStringList,
                                  kJitterPivot,
                                  LwFrame::HintWord(pivots),
                                  0,
                                  kLwXpStringList,
                                  kJitterAxis,
                                  LwFrame::HintWord(axes),
                                  0,
                                  kLwXpValue,
                                  kJitterPivot,
                                  1,
                                  kLwXpDivider,
                                  kJitterSeed,
                                  kJitterMoveMax,
                                  kJitterRotateMax,
                                  kJitterAxis,
                                  0,
                                  0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetJitter, &SetJitter, hints, d, &xpanfJitter);
    // Has to follow the creation, since the data belongs to a control of the finished form.
    // Without it Clear All would find no record.
    if (panel && xpanfJitter && xpanfJitter->setData) xpanfJitter->setData(panel, kJitterClearAll, d);
    // Kept for ReleaseJitterForm; null when no form could be made.
    panelJitter = panel;
    return panel;
}
