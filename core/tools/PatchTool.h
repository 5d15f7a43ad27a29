// The patch tool: the edit tool that collects the borders of holes. The user picks open edges
// (curve segments, or surface edges no other surface shares); every run of connected edges becomes
// a PatchZone, an ordered chain of edge picks, which the patch builder fills with a surface. While
// the tool is active every open polygon edge and open surface edge is drawn (DrawHoles).
#pragma once

#include "core/foundation/Container.h"
#include "core/tools/EditTool.h"
#include "core/tools/HPick.h"
#include "core/tools/ProfileTool.h"

class GObj;

class PatchZone : public Zone {
    KALDO_CELL_KEYS(PatchZone, Zone)
public:
    // The zone of tool, an empty chain, then AddPick(pick).
    PatchZone(EditTool& tool, const GeomPick<double>& pick);
    PatchZone() = default;

    // A curve segment with a parameter, or a surface edge open in o's mesh (no other surface on
    // it).
    static bool IsUsablePick(const GeomPick<double>& pick, const GObj& o);

    // The edge joined to an end of the chain; its index in the chain, -1 when it does not connect.
    int AddPick(const GeomPick<double>& pick) override;
    // Copies of the chain's picks in chain order; true.
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>&) const override { return false; }
    // The first chain element of the same edge (GObj::IsEqualPickEdg), or -1.
    int PickedI(const GeomPick<double>& pick) const override;
    // Every edge (DRAW_PICKSEG), brush 1 enabled, 0 disabled.
    void Draw(Viewport& vp, const fc_DrawZoneFlag& flags, int number) const override;
    int Type() const override { return ZONE_PATCH; }

    Container<ChainHPick> m_chain;
    Container<PosHPick> m_positions;
};

class PatchTool : public EditTool {
    KALDO_CELL_KEYS(PatchTool, EditTool)
public:
    // Curve segments and surface boundary edges.
    static constexpr f_PickMask kPickMask = PICK_GEOM_SEG | PICK_GEOM_SURF_EDG;

    explicit PatchTool(Snap& snap);
    PatchTool() = default;
    static Cell* Create() { return NewNoted<PatchTool>(); }

    f_PickMask PickMask() const override { return kPickMask; }
    // -1 for a pick IsUsablePick refuses (or without an engine); else the number of the first zone
    // that takes it, or of a new zone made from it.
    int AddPick(const GeomPick<double>& pick, int growBy) override;
    // On the engine's geometry: every open polygon edge (DRAW_LINE) and every open surface
    // boundary edge (DRAW_NSEG), brush 0. Needs the engine's topology tables.
    void DrawHoles(Viewport& vp) const;
};
