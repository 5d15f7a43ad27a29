// InstallLwPlatform on Windows: the plug-ins' Windows table (the profile folder by CSIDL_PROFILE,
// the 8-bit colour chooser) over the foundation's bodies.
#include "hosts/lightwave/LwSysIO.h"
#include "platform/windows/WinSysIO.h"

void InstallLwPlatform() { SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_PlugIn)); }
