// The loft tool: collects, pick by pick, the edges a lofted NURBS surface passes through: segments
// of curves and open boundary edges of NURBS surfaces of its snapping engine's geometry. A surface
// edge carries a ray handle whose value ("RayVal") says how far the loft leaves that edge along
// the surface. A surface edge may begin the list or end it: once a later zone is a surface edge no
// further edge is taken. Its user (the LightWave classic loft tool) builds it on its snapping
// engine, exports the zones' picks, reads the start and end ray values and lofts through them with
// the closed flag.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/tools/EditTool.h"

class Snap;

class LoftTool : public DeclaredHCell<LoftTool, EditTool> {
    KALDO_CELL_KEYS(LoftTool, EditTool)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kRayValType = kBaseTags };
    // Curve segments and surface edges.
    static constexpr f_PickMask kPickMask = 0x10 | 0x200;

    // The edit tool on snap, the tags, Reset; "RayValType" set (not dirtied) to "Type" 1, "Adjust"
    // 0, "Range" 1.
    explicit LoftTool(Snap& snap);
    // The class cannot be made without a snapping engine: the registry's factory makes nothing.
    static Cell* Create() { return nullptr; }

    // Every zone deleted, the tool base's reset, the closed flag cleared.
    void Reset() override;
    f_PickMask PickMask() const override { return kPickMask; }
    // A zone for a curve segment or an open surface edge picked at a parameter (the copy of the
    // pick aligned to its segment's nearer end); its index, or -1 (nothing changes) for any other
    // pick and once the list ends on a surface edge.
    int AddPick(const GeomPick<double>& pick, int growth) override;

    // At least two zones and the last one a surface edge.
    bool IsEndSurf() const;
    // The ray values of a first and of a last surface-edge zone into start and end; with fewer than
    // two zones, and for an end that is no surface edge, the value is left as given.
    void ExportStartEndRayHndValue(double& start, double& end) const;
    // The ray handle of every surface-edge zone enabled, respectively disabled.
    void EnableRays();
    void DisableRays();

    bool m_closed = false;
};
