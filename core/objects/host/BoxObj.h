// The parametric box: a box or a pyramid over a rectangle drawn with the rectangle tool, built as
// six (or five) polygons with UVs or as bilinear NURBS patches, rebuilt from scratch whenever it
// is dirty. The base lies in the tool's plane and the body grows toward -z for a positive depth.
//
// Tags after BoolObj's three: 3 "RecT" (the rectangle tool), 4 "PolygonsNurbs" (0 polygons,
// 1 NURBS), 5 "Prim" (0 box, 1 pyramid; others build nothing), 6 "FreezeErr" (0.05 m, linked with
// the options' entry; the geometry does not read it), 7 "Pan" (the panel).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class ObjPanel;
class RectTool;
class Scene;
class Viewport;

class BoxObj : public DeclaredHCell<BoxObj, BoolObj> {
    KALDO_CELL_KEYS(BoxObj, BoolObj)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kRecT = kBaseTags, kPolygonsNurbs, kPrim, kFreezeErr, kPan };

    BoxObj() = default;
    static Cell* Create() { return NewNoted<BoxObj>(); }

    // "Pan" 7 down to "RecT" 3, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: BoolObj's refresh, the geometry emptied, AllocBox.
    void Refresh() override;

    // ---- object ----
    // BoolObj's; "PolygonsNurbs" and "FreezeErr" linked with the options' entries, "Prim" with
    // "Box" / "Prim", "UV" with "PrimUV"; the tool's mode and size from "Box" / "Mode" and
    // "RectSize" (with its buttons), its depth from "Prim" / "DepthType" and "Depth", its
    // orientation from "Box" / "OrientHV", its "DEF" button and its fixing from "Fix"; the
    // panel's roots and its rows.
    void IniObj() override;
    // GObj's, then the rectangle tool's guides with the dimensions "Box" / "ShowDim" asks for.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    void Write() override;

    // The build from the tags: false (nothing built) for a "Prim" other than 0 and 1; else the
    // tool's size, the depth behind its "Depth" in 3D (else 0), colour -1, no map name.
    bool AllocBox();
    // Nothing for |x| or |y| below 1e-10; else the form, then the sketch colour.
    void AllocBox(int type, int prim, double x, double y, double z, int colour, const char* name, st_UV_OPTIONS& uv);
    // Flat below a |z| of 9.999999747378752e-06 (one quad facing +z); the box's grids top, base
    // and band, the pyramid's planar sides, stretch mode 1; mirrored by the signs of x and y.
    void AllocBoxPolys(int prim, double x, double y, double z, const char* name, st_UV_OPTIONS& uv);
    // The patches, all turned for a negative z.
    void AllocBoxNurbs(int prim, double x, double y, double z);

    // A new box node in scene through its node factory, as one undo step ("CMD" / "BoxObj",
    // closed with "Object created" on every path); without a factory nothing is made.
    static void CMD_CreateBox(Scene& scene);

    // ---- tags ----
    RectTool* ToolP() const;
    int IntValue(int tag) const;
    // The tool's depth: the value its "Depth" reaches in 3D, else 0.
    double Depth() const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* BoxObj_GetNumPanel();
