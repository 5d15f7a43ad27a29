// The floor: floor or ceiling slabs under the geometry of its parent. The parent is cut by the
// plane at the bottom (floor) or top (ceiling) of its box, the outer outlines of that section are
// offset and simplified as asked, filled, mapped, extruded to a slab (3D) or kept flat (2D), and
// stacked "Count" times evenly over the parent's height.
//
// Tags after PickObj's two: 2 "Floor" (a FloorObjOpt, linked with the options' "Floor"),
// 3 "FreezeErr" (0.05 m, linked with the options' "FreezeErr"), 4 "Pan". "UV" follows the
// options' "FloorUV".
#pragma once

#include "core/cell/model/DeclaredHCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/VEC.h"
#include "core/objects/host/PickObj.h"

class Curs;
class Polys;
class Scene;
class Viewport;
struct st_UV_OPTIONS;

class FloorObj : public DeclaredHCell<FloorObj, PickObj> {
    KALDO_CELL_KEYS(FloorObj, PickObj)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kFloor = kBaseTags, kFreezeErr, kPan };
    // More slabs than this build nothing (a count from a panel or stored data is not bounded).
    static constexpr int kMaxCount = 100000;

    FloorObj() = default;
    // Over a host's elements (the tool's selection read), as PickObj's.
    explicit FloorObj(Elements& elements) : DeclaredHCell(elements) {}
    static Cell* Create() { return NewNoted<FloorObj>(); }

    // "Pan" 4 down to "Floor" 2, else GObj's names.
    static int StatTagFind(const char* name);

    // ---- cell ----
    // When dirty: GObj's refresh; with a wrap the suggestion asked for and the geometry emptied,
    // then, under a parent, the slabs built from a copy of the parent's mesh in this node's system.
    void Refresh() override;

    // ---- object ----
    // Initialised; "Floor" and "UV" linked with the options' "Floor" and "FloorUV", "FreezeErr"
    // with the options' "FreezeErr"; the panel's roots and its rows.
    void IniObj() override;
    const char* StartNote() const override;
    ObjPanel* PanelM() override;
    bool IsBuild() const override { return true; }
    bool IsModify() const override { return false; }
    bool IsLinkMe() const override { return true; }
    void Write() override;

    // The outer outlines of src's section with the plane of cs into out's curves. cs becomes the
    // principal system of axis with its origin moved along axis mod 3 to the box minimum (mode not
    // 1) or maximum (mode 1), the reverse for axes 3 and above. Gives the box of src's polygons and
    // curves; an empty box (and nothing else done) when src has neither.
    static BBox<double, false> CalcFloorCurs(CSys<double>& cs, GObj& out, GObj& src, int mode, e_PAxis axis,
                                             double tol);
    // The outer outlines of the section's curves, cut at their crossings and grouped, into outer.
    static void GroupedOutline(Curs& outer, Curs& section, e_PAxis axis, double tol);
    // The same outline straight from faces (the section's polygons) when they are one set joined
    // over shared edges (each inner edge run both ways, no bridged holes, no surfaces), every
    // corner and edge well apart from the others and one corner alone farthest along the plane's
    // x; false (outer untouched) otherwise.
    static bool FaceOutline(Curs& outer, const Polys& faces, e_PAxis axis, double tol);
    // The slabs into this mesh: type 0 polygons, 1 NURBS (any other builds nothing); solid
    // extrudes them by thickness (down for a floor, up for a ceiling, along axis); count slabs
    // from the section plane over the box's height; none for a count above kMaxCount.
    void AllocFloor(GObj& src, int type, int mode, int reduce, int count, double offset, int solid, double thickness,
                    double freezeErr, double offsetArg, double tol, e_PAxis axis, const char* uvName,
                    st_UV_OPTIONS& uv);

    // ---- tags ----
    // The "Floor" options' item at position (FloorObjOpt's positions); null without it.
    Tag* FloorItem(int position) const;
};

// The class's panel description (through Choice's num panel hook); null without one.
ObjPanel* FloorObj_GetNumPanel();
