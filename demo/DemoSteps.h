// The demo's shared helpers and the table of steps: each layer adds its source
// (demo/<Layer>Steps.cpp) and its rows to the table in main.cpp.
#pragma once

#include <string>
#include <vector>

#include "core/foundation/MemBlock.h"
#include "core/foundation/VEC.h"

using V3 = Vec3<double>;
using V2 = Vec2<double>;

// The temporary HOME of this run: every per-user file goes below it.
extern std::vector<char> g_home;

// Counts a passed check, or prints and keeps the failure; gives ok, so that a step reads:
// if (!Check(x, "what")) return false;
bool Check(bool ok, const char* what);
extern int g_checks_passed;
extern std::vector<std::string> g_checks_failed;
// A path below the temporary HOME written as "$HOME/...".
std::string InHome(const char* path);
void Title(const char* title);
std::vector<unsigned char> BlockBytes(const MemBlock& block);
void PrintHex(const char* title, const MemBlock& block);
const char* P3(const V3& v);

struct DemoStep {
    const char* layer;
    bool (*run)();
};

// The foundation's steps: memory block, text, collections and sorting, geometry, system services.
bool MemoryBlockStep();
bool TextStep();
bool CollectionsStep();
bool GeometryStep();
bool SystemStep();
// The cell layer's step.
bool CellsStep();
// The options layer's step.
bool OptionsStep();
// The toolkit's step.
bool ToolkitStep();
// The OpenGL backend's step (a toolkit frame drawn by OpenGL, written as a PNG).
bool OpenGlStep();
// The Cinema 4D build's software backend step (the same kind of frame drawn in memory, as a PNG).
bool SoftwareGxStep();
// The curves' and the mesh's steps.
bool CurvesStep();
bool MeshStep();
// The tools' step (a chain drawn by an event script and its export).
bool ToolsStep();
