// The frame's test tool: activation, callbacks, build and form over the frame's helpers.
#include "hosts/lightwave/tests/FrameTestTool.h"

#include "core/options/Opt.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Runs a small tool for the host through callbacks that cast the instance back to its record,
// check it for null and leave most of the work to LwFrame. Activation allocates the record and its
// members and hands both record and callbacks to the host. Form sets, the reset button and tool
// events leave their request in the record's test field, which TestFrameTest reports and a
// finished build sets back to kLwTestNothing. The record pointer, the panel functions and the
// panel are module-wide, so just the latest record and form are tracked.
std::vector<std::string>& FrameTestOrder()
{
    static std::vector<std::string> order;
    return order;
}

namespace {
// Set once activation has succeeded. It does not own the record, which DoneFrameTest deletes.
st_FrameTestData* g_record = nullptr;
LwXPanelFuncs* xpanfFrameTest = nullptr;
// The form the panel made: done clears its user data.
LwXPanel* panelFrameTest = nullptr;

// A choice is stored as its position here, so 2 is "Dark Green"; the closing null ends the list.
const char* const kColours[] = {"Black", "Dark Blue", "Dark Green", "Dark Red", "Purple", "Brown", "Gray",
                                "Blue",  "Green",     "Red",        "Magenta",  "Orange", "White", nullptr};
// Counts the names without the closing null. It must change together with kColours, because
// SetFrameTest folds choices by it.
constexpr int kColourCount = 13;

// Also cleans up after a failed activation, so it has to cope with a tool that was never made.
void DoneFrameTest(void* inst)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (!d) return;
    // The tool goes before the sets, which makes it the first name in the destruction log.
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    // A later activation may have put its own record here, and that one must stay.
    if (g_record == d) g_record = nullptr;
    // Must come before the delete: the reset button still holds d as its user data, and a later
    // press would otherwise reach a freed record.
    LwFrame::ClearForm(xpanfFrameTest, panelFrameTest, kFrameTestReset);
    delete d;
}

void DrawFrameTest(void* inst, LwWireDrawAccess* access)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (d) LwFrame::Draw(access, d->snap, d->tool, d->dirty);
}

const char* HelpFrameTest(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int DirtyFrameTest(void* inst)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountFrameTest(void* inst, LwToolEvent*)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleFrameTest(void* inst, LwToolEvent*, int i, double pos[3])
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

int AdjustFrameTest(void* inst, LwToolEvent* event, int i)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    // Without a record the handle index goes back unchanged, not as 0.
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

int DownFrameTest(void* inst, LwToolEvent* event)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    // Being static, it is built once and shared by all records.
    static LwViewport viewport;
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}

void EventFrameTest(void* inst, int code)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int* SketchColour()
{
    Opt* opt = g_opt.Obj();
    Tag* tag = opt ? opt->TagValueAt(Opt::kSketchColor) : nullptr;
    return tag ? tag->IntM() : nullptr;
}

// Answers with the address of the live value, not of a copy. The reset button holds no value, so
// its id gets null like an unknown one.
void* GetFrameTest(void* inst, std::uint32_t id)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (!d) return nullptr;
    switch (id) {
        case kFrameTestColor:
            return SketchColour();
        case kFrameTestOffset:
            return &d->offset;
        default:
            return nullptr;
    }
}

// A refused value answers 0 and leaves test and dirty alone; LwFrame::Accepted is reached just
// after a store.
int SetFrameTest(void* inst, std::uint32_t id, void* value)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (!d || !value) return 0;
    switch (id) {
        case kFrameTestColor: {
            int folded = 0;
            Opt* opt = g_opt.Obj();
            Tag* tag = opt ? opt->TagValueAt(Opt::kSketchColor) : nullptr;
            // Folding comes before IntDirt, so a refused choice never asks for the writable cell.
            if (!tag || !LwFrame::FoldChoice(*static_cast<int*>(value), kColourCount, folded)) return 0;
            int* cell = tag->IntDirt();
            if (!cell) return 0;
            *cell = folded;
            break;
        }
        case kFrameTestOffset: {
            const double v = *static_cast<double*>(value);
            // Tested before the store, so a refused number leaves the old offset in place.
            if (!LwFrame::Storable(v)) return 0;
            d->offset = v;
            break;
        }
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// A click brings the panel and control id but no instance, so the record comes from the user data
// that PanelFrameTest stored under the reset id.
void BtnFrameTestResetClickFunc(LwXPanel* panel, std::uint32_t id)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(LwFrame::FormData(xpanfFrameTest, panel, id));
    if (!d) return;
    ++d->presses;
    if (d->tool) d->tool->Reset();
    d->test = kLwTestUpdate;
}

