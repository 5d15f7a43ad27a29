// Tool handles: the points of an interactive tool that the user grabs in a viewport. A handle
// follows the snapped cursor (MoveHnd) or changes the value it is bound to (AdjustValue); HVal
// holds that binding, a value tag and a ValType tag. Handles are their own masters: tools and
// zones keep slaves, and deleting a handle makes them read null. The handle kinds of the tool
// framework derive from Hnd.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/scene/Constr.h"
#include "core/scene/EventPick.h"
#include "core/scene/SnapPlane.h"

#include <cfloat>
#include <cstdint>

class BEvent;
class Tag;
class ValType;
class Viewport;

// How a viewport sees a plane (Viewport::CalcAlignment): edge-on, face-on, neither (and every
// perspective view).
enum e_Alignment : int32_t { ALIGN_EDGE = 0, ALIGN_FACE = 1, ALIGN_OTHER = 2 };

class BHnd {
public:
    BHnd() = default;
    BHnd(const BHnd&) = default;
    BHnd& operator=(const BHnd&) = default;
    virtual ~BHnd() = default;

    virtual void Refresh() {}
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual void Enable() { m_enabled = true; }
    virtual void Disable() { m_enabled = false; }
    virtual void SetInvisible(bool invisible) { m_invisible = invisible; }

    // A disabled handle is neither drawn nor hit; an invisible one is not drawn.
    bool m_enabled = true;
    bool m_invisible = false;
};

// The value a handle drives: the tag of a cell holding one double (DblCell and its kinds) and the
// tag of the ValType that says how it is shown, adjusted and limited.
class HVal {
public:
    // The limits of the bound range: (0, max) for 1, (-max, 0) for 2, (m_min, m_max) for 3,
    // unlimited otherwise and without a type tag.
    void CalcMinMax(double& min, double& max) const;
    // v held to the range's limits (the minimum wins when they cross); v itself without a type
    // tag or for an unlimited range.
    double CalcLimitedVal(double v) const;
    // The value := the limited down value + d, its tag dirtied first; nothing without a value tag.
    void OffsetValDirt(double d);
    // The value := the limited v, its tag dirtied first; nothing without a value tag.
    void SetValDirt(double v);
    // Mouse movement adjusts the value: rule 0 always, rule 1 with Shift; never without a type tag.
    bool IsValAdjust(bool shift) const;

    // The bound ValType, null without one.
    const ValType* Type() const;
    // The value kind of the type tag, -1 without one.
    int Kind() const;
    // The value of the value tag's cell; false without a value tag or a double cell.
    bool Value(double& out) const;

    SSlave<Tag> m_valTag;
    double m_downVal = 0.0;
    SSlave<Tag> m_typeTag;
    double m_min = -DBL_MAX;
    double m_max = DBL_MAX;
};

class Hnd : public BHnd, public SHandleObj {
public:
    explicit Hnd(const Vec3<double>& pos = {0.0, 0.0, 0.0}, int priority = 0);
    Hnd(const Vec3<double>& pos, int priority, Tag& value);
    Hnd(const Vec3<double>& pos, Tag& value, Tag& type);
    // The position stays at the origin until the owner sets it.
    Hnd(Tag& value, Tag& type);
    Hnd(const Hnd&) = delete;
    Hnd& operator=(const Hnd&) = delete;
    // Slaves read null from its start; the pick, the constraint and both tag slaves go with it.
    ~Hnd() override;

    bool IsThisSM() const override { return true; }
    const SMaster<Hnd>* ThisSMC() const override { return &m_self; }
    const SMaster<Hnd>* ThisSLC() const override { return &m_self; }
    SMaster<Hnd>* ThisSM() override { return &m_self; }
    SMaster<Hnd>* ThisSL() override { return &m_self; }

    // Enabled and visible again; the pick and the constraint are dropped.
    virtual void Reset();
    // Records the press: down position, and the down value when a value is bound.
    virtual void DownHnd();
    // Follows the snapped point; an orthographic view keeps the coordinate along its view axis.
    virtual void MoveHnd(const BEvent& event);
    // Changes the value by the horizontal travel since the press, by the value kind.
    virtual void AdjustValue(const BEvent& event);
    virtual void SetValue(double v) { m_val.SetValDirt(v); }
    virtual void OffsetValue(double d) { m_val.OffsetValDirt(d); }
    // The normal at the handle: a gizmo's UCS Z; on an edge, from the constraint's neighbours;
    // else the pick's; (0, 0, 0) without a pick.
    virtual Vec3<double> CalcNorm() const;
    // Whether the handle cannot be hit at all in a viewport of this alignment.
    virtual bool IsDisabledViewport(e_Alignment) const { return !m_enabled; }
    // Whether it is hit only within the grip, never as the nearest handle.
    virtual bool IsGripONLY(e_Alignment) const { return true; }
    virtual bool IsCsHnd() const { return false; }
    virtual bool IsDepthHnd() const { return false; }
    virtual bool IsOriginHnd() const { return false; }
    virtual int GetCsHndType() const { return 0; }
    virtual bool IsRayHnd() const { return false; }
    virtual bool IsRadAngHnd() const { return false; }
    virtual bool IsPivot() const { return false; }
    virtual bool CanBePivot() const { return false; }
    virtual bool CanBeMoveByPivot() const { return false; }
    // A point at the position, when visible and enabled.
    virtual void Draw(Viewport& v);
    // The work plane of a gizmo handle's tool; null for the other kinds.
    virtual const SnapPlane* WorkUcs() const { return nullptr; }

    // Position, down position and a copy of the other's pick (or none).
    void CopyPos(const Hnd& other);
    // The value beside the handle by its kind; nothing when invisible, disabled or unbound.
    void DrawValue(Viewport& v) const;

    // The handle a press grabs: within the grip (a square in orthographic views, a circle in
    // perspective), the highest priority, on ties the earliest; empty when none.
    static void CalcSnapToHnd(SSlave<Hnd>& active, Container<SSlave<Hnd>>& handles, const BEvent& event,
                              e_Alignment alignment);
    // The nearest handle when nothing was hit; a non-gizmo active handle stays. No distance limit.
    static void CalcSnapToNearest(SSlave<Hnd>& active, Container<SSlave<Hnd>>& handles, const BEvent& event,
                                  const SnapPlane& ucs);

    SMaster<Hnd> m_self;
    int m_priority = 0;
    Vec3<double> m_pos{0.0, 0.0, 0.0};
    Vec3<double> m_downPos{0.0, 0.0, 0.0};
    HVal m_val;
    // Where the handle was placed (owned, may be empty).
    SObject<EventPick> m_pick;
    // The construction constraint its tool attached (owned, may be empty).
    SObject<Constr> m_constr;

    // Screen x and y coordinate indices of the orthographic views by view kind mod 3.
    static constexpr int xaxis[3] = {2, 0, 0};
    static constexpr int yaxis[3] = {1, 2, 1};
};
