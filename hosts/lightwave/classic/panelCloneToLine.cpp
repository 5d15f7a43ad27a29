// The clone-to-line tool's form: its rows, get and set, and the chain buttons.
#include <vector>

#include "core/foundation/Language.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/OptionCells.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToLine.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Drives the clone-to-line form, including two buttons that close the chain of the clone's NetTool
// or delete its last point. GetClone and SetClone offer each id to clone_form first and then look
// in the clone's data, rail or tool for the form's own rows. A button function receives the panel
// but no record, so PanelCloneToLine stores the record on the panel under kDeleteLast,
// ButtonRecord fetches it on a click, and ReleaseCloneToLineForm clears it. The panel and function
// table pointers describe the form built last.
LwXPanel* panelClone = nullptr;

namespace {
using namespace form_cells;
using D = st_CloneToLineData;

// The numbers hold for this form alone: 0x8013 is kScaling here but kSizeX in the array form. They
// must not meet an id of clone_form, which is asked first and would take the row over.
enum : std::uint32_t {
    kLocked = 0x8000,
    kClose = 0x8001,
    // Does double duty as the button's id and as the key under which the panel keeps its record.
    // Neither button has a case in GetClone or SetClone; they work through their click functions.
    kDeleteLast = 0x8002,
    kScaleEnd = 0x8003,
    kMode = 0x8010,
    kSpacing = 0x8011,
    kPriority = 0x8012,
    kScaling = 0x8013,
    kCount = 0x8014,
    kGap = 0x8015,
    kAlign = 0x8016,
};

LwXPanelFuncs* xpanfLineClone = nullptr;

Tag* DataTag(const LineCloneObj& c, int position) { return c.DataP() ? c.DataP()->TagValueAt(position) : nullptr; }
// Spacing, priority, scaling, count, gap and align live in the rail object, while mode and end
// scale live in the clone's data, so the right helper depends on the row.
Tag* RailTag(const LineCloneObj& c, int position) { return c.RailP() ? c.RailP()->TagValueAt(position) : nullptr; }
int IntAt(const Tag* t) { return t ? t->Int() : 0; }
// True when spacing is "Bound" and priority is "Spacing", both position 1 in their lists. The gap
// then leads, and the gap and scaling rows have values.
bool GapFirst(const LineCloneObj& c)
{
    return IntAt(RailTag(c, CloneRailOpt::kSpacing)) == 1 && IntAt(RailTag(c, CloneRailOpt::kPriority)) == 1;
}
// Gives the same answer as GapFirst while both cells hold 0 or 1. It differs for other numbers: a
// spacing of 2 with priority 1 hides the count without showing the gap.
bool CountHidden(const LineCloneObj& c)
{
    return IntAt(RailTag(c, CloneRailOpt::kSpacing)) != 0 && IntAt(RailTag(c, CloneRailOpt::kPriority)) != 0;
}

// The count is the number of texts in the row's list. The cell is written only if the value could
// be folded into that range.
bool StoreChoice(Tag* t, int v, int count)
{
    int folded = 0;
    return LwFrame::FoldChoice(v, count, folded) && StoreDirt(t, folded);
}

// The record behind a button of the form, null once the form was released.
D* ButtonRecord(LwXPanel* panel)
{
    // Both buttons look under the same key, so Close also finds its record under kDeleteLast.
    D* d = static_cast<D*>(LwFrame::FormData(xpanfLineClone, panel, kDeleteLast));
    // A record that has lost its clone counts as no record, which lets the click functions use
    // d->clone without a test of their own.
    return d && d->clone ? d : nullptr;
}
}  // namespace

void* GetClone(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    LineCloneObj& c = *d->clone;
    bool shared = false;
    void* value = clone_form::Get(c, id, shared);
    if (shared) return value;
    switch (id) {
        case kMode:
            return IntOf(DataTag(c, LineCloneOpt::kMode));
        case kLocked: {
            NetTool* tool = c.ToolP();
            // The row has a value only when there is a tool and that tool can be locked; otherwise
            // it reads null.
            return tool && tool->IsLockable() ? IntOf(tool->TagValueAt(NetTool::kLocked)) : nullptr;
        }
        case kScaleEnd:
            return DblOf(DataTag(c, LineCloneOpt::kScaleEnd));
        case kSpacing:
            return IntOf(RailTag(c, CloneRailOpt::kSpacing));
        case kPriority:
            // Whether spacing is bound is asked of the clone here, while the scaling and gap rows
            // read the rail cells through GapFirst.
            return c.IsBoundX() ? IntOf(RailTag(c, CloneRailOpt::kPriority)) : nullptr;
        case kScaling:
            return GapFirst(c) ? IntOf(RailTag(c, CloneRailOpt::kScaling)) : nullptr;
        case kCount:
            return CountHidden(c) ? nullptr : IntOf(RailTag(c, CloneRailOpt::kCount));
        case kGap:
            return GapFirst(c) ? DblOf(RailTag(c, CloneRailOpt::kGap)) : nullptr;
        case kAlign:
            return IntOf(RailTag(c, CloneRailOpt::kAlign));
        default:
            return nullptr;
    }
}

