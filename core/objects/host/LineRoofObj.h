// The parametric roof along a chain drawn with the chain tool, open or closed ("Locked"), built by
// the roof builder's line geometry on the object's own tags. As a BoolObj it stands alone or
// modifies the object it is linked under.
//
// Tags after BoolObj's three: 3 "NetT" (the chain tool: chain, "Side", "Width", "Locked"), 4
// "Type", 5 "SideSlope", 6 "CustFrontBack", 7 "FrontSlope", 8 "BackSlope" (radians), 9 "Pan".
// The roof is built in the tool's system (the chain in its z = 0 plane, up its Z). "Left" puts
// the chain on the roof's left eave, so the roof lies right of it (the wall's "Left" is the
// other way round); "Right" on its right eave; "Center" under the ridge.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/objects/host/BoolObj.h"

class NetTool;
class ObjPanel;
class Scene;
class Viewport;
struct st_UV_OPTIONS;

class LineRoofObj : public DeclaredHCell<LineRoofObj, BoolObj> {
    KALDO_CELL_KEYS(LineRoofObj, BoolObj)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kNetT = kBaseTags, kType, kSideSlope, kCustFrontBack, kFrontSlope, kBackSlope, kPan };

    LineRoofObj() = default;
    static Cell* Create() { return NewNoted<LineRoofObj>(); }

    // "NetT" 3 to "Pan" 9, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    void Refresh() override { RefreshBuilt(); }
    // When dirty: BoolObj's refresh, the geometry emptied, AllocLineRoof, whose answer it gives;
    // false when not dirty.
    bool RefreshBuilt();
    SSlave<Cell> Processing(const Cell& message) override { return Choice::Processing(message); }

    // ---- object ----
    // BoolObj's; the tool in chain mode (its "LCK" button), its side and width following the
    // options' "RoofLineSide" and "RoofLineWidth"; the roof tags linked with the options' "Roof",
    // "UV" with "RoofUV"; the side buttons "left", "right", "cent"; the panel's roots and rows.
    void IniObj() override;
    // GObj's, then the tool's guide lines.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The roof of the tool's chain (a locked chain closed by its first point again); false,
    // nothing built, while the tool exports fewer than two points.
    bool AllocLineRoof();
    // The line geometry on the object's tags, in the chain's own frame; with custom ends off, an
    // end slope that differs from "SideSlope" takes its value and is dirtied. False for fewer than
    // two points.
    bool AllocLineRoof(VectorArray<Vec3<double>, double>& line, int side, double width, int sketchColor,
                       const char* uvName, st_UV_OPTIONS& uv);

    // ---- tags ----
    NetTool* ToolP() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* LineRoofObj_GetNumPanel();
