// The "Snap Panel": the snap block of the options record and the UCS mode of the options tree,
// one classic control each; every event stores its setting, refreshes the panel and saves the
// options, so a running tool's snap sees it at once.
#include "hosts/lightwave/classic/panelSnapOptions.h"

#include <cmath>
#include <cstdint>

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/options/SnapOpt.h"
#include "hosts/lightwave/servmain.h"
#include "standins/lightwave/LwServices.h"

namespace {

// Builds one modeless panel from a table of rows and ties most of its controls to integer fields
// of the snap block through a second table. Showing the panel creates the controls, moves some by
// hand, opens it and pushes the settings in; a control event then writes one setting and lets the
// refresh correct the dependent ones before the save. The service table, the panel and the control
// handles are shared by all functions here. Build fills them, and closing or destroying the panel
// nulls the panel and its handles, which the other functions test before use.
LwPanelFuncs* panfSnap = nullptr;
// Non-null only from a successful create until the panel is closed or destroyed. While it is set,
// closedPanel is null, because the one caller of Build destroys the closed panel first.
LwPanel* panelID = nullptr;
// A panel the user closed: destroyed at the next show or at shut-down, never in its callback.
LwPanel* closedPanel = nullptr;

// The handles below are written through kRows by Build and nulled by ClearHandles. eventSNAP
// compares the sender with them to learn which setting to store.
LwPanControl* ctl_UCS_MODE = nullptr;
LwPanControl* ctl_SNAP_BG = nullptr;
LwPanControl* ctl_SNAP_NEAR = nullptr;
LwPanControl* ctl_SNAP_END = nullptr;
LwPanControl* ctl_SNAP_PNT = nullptr;
LwPanControl* ctl_SNAP_PERP = nullptr;
LwPanControl* ctl_SNAP_TAN = nullptr;
LwPanControl* ctl_SNAP_INT = nullptr;
LwPanControl* ctl_SNAP_CENT = nullptr;
LwPanControl* ctl_SNAP_AXIS = nullptr;
LwPanControl* ctl_SNAP_INST = nullptr;
LwPanControl* ctl_SNAP_RULER = nullptr;
LwPanControl* ctl_SNAP_RULER_MODE = nullptr;
LwPanControl* ctl_SNAP_RULER_ABS = nullptr;
LwPanControl* ctl_SNAP_RULER_REL = nullptr;
LwPanControl* ctl_SNAP_PROJ = nullptr;
LwPanControl* ctl_SNAP_PROJ_MODE = nullptr;
LwPanControl* ctl_SNAP_ANGLE_bool = nullptr;
LwPanControl* ctl_SNAP_ANGLE_CHOICE = nullptr;
LwPanControl* ctl_SNAP_ANGLE = nullptr;
LwPanControl* ctl_SNAP_GRID_MODE = nullptr;
LwPanControl* ctl_SNAP_GRID_VALUE = nullptr;
LwPanControl* ctl_SNAP_CLEAR = nullptr;
// Shared by all the canvas rows, so each new one overwrites the last; no code here reads it back.
LwPanControl* separator = nullptr;

constexpr double kPi = 3.14159265358979323846;
// The grid columns start at 4, 55 and 106; with a width of 48 they leave 3 between neighbours and
// the last one ends at 154.
constexpr int kGridWidth = 48, kLongWidth = 154, kSeparatorWidth = 149;
constexpr int kRow = 21;

// An item's index is the value stored for its setting, so the order must not change: "off" is 0,
// "auto" 1, "fixed" 2. The closing nullptr of each list stops the copy loop in Build.
const char* const kUcsItems[] = {"off", "auto", "fixed", nullptr};
const char* const kRulerItems[] = {"absolute", "relative", nullptr};
const char* const kProjItems[] = {"dir", "ortho", "both", nullptr};
// Must stay parallel to kAnglePresets: item 3, "30", picks kPi / 6 there.
const char* const kAngleItems[] = {"na", "90", "45", "30", "15", "5", nullptr};
const char* const kGridItems[] = {"OFF", "LW", "UCS", nullptr};
// The presets' angles, by item (item 0 "na" sets nothing).
const double kAnglePresets[] = {0.0, kPi / 2, kPi / 4, kPi / 6, kPi / 12, kPi / 36};

// One control of the panel in its order.
struct Row {
    // The address of the handle variable, so that a constant table can still tell Build where to
    // put the new control.
    LwPanControl** handle;
    const char* ctlClass;
    const char* label;
    int width;
    // Null for every control that is not a choice.
    const char* const* items;
    int min, max;
};
// Controls are created in this order, and Place relies on the host's positions that result from
// it. A new control needs a row here, or its handle stays null and is never cleared.
const Row kRows[] = {
    {&ctl_UCS_MODE, "ChoiceControl", "UCS", 0, kUcsItems, 0, 0},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_BG, "BoolButtonControl", "BG LAYERS SNAP", kLongWidth, nullptr, 0, 0},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_NEAR, "BoolButtonControl", "NEAR", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_END, "BoolButtonControl", "END", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_PNT, "BoolButtonControl", "PNT", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_PERP, "BoolButtonControl", "PERP", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_TAN, "BoolButtonControl", "TAN", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_CENT, "BoolButtonControl", "CENT", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_INT, "BoolButtonControl", "INT", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_AXIS, "BoolButtonControl", "AXIS", kGridWidth, nullptr, 0, 0},
    {&ctl_SNAP_INST, "BoolButtonControl", "INST", kGridWidth, nullptr, 0, 0},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_RULER, "BoolButtonControl", "RULER SNAP", kLongWidth, nullptr, 0, 0},
    {&ctl_SNAP_RULER_MODE, "ChoiceControl", "Mode", 0, kRulerItems, 0, 0},
    {&ctl_SNAP_RULER_ABS, "FloatControl", "Value", 0, nullptr, 0, 0},
    {&ctl_SNAP_RULER_REL, "MiniSliderControl", "division", 0, nullptr, 1, 100},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_PROJ, "BoolButtonControl", "PROJECTION SNAP", kLongWidth, nullptr, 0, 0},
    {&ctl_SNAP_PROJ_MODE, "ChoiceControl", "Mode", 0, kProjItems, 0, 0},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_ANGLE_bool, "BoolButtonControl", "ANGLE SNAP <ctrl>", kLongWidth, nullptr, 0, 0},
    {&ctl_SNAP_ANGLE_CHOICE, "ChoiceControl", "", 0, kAngleItems, 0, 0},
    {&ctl_SNAP_ANGLE, "AngleControl", "angle", 0, nullptr, 0, 360},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_GRID_MODE, "ChoiceControl", "GRID", 0, kGridItems, 0, 0},
    {&ctl_SNAP_GRID_VALUE, "FloatControl", "Value", 0, nullptr, 0, 0},
    {&separator, "CanvasControl", "", kSeparatorWidth, nullptr, 0, 0},
    {&ctl_SNAP_CLEAR, "ButtonControl", "clear all", kLongWidth, nullptr, 0, 0},
};

