// The rows every stair form shares (ids 0x8400 to 0x8019): sketch colour, surface, geometry,
// reduce, sides per segment, the step type, depth, snap, height, thickness and offset, the
// railing and the beams, over the options and the construction tool that the step options link
// (the link's depth type decides "in 2D"; an empty link reads as 3D).
#pragma once

#include <cstdint>

class Tag;

// The row's value for the form's get; null for an id that is not a step row, a row whose
// condition fails, or without the options.
void* GetStairStepsRow(std::uint32_t id);
// Stores value into the row (folds, clamps and refusals of the row); 1 when stored, 0 when the
// id is not a step row or the value is refused. The caller's form does the accepted tail. The
// beam "Count" keeps at least 1 unless countAsTyped (the builder builds no beams from a count
// it cannot hold).
int SetStairStepsRow(std::uint32_t id, void* value, bool countAsTyped = false);
// Whether id is one of the 18 step rows.
bool IsStairStepsRow(std::uint32_t id);
// Whether the step options' linked tool draws in 2D (the rows' "in 2D").
bool StairFormIn2D();
// v folded into 0 .. n - 1 and stored into t (dirtied first); 1 when stored.
int StairFoldStore(Tag* t, int v, int n);
