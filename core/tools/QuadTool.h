// The quad tool: the construction tool with which the user picks a rectangular patch of quads on a
// mesh. The first click picks one polygon, which becomes a 1 x 1 grid of quad cells; the buttons on
// each side of the patch then grow it by one row of neighbouring quads ("%qs0".."%qs3") or as far
// as the quads continue ("%qd0".."%qd3"). The quad UV owners read the grid when the user is done.
//
// Grid: cell (u, v), u along the master index (0..nu - 1), v along the slave one. Side 0 is the
// cells (u, 0), side 1 the cells (nu - 1, v), side 2 the cells (u, nv - 1), side 3 the cells
// (0, v); a cell's edge e faces side e. The work UCS holds the pick; the tool has no handles.
//
// Invariants: the grid is empty exactly while no polygon has been made a cell; every cell names a
// polygon of the picked object, each polygon at most once.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/QuadPolygon.h"
#include "core/tools/CsTool.h"
#include "core/tools/UcsBut.h"

#include <new>

class BEvent;
class GObj;
class Scene;
class Viewport;

class QuadTool : public DeclaredHCell<QuadTool, CsTool> {
    KALDO_CELL_KEYS(QuadTool, CsTool)
    KALDO_DECLARE_TAGS(9)
public:
    enum : int { kMode = kBaseTags, kStepBut0, kFullBut0 = kStepBut0 + 4 };
    // The readings of a polygon with more than four corners, the values of "Mode".
    enum : int { kModeBox = 0, kModeAngle = 1, kModeCount = 2 };

    // The construction-tool base, an empty grid, the side frames, the tags, then the eight side
    // buttons (AllocButtons).
    QuadTool();
    // The orientation buttons, the side buttons, the grid, then the base.
    ~QuadTool() override;
    static Cell* Create() { return NewNoted<QuadTool>(); }

    // "Mode" 15, "butt_s_val0".."butt_s_val3" 16..19, "butt_d_val0".."butt_d_val3" 20..23; any
    // other name by the base's lookup.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // Nothing while the grid is empty. Otherwise the pressed side buttons grow the grid and are
    // set back to 0 without dirtying; each side's buttons shown exactly when it can grow; the
    // orientation buttons while "OrientHV" is linked; the handle area from the picked polygon;
    // then the base's refresh.
    void Refresh() override;

    // ---- tool ----
    // The grid freed, the side buttons hidden, then the base's reset.
    void Reset() override;
    // The tool base's drawing only (handles and buttons), not the work UCS.
    void Draw(Viewport& v) override;
    bool IsPivot() const override { return false; }
    // The base's click; when it picked a polygon: "Phase" 1, the polygon's cell as a 1 x 1 grid
    // (freed again when the cell cannot be made) and the four side frames.
    void FirstMouseClick(BEvent& event, Scene& scene) override;
    Hnd* PivotHnd() const override { return m_activeHnd.Obj(); }

    // ---- the grid ----
    // The number of successful steps of growing side by one row of neighbouring quads: each step
    // succeeds when every cell of the side has its one neighbour across the side and no two of
    // them are the same polygon; applied, the new cells become the grid's new outer row. With
    // repeat (only together with apply) steps follow until one fails. 0 without a picked polygon
    // or with an empty grid.
    int _expandGrid(e_Edg4 side, int repeat, bool apply);
    // The eight side buttons, in the order "%qs0", "%qd0", "%qs1", ..., each on its side frame.
    void AllocButtons();
    // The work UCS frame, in the picked object's frame when the pick has one; false (out
    // untouched) without a work UCS.
    bool PickPolCSys(CSys<double>& out) const;

    // ---- guides ----
    // When phased with a picked polygon: that polygon in brush 1, then every cell's polygon in
    // brush 0 (in the pick's frame when it has one).
    void DrawHelpers(Viewport& v);

    // ---- tags ----
    // The stored mode; one outside 0..1 reads as 0.
    int ModeValue() const;
    // The mesh the work UCS's pick stands on; null without a polygon pick.
    GObj* PickObjP() const;

    Container2D<QuadPolygon<double>> grid;
    CSYSD_SM sideFrame[4];
    SSlave<UcsBut> stepBut[4];
    SSlave<UcsBut> fullBut[4];
    SSlave<UcsBut> orientButH;
    SSlave<UcsBut> orientButV;

private:
    // The polygon count of the picked mesh when this tool last rebuilt its point-polygon index;
    // a different count (polygons added or removed) rebuilds it again.
    int m_topoPols = -1;
    // One step along side (cells made, checked, inserted when apply); false when it fails.
    bool ExpandOnce(GObj& obj, int side, bool apply);
    void ShowSide(int side, bool shown);
};
