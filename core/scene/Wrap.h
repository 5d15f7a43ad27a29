// Scene nodes: a wrap stands for one node of the host scene (a parametric object, a product mesh
// object or a plain host node) and is owned by its Scene.
//
// This is the part of the node interface that the scene commands need; the node kinds, edit
// meshes and the hosts' node operations come with the scene layer.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"

class Wrap : public SHandleObj {
public:
    // Collapses the given wraps into product mesh objects.
    static void CollapseToKaldo(Container<SSlave<Wrap>>& wraps);
    // Replaces the objects of the given wraps by plain host meshes.
    static void ConvertToMesh(Container<SSlave<Wrap>>& wraps);
    // Deletes the given modifier objects that have no parent.
    static void CleanupModifiers(Container<SSlave<Wrap>>& wraps);
};
