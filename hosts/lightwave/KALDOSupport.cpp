// The support command's activation: the maker's support page in the browser.
#include "hosts/lightwave/KALDOSupport.h"

#include "core/foundation/SysIO.h"

#ifndef KALDO_LW_SUPPORT_URL
// Without the build setting, an accepted activation still returns 0 but opens no page.
#define KALDO_LW_SUPPORT_URL ""
#endif

const char* LwSupportAddress() { return KALDO_LW_SUPPORT_URL; }

int LwOpenSupportPage(int version, LwGlobalFunc global, const char* address)
{
    if (!LwAcceptActivation(version, kLwCommandSequenceVersion, global, false)) return 1;
    // The null test must stay first, since address[0] reads through the pointer.
    if (address && address[0] != '\0') Web::OpenWebPage(address);
    return 0;
}

// Only the built-in address is bound here; version check and result come from LwOpenSupportPage.
int Activate_q_KALDOSupport(int version, LwGlobalFunc global, void*, void*)
{
    return LwOpenSupportPage(version, global, LwSupportAddress());
}
