// The segment tool: the edit tool that gives single edges an individual value. Every picked curve
// segment or surface boundary edge becomes its own SegValZone with one value handle at the middle
// of the edge; the offset tool reads the values as per-segment offsets (ExportOffsetParam). A
// SegZone is the zone of one picked edge without a value, the base of the round and loft tools'
// zones.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SObject.h"
#include "core/tools/EditTool.h"

class HndParam;

// One picked edge (an owned copy of its pick). It takes no further picks, and removing its pick
// empties it.
class SegZone : public Zone {
    KALDO_CELL_KEYS(SegZone, Zone)
public:
    // The zone part and a copy of the pick.
    SegZone(EditTool& tool, const GeomPick<double>& pick);
    // Without owner and pick: the kinds declaring tags of their own start so and call SetPick.
    SegZone() = default;

    int RemPick(const GeomPick<double>&) override { return 0; }
    // The other end of the segment becomes the designated one.
    void Reverse() override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    // The control points of the picked segment; false when the pick names none.
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    // 0 for a pick of the same edge, else -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // The segment (brush 1, disabled brush 0); by the flags the number 20 px back from the
    // designated end and an arrow 10 px along the segment's tangent there, pointing inwards.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_SEG; }

    // The control point at the pick's edge point index; false, out untouched, when there is none.
    bool CalcEndCp(Vec3<double>& out) const;
    // The picked segment, resolved through the geometry object; null when it names none.
    const BaseSegment<double>* PickSeg() const;
    const GeomPick<double>* Pick() const { return m_pick.Obj(); }

protected:
    // Owner and a copy of the pick (none when the copy cannot be made).
    void SetPick(EditTool& tool, const GeomPick<double>& pick);

    SObject<GeomPick<double>> m_pick;
};

// A segment zone with a value: "Offset" (0), driven by one handle at the middle of the edge.
class SegValZone : public DeclaredHCell<SegValZone, SegZone> {
    KALDO_CELL_KEYS(SegValZone, SegZone)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kOffset = kBaseTags };

    // The segment zone, its tags and the handle at the middle, bound to "Offset" and to the
    // value-type tag.
    SegValZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType);

    int Type() const override { return ZONE_SEG_VAL; }
    double Offset() const;
    // The middle of the picked edge: a curve segment's or a surface boundary segment's point at
    // its middle parameter, a polygon edge's centre; the origin for any other pick.
    Vec3<double> CalcMiddle() const;

    SSlave<Hnd> m_hnd;
};

class SegTool : public DeclaredHCell<SegTool, EditTool> {
    KALDO_CELL_KEYS(SegTool, EditTool)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kDistValType = kBaseTags };

    static HCell* Create() { return new SegTool(); }

    // The edit tool over the engine; "DistValType" becomes distance, always adjusted, unlimited.
    explicit SegTool(Snap& snap);
    // For the class registry: no engine, "DistValType" left as made.
    SegTool() = default;

    f_PickMask PickMask() const override { return PICK_GEOM_SEG | PICK_GEOM_SURF_EDG; }
    // Edge picks only: a copy aligned to its segment's nearer end becomes a new SegValZone;
    // answers its number, -1 for any other pick.
    int AddPick(const GeomPick<double>& pick, int) override;

    // ids: the engine's curve segments numbered uniquely (the curve of every number); offsets: one
    // per number, a curve segment zone's "Offset" (0 strictly inside +-tolerance); params: a
    // parameter per surface edge zone with its "Offset" as it stands. True when anything was
    // exported.
    bool ExportOffsetParam(DynamicArray<int>& ids, DynamicArray<double>& offsets, Container<HndParam>& params,
                           double tolerance);
};
