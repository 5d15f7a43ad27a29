// The frame's second test tool and its commands over the frame's helpers.
#include "hosts/lightwave/tests/FrameIITestTool.h"

#include <cmath>

#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// A test tool with a small form and two commands run here almost wholly on LwFrame helpers, so
// that tests can watch the helpers at work. The host calls the tool's callbacks with its record,
// and most of them check that record and pass its members on. The form's values and the press and
// build counts sit in one static object that outlives the record, while the form command reports
// into a second one. Activation makes the record and its sets, the panel callback ties the form to
// the record, and done clears that form before it deletes the record.
FrameIIValues& FrameIIState()
{
    static FrameIIValues values{};
    return values;
}

const XPanelTable& FrameIIFormTable()
{
    // Mode wraps over three choices: -1 gives 2, -4 gives -4 + 6 = 2, and 7 gives 7 - 6 = 1. Width
    // stores the magnitude, so -0.25 reads back as 0.25. Unknown ids and NaN are refused.
    static const XPanelTable table{
        "frame II test",
        {{kFrameIIMode, "Mode", "iChoice", "integer"},
         {kFrameIIWidth, "Width", "distance", "distance"},
         {kFrameIIReset, "Reset", "vButton", "vButton"}},
        // The divider on an id the form lacks is skipped.
        {kLwXpStringList, kLwXpDivider, kLwXpButton},
        {kFrameIIReset, kFrameIIAbsent, 0x8123},
        {
            {0x8123, XPanelSet::Int, {3}, 0, {}, false, 0, 0},
            {kFrameIIAbsent, XPanelSet::Double, {1}, 0, {}, false, 0, 0},
            {kFrameIIWidth, XPanelSet::Double, {std::nan("")}, 0, {}, false, 0, 0},
            {kFrameIIMode, XPanelSet::Int, {-1}, 2, {2}, true, 1, 1},
            {kFrameIIMode, XPanelSet::Int, {-4}, 2, {2}, true, 1, 1},
            {kFrameIIMode, XPanelSet::Int, {7}, 2, {1}, true, 1, 1},
            {kFrameIIWidth, XPanelSet::Double, {-0.25}, 2, {0.25}, true, 1, 1},
        },
    };
    return table;
}

// Nothing in the command clears this object, so notes and changes add up over several runs unless
// the caller resets them.
FrameIIFormRun& FrameIIFormState()
{
    static FrameIIFormRun run{};
    return run;
}

namespace {
// Both are set by PanelFrameII and cleared by DoneFrameII. The button callback also needs
// xpanfFrameII to get from a panel back to its record.
LwXPanelFuncs* xpanfFrameII = nullptr;
LwXPanel* panelFrameII = nullptr;

// The null marks the end of the list. The number of names has to agree with kFrameIIModeCount,
// which SetFrameII uses for wrapping.
const char* const kModes[] = {"Left", "Centre", "Right", nullptr};

void DoneFrameII(void* inst)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    // Must come before the delete, because the panel and its Reset control carry the record as
    // their data.
    LwFrame::ClearForm(xpanfFrameII, panelFrameII, kFrameIIReset);
    LwFrame::DeleteRecord(d);
}

void DrawFrameII(void* inst, LwWireDrawAccess* access)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (d) LwFrame::Draw(access, d->snap, d->tool, d->dirty);
}

const char* HelpFrameII(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int DirtyFrameII(void* inst)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountFrameII(void* inst, LwToolEvent*)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleFrameII(void* inst, LwToolEvent*, int i, double pos[3])
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

int AdjustFrameII(void* inst, LwToolEvent* event, int i)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    // Without a record the handle index goes back unchanged, where the neighbouring callbacks
    // return 0.
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

int DownFrameII(void* inst, LwToolEvent* event)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    // One viewport serves all downs and lasts between calls, so a reference to it stays valid
    // after this returns.
    static LwViewport down_viewport;
    return d ? LwFrame::Down(event, down_viewport, d->tool, d->test) : 0;
}

