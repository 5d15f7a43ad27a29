// The mirror utility: mirrors the selected objects across the plane that holds the line its vector
// tool (mode 4) draws from the pivot P to the direction handle E and the tool's Z axis, so it
// stands upright on the work plane. Node mode reflects the node's system, Mesh mode the points of
// the mesh (in the node's coordinates); with the option "MirrorClone" on the object stays and one
// mirrored copy is added.
#pragma once

#include "core/edit/ToolUtil.h"
#include "core/edit/VectorTool.h"

#include <new>

class GObj;

// A plane normal (Z x u) of at most this length is none: P and E coincide, or the line runs along
// Z. Polys::Mirror would still reverse every polygon in place, so such a wrap is left alone.
constexpr double kMirrorUtilMinNormal = 1e-10;

// The tool's system, P and E give a mirror plane: u, the unit vector from p to e, exists and
// |Z x u| is above kMirrorUtilMinNormal.
bool MirrorUtilHasPlane(const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e);

// The object's mesh mirrored across the plane of tool, p and e (in the mesh's coordinates) and
// written as new elements, the images reversed so that they face out: with keep beside the
// polygons, without it in their place (the polygons and NURBS leave the host elements first).
void MirrorUtilMesh(GObj& obj, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep);

// The mesh step on wrap: false, nothing begun, unless it has an editable mesh. Otherwise the mesh
// edit begins, in Mesh mode (meshMode) MirrorUtilMesh runs with tool, p and e (world coordinates)
// expressed in the node's, the edit ends; true.
bool MirrorUtilEditMesh(Wrap& wrap, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep,
                        bool meshMode);

class MirrorUtil : public ToolUtil {
    KALDO_CELL_KEYS(MirrorUtil, Util)
public:
    // The tags, the vector tool in mode 4, the panel, then the buttons "Node" (1, 1) and "Mesh"
    // (2, 1) on "UtilMode".
    MirrorUtil();
    ~MirrorUtil() override;
    static Cell* Create() { return NewNoted<MirrorUtil>(); }

    // The translated "Mirror Snap".
    const char* StartNote() const override;
    // The vector tool's guides without distance labels.
    void DrawToolHelpers(Viewport& v) override;
    using Util::Modify;
    // Nothing without the tool's pivot and direction handles, its system or a plane
    // (MirrorUtilHasPlane). With "MirrorClone" on the mesh gains its images (Mesh mode) or the wrap
    // keeps one clone placed at the mirrored system (Node mode); off, the mesh or the node is
    // mirrored and the clones go. "UtilMode" and "MirrorClone" are read at each decision.
    void Modify(Wrap& wrap, int index, Scene& scene) override;

    VectorTool* VecP() const { return dynamic_cast<VectorTool*>(ToolP()); }
};

// The host's panel description of the mirror utility; null where no panel module describes it.
ObjPanel* MirrorUtil_GetNumPanel();
