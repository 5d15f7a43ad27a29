// The parametric pyramid roof over a regular polygon, or one stretched to an ellipse, placed with
// the circle tool and built by the roof builder's circular geometry on the object's own tags. As a
// BoolObj it stands alone or modifies the object it is linked under.
//
// Tags after BoolObj's three: 3 "CirT" (the circle tool: mode, radii A and B), 4 "TipEdge" (0 the
// corners on the circle, 1 the sides touching it), 5 "Sides" (8), 6 "SideSlope" (radians), 7
// "Pan". The roof lies in the object's local frame: base in z = 0, centred, z up, radius A along x,
// radius B along y ("Elliptic" only); the height follows radius A. Fewer than 3 or more than
// 100,000 sides, or a zero radius A, build nothing.
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class CircTool;
class ObjPanel;
class Scene;
class Viewport;
struct st_UV_OPTIONS;

class NGonRoofObj : public DeclaredHCell<NGonRoofObj, BoolObj> {
    KALDO_CELL_KEYS(NGonRoofObj, BoolObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kCirT = kBaseTags, kTipEdge, kSides, kSideSlope, kPan };

    NGonRoofObj() = default;
    static Cell* Create() { return NewNoted<NGonRoofObj>(); }

    // "CirT" 3 to "Pan" 7, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    void Refresh() override { RefreshBuilt(); }
    // When dirty: BoolObj's refresh, the geometry emptied, AllocNGonRoof, whose answer it gives;
    // false when not dirty.
    bool RefreshBuilt();
    SSlave<Cell> Processing(const Cell& message) override { return Choice::Processing(message); }

    // ---- object ----
    // BoolObj's; the tool's mode following the options' "RoofCircMode" (with the mode buttons);
    // "TipEdge", "Sides" and "SideSlope" linked with "RoofCircTipEdge", "RoofCircSides" and the
    // options' "Roof"; "UV" with "RoofUV"; the button "add" on the options' "Roof" / "Unify"; the
    // panel's roots (the object, the tool, the options tree, the work UCS) and its rows.
    void IniObj() override;
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The roof of the tool's circle; false, nothing built, while the tool is not phased or the
    // geometry refused its input.
    bool AllocNGonRoof();
    bool AllocNGonRoof(int circMode, int tipEdge, double radiusA, const double* radiusB, int sides, int sketchColor,
                       const char* uvName, st_UV_OPTIONS& uv);

    // ---- tags ----
    CircTool* ToolP() const;
    int SidesValue() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* NGonRoofObj_GetNumPanel();
