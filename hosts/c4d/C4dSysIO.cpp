// C4dSysIO: the plug-in folder through the host.
#include "hosts/c4d/C4dSysIO.h"

#include <new>

#include "hosts/c4d/C4dLanguage.h"
#include "standins/c4d/C4dApi.h"

SysIO* MakeC4dSysIO() { return new (std::nothrow) C4dSysIO(); }

bool C4dSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    path.SetString(C4dToUtf8(GeGetPluginPath().GetString()).Text());
    return true;
}
