// The parametric arc section: a pie slice, or a ring sector when "Invert" is set, of the radius and
// angle drawn with the arc tool, flat or raised by "PrimDepth" along the object's Z, as polygons
// (with a UV map when asked) or as NURBS faces, rebuilt from scratch whenever it is dirty.
//
// Tags after BoolObj's three: 3 "ArcT" (the arc tool), 4 "PolygonsNurbs" (0 polygons, 1 NURBS),
// 5 "PrimDepth" (1 m), 6 "Sides" (segments per started quarter turn, 4), 7 "Invert" (0 a pie),
// 8 "InvRad" (the ring's width, 1 m; negative puts the second arc inside), 9 "Pan" (the panel).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class ArcTool;
class ObjPanel;
class Scene;
class Viewport;

class ArcsecObj : public DeclaredHCell<ArcsecObj, BoolObj> {
    KALDO_CELL_KEYS(ArcsecObj, BoolObj)
    KALDO_DECLARE_TAGS(7)
public:
    enum : int { kArcT = kBaseTags, kPolygonsNurbs, kPrimDepth, kSides, kInvert, kInvRad, kPan };

    ArcsecObj() = default;
    static Cell* Create() { return NewNoted<ArcsecObj>(); }

    // "Pan" 9 down to "ArcT" 3, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: BoolObj's refresh, the geometry emptied, AllocArcsec.
    void Refresh() override;

    // ---- object ----
    // BoolObj's; "PolygonsNurbs" linked with the options' entry, "PrimDepth" with "Prim" /
    // "Depth", "Sides", "Invert" and "InvRad" with those of "Arcsec", "UV" with "PrimUV"; the
    // tool's mode from "Arcsec" / "Mode" (with its buttons), its depth type from "Prim" /
    // "DepthType" with "PrimDepth" as the depth, its fixing from "Fix"; the panel's roots and rows.
    void IniObj() override;
    // GObj's, then the arc tool's guides with the dimensions and angle "Arcsec" asks for.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    // The mesh's polygons with their maps and its surfaces, only while the tool holds an arc.
    void Write() override;

    // The build from the tags: false while the tool holds no valid arc; else the tool's radius and
    // angle, the ring's width when "Invert" is set (else 0), colour -1, no map name.
    bool AllocArcsec();
    // The build with its arguments (the classic tool passes its own colour and map name): nothing
    // for r or |angle| below 9.999999747378752e-06 or a type other than 0 and 1; then the colour.
    void AllocArcsec(int type, double r, double angle, double w, double d, int sides, int colour, const char* name,
                     st_UV_OPTIONS& uv);
    void AllocArcsecPolys(double r, double angle, double w, double d, int sides, const char* name, st_UV_OPTIONS& uv);
    void AllocArcsecNurbs(double r, double angle, double w, double d);

    // ---- tags ----
    ArcTool* ToolP() const;
    int IntValue(int tag) const;
    double DistValue(int tag) const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* ArcsecObj_GetNumPanel();
