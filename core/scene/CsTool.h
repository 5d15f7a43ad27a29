// The part of a construction tool that the UCS and the snapping read: the active handle, the
// handles, the work UCS and the plane point the tool keeps in work-UCS coordinates. The tool
// framework's construction tools derive from it.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"

class CsTool {
public:
    CsTool() = default;
    CsTool(const CsTool&) = delete;
    CsTool& operator=(const CsTool&) = delete;
    virtual ~CsTool();

    // The work UCS's origin moved by d (plane coordinates): the stored plane point follows.
    virtual void WorkUcsOriginModif(const Vec2<double>& d);

    SSlave<Hnd> m_activeHnd;
    Container<SSlave<Hnd>> m_hnds;
    Ucs m_workUcs;
    Vec2<double> m_planePnt{0.0, 0.0};
};
