// MoveUtil: the move utility (its construction, buttons, offset and the node and mesh steps).
#include "core/edit/MoveUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/tools/CsArea.h"

// Turns the vector drawn with the tool into a move or a row of copies. CalcOffset gives one step
// in world axes, and Modify applies it either to the node's origin or, turned into node axes, to
// the mesh points. Both the cloned and the plain branch run mesh edit, clone refresh and node
// placement for each wrap, starting from the node system read at entry.
MoveUtil::MoveUtil() : ToolUtil("VecT", &VectorTool::Create)
{
    VectorTool* tool = VecP();
    if (tool) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeVector);
    SetIntDirt(CloneTag(CsCloned::kEnabled), 1);
    IniPanel();
    AddModeButs();
    AddCloneButs(m_cloneBut, m_minusBut, m_plusBut);
}

MoveUtil::~MoveUtil() = default;

const char* MoveUtil::StartNote() const { return LWMakeString("Move Snap"); }

void MoveUtil::Refresh()
{
    if (!IsDirty()) return;
    Util::Refresh();
    // Runs after the base refresh, and the buttons are passed in the order clone, minus, plus,
    // which differs from their declaration order.
    ShowCloneButs(m_cloneBut, m_minusBut, m_plusBut);
}

void MoveUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

Vec3<double> MoveUtil::CalcOffset() const
{
    const VectorTool* tool = VecP();
    // The negated comparison also rejects a distance that is not a number. A zero result does not
    // stop Modify, which then works with steps of no length.
    if (!tool || !tool->IsPivot() || !tool->m_dirHnd.Obj() || !(tool->DistValue() > 0)) return Vec3<double>(0, 0, 0);
    Vec3<double> offset = tool->CalcOffsetVec();
    if (IsStepShared()) {
        // A drawn vector of length 12 with a count of 4 gives steps of 3, so the copies lie at 3,
        // 6, 9 and 12; without sharing they lie at 12, 24, 36 and 48.
        const double n = CloneCount();
        offset = Vec3<double>(offset.x / n, offset.y / n, offset.z / n);
    }
    return offset;
}

void MoveUtil::Modify(Wrap& wrap, int index, Scene& scene)
{
    if (!wrap.IsValid()) return;
    const CSys<double> node = wrap.NodeCSys();
    const Vec3<double> offset = CalcOffset();
    // Mesh points are moved along the node's axes, node origins along the world's, so both forms
    // of the step are kept.
    const Vec3<double> local = ToNodeAxes(node, offset);
    if (IsCloned()) {
        const int count = CloneCount();
        if (HasEditableMesh(wrap)) {
            GObj* obj = BeginMeshEdit(wrap);
            // Each copy is the mesh moved once more, written as new elements: the k-th lies k
            // offsets away and the polygons already there stay.
            if (obj && IsMeshMode())
                for (int k = 0; k < count; ++k) {
                    // The points are not reset between rounds, so the moves add up: the third
                    // round writes its copy at three times the step.
                    obj->m_polys.ClearElem();
                    obj->m_polys.Move(local);
                    WriteMesh(*obj);
                }
            // Closes the edit for Node mode and for a null object as well.
            wrap.EditMeshM().End();
        } else if (IsMeshMode()) {
            ReportMeshError();
        }
        // When cloning, the source object stays at its starting place in both modes.
        wrap.SetNodeCSys(node, true);
        if (IsMeshMode()) {
            // A count of 0 keeps no node clones, since the copies are already in the mesh.
            RefreshClones(wrap, index, 0, scene);
            return;
        }
        RefreshClones(wrap, index, count, scene);
        for (int j = 0; j < count; ++j) {
            Wrap* clone = CloneAt(index, j);
            if (!clone) continue;
            CSys<double> cs = node;
            // The first clone, j = 0, is one step away, so none coincides with the source unless
            // the step is zero; only the origin changes, the axes stay the node's.
            cs.origin = node.origin + offset * double(j + 1);
            clone->SetNodeCSys(cs, true);
        }
        return;
    }
    if (HasEditableMesh(wrap)) {
        GObj* obj = BeginMeshEdit(wrap);
        if (obj && IsMeshMode()) {
            // The moved polygons and surfaces take the place of the old ones.
            obj->m_polys.RemPolys();
            obj->m_polys.RemNurbs();
            obj->m_polys.Move(local);
            WriteMesh(*obj);
        }
        wrap.EditMeshM().End();
    } else if (IsMeshMode()) {
        ReportMeshError();
    }
    // Plain moving keeps no clones, including those left from an earlier run with cloning on.
    RefreshClones(wrap, index, 0, scene);
    CSys<double> cs = node;
    // In Mesh mode the points have already moved; shifting the origin too would move the object
    // twice.
    if (!IsMeshMode()) cs.origin = node.origin + offset;
    wrap.SetNodeCSys(cs, true);
}

ObjPanel* MoveUtil_GetNumPanel() { return Choice::GetNumPanel(MoveUtil::kShortKey); }