LwXPanel* PanelFrameTest(void* inst)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kFrameTestColor, "Sketch Color", "iChoice", "integer"},
        {kFrameTestOffset, "Offset", "distance", "distance"},
        {kFrameTestReset, "Reset", "vButton", "vButton"},
    };
    // Static, so the tables stay valid after this function has returned the panel.
    static const LwFrame::FormTables<3> tables(kRows);
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kFrameTestColor,
                                  LwFrame::HintWord(kColours),
                                  0,
                                  kLwXpDivider,
                                  kFrameTestOffset,
                                  0,
                                  kLwXpButton,
                                  kFrameTestReset,
                                  LwFrame::HintWord(&BtnFrameTestResetClickFunc),
                                  0};
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFrameTest, &SetFrameTest, hints, d, &xpanfFrameTest);
    if (panel && xpanfFrameTest && xpanfFrameTest->setData) xpanfFrameTest->setData(panel, kFrameTestReset, d);
    panelFrameTest = panel;
    return panel;
}

int TestFrameTest(void* inst)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    return d ? d->test : 0;
}

// Returns null on every path, so builds and rereads are what show whether a build ran and read the
// mesh again.
const char* BuildFrameTest(void* inst, LwMeshEditOp* op)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (!d || !d->elements) return nullptr;
    ++d->builds;
    if (LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, false)) ++d->rereads;
    if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
    if (d->tool && d->tool->m_pointHnd.Obj()) d->elements->DrawPnt(d->tool->m_pointHnd->m_pos);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndFrameTest(void* inst, int)
{
    st_FrameTestData* d = static_cast<st_FrameTestData*>(inst);
    if (d) LwFrame::End(*d);
}

// Filled by position, so the order must follow LwToolFuncs; a null slot is a callback this tool
// does not offer.
LwToolFuncs g_funcs = {&DoneFrameTest,   &DrawFrameTest,  &HelpFrameTest,   &DirtyFrameTest, &CountFrameTest,
                       &HandleFrameTest, nullptr,         &AdjustFrameTest, &DownFrameTest,  nullptr,
                       nullptr,          &EventFrameTest, &PanelFrameTest};
}  // namespace

st_FrameTestData* FrameTestRecord() { return g_record; }

int Activate_q_FrameTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_FrameTestData* d = LwFrame::NewRecord<st_FrameTestData>();
    if (!d) return 1;
    // The host's structure is filled before the sets exist, so the failure path has to empty it
    // again or it would keep pointing at a deleted record.
    LwFrame::FillTool(host, d, &g_funcs, &TestFrameTest, &BuildFrameTest, &EndFrameTest);
    const bool made = LwFrame::CreateSets(*d);
    // The nothrow form gives null instead of throwing, so one test covers a failed tool and failed
    // sets.
    if (made) d->tool = new (std::nothrow) Recorded<PointTool>();
    if (!made || !d->tool) {
        DoneFrameTest(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Names are given once all members exist; members destroyed by a failed activation log "?"
    // instead.
    d->elements->name = "elements";
    d->snapElements->name = "snapElements";
    d->gobj->name = "gobj";
    d->snap->name = "snap";
    d->tool->name = "tool";
    g_record = d;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}

int Activate_q_FrameTestCmd(int version, LwGlobalFunc global, void*, void*)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    const LwMessageFuncs* m = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    // A table without an info function counts as a missing one, so both cases answer 2.
    if (!m || !m->info) return 2;
    m->info("done", nullptr);
    return 0;
}
