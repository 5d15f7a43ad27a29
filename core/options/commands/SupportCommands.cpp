// ResetOptCmd and the pages.
#include "core/options/commands/SupportCommands.h"

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"

void ResetOptCmd::Execute(Scene&)
{
    SysIO* io = sys.ObjDefer();
    // Without a host interface nobody can be asked, which counts as a refusal, like the answer 0.
    if (!io || io->MessageOkCancel(LabelString("Reset KALDO options to default?"), "") == 0) return;
    // Obj rather than ObjDefer, so no tree is made merely to be reset.
    if (Opt* opt = g_opt.Obj()) opt->SetDefaultOpt();
}

void OpenBuildPage(const char* address)
{
    if (address && address[0] != '\0') Web::OpenWebPage(address);
}
