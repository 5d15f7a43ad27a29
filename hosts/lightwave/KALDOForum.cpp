// The forum command's activation: the maker's forum page in the browser.
#include "core/foundation/SysIO.h"
#include "hosts/lightwave/servmain.h"

#ifndef KALDO_LW_FORUM_URL
#define KALDO_LW_FORUM_URL ""
#endif

// The forum's address, a build setting; an empty one opens nothing.
const char* LwForumAddress() { return KALDO_LW_FORUM_URL; }

// It opens a page only: the global function is not stored.
int Activate_q_KALDOForum(int version, LwGlobalFunc global, void*, void*)
{
    if (!LwAcceptActivation(version, kLwCommandSequenceVersion, global, false)) return 1;
    if (LwForumAddress()[0] != '\0') Web::OpenWebPage(LwForumAddress());
    return 0;
}
