// ExecutePythonScript: no script runner in the LightWave build.
#include "hosts/lightwave/PythPlatf.h"

bool ExecutePythonScript(const Path<char>&) { return false; }
