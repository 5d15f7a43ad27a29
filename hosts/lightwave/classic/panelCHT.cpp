// The cap-hole tool's form: the merge and capping options, the merge distances and cap surface of
// the tool's hole buffer, and the counts of the tool's last analysis; "Default Settings" restores
// the defaults.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Drives the cap-hole tool from two stores: the global options and the hole buffer of the tool
// record. GetCHT points at those values and formats the analysis counts as text; SetCHT checks and
// stores an edit, saves the options where the row asks for it, and marks the record for an update.
// The default button rewrites both stores and then refreshes the form. Without a hole buffer
// neither the getter nor the setter serves any row. PanelCHT fills the choice names before
// creating the form and attaches the record afterwards, because the button gets it from the form
// data.
LwXPanelFuncs* xpanf = nullptr;

namespace {
using D = st_CAPHOLETOOLDATA;
constexpr double kPi = 3.14159265358979323846;

// The texts of the "sInfo" rows.
char g_info[32];

// The destination must hold 256 bytes. Longer names are cut to 255 characters plus the terminator,
// and a null source gives an empty text.
void Copy256(char* to, const char* from) { std::snprintf(to, 256, "%s", from ? from : ""); }

// The counts are shown once the tool has analysed the holes.
bool Analysed(const D& d) { return d.buildRequested && !d.idle && d.hole; }

// All count rows share g_info, so a returned text is good only until the next call. A single blank
// stands in until there is an analysis. The longest int, with sign and terminator, needs 12 of the
// 32 bytes.
char* Info(const D& d, int value)
{
    if (Analysed(d)) std::snprintf(g_info, sizeof g_info, "%d", value);
    else std::snprintf(g_info, sizeof g_info, " ");
    return g_info;
}

// NaN would pass through unchanged, since both comparisons are false; the callers therefore test
// Storable first.
double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

// Zero keeps the two merge distances consistent whatever the longest edge is, because the absolute
// one is the relative one times that length.
void setDefChtd(D* record)
{
    if (!record || !record->hole) return;
    record->hole->mergeRelative = 0;
    record->hole->mergeDistance = 0;
    Copy256(record->hole->capSurface, "Default");
}

void* GetCHT(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    // The hole buffer is required for every row, including those that only read the options.
    if (!d || !o || !d->hole) return nullptr;
    st_MH& h = *d->hole;
    switch (id) {
        case kChtShowOpenEdges:
            return &o->capShowOpenEdges;
        case kChtOpenEdges:
            return Info(*d, edges.edgeCount);
        case kChtMergeHole:
            return &o->capMergeHole;
        case kChtRelative:
            return &h.mergeRelative;
        case kChtAbsolute:
            return &h.mergeDistance;
        case kChtCapHole:
            return &o->capCapHole;
        case kChtPreferredAngle:
            return &o->capPreferredAngle;
        case kChtMaxAngle:
            return &o->capMaximumAngle;
        case kChtPolygonsType:
            return &o->capPolygonsType;
        case kChtNonPlanarity:
            return &o->capMaxNonPlanarity;
        case kChtAutoSurface:
            return &o->capAutoSurface;
        case kChtSurface:
            // The buffer holds a surface name, while the pop-up works with an index, so the index
            // is looked up on each read.
            return get_surfindex(h.capSurface);
        case kChtTimeLimit:
            return &o->capTimeLimit;
        case kChtHolePoints:
            return Info(*d, h.holeCount);
        case kChtMergedHoles:
        case kChtMergedPoints: {
            int holes = 0, points = 0;
            // An outline of size 0 was merged away and does not count as a hole. Sizes of 4, 0 and
            // 6 give 2 holes and 10 points. Without a size array the loop does not run and both
            // totals stay 0.
            for (int j = 0; h.outlineSizes && j < h.outlineCount; ++j) {
                holes += h.outlineSizes[j] != 0;
                points += h.outlineSizes[j];
            }
            return Info(*d, id == kChtMergedHoles ? holes : points);
        }
        default:
            return nullptr;
    }
}

// An edit either passes its checks and reaches the common tail, or returns 0 before anything is
// stored, saved or marked.
int SetCHT(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !d->hole || !value) return 0;
    st_MH& h = *d->hole;
    // Each row reads its own data type.
    const auto I = [value] { return *static_cast<const int*>(value); };
    // Reading is delayed until the case is known: an integer row supplies an int, and reading that
    // as a double would run past it.
    const auto X = [value] { return *static_cast<const double*>(value); };
    // Cleared by rows that should not trigger a save of the options, such as the merge distances,
    // which live in the hole buffer. The tool is still marked for an update.
    bool save = true;
    switch (id) {
        case kChtShowOpenEdges:
            // Out-of-range choices are refused here, not folded into the list as in the other
            // forms.
            if (I() < 0 || I() > 1) return 0;
            o->capShowOpenEdges = I();
            break;
        case kChtMergeHole:
            o->capMergeHole = I() != 0;
            break;
        case kChtRelative:
            if (!LwFrame::Storable(X())) return 0;
            h.mergeRelative = X() < 0 ? 0 : X();
            // The relative and absolute distances describe one setting and must change together.
            // With a longest edge of 2, a relative 0.05 gives an absolute 0.1.
            h.mergeDistance = h.mergeRelative * h.longestEdge;
            save = false;
            break;
        case kChtAbsolute:
            if (!LwFrame::Storable(X())) return 0;
            // The reverse direction: 0.1 over a longest edge of 2 gives 0.05. The guard below
            // avoids a division by zero.
            h.mergeDistance = X() < 0 ? 0 : X();
            // Without a reference length the relative distance stays.
            if (h.longestEdge > 0) h.mergeRelative = h.mergeDistance / h.longestEdge;
            save = false;
            break;
        case kChtCapHole:
            o->capCapHole = I() != 0;
            break;
        case kChtPreferredAngle:
            if (I() < 0 || I() > 1) return 0;
            o->capPreferredAngle = I();
            break;
        case kChtMaxAngle:
            if (!LwFrame::Storable(X())) return 0;
            // The value is in radians, while the form's limit for this row is given as 180
            // degrees. An input of 3.5 is stored as pi.
            o->capMaximumAngle = Clamp(X(), 0, kPi);
            break;
        case kChtPolygonsType:
            if (I() < 0 || I() > 1) return 0;
            o->capPolygonsType = I();
            break;
        case kChtNonPlanarity:
            if (!LwFrame::Storable(X())) return 0;
            // The limit is 45 degrees in radians, matching the maximum in Hints; change both
            // together.
            o->capMaxNonPlanarity = Clamp(X(), 0, kPi / 4);
            break;
        case kChtAutoSurface:
            o->capAutoSurface = I() != 0;
            save = false;
            break;
        case kChtSurface:
            // The range is checked against the current surface count, because the index is used
            // for the name lookup right after.
            if (I() < 0 || I() >= get_surfcount(nullptr)) return 0;
            Copy256(h.capSurface, get_surfname(nullptr, I()));
            save = false;
            break;
        case kChtTimeLimit:
            if (!LwFrame::Storable(X())) return 0;
            o->capTimeLimit = X() < 0 ? 0 : X();
            break;
        default:
            return 0;
    }
    // Reached only by accepted edits, so a refused value never causes a write of the options.
    if (save) SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 3;
    return 2;
}

