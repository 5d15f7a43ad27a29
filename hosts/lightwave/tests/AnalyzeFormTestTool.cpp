// The analyze form's test tool and its table.
#include "hosts/lightwave/tests/AnalyzeFormTestTool.h"

#include "hosts/lightwave/classic/frame/LwToolFrame.h"

const XPanelTable& AnalyzeFormTable()
{
    using S = XPanelSet;
    static const XPanelTable table{
        "analyze",
        {{kAnalyzeShowProblem, "Show Problem", "iChoice", "integer"}},
        {kLwXpStringList, kLwXpValue, kLwXpDivider},
        {0x8001},
        {
            // Stored as given, out of the list too.
            {kAnalyzeShowProblem, S::Int, {5}, 2, {5}, true, 1, 1},
            {kAnalyzeShowProblem, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kAnalyzeShowProblem, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    return table;
}

namespace {
st_AnalyzeData* Rec(void* inst) { return static_cast<st_AnalyzeData*>(inst); }

void DoneAnalyzeForm(void* inst)
{
    st_AnalyzeData* d = Rec(inst);
    xpanfAnalyze = nullptr;
    panelAnalyze = nullptr;
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
}

int DirtyAnalyzeForm(void* inst)
{
    const st_AnalyzeData* d = Rec(inst);
    return d && d->dirty ? kLwDirtyWireframe | kLwDirtyHelp : 0;
}

int TestAnalyzeForm(void* inst)
{
    st_AnalyzeData* d = Rec(inst);
    return d ? d->test : 0;
}

const char* BuildAnalyzeForm(void* inst, LwMeshEditOp*)
{
    if (st_AnalyzeData* d = Rec(inst)) d->test = kLwTestNothing;
    return nullptr;
}

void EndAnalyzeForm(void* inst, int)
{
    if (st_AnalyzeData* d = Rec(inst)) d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneAnalyzeForm, nullptr, nullptr, &DirtyAnalyzeForm, nullptr, nullptr,      nullptr,
                       nullptr,          nullptr, nullptr, nullptr,           nullptr, &PanelAnalyze};
}  // namespace

int Activate_q_AnalyzeFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_AnalyzeData* d = LwFrame::NewRecord<st_AnalyzeData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestAnalyzeForm, &BuildAnalyzeForm, &EndAnalyzeForm);
    d->test = kLwTestUpdate;
    return 0;
}
