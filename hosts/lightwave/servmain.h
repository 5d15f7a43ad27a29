// The module's face to Modeler: the exported descriptor and server table, the tool and command
// tag lists, the activations and their shared contract.
#pragma once

#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwServerList.h"
#include "standins/lightwave/LwModule.h"

inline constexpr int kLwServerCount = 110;
inline constexpr int kLwToolAndCommandCount = 107;
// Both counts checked against the list: each tool and command once, then the three polygon
// handlers, so the table's initialiser fills every record before the null one.
#define KALDO_LW_COUNT_ONE(suffix, list, act, group, label) +1
static_assert(0 KALDO_LW_SERVERS(KALDO_LW_COUNT_ONE, KALDO_LW_COUNT_ONE, KALDO_LW_COUNT_ONE, KALDO_LW_COUNT_ONE) ==
                  kLwToolAndCommandCount,
              "kLwToolAndCommandCount must match KALDO_LW_SERVERS");
#undef KALDO_LW_COUNT_ONE
static_assert(kLwServerCount == kLwToolAndCommandCount + 3, "the servers are the list and the three handlers");
// Entries of a tag list: user name, group, label, the end; "pol" before the end in some.
inline constexpr int kLwTagListSize = 4;
inline constexpr int kLwTagListPolSize = 5;

extern "C" {
KALDO_EXPORT extern const LwModuleDescriptor _mod_descrip;
// The servers and an all-null record.
KALDO_EXPORT extern const LwServerRecord ServerDesc[kLwServerCount + 1];
}

// The tag lists: module-wide, constant-initialised with the group and end entries; the user name
// and the label are filled from the language table once the module is loaded (FillServerLists).
#define KALDO_LW_DECLARE_LIST(suffix, list, act, group, label) extern LwTagInfo srvtag_##list[kLwTagListSize];
#define KALDO_LW_DECLARE_LIST_POL(suffix, list, act, group, label) extern LwTagInfo srvtag_##list[kLwTagListPolSize];
KALDO_LW_SERVERS(KALDO_LW_DECLARE_LIST, KALDO_LW_DECLARE_LIST_POL, KALDO_LW_DECLARE_LIST, KALDO_LW_DECLARE_LIST_POL)
#undef KALDO_LW_DECLARE_LIST
#undef KALDO_LW_DECLARE_LIST_POL

// The activations: 1 for another version than their class's, otherwise 0 after their work.
#define KALDO_LW_DECLARE_ACTIVATION(suffix, list, act, group, label) \
    int Activate_##act(int version, LwGlobalFunc global, void* local, void* serverData);
KALDO_LW_SERVERS(KALDO_LW_DECLARE_ACTIVATION, KALDO_LW_DECLARE_ACTIVATION, KALDO_LW_DECLARE_ACTIVATION,
                 KALDO_LW_DECLARE_ACTIVATION)
#undef KALDO_LW_DECLARE_ACTIVATION
int Activate_q_InstanceType(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_NurbCurveType2(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_NurbSurfaceType(int version, LwGlobalFunc global, void* local, void* serverData);

// What every activation does first: false for another version than expected, or when the
// module-wide objects are missing (Startup not run, or its allocations failed); otherwise, with
// storeGlobal, the host's global function becomes the one globalm asks, and true.
bool LwAcceptActivation(int version, int expected, LwGlobalFunc global, bool storeGlobal);

// Fills the tool and command lists' user names and labels from the language table (which reads
// the language choice on first use). Run by the module's one static initialiser.
void FillServerLists();
