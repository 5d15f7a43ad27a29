// ResetOptCmd, WebForumCmd, WebSupportCmd.
#include "hosts/c4d/C4dCommands.h"

#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "hosts/c4d/C4dLanguage.h"

#ifndef KALDO_C4D_FORUM_URL
// A build that defines this macro beforehand keeps its own value.
#define KALDO_C4D_FORUM_URL ""
#endif
#ifndef KALDO_C4D_SUPPORT_URL
#define KALDO_C4D_SUPPORT_URL ""
#endif

void ResetOptCmd::Execute(Scene&)
{
    SysIO* io = sys.ObjDefer();
    // Without a SysIO the question cannot be asked, so the options stay untouched, as they do when
    // the answer is 0.
    if (!io || io->MessageOkCancel(C4dGetUTF8("Reset KALDO options to default?"), "") == 0) return;
    // A missing options tree is not made here, whereas ResetOptCommand creates one first.
    if (Opt* opt = g_opt.Obj()) opt->SetDefaultOpt();
}

void OpenBuildPage(const char* address)
{
    // Null is tested first, so the first character is read only from a real string.
    if (address && address[0] != '\0') Web::OpenWebPage(address);
}

const char* WebForumCmd::Address() { return KALDO_C4D_FORUM_URL; }
void WebForumCmd::Execute(Scene&) { OpenBuildPage(Address()); }

const char* WebSupportCmd::Address() { return KALDO_C4D_SUPPORT_URL; }
void WebSupportCmd::Execute(Scene&) { OpenBuildPage(Address()); }
