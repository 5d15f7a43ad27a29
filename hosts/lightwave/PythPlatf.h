// The script runner of the LightWave build.
#pragma once

#include "core/foundation/Path.h"

// Runs nothing in this build: false.
bool ExecutePythonScript(const Path<char>& script);
