// The parametric roof over a rectangle drawn with the rectangle tool: gabled, hipped or lean-to
// ("Side"), built by the roof builder's rectangle geometry on the object's own tags. As a BoolObj
// it stands alone or modifies the object it is linked under.
//
// Tags after BoolObj's three: 3 "RecT" (the rectangle tool: mode, size, signs), 4 "OrientHV" (the
// ridge along the rectangle's second side; bound to the tool's orientation toggle), 5 "Type", 6
// "SideSlope", 7 "CustFrontBack", 8 "FrontSlope", 9 "BackSlope" (radians), 10 "Pan" (the panel).
// The roof lies in the object's local frame: base in z = 0, centred, z up. Its slopes' V frames
// are level (V measures the horizontal run); its end faces are mapped for "Hipped" only.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class ObjPanel;
class RectTool;
class Scene;
class Viewport;
struct st_UV_OPTIONS;

class RectRoofObj : public DeclaredHCell<RectRoofObj, BoolObj> {
    KALDO_CELL_KEYS(RectRoofObj, BoolObj)
    KALDO_DECLARE_TAGS(8)
public:
    enum : int { kRecT = kBaseTags, kOrientHV, kType, kSideSlope, kCustFrontBack, kFrontSlope, kBackSlope, kPan };

    RectRoofObj() = default;
    static Cell* Create() { return NewNoted<RectRoofObj>(); }

    // "RecT" 3 to "Pan" 10, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    void Refresh() override { RefreshBuilt(); }
    // When dirty: BoolObj's refresh, the geometry emptied, AllocRectRoof, whose answer it gives;
    // false when not dirty.
    bool RefreshBuilt();
    SSlave<Cell> Processing(const Cell& message) override { return Choice::Processing(message); }

    // ---- object ----
    // BoolObj's; the tool's mode and size following the options' "Rect" / "Mode" and "RectSize"
    // (with the mode buttons), its "Fix" the options' "Fix" (with its button), its orientation
    // toggle "OrientHV"; the roof tags linked with the options' "Roof", "UV" with "RoofUV"; the
    // panel's roots and its rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The roof of the tool's rectangle; false, nothing built, unless both sides exceed the
    // tool's threshold and the tool is phased.
    bool AllocRectRoof();
    // The rectangle geometry on the object's tags (signed sides); with custom ends off, an end
    // slope that differs from "SideSlope" takes its value and is dirtied.
    void AllocRectRoof(int mode, double sizeX, double sizeY, int sketchColor, const char* uvName, st_UV_OPTIONS& uv);

    // ---- tags ----
    RectTool* ToolP() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* RectRoofObj_GetNumPanel();
