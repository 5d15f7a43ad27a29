// The "UCS off" command, and the step both UCS mode commands share.
#include "hosts/lightwave/classic/q_UCSoff.h"

#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "standins/lightwave/LwServices.h"

// Writes the mode into the option's cell before the panel is shown and the options are saved, so
// both already see the new value. A missing tag or cell skips only that write: the panel, the save
// and the message still follow, and the result is still 0.
int UcsModeCommand(int version, LwGlobalFunc global, int mode, const char* text)
{
    if (!LwFrame::Accept(version, kLwCommandSequenceVersion, global)) return 1;
    if (Tag* t = UcsModeTag())
        if (int* cell = t->IntDirt()) *cell = mode;
    showSNAPpanel(true);
    showSNAPpanel(true);
    SaveOptions(options, g_opt);
    // Without the message table the command still succeeds, silently.
    const auto* messages = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    if (messages && messages->info) messages->info(LWMakeString(text), nullptr);
    return 0;
}

int Activate_q_UCSoff(int version, LwGlobalFunc global, void*, void*)
{
    return UcsModeCommand(version, global, 0, "UCS off");
}