// Works on the record that PanelCHT attached under kChtDefaults. If that lookup gives null,
// nothing is changed.
void BtnCHTdefault(LwXPanel* panel, std::uint32_t)
{
    D* d = static_cast<D*>(LwFrame::FormData(xpanf, panel, kChtDefaults));
    OPTIONS* o = options.Obj();
    if (!d || !o) return;
    o->capMergeHole = 1;
    o->capShowOpenEdges = 0;
    o->capCapHole = 1;
    o->capPreferredAngle = 0;
    // 145 degrees in radians, within the 0 to pi range that SetCHT enforces.
    o->capMaximumAngle = 2.530727415391778;
    o->capPolygonsType = 1;
    // 5 degrees in radians, well below the limit of pi / 4.
    o->capMaxNonPlanarity = 0.08726646259971647;
    o->capTimeLimit = 5.0;
    o->capAutoSurface = 1;
    // Resets the part kept in the hole buffer; with no buffer it returns at once and the options
    // above are still restored and saved.
    setDefChtd(d);
    SaveOptions(options, g_opt);
    // Comes after both stores are rewritten, so that the rows pick up the defaults and not the old
    // values.
    if (xpanf && xpanf->viewRefresh) xpanf->viewRefresh(panel);
    d->test = kLwTestUpdate;
    d->dirty = 1;
}