// The switches and integer controls over their fields, in the block's order.
struct IntField {
    LwPanControl** handle;
    // A member pointer, applied to whatever record SnapBlock returns at that moment, so the table
    // holds no address inside the options.
    std::int32_t st_SNAP_OPTIONS::*field;
};
// Read in both directions: the refresh pushes each field into its control, and eventSNAP looks up
// the sender to store its value. The floating-point settings, the angle presets and the UCS mode
// are not in it and have their own branches.
const IntField kIntFields[] = {
    {&ctl_SNAP_BG, &st_SNAP_OPTIONS::snapBackgroundLayers},
    {&ctl_SNAP_NEAR, &st_SNAP_OPTIONS::snapNear},
    {&ctl_SNAP_END, &st_SNAP_OPTIONS::snapEnd},
    {&ctl_SNAP_PNT, &st_SNAP_OPTIONS::snapPoint},
    {&ctl_SNAP_PERP, &st_SNAP_OPTIONS::snapPerpendicular},
    {&ctl_SNAP_TAN, &st_SNAP_OPTIONS::snapTangent},
    {&ctl_SNAP_INT, &st_SNAP_OPTIONS::snapIntersection},
    {&ctl_SNAP_CENT, &st_SNAP_OPTIONS::snapCenter},
    {&ctl_SNAP_AXIS, &st_SNAP_OPTIONS::snapAxis},
    {&ctl_SNAP_INST, &st_SNAP_OPTIONS::snapInstance},
    {&ctl_SNAP_RULER, &st_SNAP_OPTIONS::snapRuler},
    {&ctl_SNAP_RULER_MODE, &st_SNAP_OPTIONS::snapRulerMode},
    {&ctl_SNAP_RULER_REL, &st_SNAP_OPTIONS::snapRulerDivision},
    {&ctl_SNAP_PROJ, &st_SNAP_OPTIONS::snapProjection},
    {&ctl_SNAP_PROJ_MODE, &st_SNAP_OPTIONS::snapProjectionMode},
    {&ctl_SNAP_ANGLE_bool, &st_SNAP_OPTIONS::snapAngleOn},
    {&ctl_SNAP_GRID_MODE, &st_SNAP_OPTIONS::snapGridMode},
};
// What "clear all" turns off.
std::int32_t st_SNAP_OPTIONS::*const kCleared[] = {
    &st_SNAP_OPTIONS::snapNear,          &st_SNAP_OPTIONS::snapEnd,     &st_SNAP_OPTIONS::snapPoint,
    &st_SNAP_OPTIONS::snapPerpendicular, &st_SNAP_OPTIONS::snapTangent, &st_SNAP_OPTIONS::snapProjection,
    &st_SNAP_OPTIONS::snapIntersection,  &st_SNAP_OPTIONS::snapCenter,  &st_SNAP_OPTIONS::snapAxis,
    &st_SNAP_OPTIONS::snapInstance,      &st_SNAP_OPTIONS::snapRuler,   &st_SNAP_OPTIONS::snapAngleOn,
};

