// The module-wide objects of the LightWave build, which Startup makes and every tool uses, and
// the module's start-up and shut-down.
//
// The holders are constant-initialised (empty before any static initialiser runs) and defined in
// one file, in the order lw_ucs, lw_scene, lw_wrap: at unload the wrap goes before the scene it
// is bound to.
#pragma once

#include "core/foundation/SObject.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"

class LwScene;

extern constinit SObject<Ucs> lw_ucs;
extern constinit SObject<LwScene> lw_scene;
// The wrap of the current Modeler mesh, an LwWrap on lw_scene.
extern constinit SObject<Wrap> lw_wrap;

extern "C" {
// Makes what is missing of the module-wide objects: both class tables (64 slots) and the
// registration, the options record and tree, a zeroed UCS, the scene, the wrap on it; installs
// the host's hooks. Always the value 4, which the host keeps and hands to Shutdown.
void* Startup();
// Saves the language choice, empties and releases both class tables, releases the wrap, then the
// options record and tree, the UCS and the scene, and takes the hooks out. Ignores its argument.
void Shutdown(void* serverData);
}

// The module-wide objects all exist (activations do nothing without them).
bool LwModuleReady();
