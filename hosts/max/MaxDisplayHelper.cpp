// The tool display helper: made and deleted around editing, drawn through the core scene.
#include "hosts/max/MaxDisplayHelper.h"

#include <new>

#include "core/foundation/Language.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/MaxViewport.h"
#include "standins/max/MaxHold.h"

namespace {
ParamBlockDesc2* s_block = nullptr;
}  // namespace

// Registers itself as the current helper, which is how Show gets hold of the object that
// CreateInstance makes.
ToolDisplayHelper::ToolDisplayHelper()
{
    s_current = this;
    EnableDisplay();
}

ToolDisplayHelper::~ToolDisplayHelper()
{
    // A helper constructed later may have taken the slot, so only the current one clears it.
    if (s_current == this) s_current = nullptr;
}

ReferenceTarget* ToolDisplayHelper::GetReference(int) { return pblock; }

// A target that is not a parameter block leaves pblock null, and GetWorldBoundBox then skips its
// write.
void ToolDisplayHelper::SetReference(int, ReferenceTarget* target) { pblock = dynamic_cast<IParamBlock2*>(target); }

int ToolDisplayHelper::Display(TimeValue, INode*, ViewExp* vpt, int)
{
    MaxScene* scene = MaxScene::Get();
    if (!vpt || !scene) return 0;
    MaxViewport viewport(vpt);
    // The identity transform is set because the core scene draws in world coordinates, not in
    // those of the helper's node.
    if (GraphicsWindow* gw = vpt->getGW()) gw->setTransform(Matrix3());
    scene->Draw(viewport);
    return 0;
}

void ToolDisplayHelper::GetWorldBoundBox(TimeValue, INode* inode, ViewExp* vpt, Box3& box)
{
    // A helper that Show did not make learns its node from the first box query.
    if (!node) node = inode;
    box = Box3();
    if (vpt) {
        MaxViewport viewport(vpt);
        // With the eye at (0, 0, 0) looking along (0, 0, -1), the centre is (0, 0, -10) and the
        // box runs from (-1, -1, -11) to (1, 1, -9).
        const Vec3<double> c = viewport.m_eye.origin + viewport.m_eye.direction * kAhead;
        const Point3 centre(float(c.x), float(c.y), float(c.z));
        box += centre - Point3(kHalfEdge, kHalfEdge, kHalfEdge);
        box += centre + Point3(kHalfEdge, kHalfEdge, kHalfEdge);
    }
    if (pblock) {
        // The box is queried again and again, so the hold is suspended to keep these writes out of
        // the undo record.
        theHold.Suspend();
        pblock->SetValue(ParamID(0), 0, TRUE);
        theHold.Resume();
    }
}

void ToolDisplayHelper::GetLocalBoundBox(TimeValue, INode* inode, ViewExp*, Box3& box)
{
    if (!node) node = inode;
    box = Box3();
    box += Point3(-kHalfEdge, -kHalfEdge, -kHalfEdge);
    box += Point3(kHalfEdge, kHalfEdge, kHalfEdge);
}

void ToolDisplayHelper::Show()
{
    if (s_current) return;
    Interface* ip = GetCOREInterface();
    if (!ip) return;
    theHold.Suspend();
    CreateInstance(HELPER_CLASS_ID, Class_ID(kClassA, kClassB));
    // The result of CreateInstance is not used: the constructor has already set s_current, which
    // stays null if nothing was made.
    if (ToolDisplayHelper* helper = s_current) {
        helper->EnableDisplay();
        helper->node = ip->CreateObjectNode(helper);
        if (helper->node) helper->node->SetName(WideOfUtf8(LWMakeString("KALDO display helper")).Text());
    }
    theHold.Resume();
}

void ToolDisplayHelper::Remove()
{
    ToolDisplayHelper* helper = s_current;
    if (!helper) return;
    if (INode* n = helper->node; n)
        if (Interface* ip = GetCOREInterface()) {
            theHold.Suspend();
            ip->DeleteNode(n, FALSE, FALSE);
            theHold.Resume();
        }
    // Cleared even when there was no node to delete, so that the next Show makes a new helper.
    s_current = nullptr;
}

void* NewToolDisplayHelper()
{
    auto* helper = new (std::nothrow) ToolDisplayHelper();
    if (!helper) return nullptr;
    if (ClassDesc2* cd = ToolDisplayHelper_GetClassDesc()) cd->MakeAutoParamBlocks(helper);
    return helper;
}

void MaxDisplayHelperLoad()
{
    // A second load keeps the existing block description.
    if (s_block) return;
    s_block = new (std::nothrow) ParamBlockDesc2(BlockID(0), L"tool_display_helper_block", 0,
                                                 ToolDisplayHelper_GetClassDesc(), P_AUTO_CONSTRUCT, 0, p_end);
    if (s_block) s_block->AddParam(ParamID(0), L"", TYPE_BOOL, 0x20, 0, p_default, TRUE, p_end);
}

void MaxDisplayHelperUnload()
{
    delete s_block;
    s_block = nullptr;
}