// Gives a pointer into the options record, not a copy, so writes through it change the live
// settings. Null while there is no options object.
st_SNAP_OPTIONS* SnapBlock()
{
    OPTIONS* o = options.Obj();
    return o ? &o->snapOptions : nullptr;
}

// This and the wrappers below do nothing when the service table, the host function or the handle
// is missing, so callers need no checks of their own.
void Ghost(LwPanControl* c, bool ghosted)
{
    if (panfSnap && panfSnap->ghost && c) panfSnap->ghost(c, ghosted ? 1 : 0);
}
void SetInt(LwPanControl* c, int v)
{
    if (panfSnap && panfSnap->setInt && c) panfSnap->setInt(c, v);
}
void SetFloat(LwPanControl* c, double v)
{
    if (panfSnap && panfSnap->setFloat && c) panfSnap->setFloat(c, v);
}
// A missing control reads as 0, which cannot be told from a real 0.
int GetInt(LwPanControl* c) { return panfSnap && panfSnap->getInt && c ? panfSnap->getInt(c) : 0; }
double GetFloat(LwPanControl* c) { return panfSnap && panfSnap->getFloat && c ? panfSnap->getFloat(c) : 0.0; }
void Position(LwPanControl* c, int& x, int& y)
{
    // Zeroed first, so the caller has defined coordinates even if the host is not asked.
    x = y = 0;
    if (panfSnap && panfSnap->position && c) panfSnap->position(c, &x, &y);
}
void Move(LwPanControl* c, int x, int y)
{
    if (panfSnap && panfSnap->move && c) panfSnap->move(c, x, y);
}

