// The analyze tool's form: the one choice "Show Problem".
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AnalyzeTool.h"

// Shows the analyze tool's single choice and writes the picked entry straight into the options.
// PanelAnalyze gives the form GetAnalyze and SetAnalyze, which both work on
// OPTIONS::analyzeShowProblem; the record only lends SetAnalyze the test and dirty words it passes
// to LwFrame::Accepted.
LwXPanelFuncs* xpanfAnalyze = nullptr;
LwXPanel* panelAnalyze = nullptr;

void* GetAnalyze(void*, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    // The address of the option itself goes out, so no copy has to be kept alive; the record is
    // not needed for reading.
    return o && id == kAnalyzeShowProblem ? &o->analyzeShowProblem : nullptr;
}

int SetAnalyze(void* inst, std::uint32_t id, void* value)
{
    st_AnalyzeData* d = static_cast<st_AnalyzeData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !value || !o || id != kAnalyzeShowProblem) return 0;
    o->analyzeShowProblem = *static_cast<const int*>(value);
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

LwXPanel* PanelAnalyze(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kAnalyzeShowProblem, "Show Problem", "iChoice", "integer"}};
    static const LwFrame::FormTables<1> tables(kRows);
    // The position in this list is the stored value: 0 for open curve ends, 1 for loop
    // disconnections. The list is static because the hints carry only its address.
    static const char* mode[] = {LWMakeString("Open Curve Ends"), LWMakeString("Loop Disconnections"), nullptr};
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kAnalyzeShowProblem,
                                  LwFrame::HintWord(mode),
                                  0,
                                  kLwXpValue,
                                  kAnalyzeShowProblem,
                                  1,
                                  kLwXpDivider,
                                  kAnalyzeShowProblem,
                                  0,
                                  0};
    panelAnalyze = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetAnalyze, &SetAnalyze, hints, inst, &xpanfAnalyze);
    return panelAnalyze;
}
