// The move utility: moves the selected objects by the vector drawn with its vector tool. Node
// mode moves each object's node, Mesh mode the points of its mesh (the node stays). With cloning
// on it leaves the object and makes "Count" copies along the vector: node clones in Node mode,
// copies of the polygons inside the same mesh in Mesh mode; "ModifySegFull" Full divides the
// vector into "Count" steps, Segment puts the copies whole vectors apart.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"

#include <new>

class MoveUtil : public ToolUtil {
    KALDO_CELL_KEYS(MoveUtil, Util)
public:
    // The tags, the vector tool in mode 1 with its clone area enabled, the panel, then the
    // buttons "Node" (1, 1), "Mesh" (2, 1) on "UtilMode", "Clone" (2, 2) on "Clone" / "Cloned", "-"
    // (1, 2) and "+" (2, 2) on "Clone" / "Count" (at least 1; the "-" at 1 switches cloning off).
    MoveUtil();
    ~MoveUtil() override;
    static Cell* Create() { return NewNoted<MoveUtil>(); }

    // The translated "Move Snap".
    const char* StartNote() const override;
    // When dirty: Util::Refresh, then "Clone" shown while cloning is off, "-" and "+" while on.
    void Refresh() override;
    // The vector tool's guides without distance labels.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Moves or clones one wrap (source: the steps).
    void Modify(Wrap& wrap, int index, Scene& scene) override;

    VectorTool* VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }
    // The offset of one application: the drawn vector when it counts, divided by "Count" for Full
    // cloning; the zero vector otherwise.
    Vec3<double> CalcOffset() const;

    SSlave<But> m_cloneBut;
    SSlave<But> m_plusBut;
    SSlave<But> m_minusBut;
};

// The host's panel description of the move utility; null where no panel module describes it.
ObjPanel* MoveUtil_GetNumPanel();
