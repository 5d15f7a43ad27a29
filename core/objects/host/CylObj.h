// The parametric cylinder: a circle or an ellipse drawn with the circle tool and a height give a
// cylinder, cone or tube, as polygons (with a UV map when asked) or as NURBS surfaces, rebuilt
// from scratch whenever it is dirty. It is built downward from the drawn circle, toward -h.
//
// Tags after BoolObj's three: 3 "CirT" (the circle tool), 4 "PolygonsNurbs" (0 polygons, 1 NURBS),
// 5 "Prim" (0 cylinder, 1 cone, 2 tube), 6 "Sides" (ring points per quarter turn, 4), 7 "Offset"
// (the tube's wall from the circle, 0.1 m), 8 "Pan" (the panel).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class CircTool;
class ObjPanel;
class Scene;
class Viewport;

class CylObj : public DeclaredHCell<CylObj, BoolObj> {
    KALDO_CELL_KEYS(CylObj, BoolObj)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kCirT = kBaseTags, kPolygonsNurbs, kPrim, kSides, kOffset, kPan };

    CylObj() = default;
    static Cell* Create() { return NewNoted<CylObj>(); }

    // "Pan" 8 down to "CirT" 3, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: BoolObj's refresh, the geometry emptied, AllocCylinder.
    void Refresh() override;

    // ---- object ----
    // BoolObj's; "PolygonsNurbs" linked with the options' entry, "Prim", "Sides" and "Offset"
    // with those of "Cyl", "UV" with "PrimUV"; the tool's mode from "Cyl" / "Mode" (with its
    // buttons), its depth from "Prim" / "DepthType" and "Depth", its fixing from "Fix"; the
    // panel's roots and its rows.
    void IniObj() override;
    // GObj's, then the circle tool's guides with the dimensions "Cyl" / "ShowDim" asks for.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The build from the tags: the tool's mode and radii, the height behind its "Depth" in 3D
    // (else 0), colour -1, no map name.
    void AllocCylinder();
    // The build with its arguments (the classic tool passes its own colour and map name):
    // nothing for a below 9.999999747378752e-06; else the variant, then the sketch colour.
    void AllocCylinder(int type, int prim, int mode, double a, const double* b, double h, double o, int sides,
                       int colour, const char* name, st_UV_OPTIONS& uv);
    // The primitive builder's forms, built toward -h; the flat polygon face runs the ring in
    // descending order (facing -Z), and the NURBS one is flat only at a height of exactly 0.
    void AllocCylinderPolys(int prim, int mode, double a, const double* b, double h, double o, int sides,
                            const char* name, st_UV_OPTIONS& uv);
    void AllocCylinderNurbs(int prim, int mode, double a, const double* b, double h, double o);

    // ---- tags ----
    CircTool* ToolP() const;
    int IntValue(int tag) const;
    double OffsetValue() const;
    // The tool's height: the value its "Depth" reaches in 3D, else 0.
    double Height() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* CylObj_GetNumPanel();