// Without this, handles of a destroyed panel would stay set and the wrappers would pass them to
// the host.
void ClearHandles()
{
    for (const Row& r : kRows) *r.handle = nullptr;
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
void Destroy(LwPanel*& panel)
{
    if (panel && panfSnap && panfSnap->destroy) panfSnap->destroy(panel);
    panel = nullptr;
}

// The controls moved off the host's automatic placement: the 3-by-3 grid on NEAR's row and the
// two below, the ruler's values and the grid value one row below their anchors.
void Place()
{
    int x0 = 0, y0 = 0;
    // Only the height is used; the columns have fixed x positions. NEAR itself stays where the
    // host put it.
    Position(ctl_SNAP_NEAR, x0, y0);
    const struct {
        LwPanControl* c;
        int x, row;
    } grid[] = {{ctl_SNAP_END, 55, 0},   {ctl_SNAP_PNT, 106, 0}, {ctl_SNAP_PERP, 4, 1},  {ctl_SNAP_TAN, 55, 1},
                {ctl_SNAP_CENT, 106, 1}, {ctl_SNAP_INT, 4, 2},   {ctl_SNAP_AXIS, 55, 2}, {ctl_SNAP_INST, 106, 2}};
    // With NEAR at y 100, END stays on 100, TAN goes to 121 and INST to 142.
    for (const auto& g : grid) Move(g.c, g.x, y0 + g.row * kRow);
    int x = 0, y = 0;
    // With the mode row at y 200, the absolute value lands on 221 and the division slider on 242.
    Position(ctl_SNAP_RULER_MODE, x, y);
    Move(ctl_SNAP_RULER_ABS, 4, y + kRow);
    Move(ctl_SNAP_RULER_REL, 4, y + 2 * kRow);
    Position(ctl_SNAP_GRID_MODE, x, y);
    Move(ctl_SNAP_GRID_VALUE, 4, y + kRow);
}

// Expects no open panel. On any failure it leaves panelID and all handles null, so a later show
// can try again.
void Build()
{
    panfSnap = static_cast<LwPanelFuncs*>(globalm(kLwPanelServicesName, 0));
    // A host without the panel services (or its control functions) shows no panel.
    if (!panfSnap || !panfSnap->create || !panfSnap->destroy || !panfSnap->addControl || !panfSnap->open) return;
    panelID = panfSnap->create(LWMakeString("Snap Panel"), nullptr);
    if (!panelID) return;
    for (const Row& r : kRows) {
        // Zero-filled, and the loop below stops after seven entries, so the last slot stays null
        // and the list is terminated. The longest list here has six.
        const char* items[8] = {};
        // In the angle list only "na" goes through LWMakeString; the numbers are passed as they
        // are.
        for (int k = 0; r.items && r.items[k] && k < 7; ++k)
            items[k] = r.handle == &ctl_SNAP_ANGLE_CHOICE && k > 0 ? r.items[k] : LWMakeString(r.items[k]);
        LwPanControlDesc desc;
        desc.width = r.width;
        desc.items = r.items ? items : nullptr;
        desc.min = r.min;
        desc.max = r.max;
        const char* label = r.label[0] != '\0' ? LWMakeString(r.label) : r.label;
        LwPanControl* c = panfSnap->addControl(panelID, r.ctlClass, &desc, label);
        // One refused control gives up the whole panel. Earlier rows have already set their
        // handles, so these are cleared along with it.
        if (!c) {
            Destroy(panelID);
            ClearHandles();
            return;
        }
        *r.handle = c;
        // One callback serves all controls, with no user data, so the sender is known by its
        // handle alone.
        if (panfSnap->setEvent) panfSnap->setEvent(c, &eventSNAP, nullptr);
    }
    separator = nullptr;
    // Has to follow the loop, since it reads the positions the host gave the finished controls.
    Place();
    // This callback is what nulls panelID when the user closes the window; while panelID is set,
    // showSNAPpanel takes the panel as still open.
    if (panfSnap->setUserClose) panfSnap->setUserClose(panelID, &closePanSnap, nullptr);
    panfSnap->open(panelID, 0xC0);
    RefreshPanelSNAP();
}

}  // namespace

Tag* UcsModeTag()
{
    Opt* opt = g_opt.Obj();
    // The dynamic_cast also gives null when the item exists but is not a SnapOpt.
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}

void showSNAPpanel(bool toggle)
{
    // Runs whatever toggle says, and before the test of panelID, so a closed panel is gone before
    // another is built.
    Destroy(closedPanel);
    if (panelID) {
        if (!toggle) return;
        if (panfSnap && panfSnap->close) panfSnap->close(panelID);
        Destroy(panelID);
        ClearHandles();
        return;
    }
    Build();
}

