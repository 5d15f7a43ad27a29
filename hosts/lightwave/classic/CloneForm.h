// The controls the clone objects' forms share: source, library, random and collision rows, their
// get and set over a clone object, their hints, and the common tail of an accepted edit.
#pragma once

#include <cstdint>
#include <vector>

#include "core/library/host/CloneObj.h"
#include "standins/lightwave/LwServices.h"

namespace clone_form {

enum : std::uint32_t {
    kSource = 0x8100,
    kSourceViewport = 0x8403,
    kPivotX = 0x8102,
    kPivotY = 0x8103,
    kPivotZ = 0x8104,
    kScale = 0x8105,
    kLibType = 0x8106,
    kInstances = 0x8107,
    kThumbnail = 0x8510,
    kShape = 0x8512,
    kLibrary = 0x8520,
    kPreviewRows = 0x8530,
    kRandom = 0x8502,
    kRandPos = 0x8503,
    kRandRot = 0x8504,
    kRandScale = 0x8505,
    kCollision = 0x8600,
    kRatio = 0x8601,
    kSelf = 0x8602,
    kScene = 0x8603,
};

// The value of a shared control, null while it shows none; handled false for another id.
void* Get(CloneObj& clone, std::uint32_t id, bool& handled);

// A shared control stored: 1 stored, 0 refused, -1 for another id. A "Lib Type" change refreshes
// the view of panel through funcs.
int Set(CloneObj& clone, std::uint32_t id, void* value, LwXPanelFuncs* funcs, LwXPanel* panel);

// The accepted edit's tail: the options saved, the clone refreshed, test and dirty 1; 2.
int Accepted(CloneObj& clone, int& test, int& dirty);

// The hints of the shared controls, appended to hints: the source, viewport and library type
// lists, the thumbnail's draw, zoom and drawing-area hints, the popups' functions, then the
// collision lists ("Self" only with self).
void AppendHints(std::vector<LwXPanelHint>& hints, bool self);

// The pieces of AppendHints for forms that order them otherwise: one shared string list (the
// source, viewport, library type, collision or "None"/"Del" texts of id; nothing for another id),
// and the thumbnail's three hints with the two pop-ups' functions.
void AppendList(std::vector<LwXPanelHint>& hints, std::uint32_t id);
void AppendLibraryHints(std::vector<LwXPanelHint>& hints);

// The form's library slot pointed at the clone's library.
void UseLibrary(CloneObj& clone, LwXPanelFuncs* funcs);

}  // namespace clone_form