void EventFrameII(void* inst, int code)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

void* GetFrameII(void* inst, std::uint32_t id)
{
    if (!inst) return nullptr;
    // The pointers lead into the static state and not into the record or a local, so they remain
    // valid after the call. Reset, the absent id and any unknown id have no value and give null.
    switch (id) {
        case kFrameIIMode:
            return &FrameIIState().mode;
        case kFrameIIWidth:
            return &FrameIIState().width;
        default:
            return nullptr;
    }
}

// A result of 0 means refused, with the stored values left as they were. After a value is stored,
// Accepted gets the tool, test and dirty, so the change reaches the tool as well as the form.
int SetFrameII(void* inst, std::uint32_t id, void* value)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (!d || !value) return 0;
    switch (id) {
        case kFrameIIMode:
            if (!LwFrame::FoldChoice(*static_cast<int*>(value), kFrameIIModeCount, FrameIIState().mode)) return 0;
            break;
        case kFrameIIWidth: {
            const double v = *static_cast<double*>(value);
            // Checked before the sign is folded, since a comparison with NaN is false and the line
            // below would store it as it is.
            if (!LwFrame::Storable(v)) return 0;
            FrameIIState().width = v < 0 ? -v : v;
            break;
        }
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

void BtnFrameIIResetClickFunc(LwXPanel* panel, std::uint32_t id)
{
    // The record comes from the data that PanelFrameII attached to this control. When none is
    // found the press is not counted.
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(LwFrame::FormData(xpanfFrameII, panel, id));
    if (!d) return;
    ++FrameIIState().presses;
    if (d->tool) d->tool->Reset();
    // Asks for a build, so the mesh follows the tool's reset state.
    d->test = kLwTestUpdate;
}

LwXPanel* PanelFrameII(void* inst)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kFrameIIMode, "Mode", "iChoice", "integer"},
        {kFrameIIWidth, "Width", "distance", "distance"},
        {kFrameIIReset, "Reset", "vButton", "vButton"},
    };
    static const LwFrame::FormTables<3> tables(kRows);
    // The hints form one flat run of words in which a 0 closes the ids of each hint, so a dropped
    // 0 would make the next hint read as ids. kFrameIIAbsent has no row in kRows and is there to
    // exercise a hint on a missing control.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kFrameIIMode,
                                  LwFrame::HintWord(kModes),
                                  0,
                                  kLwXpDivider,
                                  kFrameIIAbsent,
                                  0,
                                  kLwXpDivider,
                                  kFrameIIWidth,
                                  0,
                                  kLwXpButton,
                                  kFrameIIReset,
                                  LwFrame::HintWord(&BtnFrameIIResetClickFunc),
                                  0};
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFrameII, &SetFrameII, hints, d, &xpanfFrameII);
    // Without this the Reset callback would find no record and return early.
    if (panel && xpanfFrameII && xpanfFrameII->setData) xpanfFrameII->setData(panel, kFrameIIReset, d);
    panelFrameII = panel;
    return panel;
}

int TestFrameII(void* inst)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    return d ? LwFrame::Test(d->test) : 0;
}

const char* BuildFrameII(void* inst, LwMeshEditOp* op)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (!d || !d->out) return nullptr;
    // Counts each build that has a record and an output set, including those that draw no point.
    ++FrameIIState().builds;
    // The sets are read again from the current edit before anything is written, so the build
    // starts from the mesh as it now is.
    LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, 0, true, false);
    if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
    // A tool without a point handle adds no point, and the build still ends normally with test
    // cleared.
    if (d->tool && d->tool->m_pointHnd.Obj()) d->out->DrawPnt(d->tool->m_pointHnd->m_pos);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndFrameII(void* inst, int)
{
    st_FrameIITestData* d = static_cast<st_FrameIITestData*>(inst);
    if (d) LwFrame::End(*d);
}

