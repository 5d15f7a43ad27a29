// The command-sequence local a module's command is activated with (interface version 3): the
// Modeler commands it may evaluate and the mesh edit it may begin. Our own record, holding only
// what the module uses.
#pragma once

#include "standins/lightwave/LwMeshEdit.h"

// Selection modes of a command's edit: every element, the user's selection, the direct
// selection the edit itself changes.
enum : int { kLwEditSelGlobal = 0, kLwEditSelUser = 1, kLwEditSelDirect = 0x8002 };

struct LwModCommand {
    void* data;
    // Runs a Modeler command given as its text ("NEW", "SETALAYER 2"): 0 when it ran.
    int (*evaluate)(void* data, const char* command);
    // Opens a mesh edit (no point or polygon buffers given: 0 and 0) with the selection mode;
    // the edit's table, null when the host refuses one. The edit ends with the table's done.
    LwMeshEditOp* (*editBegin)(int pointBuf, int polyBuf, int selMode);
};