// Not only a display update: it switches off settings whose prerequisites are gone, then pushes
// the values. The projection block must come before the ruler block, because the ruler depends on
// its result.
void RefreshPanelSNAP()
{
    st_SNAP_OPTIONS* s = SnapBlock();
    if (!panelID || !s) return;
    // Projection needs NEAR, END, PERP or TAN. With NEAR, projection and ruler on and the other
    // three off, turning NEAR off clears projection here and then the ruler below, in the same
    // pass.
    if (s->snapNear || s->snapEnd || s->snapPerpendicular || s->snapTangent) {
        Ghost(ctl_SNAP_PROJ, false);
        Ghost(ctl_SNAP_PROJ_MODE, !s->snapProjection);
    } else {
        Ghost(ctl_SNAP_PROJ, true);
        s->snapProjection = 0;
        Ghost(ctl_SNAP_PROJ_MODE, true);
    }
    if (s->snapNear || s->snapProjection) {
        Ghost(ctl_SNAP_RULER, false);
        const bool ruler = s->snapRuler != 0;
        Ghost(ctl_SNAP_RULER_MODE, !ruler);
        // Mode 0 enables the absolute value and mode 1 the division; another mode ghosts both.
        Ghost(ctl_SNAP_RULER_ABS, !ruler || s->snapRulerMode != 0);
        Ghost(ctl_SNAP_RULER_REL, !ruler || s->snapRulerMode != 1);
    } else {
        Ghost(ctl_SNAP_RULER, true);
        s->snapRuler = 0;
        Ghost(ctl_SNAP_RULER_MODE, true);
        Ghost(ctl_SNAP_RULER_ABS, true);
        Ghost(ctl_SNAP_RULER_REL, true);
    }
    // Item 2 of the grid list is "UCS", the only mode in which the value can be edited.
    Ghost(ctl_SNAP_GRID_VALUE, s->snapGridMode != 2);

    const Tag* mode = UcsModeTag();
    SetInt(ctl_UCS_MODE, mode ? mode->Int() : 0);
    // Comes after the blocks above, so a switch they forced to 0 is also shown as off.
    for (const IntField& f : kIntFields) SetInt(*f.handle, s->*f.field);
    SetFloat(ctl_SNAP_RULER_ABS, s->snapRulerValue);
    // The negated comparison catches NaN as well as zero and negative values; infinity passes it
    // and needs the second test. The corrected angle is written back to the options.
    if (!(s->snapAngle > 0.0) || !std::isfinite(s->snapAngle)) s->snapAngle = 0.0;
    SetFloat(ctl_SNAP_ANGLE, s->snapAngle);
    SetFloat(ctl_SNAP_GRID_VALUE, s->snapGridValue);
}

void eventSNAP(LwPanControl* c, void*)
{
    st_SNAP_OPTIONS* s = SnapBlock();
    // The test of c matters: a null sender would otherwise match any handle that is null.
    if (!panelID || !s || !c) return;
    if (c == ctl_UCS_MODE) {
        const int v = GetInt(c);
        // The limits are those of the three UCS items; another value leaves the mode as it was.
        if (Tag* t = UcsModeTag(); t && v >= 0 && v < 3)
            if (int* cell = t->IntDirt()) *cell = v;
    } else if (c == ctl_SNAP_RULER_ABS) {
        s->snapRulerValue = GetFloat(c);
    } else if (c == ctl_SNAP_GRID_VALUE) {
        s->snapGridValue = GetFloat(c);
    } else if (c == ctl_SNAP_ANGLE_CHOICE) {
        const int v = GetInt(c);
        // Item 2, "45", stores kPi / 4. The upper limit keeps the index inside the six presets,
        // and "na" leaves the angle alone.
        if (v >= 1 && v <= 5) s->snapAngle = kAnglePresets[v];
    } else if (c == ctl_SNAP_ANGLE) {
        s->snapAngle = GetFloat(c);
        // A typed angle need not match a preset, so the list goes back to "na". The refresh does
        // not touch this list.
        SetInt(ctl_SNAP_ANGLE_CHOICE, 0);
    } else if (c == ctl_SNAP_CLEAR) {
        // Background layers, the UCS, ruler, projection and grid modes, and the numeric values are
        // kept.
        for (auto f : kCleared) s->*f = 0;
    } else {
        for (const IntField& f : kIntFields)
            if (*f.handle == c) {
                const int v = GetInt(c);
                // A choice showing no item stores nothing.
                if (v >= 0) s->*f.field = v;
                break;
            }
        // The new value is already stored when the message appears; without a SysIO object the
        // message is skipped.
        if (c == ctl_SNAP_BG)
            if (SysIO* io = sys.ObjDefer())
                io->MessageInfo(LWMakeString("Tool must be restarted for taking the effect!"), nullptr);
    }
    // Must precede the save, so that the file gets the switches and the angle as the refresh
    // corrected them.
    RefreshPanelSNAP();
    SaveOptions(options, g_opt);
}

void closePanSnap(LwPanel* panel, void*)
{
    // A call for a panel other than the open one changes nothing.
    if (panel != panelID) return;
    closedPanel = panelID;
    panelID = nullptr;
    ClearHandles();
}

void DestroySNAPpanel()
{
    Destroy(closedPanel);
    // The host's close comes before the destroy, as in showSNAPpanel. With no panel left, the
    // remaining steps do nothing.
    if (panelID && panfSnap && panfSnap->close) panfSnap->close(panelID);
    Destroy(panelID);
    ClearHandles();
}