namespace {
// The third element of each array stays null and ends the list. They are at file scope because
// Hints stores their addresses and PanelCHT fills them.
const char* g_openEdges[3] = {};
const char* g_preferAngle[3] = {};
const char* g_patchType[3] = {};

const LwXPanelHint* Hints()
{
    // The angle limits are in degrees here, although the stored values are radians. The array is
    // static, so the returned pointer stays valid after the call.
    static const LwXPanelHint hints[] = {kLwXpButton,
                                         kChtDefaults,
                                         LwFrame::HintWord(&BtnCHTdefault),
                                         kLwXpStringList,
                                         kChtShowOpenEdges,
                                         LwFrame::HintWord(g_openEdges),
                                         0,
                                         kLwXpMin,
                                         kChtRelative,
                                         0,
                                         kLwXpMin,
                                         kChtAbsolute,
                                         0,
                                         kLwXpMin,
                                         kChtTimeLimit,
                                         0,
                                         kLwXpDivider,
                                         kChtAbsolute,
                                         0,
                                         kLwXpMin,
                                         kChtMaxAngle,
                                         0,
                                         kLwXpMax,
                                         kChtMaxAngle,
                                         180,
                                         kLwXpMin,
                                         kChtNonPlanarity,
                                         0,
                                         kLwXpMax,
                                         kChtNonPlanarity,
                                         45,
                                         kLwXpStringList,
                                         kChtPreferredAngle,
                                         LwFrame::HintWord(g_preferAngle),
                                         0,
                                         kLwXpStringList,
                                         kChtPolygonsType,
                                         LwFrame::HintWord(g_patchType),
                                         0,
                                         kLwXpPopFuncs,
                                         kChtSurface,
                                         LwFrame::HintWord(&get_surfcount),
                                         LwFrame::HintWord(&get_surfname),
                                         kLwXpDivider,
                                         kChtOpenEdges,
                                         0,
                                         kLwXpDivider,
                                         kChtNonPlanarity,
                                         0,
                                         kLwXpDivider,
                                         kChtTimeLimit,
                                         0,
                                         0};
    // Catches a word added or dropped by accident; an intended change of the hints has to update
    // the number.
    static_assert(sizeof hints / sizeof hints[0] == 53);
    return hints;
}
}  // namespace

LwXPanel* PanelCHT(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kChtDefaults, "Default Settings", "vButton", "integer"},
        {kChtShowOpenEdges, "Show Open Edges", "iChoice", "integer"},
        {kChtOpenEdges, "Open edges count", "sInfo", "string"},
        {kChtMergeHole, "Merge Hole", "iBoolean", "integer"},
        {kChtRelative, "Relative Distance", "percent", "percent"},
        {kChtAbsolute, "Absolute Distance", "distance", "distance"},
        {kChtCapHole, "Cap Hole", "iBoolean", "integer"},
        {kChtPreferredAngle, "Preferred Angle", "iChoice", "integer"},
        {kChtMaxAngle, "Maximum Angle", "angle", "angle"},
        {kChtPolygonsType, "Polygons type", "iChoice", "integer"},
        {kChtNonPlanarity, "Max non-planarity", "angle", "angle"},
        {kChtAutoSurface, "Auto Surface", "iBoolean", "integer"},
        {kChtSurface, "Surface", "iPopChoice", "integer"},
        {kChtTimeLimit, "Cap time limit[s]", "float", "float"},
        {kChtHolePoints, "Hole Points", "sInfo", "string"},
        {kChtMergedHoles, "After merge Holes", "sInfo", "string"},
        {kChtMergedPoints, "After merge Points", "sInfo", "string"},
    };
    // Not const, unlike the tables of the other forms, because the names in cdata are blanked
    // below. The lambda's static result makes that happen once, not at each opening.
    static LwFrame::FormTables<17> tables(kRows);
    // The data table's labels are empty.
    static const bool unlabelled = [] {
        for (int k = 0; k < 17; ++k) tables.cdata[k].name = "";
        return true;
    }();
    (void)unlabelled;
    // Also runs once. The position of a name is the stored value, so the defaults of
    // BtnCHTdefault, 0 for the preferred angle and 1 for the polygons type, select "MIN" and
    // "PLANAR".
    static const bool filled = [] {
        g_openEdges[0] = LWMakeString("NO HOLE");
        g_openEdges[1] = LWMakeString("ALWAYS");
        g_preferAngle[0] = LWMakeString("MIN");
        g_preferAngle[1] = LWMakeString("MAX");
        g_patchType[0] = LWMakeString("TRIPLE");
        g_patchType[1] = LWMakeString("PLANAR");
        return true;
    }();
    (void)filled;
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCHT, &SetCHT, Hints(), inst, &xpanf);
    // Possible only after CreateForm has returned the panel and filled xpanf. Without this step
    // BtnCHTdefault would have no record to work on.
    if (panel && xpanf && xpanf->setData) xpanf->setData(panel, kChtDefaults, inst);
    return panel;
}
