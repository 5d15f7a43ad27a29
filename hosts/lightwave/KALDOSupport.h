// The support command: the maker's support page in the browser.
#pragma once

#include "hosts/lightwave/servmain.h"

// The support page's address, the build setting KALDO_LW_SUPPORT_URL; empty: none.
const char* LwSupportAddress();
// The activation with the address it opens: 1 for a version other than the command's (nothing
// opened), else 0 whether or not the page opened; an empty or null address opens nothing. The
// global function is never stored.
int LwOpenSupportPage(int version, LwGlobalFunc global, const char* address);
