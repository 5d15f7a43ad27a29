// The scale utility: scales the selected objects about the pivot of the vector drawn with its
// vector tool (mode 3), by the tool's "Scale", along the tool's X axis, in its XY plane or in space
// (the option "ScaleType"). Node mode moves the node's origin as a scaled point and keeps its
// axes; Mesh mode scales the points of the mesh in the node's coordinates. It has no cloning.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"

#include <new>

class GObj;

// A factor of smaller magnitude would collapse the mesh onto the pivot: the mesh stays as it was.
constexpr double kScaleUtilMinFactor = 1e-10;

// The origin o scaled by s about p along the axes of tool: type 0 scales the part of o - p along
// X (none when X is the zero vector), type 1 the parts along X and Y, type 2 those along X and Y
// by s and along Z by |s|; any other type leaves o.
Vec3<double> ScaleUtilNodeOrigin(const Vec3<double>& o, const CSys<double>& tool, const Vec3<double>& p, double s,
                                 int type);

// The object's polygons and NURBS leave its host elements, every point is scaled about sys's
// origin along its axes (Polys::ScaleLast), and the mesh is written back as new elements. A scale
// along one axis by a negative factor mirrors the mesh, so its polygons are reversed with their UVs
// and keep facing out (in the plane and in space the orientation holds). False, nothing removed or
// changed, when |s| is below kScaleUtilMinFactor or not a number.
bool ScaleUtilMesh(GObj& obj, const CSys<double>& sys, double s, int type);

// The mesh step on wrap: false, nothing begun, unless it has an editable mesh. Otherwise the mesh
// edit begins, in Mesh mode (meshMode) ScaleUtilMesh runs about the world system sys expressed in
// the node's coordinates, the edit ends; true.
bool ScaleUtilEditMesh(Wrap& wrap, const CSys<double>& sys, double s, int type, bool meshMode);

class ScaleUtil : public ToolUtil {
    KALDO_CELL_KEYS(ScaleUtil, Util)
public:
    // The tags, the vector tool in mode 3, the panel, then the buttons "Node" (1, 1), "Mesh" (2, 1)
    // on "UtilMode" and "1D" (1, 2), "2D" (2, 2), "3D" (3, 2) on "ScaleType".
    ScaleUtil();
    ~ScaleUtil() override;
    static Cell* Create() { return NewNoted<ScaleUtil>(); }

    // The translated "Scale Snap".
    const char* StartNote() const override;
    // The vector tool's guides without distance labels.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Nothing without the tool's direction and pivot handles or its system; the mesh step about
    // the tool's system placed at the pivot (Mesh mode on a wrap without an editable mesh reports
    // it); then the node's system set again, in Node mode with its origin scaled. "UtilMode" and
    // "ScaleType" are read at each decision; the clone list is not used.
    void Modify(Wrap& wrap, int index, Scene& scene) override;

    VectorTool* VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }
};

// The host's panel description of the scale utility; null where no panel module describes it.
ObjPanel* ScaleUtil_GetNumPanel();
