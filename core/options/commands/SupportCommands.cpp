// ResetOptCmd, WebForumCmd, WebSupportCmd.
#include "core/options/commands/SupportCommands.h"

#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"

void ResetOptCmd::Execute(Scene&)
{
    SysIO* io = sys.ObjDefer();
    if (!io || io->MessageOkCancel(LabelString("Reset KALDO options to default?"), "") == 0) return;
    if (Opt* opt = g_opt.Obj()) opt->SetDefaultOpt();
}

void OpenBuildPage(const char* address)
{
    if (address && address[0] != '\0') Web::OpenWebPage(address);
}

constinit const char* WebForumCmd::s_address = nullptr;
constinit const char* WebSupportCmd::s_address = nullptr;

const char* WebForumCmd::Address() { return s_address ? s_address : ""; }
const char* WebForumCmd::SetAddress(const char* address)
{
    const char* previous = s_address;
    s_address = address;
    return previous;
}
void WebForumCmd::Execute(Scene&) { OpenBuildPage(Address()); }

const char* WebSupportCmd::Address() { return s_address ? s_address : ""; }
const char* WebSupportCmd::SetAddress(const char* address)
{
    const char* previous = s_address;
    s_address = address;
    return previous;
}
void WebSupportCmd::Execute(Scene&) { OpenBuildPage(Address()); }
