// The rotate utility: turns the selected objects anticlockwise, seen from the positive side of its
// angle tool's Z axis, about that axis through the tool's origin, by the tool's "Angle". Node mode
// turns the node's system, Mesh mode the points of the mesh (in the node's coordinates); with
// cloning on it leaves the object and makes a ring of "Count" turned copies ("ModifySegFull" Full
// divides the angle into "Count" steps, Segment puts the copies whole angles apart).
#pragma once

#include "core/edit/AngleTool.h"
#include "core/edit/ToolUtil.h"

#include <new>

class GObj;

// The node system cs turned by angle about the Z axis of tool.
CSys<double> RotateUtilNodeCSys(const CSys<double>& cs, const CSys<double>& tool, double angle);

// With copies above 0 the object's mesh written that many times as new elements, the k-th time
// turned by k times angle about tool's Z axis (in the mesh's coordinates), the polygons staying;
// with copies 0 the polygons and NURBS leave the host elements and the mesh is written back turned
// once.
void RotateUtilMesh(GObj& obj, const CSys<double>& tool, double angle, int copies);

// The mesh step on wrap: false, nothing begun, unless it has an editable mesh. Otherwise the mesh
// edit begins, in Mesh mode (meshMode) RotateUtilMesh runs with tool expressed in the node's
// coordinates, the edit ends; true.
bool RotateUtilEditMesh(Wrap& wrap, const CSys<double>& tool, double angle, int copies, bool meshMode);

class RotateUtil : public ToolUtil {
    KALDO_CELL_KEYS(RotateUtil, Util)
public:
    // The tags ("AngT" for the angle tool), the angle tool in mode 0 with its clone area enabled,
    // the panel, then the buttons of the move utility: "Node" (1, 1), "Mesh" (2, 1) on
    // "UtilMode", "Clone" (2, 2) on "Clone" / "Cloned", "-" (1, 2) and "+" (2, 2) on "Clone" /
    // "Count" (at least 1; the "-" at 1 switches cloning off).
    RotateUtil();
    ~RotateUtil() override;
    static Cell* Create() { return NewNoted<RotateUtil>(); }

    // The translated "Rotate Snap".
    const char* StartNote() const override;
    // When dirty: Util::Refresh, then "Clone" shown while cloning is off, "-" and "+" while on.
    void Refresh() override;
    // The angle tool's arms and step count, without distance label or angle mark.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Nothing without the tool's system. The angle is "Angle", with Full cloning divided by
    // "Count". With cloning on the mesh gains "Count" turned copies (Mesh mode) or the wrap keeps
    // "Count" clones, clone j turned by j + 1 angles (Node mode); off, the mesh or the node is
    // turned once and the clones go. "UtilMode" and the clone settings are read at each decision.
    void Modify(Wrap& wrap, int index, Scene& scene) override;

    AngleTool* AngP() const { return dynamic_cast<AngleTool*>(ToolP()); }
    // The angle of one step: "Angle", divided by "Count" for Full cloning.
    double CalcAngle() const;

    SSlave<But> m_cloneBut;
    SSlave<But> m_plusBut;
    SSlave<But> m_minusBut;
};

// The host's panel description of the rotate utility; null where no panel module describes it.
ObjPanel* RotateUtil_GetNumPanel();
