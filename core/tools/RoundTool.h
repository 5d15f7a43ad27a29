// The round tool: the edit tool that rounds corners. A click on the corner of a curve, on the edge
// shared by two surfaces, or on two open curve ends one after the other becomes a RoundZone with a
// radius handle (between two open ends also two RoundRayHnds that slide along the curves'
// tangents). The command that owns the tool computes the rounding afterwards: the surface-edge
// zones through ExportFillet, the curve zones from the zones themselves. RoundObjOpt holds the
// tool's options; the options tree keeps one under "Round".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/options/OptionCells.h"
#include "core/tools/CsHnd.h"
#include "core/tools/EditTool.h"
#include "core/tools/SegTool.h"

class HndParam;
class RoundZone;

// The round tool's options: "Mode" (ec_RoundMode 0), "AngleThresh" (0.0349 rad: corners and edges
// turning by less are not rounded), "ShowHnd" (0), "ShowRadius" (0).
class RoundObjOpt : public OptionCell<RoundObjOpt> {
    KALDO_CELL_KEYS(RoundObjOpt, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kMode = kBaseTags, kAngleThresh, kShowHnd, kShowRadius };
    static constexpr double kDefaultAngleThresh = 0.0349;
    static HCell* Create() { return new RoundObjOpt(); }
};

// What a round zone rounds.
enum e_FilletHndMode : int {
    FILLET_HND_ENDS = 0,    // two open curve ends
    FILLET_HND_CORNER = 1,  // a corner of a curve
    FILLET_HND_EDGE = 2     // an edge shared by two surfaces
};

// A handle sliding along the tangent of an open curve end, outwards. Dragged, it also sets its
// zone's radius from the distance left to the corner (fillet and chamfer; blend keeps it).
class RoundRayHnd : public RayHnd {
public:
    // The ray handle of pick; its ray is the segment's tangent at the picked end, pointing away
    // from the segment (closed curves too).
    RoundRayHnd(RoundZone& zone, const CurPick<double>& pick, const ec_RoundMode& mode, const GObj& object, Tag& value,
                Tag& type);

    // The ray handle's move, then for a fillet or a chamfer the radius from the remaining distance
    // a = |ray origin - radius handle| - value (at least 0): a·tan(θ/2) or a·2·sin(θ/2), θ the
    // angle between the two rays. A mode outside fillet and chamfer, and θ above π - 0.001 (an
    // unbounded fillet), leave the radius.
    void MoveHnd(const BEvent& event) override;

    // Rays more nearly opposite than this leave the radius.
    static constexpr double kMaxRayAngle = 3.141592653589793 - 0.001;

    const ec_RoundMode* m_mode;  // the tool's "Mode", not owned
    RoundZone* m_zone;           // the zone owns the handle
};

class RoundZone : public DeclaredHCell<RoundZone, Zone> {
    KALDO_CELL_KEYS(RoundZone, Zone)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kRadius = kBaseTags, kRay0Dist, kRay1Dist };

    // The zone of tool with copies of both picks and its radius handle on "Radius" and radiusType.
    // Kind 1: the handle at the corner (the second pick's end point); kind 2: at the middle of the
    // first pick's edge. Kind 0: two ray handles, both on "Ray0Dist" and rayType, at value 1.0,
    // and the radius handle where the two rays' lines come nearest (the middle of their origins
    // for parallel rays) until the fillet code places it.
    RoundZone(EditTool& tool, const ec_RoundMode& mode, e_FilletHndMode kind, const GeomPick<double>& first,
              const GeomPick<double>& second, Tag& radiusType, Tag& rayType);
    RoundZone() = default;

    // The angle at the joint in radians: kind 1 between the tangents at the corner, kind 2 between
    // the surfaces' normals at the middle of their edges (0 for a pick naming nothing); kind 0 the
    // largest double.
    double CalcThreshAngle() const;

    // Copies of the first and the second pick.
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    // 0 for a curve pick at the end point of a stored curve pick's segment (a parameter counts as
    // its nearer end) or a surface pick of the first pick's edge; else -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // Brush 1 enabled, 0 disabled: kinds 0 and 1 the picked halves of both segments at their
    // picked ends, kind 2 the first pick's edge.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_ROUND; }

    // The radius handle's value; 0 without one.
    double Radius() const;
    const GeomPick<double>* First() const { return m_first.Obj(); }
    const GeomPick<double>* Second() const { return m_second.Obj(); }

    e_FilletHndMode m_kind = FILLET_HND_ENDS;
    SObject<GeomPick<double>> m_first;
    SObject<GeomPick<double>> m_second;
    // The handles, owned through the zone's handle list; the ray handles only for kind 0.
    SSlave<Hnd> m_rayHnd0;
    SSlave<Hnd> m_rayHnd1;
    SSlave<Hnd> m_radiusHnd;
};

class RoundTool : public DeclaredHCell<RoundTool, EditTool> {
    KALDO_CELL_KEYS(RoundTool, EditTool)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kData = kBaseTags, kRoundValType, kRayValType };
    // Curve segments, their ends and surface edges.
    static constexpr f_PickMask kPickMask = 560;

    static HCell* Create() { return NewNoted<RoundTool>(); }

    // The edit tool over the engine, no pending end, Reset; "RoundValType" := distance, always
    // adjusted, not negative, "RayValType" := distance, adjusted with Shift, not negative (written
    // without dirtying).
    explicit RoundTool(Snap& snap);
    RoundTool();

    f_PickMask PickMask() const override { return kPickMask; }
    // The zone number the pick made, or -1: an open curve end pairs with the pending end into a
    // kind-0 zone or becomes the pending end (a SegZone); a curve corner makes a kind-1 zone, an
    // edge shared by exactly two surfaces a kind-2 zone, each kept only when its angle is at least
    // "AngleThresh".
    int AddPick(const GeomPick<double>& pick, int count) override;
    // The tags' defaults, then both value types' ranges not negative again (dirtied), so radii and
    // ray distances never go below 0.
    void DefaultTags() override;

    // Deletes the round zones whose angle is below "AngleThresh", from the last zone to the first,
    // the last zone taking each gap. Open-end pairs and the pending end stay.
    void ReduceAngleThresh();
    // For every kind-2 zone in zone order a copy of its first pick with its radius; true when
    // anything was appended. The tolerance is not used.
    bool ExportFillet(Container<HndParam>& out, double tolerance);

    // The validator: no empty zone slot; every segment zone is the pending end; every round zone
    // has a kind of 0 to 2, both picks and its radius handle, and exactly for kind 0 two ray
    // handles that name it as their zone.
    bool IsRoundValid() const;

    RoundObjOpt* DataP() const;
    // "Mode" as stored (-1 for a value read outside the enumeration); the fillet without options.
    const ec_RoundMode& Mode() const;
    double AngleThresh() const;

    // The open curve end clicked first and not yet paired; empty once its zone is gone.
    SSlave<SegZone> m_pendingEnd;

private:
    // The zone appended and its number, or deleted (with its handle entries) and -1 when its angle
    // is below the threshold.
    int AppendByAngle(RoundZone* zone);
    // A zone of kind between the picks, with the tool's mode and value types; null without them.
    RoundZone* MakeZone(e_FilletHndMode kind, const GeomPick<double>& first, const GeomPick<double>& second);
    int AddOpenEnd(const CurPick<double>& end);
};