// The slots go by position. The seventh, tenth and eleventh are null, so this tool has no callback
// for them.
LwToolFuncs g_funcs = {&DoneFrameII,   &DrawFrameII,  &HelpFrameII,   &DirtyFrameII, &CountFrameII,
                       &HandleFrameII, nullptr,       &AdjustFrameII, &DownFrameII,  nullptr,
                       nullptr,        &EventFrameII, &PanelFrameII};

int NotifyFrameII(LwXPanel*, std::uint32_t cid, std::uint32_t vid, int event)
{
    FrameIIFormRun& run = FrameIIFormState();
    run.notes.push_back({cid, vid, event});
    // The event is a set of bits, so it is masked and not compared. Each event is noted, but just
    // those with the value bit count as changes.
    if (event & kLwXpEventValue) ++run.changes;
    return 0;
}
}  // namespace

int Activate_q_FrameIITest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_FrameIITestData* d = LwFrame::NewRecord<st_FrameIITestData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestFrameII, &BuildFrameII, &EndFrameII);
    const bool made = LwFrame::CreateSets(*d);
    // Made after the sets, and not at all if they failed. The check below therefore covers both
    // failures, and DoneFrameII has to cope with a null tool. The names are given after it because
    // they dereference every set.
    if (made) d->tool = new (std::nothrow) ResetCounted<PointTool>();
    if (!made || !d->tool) {
        DoneFrameII(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->out->name = "out";
    d->in->name = "in";
    d->gobj->name = "gobj";
    d->snap->name = "snap";
    d->tool->name = "tool";
    LwFrame::Finish(d->tool, d->test);
    return 0;
}

int Activate_q_FrameIITestCmd(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    // With any other layer state the command ends with 0, the same result as a finished run, and
    // no edit is opened.
    if (!LwFrame::OneForegroundLayer(messages)) return 0;
    LwElements elements;
    LwMeshEditOp* op = LwFrame::BeginCommandEdit(elements);
    if (!op) return 0;
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    // An edit that was opened has to be closed. The null check above returns first because then
    // there is none to close.
    LwFrame::EndCommandEdit(op, 0);
    return 0;
}

int Activate_q_FrameIIFormCmd(int version, LwGlobalFunc global, void* local, void*)
{
    const LwMessageFuncs* messages = nullptr;
    const int begun = LwFrame::BeginCommand(version, global, local, messages);
    if (begun != 0) return begun;
    static constexpr LwFrame::FormRow kRows[] = {
        {kFrameIICount, "Count", "integer", "integer"},
        {kFrameIIColour, "Colour", "color", "color"},
    };
    static const LwFrame::FormTables<2> tables(kRows);
    static const char kTitle[] = "Frame II Test";
    const LwXPanelHint hints[] = {
        kLwXpNotify, LwFrame::HintWord(&NotifyFrameII), kLwXpTitle, 0, LwFrame::HintWord(kTitle), 0, 0};
    LwXPanelFuncs* xp = nullptr;
    LwXPanel* panel = LwFrame::CreateCommandForm(tables.ctl, tables.cdata, hints, xp);
    if (!panel) return 0;
    FrameIIFormRun& run = FrameIIFormState();
    const int count = 5;
    const double colour[3] = {0.5, 0.25, 1.0};
    // The values go in before post so that the form opens with 5 and the colour already shown.
    if (xp->formSet) {
        xp->formSet(panel, kFrameIICount, &count);
        xp->formSet(panel, kFrameIIColour, colour);
    }
    run.posted = xp->post ? xp->post(panel) : 0;
    // Read after a confirmed post and copied before destroy, since the pointer comes from the
    // panel. If the form is cancelled, run.count keeps its earlier value, and the panel is still
    // destroyed below.
    if (run.posted && xp->formGet)
        if (const int* v = static_cast<const int*>(xp->formGet(panel, kFrameIICount))) run.count = *v;
    if (xp->destroy) xp->destroy(panel);
    return 0;
}
