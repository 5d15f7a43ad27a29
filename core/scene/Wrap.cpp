#include "core/scene/Wrap.h"

// Without a host node factory (the LightWave build) there is nothing to create or delete: the
// node operations of the hosts come with their scene nodes.
void Wrap::CollapseToKaldo(Container<SSlave<Wrap>>&) {}
void Wrap::ConvertToMesh(Container<SSlave<Wrap>>&) {}
void Wrap::CleanupModifiers(Container<SSlave<Wrap>>&) {}
