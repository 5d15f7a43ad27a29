// The part of a tool handle that the snapping reads: its position, the candidate at which it was
// placed and its construction constraint. The handle kinds of the tool framework derive from it.
#pragma once

#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/scene/EventPick.h"
#include "core/scene/SnapPlane.h"

#include "core/scene/Constr.h"

class Hnd : public SHandleObj {
public:
    Hnd() = default;
    Hnd(const Hnd&) = delete;
    Hnd& operator=(const Hnd&) = delete;
    ~Hnd() override = default;

    // A coordinate-system handle; the base and the other kinds answer false.
    virtual bool IsCsHnd() const { return false; }
    // The work plane of a coordinate-system handle's tool; null for the other kinds.
    virtual const SnapPlane* WorkUcs() const { return nullptr; }

    Vec3<double> m_pos{0.0, 0.0, 0.0};
    // Where the handle was placed (owned, may be empty).
    SObject<EventPick> m_pick;
    // The construction constraint (not owned, may be null).
    const Constr* m_constr = nullptr;
};
