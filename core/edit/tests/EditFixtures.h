// Fixtures of the edit layer's tests: cells of the module's classes holding values off their
// defaults, for the stream round trips and the fuzz seeds.
#pragma once

#include "core/cell/model/Cell.h"

#include <memory>
#include <vector>

// One cell per filled form, each owned by the caller.
std::vector<std::unique_ptr<Cell>> FilledEditCells();
