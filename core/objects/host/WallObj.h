// The parametric wall: a band of constant width laid along a chain drawn with the chain tool,
// flat or extruded to a height, optionally with three coloured side surfaces. As a BoolObj it
// stands alone or modifies the object it is linked under, with a modifier step of its own that
// always merges the result's polygons.
//
// Tags after BoolObj's three: 3 "NetT" (the chain tool: chain, "Side", "Width", "Locked",
// "DepthType", "Depth" linked to "Height"), 4 "CustSurf", 5 "RightSurf", 6 "LeftSurf" (names kept
// in step with the options, not used by the build), 7 "Height" (meters), 8 "Pan" (the panel).
//
// The band is built in the tool's system, whose XY plane is the work plane: two points per chain
// point (the first marked 2, the second 8), one quadrangle per segment. "Left" lays the band left
// of the chain, "Right" right of it, "Center" across it. Corner vectors are mitred along the
// bisector and capped at length 2, so that no band point lies further than 2 widths from its
// chain point, however sharp the turn.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/DynamicArray.h"
#include "core/objects/host/BoolObj.h"

class NetTool;
class ObjPanel;
class Scene;
class Viewport;

class WallObj : public DeclaredHCell<WallObj, BoolObj> {
    KALDO_CELL_KEYS(WallObj, BoolObj)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kNetT = kBaseTags, kCustSurf, kRightSurf, kLeftSurf, kHeight, kPan };
    // Point marks: the first point of a chain point, the second.
    static constexpr int kFirstMark = 2;
    static constexpr int kSecondMark = 8;
    // The longest corner vector, in widths.
    static constexpr double kMaxCorner = 2.0;

    WallObj() = default;
    static Cell* Create() { return NewNoted<WallObj>(); }

    // "NetT" 3, "CustSurf" 4, "RightSurf" 5, "LeftSurf" 6, "Height" 7, "Pan" 8, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: BoolObj's refresh, the geometry emptied, AllocWall.
    void Refresh() override;
    SSlave<Cell> Processing(const Cell& message) override { return Choice::Processing(message); }

    // ---- object ----
    // BoolObj's; "UV" linked with the options' "WallUV"; "Height", "CustSurf", "RightSurf",
    // "LeftSurf" with the options' "Wall"; the tool in chain mode, its depth type following
    // "Prim" / "DepthType" and its depth this "Height", its side and width following "Wall", its
    // side buttons and tangent button; the panel's roots and its rows from the class's panel.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The built polygons and surfaces into the host elements.
    void Write() override;
    // The wall carried from its tool's system into the target object's and combined by its mode
    // with the target's mesh, always reduced, with the legacy record's wall UV options; nothing
    // when the target holds no object, when either system is missing or when the wall is flat.
    bool WriteModifier(Wrap& target, double tol) override;

    // Builds the band (and its extrusion, UV map and side surfaces) into the object's mesh;
    // false, the mesh left empty, for a failed export, a width of 0, fewer than 2 points or a
    // closed chain of 2 points (consecutive points within 1e-10 in plan counting once), and for
    // an extrusion that is not a closed solid (one line logged).
    bool AllocWall();

    // ---- tags ----
    NetTool* ToolP() const;
    // The height the build uses: the tool's depth (the wall's "Height") in 3D, else 0.
    double BuildHeight() const;
    int CustSurfValue() const;

    // The mark of each point the last AllocWall laid before extruding (kFirstMark, kSecondMark).
    DynamicArray<int> m_marks;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* WallObj_GetNumPanel();
