// The parametric sphere: a sphere or an ellipsoid placed with the circle tool, built as polygons
// (with a UV map when asked) or as eight rational NURBS patches, rebuilt from scratch whenever it
// is dirty. It is centred on the drawn circle.
//
// Tags after BoolObj's three: 3 "CirT" (the circle tool), 4 "PolygonsNurbs" (0 polygons, 1 NURBS),
// 5 "Sides" (divisions of a quarter circle, 4), 6 "Pan" (the panel).
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/objects/host/BoolObj.h"

class CircTool;
class ObjPanel;
class Scene;
class Viewport;

class SphObj : public DeclaredHCell<SphObj, BoolObj> {
    KALDO_CELL_KEYS(SphObj, BoolObj)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kCirT = kBaseTags, kPolygonsNurbs, kSides, kPan };

    SphObj() = default;
    static Cell* Create() { return NewNoted<SphObj>(); }

    // "Pan" 6 down to "CirT" 3, else BoolObj's.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: BoolObj's refresh, the geometry emptied, AllocSph.
    void Refresh() override;

    // ---- object ----
    // BoolObj's; "PolygonsNurbs" linked with the options' entry, "Sides" with "Sph" / "Sides",
    // "UV" with "PrimUV"; the tool's mode from "Sph" / "Mode" (with its buttons) and its fixing
    // from "Fix"; the panel's roots and its rows.
    void IniObj() override;
    // GObj's, then the circle tool's guides with the radius when "Sph" / "ShowRad" asks.
    void Draw(Viewport& v, Scene& scene) override;
    const char* StartNote() const override;
    const SceneTool* Tool() const override;
    SceneTool* ToolM() override;
    ObjPanel* PanelM() override;
    bool Is2d() const override { return false; }
    void Write() override;

    // The build from the tags: false (nothing built) while the tool's placement is unfinished;
    // else the tool's mode, radii and "SizeZ", colour -1, no map name.
    bool AllocSph();
    // Nothing for a below 9.999999747378752e-06; else the form, then the sketch colour.
    void AllocSph(int type, int mode, double a, const double* b, double z, int sides, int colour, const char* name,
                  st_UV_OPTIONS& uv);
    // Radii: elliptic (mode 3) A, |B|, |Z| or |B| for a Z of 0; else A, A, |Z| or A. Sides below
    // 1 build no polygons; the NURBS form ignores them.
    void AllocSphPolys(int mode, double a, const double* b, double z, int sides, const char* name, st_UV_OPTIONS& uv);
    void AllocSphNurbs(int mode, double a, const double* b, double z, int sides);

    // ---- tags ----
    CircTool* ToolP() const;
    int IntValue(int tag) const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* SphObj_GetNumPanel();