int SetClone(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || !value) return 0;
    LineCloneObj& c = *d->clone;
    // Zero is a refusal, a negative result passes the id on to the switch below, and a positive
    // one goes straight to Accepted.
    const int shared = clone_form::Set(c, id, value, xpanfLineClone, panelClone);
    if (shared == 0) return 0;
    if (shared < 0) {
        const int iv = *static_cast<int*>(value);
        // Read only for the rows that carry a double.
        auto dv = [value] { return *static_cast<const double*>(value); };
        bool stored = false;
        switch (id) {
            case kMode:
                // Three choices, Line, Curve and Spline; the other lists of this form have two.
                stored = StoreChoice(DataTag(c, LineCloneOpt::kMode), iv, 3);
                break;
            case kLocked:
                // A toggle whatever the form sends (the tool dirties the cell it writes).
                stored = c.ToolP() != nullptr;
                if (stored) c.ToolP()->LockUnLock();
                break;
            case kScaleEnd:
                stored = StoreDblDirt(DataTag(c, LineCloneOpt::kScaleEnd), dv());
                break;
            case kSpacing:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kSpacing), iv, 2);
                break;
            case kPriority:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kPriority), iv, 2);
                break;
            case kAlign:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kAlign), iv, 2);
                break;
            case kScaling:
                stored = StoreDirt(RailTag(c, CloneRailOpt::kScaling), iv != 0 ? 1 : 0);
                break;
            case kCount:
                stored = StoreDirt(RailTag(c, CloneRailOpt::kCount), iv);
                break;
            case kGap:
                stored = StoreDblDirt(RailTag(c, CloneRailOpt::kGap), dv());
                break;
            default:
                break;
        }
        // An unknown id or a failed store ends here, before Accepted can touch the record.
        if (!stored) return 0;
    }
    return clone_form::Accepted(c, d->test, d->dirty);
}

// A click does not pass through SetClone and so never reaches Accepted; the function has to set
// the record's test itself, after the tool has acted. Without a record or a tool the click does
// nothing.
void BtnLineCloneCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord(panel);
    NetTool* tool = d ? d->clone->ToolP() : nullptr;
    if (!tool) return;
    tool->Close();
    d->test = kLwTestUpdate;
}

void BtnLineCloneUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    D* d = ButtonRecord(panel);
    NetTool* tool = d ? d->clone->ToolP() : nullptr;
    if (!tool) return;
    tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// The panel holds a plain pointer to the record, so this has to run before the record goes away.
// The key must be the one PanelCloneToLine stored it under.
void ReleaseCloneToLineForm() { LwFrame::ClearForm(xpanfLineClone, panelClone, kDeleteLast); }

LwXPanel* PanelCloneToLine(void* inst)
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
        {kMode, "Mode", "iChoice", "integer"},
        {kLocked, "Locked", "iBoolean", "integer"},
        {kClose, "Close", "vButton", "vButton"},
        {kDeleteLast, "Delete last", "vButton", "vButton"},
        {kScaleEnd, "Scale End", "percent", "percent"},
        {kSpacing, "Spacing", "iChoice", "integer"},
        {kPriority, "Priority", "iChoice", "integer"},
        {kScaling, "Clone Scaling", "iBoolean", "integer"},
        {kCount, "Count", "integer", "integer"},
        {kGap, "Gap", "distance", "distance"},
        {kAlign, "Align", "iChoice", "integer"},
        {kRandom, "Random", "iBoolean", "integer"},
        {kRandPos, "Pos", "distance3", "distance3"},
        {kRandRot, "Rotate", "angle", "angle"},
        {kRandScale, "Scale", "percent", "percent"},
        {kCollision, "Collision", "iChoice", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
        {kSelf, "Self", "iChoice", "integer"},
        {kScene, "Scene", "iChoice", "integer"},
    };
    // The 31 must equal the number of entries in kRows, the two buttons included.
    static const LwFrame::FormTables<31> tables(kRows);
    static const char* modes[] = {LWMakeString("Line"), LWMakeString("Curve"), LWMakeString("Spline"), nullptr};
    static const char* spacings[] = {LWMakeString("Pivot"), LWMakeString("Bound"), nullptr};
    static const char* priorities[] = {LWMakeString("Count"), LWMakeString("Spacing"), nullptr};
    static const char* aligns[] = {LWMakeString("Rail"), LWMakeString("Ucs"), nullptr};
    // A button entry is three words, tag, id and function address, without the closing 0 that a
    // string list has.
    std::vector<LwXPanelHint> hints = {
        kLwXpButton, kClose,      LwFrame::HintWord(&BtnLineCloneCloseClickFunc),
        kLwXpButton, kDeleteLast, LwFrame::HintWord(&BtnLineCloneUndoClickFunc),
    };
    AppendList(hints, kSource);
    AppendList(hints, kSourceViewport);
    AppendList(hints, kLibType);
    // Appends one four-word string list entry. The texts must be static, as only their address
    // goes into the hints.
    auto list = [&hints](std::uint32_t id, const char** texts) {
        hints.insert(hints.end(), {kLwXpStringList, id, LwFrame::HintWord(texts), 0});
    };
    list(kMode, modes);
    list(kSpacing, spacings);
    list(kPriority, priorities);
    list(kAlign, aligns);
    AppendList(hints, kCollision);
    AppendList(hints, kSelf);
    AppendList(hints, kScene);
    AppendLibraryHints(hints);
    // Ends both the divider and the whole list, so it has to follow every other hint.
    hints.insert(hints.end(), {kLwXpDivider, kPreviewRows, kScaleEnd, kAlign, kRandScale, 0, 0});
    // On the first build the function table is still null here; the call is repeated after
    // CreateForm has filled it.
    UseLibrary(*d->clone, xpanfLineClone);
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetClone, &SetClone, hints.data(), d, &xpanfLineClone);
    UseLibrary(*d->clone, xpanfLineClone);
    // Cleared on each build, even when no panel could be created.
    glv.paramObj = nullptr;
    panelClone = panel;
    // This is what connects the buttons to their record; if it is skipped, ButtonRecord has
    // nothing to find. It needs the panel and the function table, so it can run only after
    // CreateForm.
    if (panel && xpanfLineClone && xpanfLineClone->setData) xpanfLineClone->setData(panel, kDeleteLast, d);
    return panel;
}
