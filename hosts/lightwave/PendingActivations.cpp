// The activations whose tools, commands and polygon types are not in this build yet: each checks
// the version, needs the module-wide objects, stores the global function and does nothing more.
// A server's line goes when its own activation comes.
#include "hosts/lightwave/servmain.h"

#define KALDO_LW_PENDING(name, expected)                                    \
    int name(int version, LwGlobalFunc global, void*, void*)                \
    {                                                                       \
        return LwAcceptActivation(version, expected, global, true) ? 0 : 1; \
    }

// clang-format off
#ifdef _WIN32
// The Windows build has no dxflib.
KALDO_LW_PENDING(Activate_q_DXFimport, kLwCommandSequenceVersion)
KALDO_LW_PENDING(Activate_q_DXFexport, kLwCommandSequenceVersion)
#endif
// clang-format on
