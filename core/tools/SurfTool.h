// The surface tool: the edit tool of whole NURBS surfaces (the material, extrusion and information
// tools and the surface clone object hold one). Picked surfaces gather into SurfZones, connected
// surfaces into one zone, each zone with an optional value handle at the centre of its first
// surface. EdgZone is the zone of one surface edge with a ray handle along it (the loft tool builds
// its zones from it).
//
// Zones keep copies of their picks across refills of the engine's geometry; every use resolves a
// pick through the geometry object's checked operations, so a stale pick reads nothing.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/curves/SurfPick.h"
#include "core/foundation/Container.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/Hnd.h"
#include "core/tools/EditTool.h"

class Surf;

class SurfTool : public DeclaredHCell<SurfTool, EditTool> {
    KALDO_CELL_KEYS(SurfTool, EditTool)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kGroupping = kBaseTags, kPickMode, kHndValType };
    // Surfaces (the geometry picking's surface bit).
    static constexpr f_PickMask kPickMask = 0x80;

    // The edit tool on snap, the tags, Reset; a valType other than -1 becomes the "Type" of
    // "HndValType", with "Adjust" and "Range" 0.
    SurfTool(Snap& snap, int valType);
    // Without an engine; "HndValType" keeps its defaults.
    SurfTool();
    static Cell* Create() { return NewNoted<SurfTool>(); }

    // Only surface picks, else -1. "PickMode" not 0: every zone deleted first, then a new zone.
    // "Groupping" on: the first zone that takes the pick absorbs every other zone that now touches
    // it; the answer is its number after those deletions. Otherwise a new zone, its number.
    int AddPick(const GeomPick<double>& pick, int count) override;
    f_PickMask PickMask() const override { return kPickMask; }

    bool IsGroupping() const;
    bool IsPickMode() const;
};

class SurfZone : public DeclaredHCell<SurfZone, Zone> {
    KALDO_CELL_KEYS(SurfZone, Zone)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kValue = kBaseTags };

    // The zone of tool with the pick; when the "Type" of valueType's cell is not -1, a value handle
    // on "Value" at the centre of the picked surface.
    SurfZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType);
    SurfZone() = default;

    // An empty zone takes a copy; else a pick of a surface connected to one of the zone's takes a
    // pick of that surface alone. The new index, or -1.
    int AddPick(const GeomPick<double>& pick) override;
    // The same with the surfaces the pick's surface is connected to already found (connected):
    // the tool's search over all its zones.
    int AddPickConnected(const GeomPick<double>& pick, const DynamicArray<int>& connected);
    // -1 when not held; else removed (the last pick takes its place): 0 when empty, else the
    // handle moves to the new first surface and the answer is the count left.
    int RemPick(const GeomPick<double>& pick) override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    // The first pick of the same surface, or -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // Every picked surface, brush 1 enabled, 0 disabled.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_SURF; }

    // When some pick touches some pick of other: other's picks appended here, other emptied, true.
    bool AddZone(SurfZone& other);
    // The handle and its down position at the centre of the first picked surface.
    void RefreshHnd();
    // Appends the surface index of every pick that names a surface.
    void CalcTouchSurfI(DynamicArray<int>& out) const;
    // The picked surface of the pick in the engine's mesh; null for a stale or foreign pick.
    const Surf* SurfOf(const GeomPick<double>& pick) const;

    Container<GeomPick<double>> m_picks;
    // The zone's value handle (the zone owns it through its handle list); empty without one.
    SSlave<Hnd> m_hnd;
};

class EdgZone : public DeclaredHCell<EdgZone, Zone> {
    KALDO_CELL_KEYS(EdgZone, Zone)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kRayVal = kBaseTags };
    // The number is drawn this many pixels back along the edge's end ray; the arrow is this long.
    static constexpr int kNumberBackPix = 20;
    static constexpr int kArrowPix = 10;
    static constexpr int kArrowWidth = 8;

    // The edge's indices and parameter copied; "RayVal" := half the edge segment's fast length; a
    // ray handle for the pick on "RayVal" and valueType.
    EdgZone(EditTool& tool, const GeomPick<double>& pick, Tag& valueType);
    EdgZone() = default;

    // The other end of the edge.
    void Reverse() override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    // 0 for a pick of the same edge, else -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // Enabled only: the edge (brush 1); with an end and a flag bit, the number (bit 0) and the
    // arrow (bit 1) on the end's outward tangent.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_EDG; }

    double RayVal() const;

    SurfPick<double> m_pick;
    SSlave<Hnd> m_rayHnd;
};
